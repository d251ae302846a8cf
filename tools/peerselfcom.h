#pragma once

// The drive peer's motor identification run: the start code written to
// table 121 starts a measurement (state 4 in table 88) that ends, after a
// while, released again with the measured motor data in tables 40 and 42,
// or in the fault state with its errors in the error words (error 25, the
// failed identification, unless told otherwise). On request the drive
// stops half way and asks for a confirmation (table 209) until the
// continue code 13 is written to table 83; the stop code 12 ends the run.
// Only a drive with a second processor asks: the program asks no other
// for a confirmation.

#include "tools/drivepeer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace drivepeer {

constexpr uint32_t kSelfComFailureError = 25;  // bit 24 of error word 1

struct SelfCommissioningRun {
    int measuringMs = 1500;  // how long the drive reports state 4
    bool succeeds = true;
    // What a failed run leaves in error words 1 and 2 (tables 117 and 119):
    // one bit per error, bit 0 for error 1 and for error 32.
    uint32_t failureWord1 = 1u << (kSelfComFailureError - 1);
    uint32_t failureWord2 = 0;
    // From this far into the measurement the drive waits for the user
    // (table 209 = confirmation) until it is told to continue; -1 never.
    int confirmationAfterMs = -1;
    uint8_t confirmation = 2;
    // The start answer comes this late; refused: an error answer.
    int startReplyDelayMs = 0;
    bool refuseStart = false;
    // The measured data: score, saliency ratio and harmonics (table 40),
    // and the identified parameters by index (table 42, at most 16).
    uint32_t score = 2;
    float saliencyRatio = 0.0312f;
    float harmonics = 0.0147f;
    std::vector<std::pair<uint16_t, float>> identified = {{0x173, 1.85f}, {0x148, 0.82f}, {0x149, 1440.0f}};
};

constexpr uint16_t kSelfComStartTable = 121;
constexpr uint16_t kServiceTable = 83;
constexpr uint16_t kConfirmationTable = 209;

// Replaces the drive's handlers of tables 88, 121, 83 and 209. Before the
// start, and after a successful or stopped run, table 88 answers what the
// drive held (the test sets it).
void InstallSelfCommissioning(Peer& peer, const SelfCommissioningRun& run);
// The drive as a measurement wants it: released (state 3), its motor at
// rest (no frequency, voltage, current or speed), no error stored.
void ReleaseAtRest(Peer& peer);
// How often the drive was told to start, continue and stop.
size_t CountServiceWrites(const std::vector<Request>& requests, uint8_t code);
size_t CountStarts(const std::vector<Request>& requests);

}  // namespace drivepeer
