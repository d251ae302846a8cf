/*
 * Shows a round lamp in a small window that is off, on or blinking. Setters and timer ticks only
 * change the stored state and call Refresh; the drawing itself happens later in the paint event,
 * which rebuilds the whole picture from that state. The timer runs only while the lamp blinks.
 */
#include "gui/awxled.h"

#include <wx/dcbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(awxLed, wxWindow);

awxLed::awxLed(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, awxLedColour colour,
               long style, const wxString& name)
    : m_colour(colour), m_timer(this) {
    // Painted whole in the paint event: GTK 3 gives erase events no usable
    // device context.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base was default-constructed, so the background style is already set when the window is
    // made here.
    wxWindow::Create(parent, id, pos, size, style | wxBORDER_NONE, name);
    SetMinSize(size);
    Bind(wxEVT_PAINT, &awxLed::OnPaint, this);
    Bind(wxEVT_TIMER, &awxLed::OnTimer, this, m_timer.GetId());
}

awxLed::~awxLed() { m_timer.Stop(); }

void awxLed::SetState(int state) {
    if (state != awxLED_ON && state != awxLED_BLINK)
        state = awxLED_OFF;
    // Repeating the current state must not restart the timer, or frequent calls would hold a
    // blinking lamp in its lit phase.
    if (state == m_state)
        return;
    m_state = state;
    m_blinkLit = true;
    if (state == awxLED_BLINK)
        m_timer.Start(kBlinkPeriodMs);
    else
        m_timer.Stop();
    Refresh();
}

void awxLed::SetColour(awxLedColour colour) {
    m_colour = colour;
    Refresh();
}

wxColour awxLed::GetFaceColour(bool lit) const {
    switch (m_colour) {
    case awxLED_GREEN: return lit ? wxColour(0, 230, 0) : wxColour(0, 96, 0);
    case awxLED_YELLOW: return lit ? wxColour(255, 230, 0) : wxColour(112, 100, 0);
    case awxLED_RED:
    default: return lit ? wxColour(255, 0, 0) : wxColour(112, 0, 0);
    }
}

void awxLed::DrawContents(wxDC& dc) {
    const wxWindow* under = GetParent() ? GetParent() : this;
    dc.SetBackground(wxBrush(under->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    // The smaller side less 2 leaves a margin for the outline: a 16 by 20 client area gives
    // diameter 14, drawn at (1, 3). With a side of 2 or less only the background is painted.
    const int diameter = std::min(size.x, size.y) - 2;
    if (diameter <= 0)
        return;
    const wxColour face = GetFaceColour(IsLit());
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(wxBrush(face));
    dc.DrawEllipse((size.x - diameter) / 2, (size.y - diameter) / 2, diameter, diameter);
    if (IsLit() && diameter >= 8) {
        // A small highlight, so that a lit lamp reads as lit on any theme.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(face.ChangeLightness(160)));
        dc.DrawEllipse((size.x - diameter) / 2 + diameter / 4, (size.y - diameter) / 2 + diameter / 4, diameter / 3,
                       diameter / 3);
    }
}

void awxLed::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DrawContents(dc);
}

void awxLed::OnTimer(wxTimerEvent&) {
    // A tick already queued when blinking ended must not flip the phase.
    if (m_state != awxLED_BLINK)
        return;
    m_blinkLit = !m_blinkLit;
    Refresh();
}
