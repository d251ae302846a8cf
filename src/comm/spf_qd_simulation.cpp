#include "comm/spf_qd_simulation.h"

#include "comm/kestrosimulator.h"
#include "comm/spfdatabuffer.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnumbers.h"
#include "files/thread.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

namespace SPF {
namespace {

// What the simulated drive answers for a table it neither models nor
// keeps: what a drive answers for an address it does not have, so that a
// read of everything passes over what it lacks, as on a drive. Pages it
// does not keep answer the drive's checksum error.
constexpr uint8_t kNotThere = ErrAddressNotAccessible;
constexpr uint8_t kNotModelled = ErrDriveChecksum;

constexpr uint8_t kSimulatedMac[8] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};

// The modes of a combined write-read request.
constexpr uint8_t kWriteForm = 0;
constexpr uint8_t kReadForm = 1;

// The byte value (group 20) in which a drive asks to confirm the next step
// of its motor identification.
constexpr uint16_t kSelfComConfirmationTable = 209;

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
    KestroDriveModel::kCodeRampFrequency,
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

template <size_t N>
uint8_t AnswerRecord(uint8_t* length, uint8_t* data, const std::array<uint8_t, N>& record) {
    static_assert(N <= DataBuffer::kDataSize);
    return Answer(length, data, record.data(), static_cast<uint8_t>(N));
}

// The drive's service records: operating data, error and state words and
// utilisation blocks. False for any other table.
bool ReadServiceTable(uint16_t index, uint8_t* length, uint8_t* data, uint8_t& result) {
    const KestroDriveRecords records = KestroSimulator::Instance().GetRecords();
    uint32_t word = 0;
    switch (index) {
    case Table::kOperatingData: result = AnswerRecord(length, data, records.GetOperatingData()); return true;
    case Table::kUtilisation1: result = AnswerRecord(length, data, records.GetTemperatureBlock()); return true;
    case Table::kUtilisation2: result = AnswerRecord(length, data, records.GetLoadBlock(1)); return true;
    case Table::kUtilisation3: result = AnswerRecord(length, data, records.GetLoadBlock(2)); return true;
    case Table::kErrorWord1: word = records.GetErrorWord1(); break;
    case Table::kStateWord1: word = records.GetStateWord1(); break;
    case Table::kErrorWord2: word = records.GetErrorWord2(); break;
    case Table::kStateWord2: word = records.GetStateWord2(); break;
    default: return false;
    }
    result = Answer(length, data, &word, sizeof word);
    return true;
}

// The error counters: the two pages of the histogram, whole.
bool ReadServicePage(uint8_t area, uint32_t address, uint8_t count, uint8_t* data) {
    if (area != Page::kAreaValues || count != KestroDriveRecords::kHistogramPageSize ||
        (address != Page::kHistogram && address != Page::kHistogramSecond))
        return false;
    const auto histogram = KestroSimulator::Instance().GetRecords().GetHistogram();
    std::memcpy(data, histogram.data() + (address - Page::kHistogram), count);
    return true;
}

// Writes the drive's service records take: the acknowledgement and the two
// ways of clearing the history.
void WriteServiceTable(uint16_t index, uint8_t length, const uint8_t* data) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    if (index == Table::kErrorAcknowledge)
        simulator.AcknowledgeErrors();
    else if (index == Table::kErrorHistoryClear)
        simulator.ClearErrorHistory();
    else if (index == Table::kService && length >= 4 && WordOf(data, length) == ServiceCode::kClearErrorHistory)
        simulator.ClearErrorHistory();
    else if (index == Table::kService && length >= 4 && WordOf(data, length) == ServiceCode::kStopSelfCommissioning)
        simulator.StopSelfCommissioning();
}

void PutWord(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The simulated drive's page memory from the pulse map to the end of the
// lookup table: what a developer writes there reads back, for every
// document on the simulator, until the program ends.
class SimulatedTableMemory {
public:
    static constexpr uint32_t kEnd = Page::kLutHeader + 32 + 2312;

    static SimulatedTableMemory& Instance() {
        static SimulatedTableMemory memory;
        return memory;
    }
    static bool Covers(uint32_t address, uint8_t count) { return address >= Page::kPulseMap && address + count <= kEnd; }
    void Read(uint32_t address, uint8_t count, uint8_t* data) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memcpy(data, m_bytes.data() + (address - Page::kPulseMap), count);
    }
    void Write(uint32_t address, uint8_t count, const uint8_t* data) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memcpy(m_bytes.data() + (address - Page::kPulseMap), data, count);
    }

private:
    SimulatedTableMemory() {
        m_bytes.fill(0);
        // A small table of the simulated drive: number 1, named, with a
        // rising row of values and three UNIVERSAL entries.
        uint8_t* header = m_bytes.data() + (Page::kLutHeader - Page::kPulseMap);
        PutWord(header, 1);
        header[4] = 3;
        std::memcpy(header + 16, "Simulator", 9);
        uint8_t* table = header + 32;
        for (uint32_t i = 0; i < 64; ++i) {
            const float value = static_cast<float>(i) * 0.5f;
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            PutWord(table + 8 + 4 * i, bits);
        }
        for (uint32_t i = 0; i < 3; ++i)
            PutWord(table + 264 + 4 * i, 100 + i);
    }

    std::mutex m_mutex;
    std::array<uint8_t, kEnd - Page::kPulseMap> m_bytes;
};

// The simulated drive is the master of a group of three pumps: itself
// running, a ready slave and a slave that waits.
constexpr uint8_t kMultipumpSize = 124;
void FillMultipumpStatus(uint8_t* data) {
    std::memset(data, 0, kMultipumpSize);
    const uint32_t hours[3] = {3600 * 1200, 3600 * 800 + 125, 3600 * 15};
    const uint8_t states[3] = {3, 2, 4};
    const float speeds[3] = {35.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        PutWord(data + 4 * i, hours[i]);
        data[24 + i] = states[i];
        uint32_t bits;
        std::memcpy(&bits, &speeds[i], 4);
        PutWord(data + 100 + 4 * i, bits);
    }
    data[42] = 1;  // the master is the active one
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
    if (index == Table::kAnalogInputs) {
        auto record = simulator.GetAnalogInputs();
        return Answer(length, data, record.data(), static_cast<uint8_t>(record.size()));
    }
    uint8_t result = 0;
    if (ReadServiceTable(index, length, data, result))
        return result;
    if (index == Table::kSecondProcessorValues)
        return AnswerRecord(length, data, simulator.GetScoreRecord());
    if (index == Table::kSecondProcessorComparison)
        return AnswerRecord(length, data, simulator.GetIdentifiedRecord());
    if (index == kSelfComConfirmationTable) {
        // The simulated measurement never stops to ask.
        const uint8_t none = 0;
        return Answer(length, data, &none, 1);
    }
    if (index == Table::kMultipumpStatus) {
        FillMultipumpStatus(data);
        *length = kMultipumpSize;
        return 0;
    }
    uint32_t kept = 0;
    if (simulator.GetKeptValue(index, kept))
        return Answer(length, data, &kept, sizeof kept);
    return kNotThere;
}

// Device commands, on/off and every other write are accepted; those of the
// service records change them.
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
    case Table::kSelfCommissioningStart:
        // A drive that is not released at rest refuses the measurement.
        if (!simulator.StartSelfCommissioning())
            return ErrInvalidRequest;
        break;
    default: WriteServiceTable(index, length, data); break;
    }
    return 0;
}

uint8_t SPF_QD_Simulation::RD_Page(uint8_t area, uint32_t pageAddress, uint8_t count, uint8_t* data) {
    if (ReadServicePage(area, pageAddress, count, data))
        return 0;
    // The simulated drive's network address: a locally administered one,
    // no maker's.
    if (area == Page::kAreaValues && pageAddress == Page::kMacAddress && count <= sizeof kSimulatedMac) {
        std::memcpy(data, kSimulatedMac, count);
        return 0;
    }
    // The lookup table and the pulse map are kept; other pages are not
    // modelled.
    if (!SimulatedTableMemory::Covers(pageAddress, count))
        return kNotModelled;
    SimulatedTableMemory::Instance().Read(pageAddress, count, data);
    return 0;
}

uint8_t SPF_QD_Simulation::WR_Page(uint8_t, uint32_t pageAddress, uint8_t count, uint8_t* data) {
    if (SimulatedTableMemory::Covers(pageAddress, count))
        SimulatedTableMemory::Instance().Write(pageAddress, count, data);
    return 0;
}

uint8_t SPF_QD_Simulation::WR_RD_Table(uint16_t index, uint8_t mode, uint8_t* length, uint8_t* data) {
    KestroSimulator& simulator = KestroSimulator::Instance();
    if (mode == kWriteForm) {
        if (index == Table::kScopeRequest) {
            // The request is padded with zeros, and no channel has code 0.
            uint8_t n = std::min<uint8_t>(*length, static_cast<uint8_t>(DataBuffer::kDataSize));
            std::vector<uint8_t> codes;
            std::copy_if(data, data + n, std::back_inserter(codes), [](uint8_t code) { return code != 0; });
            m_scopeEntries = codes;
            simulator.SetScopeChannels(std::move(codes));
        } else if (index == Table::kIoStimulationOutputs) {
            simulator.SetIoStimulationFlags(WordOf(data, *length));
        } else if (index == Table::kSelfCommissioningStart) {
            // A drive that is not released at rest refuses the measurement.
            if (!simulator.StartSelfCommissioning())
                return ErrInvalidRequest;
        } else if (index == Table::kService && *length >= 4 &&
                   WordOf(data, *length) == ServiceCode::kStopSelfCommissioning) {
            simulator.StopSelfCommissioning();
        } else if (index == Table::kParameterRecords && !simulator.WriteParameterRecord(data, *length)) {
            return kNotThere;
        }
        return 0;
    }
    if (mode == kReadForm) {
        if (index == Table::kScopeRequest) {
            *length = static_cast<uint8_t>(simulator.GetScopeRecord(data, DataBuffer::kDataSize));
            // The drive-state entry is the state word, as a drive answers
            // it, so that a recording can stop on the drive's error.
            const int32_t state = simulator.GetState();
            for (size_t i = 0; i < m_scopeEntries.size() && 4 * i + 4 <= *length; ++i)
                if (m_scopeEntries[i] == Table::kDriveState)
                    std::memcpy(data + 4 * i, &state, sizeof state);
            return 0;
        }
        // One entry by its slot number, the request's first byte.
        if (index == Table::kErrorHistory) {
            const uint32_t slot = *length > 0 ? data[0] : KestroDriveRecords::kHistorySlots;
            return AnswerRecord(length, data, simulator.GetRecords().GetHistoryEntry(slot));
        }
        // A parameter record by its index, the request's first two bytes.
        if (index == Table::kParameterRecords) {
            SPF::ParameterRecord record;
            const uint16_t wanted = *length >= 2 ? static_cast<uint16_t>(data[0] | data[1] << 8) : 0;
            if (*length < 2 || !simulator.GetParameterRecord(wanted, record))
                return kNotThere;
            std::memcpy(data, record.bytes, record.kSize);
            *length = static_cast<uint8_t>(record.kSize);
            return 0;
        }
        return kNotThere;
    }
    return ErrNoAnswer;
}

}  // namespace SPF
