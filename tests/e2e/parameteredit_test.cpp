// A value edited in the parameter editor of the running program: on a
// drive connected through the port dialog (the write reaches the drive,
// the value is saved with Save As and read back from the file), and on a
// copy of the shipped simulator file.

#include "e2e/programfixture.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;

class ParameterEdit : public e2etest::ProgramTest {
protected:
    // The float value of the last parameter record written to the drive.
    bool LastWrittenValue(float& value) const {
        bool found = false;
        for (const drivepeer::Request& r : peer->Requests()) {
            // Write of table 9: the table number, then the 60-byte record
            // with the value at its byte 56.
            if (r.command == 3 && r.data.size() == 62 && r.data[0] == 9) {
                std::memcpy(&value, r.data.data() + 1 + 56, sizeof value);
                found = true;
            }
        }
        return found;
    }
};

TEST_F(ParameterEdit, OnAConnectionTheValueGoesToTheDriveAndIntoTheSavedFile) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    programtest::Program& program = Start({});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));

    // Device, Connect: the port dialog.
    std::vector<Window> known = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(MenuCommand(main, "d", "o"));
    const Window dialog = WaitForNewWindow(program, known, [](Window) { return true; });
    ASSERT_NE(dialog, 0u) << "the port dialog did not open";
    ASSERT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(dialog); }, kStepMs));
    ASSERT_TRUE(x.Sync(dialog, kStepMs));
    // The shipped brand offers both families: from the port list to the
    // family choice, and the main family chosen: its interface row comes up.
    int height = x.HeightOf(dialog);
    ASSERT_TRUE(KeysTo(dialog, {"Tab"}));
    ASSERT_TRUE(KeysTo(dialog, {"Down"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return x.HeightOf(dialog) > height; }, kStepMs)) << "no interface row";
    ASSERT_TRUE(x.Sync(dialog, kStepMs));
    // On to the interface choice, and TCP chosen: the address row comes up
    // and the dialog grows.
    height = x.HeightOf(dialog);
    ASSERT_TRUE(KeysTo(dialog, {"Tab"}));
    ASSERT_TRUE(KeysTo(dialog, {"Down"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return x.HeightOf(dialog) > height; }, kStepMs)) << "no address row";
    ASSERT_TRUE(x.Sync(dialog, kStepMs));
    // The address typed into its field, then on to OK.
    ASSERT_TRUE(KeysTo(dialog, {"Tab"}));
    ASSERT_TRUE(TypeTo(dialog, wxString::FromUTF8(peerAddress)));
    ASSERT_TRUE(KeysTo(dialog, {"Tab"}));
    ASSERT_TRUE(HasKeyboard(dialog));
    ASSERT_TRUE(programtest::Keys({"space"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(dialog); }, kStepMs)) << "the port dialog stayed open";

    // Once the drive is read its Selection menu opens the editor.
    const Window editor = OpenValueEditor(program, main);
    ASSERT_NE(editor, 0u);
    wxString shown;
    ASSERT_TRUE(CopyCell(editor, shown));
    EXPECT_EQ(shown, "50 Hz");
    ASSERT_TRUE(EditCell(editor, "45"));
    float written = 0;
    EXPECT_TRUE(guitest::WaitFor([&] { return LastWrittenValue(written) && written == 45.0f; }, kStepMs))
        << "the drive got no write of 45 (last: " << written << ")";
    ASSERT_TRUE(CopyCell(editor, shown));
    EXPECT_EQ(shown, "45 Hz");

    // File, Save As from the main window, the name typed into the file
    // dialog, which starts in the home folder. A bare name: a path would
    // open the dialog's completion list, which takes the Enter key.
    const wxString saved = wxString::FromUTF8(HomeOf(0) + "/saved.kst");
    ASSERT_TRUE(Focus(main));
    known = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(MenuCommand(main, "f", "a"));
    const Window fileDialog = WaitForNewWindow(program, known, [](Window) { return true; });
    ASSERT_NE(fileDialog, 0u) << "no file dialog";
    ASSERT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(fileDialog); }, kStepMs));
    ASSERT_TRUE(x.Sync(fileDialog, kStepMs));
    ASSERT_TRUE(KeysTo(fileDialog, {"ctrl+a"}));
    ASSERT_TRUE(TypeTo(fileDialog, "saved.kst"));
    // The dialog may take Enter for its name completion first; it is
    // pressed again while the dialog stays open.
    for (int i = 0; i < 3 && x.IsMapped(fileDialog); ++i) {
        ASSERT_TRUE(programtest::Keys({"Return"}));
        guitest::WaitFor([&] { return !x.IsMapped(fileDialog); }, 5000);
    }
    ASSERT_TRUE(guitest::WaitFor([&] { return wxFileExists(saved); }, kStepMs)) << "nothing saved";
    ASSERT_TRUE(program.Stop());

    // The saved file opened by the program again shows the value.
    programtest::Program& again = Start({saved});
    const Window reopened = WaitForMainWindow(again);
    ASSERT_NE(reopened, 0u) << "no main window for the saved file";
    const Window editorAgain = OpenValueEditor(again, reopened);
    ASSERT_NE(editorAgain, 0u);
    ASSERT_TRUE(CopyCell(editorAgain, shown));
    EXPECT_EQ(shown, "45 Hz");
}

TEST_F(ParameterEdit, OnAFileTheValueIsShown) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    const wxString copy = wxString::FromUTF8(home + "/drive.kst");
    ASSERT_TRUE(wxCopyFile(programtest::ShippedSimulatorFile(), copy));
    programtest::Program& program = Start({copy});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    const Window editor = OpenValueEditor(program, main);
    ASSERT_NE(editor, 0u);
    wxString shown;
    ASSERT_TRUE(CopyCell(editor, shown));
    ASSERT_TRUE(EditCell(editor, "45"));
    ASSERT_TRUE(CopyCell(editor, shown));
    EXPECT_EQ(shown, "45 Hz");
}

// The simulated drive keeps its parameters as a drive does: a value
// written to it is what Device, Read everything brings back, and Device,
// Factory Settings writes the shipped factory settings of its firmware
// version into it; each ends without an error.
TEST_F(ParameterEdit, OnTheSimulatorReadEverythingAndFactorySettingsWorkAsOnADrive) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    const wxString copy = wxString::FromUTF8(home + "/@SIMULATOR@drive.kst");
    ASSERT_TRUE(wxCopyFile(programtest::ShippedSimulatorFile(), copy));
    programtest::Program& program = Start({copy});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    const Window editor = OpenValueEditor(program, main);
    ASSERT_NE(editor, 0u);
    wxString shown;
    ASSERT_TRUE(CopyCell(editor, shown));
    ASSERT_EQ(shown, "50 Hz") << "the shipped value";
    ASSERT_TRUE(EditCell(editor, "45"));

    const std::vector<std::string> readEverything = {"Home", "Down", "Down"};
    const std::vector<std::string> factorySettings = {"Home", "Down", "Down", "Down", "Down",
                                                      "Down", "Down", "Down", "Down", "Down"};
    // A Device menu command by its place (the mnemonics of Read
    // everything and Reset, of File Download and Factory Settings, are the
    // same), counted from the first entry, which Home selects: a menu
    // opened by its key has its first entry selected only at times. Then
    // the window it runs in, which goes without an error.
    auto deviceCommand = [&](const std::vector<std::string>& keys, const std::function<void()>& confirm,
                             const wxString& title) {
        SCOPED_TRACE(keys.size() == readEverything.size() ? "Read everything" : "Factory Settings");
        ASSERT_TRUE(x.Sync(editor, kStepMs));
        ASSERT_TRUE(Focus(main));
        ASSERT_TRUE(x.Sync(main, kStepMs));
        ASSERT_TRUE(HasKeyboard(main)) << Describe(program);
        const std::vector<Window> known = x.ShownClientsOf(program.Pid());
        const std::vector<Window> before = x.Popups();
        ASSERT_TRUE(KeysTo(main, {"alt+d"}));
        // The menu by its window, not by a count (a tool tip may come or
        // go meanwhile), and the program past its opening, which takes the
        // keyboard: arrows sent earlier would go to the main window, and
        // Return would then pick the first entry.
        auto menuOpen = [&] {
            for (Window w : x.Popups())
                if (std::find(before.begin(), before.end(), w) == before.end() && x.HeightOf(w) > 100)
                    return true;
            return false;
        };
        ASSERT_TRUE(guitest::WaitFor(menuOpen, kStepMs)) << "no Device menu";
        ASSERT_TRUE(x.Sync(main, kStepMs));
        for (const std::string& key : keys)
            ASSERT_TRUE(programtest::Keys({key}));
        ASSERT_TRUE(programtest::Keys({"Return"}));
        if (confirm)
            confirm();
        // A write to the simulated drive may end before its window is seen:
        // the read that follows shows whether it took place.
        const bool mayBeBrief = static_cast<bool>(confirm);
        const Window transfer = WaitForNewWindow(
            program, known, [&](Window w) { return x.NameOf(w).StartsWith(title); }, mayBeBrief ? 5000 : kStepMs);
        if (mayBeBrief && !transfer) {
            EXPECT_EQ(x.FindByTitleStart("Error", program.Pid()), 0u) << title.utf8_string() << " failed";
            return;
        }
        ASSERT_NE(transfer, 0u) << title.utf8_string() << " did not start; " << Describe(program);
        Window error = 0;
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                error = x.FindByTitleStart("Error", program.Pid());
                return error != 0 || !x.IsMapped(transfer);
            },
            kReadMs))
            << title.utf8_string() << " does not end; " << Describe(program);
        EXPECT_EQ(error, 0u) << title.utf8_string() << " failed: " << program.Errors().Right(400).utf8_string();
    };
    // The value in the editor's first row, which is filled anew.
    auto firstValue = [&] {
        wxString text;
        EXPECT_TRUE(x.IsMapped(editor)) << Describe(program);
        EXPECT_TRUE(Focus(editor));
        EXPECT_TRUE(KeysTo(editor, {"ctrl+Home"}));
        EXPECT_TRUE(KeysTo(editor, {"Right"}));
        EXPECT_TRUE(KeysTo(editor, {"Right"}));
        EXPECT_TRUE(CopyCell(editor, text));
        return text;
    };

    // Read everything: the third entry.
    deviceCommand(readEverything, {}, "Data Transfer");
    Screenshot("read");
    EXPECT_EQ(firstValue(), "45 Hz") << "the value read back from the simulated drive";

    // Factory Settings: the tenth entry, confirmed in its question.
    Window question = 0;
    deviceCommand(
        factorySettings,
        [&] {
            ASSERT_TRUE(guitest::WaitFor(
                [&] { return (question = x.FindByTitleStart("Factory Settings", program.Pid())) != 0; }, kStepMs))
                << "no question; " << Describe(program);
            ASSERT_TRUE(HasKeyboard(question));
            ASSERT_TRUE(programtest::Keys({"Return"}));
        },
        "Data Transfer");
    // Its end is told in a box of its own, which the user closes.
    Window told = 0;
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            told = x.ShownByTitleStart("Factory Settings", program.Pid(), question);
            return told != 0;
        },
        kReadMs))
        << "the end of the factory reset was not told; " << Describe(program);
    ASSERT_TRUE(HasKeyboard(told));
    ASSERT_TRUE(programtest::Keys({"Return"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(told); }, kStepMs)) << Describe(program);
    deviceCommand(readEverything, {}, "Data Transfer");
    Screenshot("factory");
    EXPECT_EQ(firstValue(), "50 Hz") << "the factory value, read back from the simulated drive";
}

}  // namespace
