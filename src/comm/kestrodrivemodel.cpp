/*
 * Derives a simulated drive's answers from little stored state: a phase, a ramp held as start,
 * slope and span, the motor data and the curves. Tick moves the phases on, the Set methods and
 * ReadSettings steer them, and a read works out the frequency for the given moment and from it
 * torque, current and power. m_phaseStart is both the phase timer and the ramp's time origin, so
 * code that restarts it must have ended the ramp or go through RampTo. Reads change state too:
 * GetFrequency settles a finished ramp, and Noise draws from one shared generator.
 */
#include "comm/kestrodrivemodel.h"

#include "comm/spfnativeid.h"
#include "core/clocaleguard.h"
#include "core/parameterobjectobserver.h"
#include "core/parameterobjectvector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

namespace Id = SPF::Id;

constexpr double kTwoPi = 6.2831853;
// 2 pi / 60: rpm to rad/s.
constexpr double kRpmToRadPerSecond = 0.10471975511965978;
// The slope of a 50 Hz ramp in 3 s, in Hz per 100 ns: the ramp that adds a
// tenth of the rated torque while accelerating.
constexpr double kReferenceSlope = 1.666e-6;
// The largest integer Noise draws; dividing a draw by it gives a fraction from 0 to 1, both ends
// included.
constexpr double kNoiseRange = 32767.0;

// Pairs of relative frequency and relative torque, on a square law that keeps the sign: half the
// rated frequency needs a quarter of the rated torque.
constexpr wchar_t kTorqueCurve[] =
    L"-1;-1|-0.75;-0.5625|-0.5;-0.25|-0.25;-0.0625|0;0|0.25;0.0625|0.5;0.25|0.75;0.5625|1.0;1.0";

// Only this motor type gets slip, a magnetising current and a boost voltage taken from its rated
// voltage.
constexpr float kAsynchronousMotor = 1;

// Quotients of motor data the document has not supplied yet (rated
// frequency, speed or torque 0) count as 0 instead of dividing by zero.
double Ratio(double a, double b) {
    if (b == 0)
        return 0;
    // A quotient that overflows, or one with a NaN operand, also ends as 0, so it cannot spread
    // through the motor values.
    double q = a / b;
    return std::isfinite(q) ? q : 0;
}

// Copies the bytes in the host's order; the destination needs no alignment but must have room for
// four bytes.
void PutFloat(uint8_t* destination, float value) { std::memcpy(destination, &value, 4); }

}  // namespace

KestroDriveModel::KestroDriveModel(uint64_t now, uint32_t noiseSeed)
    : m_phaseStart(now), m_random(noiseSeed), m_lastTick(now) {
    // Curve 0 is the torque curve that ComputeMotor evaluates. Curves 1 and 2, used for the analog
    // inputs, can get a text only through ReadSettings.
    m_curves.SetText(0, kTorqueCurve);
}

// Rated speed, power factor, rated torque, torque current, curves, stimulation data and the
// results of the last measurement are not touched here and keep their values; the other motor data
// return to the defaults of a new model.
void KestroDriveModel::Reset(uint64_t now) {
    m_phaseStart = now;
    m_state = SPF::StateStarting;
    m_phase = Phase::Start;
    m_scopeChannels.clear();
    // The release input belongs to the documents, all of which are gone
    // when the model is reset: a release remembered from the last one would
    // keep the next document's release from starting release mode.
    m_released = false;
    m_running = false;
    m_setpoint = 0;
    m_analogDefault1 = 2.1f;
    m_analogDefault2 = 4.7f;
    m_ratedVoltage = 400;
    m_ratedCurrent = 0;
    m_ratedPower = 400;
    // Until ReadSettings supplies a rated frequency, relative frequencies count as 0 and the
    // demonstration cycle ramps from 0 to 0.
    m_ratedFrequency = 0;
    m_motorType = 0;
    m_resistance = 1;
    m_polePairs = 1;
    m_magnetisingCurrent = 0;
    m_boostVoltage = 4.0;
    m_internalTemperature = 22.5f;
    m_dcLinkVoltage = 580;
    m_mainsVoltage = 412;
    m_igbtTemperature = 32.3f;
    m_spare106 = 0;
    m_spare107 = 0;
    m_maxFrequency = 50;
    m_rampTime = 3;
    m_holdTime = 3;
    m_rampTarget = 0;
    StopRamp();
    // A new session starts from the demonstration drive's records.
    m_records.Reset();
    // The next Tick then charges the fresh records only with time since the reset.
    m_lastTick = now;
}

// Counts whole milliseconds, rounded down: 19,999,999 ticks are 1999 ms and do not yet satisfy a
// wait of 2000. A time before the phase start counts as no wait, since the unsigned difference
// would otherwise wrap to a huge one.
bool KestroDriveModel::Waited(uint64_t now, double ms) const {
    uint64_t elapsed = now > m_phaseStart ? now - m_phaseStart : 0;
    return static_cast<double>(elapsed / kTicksPerMs) >= ms;
}

// The frequency drops to 0 at once instead of ramping there. m_rampTarget is left alone, so each
// caller clears it as well.
void KestroDriveModel::StopRamp() {
    m_rampStart = 0;
    m_rampSlope = 0;
    m_rampSpan = 0;
}

// The common way back into the demonstration cycle, from its start, its end, a withdrawn release
// or an acknowledged trip. A motor still turning is at 0 Hz immediately.
void KestroDriveModel::EnterReady(uint64_t now) {
    m_phaseStart = now;
    m_state = SPF::StateReady;
    m_rampTarget = 0;
    StopRamp();
    m_phase = Phase::ReadyWait;
}

// With 50 Hz in 3 s the slope is about 1.667e-6 Hz per tick, so 1.5 s (15,000,000 ticks) after a
// start from 0 it answers 25 Hz. Once the span is covered, the end value becomes the new start and
// the slope becomes 0, which is how other methods recognise a finished ramp.
double KestroDriveModel::GetFrequency(uint64_t now) {
    if (m_rampSlope == 0)
        return m_rampStart;
    double elapsed = now > m_phaseStart ? static_cast<double>(now - m_phaseStart) : 0.0;
    double e = m_rampSlope * elapsed;
    if (std::fabs(e) >= m_rampSpan) {
        m_rampStart += m_rampSlope > 0 ? m_rampSpan : -m_rampSpan;
        m_rampSlope = 0;
        return m_rampStart;
    }
    return m_rampStart + e;
}

void KestroDriveModel::RampTo(double target, uint64_t now) {
    // The present frequency must be taken before any ramp field or m_phaseStart changes, because
    // it is computed from them. Starting there lets a new target interrupt a ramp without a jump:
    // from 25 Hz to -50 Hz the span is 75 Hz, which takes 4.5 s at 50 Hz per 3 s.
    double f = GetFrequency(now);
    m_rampStart = f;
    m_rampTarget = target;
    m_rampSpan = std::fabs(target - f);
    m_phaseStart = now;
    // Every ramp runs at the maximum frequency per ramp time, toward the
    // target whatever the sign of the maximum frequency.
    double slope = std::fabs(m_maxFrequency) / (static_cast<double>(m_rampTime) * kTicksPerSecond);
    m_rampSlope = target == f ? 0.0 : target > f ? slope : -slope;
}

void KestroDriveModel::Tick(uint64_t now) {
    // The load is sampled before the phase can change, so the elapsed interval is charged to the
    // state the drive was in. A clock that stands still or steps back adds nothing.
    if (now > m_lastTick) {
        m_records.Advance(now - m_lastTick, CurrentLoad(now));
        m_lastTick = now;
    }
    const double rampMs = m_rampTime * 1000.0;
    switch (m_phase) {
    case Phase::Start:
        if (Waited(now, 2000))
            EnterReady(now);
        break;
    case Phase::ReadyWait:
        if (Waited(now, 1000)) {
            m_state = SPF::StateRunning;
            // The frequency is already 0 here, so this call only restarts the phase timer: the
            // drive runs at 0 Hz for one second before it ramps up.
            RampTo(0, now);
            m_phase = Phase::RampUpWait;
        }
        break;
    case Phase::RampUpWait:
        if (Waited(now, 1000)) {
            RampTo(m_ratedFrequency, now);
            m_phase = Phase::RampDownWait;
        }
        break;
    case Phase::RampDownWait:
        // The ramp time plus one second: 4000 ms for a 3 s ramp, which leaves a second at the
        // rated frequency when that equals the maximum frequency.
        if (Waited(now, rampMs + 1000)) {
            RampTo(-m_ratedFrequency, now);
            m_phase = Phase::RampBackWait;
        }
        break;
    case Phase::RampBackWait:
        // The reversal covers twice the rated frequency. From 50 to -50 Hz at 50 Hz per 3 s it
        // takes 6 s, and the wait of (3 + 3) * 1000 + 1000 = 7000 ms leaves one second at the end.
        if (Waited(now, (m_holdTime + m_rampTime) * 1000.0 + 1000)) {
            RampTo(0, now);
            m_phase = Phase::NextCycleWait;
        }
        break;
    case Phase::NextCycleWait:
        if (Waited(now, rampMs + 1000))
            EnterReady(now);
        break;
    case Phase::Release:
        // SetRelease only stores a withdrawn release; the change to the demonstration cycle
        // happens here, on the next tick. While released, the state stays running after a stop
        // command until the ramp has reached 0 Hz.
        if (!m_released)
            EnterReady(now);
        else if (m_running || GetFrequency(now) != 0)
            m_state = SPF::StateRunning;
        else
            m_state = SPF::StateReady;
        break;
    case Phase::Tripped:
        // The end of the condition is reported again on each later tick. Time alone never leaves
        // this phase; that takes AcknowledgeErrors or Reset.
        if (Waited(now, kTripConditionMs))
            m_records.EndCondition(m_tripError);
        break;
    case Phase::Measuring:
        // A withdrawn release is checked before the time, so it ends the measurement without a
        // result even if the four seconds are over.
        if (!m_released)
            EnterReady(now);
        else if (Waited(now, kMeasurementMs))
            FinishMeasurement(now);
        break;
    }
}

KestroDriveRecords::Load KestroDriveModel::CurrentLoad(uint64_t now) {
    KestroDriveRecords::Load load;
    load.running = m_state == SPF::StateRunning;
    const Motor m = ComputeMotor(now);
    // A share whose rated value is still 0 counts as 0 through Ratio, and all motor values are 0
    // unless the drive is running.
    load.motorCurrentShare = Ratio(m.current, m_ratedCurrent);
    load.inverterCurrentShare = Ratio(m.current, kInverterRatedCurrent);
    load.motorPowerShare = Ratio(m.mechanicalPower, m_ratedPower);
    load.motorFrequencyShare = RelativeFrequency(GetFrequency(now));
    load.internalTemperature = m_internalTemperature;
    load.igbtTemperature = m_igbtTemperature;
    load.electricalPower = m.electricalPower;
    return load;
}

void KestroDriveModel::Trip(uint64_t now, uint32_t error) {
    // Motor values and frequency must be taken before the state changes below: in the error state
    // ComputeMotor answers zeros, and StopRamp clears the frequency.
    const Motor m = ComputeMotor(now);
    const double f = GetFrequency(now);
    // The values the drive stores with the error: the moment the DC link
    // passed its limit while braking.
    constexpr float kTripDcLinkVoltage = 805.0f;
    const KestroDriveRecords::ErrorValues values = {
        m_igbtTemperature,
        static_cast<float>(m_rampTarget),
        static_cast<float>(f),
        kTripDcLinkVoltage,
        m_mainsVoltage,
        static_cast<float>(m.current),
        static_cast<float>(m.voltage),
        static_cast<float>(m.electricalPower),
        m_internalTemperature,
        static_cast<float>(m_rampTarget),
        static_cast<float>(m.speed),
        static_cast<float>(m.torque),
    };
    m_records.Trip(error, values);
    m_tripError = error;
    // The output stage switches off: the motor coasts, the drive reports
    // no frequency.
    m_phase = Phase::Tripped;
    m_phaseStart = now;
    m_state = SPF::StateError;
    // The run command does not survive a trip. After the acknowledgement a released drive stands
    // ready until SetRun is called with true again.
    m_running = false;
    m_rampTarget = 0;
    StopRamp();
}

void KestroDriveModel::AcknowledgeErrors(uint64_t now) {
    // Acknowledge is evaluated first, so the records see the acknowledgement in every phase. If it
    // answers true, the drive stays tripped.
    if (m_records.Acknowledge() || m_phase != Phase::Tripped)
        return;
    if (m_released) {
        m_phase = Phase::Release;
        m_phaseStart = now;
        m_state = SPF::StateReady;
    } else {
        EnterReady(now);
    }
}

void KestroDriveModel::SetRelease(bool on, uint64_t now) {
    // Only the change from off to on starts release mode, so a repeated release does not stop a
    // turning motor. A tripped drive just remembers the input, and AcknowledgeErrors uses it to
    // choose the phase that follows.
    if (!m_released && on && m_phase != Phase::Tripped) {
        m_phaseStart = now;
        m_phase = Phase::Release;
        m_state = SPF::StateReady;
        m_rampTarget = 0;
        StopRamp();
        // A run command that was still standing when the release was withdrawn takes effect again
        // here. Without one, the ready state set above makes ApplyRun return.
        ApplyRun(now);
    }
    m_released = on;
}

void KestroDriveModel::SetRun(bool on, uint64_t now) {
    // The run command withdrawn ends a measurement; given again it changes
    // nothing while the drive measures.
    if (m_phase == Phase::Measuring) {
        // Must be stored before the measurement is stopped, because StopSelfCommissioning picks
        // the next state from it.
        m_running = on;
        if (!on)
            StopSelfCommissioning(now);
        return;
    }
    // A tripped drive starts nothing until its error is acknowledged.
    if (m_phase == Phase::Tripped) {
        m_running = false;
        return;
    }
    if (on && m_released) {
        // A repeated run command must not start a new ramp.
        if (m_running)
            return;
        m_running = true;
        ApplyRun(now);
        return;
    }
    m_running = false;
    RampTo(0, now);
}

void KestroDriveModel::ApplyRun(uint64_t now) {
    if (m_running)
        m_state = SPF::StateRunning;
    else if (m_state != SPF::StateRunning)
        return;
    // The setpoint is a percentage of the maximum frequency, not of the rated one: -50 with a
    // maximum of 50 Hz gives -25 Hz.
    RampTo(m_maxFrequency * m_setpoint * 0.01, now);
}

void KestroDriveModel::SetSetpoint(float percent, uint64_t now) {
    // Stored before the checks, so a setpoint that arrives while the drive is stopped is used by
    // the next ApplyRun.
    m_setpoint = percent;
    // The PC sends its setpoint again and again; a measuring drive follows
    // it only after the measurement.
    if (!m_running || !m_released || m_phase == Phase::Tripped || m_phase == Phase::Measuring)
        return;
    const double f = GetFrequency(now);
    const double target = m_maxFrequency * percent * 0.01;
    // Opposite signs make the product negative, so a target of 0 never trips. With a maximum of 50
    // Hz, turning at 30 Hz and asked for -20 percent (-10 Hz), the product is -300 and 30 exceeds
    // 25: the drive trips. At exactly 25 Hz it ramps through 0 instead.
    if (f * target < 0 && std::fabs(f) > kTripReversalShare * std::fabs(m_maxFrequency)) {
        // Trip stores m_rampTarget with the error and then clears it, so the refused target has to
        // be in place first.
        m_rampTarget = target;
        Trip(now);
        return;
    }
    ApplyRun(now);
}

double KestroDriveModel::RelativeFrequency(double f) const { return Ratio(f, m_ratedFrequency); }

// Under PC control with the setpoint 0 and the ramp finished at 0 Hz the
// output stage holds the motor without voltage: the rest a motor
// identification needs.
bool KestroDriveModel::HoldsMotorAtRest(uint64_t now) {
    // GetFrequency has to be called before the slope is tested, since it is what sets the slope of
    // a finished ramp to 0. The slope test rules out a ramp that is just starting from 0 Hz or
    // passing through it.
    return m_phase == Phase::Release && m_running && m_setpoint == 0 && GetFrequency(now) == 0 && m_rampSlope == 0;
}

bool KestroDriveModel::StartSelfCommissioning(uint64_t now) {
    if (m_state != SPF::StateRunning || !HoldsMotorAtRest(now))
        return false;
    m_phase = Phase::Measuring;
    // Restarting the timer cannot shift the frequency, because a motor held at rest has no ramp
    // under way.
    m_phaseStart = now;
    // In this state ComputeMotor answers zeros, so the drive shows no current or torque while it
    // measures.
    m_state = kStateMeasuring;
    return true;
}

void KestroDriveModel::StopSelfCommissioning(uint64_t now) {
    if (m_phase != Phase::Measuring)
        return;
    m_phase = Phase::Release;
    m_phaseStart = now;
    m_state = m_running ? SPF::StateRunning : SPF::StateReady;
}

void KestroDriveModel::FinishMeasurement(uint64_t now) {
    // What the run identifies: the stator resistance, the power factor and
    // the rated speed, a little off the values the drive was given.
    struct Identified {
        uint16_t index;
        double value;
    };
    // A resistance of 1 becomes 1.07, a power factor of 0.8 becomes 0.784 and a speed of 1400
    // becomes 1405.6. The power factor is capped because it cannot exceed 1.
    const Identified identified[] = {
        {static_cast<uint16_t>(SPF::IndexOf(Id::kStatorResistance)), m_resistance * 1.07},
        {static_cast<uint16_t>(SPF::IndexOf(Id::kPowerFactor)), std::min(1.0, m_powerFactor * 0.98)},
        {static_cast<uint16_t>(SPF::IndexOf(Id::kRatedSpeed)), m_ratedSpeed * 1.004},
    };
    m_identifiedRecord.fill(0);
    namespace C = SPF::ProcessorCompareLayout;
    for (size_t k = 0; k < std::size(identified); ++k) {
        // Indexes are 16 bits, low byte first, two bytes apart; values are floats four bytes apart
        // in a block of their own. Entry k of one block belongs to entry k of the other.
        m_identifiedRecord[C::kFirstIndex.offset + 2 * k] = static_cast<uint8_t>(identified[k].index);
        m_identifiedRecord[C::kFirstIndex.offset + 2 * k + 1] = static_cast<uint8_t>(identified[k].index >> 8);
        PutFloat(m_identifiedRecord.data() + C::kFirstValue.offset + 4 * k, static_cast<float>(identified[k].value));
    }
    // Without rated current and frequency there is nothing to measure
    // against.
    if (m_ratedCurrent <= 0 || m_ratedFrequency <= 0) {
        m_phase = Phase::Release;
        Trip(now, kMeasurementError);
        return;
    }
    namespace L = SPF::SecondProcessorLayout;
    constexpr uint32_t kScore = 2;  // average
    std::memcpy(m_scoreRecord.data() + L::kWord.offset, &kScore, 4);
    PutFloat(m_scoreRecord.data() + L::kValue1.offset, 0.0312f);
    PutFloat(m_scoreRecord.data() + L::kValue2.offset, 0.0147f);
    m_phase = Phase::Release;
    m_phaseStart = now;
    m_state = m_running ? SPF::StateRunning : SPF::StateReady;
}

KestroDriveModel::Motor KestroDriveModel::ComputeMotor(uint64_t now) {
    Motor m;
    if (m_state != SPF::StateRunning || HoldsMotorAtRest(now))
        return m;
    const double f = GetFrequency(now);
    const double relative = RelativeFrequency(f);
    const double p = m_polePairs;
    // Rises linearly from the boost voltage at standstill to the rated voltage at the rated
    // frequency, the same in both directions. With 4 V and 400 V, half the rated frequency gives 4
    // + 396 * 0.5 = 202 V. Nothing caps it above the rated frequency.
    m.voltage = m_boostVoltage + (m_ratedVoltage - m_boostVoltage) * RelativeFrequency(std::fabs(f));
    m.torque = m_ratedTorque * m_curves.Evaluate(relative, 0.0, 0);
    if (m_rampSlope != 0)
        m.torque += m_ratedTorque * 0.1 * m_rampSlope / kReferenceSlope;
    const double load = Ratio(m.torque, m_ratedTorque);
    const double iq = m_torqueCurrent * load;
    // Magnetising and torque current stand at right angles, so their squares add. For an
    // asynchronous motor, ReadSettings chooses the two so that full load normally gives the rated
    // current.
    m.current = std::sqrt(double(m_magnetisingCurrent) * m_magnetisingCurrent + iq * iq);
    m.speed = f * 60 / p;
    if (m_motorType == kAsynchronousMotor)
        m.speed -= (m_ratedFrequency * 60 / p - m_ratedSpeed) * load;
    m.mechanicalPower = m.speed * kTwoPi / 60 * m.torque;
    // The first term is the loss that grows with the square of the current. The second is torque
    // times the angular speed of the field, not of the shaft, so the slip loss is included.
    m.electricalPower = 4.5 * m_resistance * m.current * m.current + f * kTwoPi * m.torque / p;
    return m;
}

// The result lies between 0.5 and 1.5 times the amplitude, so it is an offset that averages the
// amplitude rather than a swing around 0: Noise(0.2) adds 0.1 to 0.3. The same seed and the same
// order of reads repeat the same values.
float KestroDriveModel::Noise(double amplitude) {
    std::uniform_int_distribution<int> draw(0, static_cast<int>(kNoiseRange));
    return static_cast<float>(amplitude * (0.5 + draw(m_random) / kNoiseRange));
}

float KestroDriveModel::AnalogInput(uint32_t curve, float fallback, uint64_t now) {
    double relative = RelativeFrequency(GetFrequency(now));
    return static_cast<float>(m_curves.Evaluate(relative, fallback, curve)) + Noise(0.05);
}

float KestroDriveModel::GetChannelValue(uint8_t code, uint64_t now) {
    // A motor held at rest carries no current: no noise makes it seem to
    // (the drive's state would read as running).
    const bool running = m_state == SPF::StateRunning && !HoldsMotorAtRest(now);
    switch (code) {
    case kCodeFrequency:
    case kCodeRampFrequency: return static_cast<float>(GetFrequency(now));
    case kCodeMotorVoltage: return static_cast<float>(ComputeMotor(now).voltage);
    case kCodeMotorCurrent:
        return static_cast<float>(ComputeMotor(now).current) + (running ? Noise(m_ratedCurrent * 0.01) : 0.0f);
    case kCodeInternalTemperature: return m_internalTemperature + Noise(0.2);
    case kCodeDcLinkVoltage: return m_dcLinkVoltage + Noise(1.5);
    case kCodeTargetFrequency: return static_cast<float>(m_rampTarget);
    case kCodeMainsVoltage: return m_mainsVoltage + Noise(1.5);
    case kCodeElectricalPower:
        return static_cast<float>(ComputeMotor(now).electricalPower) + (running ? Noise(m_ratedPower * 0.02) : 0.0f);
    case kCodeDcLinkCurrent:
        return static_cast<float>(Ratio(ComputeMotor(now).electricalPower, m_dcLinkVoltage)) +
               (running ? Noise(Ratio(m_ratedPower * 0.01, m_dcLinkVoltage)) : 0.0f);
    case kCodeMechanicalPower:
        return static_cast<float>(ComputeMotor(now).mechanicalPower) + Noise(m_ratedPower * 0.01);
    case kCodeTorque:
        return static_cast<float>(ComputeMotor(now).torque) + (running ? Noise(m_ratedTorque * 0.01) : 0.0f);
    case kCodeIgbtTemperature: return m_igbtTemperature + Noise(0.2);
    case kCodeSpare106: return m_spare106;
    case kCodeSpare107: return m_spare107;
    case kCodeAnalogInput1: return AnalogInput(1, m_analogDefault1, now);
    case kCodeAnalogInput2: return AnalogInput(2, m_analogDefault2, now);
    // An unknown code reads as 0, so a scope request that contains one still gets a float in that
    // place.
    default: return 0;
    }
}

std::array<uint8_t, KestroDriveModel::kAnalogInputsSize> KestroDriveModel::GetAnalogInputs(uint64_t now) {
    float input1 = GetChannelValue(kCodeAnalogInput1, now);
    float input2 = GetChannelValue(kCodeAnalogInput2, now);
    int32_t word = 0;
    // Maps the stimulation value linearly onto the input: 0 gives 10, 2.5 gives 0 and 5 gives -10.
    // A flag set while its block is still zero therefore reads as 10.
    if (m_stimulationFlags & kStimulateAnalogInput1)
        input1 = 10 - 4 * SPF::GetF32(m_stimulation1.data(), SPF::InputStimulationLayout::kAnalogInput1);
    if (m_stimulationFlags & kStimulateAnalogInput2)
        input2 = 10 - 4 * SPF::GetF32(m_stimulation1.data(), SPF::InputStimulationLayout::kAnalogInput2);
    if (m_stimulationFlags & kStimulateInputWord)
        std::memcpy(&word, m_stimulation2.data() + 4, 4);
    // Floats at offsets 0 and 4, the input word at 8; the last four bytes stay zero.
    std::array<uint8_t, kAnalogInputsSize> record{};
    PutFloat(record.data(), input1);
    PutFloat(record.data() + 4, input2);
    std::memcpy(record.data() + 8, &word, 4);
    return record;
}

void KestroDriveModel::SetIoStimulation1(const uint8_t* data, size_t n) {
    // Clears what an earlier, longer block left behind; data beyond the block size is cut off.
    m_stimulation1.fill(0);
    std::memcpy(m_stimulation1.data(), data, std::min(n, m_stimulation1.size()));
}

void KestroDriveModel::SetIoStimulation2(const uint8_t* data, size_t n) {
    m_stimulation2.fill(0);
    std::memcpy(m_stimulation2.data(), data, std::min(n, m_stimulation2.size()));
}

size_t KestroDriveModel::GetScopeRecord(uint8_t* data, size_t room, uint64_t now) {
    // Whole floats only: room for 10 bytes takes two channels and answers 8. All channels are read
    // for the same moment.
    size_t count = std::min({m_scopeChannels.size(), kMaxScopeChannels, room / 4});
    for (size_t i = 0; i < count; ++i)
        PutFloat(data + 4 * i, GetChannelValue(m_scopeChannels[i], now));
    return 4 * count;
}

void KestroDriveModel::ComputePolePairs() {
    m_polePairs = 1;
    // Finds the largest count whose speed still fits below the rated frequency: at 50 Hz and 1400
    // rpm, 2 * 1400 / 60 = 46.7 is below 50 and 3 * 1400 / 60 = 70 is not, so it is 2. The outer
    // test bounds the loop, which would not end at speed 0; the count stays at 1 then and can
    // reach 11 at most.
    if (m_ratedSpeed * 12 / 60 > m_ratedFrequency)
        while (m_ratedFrequency > (m_polePairs + 1) * m_ratedSpeed / 60)
            ++m_polePairs;
}

void KestroDriveModel::ReadSettings(mvx::ParameterObjectVector& vector, uint64_t now) {
    auto setting = [&](uint32_t id, float& value) {
        // The present value is the default, so a parameter the document lacks leaves its setting
        // unchanged.
        value = static_cast<float>(vector.GetDouble(id, L"value", value));
    };
    setting(Id::kRatedVoltage, m_ratedVoltage);
    setting(Id::kRatedCurrent, m_ratedCurrent);
    setting(Id::kRatedPower, m_ratedPower);
    setting(Id::kRatedFrequency, m_ratedFrequency);
    setting(Id::kRatedSpeed, m_ratedSpeed);
    setting(Id::kPowerFactor, m_powerFactor);
    setting(Id::kMotorType, m_motorType);
    setting(Id::kStatorResistance, m_resistance);

    bool release = vector.GetBool(Id::kRemoteOnOff, L"manual override",
                                  vector.GetBool(Id::kSetpoint, L"manual override", m_released));
    // The release goes first because SetRun accepts a run command only from a released drive.
    SetRelease(release, now);
    bool run = vector.GetBool(Id::kRemoteOnOff, L"value", vector.GetBool(Id::kSetpoint, L"spc is started", m_running));
    SetRun(run, now);

    // Needs the rated speed and frequency read above, and must come before the torque current,
    // which uses the pole pairs.
    ComputePolePairs();
    m_torqueCurrent = m_ratedCurrent;
    m_magnetisingCurrent = 0;
    if (m_motorType == kAsynchronousMotor) {
        // For 50 Hz, 1400 rpm, two pole pairs, a power of 750, 400 V, 1.9 A and a power factor of
        // 0.8, a is about 884 and b 1.28 A. The mean of b and 0.8 * 1.9 = 1.52 A gives a torque
        // current of 1.40 A, which leaves 1.29 A to magnetise the motor.
        double a = Ratio(m_ratedFrequency, m_ratedSpeed * m_polePairs / 60.0) * m_ratedPower * 1.1;
        double b = Ratio(a, std::sqrt(3.0) * m_ratedVoltage);
        m_torqueCurrent = static_cast<float>(0.5 * b + 0.5 * m_powerFactor * m_ratedCurrent);
        // Motor data whose torque current exceeds the rated current would
        // give the root of a negative number: no magnetising current then.
        double square = double(m_ratedCurrent) * m_ratedCurrent - double(m_torqueCurrent) * m_torqueCurrent;
        m_magnetisingCurrent = static_cast<float>(std::sqrt(std::max(0.0, square)));
        m_boostVoltage = m_ratedVoltage / 100.0;
    }
    // Power divided by angular speed; a rated speed of 0 gives a torque of 0.
    m_ratedTorque = static_cast<float>(Ratio(m_ratedPower, m_ratedSpeed * kRpmToRadPerSecond));
    setting(Id::kMaxFrequency, m_maxFrequency);

    {
        mv::CLocaleGuard cLocale;
        for (uint32_t i = 0; i < Id::kCurveCount; ++i)
            if (vector.HasProperty(Id::kFirstCurve + i, L"spline_data_points"))
                m_curves.SetText(i, vector.GetString(Id::kFirstCurve + i, L"spline_data_points").wc_str());
    }

    mvx::ModifiedOrCreatedCollector updated;
    if (m_released) {
        uint32_t source = vector.Contains(Id::kSecondSetpoint) ? Id::kSecondSetpoint : Id::kSetpoint;
        double value = vector.GetDouble(source, L"value", 0.0);
        double high = vector.GetDouble(source, L"limit_hi", 0.0);
        // Applied after the maximum frequency has been read, since the target is computed from it.
        // The value counts relative to its own upper limit: 25 of 50 gives 50 percent, and a limit
        // of 0 gives 0.
        SetSetpoint(static_cast<float>(high == 0 ? 0.0 : value / high * 100.0), now);
        updated.ObjectUpdated(source, nullptr);
    }

    struct FirstValue {
        uint32_t id;
        uint8_t code;
    };
    static constexpr FirstValue kFirstValues[] = {
        {Id::kMechanicalFrequency, kCodeFrequency},   {Id::kMotorVoltage, kCodeMotorVoltage},
        {Id::kMotorCurrent, kCodeMotorCurrent},       {Id::kFrequencySetpoint, kCodeTargetFrequency},
        {Id::kElectricalPower, kCodeElectricalPower}, {Id::kDcLinkCurrent, kCodeDcLinkCurrent},
        {Id::kMechanicalPower, kCodeMechanicalPower}, {Id::kTorque, kCodeTorque},
        {Id::kRampFrequency, kCodeRampFrequency},
    };
    // Written last, so that the values follow from the settings just taken; parameters the
    // document lacks are not created.
    for (const FirstValue& v : kFirstValues)
        vector.SetProperty(v.id, L"value", mv::Value(GetChannelValue(v.code, now)), PropertyMap::SetIfPresent,
                           &updated);
    vector.SetProperty(Id::kDriveState, L"value", mv::Value(static_cast<uint32_t>(m_state)), PropertyMap::SetIfPresent,
                       &updated);
    for (uint32_t id : {Id::kStateWord2, Id::kErrorWord2, Id::kStateWord1, Id::kErrorWord1})
        vector.SetProperty(id, L"value", mv::Value(int32_t{0}), PropertyMap::SetIfPresent, &updated);
    // The model's own writes should not make the document look changed, so the ids collected above
    // are marked clean.
    vector.MarkClean(&updated.ids);
}
