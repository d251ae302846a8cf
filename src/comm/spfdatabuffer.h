#pragma once

// The transfer buffer of every SPF table and page request: a length byte
// and 250 data bytes. The binding hands the library its two halves.
// Multi-byte numbers are little-endian.

#include <cstddef>
#include <cstdint>

namespace SPF {

struct DataBuffer {
    static constexpr size_t kDataSize = 250;

    uint8_t length = 0;
    uint8_t data[kDataSize] = {};

    void Clear() { Fill(0); }
    void Fill(uint8_t value);
    bool Equals(const DataBuffer& other) const;
    // 4200 for a missing pointer or more bytes than the length (CopyOut)
    // or the data area (CopyIn); CopyIn leaves the length to the caller.
    int32_t CopyOut(void* destination, size_t n) const;
    int32_t CopyIn(const void* source, size_t n);

    // Values at word (dword, float) index i; 0 (or the default) when they
    // lie beyond the length.
    uint16_t GetWord(size_t i) const;
    uint32_t GetDword(size_t i) const;
    float GetFloat(size_t i, float defaultValue) const;
    bool SetFloat(size_t i, float value);
    bool SetDword(uint32_t value);
};
static_assert(sizeof(DataBuffer) == 251, "the library writes into the two halves of one block");

}  // namespace SPF
