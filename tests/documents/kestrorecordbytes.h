#pragma once

// A 60-byte SPF parameter or MMI record written down field by field, as
// the drive sends it: the packed first word, byte 2 (protection levels and
// status), byte 3 (position in the group), three texts of ISO 8859-1 bytes
// zero-padded to 16, 16 and 8 bytes, and four 32-bit numbers as their bit
// patterns.

#include "comm/spfrecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace doctest {

using ByteTable = std::vector<uint8_t>;

struct RecordFields {
    uint16_t word;
    uint8_t levels;
    uint8_t position;
    const char* name;
    const char* text2;
    const char* unit;
    uint32_t n44, n48, n52, n56;
};

inline ByteTable MakeRecordBytes(const RecordFields& f) {
    ByteTable b(SPF::RecordBase::kSize, 0);
    b[0] = static_cast<uint8_t>(f.word);
    b[1] = static_cast<uint8_t>(f.word >> 8);
    b[2] = f.levels;
    b[3] = f.position;
    std::memcpy(b.data() + 4, f.name, std::min<size_t>(16, std::strlen(f.name)));
    std::memcpy(b.data() + 20, f.text2, std::min<size_t>(16, std::strlen(f.text2)));
    std::memcpy(b.data() + 36, f.unit, std::min<size_t>(8, std::strlen(f.unit)));
    const uint32_t numbers[] = {f.n44, f.n48, f.n52, f.n56};
    std::memcpy(b.data() + 44, numbers, sizeof numbers);
    return b;
}

template <typename Record>
Record MakeRecord(const ByteTable& bytes) {
    Record r;
    std::memcpy(r.bytes, bytes.data(), Record::kSize);
    return r;
}

template <typename Record>
ByteTable BytesOf(const Record& r) {
    return ByteTable(r.bytes, r.bytes + Record::kSize);
}

// Bit patterns of the floats the tables use.
inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

}  // namespace doctest
