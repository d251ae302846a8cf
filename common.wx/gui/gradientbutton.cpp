/*
 * Paints a push button and turns the mouse capture into its pressed look. Mouse down takes the
 * capture, the paint handler asks IsPressed, which is nothing but HasCapture, and mouse up gives
 * the capture back and queues the click. As no separate flag exists, whatever takes or ends the
 * capture has to call Refresh, or the old look stays on screen.
 */
#include "gui/gradientbutton.h"

#include <wx/dcbuffer.h>
#include <wx/fontenum.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxGradientButton, wxWindow);

wxBEGIN_EVENT_TABLE(wxGradientButton, wxWindow)
    EVT_SIZE(wxGradientButton::OnSize)
    EVT_PAINT(wxGradientButton::OnPaint)
    EVT_ERASE_BACKGROUND(wxGradientButton::OnEraseBackground)
    EVT_LEFT_DOWN(wxGradientButton::OnLeftDown)
    EVT_LEFT_UP(wxGradientButton::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(wxGradientButton::OnCaptureLost)
wxEND_EVENT_TABLE()

namespace {

// Tahoma where it is installed; elsewhere the sans family of the system.
wxFont ButtonFont() {
    // The static asks the font list once and keeps the answer for the life of the process.
    static const wxString face = wxFontEnumerator::IsValidFacename(L"Tahoma") ? L"Tahoma" : L"";
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, face);
}

}  // namespace

wxGradientButton::wxGradientButton() = default;

wxGradientButton::wxGradientButton(wxWindow* parent, wxWindowID, const wxString& label, const wxPoint&,
                                   const wxSize& size, long) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxWindow::Create(parent, kId, wxDefaultPosition, size, wxBORDER_SIMPLE, L"panel");
    SetForegroundColour(wxColour(255, 255, 255));
    SetBackgroundColour(*wxBLACK);
    SetFont(ButtonFont());
    m_label = label;
}

wxSize wxGradientButton::DoGetBestSize() const {
    const wxSize text = GetTextExtent(m_label);
    // A text of 60 x 13 gives 80 x 23; a very short label still gets 40 x 20.
    return wxSize(std::max(text.x + 20, 40), std::max(text.y + 10, 20));
}

void wxGradientButton::OnSize(wxSizeEvent&) { Refresh(true); }

void wxGradientButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    wxRect r(GetClientAreaOrigin(), GetClientSize());
    const bool pressed = IsPressed();
    // At height 30 the upper part takes 10 pixels and the lower 20; pressed, 11 and 19, so the
    // dividing line moves down with the label.
    const int upper = r.height / 3 + (pressed ? 1 : 0);
    const wxRect top(r.x, r.y, r.width, upper), bottom(r.x, r.y + upper, r.width, r.height - upper);
    if (pressed) {
        for (const auto& [part, colour] : {std::pair{top, m_pressedUpper}, std::pair{bottom, m_pressedLower}}) {
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
            dc.DrawRectangle(part);
        }
    } else {
        dc.GradientFillLinear(top, m_upperStart, m_upperEnd, wxSOUTH);
        dc.GradientFillLinear(bottom, m_lowerStart, m_lowerEnd, wxSOUTH);
    }
    // The frame comes after the fills, which would cover it, and its transparent brush leaves them
    // visible.
    dc.SetPen(wxPen(GetBackgroundColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const wxSize client = GetClientSize();
    dc.DrawRectangle(0, 0, client.x, client.y);

    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (pressed)
        r.Offset(1, 1);
    dc.DrawLabel(m_label, wxNullBitmap, r, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}

void wxGradientButton::OnLeftDown(wxMouseEvent&) {
    if (HasCapture())
        return;
    CaptureMouse();
    Refresh();
}

void wxGradientButton::OnLeftUp(wxMouseEvent& event) {
    if (!HasCapture())
        return;
    // Released before the repaint, so that OnPaint already finds the button up. A release outside
    // the client area ends here without a click.
    ReleaseMouse();
    Refresh();
    if (wxRect(GetClientAreaOrigin(), GetClientSize()).Contains(event.GetPosition())) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        // Queued, so the click's handlers run after this method has returned.
        GetEventHandler()->AddPendingEvent(click);
    }
}

// The capture can end without a release (another window grabs the mouse):
// the normal look returns and nothing is sent.
void wxGradientButton::OnCaptureLost(wxMouseCaptureLostEvent&) { Refresh(); }
