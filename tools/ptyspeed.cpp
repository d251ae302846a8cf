// The line speed of the pseudo-terminal, as set through the kernel's
// arbitrary-speed interface. Kept apart: the kernel's termios2 header
// cannot share a file with the C library's <termios.h>.

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdint>

namespace drivepeer {

int32_t PtyLineSpeed(int fd) {
    struct termios2 tio {};
    if (fd < 0 || ioctl(fd, TCGETS2, &tio) != 0) return -1;
    return static_cast<int32_t>(tio.c_ospeed);
}

}  // namespace drivepeer
