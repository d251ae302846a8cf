#pragma once

// The program's channel for diagnostic and command-line output. Every line
// is kept in an in-memory log (at most 10,001 lines; the oldest 100 go when
// it would grow beyond), announced to listener windows by a posted
// wxEVT_COMMAND_ENTER with id 6001, and written to the terminal or files
// that started the program (UTF-8), else to the debug output.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

namespace ConsoleLog {

constexpr int kListenerId = 6001;
constexpr size_t kMaxLines = 10001;
constexpr size_t kDropLines = 100;

// Takes the standard output and error of the process as the console when
// either is a terminal, a pipe or a file, and then sends the toolkit's
// message output through Write as well. Call once, first thing at start-up.
bool AttachParentConsole();
bool IsAttached();

void Write(const wxString& line);
void WriteError(const wxString& line);

const wxArrayString& GetLines();
// "Error: " in the current language; error lines of the log begin with it.
wxString GetErrorPrefix();

int AddListener(wxWindow* window);
void RemoveListener(wxWindow* window);

void AddLine(const wxString& line);
void NotifyListeners();

}  // namespace ConsoleLog
