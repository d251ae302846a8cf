#pragma once

// Selection of parameter objects for views, files and transfers. A null
// filter pointer accepts every object wherever a filter is taken.

#include <memory>

namespace mvx {

class ParameterObject;

class ParameterObjectFilter {
public:
    virtual ~ParameterObjectFilter() = default;
    virtual bool Accept(const ParameterObject& object) const;
    // A new filter of the same class, owned by the caller.
    virtual std::unique_ptr<ParameterObjectFilter> Clone() const = 0;

    // Null accepts.
    static bool Accepts(const ParameterObjectFilter* filter, const ParameterObject& object) {
        return !filter || filter->Accept(object);
    }
};

// The composites own clones of their children; a child may be null.
class ParameterObjectFilterNOT : public ParameterObjectFilter {
public:
    ParameterObjectFilterNOT() = default;
    explicit ParameterObjectFilterNOT(const ParameterObjectFilter& child);
    ParameterObjectFilterNOT(const ParameterObjectFilterNOT& other);
    ParameterObjectFilterNOT& operator=(const ParameterObjectFilterNOT& other);

    // A NOT without a child rejects everything.
    bool Accept(const ParameterObject& object) const override;
    std::unique_ptr<ParameterObjectFilter> Clone() const override;

private:
    std::unique_ptr<ParameterObjectFilter> child_;
};

class ParameterObjectFilterAND : public ParameterObjectFilter {
public:
    ParameterObjectFilterAND() = default;
    ParameterObjectFilterAND(const ParameterObjectFilter& first, const ParameterObjectFilter& second);
    ParameterObjectFilterAND(const ParameterObjectFilterAND& other);
    ParameterObjectFilterAND& operator=(const ParameterObjectFilterAND& other);

    // Both children are always asked.
    bool Accept(const ParameterObject& object) const override;
    std::unique_ptr<ParameterObjectFilter> Clone() const override;

private:
    std::unique_ptr<ParameterObjectFilter> first_;
    std::unique_ptr<ParameterObjectFilter> second_;
};

class ParameterObjectFilterOR : public ParameterObjectFilter {
public:
    ParameterObjectFilterOR() = default;
    ParameterObjectFilterOR(const ParameterObjectFilter& first, const ParameterObjectFilter& second);
    ParameterObjectFilterOR(const ParameterObjectFilterOR& other);
    ParameterObjectFilterOR& operator=(const ParameterObjectFilterOR& other);

    bool Accept(const ParameterObject& object) const override;
    std::unique_ptr<ParameterObjectFilter> Clone() const override;

private:
    std::unique_ptr<ParameterObjectFilter> first_;
    std::unique_ptr<ParameterObjectFilter> second_;
};

}  // namespace mvx
