// The grid's commands: comparing with a file and with the factory
// settings, copying values between data sets and from the compare columns,
// the CSV export, sorting by a column label, the cell context menu and the
// column and value drops.

#include "gridfixture.h"

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "documents/kestrofileformats.h"
#include "files/encodedfile.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/testdocument.h"
#include "files/filehelpers.h"
#include "gui/gridcellpopupeditor.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametermenu.h"
#include "shell/dataobjects.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using gridtest::GridTest;

namespace {

using SPF::Id::kCurrentLimit;      // write level above the user's
using SPF::Id::kMaxFrequency;      // 50 Hz, 0 .. 400
using SPF::Id::kRampUpTime;        // 3 s
using SPF::Id::kRatedSpeed;        // 1420 rpm
using SPF::Id::kStartSource;       // value table, 1 "DI 1"

// Fixture for tests that drive the grid through its host frame. A typical test opens a document
// with OpenFile, saves a second file with SaveChangedCopy and loads it as compare values, calls
// SetupParValue so that the grid rebuilds its columns, then sends a command or calls the grid
// directly. Message boxes are collected in Shown(), so a test clears that list before the step
// whose boxes it counts.
class GridCommands : public GridTest {
protected:
    void SetUp() override {
        // The base sets up first and tears down last, so the additions of this class live wholly
        // inside its environment.
        GridTest::SetUp();
        programDir = testenv::MakeTempDir();
        SetProgramDirOverride(wxString::FromUTF8(programDir));
    }
    void TearDown() override {
        // The second document goes first, while the program directory override and the base's
        // environment it was opened under still stand.
        other.reset();
        // The override is not held by the fixture object, so it has to be taken back by hand or
        // the next test would start with this test's directory.
        SetProgramDirOverride(wxString());
        GridTest::TearDown();
    }
    // A second copy of the fixture file with other values, saved where
    // asked: the file a drive is compared with.
    void SaveChangedCopy(const wxString& path, double maxFrequency, double maxFrequency2, double rampUp) {
        // The document is opened from a private copy in the test's directory, so the shared
        // fixture file is not the one being worked on. The overwrite flag lets one test call this
        // helper twice, as the compare test does.
        const wxString source = wxString::FromUTF8(dir + "/other.kst");
        // An ASSERT that fails here leaves this helper, not the calling test. The test goes on
        // with the failure recorded, so look at the first failure in the log.
        ASSERT_TRUE(wxCopyFile(gridtest::kDeviceFile, source, true));
        other = std::make_unique<KestroDeviceDocument>();
        ASSERT_TRUE(other->OnOpenDocument(source));
        InverterParameterObjectVector& v = *other->GetParameterVector();
        v.SetProperty(kMaxFrequency, prop::kValue, mv::Value(maxFrequency));
        v.SetProperty(kMaxFrequency, prop::kValue2, mv::Value(maxFrequency2));
        v.SetProperty(kRampUpTime, prop::kValue, mv::Value(rampUp));
        // The folder of the target may not exist yet, and the full flag creates missing parents
        // too. The result is not checked here, because a folder that could not be made shows up as
        // a failed save on the next line.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(other->OnSaveDocument(path));
    }
    // ProcessEvent runs the handlers before it returns, so a test can check values and boxes
    // straight after the call. An id without a handler does nothing and reports nothing.
    void Command(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(command);
    }
    // Asks the handlers for the state of a command as an idle-time menu update would. A fresh
    // update event counts as not enabled, so false means either that a handler disabled the
    // command or that no handler answered.
    bool Enabled(wxEvtHandler* handler, int id) {
        wxUpdateUIEvent update(id);
        update.SetEventObject(frame);
        handler->ProcessEvent(update);
        return update.GetEnabled();
    }
    // A file that cannot be read is recorded as a failure here, so two unreadable files do not
    // pass as equal contents.
    std::string ReadBytes(const wxString& path) {
        std::string bytes;
        EXPECT_TRUE(mvx::ReadFileBytes(path, bytes)) << path;
        return bytes;
    }

    std::string programDir;
    std::unique_ptr<KestroDeviceDocument> other;
};

TEST_F(GridCommands, CompareWithAFileAndTheFactorySettingsFillsTheCompareColumns) {
    KestroDeviceDocument* doc = OpenFile();
    // The object is not used by name again, but the compare ids sent to the frame below are its
    // commands, so it stays in scope for the whole test.
    ParameterMenu menu(grid, doc);
    grid->SetupParValue(doc, -1);
    EXPECT_EQ(grid->FindColumn(prop::kCompareValue), -1);
    EXPECT_FALSE(Enabled(frame->GetEventHandler(), ParameterMenu::ID_COMPARE_OFF));
    const wxString factory = doc->GetFactorySettingsFile();
    // The second case saves a file under this name, so the test cannot go on without it.
    ASSERT_FALSE(factory.empty()) << "the fixture file names no firmware version";
    // The path is known, but nothing has been saved there yet. The same query has to give true in
    // the second case, once a file exists.
    EXPECT_FALSE(Enabled(frame->GetEventHandler(), ParameterMenu::ID_COMPARE_WITH_FACTORY_SETTINGS));

    struct Case {
        const char* name;
        double maxFrequency;
        double maxFrequency2;
        double rampUp;
        const char* cell;
        const char* cell2;
    };
    // Both sets differ from the open document's 50 Hz and from each other. The second case
    // therefore has to replace the first one's 60 Hz by 45 Hz; compare values left over from the
    // first pass would fail it.
    const Case cases[] = {
        {"file", 60, 70, 4, "60 Hz", "70 Hz"},
        {"factory settings", 45, 55, 2, "45 Hz", "55 Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "file") {
            const wxString path = wxString::FromUTF8(dir + "/compare.kst");
            SaveChangedCopy(path, c.maxFrequency, c.maxFrequency2, c.rampUp);
            LoadCompareFile(frame, doc, path, MakeKestroFileFormat());
        } else {
            SaveChangedCopy(factory, c.maxFrequency, c.maxFrequency2, c.rampUp);
            EXPECT_TRUE(Enabled(frame->GetEventHandler(), ParameterMenu::ID_COMPARE_WITH_FACTORY_SETTINGS));
            Command(ParameterMenu::ID_COMPARE_WITH_FACTORY_SETTINGS);
        }
        EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
        EXPECT_TRUE(doc->HasCompareValues());
        // The grid follows the document's notification as its hosts do.
        grid->SetupParValue(doc, -1);
        ASSERT_GE(grid->FindColumn(prop::kCompareValue), 0);
        EXPECT_EQ(Cell(kMaxFrequency, prop::kCompareValue), c.cell);
        // The column for the second compare value is looked at only when the document works with
        // data sets.
        if (doc->IsDataSetSelectEnabled()) {
            EXPECT_EQ(Cell(kMaxFrequency, prop::kCompareValue2), c.cell2);
        }
        // Comparing must leave the drive's own value alone: still 50 Hz beside a compare value of
        // 60 or 45 Hz.
        EXPECT_EQ(Cell(kMaxFrequency, prop::kValue), "50 Hz");
        EXPECT_TRUE(Enabled(frame->GetEventHandler(), ParameterMenu::ID_COMPARE_OFF));
    }
    Command(ParameterMenu::ID_COMPARE_OFF);
    EXPECT_FALSE(doc->HasCompareValues());
    // Switching the comparison off clears the document's values; the column disappears from the
    // grid with this new setup.
    grid->SetupParValue(doc, -1);
    EXPECT_EQ(grid->FindColumn(prop::kCompareValue), -1);

    // A file that is no parameter file leaves the compare values as they were.
    const wxString broken = wxString::FromUTF8(dir + "/broken.kst");
    {
        const std::string text = "not a container";
        // The inner block closes the file, which flushes it to disk before the load below reads
        // it.
        wxFFile file(broken, "wb");
        file.Write(text.data(), text.size());
    }
    LoadCompareFile(frame, doc, broken, MakeKestroFileFormat());
    // No box was shown up to here, so the one counted is from this load.
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_FALSE(doc->HasCompareValues());
    // Nor does a parameter file with an entry that cannot be read; the box
    // names the entry.
    const wxString badEntry = wxString::FromUTF8(dir + "/badentry.kst");
    // The file is written in the proper format, so the load gets past the container and fails at
    // an entry. The first id is well formed and the second is not, which shows two things: entries
    // are counted from 1 in the message, and a good entry before the bad one is not taken over
    // alone.
    ASSERT_EQ(mvxEncodedFile::Write(badEntry, MakeKestroFileFormat(),
                                    "<Device><parameterlist><parameter id=\"#00020001\"/><parameter id=\"#2.001\"/>"
                                    "</parameterlist></Device>")
                  .code,
              0);
    Shown().clear();
    LoadCompareFile(frame, doc, badEntry, MakeKestroFileFormat());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E1401 Unable to add parameters to XML data!\nEntry 2: '#2.001' is no parameter id.");
    EXPECT_FALSE(doc->HasCompareValues());
}

// One table drives both ways of copying: a single row through CopyRowValue, which returns its
// error text, and whole columns through a frame command, which reports by message box. The target
// property is read from the document afterwards, not from the cell.
TEST_F(GridCommands, CopiesGoFromTheSourceColumnIntoTheTargetDataSet) {
    KestroDeviceDocument* doc = OpenFile();
    ASSERT_TRUE(doc->IsDataSetSelectEnabled());
    const wxString path = wxString::FromUTF8(dir + "/compare.kst");
    SaveChangedCopy(path, 60, 70, 4);
    LoadCompareFile(frame, doc, path, MakeKestroFileFormat());
    InverterParameterObjectVector& v = Vector();
    struct Case {
        const char* name;
        int command;       // sent to the frame; 0: the context-menu row of `id`
        const wchar_t* source;
        const wchar_t* target;
        uint32_t id;
        double expected;   // the target property afterwards
        const char* error; // the box shown, "" none
    };
    // The starting numbers are chosen so that each source can be told apart: value 50, value 2 40,
    // compare 60, compare 2 70. In the last row value 2 must become 60, the first compare column,
    // and not 70. The ramp time works likewise, with 3, 1 and 4. NAN stands for a target that must
    // stay as it was.
    const Case cases[] = {
        {"value to value 2", 0, prop::kValue, prop::kValue2, kMaxFrequency, 50, ""},
        {"value 2 to value", 0, prop::kValue2, prop::kValue, kMaxFrequency, 40, ""},
        {"compare to value", 0, prop::kCompareValue, prop::kValue, kMaxFrequency, 60, ""},
        {"compare 2 to value 2", 0, prop::kCompareValue2, prop::kValue2, kMaxFrequency, 70, ""},
        {"not writeable", 0, prop::kValue, prop::kValue2, kCurrentLimit, NAN, "E200"},
        {"all values to value 2", ID_COPY_ALL_VALUE_TO_VALUE2, prop::kValue, prop::kValue2,
         kRampUpTime, 3, ""},
        {"all compare to value", ID_COPY_ALL_COMPARE_TO_VALUE, prop::kCompareValue, prop::kValue,
         kRampUpTime, 4, ""},
        {"all compare to value 2 (column drop only)", ID_COPY_ALL_COMPARE_TO_VALUE2,
         prop::kCompareValue, prop::kValue2, kMaxFrequency, 60, ""},
    };
    // The compare values are loaded once before the loop, since the copies only read from them.
    // The two data sets are copy targets and have to be reset for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh values each time: the data sets differ from each other and
        // from the compare file.
        v.SetProperty(kMaxFrequency, prop::kValue, mv::Value(50.0));
        v.SetProperty(kMaxFrequency, prop::kValue2, mv::Value(40.0));
        v.SetProperty(kRampUpTime, prop::kValue, mv::Value(3.0));
        v.SetProperty(kRampUpTime, prop::kValue2, mv::Value(1.0));
        grid->SetupParValue(doc, -1);
        Shown().clear();
        // The default is NAN, which is unequal to itself. If the parameter had no such value,
        // before and after would both be NAN and the comparison below would fail instead of
        // passing by accident.
        const double before = doc->GetParameterDouble(c.id, c.target, NAN);
        if (c.command == 0) {
            // An empty text means the copy was made. For a refusal only the error number at the
            // start is compared, so the wording may change.
            const wxString text = grid->CopyRowValue(grid->FindRow(c.id), c.source, c.target);
            EXPECT_TRUE(std::string(c.error).empty() ? text.empty() : text.StartsWith(c.error)) << text;
        } else {
            Command(c.command);
            EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
        }
        const double after = doc->GetParameterDouble(c.id, c.target, NAN);
        // NAN has to be tested with isnan, because comparing it with == is false even against
        // itself.
        if (std::isnan(c.expected))
            EXPECT_EQ(after, before);
        else
            EXPECT_EQ(after, c.expected);
    }
}

TEST_F(GridCommands, CopyAllReportsEveryRefusedParameterInOneBox) {
    KestroDeviceDocument* doc = OpenFile();
    // Compare values outside the limits of two parameters: those two are
    // refused, the rest are copied.
    const wxString path = wxString::FromUTF8(dir + "/compare.kst");
    // The limit of kMaxFrequency is 400, so the compare value 500 is refused, while the ramp time
    // of 4 s is within its limits.
    SaveChangedCopy(path, 500, 450, 4);
    LoadCompareFile(frame, doc, path, MakeKestroFileFormat());
    grid->SetupParValue(doc, -1);
    Shown().clear();
    Command(ID_COPY_ALL_COMPARE_TO_VALUE);
    // The refusals are gathered over the whole run, so one box appears however many parameters
    // fail.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "Errors occurred when copying values:");
    // A refusal neither changes its own parameter, still 50, nor stops the others: the ramp time
    // has gone from 3 to 4.
    EXPECT_EQ(doc->GetParameterDouble(kMaxFrequency, prop::kValue, 0), 50);
    EXPECT_EQ(doc->GetParameterDouble(kRampUpTime, prop::kValue, 0), 4);
    // A source column the layout lacks copies nothing and says nothing.
    grid->ShowParameterList(doc, {kMaxFrequency, kRampUpTime}, false);
    Shown().clear();
    Command(ID_COPY_ALL_COMPARE_TO_VALUE);
    EXPECT_TRUE(Shown().empty());
    // Once the grid is gone, the frame's commands reach nothing of it.
    grid->Destroy();
    // Destroy has made the pointer invalid, so it is cleared to keep later code from using it.
    grid = nullptr;
    // The command goes to the frame, which is still alive. A handler of the grid left bound there
    // would now run on a destroyed object.
    Command(ID_COPY_ALL_COMPARE_TO_VALUE);
    EXPECT_TRUE(Shown().empty());
}

// The exports are compared with files written by hand (tests/paramedit/data).
TEST_F(GridCommands, ExportWritesTheShownTableAsUtf16Csv) {
    KestroDeviceDocument* doc = OpenFile();
    InverterParameterObjectVector& v = Vector();
    // Labels with a comma and with double quotes are set below on purpose, as these are the
    // characters a CSV writer has to quote or double. The seven-digit speed is there because its
    // cell text is grouped.
    auto set = [&](uint32_t id, const wchar_t* name, const mv::Value& value) { v.SetProperty(id, name, value); };
    set(kMaxFrequency, prop::kKestroId, mv::Value(wxString("1.001")));
    set(kMaxFrequency, prop::kLabel, mv::Value(wxString("Max frequency, upper")));
    set(kMaxFrequency, prop::kPrec, mv::Value(int32_t(1)));
    set(kMaxFrequency, prop::kValue, mv::Value(50.0));
    set(kMaxFrequency, prop::kValue2, mv::Value(49.5));
    set(kRatedSpeed, prop::kKestroId, mv::Value(wxString("4.002")));
    set(kRatedSpeed, prop::kLabel, mv::Value(wxString("Rated \"speed\"")));
    set(kRatedSpeed, prop::kValue, mv::Value(1234567.0));
    set(kRatedSpeed, prop::kValue2, mv::Value(1400.0));
    set(kRatedSpeed, prop::kNoDataSet, mv::Value(false));
    set(kStartSource, prop::kKestroId, mv::Value(wxString("2.003")));
    set(kStartSource, prop::kLabel, mv::Value(wxString("Start source")));
    set(kStartSource, prop::kNoDataSet, mv::Value(false));
    set(kStartSource, prop::kValue, mv::Value(int32_t(1)));
    set(kStartSource, prop::kValue2, mv::Value(int32_t(1)));
    set(kStartSource, prop::kUnit, mv::Value(wxString()));
    // The export takes its rows from what the grid shows, so this list decides the contents of the
    // file.
    grid->ShowValueDifferences(doc, {kMaxFrequency, kRatedSpeed, kStartSource});
    // The cell shows the number in groups, with its unit.
    EXPECT_EQ(Cell(kRatedSpeed, prop::kValue), "1 234 567 rpm");

    struct Case {
        const char* name;
        int type;
        bool empty;
        const char* fixture;
    };
    // The row without parameters must stay last: it empties the grid, and the loop does not fill
    // it again. Types 1 and 2 are expected to give the same bytes.
    const Case cases[] = {
        {"tab separated", 0, false, "export_tab.csv"},
        {"comma separated", 1, false, "export_comma.csv"},
        {"text file", 2, false, "export_comma.csv"},
        {"no rows", 1, true, "export_empty.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.empty)
            grid->ShowValueDifferences(doc, {});
        const wxString path = wxString::FromUTF8(dir + "/export.csv");
        // All passes write to one path, so an export also has to replace the longer file of the
        // pass before. Remains of it would show in the last, empty table.
        ASSERT_TRUE(grid->ExportCsvTo(path, c.type));
        // The comparison is byte for byte, so the encoding and the line ends count as well as the
        // text.
        EXPECT_EQ(ReadBytes(path), ReadBytes(KESTRO_TEST_DATA_DIR "/" + wxString(c.fixture)));
        wxString folder;
        // Starts at -1, which is no type in the table, so a setting that was not read cannot match
        // by chance.
        int32_t type = -1;
        EXPECT_TRUE(mvx::ReadWindowSetting(grid, L"ExportPath", &folder));
        EXPECT_TRUE(mvx::ReadWindowSetting(grid, L"ExportFilter", &type));
        // The folder is remembered without the file name and without a closing separator.
        EXPECT_EQ(folder, wxString::FromUTF8(dir));
        EXPECT_EQ(type, c.type);
    }
}

TEST_F(GridCommands, AFailedExportSaysSoKeepsTheOldFileAndItsSettings) {
    KestroDeviceDocument* doc = OpenFile();
    grid->ShowValueDifferences(doc, {kMaxFrequency});
    const wxString folder = wxString::FromUTF8(dir + "/locked");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString path = folder + "/export.csv";
    // A first export that succeeds provides both things the failure must not touch: the file's
    // contents and the stored filter type 0.
    ASSERT_TRUE(grid->ExportCsvTo(path, 0));
    const std::string before = ReadBytes(path);
    // A folder nobody may write into: the new file beside the old cannot
    // be made. Root may write anyway; then a name that is a folder fails.
    const wxString target = geteuid() == 0 ? folder : path;
    // Mode 0500 takes away the right to create or rename entries in the folder, but the existing
    // file keeps its own mode. An export that wrote straight into the old file would still succeed
    // here, and the test would fail.
    chmod(folder.utf8_str(), 0500);
    Shown().clear();
    EXPECT_FALSE(grid->ExportCsvTo(target, 1));
    // The mode is restored before the first ASSERT, which could leave the test early and keep a
    // folder behind that cannot be emptied.
    chmod(folder.utf8_str(), 0755);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E10202")) << Shown()[0].message;
    EXPECT_EQ(ReadBytes(path), before);
    int32_t type = -1;
    EXPECT_TRUE(mvx::ReadWindowSetting(grid, L"ExportFilter", &type));
    // The failed attempt used type 1; the stored type is still that of the last export that
    // worked.
    EXPECT_EQ(type, 0);
}

// A long administration list: the order of its rows follows the label
// clicked, and parameters of one key keep the document's order.
TEST_F(GridCommands, ALabelClickSortsTheRowsByIndexOrByGroupPosition) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    doctest::TestDocument doc;
    InverterParameterObjectVector& v = *doc.GetParameterVector();
    constexpr uint32_t kRows = 500;
    for (uint32_t i = 0; i < kRows; ++i) {
        // 7919 shares no factor with 2000, so the remainders differ for all i below 2000 and the
        // 500 ids are distinct. The first offsets are 0, 1919 and 1838. The largest product, 499 *
        // 7919, is far within 32 bits.
        const uint32_t id = 0x20000 + (i * 7919) % 2000;  // ids in no order
        v.Create(id);
        v.SetProperty(id, prop::kLabel, mv::Value(wxString::Format("P%u", i)));
        v.SetProperty(id, prop::kKestroId, mv::Value(wxString::Format("%u", i)));
        // The index runs against the order of creation, from 500 for the first parameter down to 1
        // for the last, with no value twice.
        v.SetProperty(id, prop::kIndex, mv::Value(int32_t(kRows - i)));
        // Five groups with three positions make 15 different keys, so 33 or 34 parameters share
        // each one. Parameters 0 and 15, for example, both have group 1 and position 0, and only a
        // stable sort keeps such rows in document order.
        v.SetProperty(id, prop::kFilterGroup, mv::Value(int32_t(i % 5 + 1)));
        v.SetProperty(id, prop::kGroup, mv::Value(int32_t(i % 5 + 1)));
        v.SetProperty(id, prop::kGroupIndex, mv::Value(int32_t(i % 3)));  // many equal keys
        v.SetProperty(id, prop::kPwlRd, mv::Value(int32_t(1)));
        // Some rows with cells of their own look: values nobody may write,
        // a choice of a value table.
        v.SetProperty(id, prop::kPwlWr, mv::Value(int32_t(i % 3 == 0 ? 7 : 1)));
        // The table text is written as two literals because a hex escape takes in every hex digit
        // that follows: in one literal, \x1F and the 1 of "1:On" would merge into a single
        // character.
        if (i % 4 == 0)
            v.SetProperty(id, prop::kValueTable, mv::Value(wxString(L"0:Off\x1F" L"1:On")));
        v.SetProperty(id, prop::kValue, mv::Value(double(i % 2)));
    }
    grid->SetupParAdmin(&doc, -1);
    // No parameter may be filtered out, since the expected order below is built from the whole
    // document.
    ASSERT_EQ(grid->GetRowIds().size(), kRows);
    // What each parameter's cells show: the same in every order.
    struct Cell {
        wxString text;
        bool readOnly;
        wxColour background;
        wxColour colour;
        wxFont font;
        bool choice;
        bool operator==(const Cell&) const = default;
    };
    // The cells are stored under the parameter id and not the row number, so snapshots taken
    // before and after a sort are equal exactly when each parameter's text, lock, colours, font
    // and editor moved along with it.
    auto cellsOfRows = [&] {
        std::map<uint32_t, std::vector<Cell>> cells;
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            std::vector<Cell>& row = cells[grid->GetRowIds()[static_cast<size_t>(r)]];
            for (int c = 0; c < grid->GetNumberCols(); ++c) {
                // GetCellEditor hands out a counted reference. It is given back with DecRef after
                // the cast, as the editor may not be touched once the reference is released.
                wxGridCellEditor* editor = grid->GetCellEditor(r, c);
                const bool choice = dynamic_cast<mvx::GridCellChoicePopupEditor*>(editor) != nullptr;
                editor->DecRef();
                row.push_back({grid->GetCellValue(r, c), grid->IsReadOnly(r, c), grid->GetCellBackgroundColour(r, c),
                               grid->GetCellTextColour(r, c), grid->GetCellFont(r, c), choice});
            }
        }
        return cells;
    };
    // Taken before the first click, this is the reference for all later orders.
    const auto filled = cellsOfRows();
    // Counts the cells that are locked or have a choice editor. With none of them, the comparison
    // of looks would say little about attributes moving with their rows.
    size_t ownLook = 0;
    for (const auto& [id, row] : filled)
        for (const Cell& cell : row)
            ownLook += cell.readOnly || cell.choice;
    ASSERT_GT(ownLook, 0u);
    // Sends the grid the event of a left click on a column label; row -1 marks it as a label of a
    // column and not of a row.
    auto click = [&](const wchar_t* key) {
        wxGridEvent event(grid->GetId(), wxEVT_GRID_LABEL_LEFT_CLICK, grid, -1, grid->FindColumn(key));
        grid->GetEventHandler()->ProcessEvent(event);
    };
    // The key the test expects the grid to sort by. Criterion 1 is the plain index; otherwise it
    // is the filter group times 1000 plus the position in the group. Parameter 7 has group 3 and
    // position 1, which gives 3001. Positions stay below 1000, so groups cannot overlap.
    auto keyOf = [&](uint32_t id, int32_t criterion) {
        return criterion == 1 ? doc.GetParameterInt(id, prop::kIndex, 0)
                              : 1000 * doc.GetParameterInt(id, prop::kFilterGroup, 0) +
                                    doc.GetParameterInt(id, prop::kGroupIndex, 0);
    };
    struct Case {
        const wchar_t* label;
        int32_t criterion;
    };
    // Going back to criterion 0 after the index sort matters: a grid that sorted the rows as they
    // stand would leave equal keys in index order, while the document's order is expected.
    for (const Case& c : {Case{prop::kKestroId, 0}, Case{prop::kIndex, 1}, Case{prop::kKestroId, 0}}) {
        SCOPED_TRACE(c.criterion);
        click(c.label);
        EXPECT_EQ(grid->GetSortCriteria(), c.criterion);
        EXPECT_EQ(grid->GetSortColumn(), grid->FindColumn(c.criterion == 1 ? prop::kIndex : prop::kKestroId));
        // The expected order starts from the document's own sequence, not from the rows shown, so
        // equal keys have one defined result.
        std::vector<uint32_t> expected(v.GetCount());
        for (size_t i = 0; i < v.GetCount(); ++i)
            expected[i] = v.GetIdAt(i);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](uint32_t a, uint32_t b) { return keyOf(a, c.criterion) < keyOf(b, c.criterion); });
        EXPECT_EQ(grid->GetRowIds(), expected);
        EXPECT_EQ(grid->GetNumberRows(), static_cast<int>(kRows));
        EXPECT_TRUE(cellsOfRows() == filled) << "a row shows another parameter's cells";
    }
    // The value layout cannot be sorted: a click on a name changes nothing.
    grid->SetupParValue(&doc, -1);
    // Copied, not referenced, so that the order before the click survives whatever the click does.
    const std::vector<uint32_t> rows = grid->GetRowIds();
    click(prop::kKestroId);
    EXPECT_EQ(grid->GetRowIds(), rows);
    EXPECT_FALSE(grid->CanSort());
}

TEST_F(GridCommands, TheCellMenuOffersTheCommandsOfItsColumn) {
    KestroDeviceDocument* doc = OpenFile();
    const wxString path = wxString::FromUTF8(dir + "/compare.kst");
    SaveChangedCopy(path, 60, 70, 4);
    LoadCompareFile(frame, doc, path, MakeKestroFileFormat());
    grid->SetupParValue(doc, -1);
    struct Case {
        uint32_t id;
        const wchar_t* key;
        std::vector<int> items;  // in menu order, separators as 0
    };
    // The compare values are loaded before, so the compare columns exist. The lists are exact: an
    // extra entry, another order or a separator left at the start or end fails the case.
    const Case cases[] = {
        {kMaxFrequency, prop::kLabel, {ID_ADD_VALUE_TO_SIDEBAR, ID_ADD_VALUE2_TO_SIDEBAR}},
        {kMaxFrequency, prop::kValue,
         {ID_ADD_VALUE_TO_SIDEBAR, 0, ID_COPY_VALUE_TO_VALUE2, 0,
          ID_COPY_ALL_VALUE_TO_VALUE2}},
        {kMaxFrequency, prop::kCompareValue,
         {ID_COPY_COMPARE_TO_VALUE, 0, ID_COPY_ALL_COMPARE_TO_VALUE}},
        // Not writeable: the single copies are missing, copy-all stays.
        {kCurrentLimit, prop::kCompareValue, {ID_COPY_ALL_COMPARE_TO_VALUE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%08X %s", c.id, c.key).ToStdString());
        // The caller owns the menu, and it is freed at the end of each pass.
        std::unique_ptr<wxMenu> menu = grid->BuildCellMenu(grid->FindRow(c.id), grid->FindColumn(c.key), nullptr);
        ASSERT_NE(menu, nullptr);
        std::vector<int> items;
        for (const wxMenuItem* item : menu->GetMenuItems())
            items.push_back(item->IsSeparator() ? 0 : item->GetId());
        EXPECT_EQ(items, c.items);
    }
    // A column without commands gives no menu at all instead of an empty one.
    EXPECT_EQ(grid->BuildCellMenu(grid->FindRow(kMaxFrequency), grid->FindColumn(prop::kStatus), nullptr), nullptr);
    // A value list for the data-set dialog has no side-bar entries.
    grid->ShowValueDifferences(doc, {kMaxFrequency});
    // The list holds a single parameter, so row 0 is kMaxFrequency.
    std::unique_ptr<wxMenu> menu = grid->BuildCellMenu(0, grid->FindColumn(prop::kValue), nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->FindItem(ID_ADD_VALUE_TO_SIDEBAR), nullptr);
}

TEST_F(GridCommands, DropsAreCheckedForTheirColumnAndUnit) {
    KestroDeviceDocument* doc = OpenFile();
    grid->SetupParValue(doc, -1);
    // The row is scrolled into view first, so the drop points computed below lie in the visible
    // part.
    grid->MakeCellVisible(grid->FindRow(kMaxFrequency), 0);
    // Gives the middle of a cell as a drop would report it: CellToRect counts from the origin of
    // the whole table, and CalcScrolledPosition takes the scroll offset off. It is called anew for
    // each case, so it follows any change of the layout.
    auto centreOf = [&](uint32_t id, const wchar_t* key) {
        const wxRect cell = grid->CellToRect(grid->FindRow(id), grid->FindColumn(key));
        int x = 0;
        int y = 0;
        grid->CalcScrolledPosition(cell.GetLeft() + cell.GetWidth() / 2, cell.GetTop() + cell.GetHeight() / 2, &x, &y);
        return wxPoint(x, y);
    };
    // Columns: only a column of this grid, onto another value column.
    struct ColumnCase {
        const wchar_t* source;
        const wchar_t* target;
        bool sameGrid;
        wxDragResult result;
    };
    const ColumnCase columns[] = {
        {prop::kValue, prop::kValue2, true, wxDragCopy},   {prop::kValue2, prop::kValue, true, wxDragCopy},
        {prop::kValue, prop::kValue, true, wxDragNone},    {prop::kValue, prop::kKestroId, true, wxDragNone},
        {prop::kValue, prop::kValue2, false, wxDragNone},
    };
    for (const ColumnCase& c : columns) {
        // A column drop needs just the horizontal position, since it concerns the whole column.
        const int x = centreOf(kMaxFrequency, c.target).x;
        // A source id that is one higher stands for a drag begun in another grid, and must be
        // refused although the columns would fit.
        DataObjectColumn data(grid->FindColumn(c.source), c.sameGrid ? grid->GetDragSourceId() : grid->GetDragSourceId() + 1);
        EXPECT_EQ(grid->OnColumnDrop(x, data), c.result) << c.source << " on " << c.target;
    }
    // Values: the unit must be the target's.
    struct ValueCase {
        uint32_t target;
        const wchar_t* key;
        const char* unit;
        double value;
        wxDragResult result;
        const char* error;
        double expected;
    };
    // The values are not reset between the cases: the first leaves 75 in value, and the refused
    // drops after it must still find 75. A value of 500 with the right unit gives wxDragCopy and
    // yet a box, because the drop itself fits the cell and only the limit check turns the number
    // down.
    const ValueCase values[] = {
        {kMaxFrequency, prop::kValue, "Hz", 75, wxDragCopy, "", 75},
        {kMaxFrequency, prop::kValue2, "Hz", 76, wxDragCopy, "", 76},
        {kMaxFrequency, prop::kValue, "rpm", 77, wxDragNone, "E201", 75},
        {kMaxFrequency, prop::kValue, "", 78, wxDragNone, "E201", 75},
        {kMaxFrequency, prop::kValue, "Hz", 500, wxDragCopy, "E201", 75},  // above the limit
        {kMaxFrequency, prop::kLabel, "Hz", 79, wxDragNone, "E201", 75},
    };
    for (const ValueCase& c : values) {
        SCOPED_TRACE(wxString::Format("%s %s %g", c.key, c.unit, c.value).ToStdString());
        Shown().clear();
        const wxPoint at = centreOf(c.target, c.key);
        wxDragResult result;
        {
            DataObjectValue data(c.unit, c.value);
            result = grid->OnValueDrop(at.x, at.y, data);
        }
        EXPECT_EQ(result, c.result);
        if (std::string(c.error).empty())
            EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
        else
            EXPECT_TRUE(!Shown().empty() && Shown()[0].message.StartsWith(c.error));
        // The keys are compared as strings and not as pointers. A drop on the label column has no
        // number of its own to read, so value is checked in its place.
        const wchar_t* checked = std::wstring(c.key) == prop::kValue2 ? prop::kValue2 : prop::kValue;
        EXPECT_EQ(doc->GetParameterDouble(c.target, checked, 0), c.expected);
    }
}


// A value just past a limit by less than the float tolerance of that limit
// is inside, at either end alike.
TEST_F(GridCommands, TheRangeCheckHasTheSameToleranceAtBothLimits) {
    KestroDeviceDocument* doc = OpenFile();
    // Both limits get the same magnitude because the tolerance scales with the limit. The
    // fixture's lower limit of 0 would have a tolerance of 0 and nothing to test.
    Vector().SetProperty(kMaxFrequency, prop::kLimitLo, mv::Value(-400.0));
    Vector().SetProperty(kMaxFrequency, prop::kLimitHi, mv::Value(400.0));
    grid->SetupParValue(doc, -1);
    // This comes to about 0.0000477. Half of it past the limit, 400.0000238, is still allowed, and
    // one and a half times, 400.0000715, is not.
    const double tol = 400 * 1.1920928955078125e-07;
    struct Case {
        double value;
        bool allowed;
    };
    // The cases come close to the edge from inside, at 0.99, but leave out the edge itself, where
    // rounding could decide either way.
    const Case cases[] = {
        {400 + tol * 0.5, true},  {-400 - tol * 0.5, true},  {400 + tol * 0.99, true},
        {-400 - tol * 0.99, true}, {400 + tol * 1.5, false}, {-400 - tol * 1.5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid->IsValueAllowed(c.value, kMaxFrequency), c.allowed) << c.value;
}

}  // namespace
