#pragma once

// A borderless container around one wxCheckBox that forwards value,
// enabling, focus and tool tip to it. A box without a label gets its focus
// rectangle drawn by the container, so that a bare box still shows the
// keyboard focus.

#include <wx/checkbox.h>
#include <wx/control.h>

class wxDC;
class wxToolTip;

namespace mvx {

class CheckBox : public wxControl {
public:
    CheckBox() = default;
    // Position, size, style, validator and name are not used: the
    // container sizes itself to the box plus a 3-pixel border.
    CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxCheckBoxNameStr);

    bool GetValue() const { return m_checkBox && m_checkBox->GetValue(); }
    void SetValue(bool value);
    // Only the inner box changes; the container stays enabled.
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override;
    // Null removes the inner box's tool tip.
    virtual void SetChildToolTip(wxToolTip* tip);

    // What the paint handler draws, into any device context.
    void DrawContents(wxDC& dc);

    wxCheckBox* GetCheckBox() const { return m_checkBox; }
    bool HasChildFocus() const { return m_hasFocus; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnChildSetFocus(wxFocusEvent& event);
    void OnChildKillFocus(wxFocusEvent& event);

    wxCheckBox* m_checkBox = nullptr;
    bool m_hasFocus = false;
    bool m_labelEmpty = false;

    wxDECLARE_DYNAMIC_CLASS(CheckBox);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
