#pragma once

// The application's selections of parameter objects: by group, by id list,
// parameters only, by differing property values, actual values by firmware
// version, the objects that carry group names, and the second family's
// actual values. Versions are major << 16 | minor.

#include "core/parameterobjectfilter.h"
#include "core/parameterobjectobserver.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>

namespace mvx {
class ParameterObject;
}

// Objects whose group (id >> 16) is in a list.
class KestroSPFGroupFilter : public mvx::ParameterObjectFilter {
public:
    // Both kept, also when equal.
    KestroSPFGroupFilter(uint32_t groupA, uint32_t groupB);
    explicit KestroSPFGroupFilter(uint32_t group);
    // Each group once, in first-seen order.
    explicit KestroSPFGroupFilter(const mvx::IdList& groups);

    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;
    const mvx::IdList& GetGroups() const { return m_groups; }

private:
    mvx::IdList m_groups;
};

class KestroSPFNativeIDFilter : public mvx::ParameterObjectFilter {
public:
    explicit KestroSPFNativeIDFilter(const mvx::IdList& ids);

    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;
    // The number of ids not listed before.
    size_t AddIds(const mvx::IdList& ids);
    bool Contains(uint32_t id) const;

private:
    mvx::IdList m_ids;
};

// Group 2.
class KestroSPFParameterFilter : public mvx::ParameterObjectFilter {
public:
    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;
};

// Objects whose two named properties differ beyond the tolerance.
class DifferentPropertyValuesFilter : public mvx::ParameterObjectFilter {
public:
    // FLT_EPSILON and FLT_MIN: values that went through a float on the
    // drive compare equal to the doubles they came from.
    static constexpr double kDefaultEpsRel = 1.1920928955078125e-07;
    static constexpr double kDefaultEpsAbs = 1.1754943508222875e-38;

    DifferentPropertyValuesFilter() = default;
    DifferentPropertyValuesFilter(const wxString& first, const wxString& second, double epsRel, double epsAbs);

    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;

private:
    wxString m_first;
    wxString m_second;
    double m_epsRel = kDefaultEpsRel;
    double m_epsAbs = kDefaultEpsAbs;
};

// Actual values (group 6, and group 7 with a "group_index") that a
// firmware version offers; -1 takes any version.
class KestroActualValuesFilter : public mvx::ParameterObjectFilter {
public:
    static constexpr int32_t kAnyVersion = -1;

    explicit KestroActualValuesFilter(int32_t version) : m_version(version) {}

    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;

private:
    int32_t m_version;
};

// The objects that carry the names of parameter groups ("filter_group" 31
// or 63).
class ParameterGroupNameFilter : public mvx::ParameterObjectFilter {
public:
    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;
};

// The second family's actual values: group 6.
class PendaroActualValuesFilter : public mvx::ParameterObjectFilter {
public:
    bool Accept(const mvx::ParameterObject& object) const override;
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override;
};

// Group 2 or 14.
bool IsParameterOrMMIGroup(const mvx::ParameterObject& object);
// "filter_group" 63 with a "value" of 1 or 2.
bool IsSelectedGroup63Filter(const mvx::ParameterObject& object);
