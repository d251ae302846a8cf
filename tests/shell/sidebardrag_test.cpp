// Dragging on the side bar with the real pointer under X: an own item moves
// and stays where it is dropped, goes back when the pointer leaves, leaves
// the set when it is released where nothing takes it (never when the drag
// is cancelled with Escape or while the log runs); a parameter dragged in
// from another window gets a placeholder and lands where it stood.

#include "sidebarfixture.h"

#include "gui/mousetest.h"
#include "shell/dataobjects.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

using sidebartest::SideBarTest;

constexpr uint32_t kFirst = 0x20001;

class SideBarDrag : public SideBarTest {
protected:
    enum class End { Release, Escape };

    void SetUp() override {
        SideBarTest::SetUp();
        for (uint32_t i = 0; i < 5; ++i)
            AddNumber(kFirst + i, i);
        Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
        Build();
        for (uint32_t i = 0; i < 5; ++i)
            ASSERT_TRUE(sideBar->AddItem(kFirst + i));
        sideBar->UpdateLayout();
        ASSERT_TRUE(mousetest::MoveTo(sideBar, wxPoint(250, 450))) << "the side bar never saw the pointer";
    }
    ControlItem* Item(int index) const { return sideBar->GetItems()[index]; }
    // A point on the item's left part, in screen coordinates.
    static wxPoint On(const ControlItem* item, int dy = 0) {
        return item->ClientToScreen(wxPoint(6, item->GetSize().y / 2 + dy));
    }
    // A place on the screen where no window is.
    static wxPoint Nowhere() { return wxPoint(1100, 900); }

    // Presses on `from`, starts its drag, walks the pointer through the
    // screen points (taken before the drag, so that they stay put while
    // the items move) and ends the drag. `during` runs after each step
    // while the drag is still on.
    bool Drag(ControlItem* from, const std::vector<wxPoint>& path, End end,
              const std::function<void(size_t)>& during = nullptr) {
        WaitOutDoubleClick();
        wxWeakRef<ControlItem> item(from);
        bool started = false, ended = false;
        size_t step = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (ended || !item || !item->IsDragging())
                return;
            started = true;
            wxUIActionSimulator simulator;
            if (step > 0 && during)
                during(step - 1);
            if (step < path.size()) {
                simulator.MouseMove(path[step]);
                ++step;
                return;
            }
            if (end == End::Release)
                simulator.MouseUp();
            else
                simulator.Char(WXK_ESCAPE);
            ended = true;
        });
        timer.Start(60);
        const wxPoint start = from->ScreenToClient(On(from));
        EXPECT_TRUE(mousetest::MoveTo(from, start));
        mousetest::Press();
        for (int i = 1; i <= 10 && !started && item; ++i) {
            wxUIActionSimulator().MouseMove(from->ClientToScreen(start + wxPoint(4 * i, 0)));
            guitest::Yield();
        }
        const bool done = guitest::WaitFor([&] { return ended && (!item || !item->IsDragging()); }, 15000);
        timer.Stop();
        // The button is up again whatever happened.
        if (end == End::Escape || !ended)
            wxUIActionSimulator().MouseUp();
        guitest::Yield();
        // The item's report of the end is posted.
        guitest::WaitFor([&] { return false; }, 150);
        m_sinceLastDrag.Start();
        m_dragged = true;
        EXPECT_TRUE(done) << "the drag did not start or did not end";
        return done;
    }
    // A press where the last drag began, within the toolkit's double-click
    // time, comes as a double click, which starts no drag. The last press
    // was surely taken by the time its drag ended.
    void WaitOutDoubleClick() {
        if (!m_dragged)
            return;
        int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
        if (doubleClickMs <= 0)
            doubleClickMs = 500;  // the toolkit does not say
        const long left = doubleClickMs + 100 - m_sinceLastDrag.Time();
        if (left > 0)
            guitest::WaitFor([] { return false; }, static_cast<int>(left));
    }
    std::vector<uint32_t> Expected(std::initializer_list<int> order) const {
        std::vector<uint32_t> ids;
        for (int i : order)
            ids.push_back(kFirst + i);
        return ids;
    }

    wxStopWatch m_sinceLastDrag;
    bool m_dragged = false;
};

TEST_F(SideBarDrag, TheThirdItemDroppedAtTheTopStaysFirst) {
    ControlItem* third = Item(2);
    ControlItem* first = Item(0);
    ControlItem* second = Item(1);
    ASSERT_TRUE(Drag(third, {On(second), On(second, -4),
                             On(first, 0), On(first, -6),
                             On(first, -8)},
                     End::Release));
    EXPECT_EQ(Ids(), Expected({2, 0, 1, 3, 4}));
    EXPECT_EQ(sideBar->GetDragPosition(), -1);
    EXPECT_EQ(sideBar->GetDragSource(), -1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SideBarDrag, LeavingTheSideBarPutsTheItemBackAndReleasingOutsideRemovesIt) {
    ControlItem* third = Item(2);
    ControlItem* first = Item(0);
    bool followed = false, back = false;
    ASSERT_TRUE(Drag(third, {On(first), On(first, -8), On(first, -7), Nowhere(), Nowhere() + wxPoint(5, 5)},
                     End::Release, [&](size_t step) {
                         if (step <= 2 && Ids() == Expected({2, 0, 1, 3, 4}))
                             followed = true;
                         if (step >= 3 && Ids() == Expected({0, 1, 2, 3, 4}))
                             back = true;
                     }));
    EXPECT_TRUE(followed) << "the item follows the pointer to the top";
    EXPECT_TRUE(back) << "leaving the side bar puts it back third";
    EXPECT_EQ(Ids(), Expected({0, 1, 3, 4})) << "released where nothing takes it";
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SideBarDrag, EscapeNeverRemovesAnItem) {
    ControlItem* third = Item(2);
    ASSERT_TRUE(Drag(third, {Nowhere(), Nowhere() + wxPoint(5, 5)}, End::Escape));
    EXPECT_EQ(Ids(), Expected({0, 1, 2, 3, 4}));
    ControlItem* first = Item(0);
    ASSERT_TRUE(Drag(Item(2), {On(first), On(first, -8)}, End::Escape));
    EXPECT_EQ(Ids(), Expected({0, 1, 2, 3, 4})) << "cancelled inside: back in its place";
}

TEST_F(SideBarDrag, WhileLoggingAnItemReleasedOutsideStays) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
    document->threadOpen = true;
    Build();
    sideBar->UpdateLayout();
    guitest::Yield();
    ASSERT_EQ(Ids().size(), 5u);
    ASSERT_TRUE(sideBar->StartLogToFile(wxString::FromUTF8(testenv::MakeTempDir() + "/log.csv"), 0));
    ASSERT_TRUE(Drag(Item(1), {Nowhere(), Nowhere() + wxPoint(5, 5)}, End::Release));
    EXPECT_EQ(Ids(), Expected({0, 1, 2, 3, 4}));
    sideBar->StopLog();
}

// A parameter from another window: a placeholder follows the pointer and
// the new item takes its place; one the document lacks is refused.
class SideBarDropIn : public SideBarDrag {
protected:
    void SetUp() override {
        SideBarDrag::SetUp();
        AddNumber(0x20010);
        other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(600, 100), wxSize(200, 150));
        other->Show();
        guitest::Yield();
    }
    void TearDown() override {
        if (other)
            other->Destroy();
        SideBarDrag::TearDown();
    }
    ControlItem* Source(uint32_t id) {
        PropertyMap attributes;
        attributes.Set(L"valueid", mv::Value(id));
        auto* item = new ControlItem(attributes, nullptr, other, wxID_ANY, wxPoint(20, 20), wxSize(100, 30));
        other->Layout();
        EXPECT_TRUE(mousetest::MoveTo(item, wxPoint(30, 15)));
        return item;
    }
    wxWeakRef<wxFrame> other;
};

TEST_F(SideBarDropIn, TheNewItemLandsWhereThePlaceholderStood) {
    ControlItem* second = Item(1);
    size_t itemsWhileOver = 0;
    int placeholderAt = -2;
    ASSERT_TRUE(Drag(Source(0x20010), {On(second), On(second, -2)},
                     End::Release, [&](size_t step) {
                         if (step == 1) {
                             itemsWhileOver = sideBar->GetItems().size();
                             placeholderAt = sideBar->GetDragPosition();
                         }
                     }));
    EXPECT_EQ(itemsWhileOver, 6u) << "a placeholder while over the side bar";
    EXPECT_EQ(placeholderAt, 1);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kFirst, 0x20010, kFirst + 1, kFirst + 2, kFirst + 3, kFirst + 4}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SideBarDropIn, MovingOutAgainTakesThePlaceholderAway) {
    ControlItem* second = Item(1);
    ASSERT_TRUE(Drag(Source(0x20010), {On(second), On(second, -2),
                                       Nowhere(), Nowhere() + wxPoint(5, 5)},
                     End::Release));
    EXPECT_EQ(Ids(), Expected({0, 1, 2, 3, 4}));
    EXPECT_EQ(sideBar->GetDragPosition(), -1);
}

TEST_F(SideBarDropIn, AParameterTheDocumentLacksIsRefusedWithE302) {
    ControlItem* second = Item(1);
    ASSERT_TRUE(Drag(Source(0x2FF99), {On(second), On(second, -2)},
                     End::Release));
    EXPECT_EQ(Ids(), Expected({0, 1, 2, 3, 4}));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E302 Can't insert this item into this sidebar!");
}

}  // namespace
