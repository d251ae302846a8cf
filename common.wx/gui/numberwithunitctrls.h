#pragma once

// Value-with-unit controls that hold a typed value: a double, a signed or
// an unsigned 32-bit integer. Each shows its value formatted, loads the
// range of its validator from the property list when the popup opens,
// offers the limits as help text, and parses the confirmed text with the
// same validator that accepted it.
//
// Settings read at the moment of use: "minvalue", "maxvalue",
// "value_tolerable" (a value outside the range that is still accepted,
// while the key exists), "helptext"; the double control "prec" (decimals,
// negative: automatic), "epsilon_rel" and "epsilon_abs"; the signed
// control "display int as hex" with "prec" as the count of hex digits.

#include "gui/textwithunitctrl.h"

#include <cstdint>
#include <limits>

namespace mvx {

class DoubleWithUnitCtrl : public TextWithUnitCtrl {
public:
    DoubleWithUnitCtrl() = default;
    DoubleWithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                       const PropertyMap& properties, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxControlNameStr);

    double GetValue() const { return m_value; }
    // Formats and repaints, also for an unchanged value; sends no event.
    void SetValue(double value);

    TextValidator& GetTextValidator() override;
    wxString GetHelpText() const override;
    wxString GetEditText() const override;
    bool SetValueFromText(const wxString& text) override;

private:
    double m_value = std::numeric_limits<double>::quiet_NaN();
    TextValidatorDouble m_validator;

    wxDECLARE_DYNAMIC_CLASS(DoubleWithUnitCtrl);
};

class Int32WithUnitCtrl : public TextWithUnitCtrl {
public:
    Int32WithUnitCtrl() = default;
    Int32WithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                      const PropertyMap& properties, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxControlNameStr);

    int32_t GetValue() const { return m_value; }
    void SetValue(int32_t value);

    // In hexadecimal display the shown form ("00FFh", a negative value as
    // its 64-bit pattern) is also what the editor takes.
    TextValidator& GetTextValidator() override;
    wxString GetHelpText() const override;
    wxString GetEditText() const override;
    bool SetValueFromText(const wxString& text) override;

private:
    bool IsHex() const;
    TextValidatorSignedRange& CurrentValidator();

    int32_t m_value = 0;
    TextValidatorInt m_validator;
    TextValidatorSignedHex m_hexValidator;

    wxDECLARE_DYNAMIC_CLASS(Int32WithUnitCtrl);
};

class UInt32WithUnitCtrl : public TextWithUnitCtrl {
public:
    UInt32WithUnitCtrl() = default;
    UInt32WithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                       const PropertyMap& properties, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxControlNameStr);

    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value);

    TextValidator& GetTextValidator() override;
    wxString GetHelpText() const override;
    wxString GetEditText() const override;
    bool SetValueFromText(const wxString& text) override;

private:
    uint32_t m_value = 0;
    TextValidatorUnsignedInt m_validator;

    wxDECLARE_DYNAMIC_CLASS(UInt32WithUnitCtrl);
};

}  // namespace mvx
