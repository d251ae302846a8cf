/*
 * Holds a typed number behind a text-with-unit control and moves it between three forms: the
 * stored value, the shown label and the text in the editor. SetValue stores and formats;
 * SetValueFromText goes the other way and calls SetValue just for a real change. Limits are not
 * kept as fields of the controls but read from the property list, once for the validator and once
 * for the help text. The integer controls parse with the validator as GetTextValidator last loaded
 * it, so that call belongs before SetValueFromText.
 */
#include "gui/numberwithunitctrls.h"

#include "core/tolerance.h"
#include "core/valuetext.h"
#include "files/limitstext.h"
#include "gui/validatorlimits.h"

#include <cfloat>

namespace mvx {

namespace {

// The newline goes in just between two non-empty parts, so a missing help text or missing limits
// leave no blank line.
wxString JoinHelp(wxString help, const wxString& limits) {
    if (limits.empty())
        return help;
    return help.empty() ? limits : help + "\n" + limits;
}

}  // namespace

// --- DoubleWithUnitCtrl --------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(DoubleWithUnitCtrl, TextWithUnitCtrl);

DoubleWithUnitCtrl::DoubleWithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                                       const PropertyMap& properties, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
    : TextWithUnitCtrl(parent, id, value, unit, properties, pos, size, style, name) {}

void DoubleWithUnitCtrl::SetValue(double value) {
    m_value = value;
    // The precision affects the label alone: m_value keeps the full number, whatever the label
    // rounds away.
    SetLabel(FormatValueWithUnit(wxString(), Properties().GetLong("prec", -1), -1, " ", wxString(), wxString(), value));
}

TextValidator& DoubleWithUnitCtrl::GetTextValidator() {
    const PropertyMap& p = Properties();
    // The lowest double is -DBL_MAX; DBL_MIN is the smallest positive normal number and would shut
    // out zero and all negative values.
    LoadValidatorLimits(m_validator, p, &PropertyMap::GetDouble, "minvalue", "maxvalue", -DBL_MAX, DBL_MAX);
    // Same keys and defaults as the comparison in SetValueFromText. Change them together, or
    // validator and change test will work with different tolerances.
    m_validator.SetTolerance(p.GetDouble("epsilon_rel", DBL_EPSILON), p.GetDouble("epsilon_abs", DBL_MIN));
    return m_validator;
}

wxString DoubleWithUnitCtrl::GetHelpText() const {
    const PropertyMap& p = Properties();
    const double minimum = p.GetDouble("minvalue", -DBL_MAX);
    // Without "value_tolerable" the minimum is passed in its place, a value that the range already
    // contains.
    return JoinHelp(p.GetString("helptext"),
                    BuildLimitsText(GetUnitDisplayText(), minimum, p.GetDouble("maxvalue", DBL_MAX),
                                    p.GetDouble("value_tolerable", minimum), p.GetLong("prec", -1)));
}

// Does not use "prec", unlike the label: an editor filled with a rounded 1.23 would put 1.23 in
// place of a stored 1.23456.
wxString DoubleWithUnitCtrl::GetEditText() const { return FormatPlainNumber(m_value, -1, -1); }

// False covers two cases, text that does not parse and a number equal to the current one within
// the tolerance. In both, value and label stay as they were.
bool DoubleWithUnitCtrl::SetValueFromText(const wxString& text) {
    double value = 0.0;
    if (!TextValidatorDouble::Parse(text, value))
        return false;
    const PropertyMap& p = Properties();
    if (mv::IsNearlyEqual(value, m_value, p.GetDouble("epsilon_rel", DBL_EPSILON), p.GetDouble("epsilon_abs", DBL_MIN)))
        return false;
    SetValue(value);
    return true;
}

// --- Int32WithUnitCtrl ---------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(Int32WithUnitCtrl, TextWithUnitCtrl);

Int32WithUnitCtrl::Int32WithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                                     const PropertyMap& properties, const wxPoint& pos, const wxSize& size,
                                     long style, const wxString& name)
    : TextWithUnitCtrl(parent, id, value, unit, properties, pos, size, style, name) {}

bool Int32WithUnitCtrl::IsHex() const { return Properties().GetBool("display int as hex", false); }

void Int32WithUnitCtrl::SetValue(int32_t value) {
    m_value = value;
    // Label and editor text come from the same function, so what the user sees is also what the
    // editor starts with.
    SetLabel(GetEditText());
}

// Loading the limits and parsing the text both pick their validator here, so both follow the
// current display form.
TextValidatorSignedRange& Int32WithUnitCtrl::CurrentValidator() {
    if (IsHex())
        return m_hexValidator;
    return m_validator;
}

TextValidator& Int32WithUnitCtrl::GetTextValidator() {
    TextValidatorSignedRange& validator = CurrentValidator();
    LoadValidatorLimits(validator, Properties(), &PropertyMap::GetLong, "minvalue", "maxvalue", INT32_MIN, INT32_MAX);
    return validator;
}

wxString Int32WithUnitCtrl::GetHelpText() const {
    const PropertyMap& p = Properties();
    const int32_t minimum = p.GetLong("minvalue", INT32_MIN);
    return JoinHelp(p.GetString("helptext"), BuildLimitsText(minimum, p.GetLong("maxvalue", INT32_MAX),
                                                             p.GetLong("value_tolerable", minimum),
                                                             GetUnitDisplayText()));
}

wxString Int32WithUnitCtrl::GetEditText() const {
    // Widening to 64 bits extends the sign, so -1 is formatted from a pattern of sixteen F digits
    // rather than eight.
    if (IsHex())
        return FormatHex(Properties().GetLong("prec", -1), static_cast<int64_t>(m_value), wxString(), "h");
    return wxString::Format("%d", m_value);
}

bool Int32WithUnitCtrl::SetValueFromText(const wxString& text) {
    int32_t value = 0;
    // Integers are compared exactly: entering 10 over a stored 10 returns false and leaves the
    // label alone.
    if (!CurrentValidator().Parse(text, value) || value == m_value)
        return false;
    SetValue(value);
    return true;
}

// --- UInt32WithUnitCtrl --------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(UInt32WithUnitCtrl, TextWithUnitCtrl);

UInt32WithUnitCtrl::UInt32WithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                                       const PropertyMap& properties, const wxPoint& pos, const wxSize& size,
                                       long style, const wxString& name)
    : TextWithUnitCtrl(parent, id, value, unit, properties, pos, size, style, name) {}

void UInt32WithUnitCtrl::SetValue(uint32_t value) {
    m_value = value;
    SetLabel(GetEditText());
}

TextValidator& UInt32WithUnitCtrl::GetTextValidator() {
    LoadValidatorLimits(m_validator, Properties(), &PropertyMap::GetULong, "minvalue", "maxvalue", uint32_t(0),
                        uint32_t(UINT32_MAX));
    return m_validator;
}

wxString UInt32WithUnitCtrl::GetHelpText() const {
    const PropertyMap& p = Properties();
    const uint32_t minimum = p.GetULong("minvalue", 0);
    return JoinHelp(p.GetString("helptext"), BuildLimitsText(minimum, p.GetULong("maxvalue", UINT32_MAX),
                                                             p.GetULong("value_tolerable", minimum),
                                                             GetUnitDisplayText()));
}

// The unsigned format matters above 2147483647: with %d, 4294967295 would appear as -1.
wxString UInt32WithUnitCtrl::GetEditText() const { return wxString::Format("%u", m_value); }

bool UInt32WithUnitCtrl::SetValueFromText(const wxString& text) {
    uint32_t value = 0;
    // A failed parse ends the test before the comparison, so the placeholder 0 is not taken for an
    // entered value.
    if (!m_validator.Parse(text, value) || value == m_value)
        return false;
    SetValue(value);
    return true;
}

}  // namespace mvx
