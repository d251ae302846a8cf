// The setpoint controller item against the drive peer: its start and stop,
// taking control without a start stored before, and its override switch
// while stopped beside a PC setpoint that holds the drive.

#include "controls/controlitempcsetpoint.h"
#include "controls/controlitemsetpointcontroller.h"
#include "documents/controlitemproperties.h"
#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"
#include "gui/textwithunitctrl.h"
#include "pccontrolfixture.h"

#include <gtest/gtest.h>

namespace {

using pctest::kController;
using pctest::kPcSetpoint;
using pctest::kSetpointTable;

// Sets the field and then sends the change event by hand, so the value reaches the item along the
// route of a user's edit. ProcessWindowEvent runs the handlers before it returns, so a caller can
// check the document right after Type.
void Type(SetpointItemBase* item, double value) {
    item->GetValueField()->SetValue(value);
    wxCommandEvent event(mvxEVT_VALUECTRL_CHANGED, item->GetValueField()->GetId());
    event.SetEventObject(item->GetValueField());
    item->GetValueField()->ProcessWindowEvent(event);
}

class SetpointControllerItem : public pctest::PcControlPeer {
protected:
    // A failed creation or an invalid item is recorded here without ending the test, and the
    // pointer may come back null. The caller must therefore assert on it before use.
    ControlItemSetpointController* Make() {
        auto* item = dynamic_cast<ControlItemSetpointController*>(MakeItem(L"ItemSetpointController", kController));
        EXPECT_TRUE(item && item->IsValid());
        return item;
    }
    // Needs at least one recorded write, since back() on an empty list is undefined. The tests
    // wait for a first write before they call it.
    float LastSentPercent() { return FloatOf(TableWrites(kSetpointTable).back()); }
};

TEST_F(SetpointControllerItem, OverrideAfterStoredControllerStartSendsNoStart) {
    ControlItemSetpointController* item = Make();
    ASSERT_NE(item, nullptr);
    const double high = document->GetParameterDouble(kController, prop::kLimitHi, 0);
    ASSERT_GT(high, 0);
    // Without the override the item stores the edit and the start in the document alone. The
    // started flag is set and the item's value reads 1, yet the peer's setpoint table must stay
    // empty.
    Type(item, high / 2);
    Toggle(item->GetStartButton());
    EXPECT_TRUE(GetBool(kController, ctrlprop::kSpcIsStarted));
    EXPECT_EQ(item->GetValue().GetLong(0), 1);
    // Runs pending events first, so that a write still queued would be seen by the check for an
    // empty table.
    guitest::Yield();
    EXPECT_TRUE(TableWrites(kSetpointTable).empty());

    // Taking control must drop the stored start: each write that has gone out by then carries 0,
    // the started flag is false again and the stored setpoint is back at 0.
    Tick(item->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 1));
    ASSERT_TRUE(WaitUntilAnswered(item));
    for (const drivepeer::Bytes& write : TableWrites(kSetpointTable))
        EXPECT_EQ(FloatOf(write), 0.0f) << "a stored start or setpoint went out";
    EXPECT_FALSE(GetBool(kController, ctrlprop::kSpcIsStarted));
    EXPECT_DOUBLE_EQ(GetDouble(kController), 0.0);

    // Set and start now: the setpoint goes out; stop sends 0 % and keeps it.
    Type(item, high / 2);
    ASSERT_TRUE(WaitUntilAnswered(item));
    Toggle(item->GetStartButton());
    // The drive gets a percentage of the high limit, so high / 2 arrives as 50 whatever the limit
    // is. The wait passes over writes that come before it.
    ASSERT_TRUE(guitest::WaitFor([&] { return LastSentPercent() == 50.0f; }, 10000)) << LastSentPercent();
    ASSERT_TRUE(WaitUntilAnswered(item));
    Toggle(item->GetStopButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return LastSentPercent() == 0.0f; }, 10000));
    // Stopping sends 0 to the drive but leaves high / 2 in the document, so setpoint and drive
    // differ on purpose here. The item's value goes from 1 for started to 2 for stopped.
    EXPECT_DOUBLE_EQ(GetDouble(kController), high / 2);
    EXPECT_EQ(item->GetValue().GetLong(0), 2);
}

class SetpointControllerBesidePcSetpoint : public pctest::PcControlPeerWithRemote {
protected:
    float LastSentPercent() { return FloatOf(TableWrites(kSetpointTable).back()); }
};

TEST_F(SetpointControllerBesidePcSetpoint, StoppedControllerOverrideSendsNoZeroOverThePcSetpoint) {
    ASSERT_TRUE(document->HasParameter(kPcSetpoint));
    // A drive whose templates hold both setpoint controls.
    if (!document->HasParameter(kController)) {
        // The controller item needs its parameter with limits and a started flag, so a document
        // without one gets it here: stopped, at 0, with limits of -100 and 100.
        document->SetVirtualValue(0, kController, mv::Value(0.0));
        PropertyMap limits;
        limits.Set(prop::kLimitHi, 100.0);
        limits.Set(prop::kLimitLo, -100.0);
        limits.Set(ctrlprop::kSpcIsStarted, false);
        ASSERT_TRUE(document->SetParameterProperties(kController, limits, PropertyMap::SetOrAdd, nullptr));
    }
    auto* pc = dynamic_cast<ControlItemPCSetpoint*>(MakeItem(L"CtrlItemPCSetpoint", kPcSetpoint));
    auto* controller =
        dynamic_cast<ControlItemSetpointController*>(MakeItem(L"ItemSetpointController", kController));
    ASSERT_TRUE(pc && pc->IsValid() && controller && controller->IsValid());

    Tick(pc->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, 1));
    ASSERT_TRUE(WaitUntilAnswered(pc));
    const double high = document->GetParameterDouble(kPcSetpoint, prop::kLimitHi, 0);
    Type(pc, high / 2);
    ASSERT_TRUE(guitest::WaitFor([&] { return LastSentPercent() == 50.0f; }, 10000));
    ASSERT_TRUE(WaitUntilAnswered(pc));
    // Taken only after the 50 % write was answered, so that each write beyond this count belongs
    // to the steps below.
    const size_t sent = TableWrites(kSetpointTable).size();

    // The stopped controller changes hands twice: the drive keeps 50 %.
    Tick(controller->GetOverrideBox(), true);
    // The switch still has to change the override flag both ways; only the setpoint table must not
    // notice.
    EXPECT_TRUE(GetBool(kController, ctrlprop::kManualOverride));
    Tick(controller->GetOverrideBox(), false);
    EXPECT_FALSE(GetBool(kController, ctrlprop::kManualOverride));
    // A later write of the PC setpoint shows that nothing went out before.
    Type(pc, high / 4);
    ASSERT_TRUE(WaitForWrites(kSetpointTable, sent + 1));
    ASSERT_TRUE(WaitUntilAnswered(pc));
    const std::vector<drivepeer::Bytes> writes = TableWrites(kSetpointTable);
    // Writes are recorded in order, so one sent by the controller would make the count exceed sent
    // + 1. A quarter of the high limit gives 25 % as the single new entry.
    ASSERT_EQ(writes.size(), sent + 1) << "the controller's switch sent a setpoint";
    EXPECT_EQ(FloatOf(writes.back()), 25.0f);
}

}  // namespace
