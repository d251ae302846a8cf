#pragma once

#include "documents/commandids.h"

// Window and command ids of the oscilloscope windows.

namespace scopeid {

// The scope model every oscilloscope window of a document shares: 0x60000
// rows of four channels.
constexpr unsigned kModelRows = 393216;
constexpr unsigned kModelChannels = 4;

}  // namespace scopeid
