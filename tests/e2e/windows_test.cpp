// The program's windows as a technician meets them across drives and
// starts: Exit ends the program whichever drive's window it is given in,
// asking once for each drive changed and not saved; a drive that never
// answers, among drives that do, ends as a single failed connection does;
// the main window comes back at the size and place it was left.

#include "e2e/programfixture.h"
#include "tools/drivetables.h"

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <algorithm>

namespace {

using e2etest::kStartMs;
using e2etest::kStepMs;
using e2etest::Window;

class Windows : public e2etest::ProgramTest {
protected:
    Window ShownTitled(const programtest::Program& program, const wxString& start) const {
        for (Window w : x.ShownClientsOf(program.Pid()))
            if (x.NameOf(w).StartsWith(start))
                return w;
        return 0;
    }
    // A second drive beside the fixture's, on a loopback address of its own.
    std::unique_ptr<drivepeer::Peer> StartSecondPeer(std::string& address) {
        std::unique_ptr<drivepeer::Peer> second = drivepeer::Peer::StartTcpOnPort80(address);
        if (second) {
            const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
            drivepeer::InstallDrive(*second, drive);
            drivepeer::InstallValueData(*second, drive);
        }
        return second;
    }
    // The settings the n-th program left in its home.
    wxString SettingsOf(size_t n) const {
        wxFFile file(wxString::FromUTF8(HomeOf(n) + "/.config/Inverter.conf"), "rb");
        wxString text;
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }
};

// Exit (Ctrl+Q) in one drive's window closed that window only and the
// program went on with the other one.
TEST_F(Windows, ExitWithTwoDrivesEndsTheProgramAskingOnlyForTheChangedOne) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    std::string secondAddress;
    std::unique_ptr<drivepeer::Peer> second = StartSecondPeer(secondAddress);
    ASSERT_TRUE(second) << "no second loopback address free for a drive peer";
    programtest::Program& program = Start({"tcp.spf:COM1?" + wxString::FromUTF8(peerAddress),
                                           "tcp.spf:COM2?" + wxString::FromUTF8(secondAddress)});
    const wxString firstTitle = wxString::FromUTF8(peerAddress) + " - ";
    const wxString secondTitle = wxString::FromUTF8(secondAddress) + " - ";
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            return (ShownTitled(program, firstTitle) && ShownTitled(program, secondTitle) &&
                    peer->Requests().size() > 100 && second->Requests().size() > 100 &&
                    !ShownTitled(program, "Data Transfer")) ||
                   program.HasEnded();
        },
        e2etest::kReadMs))
        << Describe(program);
    const Window first = ShownTitled(program, firstTitle);
    ASSERT_NE(first, 0u) << Describe(program);
    // A value changed in the first drive's editor; the second drive is
    // only read.
    const Window editor = OpenValueEditor(program, first);
    ASSERT_NE(editor, 0u);
    ASSERT_TRUE(EditCell(editor, "45"));
    // The value on the drive and the editor closed (its Ctrl+Q closes only
    // itself) before Exit: the end of the write may hand the keyboard back
    // to the editor.
    const auto written = [&] {
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == 3 && r.data.size() == 62 && r.data[0] == 9)
                return true;
        return false;
    };
    ASSERT_TRUE(guitest::WaitFor(written, kStepMs)) << "the value was not written; " << Describe(program);
    ASSERT_TRUE(Focus(editor));
    ASSERT_TRUE(HasKeyboard(editor)) << Describe(program);
    ASSERT_TRUE(programtest::Keys({"ctrl+q"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(editor); }, kStepMs)) << Describe(program);
    ASSERT_TRUE(Focus(first));
    ASSERT_TRUE(KeysTo(first, {"ctrl+q"}));

    // The changed drive is asked about once, the drive only read not at
    // all; the answer that leaves the first lets the program go on.
    int asked = 0;
    std::vector<Window> seen;
    while (!program.HasEnded()) {
        const Window box = WaitForNewWindow(
            program, seen, [&](Window w) { return x.NameOf(w).StartsWith("close - "); }, kStepMs);
        if (!box)
            break;
        seen.push_back(box);
        ++asked;
        ASSERT_LE(asked, 1) << "asked about the drive only read, or twice; " << Describe(program);
        ASSERT_TRUE(HasKeyboard(box)) << Describe(program);
        ASSERT_TRUE(programtest::Keys({"alt+d"}));
        ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box) || program.HasEnded(); }, kStepMs))
            << "the box stays; " << Describe(program);
    }
    EXPECT_TRUE(program.WaitForEnd(kStepMs)) << "the program goes on: " << Describe(program);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(program.ExitCode(), 0);
}

// The silent drive's window stayed at "Connecting Device" after its boxes,
// with Device > Close greyed: the close went to the other drive's document,
// or to none while the box had the keyboard.
TEST_F(Windows, ASilentDriveAmongSeveralEndsAsASingleFailedConnectionDoes) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    std::string silentAddress;
    std::unique_ptr<drivepeer::Peer> silent = StartSecondPeer(silentAddress);
    ASSERT_TRUE(silent) << "no second loopback address free for a drive peer";
    silent->ScheduleOutage(drivepeer::Outage::Silent, 0);
    programtest::Program& program = Start({"tcp.spf:COM1?" + wxString::FromUTF8(silentAddress),
                                           "tcp.spf:COM1?" + wxString::FromUTF8(peerAddress)});
    const wxString silentTitle = wxString::FromUTF8(silentAddress) + " - ";
    const wxString goodTitle = wxString::FromUTF8(peerAddress) + " - ";
    ASSERT_TRUE(guitest::WaitFor([&] { return ShownTitled(program, silentTitle) || program.HasEnded(); }, kStartMs))
        << Describe(program);

    // Every box of the silent drive is read and closed, as the user does.
    std::vector<Window> seen;
    int boxes = 0;
    while (boxes < 4) {
        const Window box = WaitForNewWindow(
            program, seen, [&](Window w) { return x.NameOf(w).StartsWith("Error - "); }, 60000);
        if (!box)
            break;
        seen.push_back(box);
        ++boxes;
        ASSERT_TRUE(Focus(box)) << Describe(program);
        ASSERT_TRUE(programtest::Keys({"Return"}));
        ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, kStepMs)) << Describe(program);
        if (!ShownTitled(program, silentTitle))
            break;
    }
    EXPECT_GE(boxes, 1) << "the silent drive was not reported; " << Describe(program);
    EXPECT_TRUE(guitest::WaitFor([&] { return !ShownTitled(program, silentTitle); }, kStepMs))
        << "the silent drive's window stays: " << Describe(program);
    // The drive that answers keeps its window and is read.
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return (ShownTitled(program, goodTitle) && peer->Requests().size() > 100) || program.HasEnded(); },
        e2etest::kReadMs))
        << Describe(program);
    EXPECT_FALSE(program.HasEnded());
}

// The main window grew by its frame at every start (800x600, 802x625,
// 804x650; 1000x700, 1002x725), after Exit and after Alt+F4 alike.
TEST_F(Windows, TheMainWindowComesBackAtTheSizeAndPlaceItWasLeft) {
    struct Case {
        const char* name;
        int x, y, width, height;
        wxString closeKey;
    };
    const Case cases[] = {
        {"800x600, Exit", 40, 30, 800, 600, "ctrl+q"},
        {"1000x700, Alt+F4", 60, 50, 1000, 700, "alt+F4"},
    };
    for (const Case& c : cases) {
        const wxString geometry = wxString::Format(
            "[LastRun/WndMainFrame]\nXPosition=%d\nYPosition=%d\nWidth=%d\nHeight=%d\nState=normal\n", c.x, c.y,
            c.width, c.height);
        wxString settings = geometry;
        // Two starts: the second one starts from what the first one left.
        for (int start = 0; start < 2; ++start) {
            const size_t n = programs.size();
            PresetSettings(n, settings);
            programtest::Program& program = Start({});
            const Window main = WaitForMainWindow(program);
            ASSERT_NE(main, 0u) << c.name << ": " << Describe(program);
            ASSERT_TRUE(Focus(main)) << c.name;
            ASSERT_TRUE(x.Sync(main, kStepMs)) << c.name;
            // The window goes with the key: nothing is left to answer.
            ASSERT_TRUE(HasKeyboard(main)) << c.name;
            ASSERT_TRUE(programtest::Keys({c.closeKey})) << c.name;
            ASSERT_TRUE(program.WaitForEnd(kStepMs)) << c.name << ": " << Describe(program);
            settings = SettingsOf(n);
            wxStringInputStream stream(settings);
            wxFileConfig stored(stream);
            stored.SetPath("/LastRun/WndMainFrame");
            EXPECT_EQ(stored.ReadLong("Width", 0), c.width) << c.name << ", start " << start;
            EXPECT_EQ(stored.ReadLong("Height", 0), c.height) << c.name << ", start " << start;
            EXPECT_EQ(stored.ReadLong("XPosition", 0), c.x) << c.name << ", start " << start;
            EXPECT_EQ(stored.ReadLong("YPosition", 0), c.y) << c.name << ", start " << start;
        }
    }
}

// What the user chose in the Connect dialog is offered again at the next
// start: type, interface and IP address.
TEST_F(Windows, ThePortChoicesAreOfferedAgainAfterARestart) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    const wxString title = wxString::FromUTF8(peerAddress) + " - ";
    const auto connectDialog = [&](programtest::Program& program, Window main) {
        const std::vector<Window> before = x.ShownClientsOf(program.Pid());
        EXPECT_TRUE(Focus(main));
        EXPECT_TRUE(MenuCommand(main, "d", "o"));
        return WaitForNewWindow(program, before, [&](Window w) { return x.NameOf(w) == "Connect to Device"; });
    };
    // First start: the main family over TCP, at the peer's address.
    {
        programtest::Program& program = Start({});
        const Window main = WaitForMainWindow(program);
        ASSERT_NE(main, 0u) << Describe(program);
        const Window dialog = connectDialog(program, main);
        ASSERT_NE(dialog, 0u) << Describe(program);
        // From the port list to the type, the interface and the address.
        // One key at a time: each choice shows the rows of the next one.
        for (const char* key : {"Tab", "Down", "Tab", "Down", "Tab"})
            ASSERT_TRUE(KeysTo(dialog, {key})) << key;
        ASSERT_TRUE(TypeTo(dialog, wxString::FromUTF8(peerAddress)));
        ASSERT_TRUE(programtest::Keys({"Return"}));
        ASSERT_TRUE(guitest::WaitFor([&] { return peer->Requests().size() > 0 || program.HasEnded(); }, kStepMs))
            << "the chosen drive was not asked; " << Describe(program);
        const Window drive = WaitForNewWindow(
            program, {}, [&](Window w) { return x.NameOf(w).StartsWith(title); }, kStepMs);
        ASSERT_NE(drive, 0u) << Describe(program);
        // Read to its end, no progress box left.
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                return (peer->Requests().size() > 100 && !ShownTitled(program, "Data Transfer")) ||
                       program.HasEnded();
            },
            e2etest::kReadMs))
            << Describe(program);
        ASSERT_TRUE(Focus(drive));
        ASSERT_TRUE(programtest::Keys({"ctrl+q"}));
        // A drive only read has nothing to ask about.
        ASSERT_TRUE(program.WaitForEnd(e2etest::kReadMs)) << Describe(program);
    }
    // Second start: Enter takes what the dialog offers.
    PresetSettings(1, SettingsOf(0));
    peer->ClearRequests();
    programtest::Program& program = Start({});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << Describe(program);
    const Window dialog = connectDialog(program, main);
    ASSERT_NE(dialog, 0u) << Describe(program);
    ASSERT_TRUE(KeysTo(dialog, {"Tab", "Tab"}));
    ASSERT_TRUE(programtest::Keys({"Return"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return peer->Requests().size() > 0 || program.HasEnded(); }, kStepMs))
        << "the drive chosen at the last start was not asked; " << Describe(program);
    EXPECT_NE(WaitForNewWindow(program, {}, [&](Window w) { return x.NameOf(w).StartsWith(title); }, kStepMs), 0u)
        << Describe(program);
}

}  // namespace
