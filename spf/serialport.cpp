#include "spf/serialport.h"

#include "platform/comportmap.h"

// termios2 comes from the kernel headers; glibc's <termios.h> declares a
// conflicting struct termios and has no arbitrary-speed interface, so it
// is not included here.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace spfqd {
namespace {

constexpr int32_t kBauds[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};

constexpr int kReadWaitMs = 2;

bool Configure(int fd, int32_t baud, int32_t parity, int32_t stopBits) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    // Raw binary: no line editing, echo, signals, translation or software
    // flow control, any of which would change frame bytes. Hardware flow
    // control stays as the port had it.
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                          IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    switch (parity) {
        case 1: tio.c_cflag |= PARENB | PARODD; break;
        case 2: tio.c_cflag |= PARENB; break;
        case 3: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case 4: tio.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    // Linux has no one-and-a-half stop bits; two is the nearer setting.
    if (stopBits == 1 || stopBits == 2) tio.c_cflag |= CSTOPB;
    // BOTHER takes the speed as a number, so 14400, 56000, 128000 and
    // 256000 need no table of constants.
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(baud);
    tio.c_ospeed = static_cast<speed_t>(baud);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETS2, &tio) == 0;
}

}  // namespace

int32_t EffectiveBaud(int32_t baudRate) {
    for (int32_t b : kBauds)
        if (b == baudRate) return b;
    return 9600;
}

bool SerialPort::Open(int32_t portNumber, int32_t baudRate, int32_t parity, int32_t stopBits) {
    Close();
    if (portNumber <= 0) return false;
    std::string path = comportmap::DevicePath(static_cast<uint32_t>(portNumber));
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // Exclusive like a Windows COM handle: TIOCEXCL keeps later opens out,
    // the lock also catches a program that already has it (and root,
    // whom TIOCEXCL does not stop).
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return false;
    }
    int32_t baud = EffectiveBaud(baudRate);
    if (!Configure(fd, baud, parity, stopBits)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    baud_ = baud;
    aheadPos_ = aheadEnd_ = 0;
    return true;
}

bool SerialPort::ReadByte(uint8_t& byte) {
    if (fd_ < 0) return false;
    if (aheadPos_ == aheadEnd_) {
        ssize_t n = ::read(fd_, ahead_, sizeof ahead_);
        if (n <= 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kReadWaitMs) <= 0 || !(p.revents & POLLIN)) return false;
            n = ::read(fd_, ahead_, sizeof ahead_);
            if (n <= 0) return false;
        }
        aheadPos_ = 0;
        aheadEnd_ = static_cast<size_t>(n);
    }
    byte = ahead_[aheadPos_++];
    return true;
}

bool SerialPort::Write(const uint8_t* bytes, size_t count) {
    if (fd_ < 0) return false;
    // The frame goes out whole or the write fails; a stalled port (held by
    // hardware flow control) is given the frame's own time plus a margin.
    auto limit = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(200 + static_cast<int64_t>(count) * 10000 / (baud_ > 0 ? baud_ : 9600));
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    return true;
}

void SerialPort::Close() {
    // The exclusive mark belongs to the device, not to our descriptor; it
    // would outlive us while anyone else keeps the device open.
    if (fd_ >= 0) {
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);
    }
    fd_ = -1;
    aheadPos_ = aheadEnd_ = 0;
}

}  // namespace spfqd
