#include "core/value.h"
#include "gui/statusbar.h"
