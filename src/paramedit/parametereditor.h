#pragma once

// The parameter editor's place in the program: the shell's parameter views
// open their frames through the maker installed here. The program calls
// this once before the toolkit starts.

void InstallParameterEditor();
