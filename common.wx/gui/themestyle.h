#pragma once

// The program's own additions to the GTK theme, for every window.

namespace mvx {

// Switches off the theme's fades between the colours of a widget's states
// (a window gaining or losing the activation, the pointer over a button).
// GTK renders the symbolic icons (check marks, arrows, the spin buttons'
// signs) once for every colour they are drawn in and keeps each picture as
// long as the icon is in use: every fade step brings a colour of its own,
// so each activation change beside a window full of such icons left some
// 15 kB behind. Without the fades the icons take a handful of colours and
// the cache stays small. Animations of their own (the activity spinner)
// go on. A style sheet of the user's still wins. Installed once; false when
// the toolkit offers no style sheets for the display.
bool SwitchOffThemeFades();

}  // namespace mvx
