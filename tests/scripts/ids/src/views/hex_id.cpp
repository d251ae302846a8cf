/*
 * Returns as a bare number the value that SPF::Id::kMaxFrequency has in the included header.
 */
#include "comm/driveids.h"

uint32_t Id() { return 0x2016E; }
