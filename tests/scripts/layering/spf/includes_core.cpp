#include "spf/frame.h"
#include "platform/comportmap.h"
#include "core/value.h"
