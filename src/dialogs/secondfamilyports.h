#pragma once

// What the port selection needs of the second drive family: whether its
// drive-support library has a free copy, which ports its connections use
// and which drive numbers are connected on a port. The family lives in a
// layer above this one and registers the two lists at start-up
// (MakerRegistry::RegisterSecondFamilyPorts); until then both are empty.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

// True when a second-family connection can be opened now.
bool IsDriveSupportAvailable();

namespace Pendaro {

// The addresses ("COM3") of the ports that second-family connections use.
wxArrayString ListOpenPorts();
// The drive numbers connected on the port of that address.
std::vector<int32_t> ListDrivesOnPort(const wxString& address);

}  // namespace Pendaro
