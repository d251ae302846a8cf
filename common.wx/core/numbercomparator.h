#pragma once
// Comparison of numbers of mixed kinds. The comparator holds the left
// operand; integers compare exactly among themselves (with the sign rules
// between signed and unsigned), everything else as doubles within the
// default tolerance, taken around the right operand.

#include "core/tolerance.h"

#include <cstdint>
#include <memory>

namespace mv {

class NumberComparator {
public:
    virtual ~NumberComparator() = default;
    // -1: left is less, 0: equal, 1: left is greater, or NotComparable.
    virtual int CompareFloat(float right) const = 0;
    virtual int CompareDouble(double right) const = 0;
    virtual int CompareUInt64(uint64_t right) const = 0;
    virtual int CompareInt64(int64_t right) const = 0;
};

std::unique_ptr<NumberComparator> CreateDoubleComparator(double left);
std::unique_ptr<NumberComparator> CreateFloatComparator(float left);
std::unique_ptr<NumberComparator> CreateInt64Comparator(int64_t left);
std::unique_ptr<NumberComparator> CreateUInt64Comparator(uint64_t left);

}  // namespace mv
