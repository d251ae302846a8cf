#pragma once

// Registers the oscilloscope's frames, the main frame's scope page, its
// control panel and the Oscilloscope menu with the maker registry
// (shell/makerregistry.h). The program calls it once at start-up.
void RegisterScope();
