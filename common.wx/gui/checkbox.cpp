/*
 * Wraps a native check box in a control of its own and keeps track of the box's focus. Focus given
 * to the container goes on to the box in OnSetFocus; the box's focus events then come back through
 * the two bound handlers, which record the state in m_hasFocus and repaint when there is no label.
 * A default-constructed object has no box yet, so the methods test m_checkBox before they use it.
 */
#include "gui/checkbox.h"

#include "gui/drawutils.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(CheckBox, wxControl);

wxBEGIN_EVENT_TABLE(CheckBox, wxControl)
    EVT_PAINT(CheckBox::OnPaint)
    EVT_SET_FOCUS(CheckBox::OnSetFocus)
wxEND_EVENT_TABLE()

namespace {
constexpr int kBorder = 3;
}

CheckBox::CheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint&, const wxSize&, long,
                   const wxValidator&, const wxString&) {
    // The caller's id goes to the inner box and not to the container, so the box's command events
    // reach the parent under the id the caller chose.
    wxControl::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                      "mvxCheckBox");
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    m_labelEmpty = label.empty();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_checkBox = new wxCheckBox(this, id, label, wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "check");
    m_checkBox->Bind(wxEVT_KILL_FOCUS, &CheckBox::OnChildKillFocus, this);
    m_checkBox->Bind(wxEVT_SET_FOCUS, &CheckBox::OnChildSetFocus, this);
    sizer->Add(m_checkBox, 0, wxALL | wxALIGN_CENTER, kBorder);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Layout();
}

void CheckBox::SetValue(bool value) {
    if (m_checkBox)
        m_checkBox->SetValue(value);
}

bool CheckBox::Enable(bool enable) {
    if (m_checkBox)
        m_checkBox->Enable(enable);
    Refresh();
    return true;
}

bool CheckBox::AcceptsFocus() const { return m_checkBox && m_checkBox->AcceptsFocus(); }

wxSize CheckBox::DoGetBestSize() const {
    if (!m_checkBox)
        return wxDefaultSize;
    // A box of 80 by 20 pixels gives 86 by 26; the ring left around it is where DrawContents puts
    // the focus rectangle.
    return m_checkBox->GetSize() + wxSize(2 * kBorder, 2 * kBorder);
}

void CheckBox::SetChildToolTip(wxToolTip* tip) {
    if (!m_checkBox)
        return;
    if (tip)
        m_checkBox->SetToolTip(tip->GetTip());
    else
        m_checkBox->UnsetToolTip();
}

void CheckBox::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawContents(dc);
}

void CheckBox::DrawContents(wxDC& dc) {
    if (m_labelEmpty && m_hasFocus)
        DrawFocusRect(dc, wxRect(wxPoint(0, 0), GetClientSize()));
}

void CheckBox::OnSetFocus(wxFocusEvent&) {
    if (m_checkBox)
        m_checkBox->SetFocus();
}

void CheckBox::OnChildSetFocus(wxFocusEvent& event) {
    m_hasFocus = true;
    if (m_labelEmpty)
        Refresh();
    // Skipped so that the native box handles the focus change as well.
    event.Skip();
}

void CheckBox::OnChildKillFocus(wxFocusEvent& event) {
    m_hasFocus = false;
    if (m_labelEmpty)
        Refresh();
    event.Skip();
}

}  // namespace mvx
