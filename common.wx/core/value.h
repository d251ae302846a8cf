#pragma once

// The typed value every parameter property, setting and list entry is held
// in: null, integers of 8 to 64 bits, bool, float, double, wide text or an
// error number, with range-checked conversions, one persistent text form and
// a flags word that records how the last set operation changed the value.

#include <wx/string.h>

#include <cstdint>

namespace mv {

// Low byte: kind (0 null, 1 signed, 2 unsigned, 3 floating, 4 text);
// bits 8-11: size class; bit 12: error marker.
enum ValueType : uint32_t {
    TypeNull = 0x0000,
    TypeInt64 = 0x0001,
    TypeUInt64 = 0x0002,
    TypeDouble = 0x0003,
    TypeString = 0x0004,
    TypeBool = 0x0101,
    TypeInt8 = 0x0201,
    TypeUInt8 = 0x0202,
    TypeInt16 = 0x0301,
    TypeUInt16 = 0x0302,
    TypeLong = 0x0401,
    TypeULong = 0x0402,
    TypeFloat = 0x0403,
    TypeError = 0x1001,
};

enum ValueError : int32_t {
    ValueOk = 0,
    ValueTrailingText = 1,
    ValueEmptyText = 2,
    ValueNotConvertible = 3,
    ValueIsNull = 4,
    ValueOutOfRange = 5,
    ValueSyntaxError = 6,
    ValueInvalidTarget = 7,
};

// The four low bits of the second byte belong to the value; every other bit
// of the flags word is the caller's and passes through set operations.
enum ValueFlag : uint32_t {
    FlagModified = 0x100,
    FlagOutOfRange = 0x200,
    FlagValueChanged = 0x400,
    FlagTypeChanged = 0x800,
};

// Policy word of Value::AssignWithPolicy: bits 8-11 hold the mode.
enum AssignPolicy : uint32_t {
    PolicyRequireSameType = 0x2000,
    PolicyStrictText = 0x4000,
    PolicyCopyFlags = 0x8000,
};

class Value {
public:
    using enum ValueType;
    using enum ValueError;
    using enum ValueFlag;
    using enum AssignPolicy;

    constexpr Value() noexcept {}
    Value(const Value& other);
    // Takes the text over; the other keeps its type with no text.
    Value(Value&& other) noexcept;
    Value(const Value& other, uint32_t flags);
    Value(bool b);
    Value(double d);
    Value(float f);
    Value(signed char n);
    Value(short n);
    Value(int n);                 // TypeLong (32 bits)
    Value(long n);                // 64 bits on this platform: TypeInt64
    Value(long long n);
    Value(unsigned char n);
    Value(unsigned short n);
    Value(unsigned int n);        // TypeULong (32 bits)
    Value(unsigned long n);       // 64 bits on this platform: TypeUInt64
    Value(unsigned long long n);
    Value(const wxString& text);
    Value(const wxString& text, uint32_t flags);
    Value(const wchar_t* text);   // a null pointer gives a string with no text
    Value(const wchar_t* text, uint32_t flags);
    // Narrow literals would otherwise turn into bool.
    Value(const char* text);
    Value(const char* text, uint32_t flags);
    // The form every file reader uses: a type name and the text form.
    Value(const wxString& typeName, const wxString& text);
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    // The one process-wide invalid value that lookups return when they find
    // nothing. It refuses every change.
    static Value& Invalid() noexcept;
    bool IsInvalid() const noexcept { return this == &Invalid(); }
    bool IsValid() const noexcept { return !IsInvalid(); }

    bool Reset();

    ValueType GetType() const noexcept { return type_; }
    uint32_t GetFlags() const noexcept { return flags_; }
    uint32_t GetKind() const noexcept { return type_ & 0xFFu; }
    bool IsNull() const noexcept { return GetKind() == 0; }

    // Set operations.
    ValueError SetNull();
    ValueError SetString(const wchar_t* text);
    ValueError SetString(const wxString& text) { return SetString(text.wc_str()); }
    ValueError SetInt64(int64_t n, ValueType type = TypeInt64);
    ValueError SetUInt64(uint64_t n, ValueType type = TypeUInt64);
    ValueError SetDouble(double d, ValueType type = TypeDouble);
    ValueError SetFromText(ValueType type, const wchar_t* text);
    ValueError SetFromText(ValueType type, const wxString& text) { return SetFromText(type, text.wc_str()); }
    ValueError ChangeType(ValueType type);
    ValueError AssignConverted(ValueType type, const Value& source, bool strict);
    ValueError Assign(const Value& source);
    ValueError AssignKeepType(const Value& source, bool strict);
    ValueError AssignWithPolicy(const Value& source, uint32_t policy);
    ValueError CheckRange(uint32_t newFlags);

    // Getters: the value converted, or the default on any error.
    bool GetBool(bool def = false) const;
    double GetDouble(double def = 0.0) const;
    float GetFloat(float def = 0.0f) const;
    int8_t GetInt8(int8_t def = 0) const;
    int16_t GetInt16(int16_t def = 0) const;
    int32_t GetInt(int32_t def = 0) const;
    int32_t GetLong(int32_t def = 0) const { return GetInt(def); }
    int64_t GetInt64(int64_t def = 0) const;
    uint8_t GetUInt8(uint8_t def = 0) const;
    uint16_t GetUInt16(uint16_t def = 0) const;
    wchar_t GetWChar(wchar_t def = 0) const;
    uint32_t GetUInt(uint32_t def = 0) const;
    uint32_t GetULong(uint32_t def = 0) const { return GetUInt(def); }
    uint64_t GetUInt64(uint64_t def = 0) const;

    // Converts with the variable's content as default and stores the
    // result; true (and *changed = true) when the variable changed.
    bool GetInto(bool& var, bool* changed = nullptr) const;
    bool GetInto(double& var, bool* changed = nullptr) const;
    bool GetInto(float& var, bool* changed = nullptr) const;
    bool GetInto(int8_t& var, bool* changed = nullptr) const;
    bool GetInto(int16_t& var, bool* changed = nullptr) const;
    bool GetInto(int32_t& var, bool* changed = nullptr) const;
    bool GetInto(int64_t& var, bool* changed = nullptr) const;
    bool GetInto(uint8_t& var, bool* changed = nullptr) const;
    bool GetInto(uint16_t& var, bool* changed = nullptr) const;
    bool GetInto(uint32_t& var, bool* changed = nullptr) const;
    bool GetInto(uint64_t& var, bool* changed = nullptr) const;
    bool GetInto(wchar_t& var, bool* changed = nullptr) const;
    bool GetInto(wxString& var, bool* changed = nullptr) const;

    // Conversion cores; strict governs text parsing.
    double ToDouble(ValueError& err, bool strict) const;
    int64_t ToInt64(ValueError& err, bool strict) const;
    uint64_t ToUInt64(ValueError& err, bool strict) const;
    int64_t ToInt64InRange(ValueError& err, int64_t low, int64_t high) const;
    uint64_t ToUInt64UpTo(ValueError& err, uint64_t high) const;

    // Text.
    wxString ToString(const wxString& def = wxString()) const;
    size_t GetStringLength() const;  // UTF-16 code units
    bool IsEmptyString() const;
    bool StringEquals(const wchar_t* text) const;
    bool StringEquals(const wxString& text) const { return StringEquals(text.wc_str()); }
    bool StringEqualsNoCase(const wchar_t* text) const;
    bool StringEqualsNoCase(const wxString& text) const { return StringEqualsNoCase(text.wc_str()); }
    bool ClearString();
    const wchar_t* GetText() const noexcept { return text_; }

    // Comparison: -1, 0, 1 or NotComparable (0x7FFFFFFF).
    int Compare(const Value& other) const;
    bool operator==(const Value& other) const { return Compare(other) == 0; }
    bool operator!=(const Value& other) const { return Compare(other) != 0; }
    bool operator<(const Value& other) const { return Compare(other) == -1; }
    bool operator>(const Value& other) const { return Compare(other) == 1; }
    bool operator<=(const Value& other) const;
    bool operator>=(const Value& other) const;
    bool IsIdentical(const Value& other) const;
    int GetSign(int def = 0) const;

    // Flags.
    uint32_t GetStickyFlags() const noexcept { return flags_ & ~uint32_t(0xE00); }
    void ClearChangeFlags();
    bool SetFlags(uint32_t mask);
    bool ClearFlags(uint32_t mask);
    bool ToggleFlags(uint32_t mask);
    bool ResetFlags();

    // Moving without change tracking.
    bool Swap(Value& other);
    bool Take(Value& source);
    bool Take(Value& source, uint32_t flags);

    // Type codes.
    static wxString GetTypeName(uint32_t type);
    static const wchar_t* TypeNameOf(uint32_t type) noexcept;  // "" for unknown codes
    static ValueType ParseTypeName(const wchar_t* name, bool* error = nullptr);
    static ValueType ParseTypeName(const wxString& name, bool* error = nullptr) {
        return ParseTypeName(name.wc_str(), error);
    }
    static uint32_t SizeClassOf(uint32_t code) noexcept { return (code >> 8) & 0xFu; }
    static uint32_t BitWidthOf(uint32_t code) noexcept;
    static uint32_t HexDigitsOf(uint32_t code) noexcept;
    static uint32_t Digits10Of(uint32_t code) noexcept;
    static uint32_t TypeMaskOf(uint32_t code) noexcept;
    static bool IsTypeInSet(uint32_t code, uint32_t mask) noexcept { return (TypeMaskOf(code) & mask) != 0; }
    static double SmallestNormalOf(uint32_t code) noexcept;
    static double EpsilonOf(uint32_t code) noexcept;
    static Value MinOfType(uint32_t code);
    static Value MaxOfType(uint32_t code);
    static double RawDouble(const Value* v) noexcept;
    static int64_t RawInt64(const Value* v) noexcept;
    static uint64_t RawUInt64(const Value* v) noexcept;
    static const wchar_t* RawText(const Value* v) noexcept { return v ? v->text_ : nullptr; }

    static bool PolicyRequireSameTypeOf(uint32_t policy) noexcept { return (policy & PolicyRequireSameType) != 0; }
    static bool PolicyStrictTextOf(uint32_t policy) noexcept { return (policy & PolicyStrictText) != 0; }
    static bool PolicyCopyFlagsOf(uint32_t policy) noexcept { return (policy & PolicyCopyFlags) != 0; }

private:
    static constexpr uint32_t kLastOpFlags = FlagOutOfRange | FlagValueChanged | FlagTypeChanged;

    void InitText(const wchar_t* text);
    void FreeText();
    int64_t AsInt64() const noexcept { return static_cast<int64_t>(payload_); }
    double AsDouble() const noexcept;
    void StoreDouble(double d) noexcept;
    ValueError SetBits(uint64_t bits, ValueType type);
    bool TextEquals(const wchar_t* text) const;

    uint64_t payload_ = 0;
    wchar_t* text_ = nullptr;
    ValueType type_ = TypeNull;
    uint32_t flags_ = 0;
};

}  // namespace mv
