#include "spf/tcptransport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace spfqd {
namespace {

// A drive that does not answer would otherwise hold the connect for the
// system's own limit of about two minutes.
constexpr int32_t kDefaultConnectLimitMs = 2000;

bool ConnectBounded(int fd, const sockaddr_in& peer, int32_t limitMs) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return true;
    if (errno == EISCONN) return true;
    if (errno != EINPROGRESS && errno != EINTR) return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return false;
        return error == 0 || error == EISCONN;
    }
}

}  // namespace

bool TcpTransport::Open(int32_t answerTimeoutMs) {
    Close();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port_);
    if (inet_pton(AF_INET, address_.c_str(), &peer.sin_addr) != 1) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The connect waits as a blocking one would, but no longer than an
    // answer may take; the socket then stays non-blocking.
    if (!ConnectBounded(fd, peer, answerTimeoutMs > 0 ? answerTimeoutMs : kDefaultConnectLimitMs)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    peerClosed_ = false;
    return true;
}

void TcpTransport::WaitForInput(int timeoutMs) { WaitReadable(peerClosed_ ? -1 : fd_, timeoutMs); }

void TcpTransport::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Result TcpTransport::Send(const uint8_t* bytes, size_t count) {
    if (fd_ < 0) return kSendFailed;
    // A peer that closed the connection must not kill the program.
    ssize_t n = ::send(fd_, bytes, count, MSG_NOSIGNAL);
    return n == static_cast<ssize_t>(count) ? kOk : kSendFailed;
}

Result TcpTransport::Receive(Message& out) {
    if (fd_ < 0) return kTimeout;
    ssize_t n = ::recv(fd_, received_, sizeof received_, MSG_DONTWAIT);
    if (n == 0) peerClosed_ = true;
    if (n <= 0) return kTimeout;
    // One receive carries exactly one encoded frame with its end byte.
    if (n < 3 || received_[n - 1] != 0) return kMalformedFrame;
    return DecodeFrame(received_, static_cast<size_t>(n) - 1, frame_, out);
}

}  // namespace spfqd
