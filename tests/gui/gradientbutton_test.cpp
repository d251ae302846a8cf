/*
 * Drives a gradient button in a shown frame with real and hand-made mouse input and checks its
 * fixed look, its best size and its click event. The fixture's handler sits on the parent panel,
 * which the button's command event reaches by propagating upwards, and collects the ids in m_ids.
 * The event is posted, so the tests wait for it instead of reading m_ids right after a click.
 */
#include "gui/gradientbutton.h"

#include "drawingtest.h"
#include "guifixture.h"
#include "mousetest.h"

#include <wx/panel.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace {

class GradientButton : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_frame = drawingtest::MakeFrame();
        m_panel = new wxPanel(m_frame.get());
        // The id 77, the position and the border style asked for here are replaced by the button's
        // own: the first test expects 6001, (0, 0) and a simple border. The label and the size are
        // kept.
        m_button = new wxGradientButton(m_panel, 77, "Press", wxPoint(40, 40), wxSize(100, 30), wxBORDER_NONE);
        m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_ids.push_back(e.GetId()); });
        drawingtest::ShowAndSettle(m_frame.get());
    }

    drawingtest::FramePtr m_frame;
    wxPanel* m_panel = nullptr;
    wxGradientButton* m_button = nullptr;
    std::vector<int> m_ids;
};

TEST_F(GradientButton, TakesItsOwnIdNameAndLook) {
    EXPECT_EQ(m_button->GetId(), 6001);
    EXPECT_EQ(m_button->GetName(), "panel");
    EXPECT_EQ(m_button->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(m_button->GetSize(), wxSize(100, 30));
    EXPECT_TRUE(m_button->HasFlag(wxBORDER_SIMPLE));
    EXPECT_EQ(m_button->GetForegroundColour(), wxColour(255, 255, 255));
    EXPECT_EQ(m_button->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(m_button->GetFont().GetPointSize(), 8);
    EXPECT_EQ(m_button->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_STREQ(m_button->GetClassInfo()->GetClassName(), L"wxGradientButton");
}

TEST_F(GradientButton, LabelStaysAsCreated) {
    m_button->SetLabel("Other");
    EXPECT_EQ(m_button->GetLabel(), "Press");
}

TEST_F(GradientButton, BestSizeLeavesRoomAroundTheLabel) {
    for (const wxString label : {"Press", "A much longer label", ""}) {
        auto* button = new wxGradientButton(m_panel, wxID_ANY, label);
        const wxSize text = button->GetTextExtent(label);
        // Room of 20 by 10 px is added, with a floor of 40 by 20: a label 100 px wide gives 120,
        // an empty one of width 0 gives 40.
        EXPECT_EQ(button->GetBestSize(), wxSize(std::max(text.x + 20, 40), std::max(text.y + 10, 20)))
            << label;
        button->Destroy();
    }
}

TEST_F(GradientButton, ClickPostsOneButtonEvent) {
    ASSERT_TRUE(mousetest::ClickAt(m_button, mousetest::Centre(m_button)));
    EXPECT_TRUE(guitest::WaitFor([this] { return !m_ids.empty(); }));
    EXPECT_EQ(m_ids, std::vector<int>{6001});
    EXPECT_FALSE(m_button->IsPressed());
}

TEST_F(GradientButton, ReleaseOutsideSendsNothing) {
    ASSERT_TRUE(mousetest::MoveTo(m_button, mousetest::Centre(m_button)));
    mousetest::Press();
    EXPECT_TRUE(guitest::WaitFor([this] { return m_button->IsPressed(); }));
    ASSERT_TRUE(mousetest::MoveTo(m_button, wxPoint(150, 100)));
    mousetest::Release();
    EXPECT_TRUE(guitest::WaitFor([this] { return !m_button->IsPressed(); }));
    // A click that follows is the only one that counts. It waits out the
    // double-click time: the button takes a left press only, and GTK turns a
    // quick second press into a double click.
    const int doubleClickMs = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), 500);
    // A predicate that is never true makes this a plain pause, here at least 600 ms.
    guitest::WaitFor([] { return false; }, doubleClickMs + 100);
    ASSERT_TRUE(mousetest::ClickAt(m_button, mousetest::Centre(m_button)));
    EXPECT_TRUE(guitest::WaitFor([this] { return !m_ids.empty(); }));
    EXPECT_EQ(m_ids, std::vector<int>{6001});
}

TEST_F(GradientButton, EventIsQueuedBehindTheRelease) {
    // Capturing the mouse is enough for IsPressed, so no left press is needed before the release.
    m_button->CaptureMouse();
    ASSERT_TRUE(m_button->IsPressed());
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(10, 10));
    up.SetEventObject(m_button);
    m_button->GetEventHandler()->ProcessEvent(up);
    EXPECT_FALSE(m_button->IsPressed());
    // Still empty although ProcessEvent has returned: the release handler queues the click event
    // and does not send it directly.
    EXPECT_TRUE(m_ids.empty());
    EXPECT_TRUE(guitest::WaitFor([this] { return !m_ids.empty(); }));
    EXPECT_EQ(m_ids, std::vector<int>{6001});
}

}  // namespace
