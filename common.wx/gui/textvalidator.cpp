#include "gui/textvalidator.h"

#include "core/numberparse.h"
#include "core/tolerance.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/messagedialog.h"
#include "platform/textencoding.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cmath>
#include <memory>

namespace mvx {

namespace {

// The whole text as a number of the given radix (0: C rules), within lo..hi.
bool ParseInRange(const wxString& text, int radix, int64_t lo, int64_t hi, int64_t& value) {
    const mv::Int64ParseResult r = mv::ParseInt64(text.ToStdWstring(), radix, 0);
    if (r.error || !r.atEnd || r.consumed == 0 || r.value < lo || r.value > hi)
        return false;
    value = r.value;
    return true;
}

template <typename T>
int RangeVerdict(T value, T minimum, T maximum, bool hasTolerable, T tolerable) {
    if (hasTolerable && value == tolerable)
        return ValidationOk;
    if (value < minimum)
        return ValidationTooSmall;
    if (value > maximum)
        return ValidationTooLarge;
    return ValidationOk;
}

}  // namespace

// --- TextValidator -------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(TextValidator, wxTextValidator);

wxBEGIN_EVENT_TABLE(TextValidator, wxTextValidator)
    EVT_CHAR(TextValidator::OnChar)
wxEND_EVENT_TABLE()

TextValidator::TextValidator(const SyntaxChecker* checker) : TextValidator(checker, nullptr) {}

TextValidator::TextValidator(const SyntaxChecker* checker, wxString* target)
    : wxTextValidator(wxFILTER_NONE, target), m_checker(checker ? checker->Clone() : new SyntaxChecker) {}

TextValidator::TextValidator(const TextValidator& other)
    : wxTextValidator(other), m_checker(other.m_checker->Clone()) {}

TextValidator::~TextValidator() { delete m_checker; }

wxObject* TextValidator::Clone() const { return new TextValidator(*this); }

int TextValidator::Check(const wxString&) const { return ValidationOk; }

bool TextValidator::Validate(wxWindow* parent) {
    const int code = GetValidationResult();
    if (code == ValidationOk)
        return true;
    ShowError(parent, GetErrorText(code), nullptr, mvxMD_ICON_ERROR | mvxMD_CLOSE);
    return false;
}

int TextValidator::GetValidationResult() const {
    wxWindow* window = GetWindow();
    wxCHECK_MSG(window, ValidationOk, "TextValidator::GetValidationResult() with m_validator = nullptr");
    auto* text = dynamic_cast<wxTextCtrl*>(window);
    wxCHECK_MSG(text, ValidationOk, "TextValidator::GetValidationResult() with m_validator* != wxTextCtrl");
    if (!text->IsEnabled())
        return ValidationOk;
    return CheckText(text->GetValue());
}

int TextValidator::GetValidationResult(wxWindow* window) {
    wxCHECK_MSG(window, ValidationOk, "TextValidator::GetValidationResult( window ) with window = nullptr");
    auto* validator = dynamic_cast<TextValidator*>(window->GetValidator());
    wxCHECK_MSG(validator, ValidationOk, "TextValidator::GetValidationResult() with GetValidator != mvx::TextValidator");
    return validator->GetValidationResult();
}

int TextValidator::CheckText(const wxString& text) const {
    return m_checker->IsTextValid(text) ? Check(text) : ValidationInvalid;
}

bool TextValidator::IsCharAllowed(wchar_t c) const { return m_checker->IsCharAllowed(c); }

wxString TextValidator::GetErrorText(int code) {
    switch (code) {
    case ValidationOk: return libtext::ValidatorOk.GetText();
    case ValidationInvalid: return libtext::ValidatorInvalidNumber.GetText();
    case ValidationTooSmall: return libtext::ValidatorErrMin.GetText();
    case ValidationTooLarge: return libtext::ValidatorErrMax.GetText();
    case ValidationTooLong: return libtext::ValidatorErrLen.GetText();
    default: return libtext::ValidatorUnknown.GetText(wxString::Format("%d", code));
    }
}

void TextValidator::OnChar(wxKeyEvent& event) {
    // Control keys, Delete and the toolkit's special keys (300 and above)
    // are not characters of the text and pass to the control.
    const int code = event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : event.GetKeyCode();
    if (GetWindow() && code >= WXK_SPACE && code < 300 && code != WXK_DELETE &&
        !IsCharAllowed(static_cast<wchar_t>(code))) {
        if (!IsSilent())
            wxBell();
        return;
    }
    event.Skip();
}

// --- TextValidatorString -------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorString, TextValidator);

TextValidatorString::TextValidatorString(int32_t maxLength) : m_maxLength(maxLength) {}

wxObject* TextValidatorString::Clone() const { return new TextValidatorString(*this); }

int TextValidatorString::Check(const wxString& text) const {
    return textenc::Utf16Length(text) > static_cast<size_t>(std::max<int32_t>(m_maxLength, 0)) ? ValidationTooLong
                                                                                               : ValidationOk;
}

// --- TextValidatorDouble -------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorDouble, TextValidator);

TextValidatorDouble::TextValidatorDouble(double minimum, double maximum, double epsRel, double epsAbs)
    : TextValidator(std::make_unique<SyntaxCheckerDouble>().get()),
      m_minimum(minimum),
      m_maximum(maximum),
      m_epsRel(epsRel),
      m_epsAbs(epsAbs) {}

wxObject* TextValidatorDouble::Clone() const { return new TextValidatorDouble(*this); }

void TextValidatorDouble::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void TextValidatorDouble::SetTolerance(double epsRel, double epsAbs) {
    m_epsRel = epsRel;
    m_epsAbs = epsAbs;
}

void TextValidatorDouble::SetFloatTolerance() {
    // The single-precision epsilon 2^-23 and smallest normal number 2^-126.
    SetTolerance(1.1920928955078125e-07, 1.1754943508222875e-38);
}

void TextValidatorDouble::SetTolerableValue(double value) {
    m_tolerable = value;
    m_hasTolerable = true;
}

bool TextValidatorDouble::Parse(const wxString& text, double& value) {
    if (!SyntaxCheckerDouble().IsTextValid(text))
        return false;
    // The checker lets "," and "." both stand for the separator; read both
    // the same way instead of by the locale, which knows only one of them.
    std::wstring plain = text.ToStdWstring();
    for (wchar_t& c : plain)
        if (c == L',')
            c = L'.';
    const mv::DoubleParseResult r = mv::ParseDoubleWithOptions(plain, 0.0, mv::ParseInCLocale);
    if (r.error || !r.atEnd || r.consumed == 0 || !std::isfinite(r.value))
        return false;
    value = r.value;
    return true;
}

int TextValidatorDouble::Check(const wxString& text) const {
    double v = 0.0;
    if (!Parse(text, v))
        return ValidationInvalid;
    if (m_hasTolerable && mv::IsNearlyEqual(v, m_tolerable, m_epsRel, m_epsAbs))
        return ValidationOk;
    if (!mv::IsGreaterOrNearlyEqual(v, m_minimum, m_epsRel, m_epsAbs))
        return ValidationTooSmall;
    return mv::IsLessOrNearlyEqual(v, m_maximum, m_epsRel, m_epsAbs) ? ValidationOk : ValidationTooLarge;
}

// --- signed and unsigned ranges -------------------------------------------

TextValidatorSignedRange::TextValidatorSignedRange(const SyntaxChecker& checker, int32_t minimum, int32_t maximum)
    : TextValidator(&checker), m_minimum(minimum), m_maximum(maximum) {}

void TextValidatorSignedRange::SetRange(int32_t minimum, int32_t maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void TextValidatorSignedRange::SetTolerableValue(int32_t value) {
    m_tolerable = value;
    m_hasTolerable = true;
}

int TextValidatorSignedRange::Check(const wxString& text) const {
    int32_t v = 0;
    if (!Parse(text, v))
        return ValidationInvalid;
    return RangeVerdict(v, m_minimum, m_maximum, m_hasTolerable, m_tolerable);
}

TextValidatorUnsignedRange::TextValidatorUnsignedRange(const SyntaxChecker& checker, uint32_t minimum,
                                                       uint32_t maximum)
    : TextValidator(&checker), m_minimum(minimum), m_maximum(maximum) {}

void TextValidatorUnsignedRange::SetRange(uint32_t minimum, uint32_t maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void TextValidatorUnsignedRange::SetTolerableValue(uint32_t value) {
    m_tolerable = value;
    m_hasTolerable = true;
}

int TextValidatorUnsignedRange::Check(const wxString& text) const {
    uint32_t v = 0;
    if (!Parse(text, v))
        return ValidationInvalid;
    return RangeVerdict(v, m_minimum, m_maximum, m_hasTolerable, m_tolerable);
}

namespace {

bool ParseSigned(const wxString& text, int radix, int32_t& value) {
    int64_t v = 0;
    if (!ParseInRange(text, radix, INT32_MIN, INT32_MAX, v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool ParseUnsigned(const wxString& text, int radix, uint32_t& value) {
    int64_t v = 0;
    if (!ParseInRange(text, radix, 0, UINT32_MAX, v))
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorDecimal, TextValidator);

TextValidatorDecimal::TextValidatorDecimal(int32_t minimum, int32_t maximum)
    : TextValidatorSignedRange(SyntaxCheckerDecimal(), minimum, maximum) {}

wxObject* TextValidatorDecimal::Clone() const { return new TextValidatorDecimal(*this); }

bool TextValidatorDecimal::Parse(const wxString& text, int32_t& value) const {
    return GetChecker()->IsTextValid(text) && ParseSigned(text, 10, value);
}

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorInt, TextValidator);

TextValidatorInt::TextValidatorInt(int32_t minimum, int32_t maximum)
    : TextValidatorSignedRange(SyntaxCheckerInt(), minimum, maximum) {}

wxObject* TextValidatorInt::Clone() const { return new TextValidatorInt(*this); }

bool TextValidatorInt::Parse(const wxString& text, int32_t& value) const {
    return GetChecker()->IsTextValid(text) && ParseSigned(text, 0, value);
}

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorSignedHex, TextValidator);

TextValidatorSignedHex::TextValidatorSignedHex(int32_t minimum, int32_t maximum)
    : TextValidatorSignedRange(SyntaxCheckerHexSuffix(), minimum, maximum) {}

wxObject* TextValidatorSignedHex::Clone() const { return new TextValidatorSignedHex(*this); }

bool TextValidatorSignedHex::Parse(const wxString& text, int32_t& value) const {
    if (!GetChecker()->IsTextValid(text))
        return false;
    wxString digits = text;
    if (digits.EndsWith("h") || digits.EndsWith("H"))
        digits.RemoveLast();
    // Radix 16 reads sixteen digits as any 64-bit pattern, so the text of a
    // negative number reads back as that number.
    return ParseSigned(digits, 16, value);
}

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorUnsignedDecimal, TextValidator);

TextValidatorUnsignedDecimal::TextValidatorUnsignedDecimal(uint32_t minimum, uint32_t maximum)
    : TextValidatorUnsignedRange(SyntaxCheckerUnsignedDecimal(), minimum, maximum) {}

wxObject* TextValidatorUnsignedDecimal::Clone() const { return new TextValidatorUnsignedDecimal(*this); }

bool TextValidatorUnsignedDecimal::Parse(const wxString& text, uint32_t& value) const {
    return GetChecker()->IsTextValid(text) && ParseUnsigned(text, 10, value);
}

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorUnsignedInt, TextValidator);

TextValidatorUnsignedInt::TextValidatorUnsignedInt(uint32_t minimum, uint32_t maximum)
    : TextValidatorUnsignedRange(SyntaxCheckerUnsignedInt(), minimum, maximum) {}

wxObject* TextValidatorUnsignedInt::Clone() const { return new TextValidatorUnsignedInt(*this); }

bool TextValidatorUnsignedInt::Parse(const wxString& text, uint32_t& value) const {
    return GetChecker()->IsTextValid(text) && ParseUnsigned(text, 0, value);
}

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorHex, TextValidator);

TextValidatorHex::TextValidatorHex(uint32_t minimum, uint32_t maximum)
    : TextValidatorUnsignedRange(SyntaxCheckerHex(), minimum, maximum) {}

wxObject* TextValidatorHex::Clone() const { return new TextValidatorHex(*this); }

bool TextValidatorHex::Parse(const wxString& text, uint32_t& value) const {
    return GetChecker()->IsTextValid(text) && ParseUnsigned(text, 16, value);
}

// --- TextValidatorTime ---------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(TextValidatorTime, TextValidator);

TextValidatorTime::TextValidatorTime() : TextValidatorTime(TimeAll) {}

TextValidatorTime::TextValidatorTime(int32_t flags, wxString* target)
    : TextValidator(std::make_unique<SyntaxCheckerTime>(flags).get(), target) {}

wxObject* TextValidatorTime::Clone() const { return new TextValidatorTime(*this); }

int32_t TextValidatorTime::GetFlags() const {
    auto* checker = dynamic_cast<const SyntaxCheckerTime*>(GetChecker());
    return checker ? checker->GetFlags() : 0;
}

void TextValidatorTime::SetFlags(int32_t flags) {
    if (auto* checker = dynamic_cast<SyntaxCheckerTime*>(MutableChecker()))
        checker->SetFlags(flags);
}

}  // namespace mvx
