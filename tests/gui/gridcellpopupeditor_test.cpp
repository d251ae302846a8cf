/*
 * Tests the popup editors of grid cells from the first key to the stored value. A key typed into
 * the grid, or EnableCellEditControl, opens a popup over the cell; Enter or Tab confirms it and
 * Escape drops the edit. Without a gateway the result goes into the cell's text; with one, the
 * editor reads the cell's properties from it and hands the new value back to it. Input is
 * simulated and asynchronous, so the tests wait for effects such as an open popup or a finished
 * edit, and changed counts the grid's change events to show that an edit is stored once or not at
 * all.
 */
#include "gui/gridcellpopupeditor.h"

#include "choicefixture.h"
#include "core/propertymap.h"

#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/utils.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace mvx;

// Joins the entries of a value_table. As a control character it does not clash with printable text
// in a label.
const wxString kSep(wxChar(0x1F));

// Cell settings from a map, edited values recorded.
class TestGateway : public GridGateway {
public:
    // A clone copies both maps, so a value stored through it does not show up in the original. The
    // tests read the object whose address they gave to the editor.
    GridGateway* Clone() const override { return new TestGateway(*this); }
    bool GetCellProperties(int row, int col, wxGrid*, PropertyMap& properties, PropertyMap::SetMode mode) const override {
        auto it = cells.find({row, col});
        // A cell without an entry reports false and leaves the properties as they were.
        return it != cells.end() && properties.SetAll(it->second, mode);
    }
    bool SetCellValue(int row, int col, wxGrid*, const mv::Value& value) const override {
        written[{row, col}] = value;
        return true;
    }

    bool Has(int row, int col) const { return written.count({row, col}) != 0; }
    // An empty Value stands for a cell never written, where at() would throw.
    mv::Value Written(int row, int col) const { return Has(row, col) ? written.at({row, col}) : mv::Value(); }

    std::map<std::pair<int, int>, PropertyMap> cells;
    // Mutable because SetCellValue is const in the gateway interface.
    mutable std::map<std::pair<int, int>, mv::Value> written;
};

// Adds an 8 by 2 grid to the edit frame and counts its change events. Setting a cell's text from
// code raises no such event, so changed counts edits alone.
class GridEditorTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        grid = new wxGrid(frame->panel, wxID_ANY, wxPoint(10, 10), wxSize(460, 300));
        grid->CreateGrid(8, 2);
        grid->SetColSize(0, 160);
        grid->SetColSize(1, 160);
        grid->Bind(wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& e) {
            ++changed;
            e.Skip();
        });
    }

    // Puts the cursor on the cell and gives the grid the keyboard.
    bool FocusCell(int row, int col) {
        grid->SetGridCursor(row, col);
        grid->SetFocus();
        return guitest::WaitFor([&] { return HasKeyboard(); });
    }

    // The grid passes the focus on to its inner cell window, so either of the two counts as the
    // grid.
    bool HasKeyboard() const {
        wxWindow* focus = wxWindow::FindFocus();
        return focus == grid || focus == grid->GetGridWindow();
    }

    // Types the first key into the grid, which opens the editor's popup,
    // and the rest into the popup's field, then confirms with Enter.
    void TypeIntoCell(int row, int col, const wxString& text) {
        // A failed ASSERT returns from this helper alone, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(FocusCell(row, col));
        sim.Char(text[0]);
        TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
        ASSERT_NE(popup, nullptr);
        // The first key replaces the cell's text: for "2.25" over "1.5" the field holds "2" before
        // ".25" follows.
        ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == text.Left(1); }));
        if (text.length() > 1)
            sim.Text(text.Mid(1).utf8_str());
        ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == text; }));
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(WaitUntilClosed());
        ASSERT_TRUE(guitest::WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
    }

    wxGrid* grid = nullptr;
    int changed = 0;
};

TEST_F(GridEditorTest, EveryTextEditorStoresAChangedCellOnce) {
    // stored is false where the typed text means the same value as the start, and the cell then
    // keeps its old text: "ff" over "FF" is 255 both times. 1.0000000000000002 is the next double
    // after 1, too close to count as a change. 3000000000 and 4000000000 both lie above the signed
    // 32-bit limit, so a signed comparison could miss the change.
    struct Case {
        const char* name;
        std::function<wxGridCellEditor*()> make;
        const char* start;
        const char* typed;
        bool stored;
    } cases[] = {
        {"base", [] { return new GridCellPopupEditor; }, "x", "yz", true},
        {"string", [] { return new GridCellStringPopupEditor; }, "abc", "xyz", true},
        {"string same", [] { return new GridCellStringPopupEditor; }, "abc", "abc", false},
        {"double", [] { return new GridCellDoublePopupEditor; }, "1.5", "2.25", true},
        // Taken by the field whatever the locale, refused by the plain
        // conversion: the edit must still be stored.
        {"double comma", [] { return new GridCellDoublePopupEditor; }, "1.5", "2,5", true},
        {"double within epsilon", [] { return new GridCellDoublePopupEditor; }, "1", "1.0000000000000002", false},
        {"double into empty", [] { return new GridCellDoublePopupEditor; }, "", "4", true},
        {"long", [] { return new GridCellLongPopupEditor; }, "12", "-7", true},
        {"long same", [] { return new GridCellLongPopupEditor; }, "12", "12", false},
        // Both texts read as signed integers are 0: they must still differ.
        {"hex", [] { return new GridCellHexPopupEditor; }, "FF", "1A", true},
        {"hex same", [] { return new GridCellHexPopupEditor; }, "FF", "ff", false},
        {"ulong", [] { return new GridCellULongPopupEditor; }, "3000000000", "4000000000", true},
        {"ulong to zero", [] { return new GridCellULongPopupEditor; }, "3000000000", "0", true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // There are more cases than rows, so the ninth case reuses row 0 with a new text and a new
        // editor.
        const int r = row++ % 8;
        grid->SetCellValue(r, 0, c.start);
        grid->SetCellEditor(r, 0, c.make());
        changed = 0;
        TypeIntoCell(r, 0, c.typed);
        // Without a gateway the cell takes the text as typed, so "2,5" stays with its comma.
        EXPECT_EQ(grid->GetCellValue(r, 0), c.stored ? c.typed : c.start);
        EXPECT_EQ(changed, c.stored ? 1 : 0);
    }
}

// Keys typed before the popup over the cell has the keyboard reach the
// grid: they belong to the popup's field, in their order, and Enter, Tab
// and Escape end the popup, not the grid's edit beneath it.
TEST_F(GridEditorTest, KeysTypedWhileThePopupOpensArriveInOrder) {
    const struct {
        const char* name;
        std::vector<int> keys;
        const char* stored;
    } cases[] = {
        {"number", {'1', '2', '.', '5', WXK_RETURN}, "12.5"},
        {"negative", {'-', '3', '4', '.', '5', WXK_RETURN}, "-34.5"},
        {"backspace", {'2', '3', WXK_BACK, '5', '.', '5', WXK_RETURN}, "25.5"},
        {"tab", {'4', '4', WXK_TAB}, "44"},
        {"escape", {'9', '9', WXK_ESCAPE}, "1.5"},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = row++;
        grid->SetCellValue(r, 0, "1.5");
        grid->SetCellEditor(r, 0, new GridCellDoublePopupEditor);
        ASSERT_TRUE(FocusCell(r, 0));
        changed = 0;
        // All keys go out without waiting for the popup, so some can arrive while it is still
        // opening. "23", backspace and "5.5" must come out as "25.5".
        for (int key : c.keys)
            sim.Char(key);
        ASSERT_TRUE(guitest::WaitFor([&] { return grid->GetCellValue(r, 0) == c.stored && !OpenPopup(); }))
            << grid->GetCellValue(r, 0);
        ASSERT_TRUE(WaitUntilClosed());
        ASSERT_TRUE(guitest::WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
        EXPECT_EQ(grid->GetCellValue(r, 0), c.stored);
        // Escape leaves the start text 1.5, the one case in which no change may be counted.
        EXPECT_EQ(changed, c.stored == wxString("1.5") ? 0 : 1);
    }
}

TEST_F(GridEditorTest, EscapeNeverWritesTheCell) {
    grid->SetCellValue(1, 1, "keep");
    grid->SetCellEditor(1, 1, new GridCellStringPopupEditor);
    ASSERT_TRUE(FocusCell(1, 1));
    sim.Char('z');
    ASSERT_NE(WaitForEditPopup(), nullptr);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    ASSERT_TRUE(guitest::WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
    EXPECT_EQ(grid->GetCellValue(1, 1), "keep");
    EXPECT_EQ(changed, 0);
    // The grid has the keyboard again: the next key starts the next edit.
    EXPECT_TRUE(guitest::WaitFor([&] { return HasKeyboard(); }));
}

TEST_F(GridEditorTest, DestroyingTheGridTakesTheOpenPopupAlong) {
    grid->SetCellValue(0, 0, "5");
    grid->SetCellEditor(0, 0, new GridCellLongPopupEditor);
    ASSERT_TRUE(FocusCell(0, 0));
    sim.Char('7');
    ASSERT_NE(WaitForEditPopup(), nullptr);
    // A child window is deleted at once by Destroy, so the pointer is cleared. The popup is a
    // top-level window of its own and has to go as well.
    grid->Destroy();
    grid = nullptr;
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(changed, 0);
}

TEST_F(GridEditorTest, AKeyTheValidatorRefusesOpensNothing) {
    grid->SetCellValue(0, 0, "5");
    grid->SetCellEditor(0, 0, new GridCellLongPopupEditor);
    ASSERT_TRUE(FocusCell(0, 0));
    // 'q' cannot be part of a whole number, and F4 opens choice cells but not this one.
    sim.Char('q');
    sim.Char(WXK_F4);
    guitest::Yield();
    ASSERT_TRUE(FocusCell(1, 0));  // handled in order: the keys above have been seen
    guitest::Yield();
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
}

TEST_F(GridEditorTest, TheHexEditorTakesUnsignedLimitsAndStoresTheHexNumber) {
    TestGateway gateway;
    PropertyMap& cell = gateway.cells[{2, 0}];
    cell.Set("value", uint32_t(255));
    grid->SetCellEditor(2, 0, new GridCellHexPopupEditor(&gateway));
    ASSERT_TRUE(FocusCell(2, 0));
    sim.Char('1');
    TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    sim.Text("A");
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == "1A"; }));
    sim.Char(WXK_RETURN);
    // Without limits every value is within the range: no error line.
    ASSERT_TRUE(WaitUntilClosed());
    ASSERT_TRUE(gateway.Has(2, 0));
    const mv::Value written = gateway.Written(2, 0);
    EXPECT_EQ(written.GetType(), mv::TypeULong);
    EXPECT_EQ(written.GetULong(0), 0x1Au);  // never the decimal reading 1
    EXPECT_EQ(changed, 1);

    // The number is offered in hex digits and the limits hold.
    cell.Set("limit_lo", uint32_t(0x10));
    cell.Set("limit_hi", uint32_t(0xF0));
    cell.Set("value", uint32_t(0x1A));
    ASSERT_TRUE(FocusCell(2, 0));
    // Opened without a key, so the field shows the stored value instead of a typed character.
    grid->EnableCellEditControl();
    popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetTextField()->GetValue(), "1A");
    // 0xF1 is 241, one above the limit, so Enter shows the error and keeps the popup open.
    popup->GetTextField()->SetValue("F1");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(popup->GetErrorMessage(), "Value too large!");
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    // Still the one change from the first edit: the refused value was not stored.
    EXPECT_EQ(changed, 1);
}

TEST_F(GridEditorTest, TheDoubleEditorStoresTheNumberOfACommaText) {
    TestGateway gateway;
    gateway.cells[{0, 1}].Set("value", 1.5);
    gateway.cells[{0, 1}].Set("unit", "V");
    grid->SetCellEditor(0, 1, new GridCellDoublePopupEditor(&gateway));
    // With a gateway the number is handed over, not the text: the comma is read as the decimal
    // point and 2.5 arrives as a double.
    TypeIntoCell(0, 1, "2,5");
    ASSERT_TRUE(gateway.Has(0, 1));
    const mv::Value written = gateway.Written(0, 1);
    EXPECT_EQ(written.GetType(), mv::TypeDouble);
    EXPECT_DOUBLE_EQ(written.GetDouble(0), 2.5);
}

TEST_F(GridEditorTest, TheULongEditorTellsChangesAbove2147483647) {
    TestGateway gateway;
    gateway.cells[{3, 1}].Set("value", uint32_t(3000000000u));
    grid->SetCellEditor(3, 1, new GridCellULongPopupEditor(&gateway));
    // Both numbers lie above 2147483647. Cut off at that limit they would be equal and the edit
    // would be lost.
    TypeIntoCell(3, 1, "3000000001");
    ASSERT_TRUE(gateway.Has(3, 1));
    EXPECT_EQ(gateway.Written(3, 1).GetULong(0), 3000000001u);
    EXPECT_EQ(gateway.Written(3, 1).GetType(), mv::TypeULong);
}

TEST_F(GridEditorTest, AStringLimitAddsTheMaximumLengthToTheHelpText) {
    TestGateway gateway;
    gateway.cells[{4, 0}].Set("value", "abc");
    // For a string editor the upper limit is a length in characters, not a value.
    gateway.cells[{4, 0}].Set("limit_hi", int32_t(10));
    grid->SetCellEditor(4, 0, new GridCellStringPopupEditor(&gateway));
    ASSERT_TRUE(FocusCell(4, 0));
    grid->EnableCellEditControl();
    TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    std::vector<wxString> lines;
    // Collects the texts without the "!" label and empty ones, which leaves the help lines.
    for (wxWindow* child : popup->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetLabel() != "!" && !text->GetLabel().empty())
            lines.push_back(text->GetLabel());
    EXPECT_EQ(lines, (std::vector<wxString>{"Max length = 10 characters"}));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
}

TEST_F(GridEditorTest, ThePopupLiesOnePixelIntoTheCell) {
    grid->SetCellValue(5, 1, "here");
    grid->SetCellEditor(5, 1, new GridCellStringPopupEditor);
    ASSERT_TRUE(FocusCell(5, 1));
    grid->EnableCellEditControl();
    TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    const wxRect cell = grid->CellToRect(5, 1);
    // CellToRect counts from the grid's origin regardless of scrolling, so the position is first
    // corrected for the scroll offset and then turned into screen coordinates.
    const wxPoint cellOnScreen = grid->GetGridWindow()->ClientToScreen(grid->CalcScrolledPosition(cell.GetPosition()));
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return popup->GetTextField()->GetScreenPosition() == cellOnScreen + wxPoint(1, 1); }))
        << popup->GetTextField()->GetScreenPosition().x << "," << popup->GetTextField()->GetScreenPosition().y
        << " cell " << cellOnScreen.x << "," << cellOnScreen.y;
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
}

// Sets up two choice cells: (1, 0) has a gateway with three numbered entries and the value 1, (2,
// 0) has no gateway and just the text "0".
class GridChoiceEditorTest : public GridEditorTest {
protected:
    void SetUp() override {
        GridEditorTest::SetUp();
        PropertyMap& cell = gateway.cells[{1, 0}];
        cell.Set("value_table", "1:Off" + kSep + "2:On" + kSep + "3:Auto");
        cell.Set("value", int32_t(1));
        grid->SetCellEditor(1, 0, new GridCellChoicePopupEditor(&gateway));
        grid->SetCellEditor(2, 0, new GridCellChoicePopupEditor);
        grid->SetCellValue(2, 0, "0");
    }
    TestGateway gateway;
};

TEST_F(GridChoiceEditorTest, F4OpensWithTheListDroppedAndStoresTheEntryNumber) {
    ASSERT_TRUE(FocusCell(1, 0));
    sim.Char(WXK_F4);
    ChoicePopupWindow* popup = nullptr;
    ASSERT_TRUE(guitest::WaitFor([&] {
        popup = dynamic_cast<ChoicePopupWindow*>(OpenPopup());
        return popup && popup->IsListDropped();
    }));
    // The value 1 selects index 0, so two steps down reach index 2, "3:Auto". The first Enter
    // closes the list and leaves the popup open, the second confirms it. The stored 3 is the
    // number before the colon, not the index.
    sim.Char(WXK_DOWN);
    sim.Char(WXK_DOWN);
    sim.Char(WXK_RETURN);
    ASSERT_EQ(WaitForChoicePopup(), popup);
    EXPECT_EQ(popup->GetList()->GetSelection(), 2);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    ASSERT_TRUE(guitest::WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
    ASSERT_TRUE(gateway.Has(1, 0));
    EXPECT_EQ(gateway.Written(1, 0).GetLong(0), 3);
    EXPECT_EQ(changed, 1);
}

TEST_F(GridChoiceEditorTest, ALetterOpensWithTheListClosedAtTheFirstEntryWithIt) {
    ASSERT_TRUE(FocusCell(1, 0));
    // The entry "2:On" starts with the key and has index 1; Tab confirms it like Enter and stores
    // 2.
    sim.Char('2');
    ChoicePopupWindow* popup = WaitForChoicePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsListDropped());
    EXPECT_EQ(popup->GetList()->GetSelection(), 1);
    sim.Char(WXK_TAB);
    ASSERT_TRUE(WaitUntilClosed());
    ASSERT_TRUE(guitest::WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
    EXPECT_EQ(gateway.Written(1, 0).GetLong(0), 2);
    EXPECT_EQ(changed, 1);
}

TEST_F(GridChoiceEditorTest, ConfirmingTheSameEntryWritesNothing) {
    ASSERT_TRUE(FocusCell(1, 0));
    grid->EnableCellEditControl();
    ASSERT_NE(WaitForChoicePopup(), nullptr);
    // The popup opens on the entry of the current value, so Enter at once brings back 1 and
    // nothing is written.
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    ASSERT_TRUE(guitest::WaitFor([&] { return !grid->IsCellEditControlEnabled(); }));
    EXPECT_TRUE(gateway.written.empty());
    EXPECT_EQ(changed, 0);
}

TEST_F(GridChoiceEditorTest, WithoutAGatewayTheCellTextIsTheValue) {
    ASSERT_TRUE(FocusCell(2, 0));
    grid->EnableCellEditControl();
    ChoicePopupWindow* popup = WaitForChoicePopup();
    ASSERT_NE(popup, nullptr);
    // Neither a list nor a table: the one entry is the value itself.
    EXPECT_EQ(popup->GetList()->GetCount(), 1u);
    EXPECT_EQ(popup->GetList()->GetString(0), "0");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(grid->GetCellValue(2, 0), "0");
    EXPECT_EQ(changed, 0);
}

}  // namespace

namespace {

// Leaves pictures of the grid with a choice cell's popup dropped down and
// with a number cell's popup for a person to look at: KESTRO_SCREENSHOT
// names the file, "-choice" and "-number" are put before its extension.
TEST_F(GridChoiceEditorTest, Screenshot) {
    const char* path = std::getenv("KESTRO_SCREENSHOT");
    if (!path)
        GTEST_SKIP() << "set KESTRO_SCREENSHOT to a file name to take the pictures";
    const wxFileName base(path);
    // For a base name of grid.png the suffix "-choice" gives grid-choice.png in the same folder.
    // The external import command grabs the whole screen and must end with 0.
    auto shot = [&](const wxString& suffix) {
        guitest::WaitFor([] { return false; }, 800);  // let the window manager and GTK draw
        wxFileName file(base);
        file.SetName(base.GetName() + suffix);
        EXPECT_EQ(wxExecute("import -window root " + file.GetFullPath(), wxEXEC_SYNC), 0);
    };
    grid->SetColLabelValue(0, "Value");
    grid->SetColLabelValue(1, "Number");
    // The shown text is set by hand; the gateway feeds the editor, not the grid's drawing.
    grid->SetCellValue(1, 0, "1: Off");
    gateway.cells[{1, 0}].Set("helptext", "Operating mode of the drive");
    PropertyMap& number = gateway.cells[{3, 1}];
    number.Set("value", 12.5);
    number.Set("unit", "Hz");
    number.Set("limit_lo", 0.0);
    number.Set("limit_hi", 400.0);
    number.Set("helptext", "Maximum output frequency");
    grid->SetCellValue(3, 1, "12.5 Hz");
    grid->SetCellEditor(3, 1, new GridCellDoublePopupEditor(&gateway));

    ASSERT_TRUE(FocusCell(1, 0));
    sim.Char(WXK_F4);
    ChoicePopupWindow* popup = nullptr;
    ASSERT_TRUE(guitest::WaitFor([&] {
        popup = dynamic_cast<ChoicePopupWindow*>(OpenPopup());
        return popup && popup->IsListDropped();
    }));
    sim.Char(WXK_DOWN);
    shot("-choice");
    // The picture's server grab breaks the drop-down's grab: no keys now.
    if (mvx::PopupWindow* open = OpenPopup())
        open->Cancel();
    ASSERT_TRUE(WaitUntilClosed());

    ASSERT_TRUE(FocusCell(3, 1));
    // '5' and "00" make 500, above the limit of 400, so Enter leaves the popup open with its error
    // line for the picture.
    sim.Char('5');
    TextEditWithUnitPopupWindow* text = WaitForEditPopup();
    ASSERT_NE(text, nullptr);
    sim.Text("00");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return text->IsErrorShown(); }));
    shot("-number");
    // Cancel closes the popup without storing the refused 500.
    if (mvx::PopupWindow* open = OpenPopup())
        open->Cancel();
    ASSERT_TRUE(WaitUntilClosed());
}

}  // namespace
