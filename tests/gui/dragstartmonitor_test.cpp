/*
 * Checks when a drag-start monitor tells its owner about a press and about the start of a drag.
 * The fixture makes a frame with one panel, and Owner counts the two command events the monitor
 * posts. Play feeds hand-made mouse events straight into a window and then runs the event queue,
 * since the posted events reach Owner only there. The last test moves the real pointer instead and
 * therefore needs an active frame.
 */
#include "gui/dragstartmonitor.h"

#include "guifixture.h"
#include "support/guitest.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <memory>

namespace {

using mvx::DragStartMonitor;

// Counts what the monitor posts.
class Owner : public wxEvtHandler {
public:
    Owner() {
        Bind(mvxEVT_DRAG_PRESSED, [this](wxCommandEvent& e) {
            ++pressed;
            lastId = e.GetId();
        });
        Bind(mvxEVT_DRAG_START, [this](wxCommandEvent& e) {
            ++started;
            lastId = e.GetId();
        });
    }
    int pressed = 0;
    int started = 0;
    int lastId = 0;
};

class DragStartMonitorTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "drag", wxPoint(100, 100), wxSize(300, 200));
        child = new wxPanel(frame, wxID_ANY, wxPoint(10, 10), wxSize(200, 120));
        // Bound before a test calls Watch, and wxWidgets tries the latest binding first, so
        // childSaw grows only when the monitor lets an event through. Leaving the window is not
        // counted.
        child->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            ++childSaw;
            e.Skip();
        });
        child->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            ++childSaw;
            e.Skip();
        });
        child->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            ++childSaw;
            e.Skip();
        });
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        guitest::Yield();
        GuiTest::TearDown();
    }

    // Mouse events as the window would get them; 'D' press, 'm' motion
    // with the button held, 'f' motion without a button, 'U' release,
    // 'L' leaving the window.
    void Play(wxWindow* window, const char* gesture) {
        for (const char* c = gesture; *c; ++c) {
            wxEventType type = wxEVT_MOTION;
            bool held = false;
            // 'm' and 'f' are both motions and differ only in the held flag, which becomes
            // m_leftDown, the state a handler reads to tell a drag from a plain move.
            switch (*c) {
            case 'D': type = wxEVT_LEFT_DOWN; held = true; break;
            case 'm': held = true; break;
            case 'f': break;
            case 'U': type = wxEVT_LEFT_UP; break;
            case 'L': type = wxEVT_LEAVE_WINDOW; break;
            }
            wxMouseEvent event(type);
            event.SetEventObject(window);
            event.m_leftDown = held;
            window->GetEventHandler()->ProcessEvent(event);
        }
        guitest::Yield();  // the posted events
    }

    wxFrame* frame = nullptr;
    wxPanel* child = nullptr;
    int childSaw = 0;
    Owner owner;
};

TEST_F(DragStartMonitorTest, TheThirdMotionWithTheButtonHeldStartsTheDrag) {
    // In "DDDmmm" the first press arms and posts, the second disarms silently, the third arms and
    // posts again, and the third motion after it starts the drag: 2 and 1.
    struct Case {
        const char* gesture;
        int pressed;
        int started;
    } cases[] = {
        {"DmmU", 1, 0},
        {"Dmmm", 1, 1},
        {"Dmmmmm", 1, 1},     // each start needs a new press
        {"Dmmmmmm", 1, 1},
        {"DfmmmU", 1, 0},     // a motion without a button ends the gesture
        {"DmmLm", 1, 0},
        {"DD", 1, 0},         // the second press disarms and sends nothing
        {"DDDmmm", 2, 1},
        {"DmmmDmmm", 2, 2},
    };
    // A new monitor for each gesture keeps an armed state from leaking into the next one, as
    // "DmmLm" and others end without a release. The counters belong to the fixture's Owner and are
    // cleared by hand.
    for (const Case& c : cases) {
        DragStartMonitor monitor(&owner);
        monitor.Watch(child);
        owner.pressed = owner.started = 0;
        Play(child, c.gesture);
        EXPECT_EQ(owner.pressed, c.pressed) << c.gesture;
        EXPECT_EQ(owner.started, c.started) << c.gesture;
    }
}

TEST_F(DragStartMonitorTest, TheWatchedWindowStillGetsEveryMouseEvent) {
    DragStartMonitor monitor(&owner);
    monitor.SetEventId(77);
    monitor.Watch(child);
    monitor.Watch(child);  // bound once
    EXPECT_EQ(monitor.GetWatchedCount(), 1u);
    Play(child, "DmmmU");
    // One press, three motions and one release make 5. A second binding would show the monitor two
    // presses here, which disarms it as in "DD", and started would stay 0.
    EXPECT_EQ(childSaw, 5);
    EXPECT_EQ(owner.pressed, 1);
    EXPECT_EQ(owner.started, 1);
    EXPECT_EQ(owner.lastId, 77);
}

TEST_F(DragStartMonitorTest, WithoutOwnerItCountsAndSendsNothing) {
    DragStartMonitor monitor;
    monitor.Watch(child);
    Play(child, "Dmm");
    EXPECT_TRUE(monitor.IsArmed());
    EXPECT_EQ(monitor.GetCount(), 2u);
    EXPECT_EQ(owner.pressed + owner.started, 0);

    // The first monitor still watches the same panel but has no owner, so an event counted here
    // could only come from the disabled one.
    DragStartMonitor disabled(&owner);
    disabled.Enable(false);
    disabled.Watch(child);
    Play(child, "Dmmm");
    EXPECT_FALSE(disabled.IsArmed());
    EXPECT_EQ(owner.pressed + owner.started, 0);
}

TEST_F(DragStartMonitorTest, UnwatchedWindowsReachTheMonitorNoMore) {
    DragStartMonitor monitor(&owner);
    auto* other = new wxPanel(frame, wxID_ANY, wxPoint(220, 10), wxSize(50, 50));
    monitor.Watch(child);
    monitor.Watch(other);
    EXPECT_TRUE(monitor.IsWatched(other));
    monitor.Unwatch(other);
    EXPECT_FALSE(monitor.IsWatched(other));
    EXPECT_FALSE(monitor.IsWatched(nullptr));
    Play(other, "Dmmm");
    EXPECT_EQ(owner.pressed, 0);
    monitor.UnwatchAll();
    Play(child, "Dmmm");
    EXPECT_EQ(owner.pressed, 0);
    // The first gesture went to the other panel, which has no counting handlers, so only the
    // second one's press and three motions add up to 4.
    EXPECT_EQ(childSaw, 4);
}

// Under the address sanitizer: neither the monitor's destructor nor
// UnwatchAll may touch a watched window that is gone.
TEST_F(DragStartMonitorTest, AWatchedWindowDestroyedFirstIsForgotten) {
    auto monitor = std::make_unique<DragStartMonitor>(&owner);
    auto* inner = new wxPanel(child, wxID_ANY, wxPoint(5, 5), wxSize(40, 40));
    auto* lone = new wxPanel(frame, wxID_ANY, wxPoint(220, 10), wxSize(50, 50));
    monitor->Watch(child);
    monitor->Watch(inner);
    monitor->Watch(lone);
    EXPECT_EQ(monitor->GetWatchedCount(), 3u);

    delete lone;
    EXPECT_EQ(monitor->GetWatchedCount(), 2u);
    child->Destroy();  // takes its watched child with it
    child = nullptr;
    guitest::Yield();
    EXPECT_EQ(monitor->GetWatchedCount(), 0u);
    // inner now dangles, so the lookup may use the pointer as an address to compare and nothing
    // else.
    EXPECT_FALSE(monitor->IsWatched(inner));
    monitor->UnwatchAll();
    monitor.reset();

    // And the other way round: a monitor destroyed first leaves its
    // windows working.
    auto* kept = new wxPanel(frame, wxID_ANY, wxPoint(220, 80), wxSize(50, 50));
    auto second = std::make_unique<DragStartMonitor>(&owner);
    second->Watch(kept);
    // A binding left on kept would call into the freed monitor during the gesture that follows.
    second.reset();
    Play(kept, "Dmmm");
    EXPECT_EQ(owner.pressed, 0);
}

TEST_F(DragStartMonitorTest, ARealDragWithTheMouseStartsOnce) {
    DragStartMonitor monitor(&owner);
    monitor.Watch(child);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
    wxUIActionSimulator sim;
    const wxPoint at = child->GetScreenPosition() + wxPoint(20, 20);
    sim.MouseMove(at);
    guitest::Yield();
    sim.MouseDown();
    // The queue runs after each move so that motions arrive one by one instead of merged. The last
    // point is (44, 32) inside the 200 by 120 panel, so the pointer never leaves it.
    for (int i = 1; i <= 6; ++i) {
        sim.MouseMove(at + wxPoint(4 * i, 2 * i));
        guitest::Yield();
    }
    ASSERT_TRUE(guitest::WaitFor([&] { return owner.started == 1; }));
    sim.MouseUp();
    guitest::Yield();
    EXPECT_EQ(owner.pressed, 1);
    EXPECT_EQ(owner.started, 1);
}

}  // namespace
