/*
 * Checks a status bar that shows a connection state as an icon with a tooltip, blinks on activity,
 * and makes text and gauge fields on demand. The fixture puts a TestStatusBar into a real frame,
 * so field rectangles and icon positions come from a true layout. Blinking is tested without
 * waiting: the bar's request for a timer is only recorded, and Elapse delivers the timer event
 * when the test wants it. A test therefore controls the order of signals, state changes and
 * timeouts.
 */
#include "gui/statusbar.h"

#include "drawingtest.h"
#include "guifixture.h"

#include "files/restext.h"

#include "support/programprocess.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using drawingtest::Rgb;

// The blink timer under the test's hand: starts are recorded, and the test
// lets the time run out with Elapse.
class TestStatusBar : public mvx::StatusBar {
public:
    using mvx::StatusBar::StatusBar;
    // One element for each requested start, in milliseconds, so the size tells how many blink
    // phases have begun.
    std::vector<int> starts;
    // Notify sends the timer event straight to the bar, the timer's owner, and returns after it
    // has been handled. The local timer never has to run.
    void Elapse() {
        wxTimer timer(this);
        timer.Notify();
    }

protected:
    // No real timer is started here, so the blink phase cannot change between two lines of a test.
    void StartBlinkTimer(int milliseconds) override { starts.push_back(milliseconds); }
};

class StatusBarTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_frame = drawingtest::MakeFrame(wxSize(600, 200));
        m_bar = new TestStatusBar(m_frame.get());
        m_frame->SetStatusBar(m_bar);
        drawingtest::ShowAndSettle(m_frame.get());
        // The frame is 600 wide, so a bar wider than 500 shows that the layout has reached it.
        // Positions read earlier could still belong to the first, small size.
        guitest::WaitFor([this] { return m_bar->GetSize().x > 500; });
    }
    wxString ToolTip() const { return m_bar->GetStateIcon()->GetToolTipText(); }
    // The field's rectangle in the bar's coordinates, the same system as the positions of the
    // child windows it is compared with.
    wxRect Field(int n) const {
        wxRect r;
        m_bar->GetFieldRect(n, r);
        return r;
    }

    drawingtest::FramePtr m_frame;
    TestStatusBar* m_bar = nullptr;
};

TEST_F(StatusBarTest, StartsWithoutDevice) {
    EXPECT_EQ(m_bar->GetConnectionState(), 0);
    EXPECT_EQ(m_bar->GetFieldsCount(), 2);
    EXPECT_EQ(m_bar->GetStatusWidth(0), -1);
    EXPECT_EQ(m_bar->GetStatusWidth(1), 72);
    EXPECT_EQ(ToolTip(), "No device");
    EXPECT_EQ(m_bar->GetName(), "statusBar");
    EXPECT_EQ(m_bar->GetStateIcon()->GetPosition().x, Field(1).x + 1);
    // A new width moves the icon along.
    m_frame->SetClientSize(500, 150);
    // The limit of 450 proves that the new width has arrived: a client width of 500 less the icon
    // field of 72 puts the field near 428, while at 600 it began near 528.
    EXPECT_TRUE(guitest::WaitFor([this] { return m_bar->GetStateIcon()->GetPosition().x == Field(1).x + 1 &&
                                                  Field(1).x < 450; }));
    EXPECT_EQ(mvx::GetDeviceDisconnectedText(), "Device disconnected");
    EXPECT_EQ(mvx::FindResText("Status", "ConnectionToolTip", "active"), "Device connected (active)");
}

TEST_F(StatusBarTest, StatePicturesShowTwoDiscs) {
    const struct {
        int state;
        Rgb left, right;
        const char* tip;
    } cases[] = {
        {1, {0xC0, 0xC0, 0xC0}, {0xFF, 0, 0}, "Device disconnected"},
        {2, {0, 0xA0, 0}, {0xC0, 0xC0, 0xC0}, "Device connected"},
        // The flash of activity changes the picture, not the tip.
        {3, {0, 0xFF, 0}, {0xC0, 0xC0, 0xC0}, "Device connected"},
        {0, {0xC0, 0xC0, 0xC0}, {0xC0, 0xC0, 0xC0}, "No device"},
    };
    for (const auto& c : cases) {
        m_bar->SetConnectionState(c.state);
        EXPECT_EQ(ToolTip(), c.tip);
        const wxImage picture = m_bar->GetStateIcon()->GetBitmap().ConvertToImage();
        ASSERT_EQ(picture.GetSize(), wxSize(32, 15));
        // These two points lie inside the left and the right disc, so they give the fill colours.
        EXPECT_EQ(drawingtest::PixelAt(picture, 9, 7), c.left) << c.state;
        EXPECT_EQ(drawingtest::PixelAt(picture, 22, 7), c.right) << c.state;
        // Outline: the top row of each disc, the widest rows' ends.
        for (const wxPoint& p : {wxPoint(8, 2), wxPoint(10, 12), wxPoint(4, 7), wxPoint(14, 6), wxPoint(21, 2),
                                 wxPoint(27, 8), wxPoint(6, 3), wxPoint(25, 11), wxPoint(13, 4)})
            EXPECT_EQ(drawingtest::PixelAt(picture, p.x, p.y), (Rgb{0, 0, 0})) << p.x << "," << p.y;
        // Points just outside the outlines must be see-through. The picture may carry this as
        // alpha or as a mask colour, so both forms are accepted.
        for (const wxPoint& p : {wxPoint(0, 0), wxPoint(7, 2), wxPoint(11, 2), wxPoint(15, 7), wxPoint(16, 7),
                                 wxPoint(31, 14), wxPoint(5, 3)})
            EXPECT_TRUE(picture.HasAlpha() ? picture.GetAlpha(p.x, p.y) == 0 : picture.IsTransparent(p.x, p.y))
                << p.x << "," << p.y;
    }
}

// A blink has two phases of 200 ms, first the active picture and then the connected one. A signal
// counts only when neither phase is running, so steady traffic gives at most one blink in 400 ms.
// The recorded starts show which signals were taken.
TEST_F(StatusBarTest, ActivityBlinksOnlyWhileConnected) {
    m_bar->SetConnectionState(1);
    m_bar->SignalActivity();
    EXPECT_EQ(m_bar->GetConnectionState(), 1);
    EXPECT_TRUE(m_bar->starts.empty());

    m_bar->SetConnectionState(2);
    m_bar->SignalActivity();  // the active picture for 200 ms, the tip stays
    EXPECT_EQ(m_bar->GetConnectionState(), 3);
    EXPECT_EQ(ToolTip(), "Device connected");
    EXPECT_EQ(m_bar->starts, std::vector<int>{200});
    m_bar->SignalActivity();  // 100 ms later: the same blink
    EXPECT_EQ(m_bar->starts.size(), 1u);

    m_bar->Elapse();  // then the connected picture for 200 ms
    EXPECT_EQ(m_bar->GetConnectionState(), 2);
    EXPECT_EQ(ToolTip(), "Device connected");
    EXPECT_EQ(m_bar->starts, (std::vector<int>{200, 200}));
    m_bar->SignalActivity();  // 300 ms after the first: ignored
    EXPECT_EQ(m_bar->GetConnectionState(), 2);
    EXPECT_EQ(m_bar->starts.size(), 2u);

    m_bar->Elapse();  // 400 ms: a new signal starts a new blink
    EXPECT_EQ(m_bar->GetConnectionState(), 2);
    // The end of the second phase starts nothing by itself; the next blink needs a new signal.
    EXPECT_EQ(m_bar->starts.size(), 2u);
    m_bar->SignalActivity();
    EXPECT_EQ(m_bar->GetConnectionState(), 3);
    EXPECT_EQ(m_bar->starts.size(), 3u);
}

// The bar blinks with every answer of the drive; the tips of the window
// still show under a resting pointer, and go when it leaves.
TEST_F(StatusBarTest, TipsOfTheWindowShowWhileTheStateBlinks) {
    auto* button = new wxButton(m_frame.get(), wxID_ANY, "tool", wxPoint(20, 20), wxSize(120, 40));
    button->SetToolTip("Enable");
    ASSERT_TRUE(guitest::WaitFor([&] { return m_frame->IsActive() && button->IsShownOnScreen(); }, 5000));
    m_bar->SetConnectionState(2);
    wxTimer traffic;
    // Each tick runs one whole blink: the signal shows state 3, the first Elapse returns to 2, and
    // the second ends the pause so that the signal of the next tick is taken again.
    traffic.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        m_bar->SignalActivity();
        m_bar->Elapse();
        m_bar->Elapse();
    });
    traffic.Start(100);
    programtest::XDisplay x;
    wxUIActionSimulator pointer;
    const wxRect r = button->GetScreenRect();
    // Small moves, each followed by a turn of the event loop, let the toolkit see the pointer
    // enter the button and then rest there.
    for (int i = 0; i < 4; ++i) {
        pointer.MouseMove(r.GetLeft() + 10 + i, r.GetTop() + 10 + i);
        guitest::Yield();
    }
    EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() > 0; }, 5000)) << "no tip while the bar blinks";
    // A point 200 pixels beyond the frame's lower right corner is outside both the button and the
    // window.
    pointer.MouseMove(m_frame->GetScreenRect().GetRight() + 200, m_frame->GetScreenRect().GetBottom() + 200);
    EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() == 0; }, 5000)) << "the tip stays without the pointer";
    traffic.Stop();
}

TEST_F(StatusBarTest, StateSetDuringABlinkWins) {
    m_bar->SetConnectionState(2);
    m_bar->SignalActivity();
    m_bar->SetConnectionState(1);
    EXPECT_EQ(ToolTip(), "Device disconnected");
    // The time of the broken-off blink still runs out. It must neither bring back state 2 nor
    // start the second phase, so the count of starts stays at 1.
    m_bar->Elapse();
    EXPECT_EQ(m_bar->GetConnectionState(), 1);
    EXPECT_EQ(ToolTip(), "Device disconnected");
    EXPECT_EQ(m_bar->starts.size(), 1u);

    // A state without a tip of its own is stored and shown as given, while the tip of the previous
    // state remains.
    m_bar->SetConnectionState(7);
    EXPECT_EQ(m_bar->GetConnectionState(), 7);
    EXPECT_EQ(m_bar->GetShownState(), 7);
    EXPECT_EQ(ToolTip(), "Device disconnected");
}

TEST_F(StatusBarTest, FieldsAreMadeOnDemandRightOfTheText) {
    // The first request for an id makes the field; later ones return the same window. The new
    // field goes between the text and the icon, which raises the count from 2 to 3.
    wxTextCtrl* five = m_bar->GetTextField(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(m_bar->GetTextField(5), five);
    EXPECT_EQ(m_bar->GetFieldsCount(), 3);
    // The field is 2 wider than its window, which leaves one pixel on either side. That is why
    // windows sit at the field's x plus 1.
    EXPECT_EQ(m_bar->GetStatusWidth(1), five->GetSize().x + 2);
    EXPECT_TRUE(five->HasFlag(wxTE_READONLY));

    // A new field is put directly right of the text and pushes the older ones along: six takes
    // index 1, five moves to 2 and the icon to 3.
    wxTextCtrl* six = m_bar->GetTextField(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(m_bar->GetFieldsCount(), 4);
    EXPECT_EQ(six->GetPosition().x, Field(1).x + 1);
    EXPECT_EQ(five->GetPosition().x, Field(2).x + 1);
    EXPECT_EQ(m_bar->GetStateIcon()->GetPosition().x, Field(3).x + 1);

    wxGauge* gauge = m_bar->GetGaugeField();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetId(), 6043);
    EXPECT_EQ(gauge->GetRange(), 100);
    EXPECT_EQ(m_bar->GetGaugeField(), gauge);
    // An id belongs to one kind of field. Asking for a text field under the gauge's id gives null
    // and makes nothing, so the count below remains 5.
    EXPECT_EQ(m_bar->GetTextField(6043), nullptr);
    EXPECT_EQ(m_bar->FindGaugeField(5), nullptr);
    EXPECT_EQ(m_bar->FindTextField(5), five);
    EXPECT_EQ(m_bar->GetFieldsCount(), 5);
}

// A field grows to a width asked for, with its window, and never shrinks;
// the fields right of it move along.
TEST_F(StatusBarTest, AFieldIsWidenedWithItsWindow) {
    wxTextCtrl* five = m_bar->GetTextField(5);
    wxTextCtrl* six = m_bar->GetTextField(6);
    const int made = m_bar->GetStatusWidth(2);
    ASSERT_EQ(made, five->GetSize().x + 2);
    // The width asked for is that of the field, so the window gets 2 less: made + 40 for the field
    // is made + 38 for the window.
    m_bar->WidenField(5, made + 40);
    EXPECT_EQ(m_bar->GetStatusWidth(2), made + 40);
    EXPECT_EQ(five->GetSize().x, made + 38);
    EXPECT_EQ(five->GetPosition().x, Field(2).x + 1);
    EXPECT_EQ(m_bar->GetStateIcon()->GetPosition().x, Field(3).x + 1);
    EXPECT_EQ(six->GetPosition().x, Field(1).x + 1);
    m_bar->WidenField(5, made);
    EXPECT_EQ(m_bar->GetStatusWidth(2), made + 40) << "a field shrank";
    // An unknown id is ignored and, unlike GetTextField, makes no field.
    m_bar->WidenField(999, 500);
    EXPECT_EQ(m_bar->GetFieldsCount(), 4);
}

TEST_F(StatusBarTest, ClearAndRemoveFields) {
    wxTextCtrl* text = m_bar->GetTextField(5);
    text->SetBackgroundColour(*wxRED);
    text->ChangeValue("busy");
    int changes = 0;
    // Bound after ChangeValue, which sends no text event anyway, so the one change counted comes
    // from ClearField.
    text->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });
    m_bar->ClearField(5);
    EXPECT_EQ(text->GetValue(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(text->GetBackgroundColour(), m_bar->GetBackgroundColour());
    wxGauge* gauge = m_bar->GetGaugeField();
    gauge->SetValue(40);
    m_bar->ClearField(6043);
    EXPECT_EQ(gauge->GetValue(), 0);
    m_bar->ClearField(999);

    m_bar->RemoveField(999);
    EXPECT_EQ(m_bar->GetFieldsCount(), 4);
    // Four fields are present here: the text, the gauge, field 5 and the icon. Taking out the two
    // in the middle must bring back the first layout, with the icon field at index 1 and 72 wide.
    m_bar->RemoveField(6043);
    m_bar->RemoveField(5);
    EXPECT_EQ(m_bar->FindWindow(5), nullptr);
    EXPECT_EQ(m_bar->GetFieldsCount(), 2);
    EXPECT_EQ(m_bar->GetStatusWidth(1), 72);
    EXPECT_EQ(m_bar->GetStateIcon()->GetPosition().x, Field(1).x + 1);
}

}  // namespace
