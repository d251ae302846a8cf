/*
 * Moves bytes and numbers in and out of the transfer buffer, bounded by both the length byte and
 * the 250-byte data area. Nothing here raises the length, so the caller has to set it before
 * SetFloat or SetDword can succeed.
 */
#include "comm/spfdatabuffer.h"

#include "comm/spfdatatypes.h"

#include <cstring>

namespace SPF {

void DataBuffer::Fill(uint8_t value) {
    length = 0;
    std::memset(data, value, kDataSize);
}

bool DataBuffer::Equals(const DataBuffer& other) const {
    // The length byte can hold up to 255, so the comparison is capped at the 250 bytes that exist.
    return length == other.length && std::memcmp(data, other.data, length <= kDataSize ? length : kDataSize) == 0;
}

int32_t DataBuffer::CopyOut(void* destination, size_t n) const {
    if (!destination || n > length || n > kDataSize)
        return ErrShortAnswer;
    std::memcpy(destination, data, n);
    return 0;
}

int32_t DataBuffer::CopyIn(const void* source, size_t n) {
    if (!source || n > kDataSize)
        return ErrShortAnswer;
    std::memcpy(data, source, n);
    return 0;
}

uint16_t DataBuffer::GetWord(size_t i) const {
    // Index 124 is the last word that fits (bytes 248 and 249), and reading it needs a length of
    // 250.
    if (2 * i > 248 || 2 * i + 2 > length)
        return 0;
    return static_cast<uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
}

uint32_t DataBuffer::GetDword(size_t i) const {
    if (4 * i > 246 || 4 * i + 4 > length)
        return 0;
    uint32_t v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
}

float DataBuffer::GetFloat(size_t i, float defaultValue) const {
    if (4 * i > 246 || 4 * i + 4 > length)
        return defaultValue;
    float v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
}

bool DataBuffer::SetFloat(size_t i, float value) {
    if (4 * i > 246 || 4 * i + 4 > length)
        return false;
    std::memcpy(data + 4 * i, &value, 4);
    return true;
}

bool DataBuffer::SetDword(uint32_t value) {
    if (length < 4)
        return false;
    std::memcpy(data, &value, 4);
    return true;
}

}  // namespace SPF
