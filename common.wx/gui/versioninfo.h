#pragma once

// The program's own version for the about box, the frame titles and the
// documents. It comes from the build (KESTRO_FILE_VERSION, the fields
// "major, minor, release, build"), which stands in for a version resource.

#include <wx/string.h>

namespace mvx {

// The named value of the program's version information ("FileVersion",
// "ProductVersion", "ProductName", "InternalName", "OriginalFilename"), or
// "Version nicht verfügbar!" for any other name.
wxString GetVersionInfoString(const wxString& name);
// "3.40" style, with a letter or alpha/beta suffix from the third field.
wxString GetFileVersionText();
wxString GetBuildNumberText();

// The two conversions above for a given "FileVersion" text.
wxString FileVersionTextFrom(const wxString& fileVersion);
wxString BuildNumberTextFrom(const wxString& fileVersion);

}  // namespace mvx
