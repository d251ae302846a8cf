/*
 * Runs the parameter grid against a document opened from a fixture file and checks rows, columns,
 * texts, colours, editors and writes. A typical test calls OpenFile, then one of the grid's set-up
 * calls, then reads cells through Cell or drives the grid with events and simulated keys. Values
 * written through Vector() go past the grid, so a test either writes them before the set-up or
 * follows them with RefreshRow or NotifyParameterChanged. Error messages are collected in Shown(),
 * and much of the grid's work arrives as posted events, so Settle or WaitFor has to come before
 * the result is read. The access level must be set before the set-up call whose columns depend on
 * it.
 */
#include "gridfixture.h"

#include "comm/driveids.h"
#include "core/valuetable.h"
#include "documents/commandids.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "gui/gridcellpopupeditor.h"
#include "paramedit/changeparameterreceiptevent.h"
#include "paramedit/parametergridtexts.h"
#include "shell/valuestyles.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

using gridtest::GridTest;

namespace {

// Parameters of the fixture file.
using SPF::Id::kCurrentLimit;      // write level above the user's
using SPF::Id::kDataSetSelection;  // one data set only
using SPF::Id::kIpAddress;         // "ipv4", one data set, OEM write level
using SPF::Id::kMaxFrequency;      // 50 Hz, 0 .. 400, user level
using SPF::Id::kRampUpTime;        // 3 s
using SPF::Id::kRatedSpeed;        // 1420 rpm
using SPF::Id::kStartSource;       // value table, 1 "DI 1"
// The fixture must hold neither this id nor the one after it: the test of unknown ids uses both.
constexpr uint32_t kNotHeld = 0x2FFF0;

// Makes the literals into the same type as the titles they are compared with, so that a whole
// column set is checked, in order, by one EXPECT_EQ.
std::vector<wxString> Texts(std::initializer_list<const char*> texts) {
    std::vector<wxString> out;
    for (const char* t : texts)
        out.emplace_back(t);
    return out;
}

}  // namespace

// The rows must be the ids the document offers its editor for group -1, in the same order. The
// cells are then checked twice: against the document's own properties for the whole list, and
// against fixed texts for a few parameters.
TEST_F(GridTest, ListsEveryParameterWithValueUnitAndValueTableText) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    mvx::IdList ids;
    doc->GetEditorParameterIds(ids, -1, false, 0);
    // Keeps the loop below from passing on an empty or shortened list, where it would check little
    // or nothing.
    ASSERT_GT(ids.size(), 40u);
    EXPECT_EQ(grid->GetRowIds(), ids);
    EXPECT_EQ(grid->GetNumberRows(), static_cast<int>(ids.size()));
    for (uint32_t id : ids) {
        SCOPED_TRACE(wxString::Format("%08X", id).ToStdString());
        EXPECT_EQ(Cell(id, prop::kKestroId), doc->GetParameterString(id, prop::kKestroId, "?"));
        EXPECT_EQ(Cell(id, prop::kLabel), doc->GetParameterString(id, prop::kLabel, "?"));
        const wxString value = Cell(id, prop::kValue);
        const wxString unit = doc->GetParameterString(id, prop::kUnit, "");
        if (doc->HasProperty(id, prop::kValueTable)) {
            const int32_t n = doc->GetParameterInt(id, prop::kValue, -1);
            const wxString text =
                mv::ValueTable(doc->GetParameterString(id, prop::kValueTable, "")).FindText(n, "?");
            // A value with a table shows its number before the entry's text: 1 with the entry "DI
            // 1" gives "1: DI 1". The table goes before the unit, so the order of these branches
            // matters.
            EXPECT_EQ(value, wxString::Format("%d: ", n) + text);
        } else if (!unit.empty() && unit != "ipv4") {
            // An address shows bare although its unit is "ipv4", so it is left to the last branch.
            // The unit "int" is hidden too, so a fixture parameter that has it and no value table
            // would not pass here.
            EXPECT_TRUE(value.EndsWith(" " + unit)) << value;
        } else {
            EXPECT_FALSE(value.empty());
        }
    }
    // Literal texts catch what the comparison above cannot: a text that is wrong in the document
    // and in the grid alike. They also fix the formatting, such as the blank in "1 420 rpm".
    struct Case {
        uint32_t id;
        const wchar_t* key;
        const char* text;
    } cases[] = {
        {kMaxFrequency, prop::kValue, "50 Hz"},     {kMaxFrequency, prop::kValue2, "50 Hz"},
        {kStartSource, prop::kValue, "1: DI 1"},    {kRatedSpeed, prop::kValue, "1 420 rpm"},
        {kIpAddress, prop::kValue, "192.168.0.10"}, {kDataSetSelection, prop::kValue2, ""},
        {kMaxFrequency, prop::kStatus, "Setup"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cell(c.id, c.key), c.text) << c.id;
}

// All cases run on the same grid, so each set-up also has to clear away the columns of the one
// before. The data set comparison has a mode of its own but keeps the layout name "ParValue",
// which the plain value list uses as well.
TEST_F(GridTest, ModesShowTheirColumnSets) {
    KestroDeviceDocument* doc = OpenFile();
    const mvx::IdList some{kMaxFrequency, kStartSource};
    struct Case {
        const char* name;
        int32_t level;
        // Stored as a function so that the loop can set the access level first and only then build
        // the columns.
        std::function<void()> setup;
        ParameterGrid::Mode mode;
        const char* layout;
        std::vector<wxString> titles;
    } cases[] = {
        {"values", 2, [&] { grid->SetupParValue(doc, -1); }, ParameterGrid::ParValue, "ParValue",
         Texts({"Number", "Name", "Value 1", "Value 2", "Acceptance"})},
        {"selection", 2, [&] { grid->SetupParSelect(doc, 1); }, ParameterGrid::ParSelect, "ParSelect",
         Texts({"Number", "Name", "Value 1", "Value 2", "Acceptance"})},
        {"admin at OEM", 3, [&] { grid->SetupParAdmin(doc, -1); }, ParameterGrid::ParAdmin, "ParAdmin",
         Texts({"Number", "Name", "Read Level", "Write Level", "Acceptance", "German Name", "English Name",
                "Min Value", "Max Value", "Value 1", "Value 2"})},
        {"admin as developer", 5, [&] { grid->SetupParAdmin(doc, -1); }, ParameterGrid::ParAdmin, "ParAdmin",
         Texts({"Index", "Number", "Name", "Controller", "Group", "Group Index", "Read Level", "Write Level",
                "Acceptance", "German Name", "English Name", "Unit", "Min Value", "Max Value", "Value 1",
                "Value 2"})},
        {"MMI admin as user", 2, [&] { grid->SetupMMIAdmin(doc, -1); }, ParameterGrid::MMIAdmin, "MMIAdmin",
         Texts({"Index", "Name", "Group", "Read Level"})},
        {"MMI admin as developer", 5, [&] { grid->SetupMMIAdmin(doc, -1); }, ParameterGrid::MMIAdmin, "MMIAdmin",
         Texts({"Index", "Name", "Controller", "Group", "Group Index", "Read Level", "Write Level", "Acceptance",
                "German Name", "English Name", "Unit", "Min Value", "Max Value", "Default", "Value"})},
        {"list", 2, [&] { grid->ShowParameterList(doc, some, false); }, ParameterGrid::ParValue, "ParValue",
         Texts({"Number", "Name", "Value 1"})},
        {"list with compare", 2, [&] { grid->ShowParameterList(doc, some, true); }, ParameterGrid::ParValue,
         "ParValue", Texts({"Number", "Name", "Value 1", "Compare 1"})},
        {"data sets", 2, [&] { grid->ShowValueDifferences(doc, some); }, ParameterGrid::ValueDifferences,
         "ParValue", Texts({"Number", "Name", "Value 1", "Value 2"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level decides which columns a set-up makes: the same SetupParAdmin call gives 11
        // columns at level 3 and 16 at level 5. Set after the set-up, it would test the columns of
        // the previous case's level.
        KESTROpc::SetAccessLevel(c.level);
        c.setup();
        EXPECT_EQ(grid->GetMode(), c.mode);
        EXPECT_EQ(grid->GetName(), c.layout);
        EXPECT_EQ(Titles(), c.titles);
        // GetColumns must keep one entry for each column shown, as other tests index it with the
        // result of FindColumn.
        EXPECT_EQ(grid->GetColumns().size(), c.titles.size());
    }
}

// Checks the editable flag for the whole column set, so a column that becomes editable by mistake
// fails here just as one that stops being editable.
TEST_F(GridTest, AdministrationColumnsAreEditableAsTheLevelAllows) {
    KestroDeviceDocument* doc = OpenFile();
    KESTROpc::SetAccessLevel(3);
    grid->SetupParAdmin(doc, -1);
    for (const ParameterGrid::ColumnInfo& info : grid->GetColumns()) {
        SCOPED_TRACE(info.key.ToStdString());
        // Level 3 reaches the document's level: levels and values only.
        const bool editable = info.key == prop::kPwlRd || info.key == prop::kPwlWr || info.key == prop::kValue ||
                              info.key == prop::kValue2;
        EXPECT_EQ(info.editable, editable);
    }
    // The level texts offered stop at the user's own level.
    const PropertyMap& levels = grid->GetColumns()[static_cast<size_t>(grid->FindColumn(prop::kPwlWr))].properties;
    // The write level column carries its choices as a value table; at level 3 it has three
    // entries.
    EXPECT_EQ(mv::ValueTable(levels.GetString(prop::kValueTable)).GetCount(), 3u);
    // The administration view puts the number before the status text, where the value view shows
    // "Setup" alone.
    EXPECT_EQ(Cell(kMaxFrequency, prop::kStatus), "0: Setup");
}

// Unknown ids are dropped without an error and the others keep their order: four ids given, two of
// them unknown, make two rows. AddParameter follows the same rule and puts a known id in a new
// row.
TEST_F(GridTest, IdsTheDocumentDoesNotHoldLeaveNoRows) {
    KestroDeviceDocument* doc = OpenFile();
    grid->ShowParameterList(doc, {kMaxFrequency, kNotHeld, kStartSource, kNotHeld + 1}, false);
    EXPECT_EQ(grid->GetRowIds(), (mvx::IdList{kMaxFrequency, kStartSource}));
    EXPECT_EQ(grid->GetNumberRows(), 2);
    EXPECT_EQ(Cell(kStartSource, prop::kValue), "1: DI 1");
    grid->AddParameter(kNotHeld);
    EXPECT_EQ(grid->GetNumberRows(), 2);
    grid->AddParameter(kRampUpTime);
    EXPECT_EQ(grid->GetNumberRows(), 3);
    EXPECT_EQ(Cell(kRampUpTime, prop::kValue), "3 s");
}

// A missing second data set is a cell without a value, not a cell holding 0. GetCellProperties
// answers false and leaves the value out, and the cell is read-only with the matching colour.
TEST_F(GridTest, TheSecondDataSetOfAParameterWithoutOneIsEmptyAndReadOnly) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    const int row = grid->FindRow(kDataSetSelection);
    const int col = grid->FindColumn(prop::kValue2);
    PropertyMap props;
    EXPECT_FALSE(grid->GetCellProperties(row, col, props));
    EXPECT_FALSE(props.Has(prop::kValue));
    EXPECT_TRUE(grid->IsReadOnly(row, col));
    EXPECT_EQ(grid->GetCellBackgroundColour(row, col), GetReadOnlyCellColour());
    // The first data set of the same parameter is an editable choice.
    const int value = grid->FindColumn(prop::kValue);
    EXPECT_FALSE(grid->IsReadOnly(row, value));
    wxGridCellEditor* editor = grid->GetCellEditor(row, value);
    EXPECT_NE(dynamic_cast<mvx::GridCellChoicePopupEditor*>(editor), nullptr);
    // GetCellEditor hands out a counted reference, which the caller has to give back.
    editor->DecRef();
}

// The two units tell the grid how to format a value and are not meant to be read, so
// GetCellProperties takes them out of the properties.
TEST_F(GridTest, IntegerAndAddressUnitsShowWithoutUnit) {
    KestroDeviceDocument* doc = OpenFile();
    Vector().SetProperty(kRampUpTime, prop::kUnit, mv::Value(wxString("int")));
    // 3.7 tells rounding from truncation: the cell must show "4", not "3". Both properties are
    // written before the set-up, so the grid needs no notification.
    Vector().SetProperty(kRampUpTime, prop::kValue, mv::Value(3.7));
    grid->SetupParValue(doc, -1);
    PropertyMap props;
    ASSERT_TRUE(grid->GetCellProperties(grid->FindRow(kRampUpTime), grid->FindColumn(prop::kValue), props));
    EXPECT_FALSE(props.Has(prop::kUnit));
    EXPECT_TRUE(props.HasType(prop::kValue, mv::TypeLong));
    EXPECT_EQ(Cell(kRampUpTime, prop::kValue), "4");

    // The map is used again, and a property left from the cell before could hide or fake a result.
    props.Clear();
    const int row = grid->FindRow(kIpAddress);
    const int col = grid->FindColumn(prop::kValue);
    ASSERT_TRUE(grid->GetCellProperties(row, col, props));
    EXPECT_EQ(props.GetString(prop::kValue), "192.168.0.10");
    EXPECT_TRUE(props.GetBool(L"is_string_editor"));
    // Numeric limits would mean nothing to a text editor, so an address cell carries neither them
    // nor a unit.
    for (const wchar_t* gone : {prop::kUnit, prop::kLimitLo, prop::kLimitHi})
        EXPECT_FALSE(props.Has(gone)) << gone;
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    EXPECT_NE(dynamic_cast<mvx::GridCellStringPopupEditor*>(editor), nullptr);
    editor->DecRef();
}

// The document keeps an address as a number, while the grid takes and shows it as text. A refused
// text must leave both the stored number and the cell as they were.
TEST_F(GridTest, AnAddressWithAPartAbove255IsRefusedAndTheOldOneStays) {
    KestroDeviceDocument* doc = OpenFile();
    // The address can be written at OEM level only; at the user's level the writes would be
    // refused for lack of permission and not for their content.
    KESTROpc::SetAccessLevel(5);
    grid->SetupParValue(doc, -1);
    const int row = grid->FindRow(kIpAddress);
    const int col = grid->FindColumn(prop::kValue);
    const double before = doc->GetParameterDouble(kIpAddress, prop::kValue, 0);
    // The texts fail in different ways: the last part too large, the first part too large, a part
    // missing, and no digits at all.
    for (const char* refused : {"192.168.0.256", "300.1.1.1", "1.2.3", "a.b.c.d"}) {
        SCOPED_TRACE(refused);
        Shown().clear();
        // True does not mean that the value was accepted: a refused text gives true as well. The
        // error comes afterwards through the event loop, hence the wait.
        EXPECT_TRUE(grid->CommitCellValue(row, col, mv::Value(wxString(refused))));
        ASSERT_TRUE(guitest::WaitFor([&] { return !Shown().empty(); }));
        EXPECT_TRUE(Shown()[0].message.StartsWith("E201 ")) << Shown()[0].message;
        EXPECT_EQ(doc->GetParameterDouble(kIpAddress, prop::kValue, 0), before);
        EXPECT_EQ(Cell(kIpAddress, prop::kValue), "192.168.0.10");
    }
    Shown().clear();
    EXPECT_TRUE(grid->CommitCellValue(row, col, mv::Value(wxString("10.0.0.255"))));
    Settle();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Cell(kIpAddress, prop::kValue), "10.0.0.255");
}

TEST_F(GridTest, ATextThatIsNoNumberIsReportedNotTakenAsNoChange) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    const int row = grid->FindRow(kRampUpTime);
    EXPECT_TRUE(grid->CommitCellValue(row, grid->FindColumn(prop::kValue), mv::Value(wxString("fast"))));
    ASSERT_TRUE(guitest::WaitFor([&] { return !Shown().empty(); }));
    EXPECT_EQ(Shown()[0].message, "E201 Parameter  1.006 Ramp up time: Invalid value!");
    EXPECT_EQ(doc->GetParameterDouble(kRampUpTime, prop::kValue, 0), 3.0);
    // A refused text must not mark the value as modified either, which the unchanged 3.0 alone
    // would not show.
    EXPECT_FALSE(doc->IsPropertyModified(kRampUpTime, prop::kValue));
    // A text that is a number goes in as that number.
    Shown().clear();
    EXPECT_TRUE(grid->CommitCellValue(row, grid->FindColumn(prop::kValue), mv::Value(wxString("4.5"))));
    Settle();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(doc->GetParameterDouble(kRampUpTime, prop::kValue, 0), 4.5);
}

TEST_F(GridTest, ValuesAreCheckedAgainstLimitsTolerableValueAndValueTable) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    // The limit has a margin of one float epsilon relative to its size: 400 * 1.19e-7 is about
    // 0.0000477. Half of that above 400 still passes and twice that is refused, so a limit that
    // went through a float is not rejected for its rounding.
    const double tol400 = 400 * 1.1920928955078125e-07;
    Vector().SetProperty(kRampUpTime, L"value_tolerable", mv::Value(-1.0));
    struct Case {
        uint32_t id;
        double value;
        bool allowed;
    } cases[] = {
        {kMaxFrequency, 400, true},
        {kMaxFrequency, 400 + tol400 * 0.5, true},
        {kMaxFrequency, 400 + tol400 * 2, false},
        {kMaxFrequency, 0, true},
        {kMaxFrequency, -0.001, false},
        {kMaxFrequency, std::nan(""), false},
        {kRampUpTime, -1.0, true},  // the tolerable value, below the limits
        {kRampUpTime, -2.0, false},
        {kStartSource, 2.9, true},  // tested as 2
        {kStartSource, 6.0, false},
        {kStartSource, 1e12, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->IsValueAllowed(c.value, c.id), c.allowed) << c.id << " " << c.value;
}

// SetParameterValueChecked returns the error text to its caller and opens no box, which the empty
// Shown() at the end confirms. An empty text means that the value was written.
TEST_F(GridTest, CheckedWritesAnswerTheProgramsErrorTexts) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    // A "no_data_set" property that says false leaves the second data set writable.
    Vector().SetProperty(kRampUpTime, prop::kNoDataSet, mv::Value(false));
    struct Case {
        uint32_t id;
        const wchar_t* key;
        double value;
        const char* text;
    } cases[] = {
        {kMaxFrequency, prop::kValue, 60, ""},
        {kMaxFrequency, prop::kValue, 500, "E201 Parameter  1.001 Max frequency: Invalid value!"},
        {kCurrentLimit, prop::kValue, 100, "E200 Parameter  6.001 Current limit: Parameter is not writeable!"},
        {kDataSetSelection, prop::kValue2, 1, "E200 Parameter  1.008 Data set: Parameter is not writeable!"},
        {kRampUpTime, prop::kValue2, 5, ""},
        {0x70058, prop::kValue, 1, "E200"},
    };
    for (const Case& c : cases) {
        const wxString text = grid->SetParameterValueChecked(c.id, c.key, c.value);
        // The expected text is only a prefix, and any text starts with an empty one. Success is
        // therefore tested by an empty answer and not by StartsWith.
        EXPECT_TRUE(wxString(c.text).empty() ? text.empty() : text.StartsWith(c.text)) << c.id << ": " << text;
    }
    // 60 was written before the refused 500, so reading 60 here shows that the refusal left the
    // earlier value alone.
    EXPECT_EQ(doc->GetParameterDouble(kMaxFrequency, prop::kValue, 0), 60);
    EXPECT_EQ(doc->GetParameterDouble(kRampUpTime, prop::kValue2, 0), 5);
    Settle();
    EXPECT_TRUE(Shown().empty());
}

// The font and text colour mark a changed value, the background marks a difference between the
// data sets or a value out of range. The first data set stays at 60 through all the cases below.
TEST_F(GridTest, CellsAreMarkedForChangesDataSetsAndRange) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    const int value = grid->FindColumn(prop::kValue);
    const int value2 = grid->FindColumn(prop::kValue2);
    const int row = grid->FindRow(kMaxFrequency);
    EXPECT_EQ(grid->GetCellFont(row, value), GetValueFont());

    // A changed value of a file document: bold italic black.
    ASSERT_EQ(doc->SetParameterProperty(kMaxFrequency, prop::kValue, mv::Value(60.0), false, nullptr, 0), 0);
    Settle();
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "60 Hz");
    EXPECT_EQ(grid->GetCellFont(row, value), GetModifiedFileValueFont());
    EXPECT_EQ(grid->GetCellTextColour(row, value), GetModifiedFileValueColour());

    // The data sets are compared with a float's tolerance: 60 * (1 + 1e-8) differs from 60 by
    // 0.0000006 and counts as equal, 70 does not. 500 is above the maximum of 400, but only from
    // level 3 on does this colour the cell, and only the second one, which holds the bad value.
    struct Case {
        double value2;
        int32_t level;
        wxColour first, second;
    } cases[] = {
        {60.0, 2, GetEditableCellColour(), GetEditableCellColour()},
        {60.0 * (1 + 1e-8), 2, GetEditableCellColour(), GetEditableCellColour()},  // within float tolerance
        {70.0, 2, GetDataSet1Colour(), GetDataSet2Colour()},
        {500.0, 2, GetDataSet1Colour(), GetDataSet2Colour()},  // out of range, not marked below OEM
        {500.0, 3, GetDataSet1Colour(), GetCompareInvalidColour()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value2);
        KESTROpc::SetAccessLevel(c.level);
        Vector().SetProperty(kMaxFrequency, prop::kValue2, mv::Value(c.value2));
        // The value went into the document past the grid, so the row is refreshed by hand before
        // its colours are read.
        grid->RefreshRow(kMaxFrequency);
        EXPECT_EQ(grid->GetCellBackgroundColour(row, value), c.first);
        EXPECT_EQ(grid->GetCellBackgroundColour(row, value2), c.second);
    }
}

// One parameter stands for each state of the compare column. An invalid value is marked as invalid
// even when it also differs: 7 for the start source is neither in its table nor equal to 1.
TEST_F(GridTest, CompareCellsShowMissingInvalidDifferentAndEqual) {
    KestroDeviceDocument* doc = OpenFile();
    Vector().SetProperty(kStartSource, prop::kCompareValue, mv::Value(7.0));  // not in its table
    Vector().SetProperty(kRampUpTime, prop::kCompareValue, mv::Value(5.0));
    Vector().SetProperty(kMaxFrequency, prop::kCompareValue, mv::Value(50.0));
    grid->ShowParameterList(doc, {kStartSource, kRampUpTime, kMaxFrequency, kRatedSpeed, kIpAddress}, true);
    const int col = grid->FindColumn(prop::kCompareValue);
    ASSERT_GE(col, 0);
    struct Case {
        uint32_t id;
        wxColour background;
    } cases[] = {
        {kRatedSpeed, GetCompareMissingColour()},
        {kStartSource, GetCompareInvalidColour()},
        {kRampUpTime, GetCompareDifferentColour()},
        {kMaxFrequency, GetReadOnlyCellColour()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->GetCellBackgroundColour(grid->FindRow(c.id), col), c.background) << c.id;
    EXPECT_EQ(Cell(kRampUpTime, prop::kCompareValue), "5 s");
    // The number stays visible when the table has no text for it, so the user can see what was
    // compared.
    EXPECT_EQ(Cell(kStartSource, prop::kCompareValue), "7: ");
    EXPECT_EQ(Cell(kRatedSpeed, prop::kCompareValue), "");
    // A missing compare value gives an empty cell for an address too, not an address made from 0.
    EXPECT_EQ(Cell(kIpAddress, prop::kCompareValue), "");
    EXPECT_TRUE(grid->IsReadOnly(grid->FindRow(kRampUpTime), col));
}

// Every change of the list moves rows: a notification must reach the row
// its id has now, whether the list was fetched, given or grown.
TEST_F(GridTest, ChangesReachTheRowsOfTheListShownNow) {
    KestroDeviceDocument* doc = OpenFile();
    // Writes past the grid and then notifies by id alone; the grid has to find the row itself and
    // read the value anew. Settle lets the notification arrive before the cell is read.
    auto change = [&](uint32_t id, double value) {
        Vector().SetProperty(id, prop::kValue, mv::Value(value));
        doc->NotifyParameterChanged(id);
        Settle();
    };
    grid->SetupParValue(doc, -1);
    const mvx::IdList& ids = grid->GetRowIds();
    for (uint32_t id : {kMaxFrequency, kRampUpTime})
        EXPECT_EQ(grid->FindRow(id), std::find(ids.begin(), ids.end(), id) - ids.begin());
    change(kRampUpTime, 4);
    EXPECT_EQ(Cell(kRampUpTime, prop::kValue), "4 s");

    // Shows the two parameters in a new order, so a row number kept from the full list would now
    // refresh the wrong row.
    grid->ShowParameterList(doc, {kRampUpTime, kMaxFrequency}, false);
    EXPECT_EQ(grid->FindRow(kMaxFrequency), 1);
    change(kMaxFrequency, 60);
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "60 Hz");

    grid->AddParameter(kRatedSpeed);
    EXPECT_EQ(grid->FindRow(kRatedSpeed), 2);
    change(kRatedSpeed, 1430);
    EXPECT_EQ(Cell(kRatedSpeed, prop::kValue), "1 430 rpm");
    // The start source was in the full list shown first; no trace of its row may be left.
    EXPECT_EQ(grid->FindRow(kStartSource), -1);
}

// Refreshing a row under an open editor is put off, and the changes are kept by id. When the
// editor closes, each id is replayed once and the cell then reads the document's latest value.
TEST_F(GridTest, ChangesWhileAnEditorIsOpenWaitForItToClose) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    // The grid takes the event for an open editor, so no real one has to be opened by keyboard and
    // focus.
    wxGridEvent shown(grid->GetId(), wxEVT_GRID_EDITOR_SHOWN, grid, 0, 2);
    grid->GetEventHandler()->ProcessEvent(shown);
    for (double v : {10.0, 20.0, 30.0}) {
        Vector().SetProperty(kMaxFrequency, prop::kValue, mv::Value(v));
        doc->NotifyParameterChanged(kMaxFrequency);
        Vector().SetProperty(kRampUpTime, prop::kValue, mv::Value(v));
        doc->NotifyParameterChanged(kRampUpTime);
    }
    Settle();
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "50 Hz");
    EXPECT_EQ(Cell(kRampUpTime, prop::kValue), "3 s");

    int replayed = 0;
    std::vector<int> order;
    doc->Unsubscribe(grid);  // only the replays reach the grid from here
    grid->Bind(wxEVT_COMMAND_ENTER, [&](wxCommandEvent& e) {
        ++replayed;
        order.push_back(e.GetInt());
        // Without Skip the event would end here, and the grid's own handler would never refresh
        // the row.
        e.Skip();
    });
    wxGridEvent hidden(grid->GetId(), wxEVT_GRID_EDITOR_HIDDEN, grid, 0, 2);
    grid->GetEventHandler()->ProcessEvent(hidden);
    Settle();
    // Six notifications, three for each parameter, shrink to two replays, and both cells end at
    // 30, the last value written.
    EXPECT_EQ(replayed, 2);
    EXPECT_EQ(order, (std::vector<int>{int(kMaxFrequency), int(kRampUpTime)}));
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "30 Hz");
    EXPECT_EQ(Cell(kRampUpTime, prop::kValue), "30 s");
}

// A receipt reports how a write ended. Code 0 stays silent; an error code highlights the cell
// while its message is open, then removes the highlight and restores the document's value.
TEST_F(GridTest, AReceiptShowsTheErrorAndTheDocumentsValueAgain) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    wxPostEvent(grid, ChangeParameterReceiptEvent(0, kMaxFrequency, prop::kValue));
    Settle();
    EXPECT_TRUE(Shown().empty());

    const int row = grid->FindRow(kMaxFrequency);
    const int col = grid->FindColumn(prop::kValue);
    // The cell shows a text the document does not hold; the receipt puts
    // the document's value back.
    grid->SetCellValue(row, col, "typed");
    // What the cell looks like while the box is open.
    static ParameterGrid* seen;
    // The handler below captures nothing, so it reaches the grid and the cell's position through
    // static variables.
    static wxColour during;
    static int seenRow, seenCol;
    seen = grid;
    seenRow = row;
    seenCol = col;
    mvx::GuiServices services{};
    services.showError = [](wxWindow*, const wxString& message, const wxArrayString*, long) {
        // The colour has to be taken inside the handler, since the highlight is gone once the
        // message box returns.
        during = seen->GetCellBackgroundColour(seenRow, seenCol);
        Shown().push_back({message, {}});
        return 5101;
    };
    mvx::InstallGuiServices(services);
    wxPostEvent(grid, ChangeParameterReceiptEvent(InverterDocument::ParamInvalidValue, kMaxFrequency, prop::kValue));
    ASSERT_TRUE(guitest::WaitFor([&] { return !Shown().empty(); }));
    EXPECT_EQ(Shown()[0].message, "E201 Parameter  1.001 Max frequency: Invalid value!");
    EXPECT_EQ(during.GetAsString(), GetHighlightColour().GetAsString());
    EXPECT_EQ(grid->GetCellBackgroundColour(row, col), GetEditableCellColour());
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "50 Hz");
}

// The copy takes the text as shown, with its unit: "3 s" and not 3. The first key event is sent
// before a document is opened, when there is no current cell, and must do no harm.
TEST_F(GridTest, CtrlCCopiesTheCurrentCell) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'C';
    key.m_controlDown = true;
    // A grid without cells copies an empty text.
    grid->GetEventHandler()->ProcessEvent(key);
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    grid->SetGridCursor(grid->FindRow(kRampUpTime), grid->FindColumn(prop::kValue));
    grid->GetEventHandler()->ProcessEvent(key);
    wxTextDataObject data;
    // The clipboard has to be opened before it is read, and closed again so that others can use
    // it.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), "3 s");
}

TEST_F(GridTest, AValueTypedIntoACellGoesIntoTheDocument) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    // A null result means that the editor closed with the value accepted; a refused value returns
    // the popup that is still open, as the next test uses it.
    EXPECT_EQ(TypeIntoCell(kMaxFrequency, prop::kValue, "75"), nullptr);
    EXPECT_EQ(doc->GetParameterDouble(kMaxFrequency, prop::kValue, 0), 75.0);
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "75 Hz");
    EXPECT_EQ(grid->GetCellFont(grid->FindRow(kMaxFrequency), grid->FindColumn(prop::kValue)),
              GetModifiedFileValueFont());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GridTest, AValueOutsideTheLimitsIsRefusedInTheEditor) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    mvx::TextEditWithUnitPopupWindow* popup = TypeIntoCell(kMaxFrequency, prop::kValue, "500");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsErrorShown());
    EXPECT_FALSE(popup->GetErrorMessage().empty());
    // Escape has to discard the text: the refused 500 must reach neither the document nor the
    // cell.
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(guitest::WaitFor(NoPopupOpen));
    Settle();
    EXPECT_EQ(doc->GetParameterDouble(kMaxFrequency, prop::kValue, 0), 50.0);
    EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "50 Hz");
}

// The key is sent as a user would type it, so the test covers the way from the keyboard to the
// editor and not just IsReadOnly.
TEST_F(GridTest, AValueWithoutWritePermissionOpensNoEditor) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    const int row = grid->FindRow(kCurrentLimit);
    const int col = grid->FindColumn(prop::kValue);
    EXPECT_TRUE(grid->IsReadOnly(row, col));
    EXPECT_EQ(grid->GetCellBackgroundColour(row, col), GetReadOnlyCellColour());
    frame->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
    grid->SetGridCursor(row, col);
    grid->SetFocus();
    // Simulated keys go to the window that has the focus. The grid may pass it on to its inner
    // cell window, so either of them will do; without this wait the key could be lost and the
    // checks below would pass for nothing.
    ASSERT_TRUE(guitest::WaitFor([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus == grid || focus == grid->GetGridWindow();
    }));
    sim.Char('9');
    Settle();
    EXPECT_FALSE(grid->IsCellEditControlShown());
    EXPECT_TRUE(NoPopupOpen());
    EXPECT_EQ(doc->GetParameterDouble(kCurrentLimit, prop::kValue, 0), 150.0);
}

TEST_F(GridTest, ACellThatOpensNoEditorSaysWhyInTheStatusBar) {
    KestroDeviceDocument* doc = OpenFile();
    frame->CreateStatusBar();
    grid->SetupParValue(doc, -1);
    frame->Raise();
    ASSERT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }));
    enum How { Typed, F2, DoubleClick };
    // A null reason stands for a cell that can be edited, where the status bar must stay empty.
    struct Case {
        const char* name;
        uint32_t id;
        const wchar_t* key;
        How how;
        const mvx::ResText* reason;  // none: the cell edits, nothing is said
    };
    const Case cases[] = {
        {"typed above the write level", kCurrentLimit, prop::kValue, Typed, &gridtext::NotEditableAccessLevel},
        {"F2 above the write level", kCurrentLimit, prop::kValue, F2, &gridtext::NotEditableAccessLevel},
        {"double-click above the write level", kCurrentLimit, prop::kValue, DoubleClick,
         &gridtext::NotEditableAccessLevel},
        {"a read-only name", kMaxFrequency, prop::kLabel, DoubleClick, &gridtext::NotEditableReadOnly},
        {"a second data set the drive lacks", kDataSetSelection, prop::kValue2, DoubleClick, &gridtext::NotEditableReadOnly},
        {"an editable value", kMaxFrequency, prop::kValue, DoubleClick, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = grid->FindRow(c.id);
        const int col = grid->FindColumn(c.key);
        ASSERT_TRUE(row >= 0 && col >= 0);
        // Ties the table to the fixture: a cell has a reason exactly when it is read-only, so a
        // changed access level in the file shows up here first.
        ASSERT_EQ(grid->IsReadOnly(row, col), c.reason != nullptr);
        // Several cases in a row expect the same text, so one left from the case before would
        // satisfy the next.
        frame->SetStatusText(wxString());
        grid->SetGridCursor(row, col);
        if (c.how == DoubleClick) {
            // The grid's own reaction to the click (opening an editor) is
            // not part of the event it sends.
            wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, row, col);
            // ProcessEvent handles the click before it returns, so unlike the key presses it needs
            // no waiting.
            grid->GetEventHandler()->ProcessEvent(click);
        } else {
            grid->SetFocus();
            ASSERT_TRUE(guitest::WaitFor([&] {
                wxWindow* focus = wxWindow::FindFocus();
                return focus == grid || focus == grid->GetGridWindow();
            }));
            sim.Char(c.how == F2 ? int(WXK_F2) : int('9'));
            // Waits for a text to appear, so only cases with a reason can be typed or use F2; an
            // editable cell would run into the time limit here.
            ASSERT_TRUE(guitest::WaitFor([&] { return !frame->GetStatusBar()->GetStatusText().empty(); }));
            EXPECT_FALSE(grid->IsCellEditControlShown());
            EXPECT_TRUE(NoPopupOpen());
        }
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), c.reason ? c.reason->GetText() : wxString());
    }
    EXPECT_EQ(doc->GetParameterDouble(kCurrentLimit, prop::kValue, 0), 150.0);
}

// A change of the motor type must fetch the list for group 34 and for the full list (-1) again,
// but leave group 1 as it is.
TEST_F(GridTest, TheMotorTypeRebuildsOnlyTheListsThatDependOnIt) {
    KestroDeviceDocument* doc = OpenFile();
    using SPF::Id::kMotorType;
    struct Case {
        int32_t group;
        bool rebuilt;
    } cases[] = {{1, false}, {34, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        grid->SetupParValue(doc, c.group);
        Settle();
        // A row that only a rebuild removes: the list is fetched anew then.
        grid->AddParameter(kMaxFrequency);
        // Counted with the extra row included, so a rebuild shows as one row less. The full list
        // holds kMaxFrequency already; the test relies on AddParameter adding a second row for it.
        const int rows = grid->GetNumberRows();
        doc->NotifyParameterChanged(kMotorType);
        Settle();
        EXPECT_EQ(grid->GetNumberRows(), c.rebuilt ? rows - 1 : rows);
    }
}

// Two replies are posted, one with code 0 and one with an error, and exactly one message may
// result.
TEST_F(GridTest, AFailedWriteReplyShowsTheErrorText) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    for (int32_t code : {int32_t(0), int32_t(InverterDocument::ParamNoAnswer)}) {
        // Change notifications reach the grid with this event type too; the id ID_GRID_REPLY marks
        // the event as the answer to a write. The int carries the parameter and the extra long the
        // error code.
        wxCommandEvent reply(wxEVT_COMMAND_ENTER, ID_GRID_REPLY);
        reply.SetInt(static_cast<int>(kMaxFrequency));
        reply.SetExtraLong(code);
        wxPostEvent(grid, reply);
    }
    Settle();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.Contains("1.001 Max frequency")) << Shown()[0].message;
}

namespace {

// Includes the row labels, because they take their share of the client width that the columns are
// meant to fill.
int TotalWidth(const wxGrid& grid) {
    int total = grid.GetRowLabelSize();
    for (int c = 0; c < grid.GetNumberCols(); ++c)
        total += grid.GetColSize(c);
    return total;
}

}  // namespace

// Short values (those the two data sets hold differently): the second data
// set's title still shows whole beside its picture.
TEST_F(GridTest, AValueColumnsTitleShowsWholeBesideItsDataSetsPicture) {
    // Stored widths win over the fitted ones, so any left by an earlier set-up must go before the
    // fit can be tested.
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, InverterDocument::FilterDataSetsDifferent);
    const int value2 = grid->FindColumn(prop::kValue2);
    ASSERT_GE(value2, 0);
    // With no rows the filter would leave nothing to fit, and the width would say nothing about
    // short values.
    ASSERT_GT(grid->GetNumberRows(), 0);
    const wxBitmap picture(GetDataSet2BitmapPath(true), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    wxClientDC dc(grid->GetGridWindow());
    // Text is measured in the font set on the device context, so it must be the one the grid draws
    // its titles with.
    dc.SetFont(grid->GetLabelFont());
    EXPECT_LE(dc.GetTextExtent(grid->GetColLabelValue(value2)).x + picture.GetWidth(), grid->GetColSize(value2));
}

TEST_F(GridTest, ColumnsFitTheirContentAtTheFirstFillAndFillTheWindow) {
    wxConfigBase::Get()->DeleteGroup("/LastRun/GridParValue");
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    ASSERT_GT(grid->GetNumberRows(), 40);
    // Every text, title and cell, shows whole: an address such as
    // "192.168.0.10", a value-table entry with its number.
    wxClientDC dc(grid->GetGridWindow());
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
        dc.SetFont(grid->GetLabelFont());
        EXPECT_LE(dc.GetTextExtent(grid->GetColLabelValue(c)).x, grid->GetColSize(c)) << "title of column " << c;
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            // The font can differ from cell to cell, as changed values are bold italic, and a bold
            // text needs more room than the same text in the normal font.
            dc.SetFont(grid->GetCellFont(r, c));
            const wxString text = grid->GetCellValue(r, c);
            // Strictly less, so at least one pixel is left beside the text.
            EXPECT_LT(dc.GetTextExtent(text).x, grid->GetColSize(c)) << "'" << text << "' in column " << c;
        }
    }
    EXPECT_EQ(Cell(kIpAddress, prop::kValue), "192.168.0.10");
    // The columns take the window's width, and follow it when it grows.
    EXPECT_EQ(TotalWidth(*grid), grid->GetClientSize().x);
    const int narrowName = grid->GetColSize(grid->FindColumn(prop::kLabel));
    frame->SetSize(wxSize(1200, 600));
    frame->Layout();
    ASSERT_TRUE(guitest::WaitFor([&] { return TotalWidth(*grid) == grid->GetClientSize().x; }, 10000))
        << TotalWidth(*grid) << " of " << grid->GetClientSize().x;
    // At least part of the added width has to go to the name column.
    EXPECT_GT(grid->GetColSize(grid->FindColumn(prop::kLabel)), narrowName);
}

// A stored width holds for its own column only: the name keeps its 40 while the value column,
// which has none stored, is still fitted to its content.
TEST_F(GridTest, StoredColumnWidthsWinOverTheFit) {
    KestroDeviceDocument* doc = OpenFile();
    // The name column's width is stored, the value column's is not.
    wxConfigBase* config = wxConfigBase::Get();
    config->DeleteGroup("/LastRun/GridParValue");
    config->Write("/LastRun/GridParValue/Column1", 40);
    grid->SetupParValue(doc, -1);
    const int name = grid->FindColumn(prop::kLabel);
    const int value = grid->FindColumn(prop::kValue);
    // The key "Column1" counts columns from 0, so the stored 40 belongs to the name only as long
    // as that is column 1.
    ASSERT_EQ(name, 1);
    EXPECT_EQ(grid->GetColSize(name), 40);
    wxClientDC dc(grid->GetGridWindow());
    dc.SetFont(grid->GetCellFont(grid->FindRow(kIpAddress), value));
    EXPECT_LT(dc.GetTextExtent("192.168.0.10").x, grid->GetColSize(value));
    // The next set-up takes every width as it was left.
    const int valueWidth = grid->GetColSize(value);
    frame->SetSize(wxSize(1200, 600));
    frame->Layout();
    // No change is expected, so there is no condition to wait for; the pending size events just
    // get their chance to do damage.
    guitest::Yield();
    EXPECT_EQ(grid->GetColSize(name), 40);
    grid->SetupParValue(doc, -1);
    EXPECT_EQ(grid->GetColSize(name), 40);
    EXPECT_EQ(grid->GetColSize(value), valueWidth);
}
