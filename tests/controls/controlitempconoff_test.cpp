// The PC on/off item against the drive peer: what its override box and its
// start and stop buttons send, and what they never send.

#include "controls/controlitempconoff.h"
#include "documents/commandids.h"
#include "documents/controlitemproperties.h"
#include "gui/checkbox.h"
#include "pccontrolfixture.h"

#include <gtest/gtest.h>

namespace {

using pctest::kPcOnOff;
using pctest::kRemoteOff;
using pctest::kRemoteOn;
using pctest::kRemoteOnOffTable;

class PcOnOffItem : public pctest::PcControlPeerWithRemote {
protected:
    ControlItemPCOnOff* Make(const wxString& layout = L"left") {
        auto* item = dynamic_cast<ControlItemPCOnOff*>(MakeItem(L"ItemPCOnOff", kPcOnOff, layout));
        EXPECT_NE(item, nullptr);
        EXPECT_TRUE(item && item->IsValid());
        return item;
    }
};

TEST_F(PcOnOffItem, OverrideAfterStoredStartSendsNoStart) {
    ASSERT_TRUE(document->HasParameter(kPcOnOff));
    ControlItemPCOnOff* item = Make();
    ASSERT_NE(item, nullptr);
    // Start without PC control: only the stored request changes.
    Toggle(item->GetStartButton());
    EXPECT_TRUE(GetBool(kPcOnOff, prop::kValue));
    EXPECT_EQ(item->GetValue().GetLong(0), 1);
    guitest::Yield();
    EXPECT_TRUE(TableWrites(kRemoteOnOffTable).empty());

    // Taking control sends "off under PC control", never the stored start.
    Tick(item->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kRemoteOnOffTable, 1)) << "no remote on/off reached the drive";
    ASSERT_TRUE(WaitUntilAnswered(item));
    for (const drivepeer::Bytes& write : TableWrites(kRemoteOnOffTable))
        EXPECT_NE(WordOf(write), kRemoteOn);
    EXPECT_EQ(WordOf(TableWrites(kRemoteOnOffTable).back()), kRemoteOff);
    EXPECT_FALSE(GetBool(kPcOnOff, prop::kValue));
    ASSERT_TRUE(guitest::WaitFor([&] { return item->GetValue().GetLong(0) == 2; })) << "stop not shown pressed";

    // A start pressed now is the user's request of this moment.
    Toggle(item->GetStartButton());
    ASSERT_TRUE(WaitForWrites(kRemoteOnOffTable, 2)) << "the start did not reach the drive";
    EXPECT_EQ(WordOf(TableWrites(kRemoteOnOffTable).back()), kRemoteOn);

    // Stop, then unticking hands control back.
    ASSERT_TRUE(WaitUntilAnswered(item));
    Toggle(item->GetStopButton());
    ASSERT_TRUE(WaitForWrites(kRemoteOnOffTable, 3));
    EXPECT_EQ(WordOf(TableWrites(kRemoteOnOffTable).back()), kRemoteOff);
    Tick(item->GetOverrideBox(), false);
    ASSERT_TRUE(WaitForWrites(kRemoteOnOffTable, 4));
    EXPECT_EQ(WordOf(TableWrites(kRemoteOnOffTable).back()), 0u);
}

TEST_F(PcOnOffItem, DecliningTheQuestionLeavesTheBoxUncheckedAndSendsNothing) {
    ControlItemPCOnOff* item = Make();
    ASSERT_NE(item, nullptr);
    pctest::g_warningAnswer = wxID_NO;
    Tick(item->GetOverrideBox(), true);
    EXPECT_EQ(pctest::g_warnings, 1);
    ASSERT_TRUE(guitest::WaitFor([&] { return !item->GetOverrideBox()->GetValue(); })) << "box still checked";
    EXPECT_FALSE(GetBool(kPcOnOff, ctrlprop::kManualOverride));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(TableWrites(kRemoteOnOffTable).empty());
    // Accepted once, the document asks no more.
    pctest::g_warningAnswer = ID_MANUAL_CONTROL_CONFIRMED;
    Tick(item->GetOverrideBox(), true);
    ASSERT_TRUE(WaitForWrites(kRemoteOnOffTable, 1));
    ASSERT_TRUE(WaitUntilAnswered(item));
    Tick(item->GetOverrideBox(), false);
    Tick(item->GetOverrideBox(), true);
    EXPECT_EQ(pctest::g_warnings, 2);
}

TEST_F(PcOnOffItem, ItemWithoutParameterHasAllPartsAndStaysQuiet) {
    ControlItem* item = MakeItem(L"ItemPCOnOff", 0);
    auto* onOff = dynamic_cast<ControlItemPCOnOff*>(item);
    ASSERT_NE(onOff, nullptr);
    EXPECT_TRUE(onOff->IsValid());
    EXPECT_NE(onOff->GetOverrideBox(), nullptr);
    EXPECT_NE(onOff->GetStartButton(), nullptr);
    EXPECT_EQ(onOff->GetStartButton()->GetName(), "check");
    EXPECT_EQ(onOff->GetCaptionControl()->GetName(), "staticText");
    // An unknown parameter leaves it empty and invalid.
    ControlItem* unknown = MakeItem(L"ItemPCOnOff", 0xD00FF);
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->IsValid());
    EXPECT_TRUE(unknown->GetChildren().empty());
}

}  // namespace
