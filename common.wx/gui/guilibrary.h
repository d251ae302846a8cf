#pragma once

// Start-up of the GUI library: puts its message dialog and window helpers
// behind the services that the file and text layer calls
// (files/guiservices.h). The application calls it once, before it shows
// anything; until then those services use their plain forms.

namespace mvx {

void InstallGuiLibraryServices();

}  // namespace mvx
