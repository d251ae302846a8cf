#pragma once

// The program-wide "unexpected default case" report. The text belongs to
// the GUI library; this layer finds it by key when it is registered and
// otherwise uses the same English text.

#include <wx/string.h>

void ShowDefaultCaseError(long value, const wxString& sourceFile, int line);
