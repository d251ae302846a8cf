#pragma once

// GTK functions taken by name from the toolkit the program already runs
// on: the program reaches GTK only through wxWidgets, and links no GTK of
// its own. Null when the toolkit has no such function.

#include <dlfcn.h>

template <typename Function>
Function GtkFunction(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}
