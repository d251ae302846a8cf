#pragma once

// The SPF frame codec: frame assembly with the zero-sum checksum, the
// serial byte collector and frame decoding. Bytes in, frames out; no I/O
// and no clock, so the same code serves the library, the test peer and the
// fuzzer.

#include <cstddef>
#include <cstdint>

namespace spfqd {

// Result codes of the library (one unsigned byte on the export side).
enum Result : uint8_t {
    kOk = 0,
    kUndefinedDeviceError = 1,
    kCannotOpen = 2,
    kLinkNotOpen = 3,
    kSendFailed = 4,
    kTooManyBytes = 6,
    kTimeout = 7,  // also: nothing complete yet, from a receiver
    kInvalidParameter = 8,
    kMalformedFrame = 9,
    kChecksumError = 10,
    kTextTooLong = 13,
    kNoPortSet = 14,
};

constexpr size_t kBufferSize = 256;  // every receive and decode buffer
constexpr size_t kMaxData = 251;     // data bytes of a frame without address
// Header, 251 data bytes and the checksum; its COBS form needs one code
// byte more and the end byte, 255 bytes, so it fits the 256-byte buffers.
constexpr size_t kMaxFrame = 253;
constexpr size_t kMaxWire = kMaxFrame + 2;

constexpr uint8_t kAnswerFlag = 0x80;
constexpr uint8_t kErrorCommand = 31;

// Number of address bytes on the wire for the header's address code.
inline size_t AddressBytes(uint8_t addressCode) { return addressCode == 3 ? 4 : addressCode; }
inline uint8_t AddressCode(uint8_t header) { return (header >> 5) & 3; }
inline uint8_t Command(uint8_t header) { return header & 0x1F; }

// What a frame carries, without its checksum.
struct Message {
    uint8_t header = 0;
    uint8_t address[4] = {};
    uint8_t length = 0;
    uint8_t data[kMaxData] = {};
};

// 8-bit two's complement of the sum, so that the whole frame sums to 0.
uint8_t Checksum(const uint8_t* bytes, size_t count);

// Builds the wire form of a message: frame, COBS, 0x00 end byte. Returns
// the number of bytes written to out (at least kMaxWire bytes), or 0 when
// the data does not fit beside the address bytes of the header.
size_t EncodeMessage(const Message& message, uint8_t* out);

// Checks and unpacks one encoded frame (the bytes before its end byte).
// frameBuffer (kBufferSize bytes) receives the decoded frame. Returns kOk,
// kMalformedFrame (bad stuffing, too short, longer than kMaxFrame) or
// kChecksumError. Every frame it accepts, EncodeMessage can build again.
Result DecodeFrame(const uint8_t* encoded, size_t count, uint8_t* frameBuffer, Message& out);

// Collects serial bytes into encoded frames. The buffer and the discarding
// state carry partial frames from one call to the next.
class SerialCollector {
public:
    // Takes one byte; true when it ended a frame, which Encoded() then
    // holds (valid until the next Push).
    bool Push(uint8_t byte);
    const uint8_t* Encoded() const { return buffer_; }
    size_t EncodedSize() const { return frameSize_; }
    bool Discarding() const { return discarding_; }

private:
    uint8_t buffer_[kBufferSize] = {};
    size_t fill_ = 0;
    size_t frameSize_ = 0;
    bool discarding_ = false;
};

// Result code for the error byte of a drive's error answer.
Result DeviceErrorResult(uint8_t errorByte);

}  // namespace spfqd
