/*
 * Stateless integer, bit and rounding helpers. Shift counts and widths that C++ leaves undefined
 * are caught before the shift, so such calls give 0, false, all ones or the unchanged input. The
 * reversal functions build on one another: swapped halves lead to swapped bytes, then nibbles,
 * then bits, each step exchanging smaller neighbours. Searches for a set bit take a default that
 * is returned for zero.
 */
#include "core/bithelpers.h"

#include <bit>
#include <cmath>

namespace mv {

int64_t AbsInt64(int64_t x) {
    // Through unsigned arithmetic, so INT64_MIN wraps to itself instead of
    // being undefined.
    uint64_t u = static_cast<uint64_t>(x);
    return x < 0 ? static_cast<int64_t>(0 - u) : x;
}

// The true distance can exceed INT64_MAX: from INT64_MIN to INT64_MAX it is 2^64 - 1, which only
// the unsigned result holds.
uint64_t AbsDiffInt64(int64_t a, int64_t b) {
    uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
    return a >= b ? ua - ub : ub - ua;  // modulo 2^64 this is exact
}

uint64_t AbsDiffUInt64(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }
int64_t MaxInt64(int64_t a, int64_t b) { return a >= b ? a : b; }
int64_t MinInt64(int64_t a, int64_t b) { return a <= b ? a : b; }
uint64_t MaxUInt64(uint64_t a, uint64_t b) { return a >= b ? a : b; }
uint64_t MinUInt64(uint64_t a, uint64_t b) { return a <= b ? a : b; }
int SignInt64(int64_t x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }
int64_t SignInt64AsInt64(int64_t x) { return SignInt64(x); }
int SignUInt64(uint64_t x) { return x != 0 ? 1 : 0; }

// The flag is set but never cleared here, so the caller must start it at false and can gather
// several calls in it. With n = 8, 0xFF80 has bit 7 set and gives -128, but flags overflow because
// the bits above are not all ones up to bit 63.
int64_t SignExtend(uint32_t n, bool* overflow, uint64_t x) {
    if (n < 2 || n > 63)
        return static_cast<int64_t>(x);
    const uint64_t lowMask = (uint64_t{1} << n) - 1;
    const uint64_t low = x & lowMask;
    const uint64_t upper = x & ~lowMask;
    if (x & (uint64_t{1} << (n - 1))) {
        if (overflow && upper != 0 && upper != ~lowMask)
            *overflow = true;
        return static_cast<int64_t>(low | ~lowMask);
    }
    if (overflow && upper != 0)
        *overflow = true;
    return static_cast<int64_t>(low);
}

int64_t SignExtend(uint32_t n, uint64_t x) { return SignExtend(n, nullptr, x); }

// n = 4 with shift 8 gives 0xF00. A width of 64 or more is tested first and yields all ones
// whatever the shift.
uint64_t LowMask(uint64_t n, uint32_t shift) {
    if (n == 0)
        return 0;
    if (n >= 64)
        return ~uint64_t{0};
    if (shift >= 64)
        return 0;
    return ((uint64_t{1} << n) - 1) << shift;
}

bool TestBit(uint64_t x, uint32_t n) { return n < 64 && ((x >> n) & 1u); }

uint64_t ExtractBits(uint32_t shift, uint32_t width, uint64_t x) {
    if (width == 0 || shift >= 64)
        return 0;
    // Shift 4 and width 8 take 0xBC out of 0xABCD. From width 64 on the mask is skipped, as
    // shifting by 64 is undefined.
    x >>= shift;
    return width >= 64 ? x : x & ((uint64_t{1} << width) - 1);
}

bool SetBit(uint64_t* word, uint32_t n, bool on) {
    if (!word || n >= 64)
        return false;
    const uint64_t bit = uint64_t{1} << n;
    *word = on ? (*word | bit) : (*word & ~bit);
    return true;
}

bool InsertBits(uint64_t* word, uint32_t pos, uint32_t width, uint64_t v) {
    // The sum is 64-bit so that a huge width cannot wrap past the test. Position 60 takes width 4
    // (last bit 63) but not 5. On any refusal, also of a value too wide for the field, the word
    // stays untouched.
    if (!word || pos > 63 || width == 0 || uint64_t{pos} + width - 1 > 63)
        return false;
    if (width < 64 && v >= (uint64_t{1} << width))
        return false;
    const uint64_t mask = LowMask(width, pos);
    *word = (*word & ~mask) | ((v << pos) & mask);
    return true;
}

uint64_t MergeBits(uint64_t a, uint64_t b, uint64_t mask) { return (a & ~mask) | (b & mask); }

int PopCount(uint64_t x) { return std::popcount(x); }
int CountZeroBits(uint64_t x) { return 64 - std::popcount(x); }
bool Parity(uint64_t x) { return std::popcount(x) & 1; }
bool IsPowerOfTwo(uint64_t x) { return std::has_single_bit(x); }
uint64_t HighestPowerOfTwo(uint64_t x, uint64_t dflt) { return x ? std::bit_floor(x) : dflt; }
// Negation flips every bit above the lowest set one, so the AND keeps just that bit: 12 gives 4.
uint64_t LowestSetBit(uint64_t x, uint64_t dflt) { return x ? x & (0 - x) : dflt; }
int CountTrailingZeros(uint64_t x, int dflt) { return x ? std::countr_zero(x) : dflt; }
int Log2Floor(uint64_t x, int dflt) { return x ? 63 - std::countl_zero(x) : dflt; }

// Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
uint8_t ReverseBits8(uint8_t b) {
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    b = static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    return b;
}

uint64_t ReverseBits64(uint64_t x) {
    x = ReverseNibbles64(x);
    x = (x & 0xCCCCCCCCCCCCCCCCull) >> 2 | (x & 0x3333333333333333ull) << 2;
    x = (x & 0xAAAAAAAAAAAAAAAAull) >> 1 | (x & 0x5555555555555555ull) << 1;
    return x;
}

uint64_t ReverseNibbles64(uint64_t x) {
    x = ByteSwap64(x);
    return (x & 0xF0F0F0F0F0F0F0F0ull) >> 4 | (x & 0x0F0F0F0F0F0F0F0Full) << 4;
}

uint64_t ByteSwap64(uint64_t x) {
    x = SwapHalves64(x);
    x = (x & 0xFFFF0000FFFF0000ull) >> 16 | (x & 0x0000FFFF0000FFFFull) << 16;
    return (x & 0xFF00FF00FF00FF00ull) >> 8 | (x & 0x00FF00FF00FF00FFull) << 8;
}

// Reverses the order of the 16-bit words but not the bytes within: 0x1111222233334444 becomes
// 0x4444333322221111.
uint64_t ReverseWords64(uint64_t x) {
    x = SwapHalves64(x);
    return (x & 0xFFFF0000FFFF0000ull) >> 16 | (x & 0x0000FFFF0000FFFFull) << 16;
}

uint64_t SwapHalves64(uint64_t x) { return x >> 32 | x << 32; }

double Pow10(int32_t n) { return std::pow(10.0, n); }
double CubeRoot(double x) { return std::pow(x, 1.0 / 3.0); }
float CubeRootF(float x) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(1.0f / 3.0f))); }
// Halves go towards positive infinity: 2.5 gives 3, -2.5 gives -2.
double RoundHalfUp(double x) { return std::floor(x + 0.5); }

double RoundToSignificant7(float x) {
    // Zero has no finite logarithm to take the decimal exponent from.
    if (x == 0.0f)
        return 0.0;
    const double d = std::floor(std::log10(std::fabs(static_cast<double>(x))));
    // Scales so that seven digits stand before the point: 1234.5678 has d = 3 and m = 1000, is
    // rounded to 1234568 and returned as 1234.568.
    const double m = std::pow(10.0, 6.0 - d);
    return std::floor(x * m + 0.5) / m;
}

}  // namespace mv
