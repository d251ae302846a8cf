/*
 * Opens mvx::PopupMenu over real windows, chooses items with simulated keys and checks who
 * receives the command and what the status bar shows. The windows are nested as frame, panel and
 * owner: the owner handles one id, the frame whatever reaches it, and both count in maps. Keys
 * have to be arranged before Popup is called, because it returns only after the menu has closed.
 * The counts are therefore read after Popup, once pending events have been handled.
 */
#include "gui/popupmenu.h"

#include "guifixture.h"
#include "support/guitest.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>

namespace {

enum { IdOwned = 200, IdFrames, IdNobodys };

// While the menu is open, its own loop runs: the keys are sent from the
// menu's open event, each once the status bar shows what the last did.
class PopupMenuTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "popup menu", wxPoint(100, 100), wxSize(400, 300));
        frame->CreateStatusBar();
        frame->SetStatusText("before");
        panel = new wxPanel(frame, wxID_ANY);
        owner = new wxPanel(panel, wxID_ANY, wxPoint(20, 20), wxSize(200, 150));
        // Bound to IdOwned alone, so the other ids find no handler here and travel up through the
        // panel to the frame. Without a Skip, an owned command ends here.
        owner->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { ++ownerGot[e.GetId()]; }, IdOwned);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { ++frameGot[e.GetId()]; });
        frame->Show();
        frame->Raise();
        // Simulated keys go to whichever window is active, so the frame must be active before a
        // test sends some.
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
        sim.MouseMove(owner->GetScreenPosition() + wxPoint(30, 30));
        guitest::Yield();
    }
    void TearDown() override {
        // The panel and the owner are children and go with the frame. Destroying a top-level
        // window is delayed, so events are handled before the base class tears down.
        frame->Destroy();
        guitest::Yield();
        GuiTest::TearDown();
    }

    void Fill(mvx::PopupMenu& menu) {
        menu.Append(IdOwned, "Owned", "help owned");
        menu.Append(IdFrames, "Frame's", "help frame");
        menu.Append(IdNobodys, "Nobody's", "help nobody");
    }

    wxString Status() const { return frame->GetStatusBar()->GetStatusText(0); }

    // Opens the menu and walks down `downs` items, noting the status text
    // at each, then chooses the last with Enter.
    void Choose(mvx::PopupMenu& menu, int downs) {
        // Must be bound before Popup, which blocks while the menu is open. The Skip lets other
        // handlers of the open event run too.
        menu.Bind(wxEVT_MENU_OPEN, [this, downs](wxMenuEvent& e) {
            e.Skip();
            // Puts the keys off until the open event has been handled; sent from inside the
            // handler, they would come before the menu's loop could take them.
            wxTheApp->CallAfter([this, downs] {
                for (int i = 0; i < downs; ++i) {
                    // Read before the key is sent, so the wait can notice the change. With downs =
                    // 2, seen becomes "help owned", "help frame". A wait that times out records
                    // the old text, which then fails a comparison with seen.
                    const wxString last = Status();
                    sim.Char(WXK_DOWN);
                    guitest::WaitFor([&] { return Status() != last; });
                    seen.push_back(Status());
                }
                sim.Char(WXK_RETURN);
            });
        });
        menu.Popup();
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxPanel* owner = nullptr;
    std::map<int, int> ownerGot;
    std::map<int, int> frameGot;
    std::vector<wxString> seen;
    wxUIActionSimulator sim;
};

TEST_F(PopupMenuTest, TheOwnerGetsItsCommandAndTheFrameNeverSeesIt) {
    mvx::PopupMenu menu(owner);
    Fill(menu);
    Choose(menu, 1);
    guitest::Yield();
    EXPECT_EQ(ownerGot[IdOwned], 1);
    // Tests for emptiness because looking up an id with operator[] would itself add an entry.
    EXPECT_TRUE(frameGot.empty());
    EXPECT_EQ(seen, (std::vector<wxString>{"help owned"}));
}

TEST_F(PopupMenuTest, ACommandTheOwnerLeavesReachesTheFrameOnce) {
    mvx::PopupMenu menu(owner);
    Fill(menu);
    Choose(menu, 2);
    guitest::Yield();
    EXPECT_EQ(frameGot[IdFrames], 1);
    // The lookup above leaves one entry, so a second would mean that another command reached the
    // frame.
    EXPECT_EQ(frameGot.size(), 1u);
    EXPECT_TRUE(ownerGot.empty());
}

TEST_F(PopupMenuTest, TheStatusTextFromBeforeComesBackAndStays) {
    {
        // The inner scope destroys the menu before the last look at the status bar.
        mvx::PopupMenu menu(owner);
        Fill(menu);
        Choose(menu, 3);
        EXPECT_EQ(seen, (std::vector<wxString>{"help owned", "help frame", "help nobody"}));
        EXPECT_EQ(Status(), "before");
    }
    EXPECT_EQ(Status(), "before");  // destroying the menu takes nothing more away
    EXPECT_EQ(frameGot[IdNobodys], 1);
}

TEST_F(PopupMenuTest, InADialogTheOwnerPopsTheMenuUpItself) {
    auto* dialog = new wxDialog(frame, wxID_ANY, "dialog", wxPoint(150, 150), wxSize(300, 200));
    auto* inner = new wxPanel(dialog, wxID_ANY, wxPoint(10, 10), wxSize(200, 150));
    std::map<int, int> innerGot;
    // Bound without an id, so the inner panel takes whatever command the menu sends, including
    // those that the frame handles in the other tests.
    inner->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { ++innerGot[e.GetId()]; });
    dialog->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->IsActive(); }));
    sim.MouseMove(inner->GetScreenPosition() + wxPoint(20, 20));
    guitest::Yield();
    {
        mvx::PopupMenu menu(inner);
        Fill(menu);
        menu.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
            e.Skip();
            wxTheApp->CallAfter([this] {
                // The dialog has no status bar whose text could be awaited, so the keys go out
                // back to back; two steps down select the second item, IdFrames.
                sim.Char(WXK_DOWN);
                sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
            });
        });
        menu.Popup();
        guitest::Yield();
    }
    EXPECT_EQ(innerGot[IdFrames], 1);
    EXPECT_EQ(Status(), "before");
    EXPECT_TRUE(frameGot.empty());
    dialog->Destroy();
}

TEST_F(PopupMenuTest, WithoutAnOwnerNothingOpens) {
    mvx::PopupMenu menu(nullptr);
    Fill(menu);
    menu.Popup();  // returns at once
    // The menu is filled, so it is the missing owner and not a lack of items that keeps it closed.
    EXPECT_EQ(menu.GetOwner(), nullptr);
}

}  // namespace
