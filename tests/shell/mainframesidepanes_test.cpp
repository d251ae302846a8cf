// How the main frame shares its width: each side pane as wide as its panel
// needs when it is built, never so wide together that the centre page
// loses more than two thirds of the window, and a tool bar that drops its
// labels rather than its last tools when the window is narrow.

#include "documents/testdocument.h"
#include "gui/docmanager.h"
#include "shell/mainframe.h"
#include "shell/mainpanel.h"
#include "shell/taskbarpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/panel.h>
#include <wx/stopwatch.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <memory>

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

}  // namespace
