#include "comm/kestrodrivemodel.h"

#include "core/parameterobjectvector.h"
#include "simulatortest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Model = KestroDriveModel;

constexpr uint64_t kStart = 1000 * Model::kTicksPerSecond;

uint64_t At(double ms) { return kStart + static_cast<uint64_t>(ms * Model::kTicksPerMs); }

// A four-pole asynchronous motor of 1.5 kW.
void AddMotor(mvx::ParameterObjectVector& v, double ratedFrequency = 50, double ratedSpeed = 1450) {
    v.CreateWithProperty(0x20144, L"value", mv::Value(400.0));
    v.CreateWithProperty(0x20146, L"value", mv::Value(3.5));
    v.CreateWithProperty(0x20147, L"value", mv::Value(1500.0));
    v.CreateWithProperty(0x20148, L"value", mv::Value(0.8));
    v.CreateWithProperty(0x20149, L"value", mv::Value(ratedSpeed));
    v.CreateWithProperty(0x2014A, L"value", mv::Value(ratedFrequency));
    v.CreateWithProperty(0x20170, L"value", mv::Value(1.0));
    v.CreateWithProperty(0x20173, L"value", mv::Value(2.0));
}

// A model reset at kStart with the motor above, ticked every 50 ms.
struct Drive {
    Model model{kStart};
    uint64_t now = kStart;

    Drive() {
        model.Reset(kStart);
        mvx::ParameterObjectVector v;
        AddMotor(v);
        model.ReadSettings(v, kStart);
    }
    void RunUntil(double ms) {
        for (uint64_t end = At(ms); now + 50 * Model::kTicksPerMs <= end;) {
            now += 50 * Model::kTicksPerMs;
            model.Tick(now);
        }
        if (now < At(ms)) {
            now = At(ms);
            model.Tick(now);
        }
    }
    float Value(uint8_t code) { return model.GetChannelValue(code, now); }
};

using simtest::FloatAt;

TEST(KestroDriveModel, StartsThenBecomesReadyThenRuns) {
    Drive d;
    EXPECT_EQ(d.model.GetState(), SPF::StateStarting);
    for (uint8_t code : {Model::kCodeMotorVoltage, Model::kCodeMotorCurrent, Model::kCodeTorque,
                         Model::kCodeElectricalPower, Model::kCodeDcLinkCurrent})
        EXPECT_EQ(d.Value(code), 0.0f) << int(code);
    d.RunUntil(1999);
    EXPECT_EQ(d.model.GetState(), SPF::StateStarting);
    d.RunUntil(2000);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    d.RunUntil(2999);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    d.RunUntil(3000);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);
    // Running at 0 Hz: the boost voltage only.
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeMotorVoltage), 4.0f);
}

// Ready at 2 s, running from 3 s, up to +50 Hz from 4 s (3 s), down to
// -50 Hz from 8 s (6 s), back to 0 from 15 s (3 s), ready again at 19 s.
TEST(KestroDriveModel, DemonstrationCycle) {
    Drive d;
    struct Step {
        double ms;
        int32_t state;
        float frequency;
        float target;
    } steps[] = {
        {3000, 3, 0, 0},      {4000, 3, 0, 50},   {5500, 3, 25, 50},  {7000, 3, 50, 50},
        {7999, 3, 50, 50},    {8000, 3, 50, -50}, {11000, 3, 0, -50}, {14000, 3, -50, -50},
        {14999, 3, -50, -50}, {15000, 3, -50, 0}, {16500, 3, -25, 0}, {18000, 3, 0, 0},
        {18999, 3, 0, 0},     {19000, 2, 0, 0},   {20000, 3, 0, 0},   {22500, 3, 25, 50},
    };
    for (const Step& s : steps) {
        d.RunUntil(s.ms);
        EXPECT_EQ(d.model.GetState(), s.state) << s.ms;
        EXPECT_NEAR(d.Value(Model::kCodeFrequency), s.frequency, 1e-3) << s.ms;
        EXPECT_FLOAT_EQ(d.Value(Model::kCodeRampFrequency), d.Value(Model::kCodeFrequency)) << s.ms;
        EXPECT_FLOAT_EQ(d.Value(Model::kCodeTargetFrequency), s.target) << s.ms;
    }
}

TEST(KestroDriveModel, ReleaseModeFollowsRunAndSetpoint) {
    Drive d;
    d.RunUntil(500);
    d.model.SetRelease(true, d.now);
    EXPECT_TRUE(d.model.IsReleased());
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    d.RunUntil(600);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    // Long past the demonstration's start phase: release mode never leaves it.
    d.RunUntil(5000);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    EXPECT_EQ(d.Value(Model::kCodeFrequency), 0.0f);

    d.model.SetSetpoint(40, d.now);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);  // not running: only stored
    d.model.SetRun(true, d.now);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeTargetFrequency), 20.0f);
    d.RunUntil(5600);  // 50 Hz per 3 s: 10 Hz after 0.6 s
    EXPECT_NEAR(d.Value(Model::kCodeFrequency), 10.0f, 1e-3);
    d.RunUntil(7000);
    EXPECT_NEAR(d.Value(Model::kCodeFrequency), 20.0f, 1e-3);

    // A new setpoint while running ramps on from where the drive is.
    d.model.SetSetpoint(-20, d.now);
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeTargetFrequency), -10.0f);
    d.RunUntil(8800);
    EXPECT_NEAR(d.Value(Model::kCodeFrequency), -10.0f, 1e-3);

    // Run off ramps down; the drive stays running until it stands.
    d.model.SetRun(false, d.now);
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeTargetFrequency), 0.0f);
    d.RunUntil(9100);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);
    d.RunUntil(9450);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    EXPECT_EQ(d.Value(Model::kCodeFrequency), 0.0f);
}

TEST(KestroDriveModel, RunWithoutReleaseOnlyRampsToZero) {
    Drive d;
    d.model.SetSetpoint(80, d.now);
    d.model.SetRun(true, d.now);
    EXPECT_FALSE(d.model.IsRunning());
    EXPECT_EQ(d.model.GetState(), SPF::StateStarting);
    EXPECT_EQ(d.Value(Model::kCodeTargetFrequency), 0.0f);
}

TEST(KestroDriveModel, ReleaseOffReturnsToTheDemonstrationAtReady) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(100, d.now);
    d.model.SetRun(true, d.now);
    d.RunUntil(1500);
    EXPECT_NEAR(d.Value(Model::kCodeFrequency), 25.0f, 1e-3);
    d.model.SetRelease(false, d.now);
    d.RunUntil(1550);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    EXPECT_EQ(d.Value(Model::kCodeFrequency), 0.0f);
    d.RunUntil(2550);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);
}

// The release input belongs to the documents: once the last one has gone
// and the model is reset, the next document's release starts release mode.
TEST(KestroDriveModel, ResetForgetsTheReleaseOfTheLastDocument) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.RunUntil(100);
    d.model.Reset(d.now);
    EXPECT_FALSE(d.model.IsReleased());
    d.model.SetRelease(true, d.now);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    d.RunUntil(5000);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
}

TEST(KestroDriveModel, RatedRunGivesTheRatedValues) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(100, d.now);
    d.model.SetRun(true, d.now);
    // Accelerating adds a tenth of the rated torque.
    d.RunUntil(1000);
    const float rated = d.model.GetRatedTorque();
    EXPECT_NEAR(rated, 1500 / (1450 * 0.10471975511965978), 1e-4);
    float accelerating = d.Value(Model::kCodeTorque);
    float curve = rated * std::pow(1.0f / 3, 2);  // the curve is x squared between its points
    EXPECT_GE(accelerating, curve + 0.1f * rated + 0.005f * rated - 0.02f);
    EXPECT_LE(accelerating, curve + 0.1f * rated + 0.015f * rated + 0.02f);

    d.RunUntil(4000);
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeFrequency), 50.0f);
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeMotorVoltage), 400.0f);
    float torque = d.Value(Model::kCodeTorque);
    EXPECT_GE(torque, rated * 1.004f);
    EXPECT_LE(torque, rated * 1.016f);
    // At rated torque the slip brings the speed to 1450 rpm: rated power.
    float mechanical = d.Value(Model::kCodeMechanicalPower);
    EXPECT_GE(mechanical, 1500 + 7.5f - 0.5f);
    EXPECT_LE(mechanical, 1500 + 22.5f + 0.5f);
    float current = d.Value(Model::kCodeMotorCurrent);
    EXPECT_GT(current, 3.0f);
    EXPECT_LT(current, 4.0f);
    EXPECT_GT(d.Value(Model::kCodeElectricalPower), mechanical);
    float dcCurrent = d.Value(Model::kCodeDcLinkCurrent);
    EXPECT_GT(dcCurrent, 2.5f);
    EXPECT_LT(dcCurrent, 4.0f);
}

TEST(KestroDriveModel, PolePairsFromRatedSpeedAndFrequency) {
    struct Case {
        double speed, frequency;
        int32_t polePairs;
    } cases[] = {{1450, 50, 2}, {2900, 50, 1}, {960, 50, 3}, {1750, 60, 2}, {0, 0, 1}, {0, 50, 1}, {730, 50, 4}};
    for (const Case& c : cases) {
        Model m(kStart);
        mvx::ParameterObjectVector v;
        AddMotor(v, c.frequency, c.speed);
        m.ReadSettings(v, kStart);
        EXPECT_EQ(m.GetPolePairs(), c.polePairs) << c.speed << " rpm, " << c.frequency << " Hz";
    }
}

TEST(KestroDriveModel, NoisyConstantsStayInTheirBands) {
    struct Band {
        uint8_t code;
        float low, high;
    } bands[] = {
        {Model::kCodeInternalTemperature, 22.6f, 22.8f},
        {Model::kCodeDcLinkVoltage, 580.75f, 582.25f},
        {Model::kCodeMainsVoltage, 412.75f, 414.25f},
        {Model::kCodeIgbtTemperature, 32.4f, 32.6f},
        {Model::kCodeSpare106, 0, 0},
        {Model::kCodeSpare107, 0, 0},
        {Model::kCodeAnalogInput1, 2.125f, 2.175f},
        {Model::kCodeAnalogInput2, 4.725f, 4.775f},
        {Model::kCodeMechanicalPower, 2.0f, 6.0f},  // standing: noise of 1 % of 400 W only
        {42, 0, 0},
    };
    Model m(kStart);
    for (const Band& b : bands) {
        float low = b.high, high = b.low;
        for (int i = 0; i < 2000; ++i) {
            float v = m.GetChannelValue(b.code, kStart);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        EXPECT_GE(low, b.low - 1e-3f) << int(b.code);
        EXPECT_LE(high, b.high + 1e-3f) << int(b.code);
        if (b.high > b.low) {
            EXPECT_GT(high - low, (b.high - b.low) * 0.8f) << int(b.code) << ": no noise";
        }
    }
}

TEST(KestroDriveModel, AnalogInputsFollowTheStimulation) {
    Model m(kStart);
    uint8_t block1[Model::kStimulation1Size] = {};
    float in1 = 1.5f, in2 = 0.25f;
    std::memcpy(block1 + 8, &in1, 4);
    std::memcpy(block1 + 12, &in2, 4);
    uint8_t block2[Model::kStimulation2Size] = {};
    int32_t word = 0x1234567;
    std::memcpy(block2 + 4, &word, 4);
    m.SetIoStimulation1(block1, sizeof block1);
    m.SetIoStimulation2(block2, sizeof block2);

    auto record = m.GetAnalogInputs(kStart);
    EXPECT_NEAR(FloatAt(record.data()), 2.15f, 0.026f);
    EXPECT_NEAR(FloatAt(record.data() + 4), 4.75f, 0.026f);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 8, record.end()), std::vector<uint8_t>(8, 0));

    m.SetIoStimulationFlags(Model::kStimulateAnalogInput1);
    record = m.GetAnalogInputs(kStart);
    EXPECT_FLOAT_EQ(FloatAt(record.data()), 4.0f);
    EXPECT_NEAR(FloatAt(record.data() + 4), 4.75f, 0.026f);

    m.SetIoStimulationFlags(Model::kStimulateAnalogInput2 | Model::kStimulateInputWord);
    record = m.GetAnalogInputs(kStart);
    EXPECT_NEAR(FloatAt(record.data()), 2.15f, 0.026f);
    EXPECT_FLOAT_EQ(FloatAt(record.data() + 4), 9.0f);
    int32_t first = 0, second = -1;
    std::memcpy(&first, record.data() + 8, 4);
    std::memcpy(&second, record.data() + 12, 4);
    EXPECT_EQ(first, word);
    EXPECT_EQ(second, 0);

    // A short block leaves the rest zero.
    m.SetIoStimulationFlags(Model::kStimulateAnalogInput1);
    m.SetIoStimulation1(block1, 8);
    EXPECT_FLOAT_EQ(FloatAt(m.GetAnalogInputs(kStart).data()), 10.0f);
}

TEST(KestroDriveModel, ScopeRecordHoldsOneFloatPerChannel) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(50, d.now);
    d.model.SetRun(true, d.now);
    d.RunUntil(4000);
    d.model.SetScopeChannels({Model::kCodeFrequency, Model::kCodeAnalogInput1});
    uint8_t data[250] = {};
    ASSERT_EQ(d.model.GetScopeRecord(data, sizeof data, d.now), 8u);
    EXPECT_FLOAT_EQ(FloatAt(data), 25.0f);
    EXPECT_NEAR(FloatAt(data + 4), 2.15f, 0.026f);

    d.model.SetScopeChannels(std::vector<uint8_t>(70, Model::kCodeFrequency));
    std::memset(data, 0, sizeof data);
    ASSERT_EQ(d.model.GetScopeRecord(data, sizeof data, d.now), 248u);
    EXPECT_FLOAT_EQ(FloatAt(data + 244), 25.0f);
    EXPECT_EQ(d.model.GetScopeRecord(data, 10, d.now), 8u);  // never past the room given

    d.model.Reset(d.now);
    EXPECT_TRUE(d.model.GetScopeChannels().empty());
}

// Until a document supplies the motor data, rated frequency and speed are
// 0: every value stays a finite number.
TEST(KestroDriveModel, MissingMotorDataGivesFiniteValues) {
    Model m(kStart);
    m.Reset(kStart);
    m.SetRelease(true, kStart);
    m.SetSetpoint(50, kStart);
    m.SetRun(true, kStart);
    for (uint64_t t : {kStart, At(1000), At(5000)}) {
        m.Tick(t);
        for (int code = 0; code < 256; ++code)
            EXPECT_TRUE(std::isfinite(m.GetChannelValue(static_cast<uint8_t>(code), t))) << code;
    }
    mvx::ParameterObjectVector v;
    m.ReadSettings(v, At(5000));
    EXPECT_EQ(m.GetRatedTorque(), 0.0f);
    for (int code = 0; code < 256; ++code)
        EXPECT_TRUE(std::isfinite(m.GetChannelValue(static_cast<uint8_t>(code), At(5000)))) << code;
}

// Motor data whose torque current exceeds the rated current.
TEST(KestroDriveModel, ImplausibleMotorDataGivesFiniteValues) {
    Model m(kStart);
    mvx::ParameterObjectVector v;
    AddMotor(v);
    v.SetProperty(0x20146, L"value", mv::Value(0.1));
    m.ReadSettings(v, kStart);
    m.SetRelease(true, kStart);
    m.SetSetpoint(100, kStart);
    m.SetRun(true, kStart);
    m.Tick(At(1000));
    EXPECT_TRUE(std::isfinite(m.GetChannelValue(Model::kCodeMotorCurrent, At(1000))));
}

TEST(KestroDriveModel, ReadSettingsTakesInputsCurvesAndWritesFirstValues) {
    Model m(kStart);
    m.Reset(kStart);
    mvx::ParameterObjectVector v;
    AddMotor(v);
    v.CreateWithProperty(0x20001, L"value", mv::Value(80.0));
    v.CreateWithProperty(0xD005E, L"manual override", mv::Value(true));
    v.SetProperty(0xD005E, L"value", mv::Value(true));
    v.CreateWithProperty(0xD005B, L"value", mv::Value(10.0));
    v.SetProperty(0xD005B, L"limit_hi", mv::Value(50.0));
    v.CreateWithProperty(0xD005D, L"value", mv::Value(25.0));
    v.SetProperty(0xD005D, L"limit_hi", mv::Value(100.0));
    // Analog input 1 rises from 1 V at standstill to 9 V at the rated frequency.
    v.CreateWithProperty(0x120001, L"spline_data_points", mv::Value(L"0;1|1;9"));
    v.CreateWithProperty(0x60049, L"value", mv::Value(-1.0f));
    v.CreateWithProperty(0x6004E, L"value", mv::Value(-1.0f));
    v.CreateWithProperty(0x70058, L"value", mv::Value(uint32_t{7}));
    v.CreateWithProperty(0x70076, L"value", mv::Value(int32_t{5}));
    v.CreateWithProperty(0x6004A, L"unit", mv::Value(L"V"));  // no value: left alone
    v.CreateWithProperty(0x20002, L"value", mv::Value(1.0));  // not the model's: stays modified
    v.MarkModified(nullptr);

    m.ReadSettings(v, kStart);
    EXPECT_TRUE(m.IsReleased());
    EXPECT_TRUE(m.IsRunning());
    EXPECT_FLOAT_EQ(m.GetMaxFrequency(), 80.0f);
    EXPECT_FLOAT_EQ(m.GetSetpoint(), 25.0f);  // the second setpoint wins when present
    EXPECT_FLOAT_EQ(m.GetChannelValue(Model::kCodeTargetFrequency, kStart), 20.0f);
    EXPECT_EQ(m.GetState(), SPF::StateRunning);

    EXPECT_FLOAT_EQ(v.GetFloat(0x60049, L"value", -1), 0.0f);
    EXPECT_FLOAT_EQ(v.GetFloat(0x6004E, L"value", -1), 20.0f);
    EXPECT_EQ(v.GetULong(0x70058, L"value", 0), 3u);
    EXPECT_EQ(v.GetLong(0x70076, L"value", -1), 0);
    EXPECT_FALSE(v.HasProperty(0x6004A, L"value"));
    EXPECT_FALSE(v.Contains(0x60065));
    for (uint32_t id : {0x60049u, 0x6004Eu, 0x70058u, 0x70076u, 0xD005Du})
        EXPECT_FALSE(v.IsModified(id)) << std::hex << id;
    EXPECT_TRUE(v.IsModified(0x20002));

    m.Tick(At(3000));  // 80 Hz per 3 s: at 20 Hz after 0.75 s
    EXPECT_NEAR(m.GetChannelValue(Model::kCodeAnalogInput1, At(3000)), 1 + 8 * 0.4 + 0.05, 0.026);
}

TEST(KestroDriveModel, ReadSettingsFallsBackToTheFirstSetpoint) {
    Model m(kStart);
    mvx::ParameterObjectVector v;
    AddMotor(v);
    v.CreateWithProperty(0xD005B, L"manual override", mv::Value(true));
    v.SetProperty(0xD005B, L"spc is started", mv::Value(true));
    v.SetProperty(0xD005B, L"value", mv::Value(10.0));
    v.SetProperty(0xD005B, L"limit_hi", mv::Value(50.0));
    m.ReadSettings(v, kStart);
    EXPECT_TRUE(m.IsReleased());
    EXPECT_TRUE(m.IsRunning());
    EXPECT_FLOAT_EQ(m.GetSetpoint(), 20.0f);
    EXPECT_FALSE(v.IsModified(0xD005B));

    // Without a limit the setpoint is 0.
    v.SetProperty(0xD005B, L"limit_hi", mv::Value(0.0));
    m.ReadSettings(v, kStart);
    EXPECT_FLOAT_EQ(m.GetSetpoint(), 0.0f);
}

}  // namespace

namespace {

// Under PC control a reversal faster than half the maximum frequency trips
// the drive; slower reversals and changes of speed do not.
TEST(KestroDriveModel, AFastReversalTripsTheDrive) {
    struct Case {
        float from, to;
        bool trips;
    } cases[] = {{80, -20, true}, {-80, 20, true}, {100, -100, true}, {40, -20, false}, {80, 10, false},
                 {-80, -10, false}, {80, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " % to " << c.to << " %");
        Drive d;
        d.model.SetRelease(true, d.now);
        d.model.SetSetpoint(c.from, d.now);
        d.model.SetRun(true, d.now);
        d.RunUntil(4000);
        d.model.SetSetpoint(c.to, d.now);
        EXPECT_EQ(d.model.IsTripped(), c.trips);
        EXPECT_EQ(d.model.GetState(), c.trips ? SPF::StateError : SPF::StateRunning);
        EXPECT_EQ(d.model.GetRecords().GetErrorWord1(), c.trips ? 0x2u : 0u);
    }
}

// The demonstration reverses at full speed without tripping: it is not
// under PC control.
TEST(KestroDriveModel, TheDemonstrationNeverTrips) {
    Drive d;
    d.RunUntil(40000);
    EXPECT_FALSE(d.model.IsTripped());
    EXPECT_EQ(d.model.GetRecords().GetErrorWord1(), 0u);
}

TEST(KestroDriveModel, ATripStopsTheDriveUntilItIsAcknowledged) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(80, d.now);
    d.model.SetRun(true, d.now);
    d.RunUntil(4000);
    const uint32_t operating = d.model.GetRecords().GetOperatingSeconds();
    const uint16_t count = d.model.GetRecords().GetErrorCount(Model::kTripError);
    d.model.SetSetpoint(-80, d.now);
    ASSERT_TRUE(d.model.IsTripped());
    // The motor coasts: no frequency, no current, no target.
    EXPECT_EQ(d.Value(Model::kCodeFrequency), 0.0f);
    EXPECT_EQ(d.Value(Model::kCodeMotorCurrent), 0.0f);
    EXPECT_EQ(d.Value(Model::kCodeTargetFrequency), 0.0f);
    const KestroDriveRecords& r = d.model.GetRecords();
    EXPECT_EQ(r.GetErrorCount(Model::kTripError), count + 1);
    EXPECT_EQ(r.GetStateWord1(), 0x2u);

    // Neither run nor setpoint restart it.
    d.model.SetRun(true, d.now);
    d.model.SetSetpoint(50, d.now);
    d.RunUntil(5000);
    EXPECT_EQ(d.model.GetState(), SPF::StateError);
    // Acknowledged while the condition lasts: still tripped.
    d.model.AcknowledgeErrors(d.now);
    EXPECT_TRUE(d.model.IsTripped());
    d.RunUntil(5999);
    EXPECT_EQ(r.GetStateWord1(), 0x2u);
    d.RunUntil(6050);
    EXPECT_EQ(r.GetStateWord1(), 0u) << "the condition did not end 2 s after the trip";
    EXPECT_EQ(r.GetErrorWord1(), 0x2u);
    EXPECT_EQ(d.model.GetState(), SPF::StateError);
    // The operating time went on; the history entry holds the trip's.
    EXPECT_GE(r.GetOperatingSeconds(), operating + 2);

    d.model.AcknowledgeErrors(d.now);
    EXPECT_FALSE(d.model.IsTripped());
    EXPECT_EQ(r.GetErrorWord1(), 0u);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    d.RunUntil(6100);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    // Under PC control again: the next run starts.
    d.model.SetRun(true, d.now);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);
    EXPECT_FLOAT_EQ(d.Value(Model::kCodeTargetFrequency), 25.0f);
}

// Without PC control after the trip the drive returns to the
// demonstration once acknowledged.
TEST(KestroDriveModel, AnAcknowledgedTripWithoutReleaseReturnsToTheDemonstration) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(100, d.now);
    d.model.SetRun(true, d.now);
    d.RunUntil(4000);
    d.model.SetSetpoint(-100, d.now);
    ASSERT_TRUE(d.model.IsTripped());
    d.model.SetRelease(false, d.now);
    d.model.SetRelease(true, d.now);  // a new release does not end the trip
    EXPECT_TRUE(d.model.IsTripped());
    d.model.SetRelease(false, d.now);
    d.RunUntil(6100);
    d.model.AcknowledgeErrors(d.now);
    EXPECT_EQ(d.model.GetState(), SPF::StateReady);
    d.RunUntil(7100);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);  // the demonstration's next step
}

// The running motor's time goes to its classes: the rated run lies in the
// class from 100 % of the rated frequency.
TEST(KestroDriveModel, RunningFillsTheUtilisationClasses) {
    Drive d;
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(100, d.now);
    d.model.SetRun(true, d.now);
    d.RunUntil(4000);
    const auto before = d.model.GetRecords().GetLoadBlock(2);
    const uint32_t running = d.model.GetRecords().GetMotorRunningSeconds();
    d.RunUntil(14000);
    const auto after = d.model.GetRecords().GetLoadBlock(2);
    EXPECT_EQ(d.model.GetRecords().GetMotorRunningSeconds(), running + 10);
    // Block 2, second series: the rated motor frequency; class 5 from 100 %.
    const uint32_t frequencyClass5 = 4 * (7 + 4);
    EXPECT_EQ(SPF::GetU32(after.data(), frequencyClass5) - SPF::GetU32(before.data(), frequencyClass5), 10u);
}

}  // namespace

namespace {

// The motor identification: accepted only from a released drive holding
// its motor at rest; it measures (state 4, no output) for its time, then
// is released again with the measured data, or trips with error 25 when
// the motor data to measure with are missing. A stop ends it at once.
TEST(KestroDriveModel, TheMotorIdentificationMeasuresFromRestAndReportsItsResult) {
    Drive d;
    EXPECT_FALSE(d.model.StartSelfCommissioning(d.now)) << "accepted without release";
    d.model.SetRelease(true, d.now);
    d.model.SetSetpoint(0, d.now);
    d.model.SetRun(true, d.now);
    d.RunUntil(100);
    ASSERT_EQ(d.model.GetState(), SPF::StateRunning);
    EXPECT_EQ(d.Value(Model::kCodeMotorVoltage), 0.0f) << "a motor held at rest has no voltage";
    // Nor current, torque or electrical power: the drive's state display
    // names a drive whose motor carries current as running.
    for (uint8_t code : {Model::kCodeMotorCurrent, Model::kCodeTorque, Model::kCodeElectricalPower,
                         Model::kCodeDcLinkCurrent})
        EXPECT_EQ(d.Value(code), 0.0f) << "value code " << int(code) << " of a motor held at rest";
    ASSERT_TRUE(d.model.StartSelfCommissioning(d.now));
    EXPECT_EQ(d.model.GetState(), Model::kStateMeasuring);
    // The PC's setpoint and run command, sent again while the drive
    // measures, leave it measuring.
    d.RunUntil(600);
    d.model.SetSetpoint(0, d.now);
    d.model.SetRun(true, d.now);
    d.model.SetRelease(true, d.now);
    EXPECT_EQ(d.model.GetState(), Model::kStateMeasuring);
    d.RunUntil(100 + Model::kMeasurementMs - 100);
    EXPECT_EQ(d.model.GetState(), Model::kStateMeasuring);
    d.RunUntil(100 + Model::kMeasurementMs + 100);
    EXPECT_EQ(d.model.GetState(), SPF::StateRunning);
    uint32_t score = 0;
    std::memcpy(&score, d.model.GetScoreRecord().data(), 4);
    EXPECT_EQ(score, 2u);
    EXPECT_FLOAT_EQ(FloatAt(d.model.GetScoreRecord().data() + 4), 0.0312f);
    const auto& identified = d.model.GetIdentifiedRecord();
    EXPECT_EQ(identified[0] | identified[1] << 8, 0x173);
    EXPECT_FLOAT_EQ(FloatAt(identified.data() + 32), 2.0f * 1.07f);

    // A ramp under way is no rest.
    d.model.SetSetpoint(20, d.now);
    EXPECT_FALSE(d.model.StartSelfCommissioning(d.now));

    // Stopped half way: released again, no trip.
    Drive s;
    s.model.SetRelease(true, s.now);
    s.model.SetRun(true, s.now);
    ASSERT_TRUE(s.model.StartSelfCommissioning(s.now));
    s.RunUntil(500);
    s.model.StopSelfCommissioning(s.now);
    EXPECT_EQ(s.model.GetState(), SPF::StateRunning);
    EXPECT_FALSE(s.model.IsMeasuring());
    // The run command withdrawn ends it too.
    ASSERT_TRUE(s.model.StartSelfCommissioning(s.now));
    s.model.SetRun(false, s.now);
    EXPECT_FALSE(s.model.IsMeasuring());
}

TEST(KestroDriveModel, AMotorIdentificationWithoutMotorDataTripsWithError25) {
    Model model{kStart};
    model.Reset(kStart);
    model.SetRelease(true, kStart);
    model.SetRun(true, kStart);
    ASSERT_TRUE(model.StartSelfCommissioning(kStart));
    const uint64_t end = At(Model::kMeasurementMs + 50);
    model.Tick(end);
    EXPECT_EQ(model.GetState(), SPF::StateError);
    EXPECT_TRUE(model.IsTripped());
    EXPECT_EQ(model.GetRecords().GetErrorWord1(), 1u << 24);
}

}  // namespace
