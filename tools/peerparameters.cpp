// Parameter records (table 9) and MMI record writes (table 90) of the drive
// peer. The read form of a combined write-read carries the selector
// {index low, index high, 5}; the write form carries the record itself,
// which names its own index in the low 10 bits of its first word, and for
// parameters a value flag byte after it (5: only the record's text, as a
// language-text write sends it).

#include "tools/drivepeer.h"

#include <algorithm>

namespace drivepeer {
namespace {

constexpr size_t kRecordSize = 60;
constexpr uint8_t kTableRead = 2;
constexpr uint8_t kTableWrite = 3;
constexpr uint8_t kParameterTable = 9;
constexpr uint8_t kMmiTable = 90;

uint16_t RecordIndex(const uint8_t* bytes) { return static_cast<uint16_t>((bytes[0] | bytes[1] << 8) & 0x3FF); }

Reply ReadParameterRecord(const Request& r, DriveState& s) {
    if (r.data.size() < 3) {
        // A plain read of the table, without a selector.
        auto table = s.tables.find(kParameterTable);
        if (table == s.tables.end()) return ErrorAnswer(0x01)(r, s);
        return {{AnswerTo(r, r.command, table->second), 0}};
    }
    auto it = s.parameterRecords.find(static_cast<uint16_t>(r.data[1] | r.data[2] << 8));
    if (it == s.parameterRecords.end()) return ErrorAnswer(0x01)(r, s);
    Bytes record = it->second;
    record.resize(kRecordSize, 0);
    return {{AnswerTo(r, r.command, record), 0}};
}

// Stores what follows the table number (recordBytes of it) under the
// record's own index.
Handler WriteRecord(size_t recordBytes, std::map<uint16_t, Bytes> DriveState::*records) {
    return [recordBytes, records](const Request& r, DriveState& s) {
        if (r.data.size() != 1 + recordBytes) return ErrorAnswer(0x03)(r, s);
        if (s.loginRequired && !s.loggedIn) return ErrorAnswer(0x0B)(r, s);
        Bytes record(r.data.begin() + 1, r.data.end());
        (s.*records)[RecordIndex(record.data())] = record;
        return Reply{{AnswerTo(r, r.command, {}), 0}};
    };
}

// The value flag of a write that carries the record's text (a language
// text) alone: the drive keeps the rest of the record it holds.
constexpr uint8_t kNameFlag = 5;
constexpr size_t kNameOffset = 4;
constexpr size_t kNameSize = 16;

Handler WriteParameterRecord() {
    Handler whole = WriteRecord(kRecordSize + 1, &DriveState::parameterRecords);
    return [whole](const Request& r, DriveState& s) {
        if (r.data.size() != 2 + kRecordSize || r.data.back() != kNameFlag) return whole(r, s);
        if (s.loginRequired && !s.loggedIn) return ErrorAnswer(0x0B)(r, s);
        auto held = s.parameterRecords.find(RecordIndex(r.data.data() + 1));
        if (held == s.parameterRecords.end()) return ErrorAnswer(0x01)(r, s);
        held->second.resize(std::max(held->second.size(), kNameOffset + kNameSize), 0);
        std::copy(r.data.begin() + 1 + kNameOffset, r.data.begin() + 1 + kNameOffset + kNameSize,
                  held->second.begin() + kNameOffset);
        return Reply{{AnswerTo(r, r.command, {}), 0}};
    };
}

}  // namespace

void AddParameterRecordHandlers(HandlerTable& table) {
    table[{kTableRead, {kParameterTable}}] = ReadParameterRecord;
    table[{kTableWrite, {kParameterTable}}] = WriteParameterRecord();
    table[{kTableWrite, {kMmiTable}}] = WriteRecord(kRecordSize, &DriveState::mmiRecords);
}

}  // namespace drivepeer
