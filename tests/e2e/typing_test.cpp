// Values typed as a quick typist types them, 20 ms a key while the machine
// is busy, into every kind of field that edits in a popup: each value
// reaches the drive peer (or the field) exactly as typed. The first key
// opens the field's popup, and the keys that follow come before the window
// manager has given the popup the keyboard.

#include "e2e/programfixture.h"

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstring>

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;

constexpr uint8_t kTableWrite = 3;
constexpr uint8_t kParameterTable = 9;
// A parameter record: the index in the low 10 bits of its first word, the
// limits and the value as floats at bytes 44, 48 and 56.
constexpr size_t kRecordSize = 60;
constexpr size_t kLowLimit = 44;
constexpr size_t kHighLimit = 48;
constexpr size_t kRecordValue = 56;

// Parameter records of the peer's drive by index (group 1, "Basic
// settings").
constexpr uint16_t kMaxFrequency = 0x001;  // 1.001
constexpr uint16_t kMinFrequency = 0x002;  // 1.002
constexpr uint16_t kRampUpTime = 0x009;    // 1.006
constexpr uint16_t kRampDownTime = 0x00A;  // 1.007
// The motor data (group 33).
constexpr uint16_t kRatedCurrent = 0x146;    // 33.002
constexpr uint16_t kRatedPower = 0x147;      // 33.003
constexpr uint16_t kRatedFrequency = 0x14A;  // 33.006
// The PC's setpoint, a float; the stimulated inputs, analog input 1 a float
// at byte 8.
constexpr uint8_t kSetpointTable = 108;
constexpr uint8_t kInputStimulationTable = 154;
constexpr size_t kAnalogInput1 = 8;

float FloatAt(const drivepeer::Bytes& bytes, size_t at) {
    float value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void PutFloat(drivepeer::Bytes& bytes, size_t at, float value) { std::memcpy(bytes.data() + at, &value, sizeof value); }

class Typing : public e2etest::ProgramTest {
protected:
    // The drive's parameter record with another value (and limits).
    void SetParameter(uint16_t index, float value) {
        peer->WithState([&](drivepeer::DriveState& s) { PutFloat(s.parameterRecords.at(index), kRecordValue, value); });
    }
    void SetLimits(uint16_t index, float low, float high) {
        peer->WithState([&](drivepeer::DriveState& s) {
            PutFloat(s.parameterRecords.at(index), kLowLimit, low);
            PutFloat(s.parameterRecords.at(index), kHighLimit, high);
        });
    }

    // The value of the last record of the parameter written to the drive.
    bool LastParameterWrite(uint16_t index, float& value) const {
        bool found = false;
        for (const drivepeer::Request& r : peer->Requests()) {
            // The table number, the record, the flag byte.
            if (r.command != kTableWrite || r.data.size() != kRecordSize + 2 || r.data[0] != kParameterTable)
                continue;
            const drivepeer::Bytes record(r.data.begin() + 1, r.data.begin() + 1 + kRecordSize);
            if ((record[0] | (record[1] & 0x03) << 8) != index)
                continue;
            value = FloatAt(record, kRecordValue);
            found = true;
        }
        return found;
    }
    ::testing::AssertionResult WrittenToTheDrive(uint16_t index, float expected) {
        float written = 0;
        if (guitest::WaitFor([&] { return LastParameterWrite(index, written) && written == expected; }, kStepMs))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        if (LastParameterWrite(index, written))
            failure << "the drive got " << written << " for parameter " << index << " instead of " << expected;
        else
            failure << "the drive got no write of parameter " << index;
        return failure;
    }

    // The focus moved until the field copies `text`, again and again
    // while the drive is being read and the field is not there yet.
    ::testing::AssertionResult WaitForField(const programtest::Program& program, Window window, const wxString& text,
                                            const wxString& key = "Tab") {
        ::testing::AssertionResult found = ::testing::AssertionFailure();
        wxStopWatch watch;
        while (!(found = MoveFocusTo(window, text, key)) && watch.Time() < kReadMs && !program.HasEnded()) {
        }
        return found << "; " << Describe(program);
    }

    // What the field with the focus shows, once the program has handled
    // every key before.
    ::testing::AssertionResult FieldShows(Window window, const wxString& expected) {
        wxString shown;
        if (!CopyFocused(window, shown, kStepMs))
            return ::testing::AssertionFailure() << "the field copies nothing";
        if (shown != expected)
            return ::testing::AssertionFailure() << "the field shows '" << shown.utf8_string() << "' instead of '"
                                                 << expected.utf8_string() << "'";
        return ::testing::AssertionSuccess();
    }

    // The float at `offset` of the last write of the drive's table.
    bool LastTableWrite(uint8_t table, size_t offset, float& value) const {
        bool found = false;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kTableWrite && r.data.size() >= 1 + offset + sizeof value && r.data[0] == table) {
                value = FloatAt(r.data, 1 + offset);
                found = true;
            }
        return found;
    }
    ::testing::AssertionResult WrittenToTable(uint8_t table, size_t offset, float expected) {
        float written = 0;
        if (guitest::WaitFor([&] { return LastTableWrite(table, offset, written) && written == expected; }, kStepMs))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        if (LastTableWrite(table, offset, written))
            failure << "table " << int(table) << " got " << written << " instead of " << expected;
        else
            failure << "table " << int(table) << " was not written";
        return failure;
    }

    // The window, its title holding `title`, that the main window's menu
    // command opens; the command is given again while the drive is being
    // read and the command is not offered yet. Told by its title: the
    // reading may show a window of its own meanwhile.
    Window OpenFromMenu(const programtest::Program& program, Window main, const wxString& menu,
                        const wxString& item, const wxString& title) {
        const std::vector<Window> before = x.ShownClientsOf(program.Pid());
        Window opened = 0;
        wxStopWatch watch;
        ::testing::AssertionResult command = ::testing::AssertionSuccess();
        while (!opened && watch.Time() < kReadMs && !program.HasEnded()) {
            command = MenuCommand(main, menu, item, kReadMs);
            opened = WaitForNewWindow(
                program, before, [&](Window w) { return x.NameOf(w).Contains(title); }, 3000);
        }
        EXPECT_NE(opened, 0u) << "no window opened; the last command: " << command.message() << "; "
                              << Describe(program);
        if (opened) {
            EXPECT_TRUE(HasKeyboard(opened)) << "the new window has no keyboard focus";
        }
        return opened;
    }

    // The control window's setpoint field. Other fields show "0" too: it
    // is the first of them before the field of "Set analog input 1", the
    // only one that shows "0.00".
    ::testing::AssertionResult FocusSetpoint(Window control) {
        if (auto found = MoveFocusTo(control, "0.00"); !found)
            return found;
        return MoveFocusTo(control, "0", "shift+Tab");
    }

    programtest::Program& StartOnPeer(const wxString& program = programtest::ProgramPath()) {
        return Start({wxString::FromUTF8("tcp.spf:COM1?" + peerAddress)}, program);
    }
};

// The drive's own page, with a value of its own and buttons that open the
// parameter dialog and the main window's parameter page; the side bar with
// a value of its own.
const wxString kPage = R"xml(<?xml version="1.0" encoding="utf-8"?>
<schematic scaling="auto" minscale="0.8" maxscale="1.5">
  <description name="Typing"/>
  <background src="cockpit"/>
  <control type="Text" label="Typing" x="30" y="14" fontsize="18" fontweight="bold"/>
  <control type="EditwithLabel" paramobjid="131081" label="Ramp up time" x="270" y="150" width="300" height="34"/>
  <control type="Image" src="graphsbutton" x="45" y="410" command="parameterpanel(1)"/>
  <control type="Image" src="graphsbutton" x="45" y="460" command="parameter(1)"/>
</schematic>
)xml";
const wxString kSideBarSettings = "[LastRun/WndSideBar]\nNumberOfParameterControls=1\nParameterId 0=131082\n";

// The main window's tool bar keeps its Refresh interval out of the focus
// chain: the field is clicked where a main window of the first start shows
// it, 815 pixels right of its left edge and 53 below its top (the field is
// some 75 pixels wide).
constexpr int kRefreshFieldX = 815;
constexpr int kRefreshFieldY = 53;

TEST_F(Typing, TheMainWindowsFieldsTakeEveryKeyInOrder) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    SetParameter(kRampUpTime, 3.25f);
    SetParameter(kRampDownTime, 4.75f);
    PresetSettings(0, kSideBarSettings);
    programtest::Program& program = StartOnPeer(OwnProgramFolder({{"cockpit.xml", kPage}}));
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));

    // A value on the drive's page.
    ASSERT_TRUE(WaitForField(program, main, "3.25"));
    ASSERT_TRUE(TypeQuickly(main, "12.5\n"));
    EXPECT_TRUE(WrittenToTheDrive(kRampUpTime, 12.5f)) << Describe(program);

    // A value of the side bar.
    ASSERT_TRUE(MoveFocusTo(main, "4.75"));
    ASSERT_TRUE(TypeQuickly(main, "31.25\n"));
    EXPECT_TRUE(WrittenToTheDrive(kRampDownTime, 31.25f)) << Describe(program);

    // The tool bar's Refresh interval. On a busy machine the side bar's
    // popup may still be closing, and a click that only closes it leaves
    // the focus where it was: the click is given again, further right and
    // after the double-click time, until the field has the focus.
    ::testing::AssertionResult refresh = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !refresh; ++attempt) {
        if (attempt > 0)
            wxMilliSleep(700);
        ASSERT_TRUE(HasKeyboard(main));
        ASSERT_TRUE(ClickAt(main, kRefreshFieldX + 8 * attempt, kRefreshFieldY));
        refresh = FieldShows(main, "0.5");
    }
    ASSERT_TRUE(refresh) << "the click did not reach the Refresh interval";
    ASSERT_TRUE(TypeQuickly(main, "2.75\n"));
    // Another spot of the field: a second click at the same spot so soon
    // would be a double click, which opens the popup.
    ASSERT_TRUE(ClickAt(main, kRefreshFieldX + 25, kRefreshFieldY));
    EXPECT_TRUE(FieldShows(main, "2.75"));

    // The main window's parameter page, from the page's button, and its
    // value cell reached with the keys: once in the grid, Tab moves its
    // cursor, and Ctrl+Home brings it back to the first cell.
    ASSERT_TRUE(MoveFocusTo(main, "12.5"));
    ASSERT_TRUE(KeysTo(main, {"Tab"}));
    ASSERT_TRUE(KeysTo(main, {"Return"}));
    ASSERT_TRUE(WaitForField(program, main, "1.001", "Tab ctrl+Home"));
    ASSERT_TRUE(KeysTo(main, {"Right"}));
    ASSERT_TRUE(KeysTo(main, {"Right"}));
    ASSERT_TRUE(FieldShows(main, "50 Hz"));
    ASSERT_TRUE(TypeQuickly(main, "23.5\n"));
    EXPECT_TRUE(WrittenToTheDrive(kMaxFrequency, 23.5f)) << Describe(program);
}

// The parameter dialog is modal: a dialog's grab takes every key and
// click of the program.
TEST_F(Typing, TheParameterDialogsFieldsTakeEveryKeyInOrder) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    SetParameter(kRampUpTime, 3.25f);
    SetParameter(kMinFrequency, 1.5f);
    SetParameter(kRampDownTime, 4.75f);
    programtest::Program& program = StartOnPeer(OwnProgramFolder({{"cockpit.xml", kPage}}));
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    ASSERT_TRUE(WaitForField(program, main, "3.25"));
    const std::vector<Window> before = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(KeysTo(main, {"Tab"}));
    ASSERT_TRUE(KeysTo(main, {"Tab"}));
    ASSERT_TRUE(KeysTo(main, {"Return"}));
    const Window dialog =
        WaitForNewWindow(program, before, [&](Window w) { return x.NameOf(w).Contains(" - Basic settings : "); });
    ASSERT_NE(dialog, 0u) << "the parameter dialog did not open; " << Describe(program);
    ASSERT_TRUE(HasKeyboard(dialog));

    const struct {
        const char* shown;
        const char* typed;
        uint16_t index;
        float written;
    } cases[] = {
        {"1.5", "7.25\n", kMinFrequency, 7.25f},
        {"4.75", "25.5\n", kRampDownTime, 25.5f},
        {"25.5", "31.25\n", kRampDownTime, 31.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(MoveFocusTo(dialog, c.shown));
        ASSERT_TRUE(TypeQuickly(dialog, c.typed));
        EXPECT_TRUE(WrittenToTheDrive(c.index, c.written)) << Describe(program);
    }
}

// Under the PC's control, the setpoint and the stimulated analog input go
// to the drive as they are typed.
TEST_F(Typing, TheControlWindowsSetpointAndStimulationTakeEveryKeyInOrder) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    programtest::Program& program = StartOnPeer();
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    const Window control = OpenFromMenu(program, main, "s", "c", " - Control : ");
    ASSERT_NE(control, 0u);

    // "Remote control", the box before the setpoint's field, and the
    // warning that comes first: its box ticked, then Continue.
    ASSERT_TRUE(FocusSetpoint(control));
    const std::vector<Window> known = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(KeysTo(control, {"shift+Tab"}));
    ASSERT_TRUE(KeysTo(control, {"space"}));
    const Window warning = WaitForNewWindow(program, known, [&](Window w) { return x.NameOf(w) == "Manual Control"; });
    ASSERT_NE(warning, 0u) << "no warning before the manual control; " << Describe(program);
    for (const char* key : {"shift+Tab", "space", "Tab"})
        ASSERT_TRUE(KeysTo(warning, {key}));
    ASSERT_TRUE(programtest::Keys({"space"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(warning); }, kStepMs)) << "the warning stayed open";
    // Started (slider, then "start" after the field), and back to the field.
    ASSERT_TRUE(FocusSetpoint(control));
    for (const char* key : {"Tab", "Tab", "space", "shift+Tab", "shift+Tab"})
        ASSERT_TRUE(KeysTo(control, {key}));
    ASSERT_TRUE(FieldShows(control, "0"));
    ASSERT_TRUE(TypeQuickly(control, "3.4\n"));
    // A share of the drive's highest frequency, 50 Hz: 3.4 is 6.8 %.
    EXPECT_TRUE(WrittenToTable(kSetpointTable, 0, 6.8f)) << Describe(program);

    // "Set analog input 1": its box (after the field in the focus order)
    // ticked, then its field.
    ASSERT_TRUE(MoveFocusTo(control, "0.00"));
    ASSERT_TRUE(KeysTo(control, {"Tab"}));
    ASSERT_TRUE(KeysTo(control, {"space"}));
    ASSERT_TRUE(KeysTo(control, {"shift+Tab"}));
    ASSERT_TRUE(FieldShows(control, "0.00"));
    ASSERT_TRUE(TypeQuickly(control, "2.5\n"));
    // As the drive's input circuit takes a 10 V input: 2.5 V is 1.875.
    EXPECT_TRUE(WrittenToTable(kInputStimulationTable, kAnalogInput1, 1.875f)) << Describe(program);
}

// The oscilloscope's settings stay in the window: each field holds the
// value exactly as it was typed. The window's Ctrl+C copies its picture:
// the fields are read through their popups.
TEST_F(Typing, TheOscilloscopesFieldsTakeEveryKeyInOrder) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    programtest::Program& program = StartOnPeer();
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    const Window scope = OpenFromMenu(program, main, "s", "o", " - Oscilloscope : ");
    ASSERT_NE(scope, 0u);

    // The first channel's scale and offset (the first field after the
    // scale that shows "0"), the recording's duration.
    const struct {
        const char* name;
        const char* shown;
        const char* typed;
    } cases[] = {
        {"scale", "10", "2.5"},
        {"offset", "0", "-1.5"},
        {"duration", "60", "12.5"},
    };
    const FieldReader throughPopup = [&](Window w, wxString& text) { return CopyThroughPopup(w, text, 3000); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MoveFocusTo(scope, c.shown, "Tab", 40, throughPopup));
        ASSERT_TRUE(TypeQuickly(scope, wxString(c.typed) + "\n"));
        // Enter moved the focus on; the field holds what was typed.
        EXPECT_TRUE(MoveFocusTo(scope, c.typed, "shift+Tab", 4, throughPopup)) << Describe(program);
    }
}

// The parameter editor's grid: a number, a negative number, and a number
// that comes back into a cell written before.
TEST_F(Typing, TheParameterEditorsGridTakesEveryKeyInOrder) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    SetLimits(kMinFrequency, -400.0f, 400.0f);
    programtest::Program& program = StartOnPeer();
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    const Window editor = OpenFromMenu(program, main, "s", "p", " - Parameter : ");
    ASSERT_NE(editor, 0u);

    const struct {
        int row;
        const char* shown;
        const char* typed;
        uint16_t index;
        float written;
    } cases[] = {
        {0, "50 Hz", "12.5", kMaxFrequency, 12.5f},
        {1, "0 Hz", "-34.5", kMinFrequency, -34.5f},
        {0, "12.5 Hz", "23.5", kMaxFrequency, 23.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The first row's number, then two columns on to its value.
        ASSERT_TRUE(WaitForField(program, editor, "1.001", "ctrl+Home"));
        for (const char* key : {"Right", "Right"})
            ASSERT_TRUE(KeysTo(editor, {key}));
        for (int i = 0; i < c.row; ++i)
            ASSERT_TRUE(KeysTo(editor, {"Down"}));
        ASSERT_TRUE(FieldShows(editor, c.shown));
        ASSERT_TRUE(TypeQuickly(editor, wxString(c.typed) + "\n"));
        EXPECT_TRUE(WrittenToTheDrive(c.index, c.written)) << Describe(program);
    }
}

// The self-commissioning wizard is modal; its motor data are the page
// after the introduction.
TEST_F(Typing, TheSelfCommissioningMotorDataTakeEveryKeyInOrder) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    programtest::Program& program = StartOnPeer();
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    const Window wizard = OpenFromMenu(program, main, "d", "m", " - Self Commissioning : ");
    ASSERT_NE(wizard, 0u);
    ASSERT_TRUE(KeysTo(wizard, {"Return"}));  // Next

    const struct {
        const char* shown;
        const char* typed;
        uint16_t index;
        float written;
    } cases[] = {
        {"1.8", "2.35", kRatedCurrent, 2.35f},
        {"750", "1125", kRatedPower, 1125.0f},
        {"50", "62.5", kRatedFrequency, 62.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(WaitForField(program, wizard, c.shown));
        ASSERT_TRUE(TypeQuickly(wizard, wxString(c.typed) + "\n"));
        EXPECT_TRUE(WrittenToTheDrive(c.index, c.written)) << Describe(program);
    }
    // Escape, typed as quickly, ends only the popup: the wizard, which
    // ends itself on Escape, stays, and nothing goes to the drive.
    ASSERT_TRUE(MoveFocusTo(wizard, "2.35"));
    peer->ClearRequests();
    ASSERT_TRUE(KeysQuickly(wizard, {"9", "BackSpace", "8", "Escape"}));
    EXPECT_TRUE(x.IsMapped(wizard)) << "Escape ended the wizard";
    EXPECT_TRUE(FieldShows(wizard, "2.35"));
    float written = 0;
    EXPECT_FALSE(LastParameterWrite(kRatedCurrent, written)) << "the drive got " << written;
}

// The amortisation machine is a simulated drive of its own window: the
// values of its side bar stay in the machine.
TEST_F(Typing, TheAmortisationMachinesSideBarTakesEveryKeyInOrder) {
    programtest::Program& program = Start({});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    // Extra, Amortisation; the calculation's first choices, and OK, the
    // button before the last.
    const Window choice = OpenFromMenu(program, main, "e", "m", "Amortisation");
    ASSERT_NE(choice, 0u);
    ASSERT_TRUE(KeysTo(choice, {"shift+Tab"}));
    ASSERT_TRUE(KeysTo(choice, {"shift+Tab"}));
    ASSERT_TRUE(programtest::Keys({"space"}));
    // The main window without a document takes the machine.
    Window machine = 0;
    guitest::WaitFor(
        [&] {
            for (Window w : x.ShownClientsOf(program.Pid()))
                if (x.NameOf(w).Contains("pump.kst"))
                    machine = w;
            return machine != 0;
        },
        kStepMs);
    ASSERT_NE(machine, 0u) << "the machine did not open; " << Describe(program);
    ASSERT_TRUE(HasKeyboard(machine));

    const struct {
        const char* name;
        const char* shown;
        const char* typed;
    } cases[] = {
        {"investment", "2400", "3125"},
        {"electricity price", "0.25", "0.35"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitForField(program, machine, c.shown));
        ASSERT_TRUE(TypeQuickly(machine, wxString(c.typed) + "\n"));
        // Enter moved the focus on; the field shows what was typed.
        EXPECT_TRUE(MoveFocusTo(machine, c.typed, "shift+Tab", 4)) << Describe(program);
    }
}

}  // namespace
