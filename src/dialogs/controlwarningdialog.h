#pragma once

// The safety confirmation before the PC takes manual control of a drive.
// The documents ask for it through their installed dialogs
// (documents/controlwarningdialog.h); this is the dialog they get.

#include <cstdint>

class wxWindow;

// Modal: 5106 when the user ticked the safety line and pressed Continue,
// 5101 for Cancel, the close box or Escape.
int32_t RunControlWarningDialog(wxWindow* parent);
