/*
 * Checks the framing layer by itself, without a port or a peer: the COBS stuffing that removes
 * zero bytes, the checksum, the message layout and the collector that finds frames in a serial
 * stream. EncodeMessage turns a message into wire bytes that end in a zero. On the way back
 * SerialCollector gathers bytes up to that zero, and DecodeFrame unstuffs, checks and splits them.
 * A message frame has at most 253 bytes, which makes 254 stuffed and 255 with the end byte, and
 * many cases sit just at or beyond such a limit.
 */
#include "spf/cobs.h"
#include "spf/spfframe.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace spfqd;
using Bytes = std::vector<uint8_t>;

namespace {

// Stuffs a frame without adding the end byte. The buffer starts larger than needed and is cut to
// the size CobsEncode reports.
Bytes Encode(const Bytes& frame) {
    Bytes out(frame.size() + 2);
    out.resize(CobsEncode(frame.data(), frame.size(), out.data()));
    return out;
}

// Copies all address bytes given, even if the header's address code uses fewer. Nothing is checked
// here, so callers must keep the data within 251 bytes.
Message MakeMessage(uint8_t header, Bytes address, Bytes data) {
    Message m;
    m.header = header;
    std::copy(address.begin(), address.end(), m.address);
    m.length = static_cast<uint8_t>(data.size());
    std::copy(data.begin(), data.end(), m.data);
    return m;
}

// The result includes the end byte. It is empty when EncodeMessage refuses the message, as that
// returns 0.
Bytes Wire(const Message& m) {
    Bytes out(kMaxWire);
    out.resize(EncodeMessage(m, out.data()));
    return out;
}

// Frames the collector and the decoder get out of a byte stream fed in
// chunks of the given sizes (cycled).
std::vector<std::pair<Result, Bytes>> Receive(const Bytes& stream, const std::vector<size_t>& chunks) {
    SerialCollector collector;
    uint8_t frame[kBufferSize];
    std::vector<std::pair<Result, Bytes>> got;
    size_t pos = 0, c = 0;
    while (pos < stream.size()) {
        size_t n = std::min(chunks[c++ % chunks.size()], stream.size() - pos);
        for (size_t i = 0; i < n; ++i) {
            // Push reports true only when an end byte completes a frame worth decoding; noise and
            // fragments give false.
            if (!collector.Push(stream[pos + i])) continue;
            Message m;
            // Decoded before the next byte is pushed, while the collector still holds this frame.
            Result r = DecodeFrame(collector.Encoded(), collector.EncodedSize(), frame, m);
            got.push_back({r, Bytes(m.data, m.data + m.length)});
        }
        pos += n;
    }
    return got;
}

TEST(Cobs, ExamplesOfTheWireForm) {
    EXPECT_EQ(Encode({0x02, 0x00, 0xFE}), (Bytes{0x02, 0x02, 0x02, 0xFE}));
    // Each code byte tells the distance to the next zero: 0x03 stands for 0x22, 0x05 and then a
    // zero, 0x02 for 0xD9 and then the end. The frame itself sums to 0x100, so 0xD9 is its
    // checksum.
    EXPECT_EQ(Encode({0x22, 0x05, 0x00, 0xD9}), (Bytes{0x03, 0x22, 0x05, 0x02, 0xD9}));
    EXPECT_EQ(Wire(MakeMessage(0x02, {}, {0x00})), (Bytes{0x02, 0x02, 0x02, 0xFE, 0x00}));
    EXPECT_EQ(Wire(MakeMessage(0x22, {0x05}, {0x00})), (Bytes{0x03, 0x22, 0x05, 0x02, 0xD9, 0x00}));
    EXPECT_EQ(Wire(MakeMessage(0x9F, {}, {0x00, 0x0B})), (Bytes{0x02, 0x9F, 0x03, 0x0B, 0x56, 0x00}));
}

TEST(Cobs, RoundTripsEveryFrameLengthWithOneByteOverhead) {
    std::mt19937 rng(7);
    for (size_t length = 0; length <= kMaxFrame; ++length) {
        Bytes frame(length);
        // At least about a quarter of the bytes are zero, so blocks of many lengths occur. The
        // fixed seed repeats the same frames on each run.
        for (auto& b : frame) b = rng() % 4 == 0 ? 0 : static_cast<uint8_t>(rng());
        Bytes enc = Encode(frame);
        // One code byte covers up to 254 bytes without a zero, so a frame within the limit never
        // needs a second extra byte. Even an empty frame becomes one byte.
        ASSERT_EQ(enc.size(), length + 1);
        EXPECT_EQ(std::count(enc.begin(), enc.end(), 0), 0);
        Bytes dec(kBufferSize);
        size_t n = 0;
        ASSERT_TRUE(CobsDecode(enc.data(), enc.size(), dec.data(), dec.size(), n));
        dec.resize(n);
        EXPECT_EQ(dec, frame);
    }
}

TEST(Cobs, DecodeStaysInsideBothBuffers) {
    struct Case {
        const char* name;
        Bytes encoded;
        size_t capacity;
    };
    // In the last two cases code 0x04 brings three bytes and, because another block follows, a
    // zero after them. That is four bytes for a capacity of 3.
    const Case cases[] = {
        {"code points past the end", {0x05, 0x11, 0x22}, 256},
        {"zero code byte", {0x02, 0x11, 0x00, 0x22}, 256},
        {"output larger than capacity", {0x04, 1, 2, 3, 0x01}, 3},
        {"put-back zero beyond capacity", {0x04, 1, 2, 3, 0x01}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The out buffer is exactly the capacity, so ASan sees any write past it.
        std::vector<uint8_t> out(c.capacity);
        size_t n = 0;
        EXPECT_FALSE(CobsDecode(c.encoded.data(), c.encoded.size(), out.data(), out.size(), n));
    }
    Bytes full(255, 0xFF);  // one code byte 0xFF, 254 data bytes
    Bytes out(254);
    size_t n = 0;
    // Code 0xFF is the one code that puts no zero back, so exactly 254 bytes come out and fill the
    // buffer.
    EXPECT_TRUE(CobsDecode(full.data(), full.size(), out.data(), out.size(), n));
    EXPECT_EQ(n, 254u);
}

TEST(SpfFrame, ChecksumMakesTheFrameSumToZero) {
    Bytes frame{0x82, 0x10, 0x20, 0xF0};
    // The checksum is the byte that completes the sum to a multiple of 256: these four add up to
    // 0x1A2, so it is 0x5E.
    frame.push_back(Checksum(frame.data(), frame.size()));
    uint8_t sum = 0;
    for (uint8_t b : frame) sum = static_cast<uint8_t>(sum + b);
    EXPECT_EQ(sum, 0);
}

TEST(SpfFrame, DecodeResultsForBrokenFrames) {
    struct Case {
        const char* name;
        Bytes frame;  // decoded, stuffed by the test
        Result expected;
    };
    // The frames expected as malformed have a correct sum, so their length alone is the reason.
    // 0x00 has no room for both header and checksum, and 0xE2 announces four address bytes where
    // only two are left. No data at all is allowed, as the last case shows.
    const Case cases[] = {
        {"answer with data", {0x82, 0x01, 0x02, 0x7B}, kOk},
        {"sum is one", {0x82, 0x01, 0x02, 0x7C}, kChecksumError},
        {"header only", {0x00}, kMalformedFrame},
        {"address code 3 without its four bytes", {0xE2, 0x01, 0x02, 0x1B}, kMalformedFrame},
        {"address code 2, header, two address bytes and checksum", {0xC2, 0x01, 0x02, 0x3B}, kOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes enc = Encode(c.frame);
        uint8_t buffer[kBufferSize];
        Message m;
        EXPECT_EQ(DecodeFrame(enc.data(), enc.size(), buffer, m), c.expected);
    }
    // 252 data bytes cannot be held by a message: refused, not cut.
    Bytes big(254, 0x11);
    // 254 bytes less header and checksum leave 252 for data, one more than fits. The checksum is
    // made correct so that only the length can be the cause.
    big[0] = 0x82;
    big.back() = 0;
    big.back() = Checksum(big.data(), big.size() - 1);
    Bytes enc = Encode(big);
    uint8_t buffer[kBufferSize];
    Message m;
    EXPECT_EQ(DecodeFrame(enc.data(), enc.size(), buffer, m), kMalformedFrame);
}

TEST(SpfFrame, TooManyDataBytesForTheAddressAreRefused) {
    struct Case {
        uint8_t header;
        size_t maxData;
    };
    // The codes in these headers stand for 0, 1, 2 and 4 address bytes, and address and data
    // together may take 251: 250 + 1, 249 + 2, 247 + 4.
    for (Case c : {Case{0x02, 251}, Case{0x22, 250}, Case{0x42, 249}, Case{0x62, 247}}) {
        Message ok = MakeMessage(c.header, {1, 2, 3, 4}, Bytes(c.maxData, 0x55));
        // Adds header and checksum, the address, then the code byte and the end byte. Each of the
        // four cases comes to 255.
        EXPECT_EQ(Wire(ok).size(), c.maxData + 2 + AddressBytes(AddressCode(c.header)) + 2) << int(c.header);
        Message tooLong = ok;
        tooLong.length = static_cast<uint8_t>(c.maxData + 1);
        uint8_t out[kMaxWire];
        EXPECT_EQ(EncodeMessage(tooLong, out), 0u);
    }
}

// The decoder takes exactly the frames the encoder builds: for every
// address code the longest data part round-trips and one byte more is
// refused. One TCP receive of 256 bytes can carry a 254-byte frame.
TEST(SpfFrame, DecoderAndEncoderAgreeOnTheFrameLimit) {
    // Covers address codes 0, 1, 2 and twice 3, the last two with different values in the other
    // header bits.
    for (uint8_t header : {uint8_t(0x82), uint8_t(0xA2), uint8_t(0xC2), uint8_t(0xF9), uint8_t(0x79)}) {
        SCOPED_TRACE(int(header));
        size_t addressBytes = AddressBytes(AddressCode(header));
        for (size_t extra : {size_t(0), size_t(1)}) {
            Bytes frame(kMaxFrame + extra, 0x11);
            frame[0] = header;
            frame.back() = 0;
            // The checksum is made to fit in both rounds, so the longer frame can fail only by its
            // length.
            frame.back() = Checksum(frame.data(), frame.size() - 1);
            Bytes enc = Encode(frame);
            uint8_t buffer[kBufferSize];
            Message m;
            Result r = DecodeFrame(enc.data(), enc.size(), buffer, m);
            if (extra) {
                EXPECT_EQ(r, kMalformedFrame);
                continue;
            }
            ASSERT_EQ(r, kOk);
            EXPECT_EQ(m.length, kMaxData - addressBytes);
            Bytes wire = Wire(m);
            ASSERT_FALSE(wire.empty());
            Message back;
            // The last wire byte is the end byte, which the collector normally strips and
            // DecodeFrame does not expect.
            EXPECT_EQ(DecodeFrame(wire.data(), wire.size() - 1, buffer, back), kOk);
            EXPECT_EQ(back.length, m.length);
        }
    }
}

TEST(SpfFrame, DeviceErrorTable) {
    for (int b = 0; b < 256; ++b) {
        // Bytes outside the two known ranges give 1. 0x01 to 0x0B become 30 to 40, and 0x81 to
        // 0x89 become 41 to 49.
        int expected = 1;
        if (b == 0) expected = 0;
        if (b >= 0x01 && b <= 0x0B) expected = 29 + b;
        if (b >= 0x81 && b <= 0x89) expected = 41 + b - 0x81;
        EXPECT_EQ(DeviceErrorResult(static_cast<uint8_t>(b)), expected) << b;
    }
    // Plain numbers beside the computed ones, so that a slip in the formula above cannot hide.
    EXPECT_EQ(DeviceErrorResult(0x0B), 40);
    EXPECT_EQ(DeviceErrorResult(0x06), 35);
    EXPECT_EQ(DeviceErrorResult(0x89), 49);
}

class SerialStream : public ::testing::TestWithParam<std::vector<size_t>> {};

TEST_P(SerialStream, SkipsNoiseAndResynchronises) {
    Bytes a = Wire(MakeMessage(0x82, {}, {0xA1, 0x00, 0xA2}));
    Bytes b = Wire(MakeMessage(0x82, {}, {0xB1}));
    Bytes c = Wire(MakeMessage(0x82, {}, Bytes(251, 0x00)));  // the longest frame
    Bytes stream;
    auto add = [&](const Bytes& x) { stream.insert(stream.end(), x.begin(), x.end()); };
    // End bytes with nothing before them must not count as frames.
    add({0x00, 0x00});
    add(a);
    add({0x11, 0x00, 0x11, 0x22, 0x00});  // one- and two-byte fragments
    add(Bytes(300, 0x5A));                 // garbage without an end byte ...
    add(b);                                // ... swallows the next frame
    add(c);
    add(a);
    auto got = Receive(stream, GetParam());
    // The survivors are a, c and a. The garbage overruns the collector, which then discards up to
    // the next end byte, and that is the one closing b.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(kOk, Bytes{0xA1, 0x00, 0xA2}));
    EXPECT_EQ(got[1], std::make_pair(kOk, Bytes(251, 0x00)));
    EXPECT_EQ(got[2], std::make_pair(kOk, Bytes{0xA1, 0x00, 0xA2}));
}

std::vector<size_t> RandomChunks() {
    std::mt19937 rng(42);
    std::vector<size_t> sizes(50);
    // Sizes from 1 to 40, the same on each run because of the fixed seed.
    for (auto& s : sizes) s = 1 + rng() % 40;
    return sizes;
}

// From single bytes to the whole stream at once: 100000 is more than the stream holds and is cut
// to what is left.
INSTANTIATE_TEST_SUITE_P(Chunks, SerialStream,
                         ::testing::Values(std::vector<size_t>{1}, std::vector<size_t>{7}, RandomChunks(),
                                           std::vector<size_t>{100000}));

TEST(SerialCollector, FrameEndingExactlyAtTheBufferEndIsKept) {
    // 255 encoded bytes and the end byte fill the 256-byte buffer.
    Bytes frame(254, 0x01);
    // No byte of this frame is zero, as its checksum comes to 0x82, so it is stuffed as one full
    // block: code 0xFF and 254 bytes. A message could not hold it; only the collector is tested
    // here.
    frame[0] = 0x82;
    frame.back() = 0;
    frame.back() = Checksum(frame.data(), frame.size() - 1);
    Bytes enc = Encode(frame);
    ASSERT_EQ(enc.size(), 255u);
    SerialCollector collector;
    bool done = false;
    for (uint8_t byte : enc) ASSERT_FALSE(collector.Push(byte));
    done = collector.Push(0);
    EXPECT_TRUE(done);
    EXPECT_EQ(collector.EncodedSize(), 255u);
    // A full buffer must not be taken for an overrun when the end byte is the one that fills it.
    EXPECT_FALSE(collector.Discarding());
}

}  // namespace
