#pragma once

// Window and command ids of the oscilloscope windows.

namespace scopeid {

constexpr int kSaveScopeData = 6020;
constexpr int kExportImage = 6021;
constexpr int kExportData = 6022;
constexpr int kAddComment = 6023;
constexpr int kRefreshTimer = 6004;
constexpr int kCopy = 5032;
constexpr int kExit = 5006;

// The scope model every oscilloscope window of a document shares: 0x60000
// rows of four channels.
constexpr unsigned kModelRows = 393216;
constexpr unsigned kModelChannels = 4;

}  // namespace scopeid
