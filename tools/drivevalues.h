#pragma once

// What the peer's running drive holds besides its identification: the
// values that single-table reads answer (actual values of group 6, 32-bit
// values of group 7, byte values of group 20), its parameter records
// (table 9) and its MMI records (table 90). The program's template
// resources name every one of them; a documents test keeps the two in step.

#include "tools/drivepeer.h"

#include <cstdint>
#include <map>
#include <vector>

namespace drivepeer {

// A value read from one table: the low 16 bits of the native id are the
// table number, the bytes what the table answers.
struct DriveValue {
    uint32_t id;
    Bytes bytes;
};

// Every value of groups 6, 7 and 20 the drive answers, in table order per
// group.
std::vector<DriveValue> DriveValues();
// The 60-byte parameter records by parameter index.
std::map<uint16_t, Bytes> ParameterRecords();
// The 60-byte MMI records by MMI index (31 and 32, the reserved records,
// are not among them).
std::map<uint16_t, Bytes> MmiRecords();

}  // namespace drivepeer
