#include "spf/spflink.h"

#include <chrono>
#include <cstring>

namespace spfqd {
namespace {

// How long one wait for answer bytes may last before the transaction looks
// at its clock again.
constexpr int kPollSliceMs = 3;

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline, rounded up so that the wait never ends
// early.
int64_t MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : (left + 999) / 1000;
}

}  // namespace

uint8_t SpfLink::BusAddressCode() const {
    // The header has two bits for it: 0, 1, 2 or (code 3) four bytes.
    // Three bytes, never used, go out as four; longer ones as four.
    if (busAddressLength_ <= 0) return 0;
    if (busAddressLength_ >= 3) return 3;
    return static_cast<uint8_t>(busAddressLength_);
}

Transport* SpfLink::ActiveTransport() {
    switch (kind_) {
        case TransportKind::Serial: return &serial_;
        case TransportKind::Tcp: return &tcp_;
        default: return nullptr;
    }
}

void SpfLink::CloseTransport() {
    serial_.Close();
    tcp_.Close();
    linkOpen_ = false;
}

Result SpfLink::Transact(RequestBuffer& request) {
    if (!linkOpen_) {
        if (!openOnDemand_) return kLinkNotOpen;
        if (Result r = Open(); r != kOk) return r;
        // Open answers 0 even when its data format step failed; only an
        // open link lets the request go on.
        if (!linkOpen_) return kLinkNotOpen;
    }
    uint8_t code = BusAddressCode();
    Message message;
    message.header = static_cast<uint8_t>((request.command & 0x1F) | (code << 5));
    std::memcpy(message.address, busAddress_, sizeof busAddress_);
    // An oversized length is refused by SendFrame; never copy past the
    // buffers on the way there.
    message.length = request.length;
    std::memcpy(message.data, request.data, request.length < kMaxData ? request.length : kMaxData);
    if (Result r = SendFrame(message); r != kOk) return r;

    size_t compared = busAddressLength_ > 4 ? 4 : static_cast<size_t>(busAddressLength_ < 0 ? 0 : busAddressLength_);
    auto deadline = Clock::now() + std::chrono::milliseconds(answerTimeoutMs_);
    Transport* transport = ActiveTransport();
    if (answerTimeoutMs_ > 0) {
        Message answer;
        for (;;) {
            Result r = ReceiveFrame(answer);
            if (r == kOk) {
                bool matches = (answer.header & kAnswerFlag) && AddressCode(answer.header) == code &&
                               std::memcmp(answer.address, busAddress_, compared) == 0;
                if (matches) {
                    request.command = Command(answer.header);
                    request.length = answer.length;
                    std::memcpy(request.data, answer.data, answer.length);
                    if (openOnDemand_) Close();
                    if (request.command == kErrorCommand && answer.length >= 2 && answer.data[0] == 0)
                        return DeviceErrorResult(answer.data[1]);
                    return kOk;
                }
                // An echo of our own request on a shared line, or the
                // answer of another drive: keep waiting. More frames may
                // already be buffered, so no wait before the next look.
                if (MsLeft(deadline) == 0) break;
                continue;
            }
            if (r != kTimeout) {
                if (openOnDemand_) Close();
                return r;
            }
            int64_t left = MsLeft(deadline);
            if (left == 0) break;
            // Wake as soon as bytes arrive instead of sleeping blind.
            transport->WaitForInput(left < kPollSliceMs ? static_cast<int>(left) : kPollSliceMs);
            if (MsLeft(deadline) == 0) break;
        }
    }
    if (openOnDemand_) Close();
    return kTimeout;
}

Result SpfLink::SendFrame(const Message& message) {
    if (!linkOpen_) return kLinkNotOpen;
    if (message.length > kMaxData - AddressBytes(AddressCode(message.header))) return kTooManyBytes;
    Transport* transport = ActiveTransport();
    if (!transport) return kNoPortSet;
    uint8_t wire[kMaxWire];
    size_t count = EncodeMessage(message, wire);
    Result r = transport->Send(wire, count);
    // A COM port that failed to write is closed by its transport; the
    // socket stays open after a failed send.
    if (r != kOk && kind_ == TransportKind::Serial) linkOpen_ = false;
    return r;
}

Result SpfLink::ReceiveFrame(Message& out) {
    Transport* transport = ActiveTransport();
    if (!transport || !linkOpen_) return kTimeout;
    return transport->Receive(out);
}

Result SpfLink::Open() {
    Transport* transport = ActiveTransport();
    if (!transport) return kNoPortSet;
    transport->Close();
    linkOpen_ = false;
    if (!transport->Open(answerTimeoutMs_)) return kCannotOpen;
    linkOpen_ = true;

    if (!dataFormatKnown_ && dataFormatMode_ == 0) {
        bool saved = openOnDemand_;
        openOnDemand_ = false;
        RequestBuffer request;
        request.command = 2;  // read table 0
        request.length = 1;
        request.data[0] = 0;
        if (Transact(request) == kOk && request.length == 7) dataFormatKnown_ = true;
        openOnDemand_ = saved;
    }
    return kOk;
}

Result SpfLink::Close() {
    if (kind_ == TransportKind::None) return kNoPortSet;
    CloseTransport();
    return kOk;
}

void SpfLink::SetSerial(int32_t portNumber, int32_t baudRate, int32_t answerTimeoutMs) {
    openOnDemand_ = false;
    if (kind_ != TransportKind::None) CloseTransport();
    kind_ = TransportKind::Serial;
    serial_.Configure(portNumber, baudRate);
    answerTimeoutMs_ = answerTimeoutMs;
}

void SpfLink::SetTcp(const char* address, int32_t tcpPort, int32_t answerTimeoutMs) {
    openOnDemand_ = false;
    if (kind_ != TransportKind::None) CloseTransport();
    kind_ = TransportKind::Tcp;
    tcp_.Configure(address ? address : "", static_cast<uint16_t>(tcpPort));
    answerTimeoutMs_ = answerTimeoutMs;
}

void SpfLink::SetBusAddress(int32_t length, const uint8_t* bytes) {
    busAddressLength_ = length;
    if (bytes)
        std::memcpy(busAddress_, bytes, sizeof busAddress_);
    else
        std::memset(busAddress_, 0, sizeof busAddress_);
    if (dataFormatMode_ == 0) {
        CloseTransport();
        dataFormatKnown_ = false;
    }
}

Result SpfLink::SetDataFormat(int32_t mode) {
    dataFormatMode_ = mode;
    if (mode == 0) {
        dataFormatKnown_ = false;
        return kOk;
    }
    if (mode == 1 || mode == 2) {
        dataFormatKnown_ = true;
        return kOk;
    }
    return kInvalidParameter;
}

}  // namespace spfqd
