// The clickable area, through the rect item that is one: its command on a
// click or Enter, web addresses and command texts, its frame colours.
#include "controls/controlitemrect.h"

#include "files/commandevent.h"
#include "kindsfixture.h"

#include <vector>

namespace {

constexpr uint32_t kBlueOpaque = 0xFF0000FFu;  // alpha 255, red 0, green 0, blue 255
constexpr uint32_t kRedOpaque = 0xFFFF0000u;

// Catches both ways a command can leave an item: `opened` takes the addresses meant for the
// browser, `commands` the texts that reach the host window. Mouse and key events are handed
// straight to the item, so no real pointer or focus is needed.
class ClickableItem : public kindstest::KindsTest {
protected:
    void SetUp() override {
        // Runs first, because the Bind below needs the host.
        KindsTest::SetUp();
        ControlItemClickable::SetBrowserForTests([this](const wxString& address) { opened.push_back(address); });
        host->Bind(mvxEVT_COMMAND_STRING, [this](mvxCommandEvent& event) { commands.push_back(event.GetString()); });
    }
    void TearDown() override {
        // The browser hook is static and captures this fixture, so it has to be cleared before the
        // fixture is gone.
        ControlItemClickable::SetBrowserForTests(nullptr);
        KindsTest::TearDown();
    }
    ControlItemRect* MakeRect(kindstest::Attributes attributes) {
        auto* item = MakeAs<ControlItemRect>(L"Rect", attributes);
        if (item)
            item->SetSize(40, 30);
        return item;
    }
    static void Mouse(ControlItemClickable* item, wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(item);
        item->ProcessWindowEvent(event);
    }
    static void Key(ControlItemClickable* item, int code) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.SetEventObject(item);
        item->ProcessWindowEvent(event);
    }

    std::vector<wxString> opened;
    std::vector<wxString> commands;
};

TEST_F(ClickableItem, WebAddressOpensTheBrowserAnyOtherTextIsPosted) {
    struct Case {
        const char* command;
        bool web;
    } cases[] = {{"http://example.com/manual", true}, {"https://example.com/manual", false}, {"errorpanel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Emptied for each case, since whole vectors are compared below.
        opened.clear();
        commands.clear();
        ControlItemRect* item = MakeRect({{"command", c.command}});
        ASSERT_TRUE(item && item->IsValid());
        EXPECT_FALSE(item->HasValue());
        EXPECT_EQ(item->IsWebCommand(), c.web);
        // A release of the button counts only while the item is hovered, so the enter event has to
        // come first.
        Mouse(item, wxEVT_ENTER_WINDOW);
        Mouse(item, wxEVT_LEFT_UP);
        // The command is posted, not sent, and arrives only when the event loop runs.
        guitest::Yield();
        // Comparing both vectors in full shows that the command went out once, and by one way
        // only.
        EXPECT_EQ(opened, c.web ? std::vector<wxString>{c.command} : std::vector<wxString>{});
        EXPECT_EQ(commands, c.web ? std::vector<wxString>{} : std::vector<wxString>{c.command});
        item->Destroy();
    }
}

TEST_F(ClickableItem, ClickCountsOnlyOverTheItemAndEnterExecutes) {
    ControlItemRect* item = MakeRect({{"command", "controlpanel"}});
    ASSERT_TRUE(item && item->IsValid());
    Mouse(item, wxEVT_ENTER_WINDOW);
    EXPECT_EQ(item->GetHoverCount(), 1);
    // The cursor is set on the host, so leaving the item has to take it away there again.
    EXPECT_TRUE(host->GetCursor().IsOk()) << "the hand cursor while hovered";
    Mouse(item, wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(item->GetHoverCount(), 0);
    EXPECT_FALSE(host->GetCursor().IsOk());
    Mouse(item, wxEVT_LEFT_UP);  // released off the item
    guitest::Yield();
    EXPECT_TRUE(commands.empty());

    // Enter needs no hover: the pointer has left the item by now. Both Enter keys execute and the
    // 'a' does not, which makes two commands from three keys.
    Key(item, WXK_RETURN);
    Key(item, WXK_NUMPAD_ENTER);
    Key(item, 'a');
    guitest::Yield();
    EXPECT_EQ(commands, (std::vector<wxString>{"controlpanel", "controlpanel"}));
}

TEST_F(ClickableItem, WithoutCommandItIsInert) {
    ControlItemRect* item = MakeRect({{"border", wxString::Format("%u", kBlueOpaque)}});
    ASSERT_TRUE(item && item->IsValid());
    Mouse(item, wxEVT_ENTER_WINDOW);
    Key(item, WXK_RETURN);
    guitest::Yield();
    // Not even the hover is counted, so a border alone does not make an item clickable.
    EXPECT_EQ(item->GetHoverCount(), 0);
    EXPECT_TRUE(commands.empty() && opened.empty());
}

TEST_F(ClickableItem, BorderAndHoverColoursAreDrawn) {
    ControlItemRect* plain = MakeRect({{"command", "x"}});
    ASSERT_TRUE(plain && plain->IsValid());
    // DrawFrame is called directly on an image, so the check does not depend on a repaint of the
    // window.
    const wxImage none = kindstest::DrawnImage(plain->GetSize(), [&](wxDC& dc) { plain->DrawFrame(dc); });
    EXPECT_EQ(kindstest::PixelAt(none, 1, 1), *wxWHITE) << "no border: a transparent pen";

    // The colours are given in two notations, the border as the decimal 4278190335 and the
    // selected one as 0xFFFF0000, and both have to be understood.
    ControlItemRect* framed = MakeRect({{"command", "x"},
                                        {"border", wxString::Format("%u", kBlueOpaque)},
                                        {"selected", wxString::Format("0x%X", kRedOpaque)}});
    ASSERT_TRUE(framed && framed->IsValid());
    EXPECT_EQ(framed->GetPenWidth(), 3);
    const wxImage still = kindstest::DrawnImage(framed->GetSize(), [&](wxDC& dc) { framed->DrawFrame(dc); });
    // With a pen 3 wide the pixel (1, 1) belongs to the frame. The white pixel in the middle shows
    // that the frame is not filled.
    EXPECT_EQ(kindstest::PixelAt(still, 1, 1), wxColour(0, 0, 255));
    EXPECT_EQ(kindstest::PixelAt(still, 20, 15), *wxWHITE);
    Mouse(framed, wxEVT_ENTER_WINDOW);
    const wxImage hovered = kindstest::DrawnImage(framed->GetSize(), [&](wxDC& dc) { framed->DrawFrame(dc); });
    // The hover replaces the border colour with the selected one.
    EXPECT_EQ(kindstest::PixelAt(hovered, 1, 1), wxColour(255, 0, 0));
}

}  // namespace
