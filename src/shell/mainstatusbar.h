#pragma once

// The main frame's status bar: the menu help text, the drive state, the
// access level and the connection state. A plain toolkit status bar with
// fixed fields serves, so that the frame works the same once the library's
// status bar (connection icon, fields made on demand) takes its place
// behind these functions.

#include <wx/statusbr.h>

class wxFrame;

namespace mainstatus {

enum ConnectionState { NoDevice = 0, Disconnected = 1, Connected = 2, Active = 3 };

// Fields of the plain bar, left to right.
enum Field { FieldHelp = 0, FieldDriveState = 1, FieldAccessLevel = 2, FieldConnection = 3, FieldCount = 4 };

// Creates the status bar and makes it the frame's.
wxStatusBar* Create(wxFrame* frame);

void SetConnectionState(wxFrame* frame, int state);
int GetConnectionState(const wxFrame* frame);
void SignalActivity(wxFrame* frame);

void SetDriveStateText(wxFrame* frame, const wxString& text);
void RemoveDriveState(wxFrame* frame);
void SetAccessLevelText(wxFrame* frame, const wxString& text);
// The field of the bar under a point in the bar's own coordinates, or -1.
int FieldAt(const wxFrame* frame, const wxPoint& point);

}  // namespace mainstatus
