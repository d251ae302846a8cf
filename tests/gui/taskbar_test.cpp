/*
 * Checks a task bar of collapsible groups, of which one at a time is expanded, and whose items
 * post their ids as menu commands. The fixture builds a bar with two groups on a panel, and the
 * panel collects the id of each command event in m_ids. Tests click real windows through the mouse
 * helpers, then take the collected ids with EventsUpTo and compare the exact sequence. Later tests
 * turn to sizes: the bar and its headers must be given enough room for their labels and for the
 * bar's border.
 */
#include "gui/taskbar.h"
#include "gui/gradientbutton.h"
#include "gui/taskbaritemgroup.h"

#include "drawingtest.h"
#include "guifixture.h"
#include "mousetest.h"

#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <vector>

namespace {

using Ids = std::vector<int>;

// A plain picture for the items; the tests look at where its window lies, not at what it shows.
wxBitmap Square() {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLUE_BRUSH);
    dc.Clear();
    return bitmap;
}

class TaskBarTest : public GuiTest {
protected:
    // These are command ids, as they arrive in the events. The numbers returned by AddGroup are
    // something else: they count from 1 and are what FindGroup and ExpandGroup take.
    enum { kDriveGroup = 101, kFilesGroup = 102, kConnect = 201, kIdentify = 202, kOpen = 301 };

    void SetUp() override {
        GuiTest::SetUp();
        m_frame = drawingtest::MakeFrame(wxSize(300, 500));
        m_panel = new wxPanel(m_frame.get());
        // The panel's sizer gives the bar its place and size, so a test that adds items lays out
        // the panel again.
        m_panel->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_bar = new mvx::TaskBar(m_panel);
        m_panel->GetSizer()->Add(m_bar, 0, wxEXPAND);
        // Command events travel up from the bar to the panel that built it.
        m_panel->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { m_ids.push_back(e.GetId()); });
        m_drive = m_bar->AddGroup(kDriveGroup, "group", "Drive");
        m_files = m_bar->AddGroup(kFilesGroup, "group", "Files");
        Group(m_drive)->AddItem(kConnect, "Connect", Square());
        Group(m_drive)->AddItem(kIdentify, "Identify the drive", Square());
        Group(m_files)->AddItem(kOpen, "Open", Square());
        drawingtest::ShowAndSettle(m_frame.get());
    }

    // Gives null for an unknown number, because a dynamic_cast of a null pointer is null.
    mvx::TaskBarItemGroup* Group(int number) const {
        return dynamic_cast<mvx::TaskBarItemGroup*>(m_bar->FindGroup(number));
    }
    // The bitmap and text windows of an item, in group coordinates.
    static wxRect ItemWindowRect(mvx::TaskBarItemGroup* group, int id, const wxString& name) {
        // The bitmap and the text of an item carry the same id, so the window name is needed to
        // tell them apart. With no match the rectangle is empty, which a test can use to show that
        // an item is gone.
        for (wxWindow* child : group->GetChildren())
            if (child->GetId() == id && child->GetName() == name)
                return child->GetRect();
        return wxRect();
    }
    // Centred in height only: 5 pixels from the left edge lies on the text even when the label is
    // short.
    static wxPoint TextCentre(mvx::TaskBarItemGroup* group, int id) {
        const wxRect r = ItemWindowRect(group, id, "staticText");
        return wxPoint(r.x + 5, r.y + r.height / 2);
    }

    // Clicks that follow each other on one spot would make a double-click.
    bool ClickHeader(int number, int dx = 0) {
        wxGradientButton* header = Group(number)->GetHeaderButton();
        return mousetest::ClickAt(header, mousetest::Centre(header) + wxPoint(dx, 0));
    }
    // Waits for the events that a last, sure click brings, and returns all.
    Ids EventsUpTo(size_t count) {
        // Waits for at least the given number. If the time runs out, the shorter list is returned
        // and the caller's comparison fails.
        guitest::WaitFor([&] { return m_ids.size() >= count; });
        // One more turn of the event loop lets surplus events arrive too, so that a command posted
        // twice shows up in the list.
        guitest::Yield();
        Ids ids = m_ids;
        m_ids.clear();
        return ids;
    }
    // Expanding posts the group's own id. It is taken out here so that the test that follows
    // starts with an empty list.
    void ExpandDrive() {
        ASSERT_TRUE(m_bar->ExpandGroup(m_drive));
        EventsUpTo(1);
    }

    drawingtest::FramePtr m_frame;
    wxPanel* m_panel = nullptr;
    mvx::TaskBar* m_bar = nullptr;
    // Group numbers, not command ids; 0 stands for no group.
    int m_drive = 0, m_files = 0;
    Ids m_ids;
};

TEST_F(TaskBarTest, OnlyGroupsAreAdded) {
    EXPECT_EQ(m_drive, 1);
    EXPECT_EQ(m_files, 2);
    // The class name is compared with case, so "Group" is refused just like "box". A refusal
    // returns 0 and uses up no number: the next good group gets 3.
    EXPECT_EQ(m_bar->AddGroup(103, "Group", "x"), 0);
    EXPECT_EQ(m_bar->AddGroup(103, "box", "x"), 0);
    EXPECT_EQ(m_bar->FindGroup(3), nullptr);
    EXPECT_EQ(m_bar->AddGroup(104, "group", "Tools"), 3);

    EXPECT_EQ(m_bar->FindGroupByName("Files"), 2);
    EXPECT_EQ(m_bar->FindGroupByName("files"), 0);
    // The start value does not matter, as GetFirstGroup sets the cookie. A number of 0 ends the
    // walk.
    int cookie = -1;
    Ids numbers;
    for (int n = m_bar->GetFirstGroup(cookie); n != 0; n = m_bar->GetNextGroup(cookie))
        numbers.push_back(n);
    EXPECT_EQ(numbers, (Ids{1, 2, 3}));

    EXPECT_STREQ(m_bar->GetClassInfo()->GetClassName(), L"mvx::TaskBar");
    EXPECT_STREQ(Group(1)->GetClassInfo()->GetClassName(), L"TaskBarItemGroup");
    EXPECT_STREQ(Group(1)->GetClassInfo()->GetBaseClassName1(), L"TaskBarItem");
    EXPECT_EQ(m_bar->GetName(), "TaskBar");
    EXPECT_EQ(Group(1)->GetName(), "Drive");
}

TEST_F(TaskBarTest, HeaderClicksMoveTheExpansion) {
    EXPECT_EQ(m_bar->GetExpandedGroup(), 0);
    ASSERT_TRUE(ClickHeader(m_drive));
    EXPECT_EQ(EventsUpTo(1), (Ids{kDriveGroup}));
    EXPECT_EQ(m_bar->GetExpandedGroup(), m_drive);
    EXPECT_TRUE(ItemWindowRect(Group(m_drive), kConnect, "staticText").height > 0);

    // The old group reports its collapse before the new one its expansion.
    ASSERT_TRUE(ClickHeader(m_files));
    EXPECT_EQ(EventsUpTo(2), (Ids{kDriveGroup, kFilesGroup}));
    EXPECT_EQ(m_bar->GetExpandedGroup(), m_files);
    EXPECT_FALSE(Group(m_drive)->IsExpanded());

    // A second click on the header of an expanded group collapses it, which posts the same id
    // again and leaves no group expanded. The offset keeps this click away from the spot of the
    // last one.
    ASSERT_TRUE(ClickHeader(m_files, -30));
    EXPECT_EQ(EventsUpTo(1), (Ids{kFilesGroup}));
    EXPECT_EQ(m_bar->GetExpandedGroup(), 0);

    // Unknown numbers change nothing: expanding reports false, and collapsing is silently ignored.
    EXPECT_FALSE(m_bar->ExpandGroup(99));
    m_bar->CollapseGroup(99);
    EXPECT_EQ(m_bar->GetExpandedGroup(), 0);
}

TEST_F(TaskBarTest, HitRectanglesSpanBitmapAndTextWithAMargin) {
    ExpandDrive();
    mvx::TaskBarItemGroup* group = Group(m_drive);
    wxRect bitmap = ItemWindowRect(group, kConnect, "staticBitmap");
    const wxRect text = ItemWindowRect(group, kConnect, "staticText");
    // The hit rectangle reaches 5 pixels beyond the windows of the item, so a click close beside
    // the bitmap still counts.
    bitmap.Inflate(5, 5);
    EXPECT_EQ(group->GetItemHitRect(0).GetTopLeft(), bitmap.GetTopLeft());
    EXPECT_GE(group->GetItemHitRect(0).GetRight(), text.GetRight() + 5);
    EXPECT_EQ(group->HitTest(TextCentre(group, kConnect)), kConnect);
    EXPECT_EQ(group->HitTest(TextCentre(group, kIdentify)), kIdentify);
    // A point outside the items gives -1, which is not one of the ids in use.
    EXPECT_EQ(group->HitTest(wxPoint(-50, -50)), -1);
}

TEST_F(TaskBarTest, ItemClickPostsItsIdOnce) {
    ExpandDrive();
    mvx::TaskBarItemGroup* group = Group(m_drive);
    ASSERT_TRUE(mousetest::ClickAt(group, TextCentre(group, kConnect)));
    EXPECT_EQ(EventsUpTo(1), (Ids{kConnect}));

    // On the margin left of the bitmap, which only the group window sees.
    const wxRect bitmap = ItemWindowRect(group, kIdentify, "staticBitmap");
    ASSERT_TRUE(mousetest::ClickAt(group, wxPoint(bitmap.x - 3, bitmap.y + 3)));
    EXPECT_EQ(EventsUpTo(1), (Ids{kIdentify}));

    // A double-click runs the command once.
    ASSERT_TRUE(mousetest::DoubleClickAt(group, TextCentre(group, kConnect)));
    // The click on the other item marks the end of the sequence. If the double-click had posted
    // twice, the list would read Connect, Connect, Identify.
    ASSERT_TRUE(mousetest::ClickAt(group, TextCentre(group, kIdentify)));
    EXPECT_EQ(EventsUpTo(2), (Ids{kConnect, kIdentify}));
    ASSERT_TRUE(mousetest::DoubleClickAt(group, wxPoint(bitmap.x - 3, bitmap.y + 3)));
    ASSERT_TRUE(mousetest::ClickAt(group, TextCentre(group, kConnect)));
    EXPECT_EQ(EventsUpTo(2), (Ids{kIdentify, kConnect}));
}

TEST_F(TaskBarTest, PressAndReleaseMustMeetOnOneItem) {
    ExpandDrive();
    mvx::TaskBarItemGroup* group = Group(m_drive);
    // Pressed on one item and released on another: neither may post its id.
    ASSERT_TRUE(mousetest::MoveTo(group, TextCentre(group, kConnect)));
    mousetest::Press();
    ASSERT_TRUE(mousetest::MoveTo(group, TextCentre(group, kIdentify)));
    mousetest::Release();
    // Pressed on the margin, released after leaving the group window.
    const wxRect bitmap = ItemWindowRect(group, kConnect, "staticBitmap");
    ASSERT_TRUE(mousetest::MoveTo(group, wxPoint(bitmap.x - 3, bitmap.y + 3)));
    mousetest::Press();
    ASSERT_TRUE(mousetest::MoveTo(m_panel, wxPoint(250, 450)));
    // The pointer comes back to the same spot before the release, but leaving the window has
    // already cancelled the press.
    ASSERT_TRUE(mousetest::MoveTo(group, wxPoint(bitmap.x - 3, bitmap.y + 3)));
    mousetest::Release();

    // A sure click closes the sequence. Its id standing alone in the list proves that the two
    // attempts above posted nothing, without waiting for a timeout.
    ASSERT_TRUE(mousetest::ClickAt(group, TextCentre(group, kIdentify)));
    EXPECT_EQ(EventsUpTo(1), (Ids{kIdentify}));
}

TEST_F(TaskBarTest, ItemAddedWhileExpandedHasNoMarginUntilTheNextExpand) {
    ExpandDrive();
    mvx::TaskBarItemGroup* group = Group(m_drive);
    EXPECT_EQ(group->AddItem(203, "Reset", Square()), 203);
    // Hit rectangles are worked out when the group expands, so index 2, added afterwards, still
    // has an empty one.
    EXPECT_TRUE(group->GetItemHitRect(2).IsEmpty());
    // The layout gives the windows of the new item their places; before it, their rectangles would
    // be of no use for aiming.
    m_panel->Layout();
    guitest::Yield();
    const wxRect bitmap = ItemWindowRect(group, 203, "staticBitmap");
    // This click falls on the margin, where only a hit rectangle could catch it, and so posts
    // nothing. The click on the text that follows posts 203 once.
    ASSERT_TRUE(mousetest::ClickAt(group, wxPoint(bitmap.x - 3, bitmap.y + 3)));
    ASSERT_TRUE(mousetest::ClickAt(group, TextCentre(group, 203)));
    EXPECT_EQ(EventsUpTo(1), (Ids{203}));
}

// Where static texts and bitmaps get no mouse events of their own, the
// group gets the click over them; it counts for the item there, also for an
// item without a hit rectangle yet.
TEST_F(TaskBarTest, GroupTakesClicksOverItemWindows) {
    ExpandDrive();
    mvx::TaskBarItemGroup* group = Group(m_drive);
    group->AddItem(203, "Reset", Square());
    m_panel->Layout();
    // Hands the event straight to the group's handler, past the window system, so the child window
    // under the point plays no part on any platform.
    auto send = [group](wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(group);
        group->GetEventHandler()->ProcessEvent(event);
    };
    // One item has a hit rectangle from the expansion, the other was added later and has none. The
    // cast gives both list elements the type int, which the braced list needs.
    for (int id : {int(kIdentify), 203}) {
        send(wxEVT_LEFT_DOWN, TextCentre(group, id));
        send(wxEVT_LEFT_UP, TextCentre(group, id));
        EXPECT_EQ(EventsUpTo(1), (Ids{id}));
    }
    const wxRect bitmap = ItemWindowRect(group, 203, "staticBitmap");
    send(wxEVT_LEFT_DOWN, bitmap.GetTopLeft() + wxPoint(4, 4));
    send(wxEVT_LEFT_UP, bitmap.GetTopLeft() + wxPoint(4, 4));
    EXPECT_EQ(EventsUpTo(1), (Ids{203}));
}

TEST_F(TaskBarTest, DisabledGroupPostsNothing) {
    ExpandDrive();
    mvx::TaskBarItemGroup* group = Group(m_drive);
    const wxRect bitmap = ItemWindowRect(group, kConnect, "staticBitmap");
    // Two routes are tried: over the text, where the item's own window may take the click, and on
    // the margin, which belongs to the group window.
    for (const wxPoint& at : {TextCentre(group, kConnect), wxPoint(bitmap.x - 3, bitmap.y + 3)}) {
        // A disabled window sees no motion: the pointer is placed first.
        ASSERT_TRUE(mousetest::MoveTo(group, at));
        group->Disable();
        mousetest::Press();
        mousetest::Release();
        // Enabled again so that the next round can place the pointer, and so that the closing
        // click is taken.
        group->Enable();
    }
    ASSERT_TRUE(mousetest::ClickAt(group, TextCentre(group, kIdentify)));
    EXPECT_EQ(EventsUpTo(1), (Ids{kIdentify}));
}

TEST_F(TaskBarTest, ItemOperationsIgnoreIndicesOutside) {
    mvx::TaskBarItemGroup* group = Group(m_drive);
    // As an unsigned value, -1 is the largest possible index, which catches a bounds check that
    // would overflow. Index 2 is the first one past the two items.
    EXPECT_FALSE(group->RemoveItem(static_cast<unsigned>(-1)));
    EXPECT_FALSE(group->RemoveItem(2));
    group->SetItemText(-1, "x");
    group->SetItemText(5, "x");
    group->SetItemId(7, 1);
    EXPECT_TRUE(group->HasItem(kConnect));
    group->SetItemText(0, "Link");
    // The search returns the first static text in the group, which belongs to item 0.
    EXPECT_EQ(dynamic_cast<wxStaticText*>(group->FindWindowByName("staticText", group))->GetLabel(), "Link");
    group->SetItemId(0, 250);
    EXPECT_FALSE(group->HasItem(kConnect));
    EXPECT_TRUE(group->HasItem(250));
    // The later items move up by one, so Identify is now at index 0.
    EXPECT_TRUE(group->RemoveItem(0));
    EXPECT_FALSE(group->HasItem(250));
    EXPECT_EQ(group->GetItemCount(), 1u);
    EXPECT_EQ(ItemWindowRect(group, kConnect, "staticText"), wxRect());
}

TEST_F(TaskBarTest, BestSizeCountsCollapsedItems) {
    mvx::TaskBarItemGroup* group = Group(m_files);
    ASSERT_FALSE(group->IsExpanded());
    const wxSize header = group->GetTextExtent("Files");
    const wxSize open = group->GetTextExtent("Open");
    const wxSize bitmap = group->FindWindowByName("staticBitmap", group)->GetSize();
    // The toolkit raises a best size to the minimum that the layout set.
    wxSize best(std::max(header.x + 20, open.x + bitmap.x + 20), header.y + std::max(open.y, bitmap.y));
    best.IncTo(group->GetMinSize());
    EXPECT_EQ(group->GetBestSize(), best);
    EXPECT_GT(best.y, group->GetSize().y);  // the hidden row counts
    // The bar adds its border around the groups.
    const wxSize bar = m_bar->GetBestSize() - m_bar->GetWindowBorderSize();
    // The groups stand below each other, so their heights add up while the widest one sets the
    // width. The border is taken off first because it belongs to the bar alone.
    EXPECT_EQ(bar.y, Group(m_drive)->GetBestSize().y + group->GetBestSize().y);
    EXPECT_EQ(bar.x, std::max(Group(m_drive)->GetBestSize().x, group->GetBestSize().x));
}

TEST_F(TaskBarTest, ABarGivenItsBestSizeShowsEveryGroupWhole) {
    m_bar->SetSize(m_bar->GetBestSize());
    m_bar->Layout();
    ASSERT_GT(m_bar->GetWindowBorderSize().x, 0) << "the bar has no border to leave room for";
    // The header's position is relative to its group, so the group converts it to the screen.
    // Header and bar can then be compared in one coordinate system.
    const auto headerOf = [](mvx::TaskBarItemGroup* group) {
        return wxRect(group->ClientToScreen(group->GetHeaderButton()->GetPosition()),
                      group->GetHeaderButton()->GetSize());
    };
    const auto clientOfBar = [&] { return wxRect(m_bar->ClientToScreen(wxPoint(0, 0)), m_bar->GetClientSize()); };
    // Screen places follow the window system's reports of the new sizes,
    // which may still be on their way: the places are read once they have
    // held still for a few turns of the event loop.
    std::vector<wxRect> last;
    // Counts how many readings in a row equal the one before. Any change sets it back to 0, and 5
    // in a row end the wait. The first reading is compared with an empty list and so never counts.
    int still = 0;
    guitest::WaitFor([&] {
        const std::vector<wxRect> now{clientOfBar(), headerOf(Group(m_drive)), headerOf(Group(m_files))};
        still = now == last ? still + 1 : 0;
        last = now;
        return still >= 5;
    });
    for (mvx::TaskBarItemGroup* group : {Group(m_drive), Group(m_files)}) {
        const wxRect header = headerOf(group);
        const wxRect client = clientOfBar();
        EXPECT_TRUE(client.Contains(header)) << group->GetLabel() << ": header " << header.x << "," << header.y
                                             << " " << header.width << " wide, bar client " << client.x << ","
                                             << client.y << " " << client.width << " wide";
        // Lying inside the bar is not enough, as a header squeezed too narrow would pass that
        // check. It must also have at least its own best width.
        EXPECT_GE(header.width, group->GetHeaderButton()->GetBestSize().x) << group->GetLabel();
    }
}

// A bar as narrow as its groups allow (the main window's task bar in a
// narrow window) shows every header's label whole, be it longer than the
// header's first width from the start or after a rename (a change of
// language).
TEST_F(TaskBarTest, ABarAtItsLeastWidthShowsEveryHeaderWhole) {
    const wxString longLabel = "Device Utilization of the drive";
    struct Case {
        const char* what;
        bool renamed;
    };
    // The first round adds a new group that has the long label from the start; the second gives
    // the label to the existing Files group.
    for (const Case& c : {Case{"built with it", false}, Case{"renamed to it", true}}) {
        SCOPED_TRACE(c.what);
        const int number = c.renamed ? m_files : m_bar->AddGroup(kFilesGroup + 10, "group", longLabel);
        mvx::TaskBarItemGroup* group = Group(number);
        ASSERT_TRUE(group);
        if (c.renamed)
            group->SetLabel(longLabel);
        wxGradientButton* header = group->GetHeaderButton();
        // The text width plus the 20 pixels that the header adds around its label, as in the best
        // size of a group.
        const int needed = header->GetTextExtent(longLabel).x + 20;
        // A precondition: a label that fitted into 100 pixels would pass without the header having
        // grown.
        ASSERT_GT(needed, 100) << "the label fits the header's first width";
        m_panel->Layout();
        EXPECT_GE(m_bar->GetSizer()->GetMinSize().x, needed) << "the bar may narrow below the label";
        // The sizer's minimum covers the client area only, so the border is added to get the outer
        // width that SetSize expects. The height stays as it is.
        m_bar->SetSize(wxSize(m_bar->GetSizer()->GetMinSize().x + m_bar->GetWindowBorderSize().x, m_bar->GetSize().y));
        m_bar->Layout();
        EXPECT_GE(header->GetSize().x, needed);
    }
}

// The label is what the user sees and may change with the language. The name keeps the text given
// to AddGroup, so FindGroupByName still works with "Drive" afterwards.
TEST_F(TaskBarTest, RenamedHeaderKeepsTheGroupName) {
    mvx::TaskBarItemGroup* group = Group(m_drive);
    group->SetLabel("Antrieb");
    EXPECT_EQ(group->GetHeaderButton()->GetLabel(), "Antrieb");
    EXPECT_EQ(group->GetName(), "Drive");
    EXPECT_EQ(m_bar->FindGroupByName("Drive"), m_drive);
}

}  // namespace
