#pragma once

// The two links under one transaction: the transaction code never knows
// whether it talks to a COM port or a socket.

#include "spf/spfframe.h"

namespace spfqd {

class Transport {
public:
    virtual ~Transport() = default;
    // Opens the link; false when it cannot be opened. The answer time-out
    // bounds any wait for a peer.
    virtual bool Open(int32_t answerTimeoutMs) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Writes one whole wire frame: kOk or kSendFailed.
    virtual Result Send(const uint8_t* bytes, size_t count) = 0;
    // One complete answer if one can be had now: kOk, kTimeout (nothing
    // complete yet), kMalformedFrame or kChecksumError.
    virtual Result Receive(Message& out) = 0;
    // Blocks until input may be there or at most timeoutMs.
    virtual void WaitForInput(int timeoutMs) = 0;
};

// Waits on one descriptor for input; sleeps the rest of the time when the
// descriptor reports a hang-up instead, so a dead peer does not make the
// caller spin.
void WaitReadable(int fd, int timeoutMs);

}  // namespace spfqd
