// The error list item against the drive peer: the words the drive reports
// become counted rows, Reset acknowledges at the drive, and unchanged words
// leave the list alone.

#include "controls/controlitemerror.h"
#include "errorpeerfixture.h"
#include "comm/replyevents.h"
#include "comm/replyrelay.h"
#include "shell/controlitemfactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace {

using drivepeer::ErrorWords;
using errortest::ErrorPeerTest;

struct Row {
    const wchar_t* number;
    bool bold;
    bool warning;
};

struct WordsCase {
    const char* what;
    ErrorWords words;
    int count;
    std::vector<Row> rows;  // empty: the one "No error" row
    bool resetEnabled;
};

class ControlItemErrorTest : public ErrorPeerTest {
protected:
    ControlItemError* MakeItem(const wxString& layout = L"left") {
        PropertyMap attributes;
        attributes.Set("layout", layout);
        attributes.Set("paramobjid", static_cast<uint32_t>(SPF::Id::kErrorWord2));
        auto* item = static_cast<ControlItemError*>(
            ControlItemFactory::CreateByType(L"ListCtrlError", attributes, document.get(), host, wxID_ANY));
        if (item)
            Place(item);
        return item;
    }
    // The words on the drive, read by the item and shown: the header counts
    // `count` and the list holds `rows` rows.
    bool Show(ControlItemError* item, const ErrorWords& words, int count, int rows) {
        SetWords(words);
        item->RequestValue();
        const wxString header = wxString::Format(L"Number of errors: %d", count);
        return WaitForWords(words) && guitest::WaitFor([&] {
                   return item->GetHeader()->GetLabel() == header && item->GetList()->GetItemCount() == rows;
               });
    }
};

TEST_F(ControlItemErrorTest, ListsTheDrivesErrorsAndWarningsWithTheirCount) {
    Connect();
    ControlItemError* item = MakeItem();
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_TRUE(item->GetResetButton()) << "a device document's item has its Reset button";
    const std::vector<WordsCase> cases = {
        {"errors 1 and 3 stored, 3 present", {0x5, 0x4, 0, 0}, 2, {{L"1", false, false}, {L"3", true, false}}, false},
        {"error 1 stored, gone", {0x1, 0, 0, 0}, 1, {{L"1", false, false}}, true},
        {"condition 2 present only", {0, 0x2, 0, 0}, 1, {{L"2", true, true}}, false},
        {"error 32 active", {0, 0, 0x1, 0x1}, 1, {{L"32", true, false}}, false},
        {"nothing", {0, 0, 0, 0}, 0, {}, false},
        {"bit 31 of word 1", {0x80000000u, 0, 0, 0}, 1, {{L"32", false, false}}, true},
        {"bit 31 of word 2, beyond the texts", {0, 0, 0x80000000u, 0}, 1, {{L"63", false, false}}, true},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int rows = c.rows.empty() ? 1 : static_cast<int>(c.rows.size());
        ASSERT_TRUE(Show(item, c.words, c.count, rows)) << "the item did not show the drive's words";
        wxListCtrl* list = item->GetList();
        if (c.rows.empty()) {
            EXPECT_EQ(list->GetItemText(0, 1), wxString());
            EXPECT_EQ(list->GetItemText(0, 2), L"No error");
        }
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const long row = static_cast<long>(r);
            EXPECT_EQ(list->GetItemText(row, 1), c.rows[r].number);
            EXPECT_EQ(errortest::IsBold(list, row), c.rows[r].bold) << "row " << r;
            wxString expected;
            long code = 0;
            wxString(c.rows[r].number).ToLong(&code);
            document->GetTemplateText(expected, static_cast<int32_t>(code));
            EXPECT_FALSE(expected.empty());
            if (c.rows[r].warning)
                expected += L" (Warning)";
            EXPECT_EQ(list->GetItemText(row, 2), expected) << "row " << r;
        }
        EXPECT_EQ(item->GetResetButton()->IsEnabled(), c.resetEnabled);
    }
}

TEST_F(ControlItemErrorTest, UnchangedWordsLeaveTheSelection) {
    Connect();
    ControlItemError* item = MakeItem();
    ASSERT_TRUE(item);
    const ErrorWords words{0x5, 0x4, 0, 0};
    ASSERT_TRUE(Show(item, words, 2, 2));
    item->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    errortest::PassWatcher watcher(document.get(), SPF::Id::kErrorWord2);
    item->RequestValue();
    ASSERT_TRUE(guitest::WaitFor([&] { return watcher.count > 0; }, 10000)) << "no notification of the words";
    guitest::Yield();
    EXPECT_EQ(item->GetList()->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    // A changed word rebuilds it.
    ASSERT_TRUE(Show(item, {0x7, 0x4, 0, 0}, 3, 3));
    EXPECT_EQ(item->GetList()->GetSelectedItemCount(), 0);
}

TEST_F(ControlItemErrorTest, ResetAcknowledgesAtTheDrive) {
    Connect();
    ControlItemError* item = MakeItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(Show(item, {0x1, 0, 0, 0}, 1, 1));
    ASSERT_TRUE(item->GetResetButton()->IsEnabled());
    peer->ClearRequests();
    wxCommandEvent click(wxEVT_BUTTON, ID_ERROR_ITEM_RESET);
    click.SetEventObject(item->GetResetButton());
    item->GetResetButton()->ProcessWindowEvent(click);
    ASSERT_TRUE(guitest::WaitFor([&] { return CountRequests(kWriteTable, 133) == 1; }, 10000))
        << "the drive got no acknowledge";
    for (const drivepeer::Request& r : peer->Requests())
        if (r.command == kWriteTable && !r.data.empty() && r.data[0] == 133) {
            ASSERT_GE(r.data.size(), 2u);
            EXPECT_EQ(r.data.back(), 1);
        }
}

// The drive answers a Reset a second late. While the item lives, its reply
// rises to the item's parent; when the page holding the item closed
// between the click and the answer (the answer was queued to the freed
// item before), nothing freed is reached, and the relay that carried the
// command goes once the command is done.
class ControlItemErrorLateReset : public ControlItemErrorTest, public testing::WithParamInterface<bool> {};

TEST_P(ControlItemErrorLateReset, ReachesTheParentOrNothingFreed) {
    const bool closed = GetParam();
    constexpr uint8_t kAcknowledgeTable = 133;
    Connect();
    peer->Wrap(kWriteTable, {kAcknowledgeTable}, [](drivepeer::Handler inner) { return drivepeer::Slow(inner, 1000); });
    ControlItemError* item = MakeItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(Show(item, {0x1, 0, 0, 0}, 1, 1));
    auto replies = std::make_shared<int>(0);
    host->Bind(KestroErrorAckReplyWxEventType, [replies](wxCommandEvent&) { ++*replies; });
    const size_t relays = ReplyRelay::LiveCount();
    peer->ClearRequests();
    wxCommandEvent click(wxEVT_BUTTON, ID_ERROR_ITEM_RESET);
    click.SetEventObject(item->GetResetButton());
    item->GetResetButton()->ProcessWindowEvent(click);
    EXPECT_EQ(ReplyRelay::LiveCount(), relays + 1);
    ASSERT_TRUE(guitest::WaitFor([&] { return CountRequests(kWriteTable, kAcknowledgeTable) == 1; }, 10000))
        << "the drive got no acknowledge";
    if (closed) {
        item->Destroy();
        EXPECT_TRUE(guitest::WaitFor([&] { return ReplyRelay::LiveCount() == relays; }, 10000))
            << "the relay stayed after the answer";
        EXPECT_EQ(*replies, 0);
    } else {
        EXPECT_TRUE(guitest::WaitFor([&] { return *replies == 1; }, 10000)) << "no answer reached the parent";
        EXPECT_EQ(ReplyRelay::LiveCount(), relays + 1);
        item->Destroy();
        EXPECT_TRUE(guitest::WaitFor([&] { return ReplyRelay::LiveCount() == relays; }));
    }
}

INSTANTIATE_TEST_SUITE_P(Item, ControlItemErrorLateReset, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ClosedBeforeTheAnswer" : "Open");
                         });

TEST_F(ControlItemErrorTest, SideBarShowsThreeRowsAndHidesWhenClear) {
    Connect();
    ControlItemError* item = MakeItem(L"sidebar");
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_TRUE(Show(item, {0x1F, 0x1F, 0, 0}, 5, ControlItemError::kSideBarRows));
    EXPECT_TRUE(item->GetList()->IsShown());
    ASSERT_TRUE(Show(item, {0, 0, 0, 0}, 0, 1));
    EXPECT_FALSE(item->GetList()->IsShown());
    EXPECT_FALSE(item->GetResetButton()->IsShown());
    ASSERT_TRUE(Show(item, {0x1, 0, 0, 0}, 1, 1));
    EXPECT_TRUE(item->GetList()->IsShown());
}

// The side bar's list gets more rows than it shows while it is on screen,
// with scroll bars that take their room, as the program has them. Whatever
// bars it then needs, it keeps a whole row on its page, so that a key in it
// finds a page to move by.
TEST_F(ControlItemErrorTest, TheSideBarListKeepsARowForTheKeysWhenItsRowsGrow) {
    const char* const before = std::getenv("GTK_OVERLAY_SCROLLING");
    const std::string saved = before ? before : "";
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    Connect();
    ControlItemError* item = MakeItem(L"sidebar");
    if (before)
        setenv("GTK_OVERLAY_SCROLLING", saved.c_str(), 1);
    else
        unsetenv("GTK_OVERLAY_SCROLLING");
    ASSERT_TRUE(item && item->IsValid());
    wxListCtrl* list = item->GetList();
    // The rows live in the list's lower child, below its column headings.
    wxWindow* rows = nullptr;
    for (wxWindow* child : list->GetChildren())
        if (!rows || child->GetPosition().y > rows->GetPosition().y)
            rows = child;
    ASSERT_TRUE(rows);
    // A user widened the number column: the columns need a horizontal bar.
    list->SetColumnWidth(1, 2 * list->GetClientSize().x);
    for (const int count : {1, ControlItemError::kSideBarRows}) {
        SCOPED_TRACE(count);
        const drivepeer::ErrorWords words{(1u << count) - 1, (1u << count) - 1, 0, 0};
        ASSERT_TRUE(Show(item, words, count, count));
        // Shown and laid out: the rows' window follows the list's size.
        ASSERT_TRUE(guitest::WaitFor([&] {
            return rows->IsShownOnScreen() && rows->GetClientSize().y > 0 &&
                   rows->GetSize().x == list->GetClientSize().x &&
                   rows->GetPosition().y + rows->GetSize().y <= list->GetClientSize().y &&
                   rows->GetPosition().y + rows->GetSize().y + 2 >= list->GetClientSize().y;
        }));
        wxYield();
        wxRect first;
        ASSERT_TRUE(list->GetItemRect(0, first));
        EXPECT_GE(rows->GetClientSize().y, first.height) << "the list shows less than one row";
        EXPECT_GE(list->GetCountPerPage(), 1);
        list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        for (const int key : {static_cast<int>('a'), static_cast<int>(WXK_DOWN), static_cast<int>(WXK_PAGEDOWN),
                              static_cast<int>(WXK_HOME)}) {
            SCOPED_TRACE(key);
            wxKeyEvent event(wxEVT_CHAR);
            event.m_keyCode = key;
            event.SetEventObject(rows);
            rows->GetEventHandler()->ProcessEvent(event);
        }
    }
}

TEST_F(ControlItemErrorTest, FollowsAnotherDocument) {
    Connect();
    ControlItemError* item = MakeItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(Show(item, {0x1, 0, 0, 0}, 1, 1));
    item->AttachDocument(nullptr);
    item->AttachDocument(document.get());
    // Subscribed again: the next words reach the item.
    ASSERT_TRUE(Show(item, {0x3, 0, 0, 0}, 2, 2));
}

TEST_F(ControlItemErrorTest, AnUnknownLayoutLeavesTheItemInvalid) {
    Connect();
    PropertyMap attributes;
    attributes.Set("layout", wxString(L"top"));
    ControlItem* item = ControlItemFactory::CreateByType(L"ListCtrlError", attributes, document.get(), host, wxID_ANY);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->IsValid());
    EXPECT_TRUE(ShownStartsWith(L"E99998"));
    item->Destroy();
}

}  // namespace
