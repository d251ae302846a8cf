// The real program, started as a process: the options that end it early
// work without a display, and a start under the test display shows the
// main window with its menu bar and ends with exit code 0 from File, Exit.

#include "support/guitest.h"
#include "support/programprocess.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/textfile.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <vector>

namespace {

using programtest::ProgramEnv;
using programtest::Window;
using programtest::XDisplay;

const wxString kProgram = programtest::ProgramPath();

struct Outcome {
    int code = -1;
    wxString out;
    wxString err;
};

Outcome RunProgram(const wxString& args, bool display, const std::string& home) {
    const wxExecuteEnv env = ProgramEnv(home, display);
    wxArrayString out, err;
    Outcome run;
    run.code = static_cast<int>(wxExecute(kProgram + " " + args, out, err, wxEXEC_SYNC | wxEXEC_NOEVENTS, &env));
    for (const wxString& line : out)
        run.out << line << "\n";
    for (const wxString& line : err)
        run.err << line << "\n";
    return run;
}

TEST(Program, HelpPrintsTheUsageWithoutADisplay) {
    const Outcome run = RunProgram("-?", false, testenv::MakeTempDir());
    // The toolkit's failure code of an ended start-up: -1, the process
    // status 255 as the toolkit reports it.
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.out.StartsWith("Usage: kestro")) << run.out.utf8_string() << run.err.utf8_string();
    EXPECT_TRUE(run.out.Contains("--language=<str>"));
    EXPECT_FALSE(run.err.Contains("E10105")) << run.err.utf8_string();
}

TEST(Program, LanguageIsStoredWithoutADisplayAndNothingOpens) {
    const std::string home = testenv::MakeTempDir();
    const Outcome run = RunProgram("-l de_DE drive.kst", false, home);
    EXPECT_EQ(run.code, -1);
    EXPECT_EQ(run.out, "Inverter: de_DE\n") << run.err.utf8_string();
    wxTextFile config;
    ASSERT_TRUE(config.Open(home + "/.config/Inverter.conf"));
    bool stored = false;
    for (wxString line = config.GetFirstLine(); !config.Eof(); line = config.GetNextLine())
        stored = stored || line == "LanguageId=de_DE";
    EXPECT_TRUE(stored);
}

TEST(Program, AnUnknownOptionEndsTheStartWithTheUsage) {
    const Outcome run = RunProgram("-z", false, testenv::MakeTempDir());
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.out.Contains("Usage: kestro")) << run.out.utf8_string();
}

TEST(Program, AMalformedLongOptionEndsTheStartWithTheUsage) {
    // With and without a display: such an option once tripped the toolkit's
    // parser, whose assertion ended the program with a trap.
    for (bool display : {false, true})
        for (const char* arg : {"--+", "--=x", "--/", "--\xC3\xA9"}) {
            SCOPED_TRACE(wxString::FromUTF8(arg) + (display ? " with display" : ""));
            const Outcome run = RunProgram(wxString::FromUTF8(arg), display, testenv::MakeTempDir());
            EXPECT_EQ(run.code, -1) << run.err.utf8_string();
            EXPECT_TRUE((run.out + run.err).Contains("Unknown long option")) << run.out.utf8_string()
                                                                            << run.err.utf8_string();
            EXPECT_TRUE(run.out.Contains("Usage: kestro")) << run.out.utf8_string();
            EXPECT_FALSE(run.err.Contains("assert")) << run.err.utf8_string();
        }
}

TEST(Program, WithoutADisplayAnOrdinaryStartSaysWhy) {
    const Outcome run = RunProgram("", false, testenv::MakeTempDir());
    EXPECT_EQ(run.code, -1);
    EXPECT_TRUE(run.err.Contains("DISPLAY")) << run.err.utf8_string();
}

// --- the main window, seen from outside through the X server

TEST(Program, MainWindowShowsItsTitleAndMenusAndExitsCleanly) {
    XDisplay x;
    ASSERT_NE(x.get(), nullptr) << "needs the X display of scripts/test";
    const wxString simulator = programtest::ShippedSimulatorFile();
    std::vector<wxString> args;
    if (!simulator.empty())
        args.push_back(simulator);
    programtest::Program program;
    ASSERT_TRUE(program.Start(args, testenv::MakeTempDir()));

    // The version text follows the build's version fields; a document puts
    // its name in front.
    const wxString title = "Inverter 0.01";
    Window window = 0;
    EXPECT_TRUE(guitest::WaitFor([&] { return (window = x.FindByTitleEnd(title)) != 0 || program.HasEnded(); }, 60000));
    ASSERT_NE(window, 0u) << "no main window named '" << title.utf8_string() << "'";
    if (simulator.empty()) {
        EXPECT_EQ(x.NameOf(window), title);
    }

    x.Activate(window);
    ASSERT_TRUE(guitest::WaitFor([&] { return x.HasFocusIn(window); }, 10000));
    wxUIActionSimulator keys;
    const int before = x.CountPopups();
    // Each mnemonic of the menu bar opens its menu.
    for (char mnemonic : {'f', 'd', 'e', 'w', 'h'}) {
        keys.Char(mnemonic, wxMOD_ALT);
        EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() > before; }, 10000)) << mnemonic;
        keys.Char(WXK_ESCAPE);
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(guitest::WaitFor([&] { return x.CountPopups() == before; }, 10000)) << mnemonic;
    }
    // File, Exit.
    keys.Char('f', wxMOD_ALT);
    ASSERT_TRUE(guitest::WaitFor([&] { return x.CountPopups() > before; }, 10000));
    keys.Char('x');
    EXPECT_TRUE(program.WaitForEnd(30000));
    EXPECT_EQ(program.ExitCode(), 0);
    // The toolkit had nothing to complain about while the window came up.
    EXPECT_FALSE(program.Errors().Contains("Gtk-CRITICAL")) << program.Errors().utf8_string();
}

}  // namespace
