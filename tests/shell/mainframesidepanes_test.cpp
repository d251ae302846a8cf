// How wide the main frame's side panes are: each as wide as its panel
// needs when it is built, and never so wide together that the centre page
// loses more than two thirds of the window.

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

}  // namespace
