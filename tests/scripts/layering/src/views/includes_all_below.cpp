#include "core/value.h"
#include "gui/statusbar.h"
#include "spf/frame.h"
