// The setpoint arithmetic of the PC setpoint controls as tables: rounding,
// the dead band, the limits, the slider scale and the key steps.

#include "controls/setpointrule.h"

#include <gtest/gtest.h>

namespace {

// Runs the pure functions of setpoint over tables of inputs and expected results, without windows
// or a drive. The tests share this band: a setpoint is 0, or lies from -100 to -5 or from 5 to
// 100.
const setpoint::Limits kBand{-100.0, -5.0, 5.0, 100.0};

struct Typed {
    double typed;
    double written;
};

TEST(SetpointRule, TypedValuesAreRoundedKeptOutOfTheDeadBandAndClamped) {
    // Rounding to one decimal comes before the band check: 0.04 becomes 0.0 and stays, while 0.05
    // becomes 0.1 and is pushed out to 5. Halves round upwards, so -0.05 gives 0.
    const Typed cases[] = {
        {2.94, 5.0},    {-2.0, -5.0},  {0.04, 0.0},  {150.0, 100.0}, {12.345, 12.3}, {12.35, 12.4},
        {-0.05, 0.0},   {0.05, 5.0},   {5.0, 5.0},   {4.96, 5.0},    {-4.96, -5.0},  {-5.0, -5.0},
        {-150.0, -100}, {100.04, 100}, {-99.96, -100.0}, {0.0, 0.0},
    };
    for (const Typed& c : cases)
        EXPECT_DOUBLE_EQ(setpoint::Constrain(c.typed, kBand), c.written) << "typed " << c.typed;
}

// Used in both directions: the first table reads value as input and position as result, the second
// the other way round.
struct Position {
    double value;
    int position;
};

TEST(SetpointRule, SliderScaleLeavesAZeroZoneInTheMiddle) {
    constexpr int hw = 1000;
    ASSERT_EQ(setpoint::DeadBandHalfWidth(-10000, 10000, 200), hw);
    EXPECT_EQ(setpoint::DeadBandHalfWidth(-10000, 10000, 0), 0);
    // Beyond the zero zone the scale is linear: 52.5 is halfway from 5 to 100, so it lands halfway
    // from 1000 to 10000, at 5500.
    const Position toSlider[] = {{5.0, 0}, {100.0, 10000}, {52.5, 5500}, {-100.0, -10000}, {0.0, 0}, {-5.0, 0}};
    for (const Position& c : toSlider)
        EXPECT_EQ(setpoint::ValueToPosition(c.value, kBand, -10000, 10000, hw), c.position) << c.value;
    const Position toValue[] = {{0.0, -999}, {0.0, 999}, {0.0, 0}, {5.0, 1000}, {100.0, 10000}, {-5.0, -1000},
                                {-100.0, -10000}};
    for (const Position& c : toValue)
        EXPECT_DOUBLE_EQ(setpoint::PositionToValue(c.position, kBand, -10000, 10000, hw), c.value) << c.position;
    // Limits that are not valid put every value at the centre and every
    // position at 0.
    const setpoint::Limits invalid{10.0, 0.0, 0.0, 100.0};
    EXPECT_EQ(setpoint::ValueToPosition(50.0, invalid, -10000, 10000, hw), 0);
    EXPECT_DOUBLE_EQ(setpoint::PositionToValue(10000, invalid, -10000, 10000, hw), 0.0);
}

struct Step {
    double from;
    double step;
    bool up;
    double to;
};

TEST(SetpointRule, KeyStepsNeverJumpAcrossZeroOrIntoTheDeadBand) {
    // A step that would cross the band stops at its near edge: -20 up by 25 gives -5, not 5. From
    // the edge, a step of 0.1 leads to 0, and the next one to the other edge.
    const Step cases[] = {
        {0.0, 0.1, true, 5.0},     {0.0, 0.1, false, -5.0},  {5.0, 0.1, false, 0.0},  {-5.0, 0.1, true, 0.0},
        {99.8, 1.0, true, 100.0},  {10.0, 25.0, true, 35.0}, {-99.8, 1.0, false, -100.0},
        {-20.0, 25.0, true, -5.0}, {20.0, 25.0, false, 5.0}, {50.0, 0.5, true, 50.5},
    };
    for (const Step& c : cases) {
        const double to = c.up ? setpoint::StepUp(c.from, c.step, kBand) : setpoint::StepDown(c.from, c.step, kBand);
        EXPECT_NEAR(to, c.to, 1e-9) << c.from << (c.up ? " up " : " down ") << c.step;
    }
}

}  // namespace
