// The error state panel and its hosts against the drive peer: the history
// in chronological order, the counters, the clear button that asks first,
// refresh passes that leave unchanged lists alone, and a panel moved from
// one document to another.

#include "controls/errorpeerfixture.h"
#include "documents/commandids.h"
#include "documents/shellservices.h"
#include "shell/controlitem.h"
#include "views/errorstateframe.h"
#include "views/errorstatemainpanel.h"
#include "views/errorstatepanel.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <algorithm>

namespace {

using drivepeer::ErrorHistoryEntry;
using errortest::ErrorPeerTest;

struct Slot {
    uint8_t slot;
    uint32_t number;
    uint32_t timeStamp;
    uint32_t visible = 1;
};

struct ChronologyCase {
    const char* what;
    int32_t level;
    std::vector<Slot> slots;
    std::vector<uint32_t> order;  // the history ids as listed
    std::vector<const wchar_t*> times;
};

class ErrorStatePanelTest : public ErrorPeerTest {
protected:
    void SetHistory(const std::vector<Slot>& slots) {
        peer->WithState([&](drivepeer::DriveState& s) {
            drivepeer::ClearErrorHistory(s);
            for (const Slot& slot : slots) {
                ErrorHistoryEntry entry;
                entry.number = slot.number;
                entry.timeStamp = slot.timeStamp;
                entry.driveActive = slot.timeStamp / 2;
                entry.visibleToCustomer = slot.visible;
                drivepeer::SetErrorHistoryEntry(s, slot.slot, entry);
            }
        });
    }
    // One refresh pass of the panel, waited for to its end marker.
    bool Pass(ErrorStatePanel* panel) {
        errortest::PassWatcher watcher(document.get(), SPF::Id::kErrorStateBatchEnd);
        panel->RequestValues();
        const bool ended = guitest::WaitFor([&] { return watcher.count > 0; }, 20000);
        guitest::Yield();
        return ended;
    }
    std::vector<uint32_t> ListedIds(ErrorStatePanel* panel) {
        std::vector<uint32_t> ids;
        for (const ErrorStatePanel::HistoryEntry& e : panel->GetChronologyEntries())
            ids.push_back(e.id);
        return ids;
    }
    ErrorStatePanel* MakePanel() {
        auto* panel = new ErrorStatePanel(document.get(), host, "panel");
        Place(panel);
        return panel;
    }
};

TEST_F(ErrorStatePanelTest, ListsTheHistoryNewestFirst) {
    Connect();
    const std::vector<ChronologyCase> cases = {
        {"three time stamps",
         KESTROpc::AccessUser,
         {{0, 7, 100}, {1, 8, 300}, {2, 9, 200}},
         {0xB0001, 0xB0002, 0xB0000},
         {L"0:05:00", L"0:03:20", L"0:01:40"}},
        {"equal stamps: the later slot first, except the first slot before the last",
         KESTROpc::AccessUser,
         {{0, 7, 500}, {19, 8, 500}, {1, 9, 400}, {5, 10, 400}},
         {0xB0000, 0xB0013, 0xB0005, 0xB0001},
         {}},
        {"empty slots and stamps 0 are not listed; hours beyond a day",
         KESTROpc::AccessUser,
         {{0, 0xFFFFFFFFu, 100}, {1, 4, 0}, {2, 5, 25 * 3600 + 61}},
         {0xB0002},
         {L"25:01:01"}},
    };
    ErrorStatePanel* panel = MakePanel();
    wxListCtrl* list = panel->GetChronologyList();
    ASSERT_TRUE(list);
    for (const ChronologyCase& c : cases) {
        SCOPED_TRACE(c.what);
        KESTROpc::SetAccessLevel(c.level);
        SetHistory(c.slots);
        ASSERT_TRUE(Pass(panel)) << "the refresh pass did not end";
        EXPECT_EQ(ListedIds(panel), c.order);
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(c.order.size()));
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(list->GetItemText(static_cast<long>(i), 1), c.times[i]);
    }
    // The number and the document's text of it, columns 2 and 3 here (no
    // active-time column on this processor).
    wxString text;
    document->GetTemplateText(text, 5);
    EXPECT_EQ(list->GetItemText(0, 2), L"5");
    EXPECT_EQ(list->GetItemText(0, 3), text);
}

// The values at the moment of the error stand as every value does: the
// number, a blank, the unit.
TEST_F(ErrorStatePanelTest, TheValuesOfAnEntryShowTheirUnitAfterABlank) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    peer->WithState([&](drivepeer::DriveState& s) {
        drivepeer::ClearErrorHistory(s);
        ErrorHistoryEntry entry;
        entry.number = 5;
        entry.timeStamp = 100;
        entry.driveActive = 50;
        for (size_t i = 0; i < 12; ++i)
            entry.values[i] = 50.0f + static_cast<float>(i);
        drivepeer::SetErrorHistoryEntry(s, 0, entry);
    });
    ErrorStatePanel* panel = MakePanel();
    wxListCtrl* list = panel->GetChronologyList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(Pass(panel)) << "the refresh pass did not end";
    ASSERT_EQ(list->GetItemCount(), 1);
    const std::vector<ErrorStatePanel::ExtraColumn>& extras = panel->GetExtraColumns();
    ASSERT_FALSE(extras.empty());
    size_t withUnit = 0;
    for (size_t j = 0; j < extras.size(); ++j) {
        if (extras[j].unit.empty())
            continue;
        ++withUnit;
        const wxString text = list->GetItemText(0, static_cast<int>(4 + j));
        EXPECT_TRUE(text.EndsWith(L" " + extras[j].unit)) << text << " (" << extras[j].title << ")";
        EXPECT_FALSE(text.EndsWith(L"  " + extras[j].unit)) << text;
    }
    EXPECT_GT(withUnit, 0u);
}

TEST_F(ErrorStatePanelTest, EntriesHiddenFromCustomersShowFromLevelFour) {
    drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drive.boardType = 3;  // a board that reports the flag (others always show)
    Connect(drive);
    SetHistory({{0, 4, 10, 0}, {1, 5, 20}});
    ErrorStatePanel* panel = MakePanel();
    struct Case {
        int32_t level;
        std::vector<uint32_t> order;
    };
    for (const Case& c : {Case{KESTROpc::AccessOEM, {0xB0001}}, Case{KESTROpc::AccessApplication, {0xB0001, 0xB0000}},
                          Case{KESTROpc::AccessUser, {0xB0001}}}) {
        SCOPED_TRACE(c.level);
        KESTROpc::SetAccessLevel(c.level);
        ASSERT_TRUE(Pass(panel));
        EXPECT_EQ(ListedIds(panel), c.order);
    }
}

TEST_F(ErrorStatePanelTest, AnEmptyHistoryShowsNoError) {
    Connect();
    SetHistory({});
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(Pass(panel));
    wxListCtrl* list = panel->GetChronologyList();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 2), L"No error");
}

TEST_F(ErrorStatePanelTest, AnUnchangedPassLeavesTheListAlone) {
    Connect();
    SetHistory({{0, 7, 100}, {1, 8, 300}});
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(Pass(panel));
    wxListCtrl* list = panel->GetChronologyList();
    ASSERT_EQ(list->GetItemCount(), 2);
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(Pass(panel));
    EXPECT_EQ(list->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    const int message = 3;
    const int messageWidth = list->GetColumnWidth(message);
    SetHistory({{0, 7, 100}, {1, 8, 301}});
    ASSERT_TRUE(Pass(panel));
    EXPECT_EQ(list->GetSelectedItemCount(), 0) << "a changed time stamp rebuilds the list";
    EXPECT_EQ(list->GetItemText(0, 1), L"0:05:01");
    // Only the time was written again: the messages keep the room they had.
    EXPECT_EQ(list->GetColumnWidth(message), messageWidth);
}

TEST_F(ErrorStatePanelTest, CountersFromLevelThree) {
    Connect();
    peer->WithState([](drivepeer::DriveState& s) {
        for (uint32_t n = 1; n <= 62; ++n) drivepeer::SetErrorCounter(s, n, 0);
        drivepeer::SetErrorCounter(s, 5, 3);
        drivepeer::SetErrorCounter(s, 12, 1);
    });
    ErrorStatePanel* first = MakePanel();
    ASSERT_TRUE(Pass(first));  // reads the counters block
    ASSERT_TRUE(document->HasParameter(0x130001));
    EXPECT_FALSE(first->GetCountersList()) << "no counters at level 2";
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(panel->GetCountersList());
    EXPECT_EQ(panel->GetNotebook()->GetPageCount(), 2u);
    ASSERT_TRUE(Pass(panel));
    wxListCtrl* counters = panel->GetCountersList();
    ASSERT_EQ(counters->GetItemCount(), 2);
    EXPECT_EQ(errortest::RowTexts(counters, 0)[1], L"5");
    EXPECT_EQ(errortest::RowTexts(counters, 0)[3], L"3");
    EXPECT_EQ(errortest::RowTexts(counters, 1)[1], L"12");
}

// A pass rewrites only the cells that changed: after each step the lists
// must read exactly as those of a panel built fresh on the same values,
// with no cell left over from a longer list or another row.
TEST_F(ErrorStatePanelTest, ARefreshShowsWhatAFreshPanelShows) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    struct Step {
        const char* what;
        std::vector<Slot> slots;
        std::vector<std::pair<uint32_t, uint16_t>> counts;
    };
    const std::vector<Step> steps = {
        {"three entries, two counters", {{0, 7, 100}, {1, 8, 300}, {2, 9, 200}}, {{5, 3}, {12, 1}}},
        {"a newer stamp moves an entry up", {{0, 7, 400}, {1, 8, 300}, {2, 9, 200}}, {{5, 4}, {12, 1}}},
        {"an older stamp moves an entry down", {{0, 7, 150}, {1, 8, 300}, {2, 9, 200}}, {{5, 4}, {12, 1}}},
        {"a new event in a middle slot", {{0, 7, 150}, {1, 8, 300}, {2, 9, 200}, {3, 13, 250}}, {{5, 4}, {13, 1}}},
        {"the newest and the oldest swap", {{0, 7, 500}, {1, 8, 300}, {2, 9, 200}, {3, 13, 100}}, {{5, 4}, {13, 1}}},
        {"fewer entries and counters", {{1, 10, 50}}, {{7, 2}}},
        {"none", {}, {}},
        {"entries again", {{3, 11, 70}, {4, 12, 80}}, {{9, 1}, {30, 6}}},
    };
    auto cells = [](wxListCtrl* list) {
        std::vector<std::vector<wxString>> rows;
        for (long r = 0; r < list->GetItemCount(); ++r)
            rows.push_back(errortest::RowTexts(list, r));
        return rows;
    };
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(panel->GetChronologyList() && panel->GetCountersList());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SetHistory(step.slots);
        peer->WithState([&](drivepeer::DriveState& s) {
            for (uint32_t n = 1; n <= 62; ++n) drivepeer::SetErrorCounter(s, n, 0);
            for (const auto& [number, count] : step.counts) drivepeer::SetErrorCounter(s, number, count);
        });
        ASSERT_TRUE(Pass(panel)) << "the refresh pass did not end";
        ErrorStatePanel* fresh = MakePanel();
        EXPECT_EQ(cells(panel->GetChronologyList()), cells(fresh->GetChronologyList()));
        EXPECT_EQ(cells(panel->GetCountersList()), cells(fresh->GetCountersList()));
        EXPECT_EQ(panel->GetChronologyList()->GetItemCount(),
                  static_cast<int>(std::max<size_t>(step.slots.size(), 1)));
        fresh->Destroy();
    }
}

TEST_F(ErrorStatePanelTest, ClearingAsksFirstThenDeletesOnTheDrive) {
    drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drive.boardType = 3;  // the processor whose history can be cleared
    Connect(drive);
    ASSERT_TRUE(document->IsProcessorMPM());
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    SetHistory({{0, 7, 100}});
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(panel->GetClearButton());
    ASSERT_TRUE(Pass(panel));
    EXPECT_TRUE(panel->GetClearButton()->IsEnabled());
    // Active time column on this processor.
    EXPECT_EQ(panel->GetChronologyList()->GetItemText(0, 2), L"0:00:50");

    auto click = [&] {
        wxCommandEvent event(wxEVT_BUTTON, ID_ERROR_STATE_CLEAR);
        event.SetEventObject(panel->GetClearButton());
        panel->GetClearButton()->ProcessWindowEvent(event);
    };
    peer->ClearRequests();
    errortest::QuestionAnswer() = wxID_NO;
    click();
    EXPECT_EQ(errortest::QuestionsAsked(), 1);
    EXPECT_TRUE(errortest::LastQuestionStyle() & mvx::mvxMD_FOCUS_NO) << "No is the default answer";
    ASSERT_TRUE(Pass(panel));
    EXPECT_EQ(CountRequests(kWriteTable, 196), 0u) << "a No deletes nothing";
    EXPECT_EQ(ListedIds(panel), std::vector<uint32_t>{0xB0000});

    errortest::QuestionAnswer() = wxID_YES;
    click();
    EXPECT_EQ(errortest::QuestionsAsked(), 2);
    ASSERT_TRUE(guitest::WaitFor([&] { return CountRequests(kWriteTable, 196) == 1; }, 10000))
        << "the drive was not asked to clear its history";
    ASSERT_TRUE(Pass(panel));
    EXPECT_TRUE(panel->GetChronologyEntries().empty());
    EXPECT_EQ(panel->GetChronologyList()->GetItemText(0, 2), L"No error");
    EXPECT_FALSE(panel->GetClearButton()->IsEnabled());
}

TEST_F(ErrorStatePanelTest, AFailedAcknowledgeIsReported) {
    Connect();
    peer->On(kWriteTable, {133}, drivepeer::ErrorAnswer(0x05));
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(panel->GetActiveErrorItem());
    wxWindow* reset = panel->GetActiveErrorItem()->FindWindow(ID_ERROR_ITEM_RESET);
    ASSERT_TRUE(reset);
    wxCommandEvent event(wxEVT_BUTTON, ID_ERROR_ITEM_RESET);
    event.SetEventObject(reset);
    reset->ProcessWindowEvent(event);
    ASSERT_TRUE(guitest::WaitFor([&] { return ShownStartsWith(L"E260"); }, 10000)) << "no E260 box";
}

TEST_F(ErrorStatePanelTest, APanelMovesToAnotherDocument) {
    Connect();
    SetHistory({{0, 7, 100}});
    ErrorStatePanel* panel = MakePanel();
    ASSERT_TRUE(Pass(panel));
    ASSERT_EQ(panel->GetChronologyEntries().size(), 1u);

    // Taken away with a pass under way: the notification finds no document.
    panel->RequestValues();
    panel->SetDocument(nullptr);
    errortest::PassWatcher watcher(document.get(), SPF::Id::kErrorStateBatchEnd);
    document->ReadParameter(SPF::Id::kErrorStateBatchEnd);
    ASSERT_TRUE(guitest::WaitFor([&] { return watcher.count >= 1; }, 20000));
    guitest::Yield();
    panel->RequestValues();  // does nothing without a document
    EXPECT_EQ(panel->GetChronologyEntries().size(), 1u);

    // Given a document again, it follows that document's passes.
    panel->SetDocument(document.get());
    SetHistory({{0, 7, 100}, {3, 9, 900}});
    ASSERT_TRUE(Pass(panel));
    EXPECT_EQ(ListedIds(panel), (std::vector<uint32_t>{0xB0003, 0xB0000}));
    // And its active errors follow it too.
    SetWords({0x1, 0, 0, 0});
    ASSERT_TRUE(Pass(panel));
    ASSERT_TRUE(WaitForWords({0x1, 0, 0, 0}));
    auto* list = dynamic_cast<wxListCtrl*>(panel->GetActiveErrorItem()->FindWindow(ID_ERROR_ITEM_LIST));
    ASSERT_TRUE(list);
    ASSERT_TRUE(guitest::WaitFor([&] { return list->GetItemText(0, 1) == L"1"; }));
}

TEST_F(ErrorStatePanelTest, TheFrameSwitchesTheHistory) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    auto* frame = new ErrorStateFrame(document.get(), nullptr, nullptr, L"Error");
    wxWeakRef<ErrorStateFrame> alive(frame);
    frame->SetName("ErrorStateFrameUnderTest");
    ASSERT_TRUE(frame->IsHistoryAllowed());
    ASSERT_TRUE(frame->GetMenuBar()->FindItem(ID_ERROR_STATE_HISTORY));
    const wxSize start = frame->GetSize();
    frame->GetMenuBar()->Check(ID_ERROR_STATE_HISTORY, false);
    wxCommandEvent off(wxEVT_MENU, ID_ERROR_STATE_HISTORY);
    frame->ProcessWindowEvent(off);
    EXPECT_FALSE(frame->GetErrorPanel()->IsHistoryShown());
    // Halved, as far as the active errors' least height lets it.
    const int half = std::max(start.GetHeight() / 2, frame->GetMinSize().GetHeight());
    EXPECT_LT(frame->GetMinSize().GetHeight(), start.GetHeight()) << "without the history the frame needs less";
    EXPECT_EQ(frame->GetSize().GetHeight(), half);
    frame->GetMenuBar()->Check(ID_ERROR_STATE_HISTORY, true);
    wxCommandEvent on(wxEVT_MENU, ID_ERROR_STATE_HISTORY);
    frame->ProcessWindowEvent(on);
    EXPECT_TRUE(frame->GetErrorPanel()->IsHistoryShown());
    // Doubled again, as far as the history lets it be that low.
    EXPECT_EQ(frame->GetSize().GetHeight(), std::max(2 * half, frame->GetMinSize().GetHeight()));
    frame->Destroy();
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));

    KESTROpc::SetAccessLevel(KESTROpc::AccessMMI);
    frame = new ErrorStateFrame(document.get(), nullptr, nullptr, L"Error");
    alive = frame;
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(ID_ERROR_STATE_HISTORY)) << "no History item at level 1";
    EXPECT_FALSE(frame->GetErrorPanel()->IsHistoryShown());
    frame->Destroy();
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));
}

TEST_F(ErrorStatePanelTest, TheMainPanelAlwaysShowsTheHistory) {
    Connect();
    auto* main = new ErrorStateMainPanel(document.get(), host, "panel");
    Place(main);
    ASSERT_TRUE(main->GetErrorPanel());
    EXPECT_TRUE(main->GetErrorPanel()->IsHistoryShown());
    SetHistory({{2, 7, 60}});
    errortest::PassWatcher watcher(document.get(), SPF::Id::kErrorStateBatchEnd);
    main->RequestValues();
    ASSERT_TRUE(guitest::WaitFor([&] { return watcher.count > 0; }, 20000));
    guitest::Yield();
    EXPECT_EQ(ListedIds(main->GetErrorPanel()), std::vector<uint32_t>{0xB0002});
}

}  // namespace

namespace {

// The history as the error frame opens it, the first time and again with
// the size it was closed at: the list lies inside its notebook page, and
// the time, number and message of an entry are in view without scrolling,
// the columns no wider than their headings and texts.
TEST_F(ErrorStatePanelTest, TheFramesHistoryShowsItsEntriesWhole) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    SetHistory({{0, 7, 3600 * 238590 + 56 * 60 + 48}});
    for (const char* opening : {"first", "again"}) {
        SCOPED_TRACE(opening);
        auto* frame = new ErrorStateFrame(document.get(), nullptr, nullptr, L"Error");
        wxWeakRef<ErrorStateFrame> alive(frame);
        frame->SetName("ErrorStateFrameUnderTest");
        frame->Show();
        ErrorStatePanel* panel = frame->GetErrorPanel();
        ASSERT_TRUE(Pass(panel));
        auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowByName("ErrorHistoryList", frame));
        ASSERT_TRUE(list);
        ASSERT_TRUE(guitest::WaitFor([&] { return list->GetItemCount() == 1 && list->IsShownOnScreen(); }));
        guitest::Yield();
        wxWindow* notebook = list->GetParent();
        const wxRect inside(notebook->ClientToScreen(wxPoint(0, 0)), notebook->GetClientSize());
        // The frame grows to its content once the toolkit has measured its
        // bars, which on a busy machine takes some seconds.
        EXPECT_TRUE(guitest::WaitFor([&] {
            return wxRect(notebook->ClientToScreen(wxPoint(0, 0)), notebook->GetClientSize())
                .Contains(list->GetScreenRect());
        }, 10000)) << "list " << list->GetScreenRect().y << "+" << list->GetScreenRect().height << " in the notebook's "
                  << inside.y << "+" << inside.height;
        // Time, number and message: no more than their texts and headings.
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, heading);
            const int widest = std::max(list->GetTextExtent(heading.GetText()).x,
                                        list->GetTextExtent(list->GetItemText(0, column)).x);
            if (column > 0 && column <= 3) {
                EXPECT_LE(list->GetColumnWidth(column), widest + 20) << heading.GetText().utf8_string();
            }
        }
        frame->Destroy();
        ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));
    }
}

// A frame made narrow enough that the history's heading stacks its title
// over the operating time: the frame grows by that line, and the list
// stays inside its notebook. The frame had reckoned its least height with
// the heading side by side, before the layout that stacked it.
TEST_F(ErrorStatePanelTest, AFrameMadeNarrowGrowsForTheStackedHeading) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    SetHistory({{0, 7, 3600 * 238590 + 56 * 60 + 48}});
    auto* frame = new ErrorStateFrame(document.get(), nullptr, nullptr, L"Error");
    wxWeakRef<ErrorStateFrame> alive(frame);
    frame->Show();
    ASSERT_TRUE(Pass(frame->GetErrorPanel()));
    auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowByName("ErrorHistoryList", frame));
    ASSERT_TRUE(list);
    wxWindow* notebook = list->GetParent();
    const auto listInside = [&] {
        return wxRect(notebook->ClientToScreen(wxPoint(0, 0)), notebook->GetClientSize())
            .Contains(list->GetScreenRect());
    };
    // Wide, and as low as it may be: the frame grows back to its least height.
    frame->SetSize(wxSize(900, 1));
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->GetSize().x == 900 && listInside(); }, 10000));
    guitest::Yield();
    const int wideHeight = frame->GetSize().y;
    frame->SetSize(wxSize(frame->GetMinSize().x, wideHeight));
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->GetSize().y > wideHeight && listInside(); }, 10000))
        << "the frame is " << frame->GetSize().y << " px high, as it was with the heading side by side";
    frame->Destroy();
    ASSERT_TRUE(guitest::WaitFor([&] { return !alive; }));
}

}  // namespace

namespace {

// Where a list's column ends, from its left edge.
int ColumnEnd(wxListCtrl* list, int column) {
    int end = 0;
    for (int c = 0; c <= column; ++c)
        end += list->GetColumnWidth(c);
    return end;
}

wxString CellOf(wxListCtrl* list, long row, int column) { return list->GetItemText(row, column); }

// Gives the error page `room` in its host and waits until its layout is
// that of the room. The frame's and the page's client sizes, the page's
// layout and the notebook's pages follow a new size only as the toolkit
// runs, and a frame can be sized by its last size once more on the way:
// until the end they agree with each other, not with the room.
bool WaitForRoom(wxFrame* host, ErrorStateMainPanel* main, const wxSize& room) {
    ErrorStatePanel* panel = main->GetErrorPanel();
    wxNotebook* notebook = panel->GetNotebook();
    wxListCtrl* chronology = panel->GetChronologyList();
    const auto settled = [&] {
        const wxRect placed = panel->GetRect();
        wxSizerItem* notebookItem = notebook->GetContainingSizer()->GetItem(notebook);
        return host->GetClientSize() == room && main->GetClientSize() == room &&
               2 * placed.x + placed.width == room.x && notebookItem &&
               notebook->GetSize() == notebookItem->GetRect().GetSize() &&
               chronology->GetSize().x >= notebook->GetClientSize().x - 4;
    };
    return guitest::WaitFor([&] {
        main->SetSize(wxRect(wxPoint(0, 0), room));
        if (!settled())
            return false;
        guitest::Yield();
        return settled();
    });
}

// The error page in a roomy and in a small centre: the margins give way
// before the lists and fields, the history's title goes above the
// operating time when both do not fit side by side, and the message
// column takes what the time, number and count leave it, its text whole
// where there is room.
TEST_F(ErrorStatePanelTest, TheMainPanelLaysItselfOutForItsRoom) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    SetHistory({{0, 7, 3600 * 238590 + 56 * 60 + 48}});
    peer->WithState([](drivepeer::DriveState& s) {
        for (uint32_t n = 1; n <= 62; ++n) drivepeer::SetErrorCounter(s, n, 0);
        drivepeer::SetErrorCounter(s, 7, 3);
    });
    auto* main = new ErrorStateMainPanel(document.get(), host, "panel");
    Place(main);
    // As the main window shows it.
    main->Show();
    ErrorStatePanel* panel = main->GetErrorPanel();
    ASSERT_TRUE(Pass(panel));
    wxListCtrl* chronology = panel->GetChronologyList();
    wxListCtrl* counters = panel->GetCountersList();
    ASSERT_TRUE(chronology && counters);
    ASSERT_EQ(chronology->GetItemCount(), 1);
    ASSERT_EQ(counters->GetItemCount(), 1);
    auto* title = dynamic_cast<wxWindow*>(wxWindow::FindWindowByName("staticText", panel));
    ControlItem* hours = nullptr;
    for (wxWindow* child : panel->GetChildren())
        if (auto* item = dynamic_cast<ControlItem*>(child); item && item != panel->GetActiveErrorItem())
            hours = item;
    ASSERT_TRUE(title && hours) << "the history's heading row";

    struct Case {
        const char* what;
        wxSize host;
        bool fullMargins;
        bool stacked;
    };
    for (const Case& c : {Case{"roomy", wxSize(900, 750), true, false}, Case{"small", wxSize(300, 520), false, true},
                          Case{"roomy again", wxSize(900, 750), true, false}}) {
        SCOPED_TRACE(c.what);
        host->SetClientSize(c.host);
        ASSERT_TRUE(WaitForRoom(host, main, c.host));
        guitest::Yield();
        const wxRect content = panel->GetRect();
        if (c.fullMargins) {
            EXPECT_EQ(content.x, 42) << "the margin of 40 and the panel's border of 2";
        } else {
            EXPECT_LT(content.x, 42);
            EXPECT_LE(content.GetRight(), main->GetClientSize().x) << "the panel lies inside the page";
            EXPECT_GE(content.height, panel->GetSizer()->GetMinSize().y) << "the panel has the height it needs";
        }
        const wxRect titleRect = title->GetScreenRect();
        const wxRect hoursRect = hours->GetScreenRect();
        if (c.stacked)
            EXPECT_LE(titleRect.GetBottom(), hoursRect.y) << "the title goes above the operating time";
        else
            EXPECT_LE(titleRect.GetRight(), hoursRect.x) << "the title stands beside the operating time";
        for (wxWindow* part : hours->GetChildren())
            EXPECT_GE(part->GetSize().x, part->GetBestSize().x) << "the operating time shows whole";
        EXPECT_LE(hoursRect.GetRight(), panel->GetScreenRect().GetRight());

        // The chronology's message ends inside the list; the counters'
        // count after it too.
        const int message = 3;
        EXPECT_LE(ColumnEnd(chronology, message), chronology->GetClientSize().x);
        EXPECT_LE(ColumnEnd(counters, 3), counters->GetClientSize().x) << "the count stays in view";
        const int need = chronology->GetTextExtent(CellOf(chronology, 0, message)).x;
        if (c.fullMargins) {
            EXPECT_GE(chronology->GetColumnWidth(message), need) << "the message shows whole";
            EXPECT_GE(counters->GetColumnWidth(2), counters->GetTextExtent(CellOf(counters, 0, 2)).x);
        }
    }
}

// Widths the panel fitted to the texts of one opening are no choice of the
// user's: the next panel fits its columns to its own room again, while a
// column the user sized is kept.
TEST_F(ErrorStatePanelTest, FittedColumnWidthsAreNotTakenForTheUsers) {
    Connect();
    SetHistory({{0, 7, 3600 * 238590 + 56 * 60 + 48}});
    host->SetClientSize(wxSize(900, 600));
    ErrorStatePanel* first = MakePanel();
    ASSERT_TRUE(Pass(first));
    const int message = 3;
    const int wide = first->GetChronologyList()->GetColumnWidth(message);
    first->Destroy();
    guitest::Yield();

    host->SetClientSize(wxSize(330, 600));
    ASSERT_TRUE(guitest::WaitFor([&] { return host->GetClientSize().x == 330; }));
    ErrorStatePanel* narrow = MakePanel();
    ASSERT_TRUE(Pass(narrow));
    wxListCtrl* list = narrow->GetChronologyList();
    // The notebook's page gets its size when the toolkit next runs.
    ASSERT_TRUE(guitest::WaitFor([&] {
        return list->GetSize().x >= narrow->GetNotebook()->GetClientSize().x - 4 && list->GetSize().x < 330;
    }));
    guitest::Yield();
    EXPECT_LT(list->GetColumnWidth(message), wide) << "the message gave way to the narrow list";
    EXPECT_LE(ColumnEnd(list, message), list->GetClientSize().x);
    // The user widens the message column: the next panel keeps that width.
    list->SetColumnWidth(message, 333);
    wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, list->GetId());
    dragged.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(dragged);
    narrow->Destroy();
    guitest::Yield();
    ErrorStatePanel* again = MakePanel();
    ASSERT_TRUE(Pass(again));
    EXPECT_EQ(again->GetChronologyList()->GetColumnWidth(message), 333);
}

}  // namespace

namespace {

// The error page asks the main window for the room its lists need: the
// columns before the message and a message column that holds the longest
// message, asked again once the history brought longer ones; a message of
// a paragraph is not asked room for in full.
TEST_F(ErrorStatePanelTest, TheMainPanelAsksForTheRoomOfItsMessages) {
    Connect();
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    auto* main = new ErrorStateMainPanel(document.get(), host, "panel");
    Place(main);
    main->Show();
    ErrorStatePanel* panel = main->GetErrorPanel();
    wxListCtrl* chronology = panel->GetChronologyList();
    ASSERT_TRUE(chronology);
    const int message = 3;
    const int before = main->GetContentWidth();
    EXPECT_GE(before, ColumnEnd(chronology, message)) << "the headings' room";
    SetHistory({{0, 7, 3600 * 238590 + 56 * 60 + 48}});
    ASSERT_TRUE(Pass(panel));
    ASSERT_EQ(chronology->GetItemCount(), 1);
    const int text = chronology->GetTextExtent(CellOf(chronology, 0, message)).x;
    const int asked = main->GetContentWidth();
    EXPECT_GE(asked, ColumnEnd(chronology, message - 1) + text) << "the message's room";
    EXPECT_GT(asked, before);
    EXPECT_LE(asked, panel->GetWholeWidth() + 4);
    // Given that room, the message shows whole.
    const wxSize room(asked, 600);
    host->SetClientSize(room);
    ASSERT_TRUE(WaitForRoom(host, main, room));
    guitest::Yield();
    EXPECT_GE(chronology->GetColumnWidth(message), text);
    EXPECT_LE(ColumnEnd(chronology, message), chronology->GetClientSize().x);
}

// A panel just as wide as the operating time's caption and field need
// gives them that room: the air at its sides goes first.
TEST_F(ErrorStatePanelTest, TheOperatingTimeKeepsItsCaptionInANarrowPanel) {
    Connect();
    ErrorStatePanel* panel = MakePanel();
    wxWindow* item = nullptr;
    wxStaticText* caption = nullptr;
    for (wxWindow* child : panel->GetChildren())
        for (wxWindow* inner : child->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(inner); text && child->GetName() == "ControlItem" &&
                                                               text->GetLabel() == L"Operating time") {
                item = child;
                caption = text;
            }
    ASSERT_TRUE(item && caption && item->GetSizer());
    const int need = item->GetSizer()->GetMinSize().x;
    for (int width : {need + 40, need + 4, need}) {
        SCOPED_TRACE(width);
        host->SetClientSize(wxSize(width, 600));
        ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetClientSize().x == width; }));
        guitest::Yield();
        EXPECT_GE(caption->GetSize().x, caption->GetBestSize().x);
        EXPECT_LE(item->GetRect().GetRight(), panel->GetClientSize().x);
    }
}

}  // namespace
