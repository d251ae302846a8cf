#pragma once

#include "spf/transport.h"

#include <string>

namespace spfqd {

class TcpTransport final : public Transport {
public:
    void Configure(std::string address, uint16_t port) {
        address_ = std::move(address);
        port_ = port;
    }
    bool Open(int32_t answerTimeoutMs) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    Result Send(const uint8_t* bytes, size_t count) override;
    Result Receive(Message& out) override;
    void WaitForInput(int timeoutMs) override;
    ~TcpTransport() override { Close(); }

private:
    int fd_ = -1;
    std::string address_;
    uint16_t port_ = 0;
    // The drive closed its end: the socket reads as ready forever, so
    // waiting on it would spin until the answer time-out.
    bool peerClosed_ = false;
    uint8_t received_[kBufferSize] = {};
    uint8_t frame_[kBufferSize] = {};
};

}  // namespace spfqd
