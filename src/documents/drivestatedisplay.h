#pragma once

// Two services of the main-family document that the windows use: the
// drive state (0x70058) shown as text and colour in the control panel's
// status element, and the named features that tell the main window which
// PROFINET-name and EtherCAT functions the drive offers.

#include <cstdint>

class InverterDocument;
class wxString;
class wxWindow;

// The firmware's answer to "has the PROFINET name" when the connect
// sequence found a drive that only claims it.
constexpr uint32_t kFeatureMark = 4711;

// The status element calls it whenever it refreshes; null does nothing.
// The colours follow the state only while the connection is open; a closed
// one greys the text and says so in the tooltip. A state outside 0-6 is
// reported as the unexpected case it is.
void UpdateDriveStateDisplay(InverterDocument& document, wxWindow* display);

// Shows a state name in a label or a text field. A status bar's field,
// made as wide as an empty text field, grows to the longest name it has
// shown, so that each shows whole and the field does not jump as the state
// changes. Both families' documents show their states through it.
void ShowDriveStateText(wxWindow* display, const wxString& text);

// "FeatureProfiNetName", "FeatureWriteProfiNetName",
// "FeatureProfiNetNameExtended" and "FeatureEthercatFile", in that order.
void UpdateDriveFeatures(InverterDocument& document);
