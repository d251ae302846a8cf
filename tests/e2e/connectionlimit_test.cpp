// More connections than the program has protocol library copies for: five
// simulated drives hold the five copies of the program folder, and the
// user connects one more drive through the Connect dialog. The connection
// beyond the limit is told so, and its window is gone before the box asks
// to be read, while every other drive keeps its window.

#include "e2e/programfixture.h"

#include <wx/filefn.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>

namespace {

using e2etest::kStartMs;
using e2etest::kStepMs;
using e2etest::Window;

// The library and its four numbered copies in the program folder.
constexpr int kLibraryCopies = 5;

class ConnectionLimit : public e2etest::ProgramTest {
protected:
    // The main windows of the simulated drives.
    int CountSimulatorWindows(const programtest::Program& program) const {
        int count = 0;
        for (Window w : x.ShownClientsOf(program.Pid()))
            if (x.NameOf(w).StartsWith("@SIMULATOR@sim"))
                ++count;
        return count;
    }
    bool HasWindowStartingWith(const programtest::Program& program, const wxString& start) const {
        const std::vector<Window> shown = x.ShownClientsOf(program.Pid());
        return std::any_of(shown.begin(), shown.end(), [&](Window w) { return x.NameOf(w).StartsWith(start); });
    }
};

TEST_F(ConnectionLimit, TheConnectionBeyondTheLastCopyIsToldAndItsWindowIsGone) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    // The simulated drive of a file named so takes a library copy as a
    // connected one does.
    std::vector<wxString> files;
    for (int i = 1; i <= kLibraryCopies; ++i) {
        files.push_back(wxString::FromUTF8(home + "/@SIMULATOR@sim" + std::to_string(i) + ".kst"));
        ASSERT_TRUE(wxCopyFile(programtest::ShippedSimulatorFile(), files.back()));
    }
    // The Connect dialog remembers the drive the user connected last: a
    // main-family drive over TCP at the peer's address.
    {
        wxFileName::Mkdir(wxString::FromUTF8(HomeOf(0) + "/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile config(wxString::FromUTF8(HomeOf(0) + "/.config/Inverter.conf"), "w");
        ASSERT_TRUE(config.IsOpened());
        ASSERT_TRUE(config.Write(
            "[LastRun/WndwxDialog]\nType=1\nInterfaceType=1\nIPAddress=" + wxString::FromUTF8(peerAddress) + "\n"));
    }
    programtest::Program& program = Start(files);
    ASSERT_TRUE(guitest::WaitFor([&] { return CountSimulatorWindows(program) == kLibraryCopies || program.HasEnded(); },
                                 kStartMs))
        << Describe(program);
    Window main = 0;
    for (Window w : x.ShownClientsOf(program.Pid()))
        if (x.NameOf(w).StartsWith("@SIMULATOR@sim5.kst"))
            main = w;
    ASSERT_NE(main, 0u);
    const std::vector<Window> before = x.ShownClientsOf(program.Pid());
    // On a busy machine the window manager may still hand the focus to a
    // simulator window mapped a moment before: the menu is asked for again
    // once the focus is back.
    ::testing::AssertionResult opened = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        ASSERT_TRUE(Focus(main));
        opened = MenuCommand(main, "d", "o");
    }
    ASSERT_TRUE(opened) << Describe(program);
    const Window dialog =
        WaitForNewWindow(program, before, [&](Window w) { return x.NameOf(w) == "Connect to Device"; });
    ASSERT_NE(dialog, 0u) << "the Connect dialog did not open; " << Describe(program);
    ASSERT_TRUE(HasKeyboard(dialog));
    // From the drive type over the interface to the address, whose Enter
    // presses OK.
    ASSERT_TRUE(KeysTo(dialog, {"Tab", "Tab"}));
    ASSERT_TRUE(programtest::Keys({"Return"}));

    Window box = 0;
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            for (Window w : x.ShownClientsOf(program.Pid()))
                if (x.NameOf(w) == "Error")
                    box = w;
            return box != 0 || program.HasEnded();
        },
        kStepMs))
        << "no box came; " << Describe(program);
    ASSERT_NE(box, 0u) << Describe(program);
    Screenshot("limit");
    const wxString connection = wxString::FromUTF8(peerAddress) + " - ";
    EXPECT_FALSE(HasWindowStartingWith(program, connection)) << "the half-opened connection still has its window";
    EXPECT_EQ(CountSimulatorWindows(program), kLibraryCopies);
    EXPECT_EQ(peer->Requests().size(), 0u) << "the drive beyond the limit was asked something";

    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(programtest::Keys({"Return"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, kStepMs)) << "the box stays";
    EXPECT_FALSE(HasWindowStartingWith(program, connection));
    EXPECT_EQ(CountSimulatorWindows(program), kLibraryCopies);
    EXPECT_FALSE(program.HasEnded());
}

}  // namespace
