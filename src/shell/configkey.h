#pragma once

// Texts from outside the program (a drive's product name, say) that become
// part of a configuration key. The configuration file takes "/" as the
// separator of its groups, so a product text "PX 4/400" would store its
// entries in a group "PX 4" of its own, and ".." in it would climb out of
// the window's path; both are made plain characters here, and control
// characters, which would break the line of the entry, are left out.

#include <wx/string.h>

wxString MakeConfigKeyPart(const wxString& text);
