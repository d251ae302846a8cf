// Feeds arbitrary bytes to the serial receiver and to the frame decoder,
// as a COM port and a socket would deliver them.
// fuzz-libs: spfcodec

#include "spf/cobs.h"
#include "spf/spfframe.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace spfqd;

namespace {

// Decoded frames must survive a round trip through the encoder.
void CheckRoundTrip(const Message& m) {
    uint8_t wire[kMaxWire];
    size_t n = EncodeMessage(m, wire);
    if (n == 0) abort();
    auto frame = std::make_unique<uint8_t[]>(kBufferSize);
    Message back;
    if (DecodeFrame(wire, n - 1, frame.get(), back) != kOk) abort();
    if (back.header != m.header || back.length != m.length || std::memcmp(back.data, m.data, m.length) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly sized heap buffers, so that any write past them is caught.
    auto frame = std::make_unique<uint8_t[]>(kBufferSize);

    // The serial line: byte by byte through the collector.
    static SerialCollector collector;  // state carries over, as on a line
    for (size_t i = 0; i < size; ++i) {
        if (!collector.Push(data[i])) continue;
        if (collector.EncodedSize() >= kBufferSize) abort();
        Message m;
        if (DecodeFrame(collector.Encoded(), collector.EncodedSize(), frame.get(), m) == kOk) CheckRoundTrip(m);
    }

    // A socket: one receive of at most 256 bytes is one frame.
    if (size >= 3 && size <= kBufferSize && data[size - 1] == 0) {
        auto copy = std::make_unique<uint8_t[]>(size);
        std::memcpy(copy.get(), data, size);
        Message m;
        if (DecodeFrame(copy.get(), size - 1, frame.get(), m) == kOk) CheckRoundTrip(m);
    }

    // The raw decoder with small output buffers.
    if (size > 1) {
        size_t capacity = data[0];
        auto out = std::make_unique<uint8_t[]>(capacity + 1);
        size_t n = 0;
        if (CobsDecode(data + 1, size - 1, out.get(), capacity, n) && n > capacity) abort();
    }
    return 0;
}
