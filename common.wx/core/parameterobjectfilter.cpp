/*
 * Yes/no tests on parameter objects that can be combined into trees. The base class accepts
 * everything, and the NOT, AND and OR nodes combine the answers of the children they own. A
 * question runs down the tree through the static Accepts, which lets a null child count as
 * accepting. Copies run down the same way: Clone calls the copy constructor, which clones each
 * child, so no two trees share a node.
 */
#include "core/parameterobjectfilter.h"

namespace mvx {

namespace {

// Keeps null as null, so a default-constructed composite, which has no children, can be cloned and
// assigned like any other.
std::unique_ptr<ParameterObjectFilter> CloneOf(const std::unique_ptr<ParameterObjectFilter>& f) {
    return f ? f->Clone() : nullptr;
}

}  // namespace

bool ParameterObjectFilter::Accept(const ParameterObject&) const { return true; }

ParameterObjectFilterNOT::ParameterObjectFilterNOT(const ParameterObjectFilter& child) : child_(child.Clone()) {}

ParameterObjectFilterNOT::ParameterObjectFilterNOT(const ParameterObjectFilterNOT& other)
    : ParameterObjectFilter(), child_(CloneOf(other.child_)) {}

ParameterObjectFilterNOT& ParameterObjectFilterNOT::operator=(const ParameterObjectFilterNOT& other) {
    // The new clone is complete before the old child is released; the test only spares a
    // self-assignment the cloning.
    if (this != &other)
        child_ = CloneOf(other.child_);
    return *this;
}

bool ParameterObjectFilterNOT::Accept(const ParameterObject& object) const {
    // Without a child Accepts gives true, which the negation turns into false.
    return !Accepts(child_.get(), object);
}

std::unique_ptr<ParameterObjectFilter> ParameterObjectFilterNOT::Clone() const {
    return std::make_unique<ParameterObjectFilterNOT>(*this);
}

ParameterObjectFilterAND::ParameterObjectFilterAND(const ParameterObjectFilter& first,
                                                   const ParameterObjectFilter& second)
    : first_(first.Clone()), second_(second.Clone()) {}

ParameterObjectFilterAND::ParameterObjectFilterAND(const ParameterObjectFilterAND& other)
    : ParameterObjectFilter(), first_(CloneOf(other.first_)), second_(CloneOf(other.second_)) {}

ParameterObjectFilterAND& ParameterObjectFilterAND::operator=(const ParameterObjectFilterAND& other) {
    if (this != &other) {
        first_ = CloneOf(other.first_);
        second_ = CloneOf(other.second_);
    }
    return *this;
}

bool ParameterObjectFilterAND::Accept(const ParameterObject& object) const {
    // Both answers are stored before they are combined. Writing the calls directly into the &&
    // would skip the second child once the first rejects, which matters to a child whose Accept
    // has side effects. With one child null, the other alone decides.
    bool a = Accepts(first_.get(), object);
    bool b = Accepts(second_.get(), object);
    return a && b;
}

std::unique_ptr<ParameterObjectFilter> ParameterObjectFilterAND::Clone() const {
    return std::make_unique<ParameterObjectFilterAND>(*this);
}

ParameterObjectFilterOR::ParameterObjectFilterOR(const ParameterObjectFilter& first,
                                                 const ParameterObjectFilter& second)
    : first_(first.Clone()), second_(second.Clone()) {}

ParameterObjectFilterOR::ParameterObjectFilterOR(const ParameterObjectFilterOR& other)
    : ParameterObjectFilter(), first_(CloneOf(other.first_)), second_(CloneOf(other.second_)) {}

ParameterObjectFilterOR& ParameterObjectFilterOR::operator=(const ParameterObjectFilterOR& other) {
    if (this != &other) {
        first_ = CloneOf(other.first_);
        second_ = CloneOf(other.second_);
    }
    return *this;
}

bool ParameterObjectFilterOR::Accept(const ParameterObject& object) const {
    // As in AND, neither child is skipped. A null child counts as true, so an OR with a child
    // missing accepts every object, whatever the other one answers.
    bool a = Accepts(first_.get(), object);
    bool b = Accepts(second_.get(), object);
    return a || b;
}

std::unique_ptr<ParameterObjectFilter> ParameterObjectFilterOR::Clone() const {
    return std::make_unique<ParameterObjectFilterOR>(*this);
}

}  // namespace mvx
