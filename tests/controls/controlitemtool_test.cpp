/*
 * Feeds a page's tool item synthetic mouse events and checks what reaches the frame: the menu
 * command, the status text and the tip. The fixture moves the real pointer away first, since its
 * own enter and leave events would change the hover count. Events go straight to the handler of
 * the picture, the caption or the item itself, so most effects can be read at once, while the menu
 * command and the opening tip have to be waited for.
 */
#include "controls/controlitemtool.h"

#include "graphsfixture.h"
#include "shell/tooldata.h"

#include <wx/uiaction.h>

namespace {

using graphstest::ItemsOnSimulator;

class ToolItem : public ItemsOnSimulator {
protected:
    // The tests feed the item its mouse events; the real pointer waits
    // outside the frame, so that a window that opens or closes under it
    // sends no enter or leave of its own.
    void SetUp() override {
        ItemsOnSimulator::SetUp();
        wxUIActionSimulator().MouseMove(1270, 1010);
        guitest::Yield();
    }
    ControlItemTool* MakeTool(const wchar_t* name, PropertyMap attributes = PropertyMap()) {
        attributes.Set("tool", name);
        return CreateAs<ControlItemTool>(L"Tool", attributes, nullptr);
    }
    static void Mouse(wxWindow* window, wxEventType type) {
        wxMouseEvent event(type);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(ToolItem, ThePageToolPostsItsMenuCommandToTheFrame) {
    ControlItemTool* tool = CreateAs<ControlItemTool>(L"Tool", PageControl(L"Tool"), Simulator());
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->IsValid()) << tool->GetErrorText();
    const ToolData data(tool->GetAttributes().GetString("tool", wxString()));
    EXPECT_EQ(tool->GetCommandId(), data.GetId());
    int posted = 0;
    // Only commands with the tool's own id add to the sum, so a different menu command could not
    // end the wait below.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { posted += e.GetId() == data.GetId(); });
    Mouse(tool->GetPicture(), wxEVT_ENTER_WINDOW);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), data.GetLongHelp());
    Mouse(tool->GetPicture(), wxEVT_LEFT_UP);
    EXPECT_TRUE(guitest::WaitFor([&] { return posted == 1; }));
    Mouse(tool->GetPicture(), wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(tool->GetHoverCount(), 0);
    EXPECT_FALSE(tool->HasValue());
}

TEST_F(ToolItem, MovingBetweenPictureAndCaptionKeepsStatusAndTip) {
    ControlItemTool* tool = MakeTool(L"connect");
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->IsValid()) << tool->GetErrorText();
    frame->GetStatusBar()->SetStatusText(L"before", 0);
    Mouse(tool->GetPicture(), wxEVT_ENTER_WINDOW);
    EXPECT_TRUE(tool->IsTipTimerRunning());
    // The caption is entered before the picture is left: two enters less one leave give a hover
    // count of 1, so the item still counts as hovered and the tip timer runs on.
    Mouse(tool->GetCaption(), wxEVT_ENTER_WINDOW);
    Mouse(tool->GetPicture(), wxEVT_LEAVE_WINDOW);
    EXPECT_EQ(tool->GetHoverCount(), 1);
    EXPECT_TRUE(tool->IsTipTimerRunning());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), ToolData(L"connect").GetLongHelp());
    ASSERT_TRUE(guitest::WaitFor([&] { return tool->IsTipOpen(); })) << "no tip after half a second";
    Mouse(tool->GetCaption(), wxEVT_LEAVE_WINDOW);
    EXPECT_FALSE(tool->IsTipOpen());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), L"before");
}

TEST_F(ToolItem, ReleasingOutsideTheItemPostsNothing) {
    ControlItemTool* tool = MakeTool(L"connect");
    ASSERT_NE(tool, nullptr);
    int posted = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++posted; });
    Mouse(tool, wxEVT_ENTER_WINDOW);
    Mouse(tool, wxEVT_LEAVE_WINDOW);
    // The release comes after the leave, with the pointer no longer over the item, so it must not
    // count as a click.
    Mouse(tool, wxEVT_LEFT_UP);
    Settle();
    EXPECT_EQ(posted, 0);
}

TEST_F(ToolItem, UnknownToolIsRefusedAndWidthIsKeptWhenZooming) {
    ControlItemTool* unknown = MakeTool(L"no such tool");
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->IsValid());
    EXPECT_EQ(unknown->GetErrorText(), L"E1005 Invalid tool 'no such tool'!");
    PropertyMap attributes;
    attributes.Set("width", int32_t{120});
    ControlItemTool* wide = MakeTool(L"connect", attributes);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetSize().GetWidth(), 120);
    const wxSize size = wide->GetSize();
    // A width that followed the zoom would become 240 here; the whole size has to stay as it was.
    wide->SetZoom(2.0, 0, 0);
    EXPECT_EQ(wide->GetSize(), size);
}

}  // namespace
