#pragma once

// Registers the view frames and main panels of this layer with the maker
// registry (shell/makerregistry.h). The program calls it once at start-up.
void RegisterViews();
