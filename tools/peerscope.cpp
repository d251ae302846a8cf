// The drive peer's scope table: a write of table 1 stores the request's
// entries (the default table write keeps them as table 1); a read answers
// one 32-bit word per entry, the first four bytes of the entry's table
// (zeros where the table is missing or shorter). The request is padded with
// zeros, and table 0 is never an entry, so the entries end at the first 0.

#include "tools/drivepeer.h"

#include <cstring>

namespace drivepeer {

Reply ScopeTableRead(const Request& r, DriveState& s) {
    Bytes answer;
    auto request = s.tables.find(1);
    if (request != s.tables.end()) {
        for (uint8_t entry : request->second) {
            if (entry == 0)
                break;
            auto table = s.tables.find(entry);
            for (size_t i = 0; i < 4; ++i)
                answer.push_back(table != s.tables.end() && i < table->second.size() ? table->second[i] : 0);
        }
    }
    return {{AnswerTo(r, r.command, answer), 0}};
}

}  // namespace drivepeer

namespace drivepeer {

namespace {

constexpr uint8_t kAreaInternalScope = 64;
constexpr uint32_t kBufferBytes = 8000;
constexpr uint32_t kStateRunning = 3;
constexpr uint32_t kStatePaused = 4;
constexpr uint32_t kStateDataAvailable = 5;

void PutWord(Bytes& bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

}  // namespace

Reply InternalScopeWrite(const Request& r, DriveState& s) {
    if (s.loginRequired && !s.loggedIn) return ErrorAnswer(0x0B)(r, s);
    Bytes settings(r.data.begin() + 1, r.data.end());
    settings.resize(36, 0);
    DriveState::InternalScope& scope = s.internalScope;
    const bool start = settings[0] == 1;
    const bool pause = settings[4] == 1;
    if (start)
        scope.state = pause ? kStatePaused : kStateRunning;
    else if (scope.state == kStateRunning || scope.state == kStatePaused)
        scope.state = kStateDataAvailable;
    scope.settings = settings;
    return {{AnswerTo(r, r.command, {}), 0}};
}

Reply InternalScopeRead(const Request& r, DriveState& s) {
    // A table set as it stands (a drive's fixed answer) is answered so.
    auto fixed = s.tables.find(r.data.empty() ? 0 : r.data[0]);
    if (fixed != s.tables.end())
        return {{AnswerTo(r, r.command, fixed->second), 0}};
    Bytes answer;
    PutWord(answer, s.internalScope.state);
    PutWord(answer, s.internalScope.memory);
    PutWord(answer, s.internalScope.ringIndex);
    answer.insert(answer.end(), s.internalScope.settings.begin(), s.internalScope.settings.end());
    return {{AnswerTo(r, r.command, answer), 0}};
}

void SetInternalRecording(DriveState& s, const std::vector<std::vector<float>>& buffers, uint32_t ringIndex,
                          uint32_t state) {
    s.internalScope.ringIndex = ringIndex;
    s.internalScope.state = state;
    const uint64_t area = static_cast<uint64_t>(kAreaInternalScope) << 32;
    for (size_t b = 0; b < buffers.size(); ++b)
        for (size_t i = 0; i < buffers[b].size(); ++i) {
            uint32_t word;
            std::memcpy(&word, &buffers[b][i], sizeof word);
            const uint32_t address = s.internalScope.memory + static_cast<uint32_t>(b) * kBufferBytes +
                                     static_cast<uint32_t>(i) * 4;
            for (uint32_t k = 0; k < 4; ++k)
                s.memory[area | (address + k)] = static_cast<uint8_t>(word >> (8 * k));
        }
}

}  // namespace drivepeer
