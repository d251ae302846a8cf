/*
 * Plays a self-commissioning run by the clock, following a plan given in advance. A write to the
 * start table begins the run, and four handlers share its state. No timer drives it: reads of
 * table 88 or of the confirmation table move it on, so the results appear with the first such read
 * after the measuring time. If the plan asks for a confirmation, the run stands still until code
 * 13 is written to the service table.
 */
#include "tools/peerselfcom.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace drivepeer {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kReadTableCommand = 2;
constexpr uint8_t kWriteTableCommand = 3;
constexpr uint8_t kContinueCode = 13;
constexpr uint8_t kStopCode = 12;
constexpr uint32_t kReleasedState = 3;
constexpr uint32_t kMeasuringState = 4;
constexpr uint32_t kFaultState = 5;
constexpr size_t kIdentifiedEntries = 16;

Bytes Word(uint32_t value) { return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)}; }

Bytes Float(float value) {
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

struct Run {
    SelfCommissioningRun plan;
    bool started = false;
    bool finished = false;
    bool waiting = false;    // asking for the confirmation
    bool confirmed = false;  // told to continue
    Clock::time_point start;
    Clock::duration paused{};
    Clock::time_point pauseStart;
};

int ElapsedMs(const Run& run, Clock::time_point now) {
    // While the run waits, its clock stands at pauseStart. Started at 0, halted at 2000 ms and
    // continued at 5000, a run polled at 6000 has measured for 3000 ms.
    const Clock::time_point until = run.waiting ? run.pauseStart : now;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - run.start - run.paused).count());
}

void StoreResults(const Run& run, DriveState& s) {
    Bytes score = Word(run.plan.score);
    for (float f : {run.plan.saliencyRatio, run.plan.harmonics}) {
        Bytes b = Float(f);
        score.insert(score.end(), b.begin(), b.end());
    }
    s.tables[40] = score;
    // Sixteen two-byte numbers, then sixteen floats, 96 bytes in all: entry 3 has its number at
    // bytes 6 and 7 and its value from byte 44. Unused entries stay zero; entries past the
    // sixteenth are left out.
    Bytes compare(32 + 4 * kIdentifiedEntries, 0);
    for (size_t i = 0; i < std::min(kIdentifiedEntries, run.plan.identified.size()); ++i) {
        compare[2 * i] = static_cast<uint8_t>(run.plan.identified[i].first);
        compare[2 * i + 1] = static_cast<uint8_t>(run.plan.identified[i].first >> 8);
        const Bytes value = Float(run.plan.identified[i].second);
        std::copy(value.begin(), value.end(), compare.begin() + static_cast<long>(32 + 4 * i));
    }
    s.tables[42] = compare;
}

// Moves the run on to now; answers the state to report, or -1 for the
// drive's own.
int64_t Advance(Run& run, DriveState& s) {
    if (!run.started || run.finished)
        return -1;
    const Clock::time_point now = Clock::now();
    const SelfCommissioningRun& p = run.plan;
    // Tested before the end of the run, so a late poll still asks for the confirmation first. A
    // negative confirmationAfterMs asks for none.
    if (!run.waiting && !run.confirmed && p.confirmationAfterMs >= 0 && ElapsedMs(run, now) >= p.confirmationAfterMs) {
        run.waiting = true;
        run.pauseStart = now;
    }
    if (run.waiting)
        return kMeasuringState;
    if (ElapsedMs(run, now) < p.measuringMs)
        return kMeasuringState;
    run.finished = true;
    // Stored for a failing run as well, which then adds its two failure words and the fault state.
    StoreResults(run, s);
    if (!p.succeeds) {
        s.tables[117] = Word(p.failureWord1);
        s.tables[119] = Word(p.failureWord2);
        s.tables[88] = Word(kFaultState);
    }
    return -1;
}

Reply Answered(const Request& r, int delayMs = 0) { return {{AnswerTo(r, r.command, {}), delayMs}}; }

}  // namespace

void InstallSelfCommissioning(Peer& peer, const SelfCommissioningRun& plan) {
    auto run = std::make_shared<Run>();
    run->plan = plan;
    peer.On(kWriteTableCommand, {static_cast<uint8_t>(kSelfComStartTable)}, [run](const Request& r, DriveState& s) {
        // A refused start leaves an earlier run and the stored table as they were.
        if (run->plan.refuseStart)
            return ErrorAnswer(0x03)(r, s);
        s.tables[kSelfComStartTable] = Bytes(r.data.begin() + 1, r.data.end());
        // A new start drops all progress, even of a run still under way. The plan is carried over
        // because the assignment replaces the whole Run.
        Run fresh;
        fresh.plan = run->plan;
        *run = fresh;
        run->started = true;
        run->start = Clock::now();
        return Answered(r, run->plan.startReplyDelayMs);
    });
    peer.On(kReadTableCommand, {88}, [run](const Request& r, DriveState& s) {
        const int64_t state = Advance(*run, s);
        // Advance has already run, so if the run has just failed, table 88 holds the fault state
        // by now.
        return Reply{{AnswerTo(r, r.command, state < 0 ? s.tables[88] : Word(static_cast<uint32_t>(state))), 0}};
    });
    peer.On(kReadTableCommand, {static_cast<uint8_t>(kConfirmationTable)}, [run](const Request& r, DriveState& s) {
        // This read can itself bring the run to its question, so the run moves on before waiting
        // is looked at.
        Advance(*run, s);
        const uint8_t value = run->waiting ? run->plan.confirmation : 0;
        return Reply{{AnswerTo(r, r.command, {value}), 0}};
    });
    peer.On(kWriteTableCommand, {static_cast<uint8_t>(kServiceTable)}, [run](const Request& r, DriveState& s) {
        s.tables[kServiceTable] = Bytes(r.data.begin() + 1, r.data.end());
        const uint8_t code = r.data.size() > 1 ? r.data[1] : 0;
        if (code == kContinueCode && run->waiting) {
            // Takes the waiting time out of the measuring time. When nothing is being asked, code
            // 13 is stored but does not touch the run.
            run->paused += Clock::now() - run->pauseStart;
            run->waiting = false;
            run->confirmed = true;
        } else if (code == kStopCode && run->started && !run->finished) {
            // A stopped run ends without StoreResults, so tables 40, 42 and 88 keep what they
            // held.
            run->finished = true;
            run->waiting = false;
        }
        return Answered(r);
    });
}

void ReleaseAtRest(Peer& peer) {
    peer.WithState([](DriveState& s) {
        // Also replaces the fault state that a failed run leaves behind; its failure words are
        // zeroed below.
        s.tables[88] = Word(kReleasedState);
        // Output and rotor frequency, motor voltage and current, speed.
        for (uint16_t table : {73, 74, 75, 104, 158})
            s.tables[table] = Float(0.0f);
        for (uint16_t table : {117, 119})
            s.tables[table] = Word(0);
    });
}

size_t CountServiceWrites(const std::vector<Request>& requests, uint8_t code) {
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [code](const Request& r) {
        return r.command == kWriteTableCommand && r.data.size() >= 2 && r.data[0] == kServiceTable && r.data[1] == code;
    }));
}

size_t CountStarts(const std::vector<Request>& requests) {
    // Counts requests, not runs, so a refused start is included.
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [](const Request& r) {
        return r.command == kWriteTableCommand && !r.data.empty() && r.data[0] == kSelfComStartTable;
    }));
}

}  // namespace drivepeer
