/*
 * Fixes the behaviour of Value, a variant that holds null, a number or a text together with a type
 * code and flags. The tests follow a value from type name and text through setting, conversion,
 * typed getters and comparison to moving and assignment. Errors come back as ValueError codes, and
 * change and range flags are recorded in the value itself. Equality of floating-point values uses
 * the global default tolerances, so the expectations hold just while those are at their built-in
 * settings.
 */
#include "core/value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

using mv::Value;
using mv::ValueError;
using mv::ValueType;

namespace {

// Result of Compare for pairs that have no order, such as null against a number, text against a
// number, or NaN. It is positive, so a test for Compare(...) > 0 would take such a pair for
// "greater".
constexpr int kNC = 0x7FFFFFFF;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Builds an integer value of a type that no constructor argument here selects, such as
// mv::TypeError.
Value Typed(int64_t n, ValueType t) {
    Value v;
    v.SetInt64(n, t);
    return v;
}

// Guards the name table in both directions: a type code whose name is missing, or is parsed back
// to another code, fails here. A new type has to be added to this list by hand.
TEST(ValueTypeNames, EveryCodeRoundTripsInAnyLetterCase) {
    const ValueType all[] = {mv::TypeNull, mv::TypeInt64, mv::TypeUInt64, mv::TypeDouble, mv::TypeString,
                             mv::TypeBool, mv::TypeInt8,  mv::TypeUInt8,  mv::TypeInt16,  mv::TypeUInt16,
                             mv::TypeLong, mv::TypeULong, mv::TypeFloat,  mv::TypeError};
    for (ValueType t : all) {
        wxString name = Value::GetTypeName(t);
        ASSERT_FALSE(name.empty()) << t;
        for (const wxString& spelled : {name, name.Upper(), name.Capitalize()}) {
            bool error = false;
            EXPECT_EQ(Value::ParseTypeName(spelled, &error), t) << spelled;
            EXPECT_FALSE(error);
        }
    }
    // An unknown code gives an empty name, and the empty name is itself refused by ParseTypeName,
    // so the failure cannot pass for a real type on the way back.
    EXPECT_EQ(Value::GetTypeName(0x0005), "");
    for (const wchar_t* bad : {L"int 8", L"", L"integer"}) {
        bool error = false;
        EXPECT_EQ(Value::ParseTypeName(bad, &error), mv::TypeNull) << bad;
        EXPECT_TRUE(error);
    }
    bool error = false;
    Value::ParseTypeName(static_cast<const wchar_t*>(nullptr), &error);
    EXPECT_TRUE(error);
}

struct NameTextCase {
    const char* type;
    const wchar_t* text;
    ValueType wantType;
    const wchar_t* wantText;
};

// The constructor from name and text has no way to return an error: unreadable text leaves 0 in
// the named type, and an unknown type name gives null.
class ValueFromNameAndText : public testing::TestWithParam<NameTextCase> {};

TEST_P(ValueFromNameAndText, BuildsTypedValueWithFlagsZero) {
    const NameTextCase& c = GetParam();
    Value v(c.type, c.text);
    EXPECT_EQ(v.GetType(), c.wantType);
    EXPECT_EQ(v.ToString("<null>"), c.wantText);
    EXPECT_EQ(v.GetFlags(), 0u);
}

// Hex markers work for uint64 but not for int64, where "0x10" ends as 0. "-1" wraps to 2^64 - 1 as
// uint64. A bool is read as a number, so "true" gives 0. uint16 keeps 70000 although its limit is
// 65535, and the flags stay 0 here, unlike with SetFromText.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFromNameAndText,
    testing::Values(NameTextCase{"uint16", L"70000", mv::TypeUInt16, L"70000"},
                    NameTextCase{"double", L"1,5", mv::TypeDouble, L"0"},
                    NameTextCase{"int64", L"0x10", mv::TypeInt64, L"0"},
                    NameTextCase{"uint64", L"0x10", mv::TypeUInt64, L"16"},
                    NameTextCase{"uint64", L"#10", mv::TypeUInt64, L"16"},
                    NameTextCase{"uint64", L"-1", mv::TypeUInt64, L"18446744073709551615"},
                    NameTextCase{"bool", L"true", mv::TypeBool, L"0"},
                    NameTextCase{"bool", L"1", mv::TypeBool, L"1"},
                    NameTextCase{"string", L" a ", mv::TypeString, L" a "},
                    NameTextCase{"DOUBLE", L"2.5", mv::TypeDouble, L"2.5"},
                    NameTextCase{"float", L"0.1", mv::TypeFloat, L"0.1"},
                    NameTextCase{"double", L"-1.#INF", mv::TypeDouble, L"-inf"},
                    NameTextCase{"int8", L"-128", mv::TypeInt8, L"-128"},
                    NameTextCase{"error", L"42", mv::TypeError, L"42"},
                    NameTextCase{"null", L"5", mv::TypeNull, L"<null>"},
                    NameTextCase{"word", L"5", mv::TypeNull, L"<null>"}));

struct SetFromTextCase {
    ValueType type;
    const wchar_t* text;
    ValueError want;
    const wchar_t* wantText;
};

class ValueSetFromText : public testing::TestWithParam<SetFromTextCase> {};

TEST_P(ValueSetFromText, ReportsParseAndRangeErrors) {
    const SetFromTextCase& c = GetParam();
    // The 7 makes it visible that a failed parse replaces the old content with 0 and still
    // switches to the requested type.
    Value v(7);
    EXPECT_EQ(v.SetFromText(c.type, c.text), c.want);
    EXPECT_EQ(v.GetType(), c.type);
    EXPECT_EQ(v.ToString(), c.wantText);
    EXPECT_EQ((v.GetFlags() & mv::FlagOutOfRange) != 0, c.want == mv::ValueOutOfRange);
}

// Out of range means that the number was read but exceeds the named type; it is then kept, as with
// 70000. A number too large for the parser itself, such as 1e400, is a syntax error and gives 0.
// Leading blanks are accepted before a number, trailing ones are not. Text made of blanks alone
// passes for TypeLong but fails for TypeUInt64 and TypeDouble.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSetFromText,
    testing::Values(SetFromTextCase{mv::TypeUInt16, L"70000", mv::ValueOutOfRange, L"70000"},
                    SetFromTextCase{mv::TypeLong, L"   ", mv::ValueOk, L"0"},
                    SetFromTextCase{mv::TypeUInt64, L"   ", mv::ValueTrailingText, L"0"},
                    SetFromTextCase{mv::TypeDouble, L"   ", mv::ValueTrailingText, L"0"},
                    SetFromTextCase{mv::TypeLong, L"12abc", mv::ValueTrailingText, L"0"},
                    SetFromTextCase{mv::TypeDouble, L"1.5 ", mv::ValueTrailingText, L"0"},
                    SetFromTextCase{mv::TypeLong, L"", mv::ValueEmptyText, L"0"},
                    SetFromTextCase{mv::TypeInt64, L"99999999999999999999", mv::ValueSyntaxError, L"0"},
                    SetFromTextCase{mv::TypeDouble, L"1e400", mv::ValueSyntaxError, L"0"},
                    SetFromTextCase{mv::TypeInt8, L" -12", mv::ValueOk, L"-12"},
                    SetFromTextCase{mv::TypeFloat, L"3.5e38", mv::ValueOutOfRange, L"3.5e+38"},
                    SetFromTextCase{mv::TypeDouble, L"nan", mv::ValueOk, L"nan"}));

struct TextFormCase {
    Value value;
    const wchar_t* want;
};

TEST(ValueToString, PersistentTextForm) {
    // A null pointer still makes a value of type string, so ToString returns empty text for it;
    // the default passed to ToString is used for a null value. The cast selects the text
    // constructor.
    Value noText(static_cast<const wchar_t*>(nullptr));
    // Doubles appear with 16 significant digits and no trailing zeros. That hides the rounding
    // error in 0.1 + 0.2 but exposes the one in 0.1f, which is widened to double first. It also
    // means that 0.1 + 0.2 does not read back as the same double. From 1e16 on the exponent form
    // is used.
    const std::vector<TextFormCase> cases = {
        {Value(static_cast<long long>(INT64_MIN)), L"-9223372036854775808"},
        {Value(static_cast<unsigned long long>(UINT64_MAX)), L"18446744073709551615"},
        {Value(0.1 + 0.2), L"0.3"},
        {Value(0.1f), L"0.1000000014901161"},
        {Value(0.1), L"0.1"},
        {Value(1.0 / 3.0), L"0.3333333333333333"},
        {Value(100.0), L"100"},
        {Value(-0.0), L"-0"},
        {Value(1e16), L"1e+16"},
        {Value(1e20), L"1e+20"},
        {Value(1e-5), L"1e-05"},
        {Value(123456.789), L"123456.789"},
        {Value(kInf), L"inf"},
        {Value(-kInf), L"-inf"},
        {Value(kNaN), L"nan"},
        {Value(true), L"1"},
        {Value(false), L"0"},
        {Typed(42, mv::TypeError), L"42"},
        {Value(static_cast<signed char>(-128)), L"-128"},
        {Value(), L"dflt"},
        {noText, L""},
        {Value(L"t\u00e9xt"), L"t\u00e9xt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.ToString("dflt"), c.want) << Value::GetTypeName(c.value.GetType());
}

struct ChangeTypeCase {
    Value from;
    ValueType to;
    ValueError want;
    const wchar_t* wantText;
};

TEST(ValueChangeType, ConvertsRoundsAndKeepsFailedResult) {
    // Doubles become integers as if 0.5 were added and the fraction then cut off: 2.5 gives 3,
    // -2.5 gives -2, and -1.7 gives -1.2 and so -1. Range is judged on the original number, so
    // -0.4 is out of range for an unsigned type even though 0 is stored, while -0.0 is accepted.
    const std::vector<ChangeTypeCase> cases = {
        {Value(L"12"), mv::TypeLong, mv::ValueOk, L"12"},
        {Value(L"12 "), mv::TypeLong, mv::ValueTrailingText, L"0"},
        {Value(L"abc"), mv::TypeDouble, mv::ValueTrailingText, L"0"},
        {Value(static_cast<unsigned long long>(UINT64_MAX)), mv::TypeInt64, mv::ValueOutOfRange, L"-1"},
        {Value(-1), mv::TypeUInt64, mv::ValueOutOfRange, L"18446744073709551615"},
        {Value(2.5), mv::TypeInt8, mv::ValueOk, L"3"},
        {Value(2.4), mv::TypeInt8, mv::ValueOk, L"2"},
        {Value(-1.7), mv::TypeInt8, mv::ValueOk, L"-1"},
        {Value(-2.5), mv::TypeInt8, mv::ValueOk, L"-2"},
        {Value(1e300), mv::TypeLong, mv::ValueOutOfRange, L"0"},
        {Value(9223372036854775808.0), mv::TypeInt64, mv::ValueOutOfRange, L"0"},
        {Value(-0.0), mv::TypeUInt64, mv::ValueOk, L"0"},
        {Value(-0.4), mv::TypeUInt64, mv::ValueOutOfRange, L"0"},
        {Value(300), mv::TypeInt8, mv::ValueOutOfRange, L"300"},
        {Value(5LL), mv::TypeString, mv::ValueOk, L"5"},
        {Value(), mv::TypeString, mv::ValueOk, L""},
        {Value(), mv::TypeInt16, mv::ValueIsNull, L"0"},
        {Value(7), static_cast<ValueType>(0x0005), mv::ValueNotConvertible, L"7"},
    };
    for (const auto& c : cases) {
        Value v(c.from);
        SCOPED_TRACE(c.from.ToString("null") + " -> " + Value::GetTypeName(c.to));
        EXPECT_EQ(v.ChangeType(c.to), c.want);
        // An unknown target type is the one case that leaves both type and content untouched. In
        // the other failing cases the value has already changed type, so a caller who needs the
        // old content must copy it first.
        if (c.want != mv::ValueNotConvertible) {
            EXPECT_EQ(v.GetType(), c.to);
        }
        EXPECT_EQ(v.ToString(), c.wantText);
    }
}

TEST(ValueGetters, RangeTestsAndDefaults) {
    // Getters do not report failure; they return the argument, here 9. A caller therefore has to
    // choose a default that cannot be a real value if the difference matters.
    EXPECT_EQ(Value(256LL).GetUInt8(9), 9);
    EXPECT_EQ(Value(-0.4).GetUInt8(9), 9);
    // Rounding comes before the range test: 127.4 becomes 127 and fits, 127.5 would become 128 and
    // does not.
    EXPECT_EQ(Value(127.4).GetInt8(9), 127);
    EXPECT_EQ(Value(127.5).GetInt8(9), 9);
    EXPECT_EQ(Value(1e39).GetFloat(9.0f), 9.0f);
    // Infinity exists as a float and is passed on, whereas the finite 1e39 would have to turn into
    // infinity and is refused.
    EXPECT_EQ(Value(kInf).GetFloat(9.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(kNaN).GetInt8(9), 9);
    EXPECT_EQ(Value(-1).GetULong(9), 9u);
    EXPECT_EQ(Value(4294967295u).GetULong(9), 4294967295u);
    EXPECT_EQ(Value(2147483648LL).GetLong(9), 9);
    EXPECT_EQ(Value(L"0x1F").GetUInt64(9), 31u);
    EXPECT_EQ(Value(L"12x").GetInt64(9), 9);
    EXPECT_EQ(Value(L"").GetDouble(9.0), 9.0);
    // The limit is one 16-bit unit, so 65536 gives the default.
    EXPECT_EQ(Value(L"65536").GetWChar(L'x'), L'x');
}

TEST(ValueGetters, BoolOfEveryKind) {
    struct Case {
        Value v;
        bool def;
        bool want;
    };
    // Where the stored value decides, def is the opposite of want, so returning the default would
    // be noticed. In the rows for null, "true", empty text and UINT64_MAX the two are the same.
    // DBL_MIN is false because it lies within the default tolerance of zero; 3 * DBL_MIN does not.
    // NaN counts as true.
    const std::vector<Case> cases = {
        {Value(DBL_MIN), true, false},  {Value(3 * DBL_MIN), false, true}, {Value(kNaN), false, true},
        {Value(), true, true},          {Value(), false, false},           {Value(L"2"), false, true},
        {Value(L"0"), true, false},     {Value(L"true"), true, true},      {Value(L""), true, true},
        {Value(static_cast<unsigned long long>(UINT64_MAX)), false, false}, {Typed(-3, mv::TypeError), false, true},
        {Value(static_cast<unsigned char>(1)), false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.GetBool(c.def), c.want) << c.v.ToString("null");
}

TEST(ValueCompare, MixedKindsNullTextAndNaN) {
    struct Case {
        Value a, b;
        int want;
    };
    // Null equals null but has no order against 0, and text is never converted to meet a number.
    // Signed and unsigned integers compare by their real values, so -1 is below 0ULL. 0.1f equals
    // a float built from "0.1" under the float tolerance, but is greater than the double 0.1 under
    // the much narrower double tolerance.
    const std::vector<Case> cases = {
        {Value(), Value(), 0},
        {Value(), Value(0), kNC},
        {Value(0), Value(), kNC},
        {Value(L"abc"), Value(L"abd"), -1},
        {Value(L"ab"), Value(L"abc"), -1},
        {Value(L"b"), Value(L"abc"), 1},
        {Value(static_cast<const wchar_t*>(nullptr)), Value(L""), 0},
        {Value(L"a"), Value(1), kNC},
        {Value(1), Value(L"1"), kNC},
        {Value(-1LL), Value(0ULL), -1},
        {Value(static_cast<unsigned long long>(UINT64_MAX)), Value(-1LL), 1},
        {Value(kNaN), Value(kNaN), kNC},
        {Value(1.0), Value(1LL), 0},
        {Value(true), Value(static_cast<unsigned char>(1)), 0},
        {Value(1.0 + 2e-16), Value(1.0), 0},
        {Value(1.0 + 4e-16), Value(1.0), 1},
        {Value(0.1f), Value("float", "0.1"), 0},
        {Value(0.1f), Value(0.1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString("null") + " vs " + c.b.ToString("null"));
        EXPECT_EQ(c.a.Compare(c.b), c.want);
        EXPECT_EQ(c.a == c.b, c.want == 0);
        EXPECT_EQ(c.a != c.b, c.want != 0);
        // A pair without order must be false here, although its result differs from 0 and counts
        // as unequal one line above.
        EXPECT_EQ(c.a <= c.b, c.want == 0 || c.want == -1);
    }
    // IsIdentical is stricter than ==: type and flags have to match as well, so a double 1.0 is
    // not identical to an integer 1.
    EXPECT_FALSE(Value(1.0).IsIdentical(Value(1LL)));
    EXPECT_TRUE(Value(1.0).IsIdentical(Value(1.0)));
    EXPECT_FALSE(Value(1.0).IsIdentical(Value(Value(1.0), mv::FlagModified)));
}

TEST(ValueFlags, ChangeTrackingOfSetOperations) {
    Value v(1.0);
    v.SetFlags(0x1);  // a caller bit passes through
    EXPECT_EQ(v.SetDouble(1.0 + 1e-16), mv::ValueOk);
    EXPECT_EQ(v.GetFlags(), 0x1u);
    EXPECT_EQ(Value::RawDouble(&v), 1.0 + 1e-16);  // stored even when equal
    EXPECT_EQ(v.SetDouble(2.0), mv::ValueOk);
    // The number is 0x1 + 0x100 + 0x400. 0x100 is FlagModified and stays once set, while 0x400
    // tells that the latest set operation changed the content.
    EXPECT_EQ(v.GetFlags(), 0x501u);
    v.SetInt64(2, mv::TypeLong);
    // 0x800 joins in when the type changes. 0x400 appears too, although the number is still 2,
    // because a double and a long do not count as the same content.
    EXPECT_EQ(v.GetFlags(), 0xD01u);
    v.SetInt64(2, mv::TypeLong);
    // Setting the same value again drops 0x400 and 0x800, so these two describe the last operation
    // alone.
    EXPECT_EQ(v.GetFlags(), 0x101u);  // modified stays until reset
    EXPECT_TRUE(v.ResetFlags());
    EXPECT_FALSE(v.ResetFlags());

    Value s(L"abc");
    s.SetString(L"xyz");
    const wchar_t* stored = s.GetText();
    EXPECT_EQ(s.GetFlags(), 0x500u);
    s.SetString(L"xyz");
    EXPECT_EQ(s.GetFlags(), 0x100u);
    // Setting equal text keeps the existing buffer, so a pointer from GetText stays usable across
    // this call. After a real change it must be fetched again.
    EXPECT_EQ(s.GetText(), stored);
    EXPECT_EQ(s.SetNull(), mv::ValueOk);
    EXPECT_EQ(s.GetFlags(), 0xD00u);
    EXPECT_EQ(s.GetText(), nullptr);
    s.ResetFlags();
    s.SetNull();
    EXPECT_EQ(s.GetFlags(), 0u);

    Value r(static_cast<unsigned char>(5));
    EXPECT_EQ(r.SetUInt64(300, mv::TypeUInt8), mv::ValueOutOfRange);
    // 300 exceeds the limit of 255, which adds 0x200 to the change bits. The next set with a
    // fitting value removes it again, as 0x500 shows.
    EXPECT_EQ(r.GetFlags(), 0x700u);
    EXPECT_EQ(r.SetUInt64(3, mv::TypeUInt8), mv::ValueOk);
    EXPECT_EQ(r.GetFlags(), 0x500u);
    EXPECT_EQ(r.GetStickyFlags(), 0x100u);

    Value c(L"text");
    // The result tells whether there was text to remove. The value stays a string and does not
    // turn into null.
    EXPECT_TRUE(c.ClearString());
    EXPECT_EQ(c.GetType(), mv::TypeString);
    EXPECT_TRUE(c.IsEmptyString());
    EXPECT_FALSE(c.ClearString());
}

TEST(ValueFlags, FlagOperations) {
    Value v(1);
    EXPECT_TRUE(v.SetFlags(0x10));
    EXPECT_FALSE(v.SetFlags(0x10));
    // Toggling 0x30 over 0x10 clears that bit and sets 0x20. The flag operations return whether a
    // bit really changed, so a mask of 0 gives false.
    EXPECT_TRUE(v.ToggleFlags(0x30));
    EXPECT_EQ(v.GetFlags(), 0x20u);
    EXPECT_FALSE(v.ToggleFlags(0));
    EXPECT_TRUE(v.ClearFlags(0x20));
    EXPECT_FALSE(v.ClearFlags(0x20));
}

TEST(ValueInvalid, RefusesEveryChange) {
    // Bound as a reference because the object itself has to be tested; a copy would not show
    // whether the original refuses changes.
    Value& inv = Value::Invalid();
    EXPECT_TRUE(inv.IsInvalid());
    EXPECT_TRUE(Value().IsValid());
    Value other(L"abc");
    EXPECT_EQ(inv.SetString(L"x"), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.SetInt64(1), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.SetUInt64(1), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.SetDouble(1.0), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.SetNull(), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.SetFromText(mv::TypeLong, L"5"), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.ChangeType(mv::TypeLong), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.Assign(other), mv::ValueInvalidTarget);
    EXPECT_EQ(inv.AssignWithPolicy(other, 0x300), mv::ValueInvalidTarget);
    // The policy 0x100 leaves the target alone anyway, so it succeeds even here, whereas 0x300
    // would have to write.
    EXPECT_EQ(inv.AssignWithPolicy(other, 0x100), mv::ValueOk);
    inv.CheckRange(0xFFFF);
    EXPECT_FALSE(inv.SetFlags(0x1));
    EXPECT_FALSE(inv.ToggleFlags(0x1));
    EXPECT_FALSE(inv.Swap(other));
    EXPECT_FALSE(inv.Take(other));
    // Taking from the invalid object must fail as well, since Take empties its source. The check
    // on other further down shows that it kept its text after the refusal.
    EXPECT_FALSE(other.Take(inv));
    EXPECT_FALSE(inv.Reset());
    EXPECT_FALSE(inv.ClearString());
    // Operator= gives no error code, so the refusal can be seen only in the type and flags checked
    // below.
    inv = other;
    int32_t n = 5;
    EXPECT_FALSE(inv.GetInto(n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(inv.GetType(), mv::TypeNull);
    EXPECT_EQ(inv.GetFlags(), 0u);
    EXPECT_EQ(other.ToString(), "abc");

    // As a source the invalid object acts like a plain null: the target loses its text and its
    // flags.
    other = inv;
    EXPECT_EQ(other.GetType(), mv::TypeNull);
    EXPECT_EQ(other.GetText(), nullptr);
    EXPECT_EQ(other.GetFlags(), 0u);
}

TEST(ValueMoving, TakeAndSwapMoveTheText) {
    Value src(L"payload", 0x7u);
    const wchar_t* text = src.GetText();
    Value dst(5);
    EXPECT_TRUE(dst.Take(src));
    // The same address shows that the text buffer changed owner and was not copied. The flags
    // travel along, and the source is left as null with flags 0.
    EXPECT_EQ(dst.GetText(), text);
    EXPECT_EQ(dst.GetFlags(), 0x7u);
    EXPECT_EQ(src.GetType(), mv::TypeNull);
    EXPECT_EQ(src.GetText(), nullptr);
    EXPECT_EQ(src.GetFlags(), 0u);
    // Taking from itself must return early; otherwise emptying the source would destroy the text
    // that was just taken.
    EXPECT_TRUE(dst.Take(dst));
    EXPECT_EQ(dst.GetText(), text);

    Value a(1), b(L"b");
    EXPECT_TRUE(a.Swap(b));
    EXPECT_EQ(a.ToString(), "b");
    EXPECT_EQ(b.GetType(), mv::TypeLong);
    EXPECT_TRUE(a.Swap(a));
}

TEST(ValueAssign, PoliciesAndStrictness) {
    struct Case {
        Value target;
        Value source;
        uint32_t policy;
        ValueError want;
        ValueType wantType;
        const wchar_t* wantText;
    };
    // With 0x300 the target takes over type and content. With 0x500 it keeps its type and converts
    // leniently, so "12x" gives 12; with 0x4500 the same text is an error and leaves 0. With
    // 0x2300 a differing type is refused and the target stays as it was. The policies 0x200, 0x600
    // and 0x000 are rejected, also without touching the target.
    const std::vector<Case> cases = {
        {Value(1), Value(L"12x"), 0x300, mv::ValueOk, mv::TypeString, L"12x"},
        {Value(1), Value(2.5), 0x500, mv::ValueOk, mv::TypeLong, L"3"},
        {Value(1), Value(L"12x"), 0x500, mv::ValueOk, mv::TypeLong, L"12"},
        {Value(1), Value(L"12x"), 0x4500, mv::ValueTrailingText, mv::TypeLong, L"0"},
        {Value(1), Value(2.5), 0x2300, mv::ValueNotConvertible, mv::TypeLong, L"1"},
        {Value(1), Value(2.5), 0x100, mv::ValueOk, mv::TypeLong, L"1"},
        {Value(1), Value(2.5), 0x200, mv::ValueInvalidTarget, mv::TypeLong, L"1"},
        {Value(1), Value(2.5), 0x600, mv::ValueInvalidTarget, mv::TypeLong, L"1"},
        {Value(1), Value(2.5), 0x000, mv::ValueInvalidTarget, mv::TypeLong, L"1"},
        {Value(1), Value(Value(2.5), 0x1u), 0x8400, mv::ValueOk, mv::TypeDouble, L"2.5"},
    };
    for (const auto& c : cases) {
        Value t(c.target);
        SCOPED_TRACE(c.policy);
        EXPECT_EQ(t.AssignWithPolicy(c.source, c.policy), c.want);
        EXPECT_EQ(t.GetType(), c.wantType);
        EXPECT_EQ(t.ToString(), c.wantText);
    }
    Value withFlags(1);
    withFlags.AssignWithPolicy(Value(Value(2.5), 0x1u), 0x8400);
    // The flags are exactly those of the source: this policy copies them and adds no change bits,
    // although the type and content are new.
    EXPECT_EQ(withFlags.GetFlags(), 0x1u);

    Value lenient(1);
    EXPECT_EQ(lenient.AssignKeepType(Value(L""), false), mv::ValueOk);
    EXPECT_EQ(lenient.ToString(), "0");
    // Strict mode reports the empty text that the lenient call above quietly turned into 0.
    EXPECT_EQ(lenient.AssignKeepType(Value(L""), true), mv::ValueEmptyText);
}

TEST(ValueGetInto, ReportsOnlyRealChanges) {
    bool changed = false;
    int32_t n = 5;
    // The target already holds 5, so nothing is written and the result is false. False therefore
    // means "unchanged" and covers a failed conversion too, as with the text "x" below.
    EXPECT_FALSE(Value(5).GetInto(n, &changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(Value(L"x").GetInto(n, &changed));  // default kept
    EXPECT_TRUE(Value(6).GetInto(n, &changed));
    EXPECT_EQ(n, 6);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(Value(6).GetInto(n, &changed));
    // The flag is only ever raised, so one variable can collect changes over several GetInto
    // calls. The caller has to clear it beforehand.
    EXPECT_TRUE(changed);  // never set back to false

    double d = kNaN;
    // As a result, reading NaN repeatedly into the same variable reports a change each time.
    EXPECT_TRUE(Value(kNaN).GetInto(d));  // NaN is never equal
    wxString s = "old";
    EXPECT_FALSE(Value().GetInto(s));
    EXPECT_TRUE(Value(3).GetInto(s));
    EXPECT_EQ(s, "3");
}

TEST(ValueTypeTables, SizesDigitsMasksAndBounds) {
    EXPECT_EQ(Value::BitWidthOf(mv::TypeBool), 1u);
    EXPECT_EQ(Value::BitWidthOf(mv::TypeFloat), 32u);
    EXPECT_EQ(Value::BitWidthOf(mv::TypeString), 0u);
    EXPECT_EQ(Value::HexDigitsOf(mv::TypeUInt16), 4u);
    EXPECT_EQ(Value::HexDigitsOf(mv::TypeBool), 0u);
    EXPECT_EQ(Value::HexDigitsOf(mv::TypeDouble), 0u);
    // An error value is stored as a 64-bit integer, and the largest of these, 9223372036854775807,
    // has 19 digits.
    EXPECT_EQ(Value::Digits10Of(mv::TypeError), 19u);
    EXPECT_EQ(Value::TypeMaskOf(0x9999), 0x1u);
    EXPECT_TRUE(Value::IsTypeInSet(mv::TypeFloat, 0x3000));
    EXPECT_EQ(Value::SizeClassOf(0x8500), 5u);
    EXPECT_EQ(Value::MinOfType(mv::TypeInt16).ToString(), "-32768");
    EXPECT_EQ(Value::MaxOfType(mv::TypeULong).ToString(), "4294967295");
    EXPECT_EQ(Value::MaxOfType(mv::TypeFloat).GetType(), mv::TypeFloat);
    EXPECT_EQ(Value::MinOfType(mv::TypeString).GetType(), mv::TypeNull);
    // Without an object the raw accessor returns INT64_MIN. That is also a valid content, so this
    // result alone does not prove that the pointer was null.
    EXPECT_EQ(Value::RawInt64(nullptr), INT64_MIN);
    EXPECT_EQ(Value::RawText(nullptr), nullptr);
    // Length is counted in UTF-16 units: one for the letter and two for the surrogate pair.
    EXPECT_EQ(Value(L"a\U0001F600").GetStringLength(), 3u);
    EXPECT_TRUE(Value(L"AbC").StringEqualsNoCase(L"abc"));
    EXPECT_FALSE(Value(L"AbC").StringEquals(L"abc"));
    EXPECT_TRUE(Value(static_cast<const wchar_t*>(nullptr)).StringEquals(L""));
    // 9 is the fallback for values without a sign, here NaN and text; it lies outside -1 to 1 and
    // so cannot be mistaken for a result.
    EXPECT_EQ(Value(-5.0).GetSign(9), -1);
    EXPECT_EQ(Value(kNaN).GetSign(9), 9);
    EXPECT_EQ(Value(7ULL).GetSign(9), 1);
    EXPECT_EQ(Value(L"x").GetSign(9), 9);
}

}  // namespace
