#pragma once
// The model behind the built-in simulated drive: a drive with its motor
// whose frequency ramps linearly toward a target, while every other actual
// value is computed from the frequency, the motor data and three curves at
// the moment it is read, with a little noise. Without the release input it
// runs a demonstration cycle (ready, up to the rated frequency, down to the
// negative one, back to 0); with it, it follows the run input and the
// setpoint.
//
// Times are given by the caller (100 ns units of a steady clock), so that
// the model is a plain function of time. It holds no lock: its one owner,
// the simulator, serialises every call.
//
// Under PC control the drive trips when it is told to reverse while it
// turns faster than half its maximum frequency: braking that hard drives
// the DC link over its limit. The tripped drive stops its motor, reports
// the overvoltage in its error words and history, and stays in its error
// state until the error is acknowledged, which it allows once the
// condition has gone (2 s later).
//
// Released and held at 0 Hz under PC control, the drive can identify its
// motor: the start code makes it measure (state 4) for a few seconds, then
// it is released again with the measured data, or, when it lacks the motor
// data to measure with, it trips with error 25.
#include "comm/kestrodriverecords.h"
#include "comm/recordlayouts.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnumbers.h"
#include "core/spline.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace mvx {
class ParameterObjectVector;
}

class KestroDriveModel {
public:
    static constexpr uint64_t kTicksPerMs = 10000;
    static constexpr uint64_t kTicksPerSecond = 10000000;

    // Value codes: the SPF tables of the actual values (the indexes of their
    // native ids in group 6), also the entries of a scope request.
    enum Code : uint8_t {
        kCodeFrequency = 73,
        kCodeMotorVoltage = 74,
        kCodeMotorCurrent = 75,
        kCodeInternalTemperature = 76,
        kCodeDcLinkVoltage = 77,
        kCodeTargetFrequency = 78,
        kCodeMainsVoltage = 96,
        kCodeElectricalPower = 97,
        kCodeDcLinkCurrent = 98,
        kCodeMechanicalPower = 100,
        kCodeTorque = 101,
        kCodeIgbtTemperature = 102,
        kCodeRampFrequency = 104,
        kCodeSpare106 = 106,
        kCodeSpare107 = 107,
        kCodeAnalogInput1 = SPF::Table::kAnalogInput1,
        kCodeAnalogInput2 = SPF::Table::kAnalogInput2,
    };

    // Flags of the I/O stimulation mask that replace an input.
    static constexpr uint32_t kStimulateAnalogInput1 = 0x20;
    static constexpr uint32_t kStimulateAnalogInput2 = 0x40;
    static constexpr uint32_t kStimulateInputWord = 0x100000;

    static constexpr size_t kStimulation1Size = SPF::InputStimulationLayout::kSize;
    static constexpr size_t kStimulation2Size = SPF::OutputStimulationLayout::kSize;
    static constexpr size_t kAnalogInputsSize = 16;
    // 62 floats are the most that fit the 250 data bytes of one answer.
    static constexpr size_t kMaxScopeChannels = 62;
    static constexpr uint32_t kTripError = 2;  // overvoltage
    static constexpr double kTripConditionMs = 2000;
    // A reversal above this share of the maximum frequency trips the drive.
    static constexpr double kTripReversalShare = 0.5;
    // The simulated inverter's rated current, the reference of its
    // utilisation classes.
    static constexpr double kInverterRatedCurrent = 4.1;

    // The motor identification run.
    static constexpr int32_t kStateMeasuring = 4;
    static constexpr double kMeasurementMs = 4000;
    static constexpr uint32_t kMeasurementError = 25;
    using ScoreRecord = std::array<uint8_t, SPF::SecondProcessorLayout::kSize>;
    using IdentifiedRecord = std::array<uint8_t, SPF::ProcessorCompareLayout::kSize>;

    explicit KestroDriveModel(uint64_t now, uint32_t noiseSeed = 1);

    // Back to the start of the demonstration cycle; the motor data, the
    // curves and the stimulation data stay.
    void Reset(uint64_t now);
    // One step of the current phase (the simulator's 50 ms timer).
    void Tick(uint64_t now);

    void SetRelease(bool on, uint64_t now);
    void SetRun(bool on, uint64_t now);
    // Percent of the maximum frequency; negative turns the other way.
    void SetSetpoint(float percent, uint64_t now);

    float GetChannelValue(uint8_t code, uint64_t now);
    int32_t GetState() const { return m_state; }
    // Float input 1, float input 2, int, int (zero).
    std::array<uint8_t, kAnalogInputsSize> GetAnalogInputs(uint64_t now);

    // Shorter data leaves the rest of the block zero.
    void SetIoStimulation1(const uint8_t* data, size_t n);
    void SetIoStimulation2(const uint8_t* data, size_t n);
    void SetIoStimulationFlags(uint32_t flags) { m_stimulationFlags = flags; }

    void SetScopeChannels(std::vector<uint8_t> codes) { m_scopeChannels = std::move(codes); }
    const std::vector<uint8_t>& GetScopeChannels() const { return m_scopeChannels; }
    // One float per channel (at most 62) into data; answers the byte count.
    size_t GetScopeRecord(uint8_t* data, size_t room, uint64_t now);

    // Takes the motor data, inputs, maximum frequency and curves from a
    // document's parameters and writes the first actual values into them.
    void ReadSettings(mvx::ParameterObjectVector& vector, uint64_t now);

    // The current frequency; a finished ramp settles at its target.
    double GetFrequency(uint64_t now);
    bool IsReleased() const { return m_released; }
    bool IsTripped() const { return m_phase == Phase::Tripped; }

    // Accepted only while the drive is released and holds its motor at
    // rest; false otherwise.
    bool StartSelfCommissioning(uint64_t now);
    // A measurement under way ends without result.
    void StopSelfCommissioning(uint64_t now);
    bool IsMeasuring() const { return m_phase == Phase::Measuring; }
    // The score, saliency ratio and harmonics of the last run, and its
    // identified parameters (index and value); zero before the first.
    const ScoreRecord& GetScoreRecord() const { return m_scoreRecord; }
    const IdentifiedRecord& GetIdentifiedRecord() const { return m_identifiedRecord; }

    // The drive's service records: error words, history, counters,
    // operating data and utilisation.
    const KestroDriveRecords& GetRecords() const { return m_records; }
    // The error acknowledgement: a trip whose condition has gone ends, and
    // the drive is ready again.
    void AcknowledgeErrors(uint64_t now);
    void ClearErrorHistory() { m_records.ClearHistory(); }
    bool IsRunning() const { return m_running; }
    float GetSetpoint() const { return m_setpoint; }
    int32_t GetPolePairs() const { return m_polePairs; }
    float GetRatedTorque() const { return m_ratedTorque; }
    float GetMaxFrequency() const { return m_maxFrequency; }
    float GetRampTimeSeconds() const { return m_rampTime; }
    float GetHoldTimeSeconds() const { return m_holdTime; }

private:
    enum class Phase { Start, ReadyWait, RampUpWait, RampDownWait, RampBackWait, NextCycleWait, Release, Tripped, Measuring };

    struct Motor {
        double voltage = 0, torque = 0, current = 0, speed = 0, mechanicalPower = 0, electricalPower = 0;
    };

    bool Waited(uint64_t now, double ms) const;
    void EnterReady(uint64_t now);
    void StopRamp();
    void RampTo(double target, uint64_t now);
    void ApplyRun(uint64_t now);
    Motor ComputeMotor(uint64_t now);
    double RelativeFrequency(double f) const;
    float Noise(double amplitude);
    float AnalogInput(uint32_t curve, float fallback, uint64_t now);
    void ComputePolePairs();
    void Trip(uint64_t now, uint32_t error = kTripError);
    bool HoldsMotorAtRest(uint64_t now);
    void FinishMeasurement(uint64_t now);
    KestroDriveRecords::Load CurrentLoad(uint64_t now);

    uint64_t m_phaseStart;
    int32_t m_state = SPF::StateStarting;
    Phase m_phase = Phase::Start;
    std::vector<uint8_t> m_scopeChannels;
    std::array<uint8_t, kStimulation1Size> m_stimulation1{};
    std::array<uint8_t, kStimulation2Size> m_stimulation2{};
    uint32_t m_stimulationFlags = 0;
    bool m_released = false;
    bool m_running = false;
    float m_setpoint = 0;
    float m_analogDefault1 = 2.1f;
    float m_analogDefault2 = 4.7f;
    float m_ratedVoltage = 400;
    float m_ratedCurrent = 0;
    float m_ratedPower = 400;
    float m_ratedFrequency = 0;
    float m_ratedSpeed = 0;
    float m_powerFactor = 0;
    float m_motorType = 0;
    float m_resistance = 1;
    int32_t m_polePairs = 1;
    float m_magnetisingCurrent = 0;
    float m_torqueCurrent = 0;
    float m_ratedTorque = 0;
    double m_boostVoltage = 4.0;
    float m_internalTemperature = 22.5f;
    float m_dcLinkVoltage = 580;
    float m_mainsVoltage = 412;
    float m_igbtTemperature = 32.3f;
    float m_spare106 = 0;
    float m_spare107 = 0;
    float m_maxFrequency = 50;
    float m_rampTime = 3;
    float m_holdTime = 3;
    double m_rampTarget = 0;
    double m_rampStart = 0;
    double m_rampSlope = 0;  // Hz per 100 ns
    double m_rampSpan = 0;   // Hz
    mv::SplineCurveSet m_curves;
    std::minstd_rand m_random;
    KestroDriveRecords m_records;
    uint64_t m_lastTick;
    uint32_t m_tripError = kTripError;
    ScoreRecord m_scoreRecord{};
    IdentifiedRecord m_identifiedRecord{};
};
