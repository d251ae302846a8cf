#include "platform/comportmap.h"
