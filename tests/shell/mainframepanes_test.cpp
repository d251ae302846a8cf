// The main frame's docking panes: one centre page at a time with its pane
// name, the side bar and task bar rebuilt on every show, and their layouts
// kept in the window settings from one frame to the next.

#include "documents/commandids.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/testdocument.h"
#include "files/commandevent.h"
#include "gui/docmanager.h"
#include "gui/gradientbutton.h"
#include "gui/mousetest.h"
#include "gui/taskbar.h"
#include "gui/taskbaritemgroup.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shell/mainpanel.h"
#include "shell/mainstatusbar.h"
#include "shell/sidebarpanel.h"
#include "shell/taskbarpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>
#include <memory>

namespace {

using doctest::TestDocument;

// Every test builds on this fixture: a ready TestDocument and a DocManager, with a MainFrame
// opened on them through NewFrame. The tests call the frame's show and hide methods, or send it
// events and mouse clicks, and then read the result from its wxAuiManager: which panes exist, on
// which side they dock and which page is in the centre. Layouts travel through the settings under
// /LastRun/WndMainFrame: hiding a bar stores its place, and the same bar in the next frame takes
// it up again. A test that needs a second frame therefore destroys the first one in between, so
// that only the settings can carry anything over.
class MainFramePanes : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseShippedPictures();
        manager = std::make_unique<mvx::DocManager>();
        document = std::make_unique<TestDocument>();
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        // A ready drive with parameters and actual values: the Window
        // menu offers both bars for it.
        doctest::AddCleanObject(*document->GetParameterVector(), 0x20001, {});
        doctest::AddCleanObject(*document->GetParameterVector(), 0x60001, {});
        document->EnterState(InverterDocument::StateReady);
    }
    // The order matters: the frames hold plain pointers to the document and the manager, so they
    // go first, and the base fixture is torn down last.
    void TearDown() override {
        shelltest::DestroyFrames();
        document.reset();
        manager.reset();
        ShellTest::TearDown();
    }
    // The caller does not own the frame; DestroyFrames ends it, here or in TearDown. A null
    // document is not passed by any test here: those cases call SetDocument(nullptr) later.
    MainFrame* NewFrame(wxDocument* shown) {
        MainFrame* frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        frame->SetDocument(shown);
        return frame;
    }
    // An unknown name does not fail: wxAuiManager then returns its empty pane info, whose IsOk()
    // is false. The reference points into the manager's own list, so look the pane up again after
    // a bar has been hidden or rebuilt instead of keeping the old reference.
    static wxAuiPaneInfo& Pane(MainFrame* frame, const char* name) { return frame->GetDockingManager().GetPane(name); }
    // Counts hidden centre panes too, since only the dock direction is looked at. A page that was
    // replaced but left in the manager would therefore raise the count to 2.
    static int CentrePaneCount(MainFrame* frame) {
        int count = 0;
        wxAuiPaneInfoArray& panes = frame->GetDockingManager().GetAllPanes();
        for (size_t i = 0; i < panes.size(); ++i)
            count += panes[i].dock_direction == wxAUI_DOCK_CENTER ? 1 : 0;
        return count;
    }
    // Finds the pane by the page's window, not by an expected name, so the answer is the name the
    // page was really added under. The result is empty both without a centre page and when its
    // window is in no pane.
    static wxString CentrePaneName(MainFrame* frame) {
        if (!frame->GetCentrePanel())
            return wxString();
        return frame->GetDockingManager().GetPane(frame->GetCentrePanel()->GetWindow()).name;
    }
    // The result of Read is ignored: a key that was never written gives the same empty string as a
    // key holding empty text. Tests that expect "nothing stored" rely on this.
    static wxString Stored(const wxString& key) {
        wxString value;
        Config()->Read("/LastRun/WndMainFrame/" + key, &value);
        return value;
    }

    // Declared before the document, so that even without the resets in TearDown the document would
    // be destroyed before its manager.
    std::unique_ptr<mvx::DocManager> manager;
    std::unique_ptr<TestDocument> document;
};

TEST_F(MainFramePanes, EachPageReplacesTheCentrePageUnderItsPaneName) {
    MainFrame* frame = NewFrame(document.get());
    // One row is one page: the call that shows it, the pane name it must get, and whether the page
    // carries the frame's document. The frame has a document during the whole loop, so a false
    // here means that the page itself takes none.
    struct Page {
        std::function<void()> show;
        const char* pane;
        bool withDocument;
    };
    // The first two rows share the pane name "Schematic"; only the document check tells them
    // apart, null for the empty page and the test document for the schematic. The scope page has
    // to stay last, because the check after the loop looks at the page left in the centre.
    const Page pages[] = {
        {[&] { frame->ShowEmptyPage(); }, "Schematic", false},
        {[&] { frame->ShowSchematicPane(); }, "Schematic", true},
        {[&] { frame->ShowConnectPane(); }, "Connect", true},
        {[&] { frame->ShowLogPane(); }, "Log", false},
        {[&] { frame->ShowParameterPane(-1); }, "Parameter", true},
        {[&] { frame->ShowActualValuesPane(); }, "ActualValues", true},
        {[&] { frame->ShowErrorStatePane(); }, "ErrorState", true},
        {[&] { frame->ShowControlPane(); }, "Control", true},
        {[&] { frame->ShowDeveloperPane(); }, "Developer", true},
        {[&] { frame->ShowDeviceUtilizationPane(); }, "DeviceUtilization", true},
        {[&] { frame->ShowMultiPumpPane(); }, "MultiPump", true},
        {[&] { frame->ShowScopePane(); }, "Scope", true},
    };
    for (const Page& page : pages) {
        page.show();
        ASSERT_NE(frame->GetCentrePanel(), nullptr) << page.pane;
        EXPECT_EQ(CentrePaneName(frame), page.pane);
        EXPECT_EQ(CentrePaneCount(frame), 1) << page.pane;
        EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), page.withDocument ? document.get() : nullptr) << page.pane;
        EXPECT_TRUE(frame->GetCentrePanel()->IsShown()) << page.pane;
        EXPECT_EQ(frame->IsScopeCentrePane(), wxString(page.pane) == "Scope") << page.pane;
    }
    EXPECT_EQ(frame->GetCentrePanel()->GetName(), "OscilloscopeDiagramPanel");

    // Without a document the pages that need one keep the page shown.
    frame->SetDocument(nullptr);
    MainPanel* welcome = frame->GetCentrePanel();
    ASSERT_NE(welcome, nullptr);
    frame->ShowControlPane();
    frame->ShowScopePane();
    frame->ShowParameterPane(2);
    EXPECT_EQ(frame->GetCentrePanel(), welcome);
    // Both sides are checked after clearing: the frame's own pointer to the page and the manager's
    // list, where a pane could otherwise stay behind without a page.
    frame->ClearCentrePane();
    EXPECT_EQ(frame->GetCentrePanel(), nullptr);
    EXPECT_EQ(CentrePaneCount(frame), 0);
}

// The parameter page as the parameter editor makes it, reduced to the
// group it was made for.
class GroupPage : public MainPanel {
public:
    // Takes the parent before the group, while the registered maker receives the group before the
    // parent; the lambda in SetUp swaps them.
    GroupPage(InverterDocument* document, wxWindow* parent, int32_t group)
        : MainPanel(document, parent, "panel"), group(group) {}
    void RequestValues() override {}
    // The page is its own window. CentrePaneName hands this window to the docking manager, so it
    // must be the one the pane was made with.
    wxWindow* GetWindow() override { return this; }
    // Fixed for the page's life: showing another group takes a new page, which is how the tests
    // recognise that a command had an effect.
    const int32_t group;
};

class MainFrameParameterPages : public MainFramePanes {
protected:
    void SetUp() override {
        MainFramePanes::SetUp();
        // Object 0x20002 goes into parameter group 3 and 0x20003 into group 5. Only group 3 is
        // given a name below, so the tests meet a named and an unnamed group.
        for (const auto& [id, group] : {std::pair<uint32_t, uint32_t>{0x20002, 3}, {0x20003, 5}})
            doctest::AddCleanObject(*document->GetParameterVector(), id, {{"filter_group", mv::Value(group)}});
        document->GetParameterVector()->SetFilterGroupName(3, "Motor");
        MakerRegistry::RegisterParameterPage([](InverterDocument* shown, int32_t group, wxWindow* parent) -> MainPanel* {
            return new GroupPage(shown, parent, group);
        });
    }
    // The maker is registered for the whole program, not for one frame. It is taken out here so
    // that later tests do not get GroupPage as their parameter page.
    void TearDown() override {
        MakerRegistry::RegisterParameterPage(nullptr);
        MainFramePanes::TearDown();
    }
    // Null when the centre is empty or shows some other kind of page, so callers test the result
    // before they read its group.
    static const GroupPage* ShownPage(MainFrame* frame) { return dynamic_cast<GroupPage*>(frame->GetCentrePanel()); }
    // ProcessEvent handles the command before it returns, so callers can check the page straight
    // away without waiting.
    static void Send(MainFrame* frame, const wxString& text) {
        mvxCommandEvent event(text);
        frame->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(MainFrameParameterPages, AParameterGroupOfTheTasksPaneShowsThatGroupsPage) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowTaskBar();
    TaskBarPanel* tasks = frame->GetTaskBar();
    ASSERT_NE(tasks, nullptr);
    auto* group = dynamic_cast<mvx::TaskBarItemGroup*>(
        tasks->GetTaskBar()->FindGroup(tasks->GetGroupNumber(ID_TASK_PARAMETER)));
    ASSERT_NE(group, nullptr);
    // The position of a value in this list is also the index of its item in the task bar group;
    // the clicks below depend on that.
    const std::vector<int32_t> values = tasks->GetParameterItemValues();
    // A value that is not in the list gives values.size(), one past the last item. The ASSERT_LT
    // checks stop the test there, before such an index could reach GetItemHitRect.
    const auto itemOf = [&values](int32_t value) {
        return static_cast<unsigned>(std::find(values.begin(), values.end(), value) - values.begin());
    };
    ASSERT_LT(itemOf(5), values.size());
    ASSERT_LT(itemOf(3), values.size());
    // The entry -1 has to be the first one, because opening the group shows its first item's page
    // and the test then waits for group -1.
    ASSERT_EQ(itemOf(-1), 0u);
    ASSERT_TRUE(guitest::WaitFor([&] { return group->IsShownOnScreen(); }));
    // Opening the group shows its first item's page, never a blank
    // centre; its items are then there to click.
    ASSERT_TRUE(mousetest::ClickAt(group->GetHeaderButton(), mousetest::Centre(group->GetHeaderButton())));
    // The click is handled by the event loop, so the page is waited for. The lambda checks for a
    // page first, since there may be none, or one of another kind, in the meantime.
    ASSERT_TRUE(guitest::WaitFor([&] { return ShownPage(frame) && ShownPage(frame)->group == -1; }))
        << frame->GetLastPageCommand();
    EXPECT_EQ(frame->GetLastPageCommand(), "parameterpanel(-1)");

    // Page -1 is already shown when the loop starts. Beginning with 5 makes each step a real
    // change; with -1 first, the wait would be satisfied by the old page even if the click did
    // nothing.
    for (const int32_t shown : {5, -1, 3}) {
        SCOPED_TRACE(shown);
        const unsigned index = itemOf(shown);
        // The click point is worked out from this rectangle, so it must have been laid out first;
        // an empty one would send the click to a wrong place.
        ASSERT_TRUE(guitest::WaitFor([&, i = index] { return !group->GetItemHitRect(i).IsEmpty(); }));
        const wxRect hit = group->GetItemHitRect(index);
        // Clicks 8 pixels in from the left edge, halfway down the item: for an item 20 pixels high
        // that is 8 to the right of and 10 below its top left corner.
        ASSERT_TRUE(mousetest::ClickAt(group, hit.GetLeftTop() + wxPoint(8, hit.height / 2)));
        ASSERT_TRUE(guitest::WaitFor([&, g = shown] { return ShownPage(frame) && ShownPage(frame)->group == g; }))
            << "no parameter page for group " << shown;
        EXPECT_EQ(CentrePaneName(frame), "Parameter");
        EXPECT_EQ(CentrePaneCount(frame), 1);
        EXPECT_EQ(ShownPage(frame)->GetDocument(), document.get());
        EXPECT_TRUE(ShownPage(frame)->IsShown());
        EXPECT_EQ(frame->GetLastPageCommand(), wxString::Format("parameterpanel(%d)", shown));
        // The task bar keeps its parameter group open for the page.
        EXPECT_EQ(frame->GetTaskBar()->GetLastGroup(),
                  frame->GetTaskBar()->GetGroupNumber(ID_TASK_PARAMETER));
    }
}

TEST_F(MainFrameParameterPages, PageCommandsNeedTheirArgumentsAndADocument) {
    MainFrame* frame = NewFrame(document.get());
    // The group counts only in rows whose pane is "Parameter"; elsewhere the 0 is a filler that is
    // not compared.
    struct Case {
        const char* text;
        const char* pane;  // null: the page stays
        int32_t group;
    };
    // The rows build on each other, since a rejected command must leave the page of the row
    // before. Numbers may be hexadecimal, so 0x5 opens group 5. No argument, or two, is refused,
    // but a single one that is no number still opens the page, with group -1. Words must match in
    // case: "ParameterPanel(3)" is unknown.
    const Case cases[] = {
        {"parameterpanel(3)", "Parameter", 3},
        {"parameterpanel(0x5)", "Parameter", 5},
        {"actualvaluespanel()", "ActualValues", 0},
        {"parameterpanel()", nullptr, 0},
        {"parameterpanel(3,5)", nullptr, 0},
        {"errorpanel()", "ErrorState", 0},
        {"cockpit(x)", nullptr, 0},
        {"ParameterPanel(3)", nullptr, 0},
        {"emptypanel()", "Schematic", 0},
        {"parameterpanel(x)", "Parameter", -1},
    };
    // Carries the remembered command from row to row. When "ParameterPanel(3)" is sent it holds
    // "cockpit(x)", and that must still be the frame's answer afterwards.
    wxString lastPage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A page that goes frees its memory for the next one: only a
        // reference that follows the old page tells the two apart.
        const wxWeakRef<MainPanel> before(frame->GetCentrePanel());
        Send(frame, c.text);
        if (!c.pane) {
            EXPECT_TRUE(before && frame->GetCentrePanel() == before.get());
        } else {
            // Holds when the old page is already destroyed, which empties the weak reference, and
            // also when it still exists but is no longer the centre page.
            EXPECT_FALSE(before && frame->GetCentrePanel() == before.get());
            EXPECT_EQ(CentrePaneName(frame), c.pane);
            if (wxString(c.pane) == "Parameter") {
                ASSERT_NE(ShownPage(frame), nullptr);
                EXPECT_EQ(ShownPage(frame)->group, c.group);
            }
        }
        // A known word is remembered even when its arguments do not fit.
        if (wxString(c.text).StartsWith("ParameterPanel"))
            EXPECT_EQ(frame->GetLastPageCommand(), lastPage);
        else
            EXPECT_EQ(frame->GetLastPageCommand(), c.text);
        lastPage = frame->GetLastPageCommand();
    }
    // A frame without a document takes no command.
    frame->SetDocument(nullptr);
    // Taken only after the document is gone, so that a page change made by SetDocument itself is
    // not blamed on the command.
    const MainPanel* welcome = frame->GetCentrePanel();
    Send(frame, "parameterpanel(3)");
    EXPECT_EQ(frame->GetCentrePanel(), welcome);
}

TEST_F(MainFramePanes, SideBarComesBackWhereTheUserLeftItAlsoInTheNextFrame) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowSideBar();
    ASSERT_NE(frame->GetSideBar(), nullptr);
    wxAuiPaneInfo& pane = Pane(frame, "SideBar");
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.window, frame->GetSideBar());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT);
    EXPECT_EQ(pane.dock_layer, 1);
    EXPECT_EQ(pane.caption, "My Controls");
    EXPECT_TRUE(pane.HasCloseButton());
    EXPECT_FALSE(pane.IsTopDockable());
    EXPECT_FALSE(pane.IsBottomDockable());
    EXPECT_EQ(frame->GetSideBar()->GetDocument(), document.get());

    // The user docks it at the left; hiding keeps that.
    pane.Left();
    // Left() only changes the pane's description; Update() is what makes the manager lay the
    // window out again.
    frame->GetDockingManager().Update();
    frame->HideSideBar();
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_FALSE(Pane(frame, "SideBar").IsOk());
    wxString stored = Stored("Sidebar");
    ASSERT_TRUE(stored.Contains("name=SideBar;")) << stored;
    // A layout stored under another language's caption.
    stored.Replace("caption=My Controls;", "caption=Meine Elemente;");
    // Only the caption is altered; the left docking stays in the text. The next frame must take
    // the place from it but keep its own caption, so a stored layout cannot bring back a text in
    // another language.
    Config()->Write("/LastRun/WndMainFrame/Sidebar", stored);

    shelltest::DestroyFrames();
    frame = NewFrame(document.get());
    frame->ShowSideBar();
    wxAuiPaneInfo& again = Pane(frame, "SideBar");
    ASSERT_TRUE(again.IsOk());
    EXPECT_EQ(again.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(again.caption, "My Controls");
    EXPECT_FALSE(again.IsTopDockable());

    // Shown again, the bar is rebuilt: still one pane of it.
    const size_t panes = frame->GetDockingManager().GetAllPanes().size();
    frame->ShowSideBar();
    EXPECT_NE(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetDockingManager().GetAllPanes().size(), panes);
}

TEST_F(MainFramePanes, UncheckedMenuItemsKeepTheBarsAwayButARecordingGetsItsTaskBar) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowSideBar();
    frame->ShowTaskBar();
    ASSERT_NE(frame->GetSideBar(), nullptr);
    ASSERT_NE(frame->GetTaskBar(), nullptr);
    // Check() only moves the mark and sends no event, so both bars are still there afterwards. It
    // is the following ShowSideBar and ShowTaskBar calls that must remove them because their items
    // are unchecked.
    frame->GetMenuBar()->Check(MainFrame::ID_TOGGLE_SIDE_BAR, false);
    frame->GetMenuBar()->Check(MainFrame::ID_TOGGLE_TASK_BAR, false);
    frame->ShowSideBar();
    frame->ShowTaskBar();
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetTaskBar(), nullptr);
    EXPECT_FALSE(Pane(frame, "SideBar").IsOk());
    EXPECT_FALSE(Pane(frame, "TaskBar").IsOk());

    // The menu items switch the bars as the user sees them.
    frame->GetMenuBar()->Check(MainFrame::ID_TOGGLE_SIDE_BAR, true);
    // As Check() sends nothing, the menu event is sent by hand. The mark is set before each send,
    // as it is when a user clicks the item, and the same event serves for both directions.
    wxCommandEvent toggle(wxEVT_MENU, MainFrame::ID_TOGGLE_SIDE_BAR);
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_NE(frame->GetSideBar(), nullptr);
    frame->GetMenuBar()->Check(MainFrame::ID_TOGGLE_SIDE_BAR, false);
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(frame->GetSideBar(), nullptr);

    // From AddDocument on the manager owns the recording, hence the plain pointer and the
    // CloseDocument at the end instead of a delete.
    auto* recording = new KestroOscilloscopeDocument;
    manager->AddDocument(recording);
    frame->SetDocument(recording);
    // The task bar's menu item is still unchecked from above; for a recording the bar has to come
    // all the same.
    frame->ShowTaskBar();
    ASSERT_NE(frame->GetTaskBar(), nullptr);
    EXPECT_EQ(frame->GetTaskBar()->GetConfigName(), "ScopeControl");
    wxAuiPaneInfo& pane = Pane(frame, "TaskBar");
    ASSERT_TRUE(pane.IsOk());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_FALSE(pane.HasCaption());
    EXPECT_FALSE(pane.HasGripper());
    EXPECT_FALSE(pane.IsTopDockable());
    EXPECT_FALSE(pane.IsBottomDockable());
    frame->HideTaskBar();
    // The frame is given the test document back before the recording is closed, so that it does
    // not keep a pointer to a document that is going away.
    frame->SetDocument(document.get());
    manager->CloseDocument(recording, true);
}

TEST_F(MainFramePanes, TaskBarLayoutsOfRecordingsAndOtherDocumentsAreKeptApart) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowTaskBar();
    ASSERT_NE(frame->GetTaskBar(), nullptr);
    // The config name is also the settings key of the layout: "Taskbar" here and "ScopeControl"
    // for a recording. Moving one bar must therefore leave the other key empty, as checked below.
    EXPECT_EQ(frame->GetTaskBar()->GetConfigName(), "Taskbar");
    wxAuiPaneInfo& pane = Pane(frame, "TaskBar");
    EXPECT_EQ(pane.caption, "Tasks");
    EXPECT_TRUE(pane.HasCaption());
    EXPECT_TRUE(pane.HasCloseButton());
    EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_LEFT);
    pane.Right();
    frame->GetDockingManager().Update();
    frame->HideTaskBar();
    EXPECT_TRUE(Stored("Taskbar").Contains("name=TaskBar;"));
    EXPECT_TRUE(Stored("ScopeControl").empty());

    shelltest::DestroyFrames();
    frame = NewFrame(document.get());
    frame->ShowTaskBar();
    EXPECT_EQ(Pane(frame, "TaskBar").dock_direction, wxAUI_DOCK_RIGHT);
    // A pane closed by the user is not stored: its last shown place stays.
    Pane(frame, "TaskBar").Hide();
    frame->GetDockingManager().Update();
    // Emptied after the pane was hidden and just before HideTaskBar, so any text found afterwards
    // could only have been written by that call.
    Config()->Write("/LastRun/WndMainFrame/Taskbar", wxString());
    frame->HideTaskBar();
    EXPECT_TRUE(Stored("Taskbar").empty());
}

TEST_F(MainFramePanes, WelcomePageTakesAwayEverythingOfTheDocument) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowSideBar();
    frame->ShowTaskBar();
    // Made here so that the later check for a null tool bar has something to prove; the side bar
    // and task bar are shown first for the same reason.
    frame->CreateToolBar();
    mvx::StatusBar* bar = mainstatus::Get(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetTextField(ID_STATUS_REMOTE_CONTROL), nullptr);
    ASSERT_NE(bar->GetGaugeField(), nullptr);

    frame->ShowWelcomePage();
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetTaskBar(), nullptr);
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    EXPECT_EQ(bar->FindTextField(ID_STATUS_REMOTE_CONTROL), nullptr);
    EXPECT_EQ(bar->FindGaugeField(mvx::StatusBar::kGaugeFieldId), nullptr);
    ASSERT_NE(frame->GetCentrePanel(), nullptr);
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), nullptr);
    EXPECT_EQ(CentrePaneName(frame), "Schematic");
    EXPECT_NE(bar->FindTextField(ID_STATUS_ACCESS_LEVEL), nullptr);
}

TEST_F(MainFramePanes, HidingTheSideBarStopsTheRefreshOnlyForAPageWithoutValues) {
    MainFrame* frame = NewFrame(document.get());
    wxToolBar* tools = frame->CreateToolBar();
    // Stands in the tool bar under the refresh timer's id, which is what ties it to the frame. It
    // starts enabled, as wxWidgets controls do, and is added before Realize() so that the tool bar
    // lays it out.
    auto* refresh = new wxCheckBox(tools, MainFrame::ID_REFRESH_TIMER, "refresh");
    tools->AddControl(refresh);
    tools->Realize();

    frame->ClearCentrePane();
    frame->ShowSideBar();
    frame->HideSideBar();
    EXPECT_TRUE(refresh->IsEnabled()) << "no centre page: left as it was";

    frame->ShowSchematicPane();
    // The check before hiding shows that the schematic page alone does not disable the box; it is
    // hiding the side bar over that page that does.
    frame->ShowSideBar();
    EXPECT_TRUE(refresh->IsEnabled());
    frame->HideSideBar();
    EXPECT_FALSE(refresh->IsEnabled());
    // Showing the side bar again turns the refresh back on.
    frame->ShowSideBar();
    EXPECT_TRUE(refresh->IsEnabled());
}

// Live values repaint areas inside the panes many times a second: that
// draws the panes' captions again only when the frame itself is repainted.
TEST_F(MainFramePanes, ARepaintInsideADockedPaneDrawsNoCaptions) {
    // Counts the captions drawn and passes each call on, so the panes still look as usual.
    struct CountingArt : wxAuiDefaultDockArt {
        void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                         wxAuiPaneInfo& pane) override {
            ++captions;
            wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
        }
        int captions = 0;
    };
    MainFrame* frame = NewFrame(document.get());
    frame->ShowSchematicPane();
    frame->ShowSideBar();
    frame->ShowTaskBar();
    // Framed by the window manager: its placing repaints the whole frame.
    ASSERT_TRUE(guitest::WaitFor([frame] {
        return frame->IsShownOnScreen() && frame->GetSize() != frame->GetClientSize();
    }));
    // The docking manager takes ownership of the art provider, so it is not deleted here, and the
    // pointer stays good as long as the frame lives.
    auto* art = new CountingArt;
    frame->GetDockingManager().SetArtProvider(art);
    frame->GetDockingManager().Update();
    frame->Refresh();
    // Proves first that the counter works at all; without a count here, the zeros expected below
    // would mean nothing.
    ASSERT_TRUE(guitest::WaitFor([&] { return art->captions > 0; })) << "the frame was never painted";

    // Shared with the handlers: the frames outlive this test's body.
    auto paints = std::make_shared<std::map<wxWindow*, int>>();
    for (const char* name : {"SideBar", "TaskBar", "Schematic"}) {
        SCOPED_TRACE(name);
        wxWindow* page = Pane(frame, name).window;
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->IsShownOnScreen());
        // Bound on top of the page's own handling. Skip() lets the event go on, so that the page
        // still paints itself.
        page->Bind(wxEVT_PAINT, [paints, page](wxPaintEvent& event) {
            ++(*paints)[page];
            event.Skip();
        });
        // Whatever else the frame still has to draw is drawn first.
        guitest::Yield();
        frame->Update();
        art->captions = 0;
        // The frame is drawn beneath the pane in the same pass, before it.
        page->Refresh();
        EXPECT_TRUE(guitest::WaitFor([&] { return (*paints)[page] > 0; }));
        EXPECT_EQ(art->captions, 0);
    }
    // The counterpart to the loop: a repaint of the frame itself must still draw captions, so the
    // zeros above come from where the repaint started.
    art->captions = 0;
    frame->Refresh();
    EXPECT_TRUE(guitest::WaitFor([&] { return art->captions > 0; })) << "a repaint of the frame draws them";
}

TEST_F(MainFramePanes, StoredLayoutThatIsNoneOfThePanesIsNotLoaded) {
    // Each text has one thing wrong: no key and value at all, a direction beyond the docking
    // sides, a layer that is no number, an unknown key, another pane's name, or no name. The last
    // four carry dir=4, which is wxAUI_DOCK_LEFT, so a bar found at its usual right side shows
    // that nothing of them was taken over.
    const char* const stored[] = {
        "garbage",
        "name=SideBar;dir=9;layer=1",
        "name=SideBar;dir=4;layer=one",
        "name=SideBar;dir=4;colour=red",
        "name=TaskBar;dir=4",
        "dir=4;layer=1",
    };
    for (const char* layout : stored) {
        Config()->Write("/LastRun/WndMainFrame/Sidebar", wxString(layout));
        MainFrame* frame = NewFrame(document.get());
        frame->ShowSideBar();
        wxAuiPaneInfo& pane = Pane(frame, "SideBar");
        ASSERT_TRUE(pane.IsOk()) << layout;
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT) << layout;
        EXPECT_EQ(pane.caption, "My Controls") << layout;
        // The frame goes at the end of each pass, so that the next text meets a new frame and not
        // a side bar that is already there.
        shelltest::DestroyFrames();
    }
    // A caption with escaped separators is still a layout of the manager's.
    Config()->Write("/LastRun/WndMainFrame/Sidebar", wxString("name=SideBar;caption=a\\;b\\|c;dir=4;layer=2"));
    MainFrame* frame = NewFrame(document.get());
    frame->ShowSideBar();
    EXPECT_EQ(Pane(frame, "SideBar").dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(Pane(frame, "SideBar").dock_layer, 2);
}

}  // namespace
