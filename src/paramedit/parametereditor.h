#pragma once

// The parameter editor's place in the program: it registers its frame,
// which the shell's parameter views open, the main window's parameter
// page and the items that its parameter dialog shows
// (shell/makerregistry.h). The program calls this once before the toolkit
// starts.

void RegisterParameterEditor();
