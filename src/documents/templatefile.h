#pragma once

// What the template readers share: opening a CSV template file with the
// file errors every reader reports, the line numbers of the messages, and
// the one box that lists a file's bad rows after the file.

#include "files/csvfile.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>

class wxWindow;

namespace templatefile {

// A missing file (E10102) and an unreadable one (E1003) are shown over the
// parent; the header record is skipped.
bool Open(wxWindow* parent, const wxString& path, mvx::CsvTextFile& csv);
wxString LineText(size_t line);
// Nothing for an empty list.
void ShowErrors(wxWindow* parent, const wxString& path, const wxArrayString& errors);

// A whole decimal number that is not negative; false for anything else.
bool ParseNonNegative(const wxString& text, int32_t& value);

}  // namespace templatefile
