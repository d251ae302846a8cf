#pragma once

// The program's error report: a time-stamped line in the console log and,
// unless the program runs quietly, an error box over the parent. The shell
// installs its own form (console log panel, quiet mode) at start-up; until
// then the toolkit's log and the plain error box serve.

#include <wx/string.h>

class wxWindow;

using ErrorReporter = void (*)(wxWindow* parent, const wxString& text);

void InstallErrorReporter(ErrorReporter reporter);
void ReportError(wxWindow* parent, const wxString& text);
