#include "controls/controlitemdummy.h"

// Everything of the placeholder is in its header; this file keeps the
// folder's one pair per kind.
