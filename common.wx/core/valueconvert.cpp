// Conversions, getters, the persistent text form and the comparison of
// mv::Value.
#include "core/value.h"

#include "core/numberparse.h"
#include "core/numbercomparator.h"
#include "core/tolerance.h"

#include <charconv>
#include <langinfo.h>
#include <cmath>
#include <cwchar>
#include <memory>

namespace mv {

namespace {

// Double to integer: add 0.5, truncate toward zero. 2^63 (2^64) passes the
// bound test but does not fit, so it counts as out of range here too. NaN
// passes the bound tests; it yields the x86 "integer indefinite" pattern,
// which every narrower range test rejects.
constexpr double kTwo63 = 9223372036854775808.0;
// Powers of two are exact as doubles, whereas INT64_MAX and UINT64_MAX would themselves round up
// to these two numbers, so the bounds are written this way and tested with >= after rounding.
constexpr double kTwo64 = 18446744073709551616.0;

int64_t DoubleToInt64(double d, ValueError& err) {
    // NaN fails both comparisons below and would reach the integer cast, which is undefined for
    // it. err is left alone, so a caller without a range test of its own, such as GetInt64,
    // returns INT64_MIN as a good result.
    if (std::isnan(d))
        return INT64_MIN;
    if (d < -kTwo63 || d > kTwo63) {
        err = ValueOutOfRange;
        return 0;
    }
    // For positive input this rounds halves up: 2.4 becomes 2.9 and then 2, while 2.5 becomes 3.0
    // and then 3.
    double r = std::trunc(d + 0.5);
    if (r >= kTwo63) {
        err = ValueOutOfRange;
        return 0;
    }
    return static_cast<int64_t>(r);
}

uint64_t DoubleToUInt64(double d, ValueError& err) {
    if (std::isnan(d))
        return uint64_t(1) << 63;
    // The sign is tested before rounding, so -0.3 is out of range although it lies close to 0.
    // Negative zero is not less than 0.0 and passes as 0.
    if (d < 0.0 || d > kTwo64) {
        err = ValueOutOfRange;
        return 0;
    }
    double r = std::trunc(d + 0.5);
    if (r >= kTwo64) {
        err = ValueOutOfRange;
        return 0;
    }
    return static_cast<uint64_t>(r);
}

bool IsEmptyText(const wchar_t* t) { return !t || t[0] == 0; }

// Shared text-parse policy of the conversion cores: strict parsing refuses
// an empty text and anything left behind the number.
template <typename R>
bool CheckParse(const R& r, bool strict, ValueError& err) {
    // A syntax error counts in both modes; text left behind the number is refused only in strict
    // mode. In either case of failure the parse functions below drop the parsed number and return
    // 0.
    if (r.error) {
        err = ValueSyntaxError;
        return false;
    }
    if (strict && !r.atEnd) {
        err = ValueTrailingText;
        return false;
    }
    return true;
}

double ParseDoubleText(const wchar_t* text, bool strict, ValueError& err) {
    // Lenient parsing reads missing or empty text as 0 and leaves err as the caller set it, which
    // is ValueOk in the conversion cores. The integer parsers below follow the same rule.
    if (IsEmptyText(text)) {
        if (strict)
            err = ValueEmptyText;
        return 0.0;
    }
    // Infinity and NaN words and the "#" suffix forms, current numeric locale.
    DoubleParseResult r = ParseDoubleWithOptions(text, 0.0, 2 | 4);
    return CheckParse(r, strict, err) ? r.value : 0.0;
}

int64_t ParseInt64Text(const wchar_t* text, bool strict, ValueError& err) {
    if (IsEmptyText(text)) {
        if (strict)
            err = ValueEmptyText;
        return 0;
    }
    Int64ParseResult r = ParseInt64(text, 10, 0);
    return CheckParse(r, strict, err) ? r.value : 0;
}

uint64_t ParseUInt64Text(const wchar_t* text, bool strict, ValueError& err) {
    if (IsEmptyText(text)) {
        if (strict)
            err = ValueEmptyText;
        return 0;
    }
    UInt64ParseResult r = ParseUInt64(text, 10, 0);
    return CheckParse(r, strict, err) ? r.value : 0;
}

// Stores the result only if it differs. *changed is set but not cleared here, so one flag can
// collect the outcome of a whole series of GetInto calls, provided the caller starts it at false.
// A float NaN is unequal even to itself and so reports a change each time.
template <typename T>
bool StoreIfChanged(T& var, T result, bool* changed) {
    if (result == var)
        return false;
    var = result;
    if (changed)
        *changed = true;
    return true;
}

wxString IntegerText(int64_t n) {
    // The longest result, "-9223372036854775808", has 20 characters. to_chars writes no
    // terminating zero, so the length has to be passed on explicitly.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return wxString::FromAscii(buf, res.ptr - buf);
}

wxString UnsignedText(uint64_t n) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    return wxString::FromAscii(buf, res.ptr - buf);
}

// UTF-16 code-unit order of two code points, so that texts sort as the
// stored 16-bit form does even where wchar_t holds whole code points.
uint32_t Utf16Lead(uint32_t c) { return c >= 0x10000 ? 0xD800 + ((c - 0x10000) >> 10) : c; }

// Returns -1, 0 or 1, with a null pointer treated as an empty text. A text that is a prefix of the
// other sorts first, because its terminating 0 is the smaller unit.
int CompareTexts(const wchar_t* a, const wchar_t* b) {
    a = a ? a : L"";
    b = b ? b : L"";
    for (;; ++a, ++b) {
        uint32_t ca = static_cast<uint32_t>(*a), cb = static_cast<uint32_t>(*b);
        if (ca != cb) {
            bool sa = ca >= 0x10000, sb = cb >= 0x10000;
            // Only a mix of one code point below 0x10000 and one above it can sort differently in
            // UTF-16. For example 0x1F600 has the lead unit 0xD800 + (0xF600 >> 10) = 0xD83D, so
            // it sorts before 0xFF01 although its code point is larger.
            if (sa != sb) {
                uint32_t la = Utf16Lead(ca), lb = Utf16Lead(cb);
                if (la != lb)
                    return la < lb ? -1 : 1;
                return sa ? 1 : -1;  // equal lead unit: the pair is longer
            }
            // With both code points on the same side of 0x10000, code-point order and UTF-16 order
            // agree, so a plain comparison is enough.
            return ca < cb ? -1 : 1;
        }
        if (ca == 0)
            return 0;
    }
}

}  // namespace

// --- conversion cores ---------------------------------------------------------

double Value::ToDouble(ValueError& err, bool strict) const {
    // Each conversion core resets err first, which is why the getters can pass an uninitialised
    // variable.
    err = ValueOk;
    switch (GetKind()) {
    case 0: err = ValueIsNull; return 0.0;
    // Integers beyond 2^53 may lose low digits here without an error: 9007199254740993 becomes
    // 9007199254740992.
    case 1: return static_cast<double>(AsInt64());
    case 2: return static_cast<double>(payload_);
    case 3: return AsDouble();
    case 4: return ParseDoubleText(text_, strict, err);
    default: err = ValueNotConvertible; return 0.0;
    }
}

// Converts by kind, the low byte of the type code, so bool and TypeError values take the signed
// branch and give their stored number. A returned number counts only when err is ValueOk, yet
// ChangeType and AssignConverted store it in either case.
int64_t Value::ToInt64(ValueError& err, bool strict) const {
    err = ValueOk;
    switch (GetKind()) {
    case 0: err = ValueIsNull; return 0;
    case 1: return AsInt64();
    case 2:
        // The bits are returned unchanged along with the error: UINT64_MAX comes back as -1 with
        // ValueOutOfRange.
        if (payload_ > static_cast<uint64_t>(INT64_MAX))
            err = ValueOutOfRange;
        return AsInt64();
    case 3: return DoubleToInt64(AsDouble(), err);
    case 4: return ParseInt64Text(text_, strict, err);
    default: err = ValueNotConvertible; return 0;
    }
}

uint64_t Value::ToUInt64(ValueError& err, bool strict) const {
    err = ValueOk;
    switch (GetKind()) {
    case 0: err = ValueIsNull; return 0;
    case 1:
        // The mirror case of ToInt64: a stored -1 comes back as 18446744073709551615 with
        // ValueOutOfRange.
        if (AsInt64() < 0)
            err = ValueOutOfRange;
        return payload_;
    case 2: return payload_;
    case 3: return DoubleToUInt64(AsDouble(), err);
    case 4: return ParseUInt64Text(text_, strict, err);
    default: err = ValueNotConvertible; return 0;
    }
}

// Basis of the narrower signed getters: converts strictly to 64 bits, then tests the limits, so
// that the cast in the getter cannot cut off bits. With 300 and the limits -128 to 127 the error
// becomes ValueOutOfRange and GetInt8 returns its default.
int64_t Value::ToInt64InRange(ValueError& err, int64_t low, int64_t high) const {
    int64_t n = ToInt64(err, true);
    if ((err == ValueOk || err == ValueTrailingText) && (n < low || n > high))
        err = ValueOutOfRange;
    return n;
}

uint64_t Value::ToUInt64UpTo(ValueError& err, uint64_t high) const {
    uint64_t n = ToUInt64(err, true);
    // Errors such as ValueIsNull or ValueSyntaxError keep their own code, since the 0 that comes
    // with them is no converted number and says nothing about the range.
    if ((err == ValueOk || err == ValueTrailingText) && n > high)
        err = ValueOutOfRange;
    return n;
}

// --- getters --------------------------------------------------------------------

bool Value::GetBool(bool def) const {
    // Signed values are tested directly and floating ones against the default absolute tolerance,
    // so a tiny remainder of a calculation still reads as false. The other kinds go through the
    // strict integer conversion: null, or text that is not entirely an integer, gives the default.
    switch (GetKind()) {
    case 1: return payload_ != 0;
    case 3: {
        double d = AsDouble();
        double eps = Tolerance::DefaultDouble().GetAbs();
        return !(d >= -eps && d <= eps);  // NaN counts as true
    }
    default: {
        ValueError err;
        int64_t n = ToInt64(err, true);
        return err == ValueOk ? n != 0 : def;
    }
    }
}

double Value::GetDouble(double def) const {
    ValueError err;
    double d = ToDouble(err, true);
    return err == ValueOk ? d : def;
}

float Value::GetFloat(float def) const {
    ValueError err;
    double d = ToDouble(err, true);
    if (err != ValueOk)
        return def;
    // The number may be a valid double and still not fit a float, so an overflow reported by the
    // narrowing also leads to the default.
    bool overflow = false;
    float f = NarrowToFloat(d, &overflow);
    return overflow ? def : f;
}

int8_t Value::GetInt8(int8_t def) const {
    ValueError err;
    int64_t n = ToInt64InRange(err, INT8_MIN, INT8_MAX);
    return err == ValueOk ? static_cast<int8_t>(n) : def;
}

int16_t Value::GetInt16(int16_t def) const {
    ValueError err;
    int64_t n = ToInt64InRange(err, INT16_MIN, INT16_MAX);
    return err == ValueOk ? static_cast<int16_t>(n) : def;
}

int32_t Value::GetInt(int32_t def) const {
    ValueError err;
    int64_t n = ToInt64InRange(err, INT32_MIN, INT32_MAX);
    return err == ValueOk ? static_cast<int32_t>(n) : def;
}

int64_t Value::GetInt64(int64_t def) const {
    ValueError err;
    int64_t n = ToInt64(err, true);
    return err == ValueOk ? n : def;
}

uint8_t Value::GetUInt8(uint8_t def) const {
    ValueError err;
    uint64_t n = ToUInt64UpTo(err, UINT8_MAX);
    return err == ValueOk ? static_cast<uint8_t>(n) : def;
}

uint16_t Value::GetUInt16(uint16_t def) const {
    ValueError err;
    uint64_t n = ToUInt64UpTo(err, UINT16_MAX);
    return err == ValueOk ? static_cast<uint16_t>(n) : def;
}

wchar_t Value::GetWChar(wchar_t def) const {
    ValueError err;
    // The limit is one 16-bit unit even where wchar_t is wider. The value is converted as a
    // number, not read as a character: the text "65" gives the character with code 65, and 0x10000
    // gives the default.
    uint64_t n = ToUInt64UpTo(err, UINT16_MAX);
    return err == ValueOk ? static_cast<wchar_t>(n) : def;
}

uint32_t Value::GetUInt(uint32_t def) const {
    ValueError err;
    uint64_t n = ToUInt64UpTo(err, UINT32_MAX);
    return err == ValueOk ? static_cast<uint32_t>(n) : def;
}

uint64_t Value::GetUInt64(uint64_t def) const {
    ValueError err;
    uint64_t n = ToUInt64(err, true);
    return err == ValueOk ? n : def;
}

// In the GetInto overloads the variable's own content serves as the default. A failed conversion
// therefore hands back what is already there, which normally compares equal, leaves the variable
// alone and returns false.
bool Value::GetInto(bool& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetBool(var), changed);
}
bool Value::GetInto(float& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetFloat(var), changed);
}
bool Value::GetInto(int8_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetInt8(var), changed);
}
bool Value::GetInto(int16_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetInt16(var), changed);
}
bool Value::GetInto(int32_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetInt(var), changed);
}
bool Value::GetInto(int64_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetInt64(var), changed);
}
bool Value::GetInto(uint8_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetUInt8(var), changed);
}
bool Value::GetInto(uint16_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetUInt16(var), changed);
}
bool Value::GetInto(uint32_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetUInt(var), changed);
}
bool Value::GetInto(uint64_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetUInt64(var), changed);
}
bool Value::GetInto(wchar_t& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, GetWChar(var), changed);
}
// ToString falls back to the default for null but not for a string without text, so a null value
// keeps the variable while an empty string value clears it.
bool Value::GetInto(wxString& var, bool* changed) const {
    return !IsInvalid() && StoreIfChanged(var, ToString(var), changed);
}

bool Value::GetInto(double& var, bool* changed) const {
    if (IsInvalid())
        return false;
    double d = GetDouble(var);
    // Exact comparison on purpose: a NaN counts as a change.
    if (d == var)
        return false;
    var = d;
    if (changed)
        *changed = true;
    return true;
}

// --- text -------------------------------------------------------------------------

wxString Value::ToString(const wxString& def) const {
    switch (GetKind()) {
    case 1: return IntegerText(AsInt64());
    case 2: return UnsignedText(payload_);
    case 3: {
        // The persistent form: "%.16g" in the C library's numeric locale.
        // to_chars gives exactly that in the "C" locale, many times faster
        // than printf, which matters for files of thousands of values.
        char buf[64];
        // Sixteen significant digits need fewer than 30 characters even with sign and exponent.
        // Doubles that differ only in the 17th digit share one text: 0.1 + 0.2 is written as
        // "0.3".
        const auto res = std::to_chars(buf, buf + sizeof buf, AsDouble(), std::chars_format::general, 16);
        const size_t n = static_cast<size_t>(res.ptr - buf);
        const char* radix = nl_langinfo(RADIXCHAR);
        // Replacement is needed only if the locale's decimal separator is something other than a
        // single point, for example a comma, which turns "1.5" into "1,5". The output of to_chars
        // holds at most one point, so nothing else is touched.
        if (radix && radix[0] && (radix[0] != '.' || radix[1])) {
            wxString text = wxString::FromAscii(buf, n);
            text.Replace(L".", wxString::FromUTF8(radix));
            return text;
        }
        return wxString::FromAscii(buf, n);
    }
    // A string without text gives an empty result and not def, which is kept for null and unknown
    // kinds.
    case 4: return text_ ? wxString(text_) : wxString();
    default: return def;
    }
}

size_t Value::GetStringLength() const {
    if (type_ != TypeString || !text_)
        return 0;
    size_t n = 0;
    // Code points from 0x10000 upwards take a surrogate pair in UTF-16 and count twice, so the
    // result can exceed the number of wchar_t elements in text_.
    for (const wchar_t* p = text_; *p; ++p)
        n += static_cast<uint32_t>(*p) >= 0x10000 ? 2 : 1;
    return n;
}

bool Value::IsEmptyString() const { return type_ == TypeString && (!text_ || !text_[0]); }

// Numbers are not turned into text for this test: an integer 5 does not equal "5".
bool Value::StringEquals(const wchar_t* text) const { return type_ == TypeString && TextEquals(text); }

bool Value::StringEqualsNoCase(const wchar_t* text) const {
    if (type_ != TypeString)
        return false;
    // wcscasecmp must not be given null pointers, so a missing text on either side is replaced by
    // an empty one. Case folding follows the current C locale.
    return wcscasecmp(text_ ? text_ : L"", text ? text : L"") == 0;
}

// Removes the text but keeps the string type. The flags of earlier operations are not reset first,
// and the result tells whether the flags word changed, so it is false if both bits were already
// set.
bool Value::ClearString() {
    if (IsInvalid() || type_ != TypeString)
        return false;
    bool wasEmpty = !text_ || !text_[0];
    // Freed before the early return as well, because an empty string may still own an allocated
    // buffer.
    FreeText();
    if (wasEmpty)
        return false;
    uint32_t old = flags_;
    flags_ |= FlagModified | FlagValueChanged;
    return flags_ != old;
}

// --- set from text, change type, assignments ----------------------------------------

ValueError Value::SetDouble(double d, ValueType type) {
    // Stores the number under the given type, which must be of the floating kind since that is not
    // checked here. The new flags are collected in a local variable and handed to CheckRange,
    // whose result becomes the result of the call.
    if (IsInvalid())
        return ValueInvalidTarget;
    uint32_t flags = flags_ & ~kLastOpFlags;
    if (type_ != type) {
        // The old value may have been a string that owns its text, which has to be released before
        // the type no longer says so.
        FreeText();
        StoreDouble(d);
        type_ = type;
        flags |= FlagModified | FlagValueChanged | FlagTypeChanged;
    } else {
        // Equal within the default tolerance around the new number is no
        // change, but the new bits are kept all the same.
        if (CompareWithTolerance(Tolerance::DefaultDouble(), AsDouble(), d) != 0)
            flags |= FlagModified | FlagValueChanged;
        StoreDouble(d);
    }
    return CheckRange(flags);
}

// Parses strictly and sets the value even on failure: "abc" read as TypeLong leaves a TypeLong of
// 0 and returns the parse error. The caller must check the result to tell this from a real 0.
ValueError Value::SetFromText(ValueType type, const wchar_t* text) {
    if (IsInvalid())
        return ValueInvalidTarget;
    ClearChangeFlags();
    ValueError err = ValueOk;
    ValueError set;
    switch (type & 0xFFu) {
    case 0: return SetNull();
    case 4: return SetString(text);
    case 3: {
        double d = ParseDoubleText(text, true, err);
        set = SetDouble(err == ValueOk ? d : 0.0, type);
        break;
    }
    case 1: {
        int64_t n = ParseInt64Text(text, true, err);
        set = SetInt64(err == ValueOk ? n : 0, type);
        break;
    }
    case 2: {
        uint64_t n = ParseUInt64Text(text, true, err);
        set = SetUInt64(err == ValueOk ? n : 0, type);
        break;
    }
    // An unknown kind leaves the value null, unlike in ChangeType, where the old content stays.
    default: SetNull(); return ValueNotConvertible;
    }
    // A parse error takes precedence over the setter's result, which would only describe the
    // substituted 0.
    return err != ValueOk ? err : set;
}

// Converts the value in place. Each branch reads the old content into a local before calling a
// setter, because the setter overwrites it. The new type is set even if the conversion fails: null
// changed to TypeLong becomes 0 and returns ValueIsNull.
ValueError Value::ChangeType(ValueType type) {
    if (IsInvalid())
        return ValueInvalidTarget;
    ClearChangeFlags();
    if (type_ == type)
        return ValueOk;
    ValueError err = ValueOk;
    ValueError set;
    switch (type & 0xFFu) {
    case 0: return SetNull();
    case 4: {
        // The text has to be a separate copy, as SetString replaces the content it was made from.
        wxString text = ToString(wxString());
        SetString(text.wc_str());
        return ValueOk;
    }
    case 1: {
        int64_t n = ToInt64(err, true);
        set = SetInt64(n, type);
        break;
    }
    case 2: {
        uint64_t n = ToUInt64(err, true);
        set = SetUInt64(n, type);
        break;
    }
    case 3: {
        double d = ToDouble(err, true);
        set = SetDouble(d, type);
        break;
    }
    default: return ValueNotConvertible;
    }
    return err != ValueOk ? err : set;
}

// Sets this value to the source converted to the given type. As in ChangeType, the number is
// stored even when an error is returned. With strict off, a number followed by other text is
// accepted and its numeric part stored.
ValueError Value::AssignConverted(ValueType type, const Value& source, bool strict) {
    if (IsInvalid())
        return ValueInvalidTarget;
    ClearChangeFlags();
    // Assigning a value to itself is a change of type in place. ChangeType ignores the strict
    // argument and parses strictly, and it returns at once if the type is already right.
    if (&source == this)
        return ChangeType(type);
    ValueError err = ValueOk;
    ValueError set;
    switch (type & 0xFFu) {
    case 0: return SetNull();
    case 4: {
        wxString text = source.ToString(wxString());
        return SetString(text.wc_str());
    }
    case 1: {
        int64_t n = source.ToInt64(err, strict);
        set = SetInt64(n, type);
        break;
    }
    case 2: {
        uint64_t n = source.ToUInt64(err, strict);
        set = SetUInt64(n, type);
        break;
    }
    case 3: {
        double d = source.ToDouble(err, strict);
        set = SetDouble(d, type);
        break;
    }
    default: return ValueNotConvertible;
    }
    return err != ValueOk ? err : set;
}

// Takes over the source's type, so a text source goes through the text branch, where the strict
// argument plays no part.
ValueError Value::Assign(const Value& source) { return AssignConverted(source.type_, source, false); }

// A null target has the type null and therefore stays null whatever the source holds.
ValueError Value::AssignKeepType(const Value& source, bool strict) { return AssignConverted(type_, source, strict); }

// The mode sits in the same bits as the size class of a type code, hence SizeClassOf. For policy
// 0x4500 it is 5, keep the own type, with strict text from bit 0x4000. Modes 3 and 4 take the
// source's type, mode 1 does nothing and succeeds, and the remaining ones are refused. The change
// flags are cleared beforehand even if nothing is assigned.
ValueError Value::AssignWithPolicy(const Value& source, uint32_t policy) {
    if (!IsInvalid())
        ClearChangeFlags();
    uint32_t mode = SizeClassOf(policy);
    if (mode == 1)
        return ValueOk;
    if (IsInvalid() || mode == 2 || mode == 6)
        return ValueInvalidTarget;
    // Compares full type codes and not kinds, so TypeLong and TypeInt64 count as different here.
    if (PolicyRequireSameTypeOf(policy) && type_ != source.type_)
        return ValueNotConvertible;
    ValueError r;
    if (mode == 5)
        r = AssignConverted(type_, source, PolicyStrictTextOf(policy));
    else if (mode == 3 || mode == 4)
        r = AssignConverted(source.type_, source, false);
    else
        return ValueInvalidTarget;
    // Replaces the whole flags word, including the caller's bits and the change flags this
    // assignment has just recorded. After an error the own flags stay.
    if (r == ValueOk && PolicyCopyFlagsOf(policy))
        flags_ = source.flags_;
    return r;
}

// --- comparison -----------------------------------------------------------------------

int Value::Compare(const Value& other) const {
    // Null equals null and text compares with text; any other pairing with null or text is
    // NotComparable, and text is not parsed as a number. As NotComparable is none of -1, 0 and 1,
    // such a pair is unequal and neither less nor greater.
    uint32_t lk = GetKind(), rk = other.GetKind();
    if (lk == 0)
        return rk == 0 ? 0 : NotComparable;
    if (rk == 0)
        return NotComparable;
    if (lk == 4)
        return rk == 4 ? CompareTexts(text_, other.text_) : NotComparable;
    if (rk == 4 || lk > 4 || rk > 4)
        return NotComparable;

    std::unique_ptr<NumberComparator> cmp;
    // TypeFloat shares kind 3 with TypeDouble, so it must be tested by its full code before the
    // kinds, or it would be compared as a double. The right operand is handled the same way below.
    if (type_ == TypeFloat)
        cmp = CreateFloatComparator(NarrowToFloat(AsDouble()));
    else if (lk == 1)
        cmp = CreateInt64Comparator(AsInt64());
    else if (lk == 2)
        cmp = CreateUInt64Comparator(payload_);
    else
        cmp = CreateDoubleComparator(AsDouble());
    if (!cmp)
        return NotComparable;

    if (other.type_ == TypeFloat)
        return cmp->CompareFloat(NarrowToFloat(other.AsDouble()));
    // Each operand is passed on in its own 64-bit form. Casting one to the other's type first
    // would make a signed -1 equal to UINT64_MAX.
    if (rk == 1)
        return cmp->CompareInt64(other.AsInt64());
    if (rk == 2)
        return cmp->CompareUInt64(other.payload_);
    return cmp->CompareDouble(other.AsDouble());
}

bool Value::operator<=(const Value& other) const {
    // Not written as the negation of operator>, which would make NotComparable pairs true: null <=
    // 5 must be false.
    int c = Compare(other);
    return c == -1 || c == 0;
}

bool Value::operator>=(const Value& other) const {
    int c = Compare(other);
    return c == 1 || c == 0;
}

bool Value::IsIdentical(const Value& other) const {
    // Stricter than operator==: the type code and all flag bits, the caller's included, must match
    // as well, so a TypeLong 5 and a TypeInt64 5 are not identical.
    return type_ == other.type_ && flags_ == other.flags_ && *this == other;
}

int Value::GetSign(int def) const {
    switch (GetKind()) {
    case 1: return AsInt64() < 0 ? -1 : (AsInt64() > 0 ? 1 : 0);
    case 2: return payload_ != 0 ? 1 : 0;
    case 3: {
        // Floating values within the default tolerance of zero have the sign 0. A result of
        // NotComparable becomes def, as do null and text values, even a text such as "-5".
        int s = SignWithTolerance(Tolerance::DefaultDouble(), AsDouble());
        return s == NotComparable ? def : s;
    }
    default: return def;
    }
}

}  // namespace mv
