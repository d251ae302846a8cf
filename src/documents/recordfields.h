#pragma once

// The numbers of a drive record: little-endian, read and written at byte
// offsets that the caller has checked against the record's size.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recordfields {

inline uint16_t U16(const uint8_t* bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline uint32_t U32(const uint8_t* bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}

// An IEEE single, as the drive sends it.
inline float F32(const uint8_t* bytes, size_t offset) {
    const uint32_t bits = U32(bytes, offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

inline void PutU32(uint8_t* bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutF32(uint8_t* bytes, size_t offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, offset, bits);
}

}  // namespace recordfields
