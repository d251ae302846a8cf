#pragma once

// Puts the dialogs of this layer behind the hooks that the layers below
// call (the port selection of the documents and the main frame). The
// program calls it once at start-up, before the toolkit runs.
void InstallDialogs();
