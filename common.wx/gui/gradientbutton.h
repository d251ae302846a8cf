#pragma once

// A flat push button painted with two vertical gradients, an upper third
// and a lower two thirds, with its label centred. Held down it shows two
// flat colours and the label one pixel down and right; released over it,
// it queues a wxEVT_BUTTON with its id (always 6001).

#include <wx/colour.h>
#include <wx/window.h>

namespace mvx {
class TaskBarItemGroup;
}

class wxGradientButton : public wxWindow {
public:
    static constexpr int kId = 6001;

    wxGradientButton();
    // Id, position and style are not used: the button always takes the id
    // 6001, the default position and a simple border.
    wxGradientButton(wxWindow* parent, wxWindowID id, const wxString& label,
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0);

    // The label given at creation; SetLabel changes only the window text,
    // which is never painted.
    wxString GetLabel() const override { return m_label; }

    // Each shows at the next paint.
    void SetUpperStartColour(const wxColour& colour) { m_upperStart = colour; }
    void SetUpperEndColour(const wxColour& colour) { m_upperEnd = colour; }
    void SetLowerStartColour(const wxColour& colour) { m_lowerStart = colour; }
    void SetLowerEndColour(const wxColour& colour) { m_lowerEnd = colour; }
    void SetPressedUpperColour(const wxColour& colour) { m_pressedUpper = colour; }
    void SetPressedLowerColour(const wxColour& colour) { m_pressedLower = colour; }

    // Pressed while it holds the mouse capture.
    bool IsPressed() const { return HasCapture(); }

protected:
    wxSize DoGetBestSize() const override;

private:
    // The task bar group renames its header.
    friend class mvx::TaskBarItemGroup;

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxString m_label;
    wxColour m_upperStart{132, 125, 132};
    wxColour m_upperEnd{74, 69, 74};
    wxColour m_lowerStart{0, 0, 0};
    wxColour m_lowerEnd{57, 56, 57};
    wxColour m_pressedUpper{57, 56, 57};
    wxColour m_pressedLower{0, 0, 0};

    wxDECLARE_DYNAMIC_CLASS(wxGradientButton);
    wxDECLARE_EVENT_TABLE();
};
