#pragma once

// The main frame's status bar: the library's status bar with its
// connection icon and the fields the frame makes on demand (remote control,
// drive state, access level). Every function does nothing when the frame's
// bar is of another kind.

#include "documents/commandids.h"
#include "gui/statusbar.h"

class wxFrame;

namespace mainstatus {

using ConnectionState = mvx::StatusBar::ConnectionState;
constexpr int NoDevice = mvx::StatusBar::NoDevice;
constexpr int Disconnected = mvx::StatusBar::Disconnected;
constexpr int Connected = mvx::StatusBar::Connected;
constexpr int Active = mvx::StatusBar::Active;

// The fields' ids are ID_STATUS_REMOTE_CONTROL, ID_STATUS_DRIVE_STATE and
// ID_STATUS_ACCESS_LEVEL (documents/commandids.h).

// Creates the status bar and makes it the frame's.
mvx::StatusBar* Create(wxFrame* frame);
// The frame's bar when it is the library's.
mvx::StatusBar* Get(const wxFrame* frame);

void SetConnectionState(wxFrame* frame, int state);
int GetConnectionState(const wxFrame* frame);
void SignalActivity(wxFrame* frame);

// The drive-state field, made when missing; null without the library's bar.
wxWindow* GetDriveStateField(wxFrame* frame);
void SetDriveStateText(wxFrame* frame, const wxString& text);
void RemoveField(wxFrame* frame, int id);
// The access-level field, made when missing, with its tool tip and the
// bar's background; null without the library's bar.
wxWindow* SetAccessLevelText(wxFrame* frame, const wxString& text);

}  // namespace mainstatus
