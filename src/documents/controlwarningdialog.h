#pragma once

// The safety question before the PC takes manual control of a drive
// (setpoint, on/off, I/O stimulation). The control panel brings its own
// dialog (documents/documentdialogs.h says how it gets here); until then a
// warning box with Yes and No stands in, and only Yes confirms, so that
// nothing takes control of the drive without the user's answer in that
// moment.

#include <cstdint>

class wxWindow;

// The answer that confirms manual control.

using ControlWarningDialogFunction = int32_t (*)(wxWindow* parent);

// Modal; ID_MANUAL_CONTROL_CONFIRMED when the user confirms.
int32_t ShowControlWarningDialog(wxWindow* parent);
