#pragma once
// Helpers of the tests of the simulated drive: little-endian numbers of an
// answer, and one registered user of the simulator for the length of a
// test, so that every test starts from a reset model.
#include "comm/kestrosimulator.h"

#include <cstdint>
#include <cstring>

namespace simtest {

inline float FloatAt(const uint8_t* bytes) {
    float f;
    std::memcpy(&f, bytes, sizeof f);
    return f;
}

inline int32_t WordAt(const uint8_t* bytes) {
    int32_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

class SimulatorUser {
public:
    SimulatorUser() { KestroSimulator::Instance().AddUser(); }
    ~SimulatorUser() { KestroSimulator::Instance().RemoveUser(); }
    SimulatorUser(const SimulatorUser&) = delete;
    SimulatorUser& operator=(const SimulatorUser&) = delete;
    KestroSimulator* operator->() const { return &KestroSimulator::Instance(); }
};

}  // namespace simtest
