/*
 * Trims the glibc heap, asking for no spare space at its top.
 */
#include "platform/freememory.h"

#include <malloc.h>

namespace sysmem {

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace sysmem
