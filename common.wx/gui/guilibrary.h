#pragma once

// The GUI library's message dialog and window helpers as the services that
// the file and text layer calls (files/guiservices.h). The application puts
// them there once, before it shows anything; until then those services use
// their plain forms.

#include "files/guiservices.h"

namespace mvx {

GuiServices GuiLibraryServices();

}  // namespace mvx
