#pragma once

// Gives the heap's free pages back to the system. The C library keeps what
// was freed for the next allocation; after a large piece of work has been
// dropped (a file's tree of a million entries) the program would otherwise
// go on holding its peak for the rest of the run.

namespace sysmem {

void ReturnFreedMemory();

}  // namespace sysmem
