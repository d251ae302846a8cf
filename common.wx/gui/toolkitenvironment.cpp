/*
 * Sets two GTK environment variables unless they are already set.
 */
#include "gui/toolkitenvironment.h"

#include <cstdlib>

namespace mvx {

void SetToolkitEnvironment() {
    setenv("GDK_GL", "disable", 0);
    setenv("GTK_OVERLAY_SCROLLING", "0", 0);
}

}  // namespace mvx
