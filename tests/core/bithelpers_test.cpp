/*
 * Pins down the 64-bit integer, bit-field and rounding helpers at the edges where plain C++
 * operators overflow, shift too far or have no answer. The cases feed in literals and compare
 * exact results, so they also fix the argument order and the value given for zero. Sign extension
 * runs as a parameterized suite, the rest as plain tests. Helpers that change a word through a
 * pointer report refusal by returning false, and the tests reuse one word across calls to show
 * what a refused call leaves behind.
 */
#include "core/bithelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(IntHelpers, AbsoluteValuesAndDistancesNeverOverflow) {
    // The magnitude 2^63 does not fit in int64_t, so the smallest value comes back unchanged and
    // still negative.
    EXPECT_EQ(mv::AbsInt64(kMin), kMin);
    EXPECT_EQ(mv::AbsInt64(-5), 5);
    // The distance is unsigned because the widest one, 2^64 - 1, is twice what int64_t can hold.
    EXPECT_EQ(mv::AbsDiffInt64(kMin, kMax), 18446744073709551615ull);
    EXPECT_EQ(mv::AbsDiffInt64(kMax, kMin), 18446744073709551615ull);
    EXPECT_EQ(mv::AbsDiffInt64(-3, 4), 7u);
    EXPECT_EQ(mv::AbsDiffInt64(-3, -10), 7u);
    EXPECT_EQ(mv::AbsDiffUInt64(3, 10), 7u);
    EXPECT_EQ(mv::SignInt64(kMin), -1);
    EXPECT_EQ(mv::SignInt64AsInt64(0), 0);
    EXPECT_EQ(mv::SignUInt64(~0ull), 1);
}

// One input and its expected result. Overflow means that the bits above the width are neither all
// zero nor all one: 0x1FFFF at width 16 still yields -1 from its low bits, but bit 16 is lost.
struct SignExtendCase {
    uint32_t width;
    uint64_t x;
    int64_t expected;
    bool overflow;
};

class SignExtendTest : public testing::TestWithParam<SignExtendCase> {};

TEST_P(SignExtendTest, GivesTwosComplementOfWidth) {
    const SignExtendCase& c = GetParam();
    bool overflow = false;
    EXPECT_EQ(mv::SignExtend(c.width, &overflow, c.x), c.expected);
    EXPECT_EQ(overflow, c.overflow);
}

// Widths 0 and 1 hand the input back unchanged and without overflow, as 0x123 at width 1 shows.
// 0xFFFFFFFFFFFF8000 is already a sign-extended -32768, so it does not overflow either.
INSTANTIATE_TEST_SUITE_P(Cases, SignExtendTest,
                         testing::Values(SignExtendCase{16, 0xFFFF, -1, false}, SignExtendCase{16, 0x8000, -32768, false},
                                         SignExtendCase{16, 0x1FFFF, -1, true}, SignExtendCase{16, 0x7FFF, 32767, false},
                                         SignExtendCase{8, 0x100, 0, true},
                                         SignExtendCase{16, 0xFFFFFFFFFFFF8000ull, -32768, false},
                                         SignExtendCase{1, 0x123, 0x123, false},
                                         SignExtendCase{64, ~0ull, -1, false}, SignExtendCase{0, 5, 5, false}));

TEST(BitHelpers, MasksAndFieldsHandleEveryWidth) {
    EXPECT_EQ(mv::LowMask(0, 5), 0u);
    // Width comes first, then shift: four ones moved up by four give 0xF0. A width of 64 or more
    // gives all ones even with a shift of 7.
    EXPECT_EQ(mv::LowMask(4, 4), 0xF0u);
    EXPECT_EQ(mv::LowMask(64, 7), ~0ull);
    EXPECT_EQ(mv::LowMask(100, 0), ~0ull);
    EXPECT_EQ(mv::LowMask(3, 64), 0u);
    EXPECT_TRUE(mv::TestBit(1ull << 63, 63));
    EXPECT_FALSE(mv::TestBit(~0ull, 64));
    // Start, width, word: 0xABCD shifted right by 4 is 0xABC, and its low 8 bits are 0xBC. A field
    // running past bit 63 is cut to the bits that exist.
    EXPECT_EQ(mv::ExtractBits(4, 8, 0xABCD), 0xBCu);
    EXPECT_EQ(mv::ExtractBits(60, 64, 0xF000000000000000ull), 0xFu);
    EXPECT_EQ(mv::ExtractBits(64, 8, ~0ull), 0u);
    EXPECT_EQ(mv::ExtractBits(3, 0, ~0ull), 0u);
    // The third argument is the mask: bits 4 to 11 come from the second word and the others from
    // the first, giving 0xF000 | 0x00F0.
    EXPECT_EQ(mv::MergeBits(0xFF00, 0x00FF, 0x0FF0), 0xF0F0u);
}

TEST(BitHelpers, SetAndInsertRefuseBitsOutsideTheWord) {
    uint64_t w = 0;
    EXPECT_TRUE(mv::SetBit(&w, 63, true));
    EXPECT_EQ(w, 1ull << 63);
    EXPECT_FALSE(mv::SetBit(&w, 64, true));
    EXPECT_TRUE(mv::SetBit(&w, 63, false));
    EXPECT_EQ(w, 0u);

    uint64_t f = 0;
    // The value 4 needs three bits and the field has two, so it is refused instead of cut. The
    // later check of f shows that nothing of it got in.
    EXPECT_FALSE(mv::InsertBits(&f, 0, 2, 4));
    EXPECT_TRUE(mv::InsertBits(&f, 62, 2, 3));
    EXPECT_EQ(f, 3ull << 62);
    EXPECT_FALSE(mv::InsertBits(&f, 63, 2, 1));
    EXPECT_FALSE(mv::InsertBits(&f, 64, 1, 0));
    EXPECT_FALSE(mv::InsertBits(&f, 0, 0, 0));
    EXPECT_TRUE(mv::InsertBits(&f, 0, 64, 0x1234));
    EXPECT_EQ(f, 0x1234u);
    // Inserting replaces the field instead of or-ing into it, so writing 0 clears bits 4 to 7 of
    // 0x1234.
    EXPECT_TRUE(mv::InsertBits(&f, 4, 4, 0));
    EXPECT_EQ(f, 0x1204u);
    EXPECT_FALSE(mv::InsertBits(nullptr, 0, 1, 0));
}

TEST(BitHelpers, CountsAndPowersWithDefaultsForZero) {
    EXPECT_EQ(mv::PopCount(0xF0F0), 8);
    EXPECT_EQ(mv::CountZeroBits(0xF0F0), 56);
    EXPECT_TRUE(mv::Parity(7));
    EXPECT_FALSE(mv::Parity(3));
    EXPECT_TRUE(mv::IsPowerOfTwo(1ull << 40));
    EXPECT_FALSE(mv::IsPowerOfTwo(0));
    EXPECT_FALSE(mv::IsPowerOfTwo(6));
    // The second argument is the answer for zero, which has no highest or lowest bit. It is picked
    // to differ from any real result nearby.
    EXPECT_EQ(mv::Log2Floor(1, 99), 0);
    EXPECT_EQ(mv::Log2Floor(0, 99), 99);
    EXPECT_EQ(mv::Log2Floor(~0ull, 99), 63);
    EXPECT_EQ(mv::HighestPowerOfTwo(100, 7), 64u);
    EXPECT_EQ(mv::HighestPowerOfTwo(0, 7), 7u);
    EXPECT_EQ(mv::LowestSetBit(96, 7), 32u);
    EXPECT_EQ(mv::LowestSetBit(0, 7), 7u);
    EXPECT_EQ(mv::CountTrailingZeros(96, 7), 5);
    EXPECT_EQ(mv::CountTrailingZeros(0, 7), 7);
}

TEST(BitHelpers, ReversalsAndSwaps) {
    EXPECT_EQ(mv::ReverseBits8(0x01), 0x80);
    // 10110100 read backwards is 00101101.
    EXPECT_EQ(mv::ReverseBits8(0xB4), 0x2D);
    EXPECT_EQ(mv::ReverseBits64(1), 1ull << 63);
    EXPECT_EQ(mv::ReverseBits64(0x0123456789ABCDEFull), 0xF7B3D591E6A2C480ull);
    EXPECT_EQ(mv::ReverseNibbles64(0x0123456789ABCDEFull), 0xFEDCBA9876543210ull);
    EXPECT_EQ(mv::ByteSwap64(0x0123456789ABCDEFull), 0xEFCDAB8967452301ull);
    EXPECT_EQ(mv::ReverseWords64(0x0123456789ABCDEFull), 0xCDEF89AB45670123ull);
    EXPECT_EQ(mv::SwapHalves64(0x0123456789ABCDEFull), 0x89ABCDEF01234567ull);
}

TEST(RoundingHelpers, PowersRootsAndRounding) {
    EXPECT_EQ(mv::Pow10(3), 1000.0);
    EXPECT_EQ(mv::Pow10(-2), 0.01);
    // Negative input gives NaN here, unlike std::cbrt, which would return -2.
    EXPECT_TRUE(std::isnan(mv::CubeRoot(-8.0)));
    EXPECT_NEAR(mv::CubeRoot(27.0), 3.0, 1e-12);
    EXPECT_NEAR(mv::CubeRootF(8.0f), 2.0f, 1e-6);
    // Halves go towards plus infinity, whereas std::round would give -3.
    EXPECT_EQ(mv::RoundHalfUp(-2.5), -2.0);
    EXPECT_EQ(mv::RoundHalfUp(2.5), 3.0);
    EXPECT_EQ(mv::RoundToSignificant7(0.0f), 0.0);
    EXPECT_NEAR(mv::RoundToSignificant7(123.456789f), 123.4568, 1e-4);
    EXPECT_NEAR(mv::RoundToSignificant7(0.000123456789f), 0.0001234568, 1e-10);
    // Neighbouring floats of this size are 8 apart, hence the wide tolerance.
    EXPECT_NEAR(mv::RoundToSignificant7(-98765432.0f), -98765430.0, 8.0);
    EXPECT_TRUE(std::isnan(mv::RoundToSignificant7(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
