/*
 * Checks where a tip window is placed for a given rectangle and how it splits its text into lines.
 * The tips are created on a panel but become children of the frame, so the expected positions are
 * in the frame's client coordinates. The setup waits until the frame has its final place, since
 * the positions are worked out from screen coordinates.
 */
#include "gui/tipwindow.h"

#include "guifixture.h"
#include "support/guitest.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

namespace {

using mvx::TipWindow;

class TipWindowTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "tip test", wxPoint(100, 100), wxSize(500, 400));
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), frame->GetClientSize());
        frame->Show();
        frame->Raise();
        // Placing reads screen positions: wait until the window manager has
        // placed and activated the frame and the panel is laid out.
        ASSERT_TRUE(guitest::WaitFor([&] {
            return frame->IsActive() && panel->GetScreenPosition() == frame->ClientToScreen(wxPoint(0, 0));
        }));
    }
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        GuiTest::TearDown();
    }

    // Read anew on each call, because the window manager may give the frame a size other than the
    // one asked for.
    wxSize Client() const { return frame->GetClientSize(); }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_F(TipWindowTest, PlacedBelowTheRectangleByTwentyPixels) {
    auto* tip = new TipWindow(panel, "hello", wxRect(50, 50, 100, 20));
    EXPECT_EQ(tip->GetParent(), frame);
    EXPECT_FALSE(tip->IsEnabled());
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->GetName(), "panel");
    // The tip starts 20 pixels left of the rectangle: 50 - 20 = 30. Its top is 20 pixels below the
    // rectangle's last row, 50 + 20 - 1 = 69, which makes 89.
    EXPECT_EQ(tip->GetPosition(), wxPoint(30, 50 + 20 + 20 - 1));
    EXPECT_EQ(tip->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    tip->Destroy();
}

TEST_F(TipWindowTest, NearTheBottomAboveWhenThereIsRoomElseBelow) {
    const int bottom = Client().y - 30;
    auto* above = new TipWindow(panel, "low", wxRect(50, bottom, 100, 20));
    // There is no room below, so the tip's bottom is 20 pixels above the rectangle's top; the
    // tip's own height has to be taken off as well.
    EXPECT_EQ(above->GetPosition(), wxPoint(30, bottom - 20 - above->GetSize().y));
    above->Destroy();
    // No room above either: it stays below and overflows.
    auto* below = new TipWindow(panel, "tall", wxRect(50, 5, 100, Client().y - 10));
    EXPECT_EQ(below->GetPosition(), wxPoint(30, 5 + Client().y - 10 + 20 - 1));
    below->Destroy();
}

TEST_F(TipWindowTest, NearTheRightEdgeShiftedToEndAtTheClientArea) {
    auto* tip = new TipWindow(panel, "a tip at the right edge", wxRect(Client().x - 60, 50, 50, 20));
    // A start 20 pixels left of the rectangle would run over the right edge, so the tip is moved
    // left until it ends there.
    EXPECT_EQ(tip->GetPosition().x, Client().x - tip->GetSize().x);
    tip->Destroy();
}

TEST_F(TipWindowTest, AnEmptyRectangleMeansTheParentsClientArea) {
    auto* owner = new wxWindow(panel, wxID_ANY, wxPoint(100, 100), wxSize(80, 40));
    // The new child's place on the screen has to be settled first, since the tip is placed from
    // it.
    ASSERT_TRUE(guitest::WaitFor([&] { return owner->GetScreenPosition() == panel->GetScreenPosition() + wxPoint(100, 100); }));
    auto* tip = new TipWindow(owner, "x", wxRect(0, 0, 0, 0));
    const wxPoint origin = owner->ClientToScreen(wxPoint(0, 0)) - frame->ClientToScreen(wxPoint(0, 0));
    // The owner's client area of 80 by 40 stands in for the rectangle, but placed 20 pixels
    // higher: with the origin at 100 the top is 100 - 20 + 40 + 40 - 1 = 159.
    EXPECT_EQ(tip->GetPosition(), wxPoint(origin.x - 20, origin.y - 20 + 40 + 40 - 1));
    tip->Destroy();
}

TEST_F(TipWindowTest, LinesEndOnlyAtLineFeeds) {
    const struct {
        const char* text;
        std::vector<wxString> lines;
    } cases[] = {
        {"two\nwords", {"two", "words"}},
        {"word\n", {"word", ""}},
        {"", {""}},
        {"a\tb  c", {"a\tb  c"}},
    };
    for (const auto& c : cases) {
        auto* tip = new TipWindow(panel, c.text, wxRect(10, 10, 10, 10));
        const wxArrayString& lines = tip->GetLines();
        EXPECT_EQ(std::vector<wxString>(lines.begin(), lines.end()), c.lines) << c.text;
        // The height is the number of lines times the line height plus 8 pixels in all, so an
        // empty text still takes one line.
        EXPECT_EQ(tip->GetClientSize().y, static_cast<int>(c.lines.size()) * tip->GetLineHeight() + 8) << c.text;
        tip->Destroy();
    }
    // A thousand letters are far wider than the frame, yet stay on one line: the width follows the
    // text, plus 8.
    const wxString longLine(L'w', 1000);
    auto* tip = new TipWindow(panel, longLine, wxRect(10, 10, 10, 10));
    ASSERT_EQ(tip->GetLines().size(), 1u);
    EXPECT_EQ(tip->GetClientSize().x, tip->GetTextExtent(longLine).x + 8);
    tip->Destroy();
}

}  // namespace
