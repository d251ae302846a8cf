#pragma once

// The folders beside the program: "resources" and "developer" (see
// documents/shellservices.h) and "manuals" with the user manuals.

#include <wx/arrstr.h>
#include <wx/string.h>

// The full path of the "manuals" folder, without a trailing separator.
wxString GetManualsDir();
// Appends the PDF files (any letter case of "pdf") directly in the manuals
// folder, in name order;
// nothing when the folder does not exist.
void GetManualFiles(wxArrayString& list);
// Points the manuals folder elsewhere (tests); empty restores the default.
void SetManualsDirOverride(const wxString& dir);
