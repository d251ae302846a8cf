// What the user meets when the program starts with something on its
// command line that it cannot open: the error box in front of the main
// window, holding the keyboard, so that it can be read and closed at once.

#include "e2e/programfixture.h"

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

}  // namespace
