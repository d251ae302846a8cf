#include "spf/serialtransport.h"

#include <poll.h>
#include <time.h>

#include <chrono>

namespace spfqd {

void WaitReadable(int fd, int timeoutMs) {
    if (timeoutMs <= 0) return;
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, timeoutMs);
        if (n == 0 || (n > 0 && (p.revents & POLLIN))) return;
    }
    timespec ts{0, static_cast<long>(timeoutMs) * 1000000L};
    nanosleep(&ts, nullptr);
}

bool SerialTransport::Open(int32_t) {
    if (!port_.Open(portNumber_, baudRate_, 0, 0)) return false;
    // Drop what the drive or the line left in the input: as long as bytes
    // keep coming, but never longer than 3 seconds.
    auto start = std::chrono::steady_clock::now();
    uint8_t byte;
    while (port_.ReadByte(byte) && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
    }
    return true;
}

Result SerialTransport::Send(const uint8_t* bytes, size_t count) {
    if (port_.Write(bytes, count)) return kOk;
    port_.Close();
    return kSendFailed;
}

Result SerialTransport::Receive(Message& out) {
    uint8_t byte;
    while (port_.ReadByte(byte)) {
        if (collector_.Push(byte)) return DecodeFrame(collector_.Encoded(), collector_.EncodedSize(), frame_, out);
    }
    return kTimeout;
}

}  // namespace spfqd
