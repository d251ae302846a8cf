// The PC setpoint item against the drive peer: the setpoints it writes for
// typed values and keys, the pacing of a slider drag, taking control
// without sending a setpoint stored before, and the unit its field shows.

#include "controls/controlitempcsetpoint.h"
#include "controls/controlitemsetpointcontroller.h"
#include "documents/controlitemproperties.h"
#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"
#include "gui/textwithunitctrl.h"
#include "pccontrolfixture.h"
#include "comm/driveids.h"

#include <gtest/gtest.h>

namespace {

using pctest::kPcSetpoint;
using pctest::kSetpointTable;

// Gives the PC setpoint a range of -100 to 100 with a dead band between -5 and 5, then creates the
// item on it. As the upper limit is 100, a setpoint and the percentage sent to the drive are the
// same number, and the tests compare them directly.
class PcSetpointItem : public pctest::PcControlPeerWithRemote {
protected:
    void SetUp() override {
        PcControlPeerWithRemote::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the document is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(document->HasParameter(kPcSetpoint));
        PropertyMap limits;
        limits.Set(prop::kLimitLo, -100.0);
        limits.Set(prop::kLimitHi, 100.0);
        limits.Set(ctrlprop::kMinValueNeg, -5.0);
        limits.Set(ctrlprop::kMinValuePos, 5.0);
        // The limits are stored before the item is created, so it starts out with them.
        ASSERT_TRUE(document->SetParameterProperties(kPcSetpoint, limits, PropertyMap::SetOrAdd, nullptr));
        item = dynamic_cast<ControlItemPCSetpoint*>(MakeItem(L"CtrlItemPCSetpoint", kPcSetpoint));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->IsValid());
    }
    // Waits until the item shows what the document holds.
    bool Settled() {
        return guitest::WaitFor([&] { return item->GetStoredSetpoint() == GetDouble(kPcSetpoint); });
    }
    // Sets the field and then raises its change event by hand. The event is handled before this
    // returns, so a test can check the document on its next line.
    void Type(double value) {
        item->GetValueField()->SetValue(value);
        wxCommandEvent event(mvxEVT_VALUECTRL_CHANGED, item->GetValueField()->GetId());
        event.SetEventObject(item->GetValueField());
        item->GetValueField()->ProcessWindowEvent(event);
    }
    // Calls the item's key handler directly with the slider as the event's source, so the test
    // needs neither keyboard focus nor native key events.
    void Key(int code, bool shift = false, bool control = false) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_shiftDown = shift;
        event.m_controlDown = control;
        event.SetEventObject(item->GetSlider());
        item->OnSliderKeyDown(event);
    }
    // Needs at least one write in the table, so wait for one before calling it.
    float LastSentPercent() { return FloatOf(TableWrites(kSetpointTable).back()); }

    ControlItemPCSetpoint* item = nullptr;
};

struct TypedCase {
    double typed;
    double written;
};

TEST_F(PcSetpointItem, TypedSetpointsAreRoundedKeptOutOfTheDeadBandAndClamped) {
    // Rounding to one decimal comes first, then the dead band, then the limits. 0.04 rounds to 0.0
    // and stays there, while 0.05 rounds to 0.1, which lies in the dead band and becomes 5.0.
    // Halves go upwards: 12.35 gives 12.4 and -0.05 gives 0.0.
    const TypedCase cases[] = {{2.94, 5.0},   {-2.0, -5.0},  {0.04, 0.0},  {150.0, 100.0}, {12.345, 12.3},
                               {12.35, 12.4}, {-0.05, 0.0},  {0.05, 5.0},  {-4.96, -5.0},  {-150.0, -100.0}};
    for (const TypedCase& c : cases) {
        Type(c.typed);
        EXPECT_DOUBLE_EQ(GetDouble(kPcSetpoint), c.written) << "typed " << c.typed;
        ASSERT_TRUE(Settled());
    }
    // Without PC control nothing of it reached the drive.
    EXPECT_TRUE(TableWrites(kSetpointTable).empty());
}

struct KeyCase {
    double from;
    int key;
    bool shift;
    bool control;
    double written;
};

TEST_F(PcSetpointItem, KeysJumpAndStepAsTheTableSays) {
    // From 0 an arrow jumps over the dead band to 5 or -5, and from its edge back to 0. Elsewhere
    // up and down move by 0.5. Page up from 10 adds 10 with shift and 25 with shift and control,
    // and 99.8 stops at the limit of 100. The key '5' goes to half the range and keeps the sign,
    // so -20 becomes -50.
    const KeyCase cases[] = {
        {0.0, WXK_RIGHT, false, false, 5.0},    {0.0, WXK_LEFT, false, false, -5.0},
        {5.0, WXK_LEFT, false, false, 0.0},     {-5.0, WXK_RIGHT, false, false, 0.0},
        {99.8, WXK_PAGEUP, false, false, 100.0}, {10.0, WXK_PAGEUP, true, true, 35.0},
        {10.0, WXK_PAGEUP, true, false, 20.0},   {10.0, WXK_PAGEDOWN, false, true, 5.0},
        {-20.0, '5', false, false, -50.0},       {20.0, '5', false, false, 50.0},
        {-20.0, '0', false, false, 0.0},         {20.0, WXK_END, false, false, 100.0},
        {20.0, WXK_HOME, false, false, -100.0},  {20.0, WXK_UP, false, false, 20.5},
        {20.0, WXK_DOWN, false, false, 19.5},
    };
    for (const KeyCase& c : cases) {
        Type(c.from);
        ASSERT_TRUE(Settled());
        // The starting value passes through the same rounding as typed input, so a new row needs a
        // start with one decimal at most that is 0 or outside the dead band.
        ASSERT_DOUBLE_EQ(item->GetStoredSetpoint(), c.from);
        Key(c.key, c.shift, c.control);
        EXPECT_DOUBLE_EQ(GetDouble(kPcSetpoint), c.written) << "from " << c.from << " key " << c.key;
        ASSERT_TRUE(Settled());
    }
}

TEST_F(PcSetpointItem, OverrideAfterStoredSetpointSendsZero) {
    Type(40.0);
    ASSERT_DOUBLE_EQ(GetDouble(kPcSetpoint), 40.0);
    // Lets pending events run, so a write that was merely delayed would show up in the next check.
    guitest::Yield();
    EXPECT_TRUE(TableWrites(kSetpointTable).empty());
    Tick(item->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 1)) << "taking control sent no setpoint";
    ASSERT_TRUE(WaitUntilAnswered(item));
    // Looks at every write and not just the last, because a stored 40 sent first and followed by 0
    // would otherwise go unnoticed.
    for (const drivepeer::Bytes& write : TableWrites(kSetpointTable))
        EXPECT_EQ(FloatOf(write), 0.0f);
    EXPECT_DOUBLE_EQ(GetDouble(kPcSetpoint), 0.0);
    // A setpoint set now goes out: 50 of the limit 100.
    Type(50.0);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 2));
    EXPECT_EQ(LastSentPercent(), 50.0f);
    ASSERT_TRUE(WaitUntilAnswered(item));
    // Unticking sends 0 %.
    Tick(item->GetOverrideBox(), false);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 3));
    EXPECT_EQ(LastSentPercent(), 0.0f);
}

TEST_F(PcSetpointItem, SliderDragSendsOneSetpointAtATimeAndEndsAtTheLastPosition) {
    Tick(item->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 1));
    ASSERT_TRUE(WaitUntilAnswered(item));
    // Taking control has already written a setpoint; counting from here leaves it out.
    const size_t before = TableWrites(kSetpointTable).size();
    // 100 positions from 1 % to 100 % of the slider, events handled
    // between some of them as a real drag lets them be.
    int last = 0;
    for (int step = 1; step <= 100; ++step) {
        last = step * 100;
        Scroll(item->GetSlider(), last);
        // Each listener of this item stands for a setpoint whose answer is still awaited, so the
        // count shows how many are under way.
        EXPECT_LE(std::count_if(document->GetReplyListeners().begin(), document->GetReplyListeners().end(),
                                [&](const InverterDocument::Listener& e) { return e.handler.get() == item; }),
                  1)
            << "more than one setpoint in flight at step " << step;
        if (step % 10 == 0)
            guitest::Yield();
    }
    Scroll(item->GetSlider(), last, wxEVT_SCROLL_THUMBRELEASE);
    const double final = item->SliderPositionToValue(last);
    // The last position goes through the same constraint as the item's own values, so the test
    // does not repeat the rounding rules.
    ASSERT_DOUBLE_EQ(GetDouble(kPcSetpoint), setpoint::Constrain(final, item->GetLimits()));
    ASSERT_TRUE(guitest::WaitFor([&] {
        // The short inner wait lets the outer one try again until its own limit. The cast is
        // needed because the drive gets a float, which need not equal the double it was made from.
        return WaitUntilAnswered(item, 100) &&
               LastSentPercent() == static_cast<float>(setpoint::Constrain(final, item->GetLimits()));
    }, 10000))
        << "the drive did not end at the last position, last sent " << LastSentPercent();
    const size_t sent = TableWrites(kSetpointTable).size() - before;
    EXPECT_GE(sent, 1u);
    // Positions passed while an answer is awaited are merged, so 100 of them must lead to far
    // fewer writes.
    EXPECT_LE(sent, 25u) << "a write per position";
}

TEST_F(PcSetpointItem, DragInsideTheDeadBandAtZeroWritesNothing) {
    const int hw = item->GetDeadBandHalfWidth();
    // With a half width of 1 the position below would be 1 / 2 = 0, and the slider would not move
    // at all.
    ASSERT_GT(hw, 1);
    Scroll(item->GetSlider(), hw / 2);
    EXPECT_DOUBLE_EQ(GetDouble(kPcSetpoint), 0.0);
    EXPECT_EQ(item->GetSlider()->GetValue(), 0);
    // The value must not even be marked as modified, which comparing it with 0 would not reveal.
    EXPECT_FALSE(document->IsPropertyModified(kPcSetpoint, prop::kValue));
}

}  // namespace

namespace {

// A setpoint takes its range from the drive's highest frequency (1.001),
// and the drive gets its share of that: the field shows the frequency's
// unit, for the PC setpoint and for the setpoint controller.
void ExpectTheUnitOfItsValue(InverterDocument& document, ControlItem* made) {
    // The cast goes to the base that both kinds of setpoint item share, so one check serves both
    // tests.
    auto* item = dynamic_cast<SetpointItemBase*>(made);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsValid());
    const double high = document.GetParameterDouble(SPF::Id::kMaxFrequency, prop::kValue, 0.0);
    const wxString unit = document.GetDisplayUnit(SPF::Id::kMaxFrequency, prop::kValue);
    // Pins the unit itself; otherwise two empty units would agree in the comparison below.
    ASSERT_EQ(unit, "Hz");
    // With a highest frequency of 0, both ends of the range would be 0 and their checks would say
    // little.
    ASSERT_GT(high, 0.0);
    EXPECT_EQ(item->GetValueField()->GetUnit(), unit);
    const PropertyMap& field = item->GetValueField()->GetProperties();
    EXPECT_DOUBLE_EQ(field.GetDouble(L"minvalue"), -high);
    EXPECT_DOUBLE_EQ(field.GetDouble(L"maxvalue"), high);
}

using PcSetpointUnit = pctest::PcControlPeerWithRemote;
using ControllerUnit = pctest::PcControlPeer;

TEST_F(PcSetpointUnit, TheFieldShowsTheUnitOfItsValue) {
    ExpectTheUnitOfItsValue(*document, MakeItem(L"CtrlItemPCSetpoint", kPcSetpoint));
}

TEST_F(ControllerUnit, TheFieldShowsTheUnitOfItsValue) {
    ExpectTheUnitOfItsValue(*document, MakeItem(L"ItemSetpointController", pctest::kController));
}

}  // namespace
