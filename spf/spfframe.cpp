#include "spf/spfframe.h"

#include "spf/cobs.h"

#include <cstring>

namespace spfqd {

uint8_t Checksum(const uint8_t* bytes, size_t count) {
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    return static_cast<uint8_t>(-sum);
}

size_t EncodeMessage(const Message& message, uint8_t* out) {
    size_t addressBytes = AddressBytes(AddressCode(message.header));
    if (message.length > kMaxData - addressBytes) return 0;
    uint8_t frame[kMaxFrame];
    size_t n = 0;
    frame[n++] = message.header;
    std::memcpy(frame + n, message.address, addressBytes);
    n += addressBytes;
    std::memcpy(frame + n, message.data, message.length);
    n += message.length;
    frame[n] = Checksum(frame, n);
    ++n;
    size_t written = CobsEncode(frame, n, out);
    out[written++] = 0;
    return written;
}

Result DecodeFrame(const uint8_t* encoded, size_t count, uint8_t* frameBuffer, Message& out) {
    size_t length = 0;
    if (!CobsDecode(encoded, count, frameBuffer, kBufferSize, length)) return kMalformedFrame;
    if (Checksum(frameBuffer, length) != 0) return kChecksumError;
    if (length < 2) return kMalformedFrame;
    uint8_t header = frameBuffer[0];
    size_t addressBytes = AddressBytes(AddressCode(header));
    if (length < 2 + addressBytes) return kMalformedFrame;
    // A frame longer than kMaxFrame is garbled: its data would not fit
    // beside its address bytes, so no drive could have built it. It is not
    // cut, because a cut answer would look complete to the caller.
    if (length > kMaxFrame) return kMalformedFrame;
    size_t dataLength = length - 2 - addressBytes;
    out.header = header;
    std::memset(out.address, 0, sizeof out.address);
    std::memcpy(out.address, frameBuffer + 1, addressBytes);
    out.length = static_cast<uint8_t>(dataLength);
    std::memcpy(out.data, frameBuffer + 1 + addressBytes, dataLength);
    return kOk;
}

bool SerialCollector::Push(uint8_t byte) {
    if (discarding_) {
        if (byte == 0) {
            discarding_ = false;
            fill_ = 0;
        }
        return false;
    }
    buffer_[fill_++] = byte;
    if (byte != 0) {
        if (fill_ == kBufferSize) {
            // No end byte within the longest possible frame: drop
            // everything up to the next 0x00.
            discarding_ = true;
            fill_ = 0;
        }
        return false;
    }
    size_t before = fill_ - 1;
    fill_ = 0;
    // Stray zeros and one- or two-byte fragments between frames.
    if (before < 3) return false;
    frameSize_ = before;
    return true;
}

Result DeviceErrorResult(uint8_t errorByte) {
    if (errorByte == 0x00) return kOk;
    if (errorByte >= 0x01 && errorByte <= 0x0B) return static_cast<Result>(29 + errorByte);
    if (errorByte >= 0x81 && errorByte <= 0x89) return static_cast<Result>(41 + (errorByte - 0x81));
    return kUndefinedDeviceError;
}

}  // namespace spfqd
