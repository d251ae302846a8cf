#include "views/registerviews.h"

#include "shell/makerregistry.h"

void RegisterViews() {
    // One line per view, added as each view is built.
}
