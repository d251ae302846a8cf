#pragma once

// What the program asks of GTK through its environment, set before the
// toolkit starts (the font configuration's loading thread reads the
// environment too: set it before that starts). A setting the user made
// wins.
//  - GDK_GL=disable: the program draws nothing with OpenGL. Without it GDK
//    asks the GL driver for its visuals whenever the display has not cached
//    them yet, which loads the driver (tens of MiB with a software
//    renderer) and takes a good part of the start.
//  - GTK_OVERLAY_SCROLLING=0: scroll bars that take their room and always
//    show. GTK's overlay bars appear only while the pointer moves over the
//    window's edge, so a page or list that holds more than its window
//    shows gives no sign of the rest.

namespace mvx {

void SetToolkitEnvironment();

}  // namespace mvx
