// The parameter editor's frame on a document opened from the shipped
// demonstration file, on one connected to the drive peer, and opened by
// the main window's view command on the simulated drive.

#include "controls/registercontrolitems.h"
#include "paramedit/parameterframe.h"

#include "comm/driveids.h"

#include "documents/inverterparameterobjectvector.h"
#include "documents/inverterparametertemplates.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestropeerfixture.h"
#include "documents/propertynames.h"
#include "documents/testdocument.h"
#include "gui/combobox.h"
#include "gui/menuhelpers.h"
#include "gui/mousetest.h"
#include "gui/statusbar.h"
#include "gui/themestyle.h"
#include "paramedit/parametereditor.h"
#include "paramedit/parametergrid.h"
#include "shell/doctemplates.h"
#include "shell/inverterviewmain.h"
#include "shell/inverterviewparameter.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shell/programfolders.h"
#include "support/heapusage.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using doctest::KestroFrameTest;
using doctest::KestroPeerTest;

// The view command's tests open this file in place and run on its simulated drive. The file tests
// work on a copy instead, because they delete the file and save it again.
const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";

// Ids of the grid's rows, in row order, as far as the document can tell
// them: the document's own list for the group.
size_t EditorRowCount(InverterDocument* document, int32_t group) {
    mvx::IdList ids;
    document->GetEditorParameterIds(ids, group, false, InverterDocument::SortByGroupPosition);
    // The list may name ids that the document does not hold. Those get no row in the grid, so a
    // list of 5 ids with 4 held counts as 4.
    size_t held = 0;
    for (uint32_t id : ids)
        held += document->HasParameter(id) ? 1 : 0;
    return held;
}

// Compares columns by key and in display order, so the tests do not depend on the wording of the
// column titles.
std::vector<wxString> ColumnKeysOf(const ParameterGrid* grid) {
    std::vector<wxString> keys;
    for (const ParameterGrid::ColumnInfo& column : grid->GetColumns())
        keys.push_back(column.key);
    return keys;
}

// Frames of the parameter editor opened through its views, as the program
// opens them.
class FrameMixin {
protected:
    // A view gets its frame through the registry, so this has to run before the first Open.
    static void Install() { RegisterParameterEditor(); }
    static void Uninstall() {
        // The registry is reached through static calls and is not tied to a test. Clearing the
        // entry keeps one test's frame maker from serving the next.
        MakerRegistry::RegisterParameterFrame(nullptr);
    }

    // The frame of a new view of that kind, once it has shown itself.
    ParameterFrame* Open(wxDocument* document, int32_t kind, int32_t group = -1) {
        auto* view = new InverterViewParameter(kind, group);
        // The view makes its frame here, not in its constructor, so GetFrame has nothing to give
        // before this call.
        view->OnCreate(document, 0);
        // Entered before the frame is checked, so that CloseViews also disposes of a view whose
        // frame did not come up.
        views.push_back(view);
        auto* frame = dynamic_cast<ParameterFrame*>(view->GetFrame());
        EXPECT_NE(frame, nullptr);
        if (frame) {
            // The frame finishes setting itself up from the event loop after it was built. Rows,
            // menus and tools are to be read only once the pending flag is gone, which is why
            // tests go through Open and do not build the frame themselves.
            EXPECT_TRUE(guitest::WaitFor([&] { return !frame->IsInitializationPending() && frame->IsShown(); }));
        }
        return frame;
    }
    // Closes every view this test opened (their frames go with them).
    void CloseViews() {
        // A view that refuses to close is not deleted, since its frame would still refer to it.
        // Close(true) asks the view to take its window along.
        for (wxView* view : views)
            if (view->Close(true))
                delete view;
        // Emptied so that the call in TearDown does not touch views that the test has already
        // closed and deleted.
        views.clear();
        // Top-level windows are deleted from the event loop, so the frames need this turn to go.
        guitest::Yield();
    }
    // A missing tool bar counts as a missing tool, so this can be asked of a frame without a bar.
    // A test that expects false should check the bar itself if it matters.
    static bool HasTool(wxToolBar* bar, int id) { return bar && bar->FindById(id) != nullptr; }
    static bool HasMenu(ParameterFrame* frame, const wxString& title) {
        wxMenuBar* bar = frame->GetMenuBar();
        return bar && bar->FindMenu(title) != wxNOT_FOUND;
    }
    static int ConnectionState(ParameterFrame* frame) {
        // The result is -1 both when the frame has no status bar and when its bar is of another
        // class.
        auto* status = dynamic_cast<mvx::StatusBar*>(frame->GetStatusBar());
        return status ? status->GetConnectionState() : -1;
    }

    // Views that Open made and CloseViews has not yet disposed of, in the order of opening.
    std::vector<wxView*> views;
};

// A device document of the demonstration file's copy: a file, no drive.
class ParameterFrameOnFile : public KestroFrameTest, public FrameMixin {
protected:
    void SetUp() override {
        KestroFrameTest::SetUp();
        SetProgramDirOverride(KESTRO_BIN_DIR);
        // An empty folder, so a frame finds no manuals and makes no Help menu unless a test puts
        // files here before opening the frame.
        manualsDir = testenv::MakeTempDir();
        SetManualsDirOverride(wxString::FromUTF8(manualsDir));
        Install();
        // The copy gets a folder of its own, apart from the manuals folder, so that saving it
        // cannot add to what the frame finds there.
        copy = wxString::FromUTF8(testenv::MakeTempDir() + "/drive.kst");
        ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
        KestroDeviceDocument* opened = NewDocument<KestroDeviceDocument>();
        ASSERT_TRUE(opened->OnOpenDocument(copy));
        // The tests of this class rely on a plain file: with a device port the frames would offer
        // transfers as well.
        ASSERT_FALSE(opened->HasDevicePort());
        // Opening may have shown messages. They are dropped so that the tests can count just those
        // they cause themselves.
        Shown().clear();
    }
    void TearDown() override {
        // The views go first, while the registry entry, the folder overrides and the document they
        // use are still in place. The rest of the set-up is then undone in reverse order.
        CloseViews();
        Uninstall();
        SetManualsDirOverride(wxString());
        SetProgramDirOverride(wxString());
        KestroFrameTest::TearDown();
    }
    // The demonstration file keeps its parameters in one filter group; the
    // first few move to a group of their own, as a drive's would lie.
    int32_t SomeSmallerGroup() {
        constexpr int32_t kGroup = 1;
        InverterParameterObjectVector* vector = document->GetParameterVector();
        int moved = 0;
        for (size_t i = 0; i < vector->GetCount() && moved < 10; ++i) {
            const uint32_t id = vector->GetAt(i)->GetId();
            // The upper 16 bits of an id tell parameters from MMI entries: 0x20009 >> 16 is 2 and
            // is taken, 0xE0005 >> 16 is 14 and is passed over. Unreadable parameters are passed
            // over too, as moving them might not add a row.
            if (id >> 16 == 2 && document->CanReadParameter(id)) {
                vector->SetProperty(id, prop::kFilterGroup, mv::Value(kGroup));
                // The move is part of the preparation and must not look like an unsaved change of
                // the parameter.
                vector->MarkClean(id);
                ++moved;
            }
        }
        // With 10 rows in the group and 200 in all, 10 < 200 gives group 1. If the group is not
        // smaller than the whole, the answer is -1, and the callers stop there because narrowing
        // could not be seen.
        return EditorRowCount(document.get(), kGroup) < EditorRowCount(document.get(), -1) ? kGroup : -1;
    }
    static void ChooseGroup(ParameterFrame* frame, int32_t group) {
        mvx::ComboBox* selector = frame->GetGroupSelector();
        // A failed ASSERT leaves only this helper and not the calling test, which then goes on to
        // its own checks.
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(selector->SelectValue(group));
        // The event is made by hand after the selection is set, so the handler finds the same
        // choice in the event's index and in the control.
        wxCommandEvent chosen(wxEVT_COMBOBOX, selector->GetId());
        chosen.SetEventObject(selector);
        chosen.SetInt(selector->GetSelection());
        selector->GetEventHandler()->ProcessEvent(chosen);
    }

    std::string manualsDir;
    wxString copy;
};

TEST_F(ParameterFrameOnFile, EachKindHasItsWindowNameTitleAndColumns) {
    // The second value column is expected only where the document lets a data set be selected. It
    // stands between "value" and "status", because the lists are compared in order.
    const bool sets = document->IsDataSetSelectEnabled();
    std::vector<wxString> values = {"kestro_id", "label", "value"};
    if (sets)
        values.push_back("value_2");
    values.push_back("status");
    struct Case {
        int32_t kind;
        const char* name;
        const char* title;
        std::vector<wxString> keys;
    };
    // At the user's level: the administration kinds show what this level
    // may see of them.
    const Case cases[] = {
        {ParameterFrame::ParValue, "ParValue", "Parameter", values},
        {ParameterFrame::ParAdmin, "ParAdmin", "Parameter Administration",
         {"kestro_id", "label", "pwl_rd", "pwl_wr", "status", "limit_lo", "limit_hi", "value", "value_2"}},
        {ParameterFrame::ParSelect, "ParSelect", "Parameter", values},
        {ParameterFrame::MMIAdmin, "MMIAdmin", "MMI Administration", {"index", "label", "group", "pwl_rd"}},
    };
    for (const Case& c : cases) {
        ParameterFrame* frame = Open(document.get(), c.kind);
        ASSERT_NE(frame, nullptr) << c.name;
        EXPECT_EQ(frame->GetName(), c.name);
        EXPECT_EQ(frame->GetTitleText(), c.title);
        // The kind's title sits between the two separators, as in "name - Parameter : program".
        // Checking them as one piece also catches a title that lost its document or program part.
        EXPECT_TRUE(frame->GetLabel().Contains(wxString(" - ") + c.title + " : ")) << frame->GetLabel();
        EXPECT_EQ(ColumnKeysOf(frame->GetGrid()), c.keys) << c.name;
        // The grid's own column count is checked beside the key list, since the list alone would
        // not show that the grid was given a different number of columns.
        EXPECT_EQ(frame->GetGrid()->GetNumberCols(), static_cast<int>(c.keys.size())) << c.name;
        // Closed within the loop, so that each kind opens with no other frame of the editor
        // around.
        CloseViews();
    }
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

TEST_F(ParameterFrameOnFile, NewFrameGivesTheKeyboardToItsGrid) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    // The toolkit reports a focused window only while one of its windows is active, so the frame
    // is brought to the front before the focus is looked at.
    frame->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 10000)) << "the frame did not come to the front";
    EXPECT_TRUE(guitest::WaitFor([&] {
        // A grid passes the keyboard on to its inner cell window, so either of the two counts as
        // the grid having it.
        wxWindow* focus = wxWindow::FindFocus();
        return focus == frame->GetGrid() || focus == frame->GetGrid()->GetGridWindow();
    }));
}

TEST_F(ParameterFrameOnFile, OpensInsideTheScreenBesideAMainWindowAtItsEdge) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    // Only 150 by 120 pixels are left to the right and below. On an area ending at (1919, 1079)
    // the main window moves to (1769, 959), so an editor placed beside it without correction would
    // reach past the screen.
    const wxPoint corner(area.GetRight() - 150, area.GetBottom() - 120);
    frame->Move(corner);
    // The window manager carries out the move in its own time. Opening the editor earlier could
    // place it by the main window's old position.
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->GetPosition() == corner; }));
    ParameterFrame* opened = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(area.Contains(opened->GetRect()))
        << opened->GetRect().x << "," << opened->GetRect().y << " " << opened->GetRect().width << "x"
        << opened->GetRect().height;
    // Where the window manager put it once shown, too.
    guitest::Yield();
    EXPECT_TRUE(area.Contains(opened->GetScreenRect()));
}

TEST_F(ParameterFrameOnFile, ValueFrameOfAFileHasNoDeviceParts) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    // The expected number comes from the document, so the test holds for whatever the
    // demonstration file contains. The next check makes sure that two empty lists do not pass as
    // equal.
    EXPECT_EQ(static_cast<size_t>(frame->GetGrid()->GetNumberRows()), EditorRowCount(document.get(), -1));
    EXPECT_GT(frame->GetGrid()->GetNumberRows(), 0);
    EXPECT_TRUE(HasMenu(frame, "&Parameter"));
    EXPECT_FALSE(HasMenu(frame, "&Device"));
    // No manuals: no Help menu.
    EXPECT_FALSE(HasMenu(frame, "&Help"));
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(HasTool(bar, wxID_SAVE));
    EXPECT_TRUE(HasTool(bar, ParameterFrame::ID_EXPORT));
    EXPECT_FALSE(HasTool(bar, ParameterFrame::ID_READ_FROM_DEVICE));
    EXPECT_FALSE(HasTool(bar, ParameterFrame::ID_WRITE_TO_DEVICE));
    EXPECT_EQ(frame->GetAutoWriteCheckBox(), nullptr);
    EXPECT_NE(frame->GetGroupSelector(), nullptr);
    EXPECT_EQ(ConnectionState(frame), mvx::StatusBar::NoDevice);
    wxMenuBar* menus = frame->GetMenuBar();
    // The ids come from two different enums. The casts give the list a single element type,
    // without which the loop does not compile.
    for (int id : {int(wxID_SAVE), int(wxID_SAVEAS), int(ParameterFrame::ID_EXPORT), int(wxID_EXIT)})
        EXPECT_NE(menus->FindItem(id), nullptr) << id;
    EXPECT_EQ(menus->FindItem(ParameterFrame::ID_NEW_ENTRY), nullptr);
}

TEST_F(ParameterFrameOnFile, SaveGoesToTheDocumentUnlessItIsOpenForViewingOnly) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    // With the file gone, its presence after the command proves that the save really wrote it.
    ASSERT_TRUE(wxRemoveFile(copy));
    // The toolkit's Save does nothing for a document that is unchanged and already saved, so the
    // change mark is needed for a write.
    document->Modify(true);
    wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
    frame->ProcessWindowEvent(save);
    EXPECT_TRUE(wxFileExists(copy));
    EXPECT_FALSE(document->IsModified());

    document->SetSaveAllowed(false);
    document->SetSaveAsAllowed(false);
    // Runs the update handlers now instead of at the next idle moment, so the tool's state can be
    // checked straight away.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(frame->GetToolBar()->GetToolEnabled(wxID_SAVE));
    ASSERT_TRUE(wxRemoveFile(copy));
    document->Modify(true);
    // The command is sent past the disabled tool. It is therefore the frame's handler that has to
    // refuse, as it must for a shortcut or any other sender.
    frame->ProcessWindowEvent(save);
    EXPECT_FALSE(wxFileExists(copy));
}

// In the program's update-UI mode only the windows that ask get update-UI
// events; the frame's save tool still follows the document's permission.
TEST_F(ParameterFrameOnFile, InTheProgramsUpdateUiModeTheSaveToolFollowsThePermission) {
    // The mode is a static setting of the toolkit and applies to every window in the process.
    mvx::SendUpdateUiOnlyWhereAsked();
    struct Restore {
        // Runs on every way out, including a failed ASSERT, which returns from the middle of the
        // test. Otherwise later tests would run in the restricted mode.
        ~Restore() { wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_ALL); }
    } restore;
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetToolBar(), nullptr);
    document->SetSaveAllowed(true);
    // Nothing calls UpdateWindowUI here, unlike in the save test: the tool has to follow through
    // ordinary idle processing alone.
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->GetToolBar()->GetToolEnabled(wxID_SAVE); }));
    document->SetSaveAllowed(false);
    document->SetSaveAsAllowed(false);
    EXPECT_TRUE(guitest::WaitFor([&] { return !frame->GetToolBar()->GetToolEnabled(wxID_SAVE); }));
    // Once per idle moment: the frame updates its tool bar's tools itself.
    int saveUpdates = 0;
    frame->GetToolBar()->Bind(
        wxEVT_UPDATE_UI,
        [&saveUpdates](wxUpdateUIEvent& event) {
            ++saveUpdates;
            // Passes the event on. Without Skip this counter would keep it from the handler that
            // sets the tool's state.
            event.Skip();
        },
        wxID_SAVE);
    // One idle round, run by hand, gives a countable number. A count of 0 would mean that the tool
    // is never updated in this mode, 2 that two senders update it in the same round.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(saveUpdates, 1);
}

TEST_F(ParameterFrameOnFile, SelectionFrameShowsItsGivenGroupWithoutToolOrFileMenu) {
    const int32_t group = SomeSmallerGroup();
    ASSERT_NE(group, -1);
    // Whatever the last selection frame showed.
    Config()->Write("/LastRun/WndParSelect/ComboSelected", 12345L);
    // The group given at opening has to win over the stored 12345, which is no group of this file.
    // Taking the stored one would show in the filter group and the row count below.
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParSelect, group);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    // The frame does have a menu bar, only without menus, so GetMenuBar can be used without a null
    // check here.
    EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 0u);
    EXPECT_EQ(frame->GetFilterGroup(), group);
    EXPECT_EQ(static_cast<size_t>(frame->GetGrid()->GetNumberRows()), EditorRowCount(document.get(), group));
}

TEST_F(ParameterFrameOnFile, GroupSelectorNarrowsTheRowsAndTheNextFrameShowsTheSameGroup) {
    const int32_t group = SomeSmallerGroup();
    ASSERT_NE(group, -1);
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    const int all = frame->GetGrid()->GetNumberRows();
    ChooseGroup(frame, group);
    EXPECT_EQ(frame->GetFilterGroup(), group);
    const int narrowed = frame->GetGrid()->GetNumberRows();
    EXPECT_LT(narrowed, all);
    // Fewer rows alone could also come from a wrong filter, so the number is compared with the
    // document's own count for the group.
    EXPECT_EQ(static_cast<size_t>(narrowed), EditorRowCount(document.get(), group));

    // The first frame must be gone before the second opens, so that the second can learn the group
    // only from the configuration.
    CloseViews();
    long stored = 0;
    EXPECT_TRUE(Config()->Read("/LastRun/WndParValue/ComboSelected", &stored));
    EXPECT_EQ(stored, group);
    frame = Open(document.get(), ParameterFrame::ParValue);
    // The filter, the selector and the rows are each checked below: a frame that restored just the
    // selector would show a group's name over all the parameters.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFilterGroup(), group);
    EXPECT_EQ(frame->GetGroupSelector()->GetSelectedValue(), group);
    EXPECT_EQ(frame->GetGrid()->GetNumberRows(), narrowed);
}

TEST_F(ParameterFrameOnFile, StoredGroupThatIsGoneShowsAllParameters) {
    // 12345 is no filter group of the document. Keeping it would leave an empty grid, so the frame
    // has to fall back to -1 in the filter and in the selector alike.
    Config()->Write("/LastRun/WndParValue/ComboSelected", 12345L);
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFilterGroup(), -1);
    EXPECT_EQ(frame->GetGroupSelector()->GetSelectedValue(), -1);
    EXPECT_EQ(static_cast<size_t>(frame->GetGrid()->GetNumberRows()), EditorRowCount(document.get(), -1));
}

TEST_F(ParameterFrameOnFile, CompareValuesOfTheDocumentRefreshTheGrid) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetGrid()->FindColumn("compare_value"), -1);
    // Compared with itself: every parameter gets a compare value, and the
    // document tells its views.
    document->SetCompareValues(*document->GetParameterVector());
    // The view is told through the event loop, so the new column is waited for.
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->GetGrid()->FindColumn("compare_value") >= 0; }));
    // The compare column takes the place of the status column: the two are not shown side by side,
    // and an unchanged number of columns would not reveal the switch.
    EXPECT_EQ(frame->GetGrid()->FindColumn("status"), -1);
    document->ClearCompareValues();
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->GetGrid()->FindColumn("compare_value") == -1; }));
}

// A value frame opened for a compared document, first without a stored
// size and then at the size the user left it: the first grows until the
// value and compare columns are in view, the second keeps the user's width.
TEST_F(ParameterFrameOnFile, AFirstValueFrameShowsItsValueAndCompareColumns) {
    // Set before the frame opens, because the test is about the width chosen at opening and not
    // about a column added later.
    document->SetCompareValues(*document->GetParameterVector());
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    ParameterGrid* grid = frame->GetGrid();
    ASSERT_GE(grid->FindColumn("compare_value"), 0);
    // GetFromWindow gives -1 for a window that is on no display. The max turns this into 0, the
    // first display, before the cast could make a huge index of it.
    const wxRect area = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(frame)))).GetClientArea();
    // On a narrower screen the frame could not grow far enough, and the wait below would fail for
    // a reason that has nothing to do with the frame.
    ASSERT_GT(area.width, 1000) << "the screen is too small to show the columns";
    // Adds up the row labels and all columns. Labels of 60 and columns of 100, 200 and 120 end at
    // 480, which must not exceed the client width. Otherwise the last column could be reached only
    // by scrolling.
    ASSERT_TRUE(guitest::WaitFor([&] {
        int right = grid->GetRowLabelSize();
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            right += grid->GetColSize(c);
        return right <= grid->GetClientSize().x;
    })) << "the last column lies beyond the grid's " << grid->GetClientSize().x << " pixels";
    EXPECT_TRUE(area.Contains(frame->GetScreenRect()));
    // Kept for the end of the test, where the second frame must be narrower than this although it
    // has the same columns.
    const int widened = frame->GetSize().x;
    CloseViews();

    // Written after the first frame has closed, since a closing frame may store its own place
    // under the same keys. Only the first pair names its type; the others take it from the list.
    for (const auto& [key, value] : {std::pair{"XPosition", 40L}, {"YPosition", 40L}, {"Width", 500L}, {"Height", 500L}})
        Config()->Write(wxString("/LastRun/WndParValue/") + key, value);
    frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    guitest::Yield();
    // The window manager may add a pixel or two of its own.
    EXPECT_NEAR(frame->GetSize().x, 500, 4) << "the user's width was not kept";
    EXPECT_LT(frame->GetSize().x, widened);
}

TEST_F(ParameterFrameOnFile, AdministrationOffersNewEntriesOnlyToTheDeveloper) {
    for (int32_t kind : {ParameterFrame::ParAdmin, ParameterFrame::MMIAdmin}) {
        // The level is set before the frame is opened, and each level gets a frame of its own,
        // because the menus are looked at as they were made at opening.
        KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
        ParameterFrame* frame = Open(document.get(), kind);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetMenuBar()->FindItem(ParameterFrame::ID_NEW_ENTRY), nullptr) << kind;
        EXPECT_EQ(frame->GetMenuBar()->FindItem(ParameterFrame::ID_IMPORT_CONFIG_FILE), nullptr) << kind;
        // Closed before the level changes, so that the frame opened next is the only one and was
        // made entirely at the developer's level.
        CloseViews();
        KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
        frame = Open(document.get(), kind);
        ASSERT_NE(frame, nullptr);
        wxMenuItem* item = frame->GetMenuBar()->FindItem(ParameterFrame::ID_NEW_ENTRY);
        ASSERT_NE(item, nullptr) << kind;
        // The label depends on the kind as well as on the level, so a menu shared by the two
        // administration frames would fail here.
        EXPECT_EQ(item->GetItemLabel(), kind == ParameterFrame::MMIAdmin ? "&New MMI-Entry" : "&New Parameter");
        EXPECT_NE(frame->GetMenuBar()->FindItem(ParameterFrame::ID_IMPORT_CONFIG_FILE), nullptr) << kind;
        EXPECT_TRUE(HasMenu(frame, kind == ParameterFrame::MMIAdmin ? "&MMI Administration"
                                                                     : "&Parameter Administration"));
        CloseViews();
    }
}

TEST_F(ParameterFrameOnFile, NewEntryIndexIsCheckedBeforeTheEntryIsMade) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    struct Case {
        int32_t kind;
        const char* text;
        const char* error;  // empty: the entry is made
    };
    // The drive keeps MMI records 0 to 1023 and parameters 0 to 480.
    const Case cases[] = {
        {ParameterFrame::MMIAdmin, "1024", "E503"}, {ParameterFrame::MMIAdmin, "abc", "E501"},
        {ParameterFrame::MMIAdmin, "-1", "E503"},   {ParameterFrame::MMIAdmin, "", "E501"},
        {ParameterFrame::MMIAdmin, "12x", "E501"},  {ParameterFrame::ParAdmin, "481", "E503"},
        {ParameterFrame::ParAdmin, "1", "E502"},  // the file holds it
    };
    // Three checks can refuse an entry: text that is no whole number gives E501, a number outside
    // the range E503, an index already held E502. "-1" reads as a number and fails on the range,
    // while "12x" already fails as text. The limits 1024 and 481 are each one past the last valid
    // index.
    for (const Case& c : cases) {
        ParameterFrame* frame = Open(document.get(), c.kind);
        ASSERT_NE(frame, nullptr);
        const int rows = frame->GetGrid()->GetNumberRows();
        Shown().clear();
        EXPECT_FALSE(frame->AddNewEntry(c.text)) << c.text;
        ASSERT_EQ(Shown().size(), 1u) << c.text;
        EXPECT_TRUE(Shown()[0].message.StartsWith(c.error)) << c.text << ": " << Shown()[0].message;
        // A refused entry must leave no half-made row behind.
        EXPECT_EQ(frame->GetGrid()->GetNumberRows(), rows) << c.text;
        CloseViews();
    }
}

TEST_F(ParameterFrameOnFile, NewParameterIsMadeFromItsTemplateAndListed) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    // A parameter that the templates know and that the file lacks: the
    // demonstration file holds every one, so one goes first.
    const uint32_t index = 9;
    // Index 9 becomes id 0x20009. Without a template the entry could not be made, so this is
    // settled before the parameter is removed.
    ASSERT_TRUE(document->GetParameterTemplates()->GetTemplateVector().Find(0x20000 + index));
    document->GetParameterVector()->Remove(0x20000 + index);
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParAdmin);
    ASSERT_NE(frame, nullptr);
    const int rows = frame->GetGrid()->GetNumberRows();
    // The text is " 9 ", with a blank on either side as a user might type it, and has to be
    // accepted.
    EXPECT_TRUE(frame->AddNewEntry(wxString::Format(" %u ", index)));
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
    EXPECT_TRUE(document->HasParameter(0x20000 + index));
    EXPECT_EQ(frame->GetGrid()->GetNumberRows(), rows + 1);
    // Rows count from 0, so the old number of rows is the index of the appended one: with 40 rows
    // before, the new entry is row 40 and the count 41.
    EXPECT_EQ(frame->GetGrid()->FindRow(0x20000 + index), rows);
    // Made once: the second time it exists.
    EXPECT_FALSE(frame->AddNewEntry(wxString::Format("%u", index)));
    // Exactly one box in the whole test: the successful call showed none, so nothing had to be
    // cleared before the second.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E502"));
}

TEST_F(ParameterFrameOnFile, ManualsMakeAHelpMenuOfTheirNames) {
    for (const char* name : {"b.pdf", "a.PDF", "notes.txt"})
        wxFFile(wxString::FromUTF8(manualsDir + "/" + name), "w").Write("x");
    // The files have to exist before the frame opens, since it collects the manuals then. Each was
    // closed at the end of its statement, when the temporary file object went.
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(HasMenu(frame, "&Help"));
    // Three files but two manuals: the ending is matched without regard to case, so "a.PDF"
    // counts, and "notes.txt" does not.
    EXPECT_EQ(frame->GetManualList().size(), 2u);
    wxMenuItem* first = frame->GetMenuBar()->FindItem(ParameterFrame::ID_PARAMETER_FIRST_MANUAL);
    ASSERT_NE(first, nullptr);
    // The list is sorted by name: "a.PDF" comes first although "b.pdf" was written before it. Menu
    // ids follow that order, the first manual at the base id and the second at base + 1.
    EXPECT_EQ(first->GetItemLabelText(), "a.PDF");
    EXPECT_NE(frame->GetMenuBar()->FindItem(ParameterFrame::ID_PARAMETER_FIRST_MANUAL + 1), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(ParameterFrame::ID_PARAMETER_FIRST_MANUAL + 2), nullptr);
}

TEST_F(ParameterFrameOnFile, KindOutsideTheTableKeepsItsNameAndReportsTheRefresh) {
    // Built directly and without a view, because the test wants a kind that has no entry in the
    // frame's table. CloseViews knows nothing of it, so the test destroys it itself.
    auto* frame = new ParameterFrame(7, -1, document.get(), nullptr, nullptr, wxString(), wxDefaultPosition,
                                     wxDefaultSize, "frame");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_TRUE(guitest::WaitFor([&] { return !frame->IsInitializationPending(); }));
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(wxID_SAVE), nullptr);
    // Drops whatever the initialization reported, so that the one message counted below comes from
    // the explicit refresh.
    Shown().clear();
    frame->RefreshGrid();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998"));
    EXPECT_TRUE(Shown()[0].message.Contains("value=7"));
    frame->Destroy();
    guitest::Yield();
}

// A configuration list of the administration frames: each case a file's
// lines, the messages the import shows, and the entries it makes.
struct ImportCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<const char*> messages;  // each shown box starts so; "" none
    // To be taken from kFree, as the test looks at no other indices.
    std::vector<uint32_t> created;      // indices made from the file
};

// One data row of the list: the index, then thirteen properties.
std::string Row(const std::string& index, const std::string& lo = "0", const std::string& name = "Imported") {
    // Row("9") gives "9;7;1;1;0;0;3;Imported;Imported user;Hz;0;100;5;6", which is 14 fields. The
    // tests find "Imported" again as def_name, "Hz" as unit and the closing 6 as the value, so
    // changing the order here means changing their checks.
    return index + ";7;1;1;0;0;3;" + name + ";" + name + " user;Hz;" + lo + ";100;5;6";
}

// The first line that marks a list. A first line with as many fields but without "PLK" makes the
// import refuse the file, while a short one is let through.
const std::string kPlk = "PLK config;;;;;;;;;;;;;";

// Imports lists from files that the tests write themselves, into a document from which a few known
// parameters were taken out so that the import can make them again.
class ParameterImport : public ParameterFrameOnFile {
protected:
    void SetUp() override {
        ParameterFrameOnFile::SetUp();
        KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
        // The templates know these; the file holds them, so they go first.
        for (uint32_t index : kFree)
            document->GetParameterVector()->Remove(0x20000 + index);
        dir = testenv::MakeTempDir();
    }
    wxString Write(const std::string& name, const std::string& bytes) {
        const wxString path = wxString::FromUTF8(dir + "/" + name + ".csv");
        // Opened in binary mode, so the bytes reach the file as given: the character-set tests
        // depend on every byte, and the line ends are already in the text.
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
        // Closed before the path is returned, so that the import reads the complete file and not a
        // part still held in a buffer.
        file.Close();
        return path;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string out;
        // Each line gets its end, the last one too. No lines at all give an empty file, which one
        // of the cases needs.
        for (const std::string& line : lines)
            out += line + "\r\n";
        return out;
    }

    // Index 0 is among them so that the tests also prove that the row starting the data never
    // turns into an entry.
    static constexpr uint32_t kFree[] = {0, 9, 10, 11};
    std::string dir;
};

TEST_F(ParameterImport, ListsAreCheckedRowByRowAndGoodRowsBecomeEntries) {
    const ImportCase cases[] = {
        // The row "0" starts the data; the drive has no parameter 0, so the
        // row itself is refused with its line.
        {"good list", {kPlk, "title;;", "header;a;b;c;d;e;f;g;h;i;j;k;l;m", Row("0"), Row("9"), Row("10")},
         {"E602 Invalid index '0' in row '4'"}, {9, 10}},
        {"no PLK line but a short first line", {"title", Row("0"), Row("11")},
         {"E602 Invalid index '0' in row '2'"}, {11}},
        {"too few fields are skipped", {kPlk, Row("0"), "9;7;1;1;0;0;3;x;x;Hz;0;100;5", Row("10")},
         {"E602 Invalid index '0' in row '2'"}, {10}},
        {"bad index and bad number go on",
         {kPlk, Row("0"), Row("70000"), Row("abc"), Row("-1"), Row("0x10"), Row("10H"), Row("9")},
         {"E602 Invalid index '0' in row '2'\nE602 Invalid index '70000' in row '3'\n"
          "E602 Invalid index 'abc' in row '4'\nE602 Invalid index '-1' in row '5'\n"
          "E602 Invalid index '0x10' in row '6'\nE602 Invalid index '10H' in row '7'"},
         {9}},
        {"first line without PLK", {"BAD;;;;;;;;;;;;;", Row("0"), Row("9")}, {"E601 Invalid file format."}, {}},
        {"no start of data", {kPlk, Row("5"), Row("9")}, {"E603 Unable to detect start of data."}, {}},
        {"empty file", {}, {"E603 Unable to detect start of data."}, {}},
    };
    // Rows in the messages are counted from 1 over every line of the file: after the PLK, title
    // and header lines, Row("0") is row 4. Refused rows are gathered into one box, one line each,
    // and the import goes on behind them, so a good row 9 at the end is still made. A row with too
    // few fields is passed over without a message.
    for (const ImportCase& c : cases) {
        ParameterFrame* frame = Open(document.get(), ParameterFrame::ParAdmin);
        ASSERT_NE(frame, nullptr) << c.name;
        Shown().clear();
        frame->ImportFile(Write("list", Join(c.lines)));
        // Stops the test on a wrong count, so that the loop below cannot reach past the boxes that
        // were shown.
        ASSERT_EQ(Shown().size(), c.messages.size()) << c.name << ": " << (Shown().empty() ? wxString() : Shown()[0].message);
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_TRUE(Shown()[i].message.StartsWith(c.messages[i])) << c.name << ": " << Shown()[i].message;
        for (uint32_t index : kFree) {
            const uint32_t id = 0x20000 + index;
            // Both directions are checked: the listed indices must exist, and the other free ones
            // must still be absent.
            const bool made = std::find(c.created.begin(), c.created.end(), index) != c.created.end();
            EXPECT_EQ(document->HasParameter(id), made) << c.name << " " << index;
            if (!made)
                continue;
            EXPECT_EQ(document->GetParameterString(id, "def_name", wxString()), "Imported") << c.name;
            EXPECT_EQ(document->GetParameterString(id, "unit", wxString()), "Hz") << c.name;
            EXPECT_EQ(document->GetParameterValue(id, "value", mv::Value()).ToString(wxString()), "6") << c.name;
            // An imported value counts as a change, so that it takes part in a later save or
            // write.
            EXPECT_TRUE(document->IsPropertyModified(id, "value")) << c.name;
            // Listed once the import refreshed the grid.
            EXPECT_GE(frame->GetGrid()->FindRow(id), 0) << c.name;
            // Puts the document back to its state before the case. An index left in place would be
            // refused as invalid in the next case that lists it.
            document->GetParameterVector()->Remove(id);
        }
        CloseViews();
    }
    // A file that is not there.
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParAdmin);
    Shown().clear();
    // The file was never written, so the import has to report that it cannot open it, in a single
    // box and without going on to the format checks.
    frame->ImportFile(wxString::FromUTF8(dir + "/missing.csv"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E1003 Can not open")) << Shown()[0].message;
}

TEST_F(ParameterImport, TheSameListTwiceChangesNothingTheSecondTime) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParAdmin);
    ASSERT_NE(frame, nullptr);
    // Row 0 only starts the data, so index 9 is the one entry the list can make.
    const wxString path = Write("twice", Join({kPlk, Row("0", "0", "First"), Row("9", "0", "First")}));
    frame->ImportFile(path);
    ASSERT_TRUE(document->HasParameter(0x20009));
    // An edit after the first import makes an overwrite visible: if the second import replaced the
    // entry, the name would be "First" again.
    document->SetParameterProperty(0x20009, "def_name", mv::Value(wxString("Edited")), false, nullptr, 0);
    Shown().clear();
    frame->ImportFile(path);
    ASSERT_EQ(Shown().size(), 1u);
    // Compared whole and not by its start, so a further line would fail. Index 9 is now refused in
    // the same way as index 0, because the document already holds it.
    EXPECT_EQ(Shown()[0].message, "E602 Invalid index '0' in row '2'\nE602 Invalid index '9' in row '3'");
    EXPECT_EQ(document->GetParameterString(0x20009, "def_name", wxString()), "Edited");
}

TEST_F(ParameterImport, TheCharacterSetIsUtf8WhenTheFileSaysOrDecodesSoElseWindows1252) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // "Drehzahl für Öl" with the accented letters in each encoding.
    const std::string cp1252 = "Drehzahl f\xFCr \xD6l \x80";
    // A hex escape takes in every hex digit that follows it. The letters right after the escapes
    // here, r and l, are none; before a letter from a to f the literal would have to be split.
    const std::string utf8 = "Drehzahl f\xC3\xBCr \xC3\x96l \xE2\x82\xAC";
    // The three files differ in their bytes but must all give the same name, which is why a single
    // expected text serves them below.
    const Case cases[] = {
        {"Windows-1252", cp1252},
        {"UTF-8", utf8},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBF" + utf8},
    };
    // Code-page texts whose bytes only look like UTF-8 to a lenient test: an
    // overlong form, a surrogate, a code point above U+10FFFF. Each is read
    // byte by byte, as Windows-1252.
    const struct {
        const char* name;
        std::string bytes;
        // The name expected when every byte is taken as one character of the code page.
        const wchar_t* read;
    } lookalikes[] = {
        {"overlong", "Drehzahl \xE0\x9C\x91", L"Drehzahl \u00E0\u0153\u2018"},
        {"surrogate", "Drehzahl \xED\xA0\x80", L"Drehzahl \u00ED\u00A0\u20AC"},
        {"above U+10FFFF", "Drehzahl \xF4\x90\x80\x80", L"Drehzahl \u00F4\u0090\u20AC\u20AC"},
    };
    // Decoded without strict checks, E0 9C 91 would give U+0711, which needs only two bytes; ED A0
    // 80 would give the surrogate U+D800; F4 90 80 80 would give 0x110000. As code-page text the
    // first is three characters: E0, 9C and 91 become U+00E0, U+0153 and U+2018. Byte 90 has no
    // character in Windows-1252 and is expected back as U+0090.
    for (const auto& c : lookalikes) {
        ParameterFrame* frame = Open(document.get(), ParameterFrame::ParAdmin);
        ASSERT_NE(frame, nullptr);
        Shown().clear();
        frame->ImportFile(Write("charset", Join({kPlk, Row("0"), Row("9", "0", c.bytes)})));
        EXPECT_EQ(document->GetParameterString(0x20009, "def_name", wxString()), wxString(c.read)) << c.name;
        // The document outlives the frame, so index 9 has to be free again before the next text is
        // imported.
        document->GetParameterVector()->Remove(0x20000);
        document->GetParameterVector()->Remove(0x20009);
        CloseViews();
    }
    for (const Case& c : cases) {
        ParameterFrame* frame = Open(document.get(), ParameterFrame::ParAdmin);
        ASSERT_NE(frame, nullptr);
        // rfind from position 0 finds the mark only at the very start, so this is a test for a
        // prefix.
        const std::string bom = std::string(c.bytes).rfind("\xEF\xBB\xBF", 0) == 0 ? "\xEF\xBB\xBF" : "";
        // The mark is three bytes long. It is cut off the name here and put in front of the whole
        // file below, where a byte-order mark belongs.
        const std::string name = bom.empty() ? c.bytes : c.bytes.substr(3);
        Shown().clear();
        // The byte-order mark, where there is one, is no part of the first
        // line's "PLK".
        frame->ImportFile(Write("charset", bom + Join({kPlk, Row("0"), Row("9", "0", name)})));
        // Only row 0 is refused. If the mark stayed on the first line, "PLK" would not be found
        // there and the format message would come instead.
        ASSERT_EQ(Shown().size(), 1u) << c.name;
        EXPECT_EQ(Shown()[0].message, "E602 Invalid index '0' in row '2'") << c.name;
        EXPECT_EQ(document->GetParameterString(0x20009, "def_name", wxString()),
                  wxString(L"Drehzahl f\u00FCr \u00D6l \u20AC")) << c.name;
        document->GetParameterVector()->Remove(0x20000);
        document->GetParameterVector()->Remove(0x20009);
        CloseViews();
    }
}

TEST_F(ParameterImport, AnHmiListSetsItsNumberColumnsAsIntegers) {
    // An MMI index the templates know and the file lacks.
    uint32_t index = 0;
    // Index 0 means "none found yet" throughout the search, so entry 0 itself can never be chosen.
    const auto& templates = document->GetParameterTemplates()->GetTemplateVector();
    for (uint32_t i = 0; i < 1024 && index == 0; ++i)
        if (templates.Find(0xE0000 + i) && !document->HasParameter(0xE0000 + i) && i != 0)
            index = i;
    // Every MMI entry the templates know is already in the file. The first one above 0 is then
    // taken out, so that the import has something to make.
    if (index == 0) {
        for (uint32_t i = 1; i < 1024 && index == 0; ++i)
            if (templates.Find(0xE0000 + i)) {
                document->GetParameterVector()->Remove(0xE0000 + i);
                index = i;
            }
    }
    ASSERT_NE(index, 0u) << "the templates know no MMI entry";
    ParameterFrame* frame = Open(document.get(), ParameterFrame::MMIAdmin);
    ASSERT_NE(frame, nullptr);
    // The last four fields try out the number notations: "0x10" and "10H" are both 16, "#1F" is
    // 31, and "nothing" is no number and becomes 0. The index column is stricter and refuses the
    // first two forms, as the list test shows.
    const std::string row = std::to_string(index) + ";1;1;1;0;0;3;Hmi;Hmi;V;0x10;10H;#1F;nothing";
    Shown().clear();
    // The row with index 0 is needed to start the data; without it the import would not get as far
    // as the row under test.
    frame->ImportFile(Write("hmi", Join({kPlk, "0;1;1;1;0;0;3;x;x;V;0;0;0;0", row})));
    const uint32_t id = 0xE0000 + index;
    ASSERT_TRUE(document->HasParameter(id));
    struct Expect {
        const char* name;
        int32_t value;
    };
    for (const Expect& e : {Expect{"mmi_limit_lo", 16}, Expect{"mmi_limit_hi", 16}, Expect{"mmi_value_def", 31},
                            Expect{"mmi_value", 0}}) {
        const mv::Value value = document->GetParameterValue(id, e.name, mv::Value());
        // A number, in the integer type the entry's definition gives.
        EXPECT_TRUE(value.GetType() == mv::TypeLong || value.GetType() == mv::TypeULong) << e.name;
        // The default of -1 is none of the expected values, so a property that was not set cannot
        // pass, not even where 0 is expected.
        EXPECT_EQ(document->GetParameterInt(id, e.name, -1), e.value) << e.name;
    }
    EXPECT_EQ(document->GetParameterString(id, "unit", wxString()), "V");
}

// A connected document of no family the program knows: the family rules
// of the administration frame.
class ParameterFrameOtherFamily : public doctest::DocumentTest, public FrameMixin {
protected:
    class AnchorView : public wxView {
    public:
        // wxView leaves OnDraw abstract, so a view must define it even if it has nothing to draw.
        void OnDraw(wxDC*) override {}
    };
    void SetUp() override {
        DocumentTest::SetUp();
        SetProgramDirOverride(KESTRO_BIN_DIR);
        SetManualsDirOverride(wxString::FromUTF8(testenv::MakeTempDir()));
        Install();
        // The toolkit deletes a document with its last view; this one keeps
        // it while the frames come and go.
        document = new doctest::TestDocument;
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        // No drive is behind the port. This flag makes the document count as connected, so the
        // frames build their device parts; the next one takes it out of the main family.
        document->threadOpen = true;
        document->kestro = false;
        anchor = new AnchorView;
        // Attaching the view also enters it in the document's list of views, so this has to happen
        // before the first frame opens and closes.
        anchor->SetDocument(document);
    }
    void TearDown() override {
        CloseViews();
        // Has to come before the anchor goes: deleting the last view deletes the document, and the
        // pointer must not be used after that.
        document->threadOpen = false;
        delete anchor;
        Uninstall();
        SetManualsDirOverride(wxString());
        SetProgramDirOverride(wxString());
        DocumentTest::TearDown();
    }
    // Not owned here: it lives as long as the anchor is attached to it.
    doctest::TestDocument* document = nullptr;
    wxView* anchor = nullptr;
};

TEST_F(ParameterFrameOtherFamily, AdministrationHasNoTransfersAndIndexesStayInTheirGroup) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    ASSERT_TRUE(document->HasDevicePort());
    ParameterFrame* frame = Open(document, ParameterFrame::ParAdmin);
    ASSERT_NE(frame, nullptr);
    // The main family's administration frame offers a transfer pair. The connection is open here
    // as well, so only the family can be the reason that it is absent.
    EXPECT_FALSE(HasMenu(frame, "&Device"));
    EXPECT_FALSE(HasTool(frame->GetToolBar(), ParameterFrame::ID_READ_FROM_DEVICE));
    EXPECT_FALSE(HasTool(frame->GetToolBar(), ParameterFrame::ID_WRITE_TO_DEVICE));
    EXPECT_NE(frame->GetMenuBar()->FindItem(ParameterFrame::ID_NEW_ENTRY), nullptr);
    EXPECT_EQ(ConnectionState(frame), mvx::StatusBar::Connected);
    // No family limit, but an index the parameter's id cannot hold would
    // name another parameter.
    for (const char* text : {"65536", "70000", "-1"}) {
        // Cleared on each round, so that the count of 1 stands for this text alone.
        Shown().clear();
        EXPECT_FALSE(frame->AddNewEntry(text)) << text;
        ASSERT_EQ(Shown().size(), 1u) << text;
        EXPECT_TRUE(Shown()[0].message.StartsWith("E503")) << text;
    }
    // 70000 is 0x11170. Cut to the 16 bits that an id has for the index, it is 0x1170, and the id
    // would be 0x21170, which is the parameter index 4464 stands for. In the same way 65536 would
    // end up as index 0.
    EXPECT_FALSE(document->HasParameter(0x21170));
    // The value frame of any family writes and reads.
    ParameterFrame* values = Open(document, ParameterFrame::ParValue);
    ASSERT_NE(values, nullptr);
    EXPECT_TRUE(HasTool(values->GetToolBar(), ParameterFrame::ID_READ_FROM_DEVICE));
    EXPECT_NE(values->GetAutoWriteCheckBox(), nullptr);
}

// The same frames on a drive connected through the peer.
class ParameterFramePeer : public KestroPeerTest, public FrameMixin {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        // A skip in the base class returns only from the base SetUp. Without this check the set-up
        // would go on without a peer.
        if (IsSkipped())
            return;
        SetProgramDirOverride(KESTRO_BIN_DIR);
        SetManualsDirOverride(wxString::FromUTF8(testenv::MakeTempDir()));
        Install();
        OpenDocument();
        // The first read has to be over before a test starts. Requests that are still arriving
        // would otherwise mix with those the tests count.
        ASSERT_TRUE(WaitUntilRead());
        ASSERT_TRUE(Shown().empty()) << Shown().front().message;
    }
    void TearDown() override {
        // TearDown runs after a skip as well. The list of views is then empty and the overrides
        // are merely reset, so nothing here depends on a finished set-up.
        CloseViews();
        Uninstall();
        SetManualsDirOverride(wxString());
        SetProgramDirOverride(wxString());
        KestroPeerTest::TearDown();
    }
    // Counts every such request since the peer began to record, so a test takes the number before
    // its action and compares the difference.
    size_t ParameterWrites() const { return CountRequests(kWriteTable, kParameterTable); }
    size_t ParameterReads() const { return CountRequests(kReadTable, kParameterTable); }
    static void Command(ParameterFrame* frame, int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        // Goes straight to the frame's handler and returns when the handler is done, with no need
        // for an open menu or a mouse.
        frame->ProcessWindowEvent(command);
    }

    static constexpr uint8_t kParameterTable = 9;
};

TEST_F(ParameterFramePeer, ValueFrameOfADriveOffersItsTransfers) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ConnectionState(frame), mvx::StatusBar::Connected);
    EXPECT_TRUE(HasMenu(frame, "&Device"));
    wxToolBar* bar = frame->GetToolBar();
    EXPECT_TRUE(HasTool(bar, ParameterFrame::ID_READ_FROM_DEVICE));
    EXPECT_TRUE(HasTool(bar, ParameterFrame::ID_WRITE_TO_DEVICE));
    EXPECT_TRUE(bar->GetToolEnabled(ParameterFrame::ID_READ_FROM_DEVICE));
    ASSERT_NE(frame->GetAutoWriteCheckBox(), nullptr);
    // The box and the menu item show the same flag of the document. Comparing both with the
    // document, and not with a fixed value, keeps the test independent of the initial setting.
    EXPECT_EQ(frame->GetAutoWriteCheckBox()->GetValue(), document->GetAutoWrite());
    EXPECT_EQ(frame->GetMenuBar()->IsChecked(ParameterFrame::ID_AUTO_WRITE), document->GetAutoWrite());
    EXPECT_EQ(static_cast<size_t>(frame->GetGrid()->GetNumberRows()), EditorRowCount(document.get(), -1));
    // The administration frame of the main family offers its own pair.
    ParameterFrame* admin = Open(document.get(), ParameterFrame::ParAdmin);
    ASSERT_NE(admin, nullptr);
    EXPECT_TRUE(HasTool(admin->GetToolBar(), ParameterFrame::ID_READ_FROM_DEVICE));
    EXPECT_EQ(admin->GetMenuBar()->GetLabel(ParameterFrame::ID_READ_FROM_DEVICE), "&Read");
    // The automatic write belongs to the value frame; the administration frame has the transfers
    // without the box.
    EXPECT_EQ(admin->GetAutoWriteCheckBox(), nullptr);
}

TEST_F(ParameterFramePeer, ReadAsksTheDriveForItsParametersAgain) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    const size_t reads = peer->Requests().size();
    Command(frame, ParameterFrame::ID_READ_FROM_DEVICE);
    // No wait stands between the command and this check, so the requests must have gone out before
    // the command returned. More than ten are asked for because one or two might be the regular
    // reading of the drive's state.
    EXPECT_GT(peer->Requests().size(), reads + 10);
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
    EXPECT_EQ(static_cast<size_t>(frame->GetGrid()->GetNumberRows()), EditorRowCount(document.get(), -1));
}

TEST_F(ParameterFramePeer, WriteSendsTheChangedValues) {
    // Switched off so that the value changed below stays in the document until the write command
    // sends it.
    document->SetAutoWrite(false);
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(document->SetParameterProperty(0x20009, prop::kValue, mv::Value(8.0), false, nullptr, 0), 0);
    // Taken after the change and right before the command, so the difference belongs to the
    // command alone.
    const size_t writes = ParameterWrites();
    Command(frame, ParameterFrame::ID_WRITE_TO_DEVICE);
    // One changed value makes exactly one write. A larger difference would mean that unchanged
    // parameters are sent too.
    EXPECT_EQ(ParameterWrites(), writes + 1);
    EXPECT_TRUE(guitest::WaitFor([&] { return !document->HasModifiedValues(); }));
}

TEST_F(ParameterFramePeer, AutoWriteFollowsItsBox) {
    document->SetAutoWrite(false);
    ParameterFrame* frame = Open(document.get(), ParameterFrame::ParValue);
    ASSERT_NE(frame, nullptr);
    wxCheckBox* box = frame->GetAutoWriteCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetValue());
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(ParameterFrame::ID_AUTO_WRITE));
    // Changed while the flag is off, so the value is still waiting when the box is clicked. It is
    // this waiting value that the click must send.
    ASSERT_EQ(document->SetParameterProperty(0x20009, prop::kValue, mv::Value(7.0), false, nullptr, 0), 0);
    const size_t writes = ParameterWrites();

    // Checked by a click: the flag follows and the changed value goes out.
    // In front and active first: a click that reaches the frame before the
    // window manager has brought it up lands on whatever lies above it.
    frame->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 10000)) << "the frame did not come to the front";
    ASSERT_TRUE(mousetest::ClickAt(box, mousetest::Centre(box)));
    EXPECT_TRUE(guitest::WaitFor([&] { return document->GetAutoWrite(); }, 10000)) << "the click missed the box";
    // Waits for exactly one write more. Since the comparison is for equality, a second write would
    // make it fail if it came before the first was noticed.
    EXPECT_TRUE(guitest::WaitFor([&] { return ParameterWrites() == writes + 1; }, 10000));
    EXPECT_TRUE(guitest::WaitFor([&] { return !document->HasModifiedValues(); }));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ParameterFrame::ID_AUTO_WRITE));

    // Unchecked from the menu: only the flag.
    ASSERT_EQ(document->SetParameterProperty(0x20009, prop::kValue, mv::Value(6.0), false, nullptr, 0), 0);
    // Check only moves the mark and sends no event, so the command that a user's click would cause
    // follows by hand.
    frame->GetMenuBar()->Check(ParameterFrame::ID_AUTO_WRITE, false);
    Command(frame, ParameterFrame::ID_AUTO_WRITE);
    EXPECT_FALSE(document->GetAutoWrite());
    EXPECT_TRUE(guitest::WaitFor([&] { return !box->GetValue(); }));
    // Gives a write that should not happen the chance to reach the peer before the count is read.
    guitest::Yield();
    EXPECT_EQ(ParameterWrites(), writes + 1);
    // The value set before the menu command is still waiting: switching the flag off sends nothing
    // and forgets nothing.
    EXPECT_TRUE(document->HasModifiedValues());
}

TEST_F(ParameterFramePeer, MmiFrameReadsTheMmiDataAgain) {
    ParameterFrame* frame = Open(document.get(), ParameterFrame::MMIAdmin);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetMenuBar()->GetLabel(ParameterFrame::ID_READ_FROM_DEVICE), "&Read");
    const size_t requests = peer->Requests().size();
    Command(frame, ParameterFrame::ID_READ_FROM_DEVICE);
    // The read runs on after the command has returned, so the document must report it as under way
    // here. Only afterwards is its end waited for.
    EXPECT_TRUE(document->IsReadingMMIData());
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_GT(peer->Requests().size(), requests);
    mvx::IdList ids;
    document->GetEditorMMIIds(ids, -1, 1);
    // The grid is filled from a notification that follows the read, so its rows may come later
    // than the document's data.
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return static_cast<size_t>(frame->GetGrid()->GetNumberRows()) == ids.size(); }));
}

// The main window's view command on the simulated drive, as the program
// runs it.
class ParameterViewCommand : public doctest::KestroTest, public FrameMixin {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        SetProgramDirOverride(KESTRO_BIN_DIR);
        SetManualsDirOverride(wxString::FromUTF8(testenv::MakeTempDir()));
        Install();
        // The main window shows the program folder's cockpit page, which
        // needs the program's item kinds.
        RegisterControlItems();
        manager = std::make_unique<mvx::DocManager>();
        // The template enters itself in the manager, which owns and deletes it, so no pointer is
        // kept here.
        new KestroDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                              KestroDeviceDocumentClass(), wxCLASSINFO(InverterViewMain));
    }
    void TearDown() override {
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
            // The frames are cut off from the manager first, because they are deleted later from
            // the event loop and must not call on it by then.
            frame->DetachDocManager();
            frame->Destroy();
        }
        // Destroy only schedules the deletion. The document is closed after the frames are gone,
        // so that none of them is left showing a closed document.
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        if (wxDocument* open = manager->GetCurrentDocument()) {
            // Without the change mark, closing has no reason to ask whether to save, a question
            // nobody would answer in a test run.
            open->Modify(false);
            manager->CloseDocument(open, true);
        }
        // The manager goes after its document and before the overrides are lifted, the reverse of
        // the set-up.
        manager.reset();
        Uninstall();
        SetManualsDirOverride(wxString());
        SetProgramDirOverride(wxString());
        KestroTest::TearDown();
    }
    // The shipped simulator file opened as the program opens it, its drive
    // read to the ready state, and the main window showing it.
    ::testing::AssertionResult OpenReadySimulator(InverterDocument*& document, MainFrame*& main) {
        // The silent flag keeps the toolkit from putting up dialogs of its own while it opens the
        // file.
        document = dynamic_cast<InverterDocument*>(manager->CreateDocument(kDemoFile, wxDOC_SILENT));
        const std::vector<mvx::DocFrame*>& frames = mvx::DocFrame::GetFrameList();
        main = frames.empty() ? nullptr : dynamic_cast<MainFrame*>(frames[0]);
        if (!document || !main)
            return ::testing::AssertionFailure() << "no document or no main window";
        // An open connection alone is not enough, as the drive's parameters are still being read
        // at that time. Both conditions have to hold at once.
        if (!guitest::WaitFor(
                [&] { return document->IsConnectionOpen() && document->GetState() == InverterDocument::StateReady; },
                20000))
            return ::testing::AssertionFailure() << "the simulated drive was not read";
        // Returning a result, and not using ASSERT in here, lets the caller's ASSERT_TRUE end the
        // test itself, so that the two out-parameters are never used when null.
        return ::testing::AssertionSuccess();
    }
    // The editor the main window's command opens, once it has shown itself;
    // null, with a failure, when none opens.
    static ParameterFrame* ShowParameters(InverterDocument* document, MainFrame* main) {
        wxCommandEvent command(wxEVT_MENU, MainFrame::ID_SHOW_PARAMETERS);
        main->ProcessWindowEvent(command);
        // The editor is found through the document and not through the command, so this also shows
        // that its view was entered there under this name.
        wxView* view = document->FindView("para");
        auto* frame = view ? dynamic_cast<ParameterFrame*>(view->GetFrame()) : nullptr;
        EXPECT_NE(frame, nullptr) << "no editor";
        if (frame)
            EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsShown() && !frame->IsInitializationPending(); }));
        return frame;
    }

    std::unique_ptr<mvx::DocManager> manager;
};

TEST_F(ParameterViewCommand, OpensTheEditorOnTheSimulatorOnceAndRaisesItAfterwards) {
    auto* document = dynamic_cast<InverterDocument*>(manager->CreateDocument(kDemoFile, wxDOC_SILENT));
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->IsSimulator());
    ASSERT_EQ(mvx::DocFrame::GetFrameList().size(), 1u);
    auto* main = dynamic_cast<MainFrame*>(mvx::DocFrame::GetFrameList()[0]);
    ASSERT_NE(main, nullptr);
    // The simulated drive connects in the background. The connection state checked further down
    // depends on this having happened.
    EXPECT_TRUE(guitest::WaitFor([&] { return document->IsConnectionOpen(); }));

    ParameterFrame* frame = ShowParameters(document, main);
    ASSERT_NE(frame, nullptr);
    wxView* view = document->FindView("para");
    EXPECT_EQ(frame->GetKind(), ParameterFrame::ParValue);
    EXPECT_EQ(frame->GetParent(), main);
    EXPECT_EQ(static_cast<size_t>(frame->GetGrid()->GetNumberRows()), EditorRowCount(document, -1));
    EXPECT_GT(frame->GetGrid()->GetNumberRows(), 0);
    EXPECT_EQ(ConnectionState(frame), mvx::StatusBar::Connected);

    // The main window in front, and the editor stays behind it; the
    // command then brings the open editor up again.
    main->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return main->IsActive(); }, 10000)) << "the main window stayed behind";
    // An unchanged number of views, together with the same view object below, shows that the
    // second command used the open editor and made no other.
    const size_t viewCount = document->GetViews().size();
    wxCommandEvent command(wxEVT_MENU, MainFrame::ID_SHOW_PARAMETERS);
    main->ProcessWindowEvent(command);
    EXPECT_EQ(document->GetViews().size(), viewCount);
    EXPECT_EQ(document->FindView("para"), view);
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 10000)) << "the open editor was not raised";
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

// The toolkit retitled only the main window's view: a change made while the
// editor was open left its title without the mark, a save left the mark.
TEST_F(ParameterViewCommand, TheEditorsTitleBearsTheMarkExactlyWhileTheDocumentHoldsAChange) {
    InverterDocument* document = nullptr;
    MainFrame* main = nullptr;
    // Starts from the ready state, so that the first read of the drive cannot change the document
    // between the title checks.
    ASSERT_TRUE(OpenReadySimulator(document, main));
    ParameterFrame* frame = ShowParameters(document, main);
    ASSERT_NE(frame, nullptr);
    const wxString name = document->GetUserReadableName();
    // Read from the simulated drive, changed by nobody.
    EXPECT_TRUE(frame->GetLabel().StartsWith(name + " - ")) << frame->GetLabel();

    // As a change on a drive marks it.
    document->Modify(true);
    // With a document named "x" the label goes from "x - " to "x* - ". There is no wait, so the
    // title has to change within the Modify call.
    EXPECT_TRUE(frame->GetLabel().StartsWith(name + "* - ")) << frame->GetLabel();
    // As after a save.
    document->Modify(false);
    EXPECT_TRUE(frame->GetLabel().StartsWith(name + " - ")) << frame->GetLabel();
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

// Opened from the main window, looked at while the drive's state is read
// again, and closed, the editor leaves nothing behind, with the theme style
// the program's start installs.
TEST_F(ParameterViewCommand, OpenedAndClosedAgainAndAgainTheEditorKeepsNothing) {
    mvx::SwitchOffThemeFades();
    InverterDocument* document = nullptr;
    MainFrame* main = nullptr;
    ASSERT_TRUE(OpenReadySimulator(document, main));
    // Every cycle ends with the main window active, so the first has to begin that way too.
    ASSERT_TRUE(guitest::WaitFor([&] { return main->IsActive(); }, 10000)) << "the main window stayed behind";
    // The main window reads the drive's state at every refresh.
    doctest::Subscriber stateReads;
    document->Subscribe(&stateReads, wxID_ANY, SPF::Id::kDriveState);
    auto nextStateRead = [&] {
        // Remembers the present count and waits for a higher one: having seen 5, it needs the
        // sixth. A read from before the call therefore does not count.
        const int seen = stateReads.count;
        return guitest::WaitFor([&] { return stateReads.count > seen; }, 10000);
    };
    auto openAndClose = [&] {
        wxCommandEvent command(wxEVT_MENU, MainFrame::ID_SHOW_PARAMETERS);
        main->ProcessWindowEvent(command);
        wxView* view = document->FindView("para");
        // The weak reference turns null when the window is deleted, so it can tell that the frame
        // has gone, where a plain pointer would be left dangling.
        wxWeakRef<wxTopLevelWindow> frame(view ? dynamic_cast<wxTopLevelWindow*>(view->GetFrame()) : nullptr);
        // The order matters: the null check guards the waiting, and the state read comes last, so
        // that it happens with the editor open and in front.
        if (!frame || !guitest::WaitFor([&] { return frame && frame->IsActive(); }, 10000) || !nextStateRead()) {
            ADD_FAILURE() << (!frame ? "no editor" : "the editor stayed behind or the drive was not read");
            return false;
        }
        frame->Close();
        // Close only starts the removal. The cycle is over when the frame is deleted, the main
        // window has the front again and another state read has passed, so that the cycles are
        // measured at the same point.
        if (!guitest::WaitFor([&] { return !frame && main->IsActive(); }, 10000) || !nextStateRead()) {
            ADD_FAILURE() << (frame ? "the editor stayed" : "the main window stayed behind or the drive was not read");
            return false;
        }
        return true;
    };
    // One round before measuring lets everything that is allocated once, at first use, settle.
    // Counted in, it would look like growth.
    ASSERT_TRUE(openAndClose());
    constexpr int kCycles = 12;
    const testenv::HeapGrowth growth = testenv::MeasureHeapGrowth(kCycles, openAndClose);
    document->Unsubscribe(&stateReads);
    // The figures below mean something only if all 12 cycles ran to the end.
    ASSERT_EQ(growth.perCycle.size(), size_t(kCycles));
    std::string listed;
    for (long g : growth.perCycle)
        listed += std::to_string(g) + " ";
    // The median ignores a few cycles with a large allocation and catches a steady loss: it
    // exceeds the limit only if about half of the cycles do.
    EXPECT_LT(growth.Median(), 2048) << "bytes per cycle: " << listed;
    // Less than 1 MB over 50 cycles.
    EXPECT_LT(growth.Total(), (1L << 20) * kCycles / 50) << "bytes per cycle: " << listed;
}

}  // namespace
