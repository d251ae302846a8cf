// The write error box of the PC control items: errors that arrive while
// its box is open are not lost but shown after it, counted.

#include "controls/controlitempconoff.h"
#include "files/guiservices.h"
#include "pccontrolfixture.h"

#include <gtest/gtest.h>

namespace {

using pctest::kPcOnOff;

ControlItem* g_item = nullptr;
std::vector<wxString> g_boxes;
int g_repliesWhileOpen = 0;

// A write reply with an error, as the document posts it.
void DeliverFailedReply(ControlItem* item, int32_t code) {
    wxCommandEvent reply(wxEVT_COMMAND_ENTER, ID_ITEM_WRITE_REPLY);
    reply.SetInt(static_cast<int>(kPcOnOff));
    reply.SetExtraLong(code);
    item->ProcessWindowEvent(reply);
}

// The box is modal: the replies that come while it is open run inside it.
int ShowBoxWhileRepliesArrive(wxWindow*, const wxString& message, const wxArrayString*, long) {
    g_boxes.push_back(message);
    for (; g_repliesWhileOpen > 0; --g_repliesWhileOpen)
        DeliverFailedReply(g_item, 5);
    return 5101;
}

class WriteErrorBoxTest : public pctest::PcControlPeerWithRemote {};

TEST_F(WriteErrorBoxTest, ErrorsWhileTheBoxIsOpenAreShownAfterItCounted) {
    ControlItem* item = MakeItem(L"ItemPCOnOff", kPcOnOff);
    ASSERT_TRUE(item && item->IsValid());
    g_item = item;
    g_boxes.clear();
    mvx::GuiServices services{};
    services.showError = &ShowBoxWhileRepliesArrive;
    mvx::InstallGuiServices(services);

    g_repliesWhileOpen = 3;
    DeliverFailedReply(item, 5);
    ASSERT_EQ(g_boxes.size(), 2u) << "the errors while the box was open were dropped";
    EXPECT_EQ(g_boxes[1], pccontrol::WriteErrorBox::FollowUpText(g_boxes[0], 3));
    EXPECT_TRUE(g_boxes[1].Contains("3 more write errors")) << g_boxes[1];
    EXPECT_FALSE(ControlItemPCOnOff::GetErrorBox().IsOpen());
    EXPECT_EQ(ControlItemPCOnOff::GetErrorBox().GetMissed(), 0);

    // A later error gets a box of its own again.
    DeliverFailedReply(item, 5);
    EXPECT_EQ(g_boxes.size(), 3u);
    // A reply without error shows nothing.
    DeliverFailedReply(item, 0);
    EXPECT_EQ(g_boxes.size(), 3u);
    g_item = nullptr;
}

}  // namespace
