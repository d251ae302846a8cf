#pragma once

// Starting the developer's external tools and opening files with the
// desktop's default application. A program is always started from an
// argument vector: the text names the program file and nothing else, so a
// path can carry neither further arguments nor shell syntax.

#include <wx/string.h>

#include <functional>

// The tool's full path: a relative text is taken relative to the
// program's folder; ".", ".." and "~" are resolved, nothing else of the
// text is interpreted.
wxString ResolveExternalCommand(const wxString& command);

// Starts the program with its own path as its only argument and its own
// folder as current folder (the program's current folder is left alone).
// `ended` (may be empty) runs on the GUI thread when the program has
// ended, or at once when it could not be started. False when it could not
// be started.
bool RunExternalCommand(const wxString& command, std::function<void()> ended = {});

// Opens the file with the desktop's default application ("xdg-open" found
// on the search path), the path handed over as one argument. False when
// there is no such application or it could not be started.
bool OpenWithDefaultApplication(const wxString& path);
