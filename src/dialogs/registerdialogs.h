#pragma once

// Registers the dialogs of this layer with the maker registry
// (shell/makerregistry.h), which serves the layers below with them (the
// port selection of the documents and the main frame). The program calls
// it once at start-up, before the toolkit runs.
void RegisterDialogs();
