#pragma once

// The parameter editor's place in the program: the shell's parameter views
// open their frames, and the main window its parameter page, through the
// makers installed here. The program calls this once before the toolkit
// starts.

void InstallParameterEditor();
