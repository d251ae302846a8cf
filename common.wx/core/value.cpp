// Lifecycle, set operations, flags, moving and the static type tables of
// mv::Value. Conversions, text form and comparison are in valueconvert.cpp.
#include "core/value.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <utility>

namespace mv {

namespace {

// Constant-initialised, so it exists before any dynamic initialiser runs.
constinit Value g_invalid;

// Pairs a type code with its name; the names are string literals and are never freed.
struct TypeInfo {
    ValueType code;
    const wchar_t* name;
};

// Serves the way from code to name. A type added here needs an entry in kParseOrder as well, or
// its name could be written but not read back.
const TypeInfo kTypeNames[] = {
    {TypeNull, L"null"},     {TypeInt64, L"int64"},   {TypeUInt64, L"uint64"}, {TypeDouble, L"double"},
    {TypeString, L"string"}, {TypeBool, L"bool"},     {TypeInt8, L"int8"},     {TypeUInt8, L"uint8"},
    {TypeInt16, L"int16"},   {TypeUInt16, L"uint16"}, {TypeLong, L"long"},     {TypeULong, L"ulong"},
    {TypeFloat, L"float"},   {TypeError, L"error"},
};

// The order in which names are tried when read back.
const TypeInfo kParseOrder[] = {
    {TypeBool, L"bool"},     {TypeDouble, L"double"}, {TypeError, L"error"},   {TypeFloat, L"float"},
    {TypeInt8, L"int8"},     {TypeInt16, L"int16"},   {TypeLong, L"long"},     {TypeInt64, L"int64"},
    {TypeNull, L"null"},     {TypeString, L"string"}, {TypeUInt8, L"uint8"},   {TypeUInt16, L"uint16"},
    {TypeULong, L"ulong"},   {TypeUInt64, L"uint64"},
};

// Returns a malloc copy that the caller owns and that must go back through std::free. Null comes
// back for null text and also when the allocation fails, so a string value may have a null text_
// and readers must allow for it.
wchar_t* DupText(const wchar_t* text) {
    if (!text)
        return nullptr;
    size_t n = std::wcslen(text);
    auto* copy = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
    if (copy)
        std::memcpy(copy, text, (n + 1) * sizeof(wchar_t));
    return copy;
}

}  // namespace

// Hands out the one shared object by reference. The methods that change a value test IsInvalid
// first and refuse to touch it.
Value& Value::Invalid() noexcept { return g_invalid; }

// Overwrites text_ without releasing it, so it is fit only for constructors; later changes pair
// DupText with FreeText.
void Value::InitText(const wchar_t* text) { text_ = DupText(text); }

// Clearing the pointer makes a second call harmless, since freeing null does nothing.
void Value::FreeText() {
    std::free(text_);
    text_ = nullptr;
}

// payload_ holds the bits of the double, not a converted number. memcpy reads them without
// breaking the aliasing rules.
double Value::AsDouble() const noexcept {
    double d;
    std::memcpy(&d, &payload_, sizeof d);
    return d;
}

void Value::StoreDouble(double d) noexcept { std::memcpy(&payload_, &d, sizeof d); }

// Each value owns its text, so the copy gets its own buffer; sharing the pointer would free it
// twice.
Value::Value(const Value& other) : payload_(other.payload_), type_(other.type_), flags_(other.flags_) {
    InitText(other.text_);
}
// Only the text leaves the source, which keeps its type, payload and flags: a string moved from is
// still a string, now with null text. Take, by contrast, turns its source into a null value.
Value::Value(Value&& other) noexcept : payload_(other.payload_), type_(other.type_), flags_(other.flags_) {
    // The invalid value refuses every change, being moved from included.
    if (!other.IsInvalid())
        text_ = std::exchange(other.text_, nullptr);
}
Value::Value(const Value& other, uint32_t flags) : Value(other) { flags_ = flags; }
Value::Value(bool b) : payload_(b ? 1 : 0), type_(TypeBool) {}
Value::Value(double d) : type_(TypeDouble) { StoreDouble(d); }
// Floats are kept as doubles, so AsDouble reads both floating types the same way.
Value::Value(float f) : type_(TypeFloat) { StoreDouble(static_cast<double>(f)); }
// Signed numbers are widened to 64 bits with their sign, so -1 fills all 64 bits. CheckRange
// depends on this, as it compares the full payload whatever the type.
Value::Value(signed char n) : payload_(static_cast<uint64_t>(static_cast<int64_t>(n))), type_(TypeInt8) {}
Value::Value(short n) : payload_(static_cast<uint64_t>(static_cast<int64_t>(n))), type_(TypeInt16) {}
// int maps to TypeLong, while long below maps to TypeInt64 even on platforms where long has 32
// bits.
Value::Value(int n) : payload_(static_cast<uint64_t>(static_cast<int64_t>(n))), type_(TypeLong) {}
Value::Value(long n) : payload_(static_cast<uint64_t>(static_cast<int64_t>(n))), type_(TypeInt64) {}
Value::Value(long long n) : payload_(static_cast<uint64_t>(static_cast<int64_t>(n))), type_(TypeInt64) {}
Value::Value(unsigned char n) : payload_(n), type_(TypeUInt8) {}
Value::Value(unsigned short n) : payload_(n), type_(TypeUInt16) {}
Value::Value(unsigned int n) : payload_(n), type_(TypeULong) {}
Value::Value(unsigned long n) : payload_(n), type_(TypeUInt64) {}
Value::Value(unsigned long long n) : payload_(n), type_(TypeUInt64) {}
Value::Value(const wxString& text) : type_(TypeString) { InitText(text.wc_str()); }
Value::Value(const wxString& text, uint32_t flags) : type_(TypeString), flags_(flags) { InitText(text.wc_str()); }
Value::Value(const wchar_t* text) : type_(TypeString) { InitText(text); }
Value::Value(const wchar_t* text, uint32_t flags) : type_(TypeString), flags_(flags) { InitText(text); }
// Narrow text is converted by a temporary wxString, which lives until InitText has copied its
// characters. Null text still gives a value of string type, with text_ null.
Value::Value(const char* text) : type_(TypeString) {
    if (text)
        InitText(wxString(text).wc_str());
}
Value::Value(const char* text, uint32_t flags) : Value(text) { flags_ = flags; }

Value::Value(const wxString& typeName, const wxString& text) {
    bool unknown = false;
    ValueType type = ParseTypeName(typeName, &unknown);
    // With an unknown type name the text is ignored.
    if (!unknown)
        SetFromText(type, text);
    // Drops whatever flags SetFromText raised, so a newly built value does not look changed.
    flags_ = 0;
}

Value::~Value() { Reset(); }

// Wipes the flags along with the content, so no trace of a change remains. SetNull is the one that
// records the change.
bool Value::Reset() {
    if (IsInvalid())
        return false;
    FreeText();
    payload_ = 0;
    type_ = TypeNull;
    flags_ = 0;
    return true;
}

Value& Value::operator=(Value&& other) noexcept {
    // Assigning to itself must end here, because FreeText would destroy the very text that is to
    // be taken.
    if (this == &other || IsInvalid())
        return *this;
    FreeText();
    // Nothing to take from the invalid value, which has no text.
    if (!other.IsInvalid())
        text_ = std::exchange(other.text_, nullptr);
    payload_ = other.payload_;
    type_ = other.type_;
    flags_ = other.flags_;
    return *this;
}

Value& Value::operator=(const Value& other) {
    if (this == &other || IsInvalid())
        return *this;
    wchar_t* copy = DupText(other.text_);
    FreeText();
    text_ = copy;
    payload_ = other.payload_;
    type_ = other.type_;
    // The flags are copied like the content. Assignment raises no change flags of its own; that is
    // left to the Set methods.
    flags_ = other.flags_;
    return *this;
}

// --- set operations -------------------------------------------------------

ValueError Value::SetNull() {
    if (IsInvalid())
        return ValueInvalidTarget;
    // The flags in kLastOpFlags are dropped first, so that afterwards they tell of this call only.
    // Setting null on a null value raises none, which shows the caller that nothing changed.
    uint32_t flags = flags_ & ~kLastOpFlags;
    if (type_ != TypeNull) {
        FreeText();
        payload_ = 0;
        type_ = TypeNull;
        flags |= FlagModified | FlagValueChanged | FlagTypeChanged;
    }
    flags_ = flags;
    return ValueOk;
}

// Null and empty text count as equal, so SetString with null on an empty string raises no change
// flag.
bool Value::TextEquals(const wchar_t* text) const {
    const wchar_t* a = text_ ? text_ : L"";
    const wchar_t* b = text ? text : L"";
    return std::wcscmp(a, b) == 0;
}

ValueError Value::SetString(const wchar_t* text) {
    if (IsInvalid())
        return ValueInvalidTarget;
    uint32_t flags = flags_ & ~kLastOpFlags;
    if (type_ != TypeString) {
        wchar_t* copy = DupText(text);
        FreeText();
        text_ = copy;
        type_ = TypeString;
        flags |= FlagModified | FlagValueChanged | FlagTypeChanged;
    } else if (!TextEquals(text)) {
        // Copied before the old buffer is freed, since text may point into this value's own text.
        wchar_t* copy = DupText(text);
        FreeText();
        text_ = copy;
        flags |= FlagModified | FlagValueChanged;
    }
    flags_ = flags;
    return ValueOk;
}

// Expects signed numbers already widened to 64 bits. A change is judged by the raw bits and the
// type, not by numeric value.
ValueError Value::SetBits(uint64_t bits, ValueType type) {
    if (IsInvalid())
        return ValueInvalidTarget;
    uint32_t flags = flags_ & ~kLastOpFlags;
    if (type_ != type) {
        // The old value may have been a string, whose buffer would leak otherwise.
        FreeText();
        payload_ = bits;
        type_ = type;
        flags |= FlagModified | FlagValueChanged | FlagTypeChanged;
    } else if (payload_ != bits) {
        payload_ = bits;
        flags |= FlagModified | FlagValueChanged;
    }
    // CheckRange also stores the flags, so it has to come last. A number out of range is kept and
    // only marked: 300 as int8 leaves 300 in the payload, sets FlagOutOfRange and returns
    // ValueOutOfRange.
    return CheckRange(flags);
}

// The cast keeps the bit pattern. -1 given as uint8 becomes the largest 64-bit number and is
// therefore reported as out of range.
ValueError Value::SetInt64(int64_t n, ValueType type) { return SetBits(static_cast<uint64_t>(n), type); }

ValueError Value::SetUInt64(uint64_t n, ValueType type) { return SetBits(n, type); }

// Takes the flags the caller has gathered, adds the verdict on the range and stores them. Types
// without a case here, such as the 64-bit integers and double, are in range by definition.
ValueError Value::CheckRange(uint32_t newFlags) {
    bool inRange = true;
    int64_t s = AsInt64();
    uint64_t u = payload_;
    switch (type_) {
    case TypeInt8: inRange = s >= -128 && s <= 127; break;
    case TypeUInt8: inRange = u <= 0xFFu; break;
    case TypeInt16: inRange = s >= -32768 && s <= 32767; break;
    case TypeUInt16: inRange = u <= 0xFFFFu; break;
    case TypeLong: inRange = s >= INT32_MIN && s <= INT32_MAX; break;
    case TypeULong: inRange = u <= 0xFFFFFFFFu; break;
    case TypeFloat: {
        double d = AsDouble();
        // Written as negated comparisons so that NaN passes as in range; infinities do not.
        inRange = !(d < -static_cast<double>(FLT_MAX)) && !(d > static_cast<double>(FLT_MAX));
        break;
    }
    default: break;
    }
    // The shared invalid value never changes, not even its flags.
    if (IsInvalid())
        return inRange ? ValueOk : ValueOutOfRange;
    // The mark is worked out anew each time, so it goes away once a fitting number is set.
    if (inRange)
        newFlags &= ~uint32_t(FlagOutOfRange);
    else
        newFlags |= FlagOutOfRange;
    flags_ = newFlags;
    return inRange ? ValueOk : ValueOutOfRange;
}

// --- flags ------------------------------------------------------------------

void Value::ClearChangeFlags() {
    // FlagModified stays set, so the value still shows that it was changed at some time.
    if (!IsInvalid())
        flags_ &= ~uint32_t(FlagValueChanged | FlagTypeChanged);
}

bool Value::SetFlags(uint32_t mask) {
    if (IsInvalid())
        return false;
    uint32_t old = flags_;
    flags_ |= mask;
    // True only if a bit really changed; bits that were already set and the invalid value both
    // give false.
    return flags_ != old;
}

bool Value::ClearFlags(uint32_t mask) {
    if (IsInvalid())
        return false;
    uint32_t old = flags_;
    flags_ &= ~mask;
    return flags_ != old;
}

bool Value::ToggleFlags(uint32_t mask) {
    if (IsInvalid())
        return false;
    flags_ ^= mask;
    // Flipping any bit changes the flags, so a non-zero mask is all there is to test.
    return mask != 0;
}

bool Value::ResetFlags() {
    if (IsInvalid())
        return false;
    bool wasSet = flags_ != 0;
    flags_ = 0;
    return wasSet;
}

// --- moving -----------------------------------------------------------------

bool Value::Swap(Value& other) {
    // Checked for both sides before anything moves, so a refused swap leaves both values as they
    // were. Texts change owner by pointer and are not copied.
    if (IsInvalid() || other.IsInvalid())
        return false;
    std::swap(payload_, other.payload_);
    std::swap(text_, other.text_);
    std::swap(type_, other.type_);
    std::swap(flags_, other.flags_);
    return true;
}

// Keeps the source's flags; the other form replaces them with those given.
bool Value::Take(Value& source) { return Take(source, source.flags_); }

bool Value::Take(Value& source, uint32_t flags) {
    if (IsInvalid() || source.IsInvalid())
        return false;
    // Taking from itself must stop before FreeText, which would free the text and leave a dangling
    // pointer to take. The given flags are not applied in this case.
    if (&source == this)
        return true;
    FreeText();
    payload_ = source.payload_;
    text_ = source.text_;
    type_ = source.type_;
    flags_ = flags;
    // The buffer now belongs to this value; without clearing the pointer both destructors would
    // free it. The source ends as a null value without flags.
    source.text_ = nullptr;
    source.payload_ = 0;
    source.type_ = TypeNull;
    source.flags_ = 0;
    return true;
}

// --- type codes ---------------------------------------------------------------

const wchar_t* Value::TypeNameOf(uint32_t type) noexcept {
    for (const auto& t : kTypeNames)
        if (t.code == type)
            return t.name;
    // An unknown code gives an empty name, never null, so callers can use the result directly.
    return L"";
}

wxString Value::GetTypeName(uint32_t type) { return wxString(TypeNameOf(type)); }

// *error is only ever set to true, so the caller must clear it beforehand. It is also the one way
// to tell a bad name from "null", as both return TypeNull. A null name is an error; "INT8" is
// found in the second pass.
ValueType Value::ParseTypeName(const wchar_t* name, bool* error) {
    if (name) {
        // The names as written first: files hold them so, and the case-blind
        // comparison is many times slower. No two names differ in case only.
        for (const auto& t : kParseOrder)
            if (name[0] == t.name[0] && std::wcscmp(name, t.name) == 0)
                return t.code;
        for (const auto& t : kParseOrder)
            if (wcscasecmp(name, t.name) == 0)
                return t.code;
    }
    if (error)
        *error = true;
    return TypeNull;
}

// The low byte of the code is the kind, and SizeClassOf gives the width. Codes whose kind is not 1
// to 3 have no width and give 0.
uint32_t Value::BitWidthOf(uint32_t code) noexcept {
    uint32_t kind = code & 0xFFu;
    if (kind < 1 || kind > 3)
        return 0;
    switch (SizeClassOf(code)) {
    case 0: return 64;
    case 1: return 1;
    case 2: return 8;
    case 3: return 16;
    case 4: return 32;
    default: return 0;
    }
}

// One digit for each four bits: size class 3 is 16 bits wide and gives 4 digits. The one-bit class
// has no case of its own and gives 0.
uint32_t Value::HexDigitsOf(uint32_t code) noexcept {
    uint32_t kind = code & 0xFFu;
    if (kind != 1 && kind != 2)
        return 0;
    switch (SizeClassOf(code)) {
    case 0: return 16;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 0;
    }
}

// Counts the decimal digits that fit in the type whatever their values: int8 gives 2, because 99
// fits but 999 does not.
uint32_t Value::Digits10Of(uint32_t code) noexcept {
    switch (code) {
    case TypeInt64: return 18;
    case TypeUInt64:
    case TypeError: return 19;
    case TypeDouble: return 15;
    case TypeInt8:
    case TypeUInt8: return 2;
    case TypeInt16:
    case TypeUInt16: return 4;
    case TypeLong:
    case TypeULong: return 9;
    case TypeFloat: return 6;
    default: return 0;
    }
}

// Each type has a bit of its own, so a set of types can be held in one number: 0x10 | 0x20 means
// int8 or int16. Unknown codes share the lowest bit.
uint32_t Value::TypeMaskOf(uint32_t code) noexcept {
    switch (code) {
    case TypeNull: return 0x2;
    case TypeString: return 0x4;
    case TypeBool: return 0x8;
    case TypeInt8: return 0x10;
    case TypeInt16: return 0x20;
    case TypeLong: return 0x40;
    case TypeInt64: return 0x80;
    case TypeUInt8: return 0x100;
    case TypeUInt16: return 0x200;
    case TypeULong: return 0x400;
    case TypeUInt64: return 0x800;
    case TypeFloat: return 0x1000;
    case TypeDouble: return 0x2000;
    case TypeError: return 0x4000;
    default: return 0x1;
    }
}

// Any code other than TypeFloat gets the figure for double. This is the smallest positive normal
// number, not the lowest one; for that see MinOfType.
double Value::SmallestNormalOf(uint32_t code) noexcept {
    return code == TypeFloat ? static_cast<double>(FLT_MIN) : DBL_MIN;
}

double Value::EpsilonOf(uint32_t code) noexcept {
    return code == TypeFloat ? static_cast<double>(FLT_EPSILON) : DBL_EPSILON;
}

// The casts choose the constructor and with it the type of the result: a plain 0 is an int and
// would give TypeLong. Types without a smallest value, such as string, give a default-built Value.
Value Value::MinOfType(uint32_t code) {
    switch (code) {
    case TypeInt64: return Value(static_cast<long long>(INT64_MIN));
    case TypeUInt64: return Value(0ULL);
    // The lowest double is -DBL_MAX, as DBL_MIN is a tiny positive number.
    case TypeDouble: return Value(-DBL_MAX);
    case TypeBool: return Value(false);
    case TypeInt8: return Value(static_cast<signed char>(-128));
    case TypeUInt8: return Value(static_cast<unsigned char>(0));
    case TypeInt16: return Value(static_cast<short>(-32768));
    case TypeUInt16: return Value(static_cast<unsigned short>(0));
    case TypeLong: return Value(static_cast<int>(INT32_MIN));
    case TypeULong: return Value(0u);
    case TypeFloat: return Value(-FLT_MAX);
    default: return Value();
    }
}

// Counterpart of MinOfType, with the same need for exact argument types.
Value Value::MaxOfType(uint32_t code) {
    switch (code) {
    case TypeInt64: return Value(static_cast<long long>(INT64_MAX));
    case TypeUInt64: return Value(static_cast<unsigned long long>(UINT64_MAX));
    case TypeDouble: return Value(DBL_MAX);
    case TypeBool: return Value(true);
    case TypeInt8: return Value(static_cast<signed char>(127));
    case TypeUInt8: return Value(static_cast<unsigned char>(255));
    case TypeInt16: return Value(static_cast<short>(32767));
    case TypeUInt16: return Value(static_cast<unsigned short>(65535));
    case TypeLong: return Value(static_cast<int>(INT32_MAX));
    case TypeULong: return Value(static_cast<unsigned int>(UINT32_MAX));
    case TypeFloat: return Value(FLT_MAX);
    default: return Value();
    }
}

// The Raw functions read the payload as it is and convert nothing: RawDouble of an int64 value 1
// is about 4.9e-324, not 1.0. The caller must know the type.
double Value::RawDouble(const Value* v) noexcept { return v ? v->AsDouble() : 0.0; }
// A null pointer gives INT64_MIN, which cannot be told from a stored INT64_MIN.
int64_t Value::RawInt64(const Value* v) noexcept { return v ? v->AsInt64() : INT64_MIN; }
uint64_t Value::RawUInt64(const Value* v) noexcept { return v ? v->payload_ : 0; }

}  // namespace mv
