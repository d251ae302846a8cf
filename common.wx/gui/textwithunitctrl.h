#pragma once

// A flat box that shows a value as text with its unit right behind it,
// right-aligned. It never edits in place: a character, a paste, F2 or a
// double-click opens the text edit popup over it, and the popup's result
// comes back as one of the control's events, posted to its parent:
//   mvxEVT_VALUECTRL_EDIT_START  the popup is about to open
//   mvxEVT_VALUECTRL_CHANGED     confirmed, and the value changed
//   mvxEVT_VALUECTRL_ENTER       Enter on the control, or confirmed unchanged
//   mvxEVT_VALUECTRL_CANCEL      the popup was cancelled
// Settings come in a property list ("helptext" here; the typed controls
// read their ranges from it).

#include "core/propertymap.h"
#include "gui/popupeditctrl.h"
#include "gui/textvalidator.h"

#include <wx/font.h>

class wxDC;

wxDECLARE_EVENT(mvxEVT_VALUECTRL_EDIT_START, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_VALUECTRL_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_VALUECTRL_ENTER, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_VALUECTRL_CANCEL, wxCommandEvent);

namespace mvx {

extern const char TextEditPopupName[];  // "mvxTextEditWithUnitPopupWindow"

class TextWithUnitCtrl : public PopupEditCtrl {
public:
    TextWithUnitCtrl() = default;
    // wxTE_PROCESS_ENTER in the style adds wxWANTS_CHARS.
    TextWithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                     const PropertyMap& properties, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxControlNameStr);

    void SetLabel(const wxString& label) override;
    // Never less than the widest text shown so far (see DoGetBestSize).
    wxSize GetMinSize() const override;
    bool SetBackgroundColour(const wxColour& colour) override;
    // A value font of another size measures the value anew.
    bool SetFont(const wxFont& font) override;

    virtual bool SetProperties(const PropertyMap& properties, PropertyMap::SetMode mode);
    virtual bool SetProperty(const PropertyKey& name, const mv::Value& value, PropertyMap::SetMode mode);
    // The validator lent to the popup; the base accepts every text. (Not
    // GetValidator: that would replace the window's own validator, which a
    // dialog's Validate and TransferData walk through.)
    virtual TextValidator& GetTextValidator();
    virtual wxString GetHelpText() const;
    // The popup's start text on F2 or a double-click.
    virtual wxString GetEditText() const;
    // The confirmed popup text; true when the value changed.
    virtual bool SetValueFromText(const wxString& text);

    void SetUnit(const wxString& unit);
    void SetLabelAndUnit(const wxString& label, const wxString& unit);
    void SetUnitFont(const wxFont& font);
    void SetUnitTextColour(const wxColour& colour);

    // False when read-only.
    bool OpenPopup(const wxString& startText, bool selectAll);

    const PropertyMap& GetProperties() const { return m_properties; }
    const wxString& GetUnit() const { return m_unit; }
    const wxString& GetUnitDisplayText() const { return m_unitDisplay; }
    const wxString& GetPopupStartText() const { return m_popupStartText; }
    // What the paint handler draws, into any device context.
    void DrawContents(wxDC& dc);
    // x of the unit text as last painted.
    int GetUnitTextX() const { return m_unitX; }

protected:
    // At least 100 pixels wide, and as wide as the widest value and unit
    // the field has shown.
    wxSize DoGetBestSize() const override;
    const PropertyMap& Properties() const { return m_properties; }
    void OpenPopupOnDoubleClick() override { OpenPopup(GetEditText(), true); }

private:
    void UpdateToolTip();
    int TextWidth() const;
    void GrowToText();
    void Post(wxEventType type);

    void OnPaint(wxPaintEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPopupCancel(PopupWindowCancelEvent& event);
    void OnPopupOK(PopupWindowOKEvent& event);

    PropertyMap m_properties;
    wxString m_popupStartText;
    wxString m_unit;
    wxString m_unitDisplay = " ";
    TextValidator m_validator;
    wxColour m_background = wxColour("WHITE");
    wxColour m_unitBackground = wxColour("WHITE");
    wxColour m_unitText = wxColour("BLACK");
    wxFont m_unitFont;
    int32_t m_widestText = 0;
    int32_t m_unitX = 0;
    int32_t m_clientHeight = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;

    // A text's size in a font, kept while both stay: a live value changes
    // its number on every refresh, its unit, fonts and spaces hardly ever.
    struct MeasuredText {
        wxString text;
        wxFont font;
        wxSize size;
    };
    template <class Measure>
    static wxSize Measured(MeasuredText& kept, const wxString& text, const wxFont& font, Measure measure);
    mutable MeasuredText m_valueWidth;
    mutable MeasuredText m_unitWidth;
    mutable MeasuredText m_unitInValueFont;
    MeasuredText m_drawnSpace;
    MeasuredText m_drawnUnitSpace;
    MeasuredText m_drawnUnit;

    wxDECLARE_DYNAMIC_CLASS(TextWithUnitCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
