#include "gui/texteditwithunitpopupwindow.h"

#include "core/propertymap.h"
#include "gui/popupmarks.h"
#include "gui/textvalidator.h"
#include "gui/textwrapper.h"
#include "gui/windowhelpers.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace mvx {

namespace {

// 16 x 14: a black exclamation mark on white inside a red frame.
wxBitmap MakeErrorSign() {
    wxBitmap sign(16, 14, 24);
    wxMemoryDC dc(sign);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawRectangle(0, 0, 16, 14);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(2, 2, 12, 10);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(7, 3, 2, 5);
    dc.DrawRectangle(7, 9, 2, 2);
    dc.SelectObject(wxNullBitmap);
    return sign;
}

constexpr long kFieldStyle = wxBORDER_NONE | wxWANTS_CHARS | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TextEditWithUnitPopupWindow, PopupWindow);

wxBEGIN_EVENT_TABLE(TextEditWithUnitPopupWindow, PopupWindow)
    EVT_BUTTON(PopupCancelButtonId, TextEditWithUnitPopupWindow::OnCancelButton)
    EVT_BUTTON(PopupOkButtonId, TextEditWithUnitPopupWindow::OnOK)
    EVT_SHOW(TextEditWithUnitPopupWindow::OnShow)
    EVT_TEXT(PopupEditFieldId, TextEditWithUnitPopupWindow::OnTextChanged)
    EVT_PAINT(TextEditWithUnitPopupWindow::OnPaint)
wxEND_EVENT_TABLE()

TextEditWithUnitPopupWindow::TextEditWithUnitPopupWindow(const PropertyMap& properties, wxWindow* parent,
                                                         wxWindowID id, const wxPoint& pos, const wxSize& size,
                                                         long style, const wxValidator& validator,
                                                         const wxString& name)
    : PopupWindow(parent, id, pos, style, name), m_anchor(pos) {
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));

    const wxString unit = properties.GetString("unit");
    const int unitWidth = unit.empty() ? 0 : mvx::GetTextExtent(this, unit).x;

    m_text = new wxTextCtrl(this, PopupEditFieldId, properties.GetString("value"), wxDefaultPosition,
                            wxSize(size.x - unitWidth, size.y), kFieldStyle, validator, "text");
    const int h = m_text->GetSize().y;

    const int markSize = h <= 21 ? 10 : 16;
    auto* ok = new PopupMarkButton(this, PopupOkButtonId, MakePopupTick(markSize), h);
    auto* cancel = new PopupMarkButton(this, PopupCancelButtonId, MakePopupCross(markSize), h);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_text, 0, wxLEFT, 1);
    if (unitWidth != 0) {
        m_unitLabel = new wxStaticText(this, PopupUnitLabelId, unit, wxDefaultPosition, wxSize(unitWidth, h),
                                       wxALIGN_CENTRE_HORIZONTAL, "staticText");
        m_unitLabel->SetBackgroundColour(m_text->GetBackgroundColour());
        // On the field's background, in the field's colour: the popup's own
        // text colour may be the same as that background.
        m_unitLabel->SetForegroundColour(m_text->GetForegroundColour());
        row->Add(m_unitLabel, 0, wxRIGHT, 5);
    } else {
        row->AddSpacer(5);
    }
    row->Add(ok, 0, 0, 0);
    row->Add(cancel, 0, 0, 0);

    m_text->Bind(wxEVT_KEY_DOWN, &TextEditWithUnitPopupWindow::OnKeyDown, this);
    m_text->Bind(wxEVT_KILL_FOCUS, &TextEditWithUnitPopupWindow::OnFieldKillFocus, this);
    m_text->Bind(wxEVT_SET_FOCUS, &TextEditWithUnitPopupWindow::OnFieldSetFocus, this);

    if (properties.IsTrue("selectall"))
        m_text->SetSelection(-1, -1);
    else
        m_text->SetInsertionPointEnd();
    KeepSelection();

    m_errorRow = new wxBoxSizer(wxHORIZONTAL);
    auto* sign = new wxStaticBitmap(this, wxID_ANY, MakeErrorSign(), wxDefaultPosition, wxDefaultSize, 0,
                                    "staticBitmap");
    sign->SetBackgroundColour(*wxRED);
    m_errorRow->Add(sign, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 2);
    m_errorRow->AddSpacer(5);
    m_errorLabel = new wxStaticText(this, wxID_ANY, "!", wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_errorLabel->SetBackgroundColour(*wxRED);
    m_errorLabel->SetForegroundColour(*wxWHITE);
    m_errorRow->Add(m_errorLabel, 0, wxALIGN_CENTRE_VERTICAL);

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(5, 5);
    m_mainSizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    m_mainSizer->Add(m_errorRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    if (properties.Has("helptext"))
        m_mainSizer->Add(CreateWrappedTextSizer(this, properties.GetString("helptext")), 0,
                         wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    m_mainSizer->Add(5, 5);
    SetSizer(m_mainSizer, true);
    // Sized to its content before it is first shown, as the choice popup
    // is: made at the toolkit's default size and fitted only as it showed,
    // it stood at 400x250 for a moment on a loaded machine.
    Relayout();
}

TextEditWithUnitPopupWindow::~TextEditWithUnitPopupWindow() {
    // The field outlives this part of the popup and loses the focus as it
    // goes: its handlers must not reach here any more.
    if (m_text) {
        m_text->Unbind(wxEVT_KEY_DOWN, &TextEditWithUnitPopupWindow::OnKeyDown, this);
        m_text->Unbind(wxEVT_KILL_FOCUS, &TextEditWithUnitPopupWindow::OnFieldKillFocus, this);
        m_text->Unbind(wxEVT_SET_FOCUS, &TextEditWithUnitPopupWindow::OnFieldSetFocus, this);
    }
}

wxString TextEditWithUnitPopupWindow::GetErrorMessage() const {
    return m_errorLabel ? m_errorLabel->GetLabel() : wxString();
}

void TextEditWithUnitPopupWindow::KeepSelection() {
    if (m_text)
        m_text->GetSelection(&m_selectionFrom, &m_selectionTo);
}

void TextEditWithUnitPopupWindow::RestoreSelection() {
    if (m_text)
        m_text->SetSelection(m_selectionFrom, m_selectionTo);
}

void TextEditWithUnitPopupWindow::PutSelectionBack() {
    if (!m_selectionPending)
        return;
    m_selectionPending = false;
    RestoreSelection();
}

void TextEditWithUnitPopupWindow::MoveTo(const wxPoint& anchor) {
    m_anchor = anchor;
    Relayout();
}

void TextEditWithUnitPopupWindow::HandleStartKey(wxKeyEvent& event) {
    if (!m_text)
        return;
    if (event.GetKeyCode() == WXK_F2) {
        m_text->SetSelection(-1, -1);
    } else if (event.GetUnicodeKey() != WXK_NONE) {
        m_text->SetValue(wxString(event.GetUnicodeKey()));
        m_text->SetInsertionPointEnd();
    }
    KeepSelection();
}

bool TextEditWithUnitPopupWindow::CheckValue() {
    if (!m_text)
        return false;
    bool ok = true;
    wxString message;
    if (auto* validator = dynamic_cast<TextValidator*>(m_text->GetValidator())) {
        const int code = validator->CheckText(m_text->GetValue());
        if (code != ValidationOk) {
            message = TextValidator::GetErrorText(code);
            ok = false;
        }
    }
    m_errorLabel->SetLabel(message);
    m_errorShown = !ok;
    Relayout();
    return ok;
}

void TextEditWithUnitPopupWindow::Confirm(int closingKey) {
    if (CheckValue())
        Accept(mv::Value(m_text->GetValue()), closingKey);
    else
        Relayout();
}

void TextEditWithUnitPopupWindow::Relayout() {
    if (!m_mainSizer)
        return;
    if (m_mainSizer->IsShown(m_errorRow) != m_errorShown) {
        Refresh();
        m_mainSizer->Show(m_errorRow, m_errorShown);
        m_mainSizer->Fit(this);
        Layout();
    } else if (GetClientSize() != m_mainSizer->GetMinSize()) {
        // The first layout, and a new error text of another width.
        m_mainSizer->Fit(this);
        Layout();
    }
    // Where the field lies on the screen, from the positions wx keeps: the
    // native origin of a window that is not mapped yet is not known.
    const wxPoint field = GetPosition() + GetClientAreaOrigin() + m_text->GetPosition();
    if (field != m_anchor)
        Move(GetPosition() + (m_anchor - field));
    if (IsShown())
        KeepInsideDisplay(this, GetParent());

    m_textArea = m_text->GetRect();
    m_textArea.Inflate(1);
    if (m_unitLabel)
        m_textArea.width = m_unitLabel->GetRect().GetRight() + 1 - m_textArea.x + 1;
}

void TextEditWithUnitPopupWindow::OnKeyDown(wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    // The key goes where the user left the cursor, not into the
    // selection that the focus change made.
    PutSelectionBack();
    if (code == WXK_ESCAPE || (code == WXK_F4 && (event.ControlDown() || event.AltDown()))) {
        Cancel();
        event.Skip();
    } else if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        Confirm(PopupClosedByEnter);
        event.Skip();
    } else if (code == WXK_TAB) {
        Confirm(event.ShiftDown() ? PopupClosedByShiftTab : PopupClosedByTab);
    } else {
        event.Skip();
    }
}

void TextEditWithUnitPopupWindow::OnFieldKillFocus(wxFocusEvent&) {
    // Nothing else may react to the loss; the selection is kept for the
    // field's return, unless it is still the one the focus change made.
    if (!m_selectionPending)
        KeepSelection();
}

void TextEditWithUnitPopupWindow::OnFieldSetFocus(wxFocusEvent& event) {
    // GTK selects the whole text of a field that takes the focus, and the
    // toolkit gives the focus back once more when the popup is activated:
    // the selection is put back after that, and at the latest before the
    // next key, which may come before the focus change has run its course.
    // It is the selection of this moment, before GTK's: keys may have
    // reached the field before it had the focus (a modal dialog's grab
    // hands them over).
    if (!m_selectionPending)
        KeepSelection();
    m_selectionPending = true;
    CallAfter([this] { PutSelectionBack(); });
    event.Skip();
}

void TextEditWithUnitPopupWindow::OnOK(wxCommandEvent&) {
    // The button has the focus now; the field's selection was kept when it
    // lost it.
    m_text->SetFocus();
    RestoreSelection();
    Confirm(PopupClosedByEnter);
}

void TextEditWithUnitPopupWindow::OnCancelButton(wxCommandEvent&) { Cancel(); }

void TextEditWithUnitPopupWindow::OnShow(wxShowEvent& event) {
    if (event.IsShown() && m_text) {
        m_text->SetFocus();
        RestoreSelection();
    }
    event.Skip();
}

void TextEditWithUnitPopupWindow::OnTextChanged(wxCommandEvent&) {
    if (!m_text || !m_errorLabel)
        return;
    auto* validator = dynamic_cast<TextValidator*>(m_text->GetValidator());
    const int code = validator ? validator->CheckText(m_text->GetValue()) : ValidationOk;
    // Length faults show at once; the others wait for a confirmation, and
    // once shown the error line follows every edit.
    if (!m_errorShown && code != ValidationTooLong)
        return;
    CheckValue();
}

void TextEditWithUnitPopupWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxPen pen(GetForegroundColour(), 1, wxPENSTYLE_SOLID);
    dc.SetPen(pen);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    if (m_text && m_textArea.width > 0 && m_textArea.height > 0) {
        dc.SetBrush(wxBrush(m_text->GetBackgroundColour()));
        dc.DrawRectangle(m_textArea);
    }
    if (m_errorShown && m_mainSizer && m_mainSizer->IsShown(m_errorRow)) {
        wxRect row(m_errorRow->GetPosition(), m_errorRow->GetSize());
        row.y -= 2;
        row.height += 4;
        dc.SetBrush(*wxRED_BRUSH);
        dc.SetPen(*wxRED_PEN);
        dc.DrawRectangle(row);
    }
}

TextEditWithUnitPopupWindow* ShowTextEditWithUnitPopup(const PropertyMap& properties, wxWindow* parent,
                                                       const wxPoint& pos, const wxSize& size,
                                                       const wxValidator& validator, const wxString& name) {
    auto* popup =
        new TextEditWithUnitPopupWindow(properties, parent, wxID_ANY, pos, size, wxBORDER_NONE, validator, name);
    popup->Show();
    return popup;
}

TextEditWithUnitPopupWindow* ShowTextEditWithUnitPopupWithSink(const PropertyMap& properties, wxWindow* parent,
                                                               wxWindowID id, const wxPoint& pos, const wxSize& size,
                                                               long style, const wxValidator& validator,
                                                               const wxString& name, wxEvtHandler* sink) {
    auto* popup = new TextEditWithUnitPopupWindow(properties, parent, id, pos, size, style, validator, name);
    popup->SetEventSink(sink);
    popup->Show();
    return popup;
}

}  // namespace mvx
