/*
 * Exercises a growable byte buffer that keeps its length apart from its capacity. The tests check
 * exact capacities, so the growth steps are part of what is fixed here, not just the contents.
 * Appending may replace the storage, so a pointer from GetData should be fetched again after it.
 * Bad offsets, counts and null sources lead to empty or unchanged buffers instead of errors.
 */
#include "core/bytebuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using mv::ByteBuffer;

namespace {
// Copies the used bytes only; spare capacity beyond the length is not compared.
std::vector<uint8_t> Bytes(const ByteBuffer& b) { return {b.GetData(), b.GetData() + b.GetLength()}; }
}  // namespace

TEST(ByteBuffer, SmallAppendsGrowBy128AndLargeOnesMakeRoomForThemselves) {
    ByteBuffer b(10);
    for (int i = 0; i < 10; ++i)
        b += i;
    EXPECT_EQ(b.GetCapacity(), 10);
    b += 10;
    // The eleventh byte no longer fits, so capacity grows by one step: 10 + 128.
    EXPECT_EQ(b.GetCapacity(), 138);
    EXPECT_EQ(b.GetLength(), 11);
    EXPECT_EQ(b.GetByte(10), 10);

    ByteBuffer big(0);
    std::vector<uint8_t> data(300, 7);
    big.Append(data.data(), 300);
    // 300 bytes exceed one step of 128, so room is made for the data plus a step: 300 + 128.
    EXPECT_EQ(big.GetCapacity(), 428);
    EXPECT_EQ(big.GetLength(), 300);

    big.Free();
    EXPECT_EQ(big.GetCapacity(), 0);
    EXPECT_EQ(big.GetData(), nullptr);
    // A freed buffer can be used again and starts from capacity 0.
    big += "abc";
    EXPECT_EQ(big.GetCapacity(), 128);
    EXPECT_EQ(Bytes(big), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST(ByteBuffer, AppendOfNothingDoesNothing) {
    ByteBuffer b(4);
    b.Append(static_cast<const uint8_t*>(nullptr), 5);
    b.Append("xy", 0);
    b.Append("xy", -1);
    EXPECT_EQ(b.GetLength(), 0);
    EXPECT_EQ(b.GetCapacity(), 4);
}

TEST(ByteBuffer, CopiesAreDeepAndKeepOrFitCapacity) {
    ByteBuffer src(200);
    src += "hello";
    ByteBuffer copy(src);
    EXPECT_EQ(copy.GetCapacity(), 200);
    EXPECT_EQ(Bytes(copy), Bytes(src));
    copy.GetData()[0] = 'J';
    EXPECT_EQ(src.GetByte(0), 'h');

    ByteBuffer small(2);
    small = src;
    // Assignment makes a too small target exactly as large as the content, 5 bytes, while the copy
    // constructor took over the capacity of 200.
    EXPECT_EQ(small.GetCapacity(), 5);
    EXPECT_EQ(Bytes(small), Bytes(src));

    ByteBuffer roomy(50);
    roomy = src;
    EXPECT_EQ(roomy.GetCapacity(), 50);
    roomy = roomy;
    EXPECT_EQ(roomy.GetLength(), 5);

    ByteBuffer text("abc");
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_EQ(text.GetCapacity(), 3);
    // The source is the buffer itself, and it must grow from 3 bytes in mid-append, so the old
    // bytes have to survive until they are copied.
    text += text;
    EXPECT_EQ(Bytes(text), (std::vector<uint8_t>{'a', 'b', 'c', 'a', 'b', 'c'}));
}

TEST(ByteBuffer, SlicesClipAndStayEmptyOnBadArguments) {
    ByteBuffer src("0123456789");
    // Capacity is the requested count but at least 128, even where fewer bytes are copied: asking
    // for 300 of 10 bytes reserves 300. Offset 10 is the end of the text and gives an empty slice.
    struct Case {
        int32_t offset, count, capacity;
        const char* bytes;
    } cases[] = {
        {0, 5, 128, "01234"}, {2, 100, 128, "23456789"}, {10, 1, 128, ""},
        {-1, 3, 128, ""},     {3, -1, 128, ""},          {0, 300, 300, "0123456789"},
    };
    for (const Case& c : cases) {
        ByteBuffer s = src.Slice(c.offset, c.count);
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.offset << "," << c.count;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetData()), s.GetLength()), c.bytes);
    }
    ByteBuffer none(0);
    EXPECT_EQ(ByteBuffer(none, 0, 4).GetLength(), 0);
}

TEST(ByteBuffer, LengthTerminatorsAndSums) {
    ByteBuffer b(4);
    std::memcpy(b.GetData(), "wxyz", 4);
    // Bytes written through GetData do not count until the length is set, and the length may not
    // exceed the capacity.
    EXPECT_TRUE(b.SetLength(4));
    EXPECT_FALSE(b.SetLength(5));
    EXPECT_FALSE(b.SetLength(-1));
    EXPECT_EQ(b.GetLength(), 4);
    EXPECT_EQ(b.GetByte(4), 0);
    EXPECT_EQ(b.GetByte(-1), 0);

    // The terminator overwrites the last two bytes instead of being appended, so the length stays
    // 4.
    b.TerminateWide();
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{'w', 'x', 0, 0}));
    b.TerminateNarrow();
    EXPECT_EQ(b.GetByte(3), 0);

    ByteBuffer one(1);
    one.GetData()[0] = 'q';
    // One byte has no room for a wide terminator and is left as it was.
    one.TerminateWide();
    EXPECT_EQ(one.GetLength(), 1);
    EXPECT_EQ(one.GetByte(0), 'q');

    ByteBuffer sum(0);
    sum += 255;
    sum += 1;
    sum += 0x1FF;  // only the low 8 bits count
    // 255 + 1 + 255, so the sum itself is not cut to a byte.
    EXPECT_EQ(sum.GetByteSum(), 511);
    EXPECT_EQ(ByteBuffer(0).GetByteSum(), 0);
}
