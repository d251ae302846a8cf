#include "tools/drivepeer.h"
#include "spf/frame.h"
#include "views/errorstatepanel.h"
