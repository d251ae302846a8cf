// Pages that open pages, in the real program: an item of the main window's
// page opens a page dialog, and an item of that page names a folder of the
// pages, which the program refuses with a box and goes on. The program
// runs from a folder of the test's own beside the built one, whose
// "schematics" holds the test's pages.

#include "e2e/programfixture.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stopwatch.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

using e2etest::Window;

using e2etest::kStepMs;

namespace fs = std::filesystem;

// A page of one picture with an item over all of it that sends `command`
// when clicked: a click anywhere on the page reaches it.
wxString PageText(const wxString& name, const wxString& command) {
    return "<schematic>\n <description name=\"" + name +
           "\"/>\n <background src=\"page\"/>\n <control type=\"Rect\" x=\"0\" y=\"0\" width=\"1600\" "
           "height=\"1200\" command=\"" +
           command + "\"/>\n</schematic>\n";
}

class Pages : public e2etest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        folder = home + "/program";
        // The built program folder without its pages, as links to the same
        // files: the program takes its folder from the path it was started
        // by. A copy where the file system takes no links.
        std::error_code error;
        ASSERT_TRUE(fs::create_directories(folder, error)) << error.message();
        for (const fs::directory_entry& entry : fs::directory_iterator(KESTRO_BIN_DIR)) {
            if (entry.path().filename() == "schematics")
                continue;
            const fs::path target = fs::path(folder) / entry.path().filename();
            fs::copy(entry.path(), target, fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
            if (error)
                fs::copy(entry.path(), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                         error);
            ASSERT_FALSE(error) << entry.path() << ": " << error.message();
        }
        const wxString pages = wxString::FromUTF8(folder + "/schematics");
        ASSERT_TRUE(wxFileName::Mkdir(pages + "/sub", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        wxImage picture(1600, 1200);
        picture.SetRGB(wxRect(0, 0, 1600, 1200), 200, 220, 240);
        ASSERT_TRUE(picture.SaveFile(pages + "/page.png", wxBITMAP_TYPE_PNG));
        // The page of the main window before a document comes, and the one
        // a parameter file shows there.
        Write(pages + "/welcome.xml", PageText("Welcome", "errorpanel"));
        Write(pages + "/standard.xml", PageText("Standard", "schematic(hub.xml)"));
        Write(pages + "/hub.xml", PageText("Hub", "schematic(sub)"));
        Write(pages + "/sub/inner.xml", PageText("Inner", "errorpanel"));
    }
    static void Write(const wxString& path, const wxString& text) {
        wxFile file(path, wxFile::write);
        ASSERT_TRUE(file.IsOpened()) << path;
        ASSERT_TRUE(file.Write(text));
    }
    // A click at the middle of the window, as the user's pointer gives it.
    ::testing::AssertionResult ClickMiddle(Window window, int width) {
        const wxString id = wxString::Format("%lu", window);
        if (!programtest::Xdotool({"mousemove", "--sync", "--window", id, wxString::Format("%d", width / 2),
                                   wxString::Format("%d", x.HeightOf(window) / 2)}) ||
            !programtest::Xdotool({"click", "1"}) || !programtest::Xdotool({"mousemove", "0", "0"}))
            return ::testing::AssertionFailure() << "xdotool failed";
        if (!x.Sync(window, kStepMs))
            return ::testing::AssertionFailure() << "'" << x.NameOf(window).utf8_string() << "' does not answer";
        return ::testing::AssertionSuccess();
    }

    std::string folder;
};

TEST_F(Pages, AnItemThatNamesAFolderOfThePagesIsRefusedAndTheProgramGoesOn) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    const wxString drive = wxString::FromUTF8(home + "/drive.kst");
    ASSERT_TRUE(wxCopyFile(programtest::ShippedSimulatorFile(), drive));
    auto started = std::make_unique<programtest::Program>();
    const std::string own = HomeOf(programs.size());
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(own + "/.config"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(started->Start({drive}, own, wxString::FromUTF8(folder + "/kestro"))) << "the program did not start";
    programs.push_back(std::move(started));
    programtest::Program& program = *programs.back();

    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window; " << Describe(program);
    ASSERT_TRUE(Focus(main));
    // The main window shows the file's page, whose item opens the hub. A
    // click before the page is built finds no item and is given again;
    // any new window is the answer to a click.
    const std::vector<Window> before = x.ShownClientsOf(program.Pid());
    Window answer = 0;
    wxStopWatch watch;
    while (!answer && !program.HasEnded() && watch.Time() < e2etest::kReadMs) {
        ASSERT_TRUE(ClickMiddle(main, 1000));
        answer = WaitForNewWindow(
            program, before, [](Window) { return true; }, 2000);
    }
    const Window hub = WaitForNewWindow(program, before, [&](Window w) { return x.NameOf(w).Contains(" - Hub : "); });
    ASSERT_NE(hub, 0u) << "the page dialog did not open; " << Describe(program);

    // The hub's item names the folder "sub": a box says so, no page opens.
    ASSERT_TRUE(HasKeyboard(hub));
    // A program that ends at the click does not answer it either.
    EXPECT_TRUE(ClickMiddle(hub, 850));
    const Window box =
        WaitForNewWindow(program, {main, hub}, [&](Window w) { return x.NameOf(w).StartsWith("Error - "); });
    ASSERT_FALSE(program.HasEnded()) << "the program ended with " << program.ExitCode() << ": "
                                     << program.Errors().Right(400).utf8_string();
    ASSERT_NE(box, 0u) << "no error box; " << Describe(program);
    // The box's text also goes to the program's console.
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return (program.Errors() + program.Output()).Contains("E1003 Can not open 'sub'!"); }, kStepMs))
        << program.Errors().Right(400).utf8_string();
    for (Window w : x.ShownClientsOf(program.Pid()))
        EXPECT_TRUE(w == main || w == hub || w == box)
            << "another window opened: '" << x.NameOf(w).utf8_string() << "'";

    // Closed, the box leaves the program at work with its page dialog.
    ASSERT_TRUE(HasKeyboard(box));
    ASSERT_TRUE(programtest::Keys({"Escape"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, kStepMs)) << "Escape did not close the box";
    EXPECT_TRUE(x.Sync(hub, kStepMs)) << "the page dialog does not answer";
    EXPECT_FALSE(program.HasEnded());
}

}  // namespace
