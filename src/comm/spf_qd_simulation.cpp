#include "comm/spf_qd_simulation.h"

#include "comm/kestrosimulator.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnumbers.h"
#include "files/thread.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace SPF {
namespace {

// What the simulated drive answers for what it does not model: the drive's
// checksum error for reads, and no answer for the read form of a combined
// request, which makes the connection open and log in again.
constexpr uint8_t kNotModelled = ErrDriveChecksum;
constexpr uint8_t kNoAnswer = ErrNoAnswer;

// The modes of a combined write-read request.
constexpr uint8_t kWriteForm = 0;
constexpr uint8_t kReadForm = 1;

// The operating data record, all zero on the simulated drive.
constexpr uint8_t kOperatingDataSize = 28;
// Status words of group 7 that the simulated drive always answers with 0.
constexpr uint16_t kZeroWordTables[] = {117, 118, 119, 141};
// Actual values, one float each; the table number is the model's code.
constexpr uint16_t kValueTables[] = {
    KestroDriveModel::kCodeFrequency,
    KestroDriveModel::kCodeMotorVoltage,
    KestroDriveModel::kCodeMotorCurrent,
    KestroDriveModel::kCodeInternalTemperature,
    KestroDriveModel::kCodeDcLinkVoltage,
    KestroDriveModel::kCodeTargetFrequency,
    KestroDriveModel::kCodeMainsVoltage,
    KestroDriveModel::kCodeElectricalPower,
    KestroDriveModel::kCodeDcLinkCurrent,
    KestroDriveModel::kCodeMechanicalPower,
    KestroDriveModel::kCodeTorque,
    KestroDriveModel::kCodeIgbtTemperature,
    KestroDriveModel::kCodeMechanicalFrequency,
    KestroDriveModel::kCodeSpare106,
    KestroDriveModel::kCodeSpare107,
};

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
    if (index == Table::kDriveState) {
        int32_t state = simulator.GetState();
        return Answer(length, data, &state, sizeof state);
    }
    if (index == Table::kOperatingData) {
        const uint8_t zeros[kOperatingDataSize] = {};
        return Answer(length, data, zeros, kOperatingDataSize);
    }
    if (index == Table::kAnalogInputs) {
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
    case Table::kSetpoint: {
        uint32_t bits = WordOf(data, length);
        float percent;
        std::memcpy(&percent, &bits, sizeof percent);
        simulator.SetSetpoint(percent);
        break;
    }
    case Table::kIoStimulation24: simulator.SetIoStimulation1(data, length); break;
    case Table::kIoStimulation12: simulator.SetIoStimulation2(data, length); break;
    default: break;
    }
    return 0;
}

uint8_t SPF_QD_Simulation::RD_Page(uint8_t, uint32_t, uint8_t, uint8_t*) { return kNotModelled; }

uint8_t SPF_QD_Simulation::WR_Page(uint8_t, uint32_t, uint8_t, uint8_t*) { return 0; }

uint8_t SPF_QD_Simulation::WR_RD_Table(uint16_t index, uint8_t mode, uint8_t* length, uint8_t* data) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    if (mode == kWriteForm) {
        if (index == Table::kScopeRequest) {
            // The request is padded with zeros, and no channel has code 0.
            uint8_t n = std::min<uint8_t>(*length, static_cast<uint8_t>(DataBuffer::kDataSize));
            std::vector<uint8_t> codes;
            std::copy_if(data, data + n, std::back_inserter(codes), [](uint8_t code) { return code != 0; });
            simulator.SetScopeChannels(std::move(codes));
        } else if (index == Table::kIoStimulationOutputs) {
            simulator.SetIoStimulationFlags(WordOf(data, *length));
        }
        return 0;
    }
    if (mode == kReadForm) {
        if (index == Table::kScopeRequest) {
            *length = static_cast<uint8_t>(simulator.GetScopeRecord(data, DataBuffer::kDataSize));
            return 0;
        }
        // The error history stays empty: the answer carries no entry.
        if (index == Table::kErrorHistory)
            return 0;
    }
    return kNoAnswer;
}

}  // namespace SPF
