#pragma once

// Modal dialogs in front of every window of the program.

namespace mvx {

// A modal dialog disables every other window of the program, yet the window
// manager keeps it above its own frame only: a click on the main window
// while a tool frame's dialog is up brought the main window in front of
// the dialog, and the next click, meant for the dialog, fell on the main
// window. Once installed, a window of the program that comes to the front
// while a modal dialog runs hands the front back to the innermost dialog.
// The frames stay independent of each other. Installed once; true when
// installed.
bool KeepModalDialogsInFront();

}  // namespace mvx
