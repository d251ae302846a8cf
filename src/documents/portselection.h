#pragma once

// The port selection dialog as the documents reach it. The dialog itself
// lives in a layer above (documents/documentdialogs.h says how it gets
// here); until then no port can be chosen: the call answers Cancel.

#include <wx/string.h>

#include <cstdint>

class wxWindow;

// parent, title, message above the port list, port text (in: the preset;
// out: the chosen port's text form), fixed family type (0: the user
// chooses), a port listed even when it cannot be opened (empty: none),
// COM only; answers 5100 when a port was chosen, 5101 otherwise.
using SelectComPortDialogFunction = int (*)(wxWindow* parent, const wxString& title, const wxString& message,
                                            wxString& portText, int32_t fixedType, const wxString& extraPort,
                                            bool noTcp);

int ShowSelectComPortDialog(wxWindow* parent, const wxString& title, const wxString& message, wxString& portText,
                            int32_t fixedType, const wxString& extraPort, bool noTcp);
