#pragma once
// Integer arithmetic without overflow, bit fields in 64-bit words, and the
// simple rounding and power helpers shared by the whole program.

#include <cstdint>

namespace mv {

// --- integers ------------------------------------------------------------

int64_t AbsInt64(int64_t x);                  // INT64_MIN stays itself
uint64_t AbsDiffInt64(int64_t a, int64_t b);  // exact for every pair
uint64_t AbsDiffUInt64(uint64_t a, uint64_t b);
int64_t MaxInt64(int64_t a, int64_t b);
int64_t MinInt64(int64_t a, int64_t b);
uint64_t MaxUInt64(uint64_t a, uint64_t b);
uint64_t MinUInt64(uint64_t a, uint64_t b);
int SignInt64(int64_t x);
int64_t SignInt64AsInt64(int64_t x);
int SignUInt64(uint64_t x);

// --- bits (bit 0 is the least significant) -------------------------------

// Two's complement of width n (2..63) taken from the low n bits of x. The
// flag is set when the dropped upper bits were not a plain sign extension;
// other widths return x and leave the flag alone.
int64_t SignExtend(uint32_t n, bool* overflow, uint64_t x);
int64_t SignExtend(uint32_t n, uint64_t x);

uint64_t LowMask(uint64_t n, uint32_t shift);
bool TestBit(uint64_t x, uint32_t n);
uint64_t ExtractBits(uint32_t shift, uint32_t width, uint64_t x);
bool SetBit(uint64_t* word, uint32_t n, bool on);
bool InsertBits(uint64_t* word, uint32_t pos, uint32_t width, uint64_t v);
uint64_t MergeBits(uint64_t a, uint64_t b, uint64_t mask);

int PopCount(uint64_t x);
int CountZeroBits(uint64_t x);
bool Parity(uint64_t x);
bool IsPowerOfTwo(uint64_t x);
uint64_t HighestPowerOfTwo(uint64_t x, uint64_t dflt);
uint64_t LowestSetBit(uint64_t x, uint64_t dflt);
int CountTrailingZeros(uint64_t x, int dflt);
int Log2Floor(uint64_t x, int dflt);

uint8_t ReverseBits8(uint8_t b);
uint64_t ReverseBits64(uint64_t x);
uint64_t ReverseNibbles64(uint64_t x);
uint64_t ByteSwap64(uint64_t x);
uint64_t ReverseWords64(uint64_t x);
uint64_t SwapHalves64(uint64_t x);

// --- rounding and powers -------------------------------------------------

double Pow10(int32_t n);
double CubeRoot(double x);   // NaN for negative x, as pow gives it
float CubeRootF(float x);
double RoundHalfUp(double x);
double RoundToSignificant7(float x);

}  // namespace mv
