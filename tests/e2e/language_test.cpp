// The program in another language, as its user switches to it: Extra >
// Language rebuilds the main window in German where it was, with the
// parameter editor still open, and the next start is German too; so is the
// start after -l de_DE.

#include "e2e/programfixture.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <X11/Xlib.h>

namespace {

using e2etest::Window;

using e2etest::kStartMs;
using e2etest::kStepMs;

const wxString kGermanDialog = L"Sprache wählen";
const wxString kEnglishDialog = "Select language";

class Language : public e2etest::ProgramTest {
protected:
    void TearDown() override {
        // What the program said, to tell a crash or a hang from a slow step.
        if (HasFailure())
            for (const auto& program : programs)
                ADD_FAILURE() << (program->HasEnded() ? "ended; " : "running; ") << "its error output: "
                              << program->Errors().Right(4000).utf8_string();
        ProgramTest::TearDown();
    }
    // The inside of a window on the screen, as the X server has it.
    wxRect ScreenRect(Window window) const {
        XWindowAttributes attributes{};
        int x0 = 0;
        int y0 = 0;
        ::Window child = 0;
        if (!window || !XGetWindowAttributes(x.get(), window, &attributes) ||
            !XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &x0, &y0, &child))
            return wxRect();
        return wxRect(x0, y0, attributes.width, attributes.height);
    }
    static wxString Id(Window window) { return wxString::Format("%lu", window); }
    // A key that closes the dialog that holds the keyboard: there is no
    // window left to answer once it has gone.
    ::testing::AssertionResult CloseWith(Window dialog, const wxString& key) {
        if (!HasKeyboard(dialog))
            return ::testing::AssertionFailure() << "the dialog has no keyboard";
        if (!programtest::Keys({key}))
            return ::testing::AssertionFailure() << "xdotool failed";
        if (!guitest::WaitFor([&] { return !x.IsMapped(dialog); }, kStepMs))
            return ::testing::AssertionFailure() << key.utf8_string() << " did not close the dialog";
        return ::testing::AssertionSuccess();
    }

    // Another program in the home of the first one, so that it reads the
    // settings the first one stored.
    programtest::Program& StartAgain(const std::vector<wxString>& args) {
        auto program = std::make_unique<programtest::Program>();
        EXPECT_TRUE(program->Start(args, HomeOf(0))) << "the program did not start";
        programs.push_back(std::move(program));
        return *programs.back();
    }

    // The language dialog opened from the menu by the mnemonics of the
    // language the window is in; false when no dialog of that title came.
    ::testing::AssertionResult OpenLanguageDialog(const programtest::Program& program, Window main, bool german,
                                                  Window& dialog) {
        const std::vector<Window> before = x.ShownClientsOf(program.Pid());
        // "E&xtras" > "&Sprache", "&Extra" > "&Language".
        if (auto opened = MenuCommand(main, german ? "x" : "e", german ? "s" : "l"); !opened)
            return opened << "; " << Describe(program) << (program.HasEnded() ? "; the program ended" : "");
        const wxString title = german ? kGermanDialog : kEnglishDialog;
        dialog = WaitForNewWindow(program, before, [&](Window w) { return x.NameOf(w) == title; });
        if (!dialog)
            return ::testing::AssertionFailure() << "no dialog '" << title.utf8_string() << "'; " << Describe(program);
        return ::testing::AssertionSuccess();
    }

    // The main window that replaced `old` once the old one has gone.
    Window WaitForNewMainWindow(const programtest::Program& program, Window old) {
        Window renewed = 0;
        guitest::WaitFor(
            [&] {
                renewed = 0;
                for (Window w : x.ShownClientsOf(program.Pid()))
                    if (w != old && x.NameOf(w).EndsWith(e2etest::kMainTitleEnd))
                        renewed = w;
                return (renewed && !x.IsMapped(old)) || program.HasEnded();
            },
            kStartMs);
        return x.IsMapped(old) ? 0 : renewed;
    }

    // No language table had anything to report (its errors are numbered
    // from E10100), and no box of another kind came up.
    // Neither a text table error nor a complaint of the toolkit about a
    // window given less room than it needs (the language dialog's list).
    void ExpectNoTextErrors(const programtest::Program& program) {
        EXPECT_FALSE(program.Errors().Contains("E101")) << program.Errors().utf8_string();
        EXPECT_FALSE(program.Errors().Contains("Gtk-CRITICAL")) << program.Errors().utf8_string();
    }
};

TEST_F(Language, TheSwitchRebuildsTheWindowInGermanWhereItWasAndKeepsTheEditorOpen) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    const wxString file = wxString::FromUTF8(home + "/drive.kst");
    ASSERT_TRUE(wxCopyFile(programtest::ShippedSimulatorFile(), file));
    programtest::Program& program = Start({file});
    Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    // Where the user dragged it, away from where the program puts a window.
    ASSERT_TRUE(programtest::Xdotool({"windowmove", "--sync", Id(main), "230", "140"}));
    ASSERT_TRUE(Focus(main));
    const std::vector<Window> before = x.ShownClientsOf(program.Pid());
    // Until the simulated drive is read, the Parameter entry is disabled:
    // the command is given again until the editor is there.
    Window editor = 0;
    ::testing::AssertionResult command = ::testing::AssertionSuccess();
    for (wxStopWatch watch; !editor && watch.Time() < e2etest::kReadMs && !program.HasEnded();) {
        command = MenuCommand(main, "s", "p", e2etest::kReadMs);
        editor = WaitForNewWindow(program, before, [&](Window w) { return !x.NameOf(w).empty(); }, 3000);
    }
    ASSERT_NE(editor, 0u) << "the parameter editor did not open; the last command: " << command.message() << "; "
                          << Describe(program);
    const wxRect placed = ScreenRect(main);
    ASSERT_FALSE(placed.IsEmpty());

    // German, English and German again: the window stays where it is,
    // switch after switch.
    for (const bool german : {true, false, true}) {
        SCOPED_TRACE(german ? "to German" : "to English");
        ASSERT_TRUE(Focus(main));
        Window dialog = 0;
        // The menus read the language the window was built in.
        ASSERT_TRUE(OpenLanguageDialog(program, main, !german, dialog));
        // The lines are sorted: Deutsch first.
        ASSERT_TRUE(KeysTo(dialog, {german ? "Up" : "Down"}));
        ASSERT_TRUE(CloseWith(dialog, "Return"));
        const Window renewed = WaitForNewMainWindow(program, main);
        ASSERT_NE(renewed, 0u) << "the main window was not rebuilt; " << Describe(program);
        main = renewed;
        EXPECT_TRUE(x.IsMapped(editor)) << "the parameter editor was closed";
        EXPECT_TRUE(guitest::WaitFor([&] { return ScreenRect(main) == placed; }, kStepMs))
            << "the window moved from " << placed.x << "," << placed.y << " " << placed.width << "x"
            << placed.height << " to " << ScreenRect(main).x << "," << ScreenRect(main).y << " "
            << ScreenRect(main).width << "x" << ScreenRect(main).height;
    }
    // German menus: "E&xtras" > "&Sprache" opens the German dialog.
    ASSERT_TRUE(Focus(main));
    Window dialog = 0;
    ASSERT_TRUE(OpenLanguageDialog(program, main, true, dialog));
    ASSERT_TRUE(CloseWith(dialog, "Escape"));
    ExpectNoTextErrors(program);

    // "&Datei" > "&Beenden"; the next start is German and where this one
    // ended.
    ASSERT_TRUE(Focus(main));
    ASSERT_TRUE(MenuCommand(main, "d", "b"));
    ASSERT_TRUE(program.WaitForEnd(kStartMs)) << "the program did not end; " << Describe(program);
    programtest::Program& next = StartAgain({});
    const Window again = WaitForMainWindow(next);
    ASSERT_NE(again, 0u) << "no main window at the next start";
    EXPECT_TRUE(guitest::WaitFor([&] { return ScreenRect(again).GetPosition() == placed.GetPosition(); }, kStepMs))
        << "the next start put the window at " << ScreenRect(again).x << "," << ScreenRect(again).y << " for "
        << placed.x << "," << placed.y;
    ASSERT_TRUE(Focus(again));
    ASSERT_TRUE(OpenLanguageDialog(next, again, true, dialog));
    ExpectNoTextErrors(next);
}

TEST_F(Language, AStartAfterTheLanguageOptionIsGerman) {
    programtest::Program& set = Start({"-l", "de_DE"});
    ASSERT_TRUE(set.WaitForEnd(kStartMs)) << "the program did not end after -l";
    EXPECT_TRUE(set.Output().Contains("Inverter: de_DE")) << set.Output().utf8_string();
    programtest::Program& program = StartAgain({});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    Window dialog = 0;
    ASSERT_TRUE(OpenLanguageDialog(program, main, true, dialog));
    ASSERT_TRUE(CloseWith(dialog, "Escape"));
    ExpectNoTextErrors(program);
}

}  // namespace
