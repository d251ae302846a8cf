#pragma once

// Validators of edit fields: a syntax checker filters key strokes and the
// form of the whole text, then the typed classes convert the text and check
// range, tolerance or length. A verdict is a small code with a user text:
// 0 valid, 1 malformed or not convertible, 2 below the minimum, 3 above the
// maximum, 4 too long. The value controls parse a confirmed text with the
// same conversion that judged it (Parse), so what passes is what is stored.

#include "gui/syntaxchecker.h"

#include <wx/valtext.h>

#include <cfloat>
#include <cstdint>

class wxKeyEvent;
class wxWindow;

namespace mvx {

enum TextValidatorResult : int {
    ValidationOk = 0,
    ValidationInvalid = 1,
    ValidationTooSmall = 2,
    ValidationTooLarge = 3,
    ValidationTooLong = 4,
};

// Owns a clone of the checker it is given; without one it accepts every text.
class TextValidator : public wxTextValidator {
public:
    explicit TextValidator(const SyntaxChecker* checker = nullptr);
    TextValidator(const TextValidator& other);
    TextValidator& operator=(const TextValidator&) = delete;
    ~TextValidator() override;

    wxObject* Clone() const override;
    // Shows the error box for a fault of the attached field.
    bool Validate(wxWindow* parent) override;
    // The verdict on a text that the checker has accepted.
    virtual int Check(const wxString& text) const;

    // The verdict on the attached text control: 0 when there is none or it
    // is disabled.
    int GetValidationResult() const;
    static int GetValidationResult(wxWindow* window);
    int CheckText(const wxString& text) const;
    bool IsCharAllowed(wchar_t c) const;
    static wxString GetErrorText(int code);

    const SyntaxChecker* GetChecker() const { return m_checker; }

protected:
    // With a string that TransferToWindow and TransferFromWindow fill.
    TextValidator(const SyntaxChecker* checker, wxString* target);
    SyntaxChecker* MutableChecker() { return m_checker; }

private:
    void OnChar(wxKeyEvent& event);

    SyntaxChecker* m_checker;

    wxDECLARE_DYNAMIC_CLASS(TextValidator);
    wxDECLARE_EVENT_TABLE();
};

class TextValidatorString : public TextValidator {
public:
    explicit TextValidatorString(int32_t maxLength = INT32_MAX);
    wxObject* Clone() const override;
    int Check(const wxString& text) const override;  // length in UTF-16 units

    void SetMaxLength(int32_t maxLength) { m_maxLength = maxLength; }
    int32_t GetMaxLength() const { return m_maxLength; }

private:
    int32_t m_maxLength;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorString);
};

class TextValidatorDouble : public TextValidator {
public:
    explicit TextValidatorDouble(double minimum = -DBL_MAX, double maximum = DBL_MAX, double epsRel = DBL_EPSILON,
                                 double epsAbs = DBL_MIN);
    wxObject* Clone() const override;
    int Check(const wxString& text) const override;

    void SetRange(double minimum, double maximum);
    void SetTolerance(double epsRel, double epsAbs);
    void SetFloatTolerance();
    void SetTolerableValue(double value);
    void ClearTolerableValue() { m_hasTolerable = false; }
    bool HasTolerableValue() const { return m_hasTolerable; }

    // The whole text as a number, with "." or "," as the separator
    // whatever the locale; false for any rest, overflow or underflow.
    static bool Parse(const wxString& text, double& value);

private:
    double m_minimum;
    double m_maximum;
    double m_epsRel;
    double m_epsAbs;
    bool m_hasTolerable = false;
    double m_tolerable = 0.0;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorDouble);
};

// Range and tolerable value of the signed 32-bit validators; the classes
// differ in their checker and in how Parse reads the text.
class TextValidatorSignedRange : public TextValidator {
public:
    int Check(const wxString& text) const override;
    // The whole text as a 32-bit number; false for any rest or a number
    // beyond 32 bits.
    virtual bool Parse(const wxString& text, int32_t& value) const = 0;

    void SetRange(int32_t minimum, int32_t maximum);
    void SetTolerableValue(int32_t value);
    void ClearTolerableValue() { m_hasTolerable = false; }
    bool HasTolerableValue() const { return m_hasTolerable; }

protected:
    TextValidatorSignedRange(const SyntaxChecker& checker, int32_t minimum, int32_t maximum);

private:
    int32_t m_minimum;
    int32_t m_maximum;
    bool m_hasTolerable = false;
    int32_t m_tolerable = 0;
};

class TextValidatorUnsignedRange : public TextValidator {
public:
    int Check(const wxString& text) const override;
    virtual bool Parse(const wxString& text, uint32_t& value) const = 0;

    void SetRange(uint32_t minimum, uint32_t maximum);

protected:
    TextValidatorUnsignedRange(const SyntaxChecker& checker, uint32_t minimum, uint32_t maximum);

    void SetTolerableValue(uint32_t value);
    void ClearTolerableValue() { m_hasTolerable = false; }
    bool HasTolerableValue() const { return m_hasTolerable; }

private:
    uint32_t m_minimum;
    uint32_t m_maximum;
    bool m_hasTolerable = false;
    uint32_t m_tolerable = 0;
};

// Decimal digits with an optional sign.
class TextValidatorDecimal : public TextValidatorSignedRange {
public:
    explicit TextValidatorDecimal(int32_t minimum = INT32_MIN, int32_t maximum = INT32_MAX);
    wxObject* Clone() const override;
    bool Parse(const wxString& text, int32_t& value) const override;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorDecimal);
};

// C integer forms: "0x" hexadecimal, a leading "0" octal, else decimal.
class TextValidatorInt : public TextValidatorSignedRange {
public:
    explicit TextValidatorInt(int32_t minimum = INT32_MIN, int32_t maximum = INT32_MAX);
    wxObject* Clone() const override;
    bool Parse(const wxString& text, int32_t& value) const override;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorInt);
};

// Hex digits with an optional "h" after them, read as the 64-bit pattern
// that the signed controls show ("FFFFFFFFFFFFFFFFh" is -1); a pattern
// outside the 32-bit range is no valid number.
class TextValidatorSignedHex : public TextValidatorSignedRange {
public:
    explicit TextValidatorSignedHex(int32_t minimum = INT32_MIN, int32_t maximum = INT32_MAX);
    wxObject* Clone() const override;
    bool Parse(const wxString& text, int32_t& value) const override;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorSignedHex);
};

class TextValidatorUnsignedDecimal : public TextValidatorUnsignedRange {
public:
    explicit TextValidatorUnsignedDecimal(uint32_t minimum = 0, uint32_t maximum = UINT32_MAX);
    wxObject* Clone() const override;
    bool Parse(const wxString& text, uint32_t& value) const override;
    using TextValidatorUnsignedRange::ClearTolerableValue;
    using TextValidatorUnsignedRange::HasTolerableValue;
    using TextValidatorUnsignedRange::SetTolerableValue;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorUnsignedDecimal);
};

class TextValidatorUnsignedInt : public TextValidatorUnsignedRange {
public:
    explicit TextValidatorUnsignedInt(uint32_t minimum = 0, uint32_t maximum = UINT32_MAX);
    wxObject* Clone() const override;
    bool Parse(const wxString& text, uint32_t& value) const override;
    using TextValidatorUnsignedRange::ClearTolerableValue;
    using TextValidatorUnsignedRange::HasTolerableValue;
    using TextValidatorUnsignedRange::SetTolerableValue;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorUnsignedInt);
};

// Hex digits without prefix; no tolerable value.
class TextValidatorHex : public TextValidatorUnsignedRange {
public:
    explicit TextValidatorHex(uint32_t minimum = 0, uint32_t maximum = UINT32_MAX);
    wxObject* Clone() const override;
    bool Parse(const wxString& text, uint32_t& value) const override;

    wxDECLARE_DYNAMIC_CLASS(TextValidatorHex);
};

// Checks the form only; the flags live in the checker.
class TextValidatorTime : public TextValidator {
public:
    TextValidatorTime();
    explicit TextValidatorTime(int32_t flags, wxString* target = nullptr);
    wxObject* Clone() const override;

    int32_t GetFlags() const;
    void SetFlags(int32_t flags);

    wxDECLARE_DYNAMIC_CLASS(TextValidatorTime);
};

}  // namespace mvx
