#pragma once

// The folders beside the program: "resources" and "developer" (see
// documents/shellservices.h), "manuals" with the user manuals and
// "schematics" with the pages.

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

// The file to read for the page `name`, given relative to `folder` of the
// program folder (the program folder itself when empty): the page's
// language variant ("cockpit.de_DE.xml") when that exists, else the page
// itself, as a full path; it may not exist. Empty when `name` is absolute,
// or when it leads, with every "." and ".." taken and every link followed,
// out of the "schematics" folder or to no file below it (the folder
// itself, a sub-folder): a page name comes from outside text.
wxString FindPageFile(const wxString& folder, const wxString& name);
