// What the user meets when the program starts with something on its
// command line: a file it cannot open gives an error box in front of the
// main window, holding the keyboard, so that it can be read and closed at
// once; every drive named there gets its window, read and watched.

#include "e2e/programfixture.h"
#include "tools/drivetables.h"

#include <wx/ffile.h>

namespace {

using e2etest::Window;

using e2etest::kStepMs;

class StartUp : public e2etest::ProgramTest {};

TEST_F(StartUp, ErrorBoxOfADamagedFileIsInFrontOfTheMainWindowWithTheKeyboard) {
    const wxString damaged = wxString::FromUTF8(home + "/damaged.kst");
    {
        wxFFile file(damaged, "wb");
        ASSERT_TRUE(file.IsOpened());
        // The container's magic and kind, then no archive at all.
        ASSERT_TRUE(file.Write(wxString("mvXDPV1*TN*this is no archive")));
    }
    programtest::Program& program = Start({damaged});
    const wxString caption = "Error - ";
    Window box = 0;
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return (box = x.FindByTitleStart(caption, program.Pid())) != 0 || program.HasEnded(); },
        e2etest::kStartMs))
        << "no error box";
    ASSERT_NE(box, 0u) << "the program ended without an error box";
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    // Both are up; the box must be the one in front and the one the keys go
    // to, and stay so.
    EXPECT_TRUE(guitest::WaitFor([&] { return x.IsAbove(box, main) && x.HasFocusIn(box); }, kStepMs))
        << "the error box is " << (x.IsAbove(box, main) ? "in front" : "behind the main window") << " and "
        << (x.HasFocusIn(box) ? "has" : "has not") << " the keyboard";
    // Closed with its own key, the main window takes the keyboard.
    ASSERT_TRUE(HasKeyboard(box));
    ASSERT_TRUE(programtest::Keys({"Escape"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, kStepMs)) << "Escape did not close the box";
    EXPECT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(main); }, kStepMs));
}

// Each drive's first read shows its own progress box; the second one came
// up inside the first one's and kept it from ending, so the first window
// stayed at "Initialisation" with its box hidden and its drive unwatched.
TEST_F(StartUp, TwoDrivesOnTheCommandLineAreBothReadAndWatched) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    std::string secondAddress;
    std::unique_ptr<drivepeer::Peer> second = drivepeer::Peer::StartTcpOnPort80(secondAddress);
    ASSERT_TRUE(second) << "no second loopback address free for a drive peer";
    const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drivepeer::InstallDrive(*second, drive);
    drivepeer::InstallValueData(*second, drive);

    programtest::Program& program = Start({"tcp.spf:COM1?" + wxString::FromUTF8(peerAddress),
                                           "tcp.spf:COM2?" + wxString::FromUTF8(secondAddress)});
    const auto shownTitled = [&](const wxString& start) {
        for (Window w : x.ShownClientsOf(program.Pid()))
            if (x.NameOf(w).StartsWith(start))
                return true;
        return false;
    };
    const wxString firstTitle = wxString::FromUTF8(peerAddress) + " - ";
    const wxString secondTitle = wxString::FromUTF8(secondAddress) + " - ";
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return (shownTitled(firstTitle) && shownTitled(secondTitle)) || program.HasEnded(); },
        e2etest::kStartMs))
        << Describe(program);
    // Both reads done: no progress box is left.
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            return (second->Requests().size() > 100 && peer->Requests().size() > 100 && !shownTitled("Data Transfer")) ||
                   program.HasEnded();
        },
        e2etest::kReadMs))
        << Describe(program);
    ASSERT_FALSE(program.HasEnded());
    // A window that is ready watches its drive: its values keep being asked.
    const size_t firstBefore = peer->Requests().size();
    const size_t secondBefore = second->Requests().size();
    constexpr size_t kPolls = 20;
    EXPECT_TRUE(guitest::WaitFor([&] { return peer->Requests().size() >= firstBefore + kPolls; }, kStepMs))
        << "the first drive is no longer asked: " << Describe(program);
    EXPECT_TRUE(guitest::WaitFor([&] { return second->Requests().size() >= secondBefore + kPolls; }, kStepMs))
        << "the second drive is no longer asked: " << Describe(program);
}

}  // namespace
