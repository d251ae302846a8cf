#pragma once

// What the PC control items (on/off, setpoint, setpoint controller) share:
// their window ids, the override box that hands control to the PC, the
// latching start and stop buttons, and the box that reports a failed
// write.

#include "documents/commandids.h"

#include <wx/string.h>

#include <cstdint>

class ControlItem;
class InverterDocument;
class wxSizer;
class wxToggleButton;
class wxWindow;

namespace mvx {
class CheckBox;
}

namespace pccontrol {

// The check box with which the PC takes control, with its tool tip.
mvx::CheckBox* CreateOverrideBox(wxWindow* parent);

// Puts the override box first in a row: with a border of 5 all round in
// the plain layout; centred in a column `valueWidth` wide in the "sidebar"
// layout (border 5 at top and bottom; `centred` also centres it
// vertically).
void AddOverrideBox(wxSizer* row, mvx::CheckBox* box, bool sidebar, int valueWidth, bool centred);

// Exactly one button pressed, and that one disabled: start while on.
void SetRunButtons(wxToggleButton* start, wxToggleButton* stop, bool on);

// 1 when start is pressed, plus 2 when stop is pressed.
int32_t RunButtonsValue(const wxToggleButton* start, const wxToggleButton* stop);

// The error box of one item kind. While its box is open, further errors of
// the kind are not lost: they are counted and shown in one more box when
// the open one closes.
class WriteErrorBox {
public:
    // Shows the document's text for the error, or counts it while a box
    // is open. Nothing without a document.
    void Show(wxWindow* parent, InverterDocument* document, int32_t code, uint32_t id);
    bool IsOpen() const { return m_open; }
    int GetMissed() const { return m_missed; }

    // The text of the box that follows an open one.
    static wxString FollowUpText(const wxString& last, int missed);

private:
    bool m_open = false;
    int m_missed = 0;
    wxString m_lastMissed;
};

}  // namespace pccontrol
