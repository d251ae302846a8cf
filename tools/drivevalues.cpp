/*
 * Builds the bytes a simulated running drive answers with: single values, 60-byte parameter
 * records and 60-byte MMI records. The contents sit in constant tables of plain rows, and three
 * public functions turn the rows into bytes afresh on each call, so nothing is shared or changed
 * between calls. Single values become a group-and-table id with one to four bytes. Both kinds of
 * record start from a zeroed buffer, into which small helpers write packed bits, fixed-width texts
 * and four-byte numbers at fixed offsets. The two kinds share the offsets but not the number
 * format: MMI numbers are integers, parameter numbers are floats except for an address.
 */
#include "tools/drivevalues.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace drivepeer {
namespace {

// The drive keeps its texts in ISO 8859-1; the tables below are written in
// UTF-8 and brought to the drive's bytes here (only the first 256 code
// points occur).
std::string Latin1(const char* utf8) {
    std::string out;
    // Read as unsigned bytes: where plain char is signed, no byte could compare as 0xC0 or above
    // and the umlauts would pass through undecoded.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        // A lead byte gives the upper bits and its follower the lower six: "ä" is C3 A4, so 3 << 6
        // | 0x24 = 0xE4. The test of p[1] keeps a lead byte at the end of the text from taking the
        // terminator as its follower and the loop from running past it.
        if (*p >= 0xC0 && p[1]) {
            out.push_back(static_cast<char>((*p & 0x1F) << 6 | (p[1] & 0x3F)));
            // Steps over the follower, which the loop would otherwise copy as a character of its
            // own.
            ++p;
        } else {
            out.push_back(static_cast<char>(*p));
        }
    }
    return out;
}

// Copies the float as the host stores it. On a little-endian host this matches the byte order of
// Word: 35.0f is 0x420C0000 and gives 00 00 0C 42.
Bytes Float(float value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Low byte first whatever the host's order: 0x047F gives 7F 04 00 00.
Bytes Word(uint32_t value) { return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)}; }

// Overwrites in place and checks no bounds, so offset plus size must stay within the record. The
// last number of a record, four bytes at 56, ends exactly at 60.
void Put(Bytes& record, size_t offset, const Bytes& bytes) {
    std::memcpy(record.data() + offset, bytes.data(), bytes.size());
}

// Cuts the text to the field and leaves the rest as the zeroes the record was created with. A text
// that fills its field has no terminator: "Grundeinstellung" takes all 16 bytes. The length counts
// after conversion, so an umlaut costs one byte.
void PutText(Bytes& record, size_t offset, size_t size, const char* utf8) {
    const std::string text = Latin1(utf8);
    std::memcpy(record.data() + offset, text.data(), std::min(size, text.size()));
}

struct ActualValue {
    uint16_t table;
    float value;
};

// Group 6, a float each: a drive running its motor at 35 Hz.
constexpr ActualValue kActualValues[] = {
    {73, 35.0f},  {74, 283.0f}, {75, 1.42f},   {76, 38.5f},   {77, 565.0f},  {78, 35.0f},   {96, 401.0f},
    {97, 512.0f}, {98, 0.91f},  {100, 455.0f}, {101, 4.38f},  {102, 44.2f},  {104, 34.1f},  {106, 0.0f},
    {107, 60.0f}, {138, 7.0f},  {139, 4.6f},   {144, 6.8f},   {145, 12.4f},  {158, 994.0f}, {166, 1.41f},
    {167, 1.43f}, {168, 1.42f}, {170, 283.1f}, {171, 282.7f}, {172, 283.4f}, {184, 0.79f},  {198, 1234.5f},
};

// Serves the one-byte values too; DriveValues then keeps only the low eight bits of the value.
struct WordValue {
    uint16_t table;
    uint32_t value;
};

// Group 7: the drive state (3, running), the error and state words with
// error 3 stored, the control and status words, counters and the bus.
constexpr WordValue kWordValues[] = {
    {88, 3},    {117, 0x4}, {118, 0}, {119, 0}, {141, 0},      {152, 0x047F}, {165, 0x5},
    {169, 0x2}, {176, 412}, {177, 3}, {178, 1}, {185, 0x0637}, {193, 3},      {194, 1},
};

// Group 20: one byte, the node address.
constexpr WordValue kByteValues[] = {{209, 1}};

// Tables 10 to 29 hold further float actual values: the table number plus
// a half, as the value-read tests expect them.
constexpr uint16_t kCountingValuesFirst = 10;
// Inclusive, so tables 10 to 29 answer 10.5 to 29.5. The range must stay clear of the tables in
// kActualValues, which start at 73, or an id would be listed twice.
constexpr uint16_t kCountingValuesLast = 29;

// The group goes above the 16-bit table number: group 6, table 73 becomes 0x00060049.
constexpr uint32_t kActualValueGroup = 6 << 16;
constexpr uint32_t kWordValueGroup = 7 << 16;
constexpr uint32_t kByteValueGroup = 20 << 16;

constexpr size_t kRecordSize = 60;
// The highest number that fits the five group bits of a record's first word.
constexpr uint8_t kGroupNameGroup = 31;

// One row becomes one record in ParameterRecord. The numbers are floats whatever the parameter
// means, selections and switches included.
struct Parameter {
    // Also the key in ParameterRecords; the record itself has room for ten bits of it, so it must
    // stay below 0x400.
    uint16_t index;
    uint8_t ucsel;
    uint8_t group;  // 31: the record names parameter group `value`
    uint8_t groupIndex;
    uint8_t readLevel;
    uint8_t writeLevel;
    const char* deviceName;  // the drive's own language (German)
    const char* userName;    // English
    const char* unit;        // "ipv4": value and limits are 32-bit numbers
    float lo;
    float hi;
    // Stored at offset 52, just before the value at 56. "AI 1 minimum" is the row where the two
    // differ (20 and 0), so a reader that takes the wrong offset shows up there.
    float value2;
    float value;
};

// The parameters of the drive, by filter group: 1 basic settings, 2 inputs,
// 3 outputs, 4 fieldbus, 5 process controller, 6 protection, 7 device,
// 33 motor data, 34 motor control, 61 identification (ucsel 1, groups 1,
// 2 and 29); then the records that name those groups.
const Parameter kParameters[] = {
    {0x001, 0, 1, 1, 2, 2, "Maximalfrequenz", "Max frequency", "Hz", 0, 400, 50, 50},
    {0x002, 0, 1, 2, 2, 2, "Minimalfrequenz", "Min frequency", "Hz", 0, 400, 0, 0},
    {0x005, 0, 1, 3, 2, 2, "Startquelle", "Start source", "", 0, 5, 1, 1},
    {0x007, 0, 1, 4, 2, 2, "Sollwertquelle", "Setpoint source", "", 0, 6, 1, 1},
    {0x008, 0, 1, 5, 2, 2, "Sollwertquelle 2", "Setpoint src 2", "", 0, 6, 0, 0},
    {0x009, 0, 1, 6, 2, 2, "Hochlaufzeit", "Ramp up time", "s", 0.1f, 3600, 3, 3},
    {0x00A, 0, 1, 7, 2, 2, "Tieflaufzeit", "Ramp down time", "s", 0.1f, 3600, 3, 3},
    {0x08A, 0, 1, 8, 2, 2, "Datensatz", "Data set", "", 1, 3, 1, 1},
    {0x019, 0, 2, 1, 2, 2, "AE 1 Modus", "AI 1 mode", "", 1, 2, 1, 1},
    {0x01A, 0, 2, 2, 2, 2, "AE 1 Minimum", "AI 1 minimum", "%", 0, 100, 20, 0},
    {0x01B, 0, 2, 3, 2, 2, "AE 1 Maximum", "AI 1 maximum", "%", 0, 100, 100, 100},
    {0x022, 0, 2, 4, 2, 2, "AE 2 Modus", "AI 2 mode", "", 1, 2, 2, 2},
    {0x023, 0, 2, 5, 2, 2, "AE 2 Minimum", "AI 2 minimum", "%", 0, 100, 20, 20},
    {0x024, 0, 2, 6, 2, 2, "AE 2 Maximum", "AI 2 maximum", "%", 0, 100, 100, 100},
    {0x029, 0, 2, 7, 2, 2, "Drehrichtung", "Reverse input", "", 0, 5, 2, 2},
    {0x035, 0, 2, 8, 2, 2, "Fehlerquittung", "Fault reset", "", 0, 5, 3, 3},
    {0x030, 0, 3, 1, 2, 2, "Relais 1", "Relay 1", "", 0, 3, 1, 1},
    {0x031, 0, 3, 2, 2, 2, "Relais 2", "Relay 2", "", 0, 3, 3, 3},
    {0x032, 0, 3, 3, 2, 2, "AA 1 Funktion", "AO 1 function", "", 0, 3, 1, 1},
    {0x040, 0, 4, 1, 2, 3, "Busadresse", "Bus address", "", 1, 247, 1, 1},
    {0x041, 0, 4, 2, 2, 3, "Baudrate", "Baud rate", "", 0, 4, 2, 2},
    {0x042, 0, 4, 3, 2, 3, "IP-Adresse", "IP address", "ipv4", 0, 0, 0, 0},
    {0x070, 0, 4, 4, 3, 3, "Feldbus Ein 1", "Fieldbus in 1", "", 0, 6, 1, 1},
    {0x071, 0, 4, 5, 3, 3, "Feldbus Ein 2", "Fieldbus in 2", "", 0, 6, 2, 2},
    {0x072, 0, 4, 6, 3, 3, "Feldbus Ein 3", "Fieldbus in 3", "", 0, 6, 0, 0},
    {0x073, 0, 4, 7, 3, 3, "Feldbus Ein 4", "Fieldbus in 4", "", 0, 6, 0, 0},
    {0x074, 0, 4, 8, 3, 3, "Feldbus Ein 5", "Fieldbus in 5", "", 0, 6, 0, 0},
    {0x075, 0, 4, 9, 3, 3, "Feldbus Ein 6", "Fieldbus in 6", "", 0, 6, 0, 0},
    {0x076, 0, 4, 10, 3, 3, "Feldbus Ein 7", "Fieldbus in 7", "", 0, 6, 0, 0},
    {0x077, 0, 4, 11, 3, 3, "Feldbus Ein 8", "Fieldbus in 8", "", 0, 6, 0, 0},
    {0x086, 0, 4, 12, 3, 3, "Feldbus Aus 1", "Fieldbus out 1", "", 0, 8, 1, 1},
    {0x087, 0, 4, 13, 3, 3, "Feldbus Aus 2", "Fieldbus out 2", "", 0, 8, 2, 2},
    {0x088, 0, 4, 14, 3, 3, "Feldbus Aus 3", "Fieldbus out 3", "", 0, 8, 3, 3},
    {0x089, 0, 4, 15, 3, 3, "Feldbus Aus 4", "Fieldbus out 4", "", 0, 8, 0, 0},
    {0x067, 0, 5, 1, 2, 2, "PE 1 Einheit", "PI 1 unit", "", 0, 4, 1, 1},
    {0x068, 0, 5, 2, 2, 2, "PE 1 Minimum", "PI 1 minimum", "", 0, 10000, 0, 0},
    {0x069, 0, 5, 3, 2, 2, "PE 1 Maximum", "PI 1 maximum", "", 0, 10000, 10, 10},
    {0x06A, 0, 5, 4, 2, 2, "PE 2 Einheit", "PI 2 unit", "", 0, 4, 0, 0},
    {0x06B, 0, 5, 5, 2, 2, "PE 2 Minimum", "PI 2 minimum", "", 0, 10000, 0, 0},
    {0x06C, 0, 5, 6, 2, 2, "PE 2 Maximum", "PI 2 maximum", "", 0, 10000, 100, 100},
    {0x0E0, 0, 5, 7, 2, 2, "PID Freigabe", "PID enable", "", 0, 1, 0, 0},
    {0x0E1, 0, 5, 8, 2, 2, "PID Verstärkung", "PID gain", "", 0, 100, 1, 1},
    {0x0E2, 0, 5, 9, 2, 2, "PID Integralzeit", "PID reset time", "s", 0, 1000, 2, 2},
    {0x0C8, 0, 6, 1, 2, 3, "Stromgrenze", "Current limit", "%", 0, 200, 150, 150},
    {0x0C9, 0, 6, 2, 2, 3, "Motorüberlast", "Motor overload", "%", 0, 150, 110, 110},
    {0x0F0, 0, 7, 1, 2, 2, "Tastensperre", "Keypad lock", "", 0, 1, 0, 0},
    {0x101, 0, 7, 2, 2, 5, "DE", "Drive language", "", 0, 1, 1, 1},
    {0x144, 1, 1, 1, 2, 2, "Nennspannung", "Rated voltage", "V", 0, 690, 400, 400},
    {0x146, 1, 1, 2, 2, 2, "Nennstrom", "Rated current", "A", 0, 500, 1.8f, 1.8f},
    {0x147, 1, 1, 3, 2, 2, "Nennleistung", "Rated power", "W", 0, 200000, 750, 750},
    {0x148, 1, 1, 4, 2, 2, "Leistungsfaktor", "Power factor", "", 0.5f, 1, 0.82f, 0.82f},
    {0x149, 1, 1, 5, 2, 2, "Nenndrehzahl", "Rated speed", "rpm", 0, 24000, 1420, 1420},
    {0x14A, 1, 1, 6, 2, 2, "Nennfrequenz", "Rated frequency", "Hz", 10, 400, 50, 50},
    {0x16E, 1, 2, 1, 2, 2, "Regelverfahren", "Control mode", "", 10, 30, 10, 10},
    {0x170, 1, 2, 2, 2, 2, "Motortyp", "Motor type", "", 1, 2, 1, 1},
    {0x16F, 1, 2, 3, 2, 2, "Startstrom", "Start current", "%", 0, 200, 100, 100},
    {0x173, 1, 29, 1, 2, 3, "Statorwiderstand", "Stator resist.", "Ohm", 0, 100, 4.35f, 4.35f},
    {0x174, 1, 29, 2, 2, 3, "Induktivität", "Inductance", "mH", 0, 1000, 32, 32},
    {0x1C1, 0, kGroupNameGroup, 1, 2, 5, "Grundeinstellung", "Basic settings", "", 0, 30, 1, 1},
    {0x1C2, 0, kGroupNameGroup, 2, 2, 5, "Eingänge", "Inputs", "", 0, 30, 2, 2},
    {0x1C3, 0, kGroupNameGroup, 3, 2, 5, "Ausgänge", "Outputs", "", 0, 30, 3, 3},
    {0x1C4, 0, kGroupNameGroup, 4, 2, 5, "Feldbus", "Fieldbus", "", 0, 30, 4, 4},
    {0x1C5, 0, kGroupNameGroup, 5, 2, 5, "Prozessregler", "Process control", "", 0, 30, 5, 5},
    {0x1C6, 0, kGroupNameGroup, 6, 2, 5, "Schutzfunktionen", "Protection", "", 0, 30, 6, 6},
    {0x1C7, 0, kGroupNameGroup, 7, 2, 5, "Gerät", "Device", "", 0, 30, 7, 7},
    {0x1C8, 1, kGroupNameGroup, 8, 2, 5, "Motordaten", "Motor data", "", 0, 30, 1, 1},
    {0x1C9, 1, kGroupNameGroup, 9, 2, 5, "Motorregelung", "Motor control", "", 0, 30, 2, 2},
    {0x1CA, 1, kGroupNameGroup, 10, 2, 5, "Identifikation", "Identification", "", 0, 30, 29, 29},
};

// The drive's fieldbus address, 192.168.0.10: the top bit set, so that a
// reader that takes it for a signed number goes wrong.
constexpr uint32_t kIpAddress = 0xC0A8000Au;

// Lays out one row. Offsets: 0 packed word, 2 levels, 3 index within the group, 4 and 20 the
// names, 36 the unit, then four numbers from 44 on.
Bytes ParameterRecord(const Parameter& p) {
    Bytes record(kRecordSize, 0);
    // Index in bits 0 to 9, group in bits 10 to 14, ucsel in bit 15. "Rated voltage" (0x144, ucsel
    // 1, group 1) gives 0x144 | 0x400 | 0x8000 = 0x8544, stored as 44 85.
    const uint16_t word = static_cast<uint16_t>((p.index & 0x3FF) | (p.group & 0x1F) << 10 | (p.ucsel & 1) << 15);
    record[0] = static_cast<uint8_t>(word);
    record[1] = static_cast<uint8_t>(word >> 8);
    // Three bits for each level: read 2 and write 5 give 2 | 5 << 3 = 0x2A.
    record[2] = static_cast<uint8_t>((p.readLevel & 7) | (p.writeLevel & 7) << 3);
    record[3] = p.groupIndex;
    PutText(record, 4, 16, p.deviceName);
    PutText(record, 20, 16, p.userName);
    PutText(record, 36, 8, p.unit);
    // The unit text is already in the record, so a reader can tell this form by it. The row's own
    // limits and values are ignored here.
    if (std::strcmp(p.unit, "ipv4") == 0) {
        // The limits of an address are the whole 32-bit range.
        Put(record, 44, Float(0.0f));
        // A float cannot hold 4294967295 exactly; it rounds to 4294967296, so the stored limit
        // lies one above the highest address.
        Put(record, 48, Float(4294967295.0f));
        // The address goes in as an integer, unlike the limits: floats of this size are 256 apart,
        // so the last part, 10, would be lost.
        Put(record, 52, Word(kIpAddress));
        Put(record, 56, Word(kIpAddress));
        return record;
    }
    Put(record, 44, Float(p.lo));
    Put(record, 48, Float(p.hi));
    Put(record, 52, Float(p.value2));
    Put(record, 56, Float(p.value));
    return record;
}

// The counterpart of Parameter for MMI records, with integer limits and values; def goes to offset
// 52 and value to 56.
struct MmiEntry {
    uint16_t index;
    const char* deviceName;
    const char* userName;
    uint32_t lo, hi, def, value;
};

// In each row the value differs from def, so mixing up the two fields is visible.
constexpr MmiEntry kMmiEntries[] = {
    {0, "Sprache", "Language", 0, 1, 0, 1},
    {1, "Kontrast", "Contrast", 0, 10, 5, 7},
    {2, "Startanzeige", "Start display", 0, 5, 0, 2},
};

// Takes the place of the parameter group in the first word: 14 << 10 is 0x3800.
constexpr uint8_t kMmiGroup = 14;

}  // namespace

// Joins the value tables without sorting. The order by table number that the header promises rests
// on the rows being written in ascending order and on the counting values, which have the lowest
// group 6 numbers, coming first.
std::vector<DriveValue> DriveValues() {
    std::vector<DriveValue> values;
    for (uint16_t t = kCountingValuesFirst; t <= kCountingValuesLast; ++t)
        values.push_back({kActualValueGroup | t, Float(static_cast<float>(t) + 0.5f)});
    for (const ActualValue& v : kActualValues) values.push_back({kActualValueGroup | v.table, Float(v.value)});
    for (const WordValue& v : kWordValues) values.push_back({kWordValueGroup | v.table, Word(v.value)});
    // The braces make a single byte that holds the value; parentheses would take the number as a
    // length.
    for (const WordValue& v : kByteValues)
        values.push_back({kByteValueGroup | v.table, Bytes{static_cast<uint8_t>(v.value)}});
    return values;
}

// Keyed by index alone, without ucsel: two rows with the same index would leave only the later
// one, even if their ucsel differed.
std::map<uint16_t, Bytes> ParameterRecords() {
    std::map<uint16_t, Bytes> records;
    for (const Parameter& p : kParameters) records[p.index] = ParameterRecord(p);
    return records;
}

std::map<uint16_t, Bytes> MmiRecords() {
    std::map<uint16_t, Bytes> records;
    for (const MmiEntry& m : kMmiEntries) {
        Bytes record(kRecordSize, 0);
        // The index is not masked here, so one of 1024 or more would spill into the group bits.
        // Index 1 gives 0x3801, stored as 01 38.
        const uint16_t word = static_cast<uint16_t>(m.index | kMmiGroup << 10);
        record[0] = static_cast<uint8_t>(word);
        record[1] = static_cast<uint8_t>(word >> 8);
        // Read and write level 2, packed as in ParameterRecord. Byte 3 and the unit field are left
        // zero.
        record[2] = 2 | 2 << 3;
        PutText(record, 4, 16, m.deviceName);
        PutText(record, 20, 16, m.userName);
        Put(record, 44, Word(m.lo));
        Put(record, 48, Word(m.hi));
        Put(record, 52, Word(m.def));
        Put(record, 56, Word(m.value));
        records[m.index] = record;
    }
    return records;
}

}  // namespace drivepeer
