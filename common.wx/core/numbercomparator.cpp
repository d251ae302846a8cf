/*
 * Compares a stored left operand with a right operand of another kind, choosing the rule by the
 * pair of types. Two integers are compared exactly, a pair with a double uses the default double
 * tolerance, and a float paired with a float or an integer uses the default float tolerance.
 */
#include "core/numbercomparator.h"

namespace mv {

namespace detail {

namespace {

// The defaults are read at every comparison, so a changed default applies
// at once.
int WithDouble(double l, double r) { return CompareWithTolerance(Tolerance::DefaultDouble(), l, r); }
int WithFloat(double l, double r) { return CompareWithTolerance(Tolerance::DefaultFloat(), l, r); }

// Both sides must already have the same type; callers that mix signed and unsigned deal with
// negative values first.
template <typename T>
int Exact(T l, T r) {
    return l < r ? -1 : (l > r ? 1 : 0);
}

}  // namespace

class DoubleComparator final : public NumberComparator {
public:
    explicit DoubleComparator(double v) : v_(v) {}
    int CompareFloat(float r) const override { return WithDouble(v_, r); }
    int CompareDouble(double r) const override { return WithDouble(v_, r); }
    // Above 2^53 the conversion to double rounds: 9007199254740993 is compared as
    // 9007199254740992.
    int CompareUInt64(uint64_t r) const override { return WithDouble(v_, static_cast<double>(r)); }
    int CompareInt64(int64_t r) const override { return WithDouble(v_, static_cast<double>(r)); }

private:
    double v_;
};

class FloatComparator final : public NumberComparator {
public:
    explicit FloatComparator(float v) : v_(v) {}
    int CompareFloat(float r) const override { return WithFloat(v_, r); }
    // The wider operand decides, so a double on the right brings in the double tolerance although
    // the left value is a float.
    int CompareDouble(double r) const override { return WithDouble(v_, r); }
    int CompareUInt64(uint64_t r) const override { return WithFloat(v_, static_cast<double>(r)); }
    int CompareInt64(int64_t r) const override { return WithFloat(v_, static_cast<double>(r)); }

private:
    float v_;
};

class Int64Comparator final : public NumberComparator {
public:
    explicit Int64Comparator(int64_t v) : v_(v) {}
    int CompareFloat(float r) const override { return WithFloat(static_cast<double>(v_), r); }
    int CompareDouble(double r) const override { return WithDouble(static_cast<double>(v_), r); }
    int CompareUInt64(uint64_t r) const override {
        // The sign has to be tested before the cast, which would turn -1 into 18446744073709551615
        // and make it the greater one.
        return v_ < 0 ? -1 : Exact(static_cast<uint64_t>(v_), r);
    }
    int CompareInt64(int64_t r) const override { return Exact(v_, r); }

private:
    int64_t v_;
};

class UInt64Comparator final : public NumberComparator {
public:
    explicit UInt64Comparator(uint64_t v) : v_(v) {}
    int CompareFloat(float r) const override { return WithFloat(static_cast<double>(v_), r); }
    int CompareDouble(double r) const override { return WithDouble(static_cast<double>(v_), r); }
    int CompareUInt64(uint64_t r) const override { return Exact(v_, r); }
    int CompareInt64(int64_t r) const override {
        // The mirrored case: any unsigned value is greater than a negative right operand, and only
        // a non-negative one may be cast.
        return r < 0 ? 1 : Exact(v_, static_cast<uint64_t>(r));
    }

private:
    uint64_t v_;
};

}  // namespace detail

// The caller owns the comparator, which holds its own copy of the left operand.
std::unique_ptr<NumberComparator> CreateDoubleComparator(double left) {
    return std::make_unique<detail::DoubleComparator>(left);
}
std::unique_ptr<NumberComparator> CreateFloatComparator(float left) {
    return std::make_unique<detail::FloatComparator>(left);
}
std::unique_ptr<NumberComparator> CreateInt64Comparator(int64_t left) {
    return std::make_unique<detail::Int64Comparator>(left);
}
std::unique_ptr<NumberComparator> CreateUInt64Comparator(uint64_t left) {
    return std::make_unique<detail::UInt64Comparator>(left);
}

}  // namespace mv
