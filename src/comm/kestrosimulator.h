#pragma once
// The built-in simulated drive, one for the whole program and shared by
// every simulator document. Its 50 ms timer advances the model on the GUI
// thread, the documents set its inputs there too, while the simulation
// driver reads values and writes inputs from a communication thread: every
// operation therefore holds the simulator's lock.
#include "comm/kestrodrivemodel.h"
#include "comm/spfrecords.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace mvx {
class ParameterObjectVector;
}

class KestroSimulator : public wxEvtHandler {
public:
    static constexpr int kTimerId = 100;
    static constexpr int kTimerPeriodMs = 50;

    // Created on first use, destroyed at program exit.
    static KestroSimulator& Instance();

    // The first user resets the model and starts the timer, the last one
    // stops it (GUI thread).
    void AddUser();
    void RemoveUser();
    int32_t GetUserCount() const;
    bool IsTimerRunning() const;

    void ReadSettings(mvx::ParameterObjectVector& vector);
    void SetRelease(bool on);
    void SetRun(bool on);
    void SetSetpoint(float percent);

    float GetChannelValue(uint8_t code);
    int32_t GetState() const;
    std::array<uint8_t, KestroDriveModel::kAnalogInputsSize> GetAnalogInputs();
    void SetIoStimulation1(const uint8_t* data, size_t n);
    void SetIoStimulation2(const uint8_t* data, size_t n);
    void SetIoStimulationFlags(uint32_t flags);
    void SetScopeChannels(std::vector<uint8_t> codes);
    size_t GetScopeRecord(uint8_t* data, size_t room);

    // The drive's service records (see KestroDriveRecords), copied under
    // the lock; the error and state words by their SPF tables.
    KestroDriveRecords GetRecords() const;
    void AcknowledgeErrors();
    void ClearErrorHistory();

    // The motor identification run (see KestroDriveModel).
    bool StartSelfCommissioning();
    void StopSelfCommissioning();
    KestroDriveModel::ScoreRecord GetScoreRecord() const;
    KestroDriveModel::IdentifiedRecord GetIdentifiedRecord() const;

    // What the simulated drive keeps as a drive keeps it: the parameter
    // records (table 9) of the file it was started from, which the
    // program's writes change and its reads give back, and the float and
    // word values (groups 6 and 7, by table) that the model does not
    // compute. The simulator document hands both over as it starts.
    void SetParameterRecords(const std::vector<SPF::ParameterRecord>& records);
    void SetKeptValues(std::map<uint16_t, uint32_t> values);
    bool GetParameterRecord(uint16_t index, SPF::ParameterRecord& record) const;
    // A record as the program writes it, with or without its value flag
    // byte after it (5: the record's first text alone); false for a text
    // of a record the drive does not hold, or for another length.
    bool WriteParameterRecord(const uint8_t* data, size_t length);
    // The four bytes of a kept value of the table; false when none is kept.
    bool GetKeptValue(uint16_t table, uint32_t& bytes) const;

    // The model's clock: a steady clock in 100 ns units, so that a change
    // of the system time never stretches a ramp or a phase.
    static uint64_t Now();

private:
    KestroSimulator();
    ~KestroSimulator() override;

    void OnTimer(wxTimerEvent& event);

    mutable std::mutex m_lock;
    KestroDriveModel m_model;
    std::map<uint16_t, SPF::ParameterRecord> m_parameterRecords;
    std::map<uint16_t, uint32_t> m_keptValues;
    int32_t m_users = 0;
    wxTimer m_timer;

    wxDECLARE_EVENT_TABLE();
};
