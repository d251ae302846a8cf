#pragma once

// The program's registration: every layer above the shell hands its makers
// to the registry (shell/makerregistry.h). The program calls it once before
// the toolkit starts; tests that open the program's windows call it too.
void RegisterProgram();
