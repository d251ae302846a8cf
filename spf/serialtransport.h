#pragma once

#include "spf/serialport.h"
#include "spf/transport.h"

namespace spfqd {

class SerialTransport final : public Transport {
public:
    void Configure(int32_t portNumber, int32_t baudRate) {
        portNumber_ = portNumber;
        baudRate_ = baudRate;
    }
    bool Open(int32_t answerTimeoutMs) override;
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    Result Send(const uint8_t* bytes, size_t count) override;
    Result Receive(Message& out) override;
    void WaitForInput(int timeoutMs) override { WaitReadable(port_.Fd(), timeoutMs); }

private:
    SerialPort port_;
    int32_t portNumber_ = 0;
    int32_t baudRate_ = 0;
    // Kept across calls, transactions and reopenings: a partial frame
    // waits here for its remaining bytes.
    SerialCollector collector_;
    uint8_t frame_[kBufferSize] = {};
};

}  // namespace spfqd
