// How the main frame shares its width: each side pane as wide as its panel
// needs when it is built, narrower down to its own content while the centre
// page lacks the width its content needs, never so wide together that the
// centre page loses more than two thirds of the window, and a tool bar that
// drops its labels rather than its last tools when the window is narrow.

#include "comm/driveids.h"
#include "controls/registercontrolitems.h"
#include "documents/commandids.h"
#include "documents/testdocument.h"
#include "gui/gradientbutton.h"
#include "gui/mousetest.h"
#include "gui/taskbar.h"
#include "gui/taskbaritemgroup.h"
#include "gui/docmanager.h"
#include "shell/mainframe.h"
#include "shell/mainpanel.h"
#include "shell/makerregistry.h"
#include "shell/sidebarpanel.h"
#include "shell/taskbarpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using doctest::TestDocument;

class MainFrameSidePanes : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseShippedPictures();
        manager = std::make_unique<mvx::DocManager>();
        document = std::make_unique<TestDocument>();
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        doctest::AddCleanObject(*document->GetParameterVector(), 0x20001, {});
        doctest::AddCleanObject(*document->GetParameterVector(), 0x60001, {});
        document->EnterState(InverterDocument::StateReady);
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->SetSize(wxRect(20, 20, 1000, 700));
        frame->Show();
        frame->SetDocument(document.get());
        frame->ShowEmptyPage();
        frame->ShowTaskBar();
        ASSERT_TRUE(frame->GetTaskBar());
        Settle();
    }
    void TearDown() override {
        shelltest::DestroyFrames();
        document.reset();
        manager.reset();
        ShellTest::TearDown();
    }
    // Until the panes' widths have stood still a while.
    void Settle() {
        int last = -1;
        wxStopWatch still;
        guitest::WaitFor([&] {
            const int now = TaskBarWidth() * 10000 + CentreWidth();
            if (now != last) {
                last = now;
                still.Start();
            }
            return frame->IsShownOnScreen() && still.Time() > 300;
        });
    }
    int TaskBarWidth() const { return frame->GetTaskBar() ? frame->GetTaskBar()->GetSize().x : 0; }
    int CentreWidth() const { return frame->GetCentrePanel() ? frame->GetCentrePanel()->GetWindow()->GetSize().x : 0; }
    // A panel wider than a third of the window in the task bar, as the
    // oscilloscope's control panel is.
    void HostWidePanel() {
        auto* wide = new wxPanel(frame->GetTaskBar(), wxID_ANY, wxDefaultPosition, wxSize(600, 200));
        wide->SetMinSize(wxSize(600, 200));
        ASSERT_TRUE(frame->GetTaskBar()->AttachControlPanel(wide));
    }
    // The window at the size, the task bar with so many filter groups, and
    // its Parameter group opened as the user opens it; null on a failure.
    TaskBarPanel* OpenParameterGroupAt(const wxSize& size, int32_t groups);

    std::unique_ptr<mvx::DocManager> manager;
    std::unique_ptr<TestDocument> document;
    MainFrame* frame = nullptr;
};

TEST_F(MainFrameSidePanes, AWidenedPaneLeavesTheCentreAThirdOfTheWindow) {
    HostWidePanel();
    Settle();
    // The window's size changes, as a user makes it smaller.
    frame->SetSize(wxSize(900, 650));
    Settle();
    const int client = frame->GetClientSize().x;
    EXPECT_GE(CentreWidth() + 4, client / MainFrame::kMinCentreShare)
        << "task bar " << TaskBarWidth() << ", centre " << CentreWidth() << " of " << client;
    EXPECT_LT(TaskBarWidth(), 600);
    // What the narrower task bar cannot show it scrolls into view.
    TaskBarPanel* tasks = frame->GetTaskBar();
    int unitX = 0, unitY = 0;
    tasks->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_GT(unitX, 0) << "the task bar does not scroll sideways";
    EXPECT_GE(tasks->GetVirtualSize().x, 600);
}

TEST_F(MainFrameSidePanes, TheTaskBarGoesBackToItsWidthWhenItsHostedPanelGoes) {
    const int before = TaskBarWidth();
    HostWidePanel();
    Settle();
    ASSERT_GT(TaskBarWidth(), before + 100) << "the hosted panel did not widen the task bar";
    // A new page takes the hosted panel away with the page it served.
    frame->ShowEmptyPage();
    Settle();
    EXPECT_EQ(frame->GetTaskBar()->GetHostedPanel(), nullptr);
    EXPECT_LE(TaskBarWidth(), frame->GetTaskBar()->GetBestSize().x + 2);
    EXPECT_GE(TaskBarWidth(), frame->GetTaskBar()->GetBestSize().x);
}

// Every tool and control of a drive's tool bar stays in the window; the
// labels come back when there is room for them.
TEST_F(MainFrameSidePanes, ANarrowWindowsToolBarKeepsEveryToolWithoutLabels) {
    frame->RebuildToolBar();
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->FindControl(MainFrame::ID_REFRESH_TIMER));
    const int labelled = bar->GetBestSize().x;
    EXPECT_TRUE(bar->HasFlag(wxTB_TEXT));
    ASSERT_GT(labelled, 600) << "the bar fits a narrow window anyway";
    frame->SetSize(wxSize(std::max(labelled - 100, 700), 600));
    ASSERT_TRUE(guitest::WaitFor([&] { return !bar->HasFlag(wxTB_TEXT); })) << "the labels stayed";
    Settle();
    EXPECT_LE(bar->GetBestSize().x, bar->GetClientSize().x);
    for (int id : {static_cast<int>(MainFrame::ID_REFRESH_TIMER), static_cast<int>(MainFrame::ID_AUTO_WRITE_CHECK_BOX)}) {
        wxControl* control = bar->FindControl(id);
        ASSERT_TRUE(control) << id;
        EXPECT_LE(control->GetPosition().x + control->GetSize().x, bar->GetClientSize().x) << id;
    }
    frame->SetSize(wxSize(labelled + 100, 700));
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->HasFlag(wxTB_TEXT); })) << "the labels did not come back";
}

// A page that asks for a width of its own, as the parameter page asks for
// its grid's columns.
class WidePage : public MainPanel {
public:
    WidePage(InverterDocument* document, wxWindow* parent) : MainPanel(document, parent, "panel") {}
    void RequestValues() override {}
    wxWindow* GetWindow() override { return this; }
    int GetContentWidth() const override { return m_wanted; }
    int GetFirstColumnWidth() const override { return m_firstColumn; }
    bool NeedsContentWidth() const override { return m_needed; }
    void Want(int width, bool needed = true) {
        m_wanted = width;
        m_needed = needed;
        ContentWidthChanged();
    }

    // As a cockpit tells its picture's width.
    void DeclareFirstColumn(int width) { m_firstColumn = width; }

private:
    int m_wanted = 0;
    int m_firstColumn = 0;
    bool m_needed = true;
};

class MainFrameCentreRoom : public MainFrameSidePanes {
protected:
    void SetUp() override {
        MainFrameSidePanes::SetUp();
        RegisterControlItems();
        // The side bar's default set: number rows, the first with a long
        // caption.
        doctest::AddCleanObject(*document->GetParameterVector(), 0x30005,
                                {{"value", 1.5}, {"label", "A caption far longer than any other one"}});
        for (uint32_t id : {0x30001u, 0x60049u, 0x6004Au, 0x6004Bu})
            doctest::AddCleanObject(*document->GetParameterVector(), id, {{"value", 2.5}, {"label", "Short"}});
        MakerRegistry::RegisterParameterPage([](InverterDocument* shown, int32_t, wxWindow* parent) -> MainPanel* {
            return new WidePage(shown, parent);
        });
        frame->SetSize(wxSize(800, 600));
        frame->ShowSideBar();
        ASSERT_TRUE(frame->GetSideBar());
        ASSERT_EQ(frame->GetSideBar()->FindItem(0x30005), 0);
        // The pane keeps the width of the long row once it is gone.
        frame->GetSideBar()->RemoveItemAt(0);
        frame->GetSideBar()->UpdateLayout();
        frame->ShowParameterPane(-1);
        ASSERT_TRUE(Page());
        Settle();
    }
    void TearDown() override {
        MakerRegistry::RegisterParameterPage(nullptr);
        MainFrameSidePanes::TearDown();
    }
    WidePage* Page() const { return dynamic_cast<WidePage*>(frame->GetCentrePanel()); }
    std::vector<wxWindow*> SidePanels() const { return {frame->GetSideBar(), frame->GetTaskBar()}; }
    // What a side panel holds: the task bar's groups as they show (the
    // headers and the open group's items), the side bar's rows.
    int Content(wxWindow* panel) const {
        if (panel == frame->GetTaskBar())
            return frame->GetTaskBar()->GetTaskBar()->GetSizer()->GetMinSize().x;
        return panel->GetSizer()->GetMinSize().x;
    }
    // What the side panels can give without hiding any of their content.
    int Slack() const {
        int slack = 0;
        for (wxWindow* panel : SidePanels())
            slack += panel->GetClientSize().x - Content(panel);
        return slack;
    }
    // The room there is to give at the window's size: the centre's width,
    // the panes' slack and what the side bar gives past its content (down
    // to 150 px). Fails when the panes have too little to give for a test.
    struct Room {
        int centre = 0;
        int slack = 0;
        int sideBarGives = 0;
    };
    void MeasureRoom(Room& room) const {
        room.centre = CentreWidth();
        room.slack = Slack();
        ASSERT_GT(room.slack, 40) << "the panes have nothing to give: " << Widths();
        room.sideBarGives = frame->GetSideBar()->GetClientSize().x - 150;
        ASSERT_GT(room.sideBarGives, room.slack + 40) << "the side bar has nothing more to give: " << Widths();
    }
    // The windows of the panel that begin in view and end beyond its right
    // edge: what the user sees cut, with no scroll bar to show it whole.
    static std::string CutAtTheEdge(wxWindow* panel) {
        std::string cut;
        const int right = panel->GetClientSize().x;
        const wxPoint origin = panel->ClientToScreen(wxPoint(0, 0));
        std::vector<wxWindow*> open{panel};
        while (!open.empty()) {
            wxWindow* window = open.back();
            open.pop_back();
            bool parent = false;
            for (wxWindow* child : window->GetChildren())
                if (!child->IsTopLevel() && child->IsShown()) {
                    open.push_back(child);
                    parent = true;
                }
            if (parent || window == panel || window->GetSize().x <= 2)
                continue;
            const int x = window->GetScreenPosition().x - origin.x;
            if (x < right - 1 && x + window->GetSize().x > right + 1)
                cut += std::string(window->GetLabel().utf8_str()) + " at " + std::to_string(x) + "+" +
                       std::to_string(window->GetSize().x) + " of " + std::to_string(right) + "; ";
        }
        return cut;
    }
    static bool ShowsSidewaysBar(wxWindow* panel) {
        return panel->HasScrollbar(wxHORIZONTAL) && panel->GetVirtualSize().x > panel->GetClientSize().x;
    }
    std::string Widths() const {
        std::string text = "centre " + std::to_string(CentreWidth());
        for (wxWindow* panel : SidePanels())
            text += ", pane " + std::to_string(panel->GetClientSize().x) + " holding " + std::to_string(Content(panel));
        return text;
    }
};

// In a narrow window the side panes give the centre page the room its
// content needs, each down to what it holds and no further: past that the
// page scrolls, and the side bar still shows its values and the task bar
// its groups whole. A page that learns its width later (a grid whose
// columns came with its values) is given the room then.
TEST_F(MainFrameCentreRoom, ThePanesGiveTheCentreTheWidthItsContentNeeds) {
    Room room;
    ASSERT_NO_FATAL_FAILURE(MeasureRoom(room));
    const auto [centre, slack, sideBarGives] = room;
    SideBarPanel* sideBar = frame->GetSideBar();
    struct Case {
        const char* what;
        int wanted;
        bool withinSlack;
    };
    for (const Case& c : {Case{"within what the panes hold whole", centre + slack / 2, true},
                          Case{"beyond what the side bar holds whole", centre + (slack + sideBarGives) / 2, false}}) {
        SCOPED_TRACE(c.what);
        frame->ShowParameterPane(-1);
        ASSERT_TRUE(Page());
        Page()->Want(c.wanted);
        Settle();
        if (c.withinSlack)
            EXPECT_GE(CentreWidth() + 2, c.wanted) << Widths();
        else
            EXPECT_GE(CentreWidth() + 2, centre + slack) << "the panes kept more than their content: " << Widths();
        EXPECT_LT(CentreWidth(), c.wanted + 2) << "the page got more than it asked for: " << Widths();
        wxWindow* taskBar = frame->GetTaskBar();
        EXPECT_GE(taskBar->GetClientSize().x + 1, Content(taskBar)) << "the task bar hides its groups: " << Widths();
        EXPECT_GE(sideBar->GetClientSize().x + 1, Content(sideBar)) << "the side bar hides its rows: " << Widths();
    }
    // The window grows again: the side bar gets back what it gave, and the
    // page keeps its room.
    const int wanted = Page()->GetContentWidth();
    frame->SetSize(wxSize(1100, 700));
    Settle();
    EXPECT_TRUE(guitest::WaitFor([&] { return sideBar->GetClientSize().x + 1 >= Content(sideBar); }))
        << "the side bar stayed narrow: " << Widths();
    EXPECT_GE(CentreWidth() + 2, wanted) << Widths();
}

}  // namespace

namespace {

// A page of columns (the actual values page) shows its first column whole
// in a narrow window, the rest behind its sideways bar; for it the side bar
// gives down to its own first column, as for a page that tells its first
// column (a cockpit's picture with its values). Above the user's level the
// side bar's log button, centred across its captions and values, moves to
// its captions' side, its caption on two lines where one line is wider
// than the captions (German "Aufzeichnung starten"). A panel hosted in the
// task bar (the oscilloscope's controls) that flows no narrower than a
// third of the window stays whole beside the page's third: the side bar
// gives there too.
TEST_F(MainFrameCentreRoom, TheSideBarGivesDownToItsFirstColumn) {
    int need = CentreWidth() + Slack() + 30;
    struct Case {
        const char* what;
        bool columns;
        bool hosted;
        bool declared = false;
        bool logButton = false;
        const char* caption = "Rotor frequency";
        const char* logCaption = nullptr;  // the program's when none
    };
    for (const Case& c : {Case{"a page of two columns", true, false}, Case{"a wide hosted panel", false, true},
                          Case{"a page that tells its first column", false, false, true},
                          Case{"a page of two columns beside the log button", true, false, false, true},
                          Case{"a page of two columns beside a log button wider than the captions", true, false, false,
                               true, "Ausgangsdrehzahl", "Aufzeichnung starten"}}) {
        SCOPED_TRACE(c.what);
        // The user's level again for the cases and tests after, however
        // this one ends.
        struct UserLevelAfter {
            ~UserLevelAfter() { KESTROpc::SetAccessLevel(KESTROpc::AccessUser); }
        } userLevel;
        if (c.logButton) {
            // Captions as wide as the program's: in English a little wider
            // than the button, in German narrower.
            for (uint32_t id : {0x30001u, 0x60049u, 0x6004Au, 0x6004Bu})
                doctest::AddCleanObject(*document->GetParameterVector(), id, {{"value", 2.5}, {"label", c.caption}});
            KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
            frame->HideSideBar();
            frame->ShowSideBar();
            ASSERT_TRUE(frame->GetSideBar() && frame->GetSideBar()->GetLogButton());
            if (c.logCaption)
                frame->GetSideBar()->SetLogButtonLabel(wxString::FromUTF8(c.logCaption));
            Page()->Want(0);
            Settle();
            need = CentreWidth() + Slack() + 30;
        }
        frame->ShowParameterPane(-1);
        ASSERT_TRUE(Page());
        Settle();
        wxWindow* firstColumn = nullptr;
        if (c.columns) {
            // Twenty pixels on each side of the first column.
            const int width = need - 40;
            for (int row = 0; row < 3; ++row) {
                firstColumn = new wxStaticText(Page(), wxID_ANY, "Caption", wxPoint(20, 20 + 30 * row),
                                               wxSize(width, 20), wxST_NO_AUTORESIZE);
                new wxStaticText(Page(), wxID_ANY, "Value", wxPoint(width + 80, 20 + 30 * row), wxSize(200, 20),
                                 wxST_NO_AUTORESIZE);
            }
        }
        TaskBarPanel* tasks = frame->GetTaskBar();
        if (c.hosted) {
            auto* hosted = new wxPanel(tasks, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
            hosted->SetMinSize(wxSize(300, 200));
            ASSERT_TRUE(tasks->AttachControlPanel(hosted));
        }
        Page()->DeclareFirstColumn(c.declared ? need : 0);
        Page()->Want(c.declared ? need + 100 : 0);
        Settle();
        if (c.declared) {
            EXPECT_GE(CentreWidth() + 2, need) << "the page's first column is cut: " << Widths();
        }
        if (firstColumn) {
            EXPECT_LE(firstColumn->GetPosition().x + firstColumn->GetSize().x, CentreWidth())
                << "the page's first column is cut: " << Widths();
        }
        EXPECT_GE(CentreWidth() + 4, frame->GetClientSize().x / MainFrame::kMinCentreShare) << Widths();
        EXPECT_GE(tasks->GetClientSize().x + 1, tasks->GetSizer()->GetMinSize().x)
            << "the task bar hides its groups or its hosted panel: " << Widths();
        SideBarPanel* sideBar = frame->GetSideBar();
        EXPECT_EQ(CutAtTheEdge(sideBar), "") << Widths();
        EXPECT_TRUE(ShowsSidewaysBar(sideBar)) << "the side bar gave nothing: " << Widths();
        if (c.logCaption) {
            const wxButton* button = sideBar->GetLogButton();
            EXPECT_NE(button->GetLabel().Find('\n'), wxNOT_FOUND) << "on one line: " << Widths();
            EXPECT_LE(button->GetPosition().x + button->GetSize().x, sideBar->GetClientSize().x)
                << "the log button is cut: " << Widths();
        }
        tasks->DetachControlPanel(true);
    }
}

// A page wider than any window (a grid of many columns) with a first
// column that made the side bar give down to its own first column: the
// window grown again gives the side bar its values back as soon as the
// page keeps its first column beside them, as the window opened at that
// size shows them.
TEST_F(MainFrameCentreRoom, AGrownWindowGivesTheSideBarItsValuesBesideAWidePage) {
    SideBarPanel* sideBar = frame->GetSideBar();
    const int width = CentreWidth() + Slack();
    for (int row = 0; row < 3; ++row) {
        new wxStaticText(Page(), wxID_ANY, "Caption", wxPoint(20, 20 + 30 * row), wxSize(width, 20),
                         wxST_NO_AUTORESIZE);
        new wxStaticText(Page(), wxID_ANY, "Value", wxPoint(width + 80, 20 + 30 * row), wxSize(200, 20),
                         wxST_NO_AUTORESIZE);
    }
    Page()->Want(3000);
    Settle();
    ASSERT_TRUE(ShowsSidewaysBar(sideBar)) << "the side bar gave nothing: " << Widths();
    // Room for the first column and both panes whole, not for the page's
    // content.
    frame->SetSize(wxSize(frame->GetSize().x + 300, 700));
    Settle();
    EXPECT_GE(sideBar->GetClientSize().x + 1, Content(sideBar)) << "the side bar hides its values: " << Widths();
    EXPECT_FALSE(ShowsSidewaysBar(sideBar)) << Widths();
    EXPECT_GE(CentreWidth(), width + 40) << "the page's first column is cut: " << Widths();
}

// A page that tells its first column (a cockpit's picture, fitted to the
// room it gets, its windows growing with it) is not measured by its
// windows: windows as wide as the centre and more take nothing from the
// side bar while the told column fits.
TEST_F(MainFrameCentreRoom, APageThatTellsItsFirstColumnIsNotMeasuredByItsWindows) {
    SideBarPanel* sideBar = frame->GetSideBar();
    const int centre = CentreWidth();
    new wxStaticText(Page(), wxID_ANY, "Picture", wxPoint(10, 20), wxSize(centre + Slack() + 30, 20),
                     wxST_NO_AUTORESIZE);
    Page()->DeclareFirstColumn(centre - 20);
    Page()->Want(centre - 20);
    Settle();
    EXPECT_FALSE(ShowsSidewaysBar(sideBar)) << "the side bar gave for the page's windows: " << Widths();
    EXPECT_GE(sideBar->GetClientSize().x + 1, Content(sideBar)) << Widths();
}

// The side bar stands at its captions beside a page of columns that takes
// all the room left, and its widest row goes (the rows grow narrower under
// it): its old captions' width would now cut the values of the rows left,
// and it goes to their captions' width.
TEST_F(MainFrameCentreRoom, ASideBarWhoseRowsNarrowUnderItGoesToTheirCaptions) {
    SideBarPanel* sideBar = frame->GetSideBar();
    doctest::AddCleanObject(*document->GetParameterVector(), 0x30006, {{"value", 3.5}, {"label", "A longer caption"}});
    ASSERT_TRUE(sideBar->AddItem(0x30006));
    Settle();
    std::vector<std::pair<wxWindow*, wxWindow*>> rows;
    const auto placeColumns = [&](int width) {
        for (size_t row = 0; row < rows.size(); ++row) {
            rows[row].first->SetSize(20, 20 + 30 * int(row), width, 20);
            rows[row].second->SetSize(width + 80, 20 + 30 * int(row), 200, 20);
        }
        Page()->Want(0);
        Settle();
    };
    for (int row = 0; row < 3; ++row)
        rows.emplace_back(
            new wxStaticText(Page(), wxID_ANY, "Caption", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE),
            new wxStaticText(Page(), wxID_ANY, "Value", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE));
    placeColumns(CentreWidth() + Slack() + 20);
    ASSERT_TRUE(ShowsSidewaysBar(sideBar)) << "the side bar gave nothing: " << Widths();
    // The first column as wide as the room the page got, less a little.
    placeColumns(CentreWidth() - 50);
    ASSERT_TRUE(ShowsSidewaysBar(sideBar)) << "the side bar took its room back: " << Widths();
    ASSERT_EQ(CutAtTheEdge(sideBar), "") << Widths();
    sideBar->RemoveItemAt(sideBar->FindItem(0x30006));
    sideBar->UpdateLayout();
    Page()->Want(0);
    Settle();
    EXPECT_EQ(CutAtTheEdge(sideBar), "") << Widths();
}

// The side bar rebuilds its rows for other compare values (as when a dialog
// has read the drive): the page keeps the room the panes gave it.
TEST_F(MainFrameCentreRoom, ARebuiltSideBarLeavesThePageItsRoom) {
    SideBarPanel* sideBar = frame->GetSideBar();
    Page()->Want(CentreWidth() + Slack() + 40);
    Settle();
    // The side bar gives down to its rows, no further.
    ASSERT_LE(sideBar->GetClientSize().x, Content(sideBar) + 1) << "the side bar kept its slack: " << Widths();
    const int centre = CentreWidth();
    document->NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
    for (int i = 0; i < 5; ++i)
        guitest::Yield();
    Settle();
    EXPECT_GE(CentreWidth() + 4, centre) << Widths();
}

// The items of a closed group are hidden and need no room: the task bar
// gives a page down to its headers, though its best width counts those
// items. Opened again, by the main window as for a parameter page, the
// group gets the room for its items back.
TEST_F(MainFrameCentreRoom, AClosedGroupsItemsLeaveTheirRoomToThePage) {
    TaskBarPanel* tasks = frame->GetTaskBar();
    mvx::TaskBar* bar = tasks->GetTaskBar();
    bar->CollapseGroup(bar->GetExpandedGroup());
    Settle();
    const int headers = Content(tasks);
    ASSERT_GT(bar->GetBestSize().x, headers + 20) << "no item is wider than the headers: " << Widths();
    Page()->Want(frame->GetClientSize().x);
    Settle();
    EXPECT_LT(tasks->GetClientSize().x, bar->GetBestSize().x) << "the hidden items kept their room: " << Widths();
    EXPECT_GE(tasks->GetClientSize().x + 1, headers) << "the task bar hides its headers: " << Widths();
    tasks->ExpandParameterGroup();
    Settle();
    EXPECT_GT(Content(tasks), headers + 20) << Widths();
    EXPECT_GE(tasks->GetClientSize().x + 1, Content(tasks)) << "the opened group hides its items: " << Widths();
}

// A page that needed room leaves it to the page shown next: the side panes
// get back what they gave, as far as the new page can spare it.
TEST_F(MainFrameCentreRoom, TheNextPageGivesThePanesBackTheirWidth) {
    // Wide enough that the next page spares what the panes gave: a page
    // keeps a third of the window.
    frame->SetSize(wxSize(1100, 700));
    Settle();
    SideBarPanel* sideBar = frame->GetSideBar();
    wxWindow* taskBar = frame->GetTaskBar();
    const int sideBarBefore = sideBar->GetSize().x;
    const int taskBarBefore = taskBar->GetSize().x;
    Page()->Want(CentreWidth() + Slack() + 40);
    Settle();
    ASSERT_LT(sideBar->GetSize().x, sideBarBefore - 20) << "the side bar gave nothing: " << Widths();
    frame->ShowEmptyPage();
    Settle();
    EXPECT_GE(sideBar->GetSize().x + 1, sideBarBefore) << Widths();
    EXPECT_GE(taskBar->GetSize().x + 1, taskBarBefore) << Widths();
}

}  // namespace

namespace {

// Filter groups enough that the Parameter group is taller than a low
// pane, and the task bar shown with bars that take their room, as the
// program asks of the toolkit for the panes it builds: the toolkit's
// overlay bars take none.
TaskBarPanel* ShowTaskBarWithFilterGroups(MainFrame* frame, InverterDocument* document, int32_t groups) {
    for (uint32_t id = 0x20002; id < 0x20002 + uint32_t(groups); ++id)
        doctest::AddCleanObject(*document->GetParameterVector(), id, {{"filter_group", mv::Value(id - 0x20000)}});
    for (int32_t group = 2; group < 2 + groups; ++group)
        document->GetParameterVector()->SetFilterGroupName(group, wxString::Format("Filter group number %d", group));
    const char* overlay = getenv("GTK_OVERLAY_SCROLLING");
    const std::string before = overlay ? overlay : "";
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    frame->ShowTaskBar();
    if (overlay)
        setenv("GTK_OVERLAY_SCROLLING", before.c_str(), 1);
    else
        unsetenv("GTK_OVERLAY_SCROLLING");
    return frame->GetTaskBar();
}

// Opens the Parameter group as the user does, by its header.
::testing::AssertionResult OpenParameterGroup(TaskBarPanel* tasks) {
    auto* group = dynamic_cast<mvx::TaskBarItemGroup*>(
        tasks->GetTaskBar()->FindGroup(tasks->GetGroupNumber(ID_TASK_PARAMETER)));
    if (!group || !group->GetHeaderButton())
        return ::testing::AssertionFailure() << "no Parameter group";
    if (!mousetest::ClickAt(group->GetHeaderButton(), mousetest::Centre(group->GetHeaderButton())))
        return ::testing::AssertionFailure() << "the click did not reach the header";
    if (!guitest::WaitFor([&] { return tasks->GetLastGroup() == group->GetNumber(); }))
        return ::testing::AssertionFailure() << "the group did not open";
    return ::testing::AssertionSuccess();
}

// The groups whole beside the task bar's vertical bar, with no sideways bar.
void ExpectGroupsWholeBesideTheVerticalBar(TaskBarPanel* tasks) {
    ASSERT_TRUE(guitest::WaitFor([&] { return tasks->GetClientSize().y < tasks->GetSizer()->GetMinSize().y; }))
        << "the opened group fits the pane's height";
    EXPECT_TRUE(guitest::WaitFor([&] { return tasks->GetClientSize().x >= tasks->GetSizer()->GetMinSize().x; }))
        << "the groups need " << tasks->GetSizer()->GetMinSize().x << ", the pane shows " << tasks->GetClientSize().x
        << " beside its vertical bar";
    EXPECT_LE(tasks->GetVirtualSize().x, tasks->GetClientSize().x);
}

TaskBarPanel* MainFrameSidePanes::OpenParameterGroupAt(const wxSize& size, int32_t groups) {
    frame->SetSize(size);
    TaskBarPanel* tasks = ShowTaskBarWithFilterGroups(frame, document.get(), groups);
    if (!tasks) {
        ADD_FAILURE() << "no task bar";
        return nullptr;
    }
    Settle();
    if (const auto opened = OpenParameterGroup(tasks); !opened) {
        ADD_FAILURE() << opened.message();
        return nullptr;
    }
    Settle();
    return tasks;
}

// A group opened taller than the task bar brings its vertical bar: the
// pane grows by the bar's room, and the groups stay whole without a
// sideways bar.
TEST_F(MainFrameSidePanes, TheTaskBarHoldsAnOpenedGroupBesideItsVerticalBar) {
    TaskBarPanel* tasks = OpenParameterGroupAt(wxSize(800, 320), 14);
    ASSERT_TRUE(tasks);
    ExpectGroupsWholeBesideTheVerticalBar(tasks);
}

// The same when the open group was whole and the window is made lower
// (as when the user shrinks it): the vertical bar comes with the pane's
// height, and the pane grows by its room.
TEST_F(MainFrameSidePanes, TheTaskBarHoldsItsOpenGroupWhenTheWindowIsMadeLower) {
    TaskBarPanel* tasks = OpenParameterGroupAt(wxSize(800, 700), 12);
    ASSERT_TRUE(tasks);
    ASSERT_GE(tasks->GetClientSize().y, tasks->GetSizer()->GetMinSize().y) << "the open group is taller than the pane";
    ASSERT_GE(tasks->GetClientSize().x, tasks->GetSizer()->GetMinSize().x) << "the open group is not whole";
    // As low as the main window goes.
    frame->SetSize(wxSize(800, 500));
    Settle();
    ExpectGroupsWholeBesideTheVerticalBar(tasks);
}

}  // namespace

namespace {

// A page that fits its texts to the room it gets (the error page's
// messages) is given what the panes can spare with their content whole,
// and no more: the side bar's rows stay in view.
TEST_F(MainFrameCentreRoom, APageThatMakesDoLeavesTheSideBarWhole) {
    Room room;
    ASSERT_NO_FATAL_FAILURE(MeasureRoom(room));
    const auto [centre, slack, sideBarGives] = room;
    SideBarPanel* sideBar = frame->GetSideBar();
    Page()->Want(centre + (slack + sideBarGives) / 2, false);
    Settle();
    EXPECT_GE(CentreWidth() + 4, centre + slack) << "the panes kept room they could give: " << Widths();
    EXPECT_GE(sideBar->GetClientSize().x + 1, Content(sideBar)) << "the side bar hides its rows: " << Widths();
    wxWindow* taskBar = frame->GetTaskBar();
    EXPECT_GE(taskBar->GetClientSize().x + 1, Content(taskBar)) << "the task bar hides its groups: " << Widths();
}

}  // namespace
