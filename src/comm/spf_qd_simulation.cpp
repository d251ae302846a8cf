#include "comm/spf_qd_simulation.h"

#include "comm/kestrosimulator.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfdatatypes.h"
#include "files/thread.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SPF {
namespace {

// What the simulated drive answers for what it does not model: the drive's
// checksum error (41) for reads, and no answer (7) for the read form of a
// combined request, which makes the connection open and log in again.
constexpr uint8_t kNotModelled = 41;
constexpr uint8_t kNoAnswer = ErrNoAnswer;

constexpr uint8_t kWriteForm = 0;
constexpr uint8_t kReadForm = 1;

// The tables of the simulated drive.
constexpr uint16_t kScopeTable = 1;
constexpr uint16_t kInputsTable = 85;
constexpr uint8_t kInputsSize = 28;
constexpr uint16_t kStateTable = 88;
constexpr uint16_t kSetpointTable = 108;
constexpr uint16_t kAnalogInputsTable = 115;
constexpr uint16_t kErrorHistoryTable = 116;
constexpr uint16_t kStimulationFlagsTable = 153;
constexpr uint16_t kStimulation1Table = 154;
constexpr uint16_t kStimulation2Table = 155;
// Status words the simulated drive always answers with 0.
constexpr uint16_t kZeroWordTables[] = {117, 118, 119, 141};
// Actual values, one float each; the table number is the model's code.
constexpr uint16_t kValueTables[] = {73, 74, 75, 76, 77, 78, 96, 97, 98, 100, 101, 102, 104, 106, 107};

template <size_t N>
bool IsOneOf(uint16_t table, const uint16_t (&tables)[N]) {
    return std::find(std::begin(tables), std::end(tables), table) != std::end(tables);
}

uint8_t Answer(uint8_t* length, uint8_t* data, const void* bytes, uint8_t n) {
    std::memcpy(data, bytes, n);
    *length = n;
    return 0;
}

uint32_t WordOf(const uint8_t* data, uint8_t length) {
    uint8_t bytes[4] = {};
    std::memcpy(bytes, data, std::min<size_t>(length, sizeof bytes));
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

SPF_QD* NewSimulationDriver() { return new SPF_QD_Simulation; }

uint8_t SPF_QD_Simulation::SetCOMPort(int32_t, int32_t) { return 0; }
uint8_t SPF_QD_Simulation::SetCOMPortEx(int32_t, int32_t, int32_t) { return 0; }
uint8_t SPF_QD_Simulation::SetContrDataFormat(int32_t) { return 0; }
uint8_t SPF_QD_Simulation::SetBusAdr(int32_t, uint8_t*) { return 0; }
uint8_t SPF_QD_Simulation::Online() { return 0; }
// The simulator runs on for the other documents that use it.
void SPF_QD_Simulation::Offline() {}
uint8_t SPF_QD_Simulation::Login(char*) { return 0; }

uint8_t SPF_QD_Simulation::RD_Table(uint16_t index, uint8_t* length, uint8_t* data) {
    mvx::Thread::Sleep(kReadPauseMs);
    KestroSimulator& simulator = KestroSimulator::Instance();
    if (IsOneOf(index, kValueTables)) {
        float value = simulator.GetChannelValue(static_cast<uint8_t>(index));
        return Answer(length, data, &value, sizeof value);
    }
    if (index == kStateTable) {
        int32_t state = simulator.GetState();
        return Answer(length, data, &state, sizeof state);
    }
    if (index == kInputsTable) {
        const uint8_t zeros[kInputsSize] = {};
        return Answer(length, data, zeros, kInputsSize);
    }
    if (index == kAnalogInputsTable) {
        auto record = simulator.GetAnalogInputs();
        return Answer(length, data, record.data(), static_cast<uint8_t>(record.size()));
    }
    if (IsOneOf(index, kZeroWordTables)) {
        const int32_t zero = 0;
        return Answer(length, data, &zero, sizeof zero);
    }
    return kNotModelled;
}

// Device commands, error acknowledgements, on/off and every other write
// are accepted without effect.
uint8_t SPF_QD_Simulation::WR_Table(uint16_t index, uint8_t length, uint8_t* data) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    switch (index) {
    case kSetpointTable: {
        uint32_t bits = WordOf(data, length);
        float percent;
        std::memcpy(&percent, &bits, sizeof percent);
        simulator.SetSetpoint(percent);
        break;
    }
    case kStimulation1Table: simulator.SetIoStimulation1(data, length); break;
    case kStimulation2Table: simulator.SetIoStimulation2(data, length); break;
    default: break;
    }
    return 0;
}

uint8_t SPF_QD_Simulation::RD_Page(uint8_t, uint32_t, uint8_t, uint8_t*) { return kNotModelled; }

uint8_t SPF_QD_Simulation::WR_Page(uint8_t, uint32_t, uint8_t, uint8_t*) { return 0; }

uint8_t SPF_QD_Simulation::WR_RD_Table(uint16_t index, uint8_t mode, uint8_t* length, uint8_t* data) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    if (mode == kWriteForm) {
        if (index == kScopeTable) {
            // The request is padded with zeros, and no channel has code 0.
            uint8_t n = std::min<uint8_t>(*length, static_cast<uint8_t>(DataBuffer::kDataSize));
            std::vector<uint8_t> codes;
            std::copy_if(data, data + n, std::back_inserter(codes), [](uint8_t code) { return code != 0; });
            simulator.SetScopeChannels(std::move(codes));
        } else if (index == kStimulationFlagsTable) {
            simulator.SetIoStimulationFlags(WordOf(data, *length));
        }
        return 0;
    }
    if (mode == kReadForm) {
        if (index == kScopeTable) {
            *length = static_cast<uint8_t>(simulator.GetScopeRecord(data, DataBuffer::kDataSize));
            return 0;
        }
        // The error history stays empty: the answer carries no entry.
        if (index == kErrorHistoryTable)
            return 0;
    }
    return kNoAnswer;
}

}  // namespace SPF
