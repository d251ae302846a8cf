// The activation belongs to the window the user brought up: the main
// window comes in front of its open parameter editor, and the editors of
// two programs side by side leave each other alone.

#include "e2e/programfixture.h"

#include <wx/filefn.h>
#include <wx/stopwatch.h>

namespace {

using e2etest::Window;

using e2etest::kStepMs;

class Activation : public e2etest::ProgramTest {
protected:
    // A program on a copy of the shipped simulator file, with its values
    // editor open and active.
    struct Opened {
        programtest::Program* program = nullptr;
        Window main = 0;
        Window editor = 0;
    };
    Opened StartWithEditor(const std::string& name) {
        Opened opened;
        const wxString copy = wxString::FromUTF8(home + "/" + name + ".kst");
        EXPECT_TRUE(wxCopyFile(programtest::ShippedSimulatorFile(), copy));
        opened.program = &Start({copy});
        opened.main = WaitForMainWindow(*opened.program);
        EXPECT_NE(opened.main, 0u) << "no main window";
        if (!opened.main || !Focus(opened.main))
            return opened;
        const std::vector<Window> before = x.ShownClientsOf(opened.program->Pid());
        EXPECT_TRUE(MenuCommand(opened.main, "s", "p"));
        opened.editor =
            WaitForNewWindow(*opened.program, before, [&](Window w) { return !x.NameOf(w).empty(); });
        EXPECT_NE(opened.editor, 0u) << "the parameter editor did not open";
        EXPECT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(opened.editor); }, kStepMs))
            << "the new editor has no keyboard focus";
        return opened;
    }

    // Changes of the active window while the time passes, as the window
    // manager announces them.
    int CountActivationChanges(int periodMs) {
        int changes = 0;
        Window last = x.ActiveWindow();
        wxStopWatch watch;
        guitest::WaitFor(
            [&] {
                const Window now = x.ActiveWindow();
                if (now != last)
                    ++changes;
                last = now;
                return watch.Time() >= periodMs;
            },
            periodMs + kStepMs);
        return changes;
    }
};

TEST_F(Activation, MainWindowComesInFrontOfItsOpenEditor) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    const Opened one = StartWithEditor("one");
    ASSERT_NE(one.editor, 0u);
    ASSERT_TRUE(Focus(one.main));
    EXPECT_TRUE(guitest::WaitFor([&] { return x.IsAbove(one.main, one.editor); }, kStepMs))
        << "the editor stays in front of the main window";
    // A fight changes the activation tens of times a second; the window
    // manager settling after the change only a few times.
    EXPECT_LE(CountActivationChanges(2000), 10) << "the editor takes the activation back";
    EXPECT_TRUE(x.IsAbove(one.main, one.editor)) << "the editor came in front again";
    EXPECT_TRUE(HasKeyboard(one.main));
}

TEST_F(Activation, EditorsOfTwoProgramsDoNotFightForTheActivation) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    const Opened one = StartWithEditor("one");
    ASSERT_NE(one.editor, 0u);
    const Opened two = StartWithEditor("two");
    ASSERT_NE(two.editor, 0u);

    // The user goes back to the first program's editor, then to the
    // second's; after that nobody touches anything.
    ASSERT_TRUE(Focus(one.editor));
    ASSERT_TRUE(Focus(two.editor));
    const double cpuOne = one.program->CpuSeconds();
    const double cpuTwo = two.program->CpuSeconds();
    const int periodMs = 4000;
    // A fight changes the activation tens of times a second; the window
    // manager settling after the last change only a few times.
    EXPECT_LE(CountActivationChanges(periodMs), 20);
    EXPECT_TRUE(HasKeyboard(two.editor)) << "the second editor lost the keyboard";
    // Idle programs; a fight keeps each busy for a third of a core and
    // more.
    const double limit = 0.2 * periodMs / 1000.0;
    EXPECT_LT(one.program->CpuSeconds() - cpuOne, limit);
    EXPECT_LT(two.program->CpuSeconds() - cpuTwo, limit);
}

}  // namespace
