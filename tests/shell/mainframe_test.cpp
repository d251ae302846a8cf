/*
 * Checks what a main frame offers: its menus at several access levels, the entries made from
 * manuals and from the tool file, the check marks of its bars, a close that the document may
 * refuse, and the access level field in the status bar. What shapes a frame, such as level,
 * folders or stored settings, is put in place before the frame is asked for, as the menus are read
 * right after. The frames use the fixture's document manager, so they must be gone before it is.
 */
#include "shell/mainframe.h"

#include "gui/docmanager.h"
#include "gui/versioninfo.h"
#include "shell/mainstatusbar.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/menu.h>
#include <wx/file.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>

namespace {

class MainFrameTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        manager = std::make_unique<mvx::DocManager>();
    }
    void TearDown() override {
        // Each frame lets go of the manager before it is destroyed. Destroy only marks a top-level
        // window; the deletion itself follows in the event loop.
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
            frame->DetachDocManager();
            frame->Destroy();
        }
        // Runs the loop until the deletions have happened. Were the manager reset earlier, frames
        // still waiting would outlive the object they were made with.
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        manager.reset();
        ShellTest::TearDown();
    }
    // The caller does not delete the frame: tear-down destroys whatever the frame list still
    // holds.
    MainFrame* NewFrame() {
        MainFrame* frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        return frame;
    }
    static std::vector<wxString> MenuTitles(MainFrame* frame) {
        std::vector<wxString> titles;
        wxMenuBar* bar = frame->GetMenuBar();
        // GetMenuLabel keeps the ampersand of the mnemonic, so expected titles are written with
        // it, as in "&File".
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            titles.push_back(bar->GetMenuLabel(i));
        return titles;
    }

    std::unique_ptr<mvx::DocManager> manager;
};

TEST_F(MainFrameTest, FrameWithoutDocumentShowsTheFiveFixedMenus) {
    SetManualsDirOverride(KESTRO_TEST_DATA_DIR "/no-manuals");
    MainFrame* frame = NewFrame();
    EXPECT_EQ(MenuTitles(frame), (std::vector<wxString>{"&File", "&Device", "&Extra", "&Window", "&Help"}));
    EXPECT_EQ(frame->GetTitle(), wxTheApp->GetAppDisplayName() + " " + mvx::GetFileVersionText());
    EXPECT_EQ(frame->GetName(), "frame");
    wxMenuBar* bar = frame->GetMenuBar();
    // FindItem looks into submenus too, so the loop shows that each command is somewhere in the
    // bar, not in which menu.
    for (int id : std::initializer_list<int>{wxID_OPEN, wxID_CLOSE, wxID_SAVE, wxID_SAVEAS, int(MainFrame::ID_RECENT_FILES), wxID_EXIT,
                   int(MainFrame::ID_CONNECT), int(MainFrame::ID_CLOSE_DOCUMENT), int(MainFrame::ID_FILE_DOWNLOAD),
                   int(MainFrame::ID_FIRMWARE_UPDATE), int(MainFrame::ID_RESET_DEVICE),
                   int(MainFrame::ID_SELECT_LANGUAGE), int(MainFrame::ID_ACCESS_LEVEL),
                   int(MainFrame::ID_TOGGLE_SIDE_BAR), int(MainFrame::ID_CLOSE_ALL_WINDOWS), wxID_ABOUT})
        EXPECT_NE(bar->FindItem(id), nullptr) << id;
    EXPECT_EQ(bar->GetLabel(wxID_ABOUT), "&About " + wxTheApp->GetAppDisplayName());
    EXPECT_TRUE(bar->FindItem(MainFrame::ID_TOGGLE_SIDE_BAR)->IsCheckable());
    // No manuals: the Help menu holds the About entry alone.
    EXPECT_EQ(bar->GetMenu(4)->GetMenuItemCount(), 1u);
    // The recent files menu is the document manager's.
    EXPECT_NE(frame->GetRecentFilesMenu(), nullptr);
}

TEST_F(MainFrameTest, UserLevelHasNeitherDisconnectNorTools) {
    // No level is set here, so the test rests on the one in force after SetUp.
    MainFrame* frame = NewFrame();
    EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_DISCONNECT_MENU), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_FIRST_TOOL), nullptr);
    EXPECT_TRUE(frame->GetToolList().empty());
}

TEST_F(MainFrameTest, OemLevelAddsTheDisconnectCheckItem) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    MainFrame* frame = NewFrame();
    wxMenuItem* item = frame->GetMenuBar()->FindItem(MainFrame::ID_DISCONNECT_MENU);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_FIRST_TOOL), nullptr);
}

TEST_F(MainFrameTest, DeveloperLevelListsTheValidToolsFromTheToolFile) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    MainFrame* frame = NewFrame();
    ASSERT_EQ(frame->GetToolList().size(), 2u);
    // The item that opens the tools submenu has the same id as the first tool inside it. The
    // search meets the outer item first, which is why the result has a submenu, and the entry at
    // position 0 then answers to ID_FIRST_TOOL again.
    wxMenuItem* tools = frame->GetMenuBar()->FindItem(MainFrame::ID_FIRST_TOOL);
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(tools->GetSubMenu(), nullptr);
    wxMenuItem* first = tools->GetSubMenu()->FindItemByPosition(0);
    EXPECT_EQ(first->GetId(), MainFrame::ID_FIRST_TOOL);
    EXPECT_EQ(first->GetItemLabelText(), "Editor");
    EXPECT_EQ(first->GetHelp(), "Editor");
    EXPECT_EQ(tools->GetSubMenu()->FindItemByPosition(1)->GetId(), MainFrame::ID_FIRST_TOOL + 1);
    // The line with an unknown type was reported with its line number.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E1011 Error in line 4")) << Shown()[0].message.utf8_string();
}

TEST_F(MainFrameTest, ManualsBecomeHelpEntriesInNameOrder) {
    MainFrame* frame = NewFrame();
    ASSERT_EQ(frame->GetManualList().size(), 2u);
    wxMenuItem* manuals = frame->GetMenuBar()->FindItem(MainFrame::ID_MANUALS);
    ASSERT_NE(manuals, nullptr);
    wxMenu* menu = manuals->GetSubMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), 2u);
    // The order goes by character code: capital B (0x42) comes before small a (0x61), although a
    // list that ignored case would start with a.pdf. The upper case ending counts as a manual as
    // well.
    EXPECT_EQ(menu->FindItemByPosition(0)->GetItemLabelText(), "B.PDF");
    EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), MainFrame::ID_FIRST_MANUAL);
    EXPECT_EQ(menu->FindItemByPosition(1)->GetItemLabelText(), "a.pdf");
}

TEST_F(MainFrameTest, ManualAndToolEntriesStopShortOfTheFixedIds) {
    // One entry more than there are ids before the next fixed command.
    const wxString folder = testenv::MakeTempDir();
    wxTextFile tools(folder + "/tools.csv");
    ASSERT_TRUE(tools.Create());
    tools.AddLine("name;type;command");
    // Runs from 0 to kMaxManuals inclusive, which makes the extra entry. The same loop writes the
    // tools, so it oversteps their limit only while kMaxTools is not above kMaxManuals.
    for (int i = 0; i <= MainFrame::kMaxManuals; ++i) {
        wxFile(wxString::Format("%s/manual%03d.pdf", folder, i), wxFile::write).Write("%PDF");
        tools.AddLine(wxString::Format("Tool %d;nowait;tool%d", i, i));
    }
    ASSERT_TRUE(tools.Write());
    SetManualsDirOverride(folder);
    SetDeveloperDirOverride(folder);
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    MainFrame* frame = NewFrame();
    ASSERT_EQ(frame->GetManualList().size(), size_t(MainFrame::kMaxManuals));
    ASSERT_EQ(frame->GetToolList().size(), size_t(MainFrame::kMaxTools));
    wxMenu* manuals = frame->GetMenuBar()->FindItem(MainFrame::ID_MANUALS)->GetSubMenu();
    wxMenu* toolMenu = frame->GetMenuBar()->FindItem(MainFrame::ID_FIRST_TOOL)->GetSubMenu();
    // Ids are handed out upwards from the first, so the last entry shows how far the range
    // reaches: right up to the id before the next fixed one.
    EXPECT_EQ(manuals->FindItemByPosition(manuals->GetMenuItemCount() - 1)->GetId(), MainFrame::ID_REFRESH_TIMER - 1);
    EXPECT_EQ(toolMenu->FindItemByPosition(toolMenu->GetMenuItemCount() - 1)->GetId(),
              MainFrame::ID_RECONNECT_AS_PENDARO - 1);
    // No entry took the id of the refresh control or of the reconnect.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_REFRESH_TIMER), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_RECONNECT_AS_PENDARO), nullptr);
}

TEST_F(MainFrameTest, ClosingTheSideBarPaneUnchecksItsItemAndLeavesHidingToTheMenu) {
    MainFrame* frame = NewFrame();
    int toggles = 0;
    // A handler bound later is asked earlier, and this one does not skip the event, so the command
    // ends here and is only counted.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++toggles; }, MainFrame::ID_TOGGLE_SIDE_BAR);
    auto* pane = new wxPanel(frame);
    // A plain panel under the name SideBar plays the side bar. The second half of the test sends
    // the same kind of event for a pane of another name.
    frame->GetDockingManager().AddPane(pane, wxAuiPaneInfo().Name("SideBar").Right());
    frame->GetDockingManager().Update();
    ASSERT_TRUE(frame->GetMenuBar()->IsChecked(MainFrame::ID_TOGGLE_SIDE_BAR));

    // The event is built by hand, as the docking manager would send it for a click on the pane's
    // close button. A veto keeps the pane where it is, and the toggle command awaited below is
    // left to do the hiding.
    wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
    close.SetManager(&frame->GetDockingManager());
    close.SetPane(&frame->GetDockingManager().GetPane("SideBar"));
    frame->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(close.GetVeto());
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(MainFrame::ID_TOGGLE_SIDE_BAR));
    EXPECT_TRUE(guitest::WaitFor([&] { return toggles == 1; }));

    // Another pane closes as the docking manager does it.
    auto* other = new wxPanel(frame);
    frame->GetDockingManager().AddPane(other, wxAuiPaneInfo().Name("Other").Left());
    wxAuiManagerEvent closeOther(wxEVT_AUI_PANE_CLOSE);
    closeOther.SetPane(&frame->GetDockingManager().GetPane("Other"));
    frame->GetEventHandler()->ProcessEvent(closeOther);
    EXPECT_FALSE(closeOther.GetVeto());
}

TEST_F(MainFrameTest, ToolkitIdleWorkStillRunsBesideTheFirstIdleMoment) {
    MainFrame* frame = NewFrame();
    int updates = 0;
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent&) { ++updates; }, frame->GetId());
    // The frame's own update-UI event comes from the toolkit's idle work,
    // which an idle hook that forgot its base would swallow.
    EXPECT_TRUE(guitest::WaitFor([&] { return updates > 1; }));
    ASSERT_NE(frame->GetCentrePanel(), nullptr);  // the first idle moment showed the welcome page
}

TEST_F(MainFrameTest, CheckStatesOfTheBarsComeFromTheWindowSettings) {
    // Stored before the frame exists, because the check marks are expected to be right from the
    // start. Nothing is written for the task bar, which must come up checked.
    Config()->Write("/LastRun/WndMainFrame/WndSideBar", false);
    MainFrame* frame = NewFrame();
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(MainFrame::ID_TOGGLE_SIDE_BAR));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(MainFrame::ID_TOGGLE_TASK_BAR));
    frame->GetMenuBar()->Check(MainFrame::ID_TOGGLE_TASK_BAR, false);
    frame->SavePaneSettings();
    // Starts as the opposite of the expected value, so only a successful read can turn it false.
    bool taskBar = true;
    EXPECT_TRUE(Config()->Read("/LastRun/WndMainFrame/WndTaskBar", &taskBar));
    EXPECT_FALSE(taskBar);
    EXPECT_TRUE(Config()->Exists("/LastRun/WndMainFrame/Width"));
}

// A document whose close the test allows or refuses.
class RefusingDocument : public mvx::Document {
public:
    // A false answer stops the close. The counter tells a close that asked again from one that
    // only remembered the last refusal.
    bool OnSaveModified() override {
        ++asked;
        return allow;
    }
    bool allow = false;
    int asked = 0;
};

TEST_F(MainFrameTest, RefusedCloseKeepsTheWindowAndAsksAgainNextTime) {
    MainFrame* frame = NewFrame();
    auto* document = new RefusingDocument;
    manager->AddDocument(document);
    frame->SetDocument(document);
    // Close(false) may be vetoed and then returns false; Close(true) would not leave the document
    // a say.
    EXPECT_FALSE(frame->Close(false));
    EXPECT_EQ(document->asked, 1);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetDocument(), document);
    EXPECT_FALSE(frame->Close(false));
    EXPECT_EQ(document->asked, 2);

    // The document is not touched after the close below, since it may go together with its window.
    document->allow = true;
    frame->Close(false);
    EXPECT_TRUE(guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); }));
}

TEST_F(MainFrameTest, AccessLevelFieldShowsTheLevelAndItsDoubleClickAsksForAnother) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    MainFrame* frame = NewFrame();
    mvx::StatusBar* bar = mainstatus::Get(frame);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::NoDevice);
    wxTextCtrl* field = bar->FindTextField(ID_STATUS_ACCESS_LEVEL);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetValue(), "Application");
    EXPECT_EQ(field->GetToolTipText(), "Current access level");

    // Shown again, the field keeps one handler: one double click, one command.
    frame->ShowAccessLevelField();
    EXPECT_EQ(bar->FindTextField(ID_STATUS_ACCESS_LEVEL), field);
    int asked = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++asked; }, MainFrame::ID_ACCESS_LEVEL);
    // The event goes straight to the field's handler, so the field is named as its object by hand,
    // as a real double click would have it.
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(click);
    // Both posts of a doubled handler would wait in the queue by now.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(asked, 1);
}

}  // namespace
