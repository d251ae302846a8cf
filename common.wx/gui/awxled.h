#pragma once

// A small round lamp of 16 x 16 pixels: off, on, or blinking every 500 ms
// with a timer of its own, in red (the default), green or yellow. The
// state and the lit phase can be read back, so that a caller (and a test)
// knows what the lamp shows without looking at its pixels.

#include <wx/timer.h>
#include <wx/window.h>

class wxDC;

enum awxLedState : int { awxLED_OFF = 0, awxLED_ON = 1, awxLED_BLINK = 2 };
enum awxLedColour : int { awxLED_RED = 0, awxLED_GREEN = 1, awxLED_YELLOW = 2 };

class awxLed : public wxWindow {
public:
    static constexpr int kBlinkPeriodMs = 500;

    awxLed() = default;
    awxLed(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxSize(16, 16), awxLedColour colour = awxLED_RED, long style = 0,
           const wxString& name = L"led");
    ~awxLed() override;

    // 0 off, 1 on, 2 blinking; any other number counts as off.
    void SetState(int state);
    int GetState() const { return m_state; }
    void SetColour(awxLedColour colour);
    awxLedColour GetColour() const { return m_colour; }
    // Whether the lamp shows its light now: on, or blinking in its lit half.
    bool IsLit() const { return m_state == awxLED_ON || (m_state == awxLED_BLINK && m_blinkLit); }
    bool IsBlinkTimerRunning() const { return m_timer.IsRunning(); }
    // The colour of the lamp's face in either phase.
    wxColour GetFaceColour(bool lit) const;

    bool AcceptsFocus() const override { return false; }
    // What the paint handler draws, into any device context.
    void DrawContents(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override { return wxSize(16, 16); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    int m_state = awxLED_OFF;
    awxLedColour m_colour = awxLED_RED;
    bool m_blinkLit = true;
    wxTimer m_timer;

    wxDECLARE_DYNAMIC_CLASS(awxLed);
};
