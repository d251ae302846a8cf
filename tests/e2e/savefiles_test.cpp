// A document saved and opened again as a technician does it: Save As of
// the shipped demonstration with a name typed without extension, then the
// saved file opened from the command line under a name of any kind.

#include "e2e/programfixture.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <unistd.h>

namespace {

using e2etest::kStepMs;
using e2etest::Window;

const wxString kDemoName = "@SIMULATOR@demo.kst";

std::string Bytes(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened()) {
        bytes.resize(size_t(file.Length()));
        file.Read(bytes.data(), bytes.size());
    }
    return bytes;
}

class SaveFiles : public e2etest::ProgramTest {
protected:
    // A program folder of the test's own whose shipped demonstration is a
    // copy, so that no save can reach the build's.
    wxString ProgramWithOwnDemo(wxString& demo) {
        const wxString program = OwnProgramFolder({});
        const wxString folder = wxFileName(program).GetPath();
        const wxString built = wxFileName(programtest::ProgramPath()).GetPath() + "/resources";
        const wxString resources = folder + "/resources";
        EXPECT_EQ(::unlink(resources.fn_str()), 0);
        EXPECT_TRUE(wxFileName::Mkdir(resources));
        wxDir dir(built);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name)) {
            if (name != kDemoName) {
                EXPECT_EQ(::symlink((built + "/" + name).fn_str(), (resources + "/" + name).fn_str()), 0);
            }
        }
        demo = resources + "/" + kDemoName;
        EXPECT_TRUE(wxCopyFile(built + "/" + kDemoName, demo));
        return program;
    }

    bool Titled(const programtest::Program& program, const wxString& start) {
        for (Window w : x.ShownClientsOf(program.Pid()))
            if (x.NameOf(w).StartsWith(start))
                return true;
        return false;
    }
};

TEST_F(SaveFiles, SaveAsOfTheDemoWithoutExtensionSavesAKstInTheHomeThatOpensAgainUnderAnyName) {
    ASSERT_FALSE(programtest::ShippedSimulatorFile().empty()) << "no simulator file in the program folder";
    wxString demo;
    const wxString programPath = ProgramWithOwnDemo(demo);
    const std::string shipped = Bytes(demo);
    programtest::Program& program = Start({demo}, programPath);
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(guitest::WaitFor([&] { return Titled(program, kDemoName + " - "); }, e2etest::kStartMs))
        << Describe(program);
    ASSERT_TRUE(Focus(main));

    // File > Save As: the dialog offers no name of the program folder and
    // starts in the home, where the typed name goes.
    std::vector<Window> known = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(MenuCommand(main, "f", "a"));
    const Window dialog = WaitForNewWindow(program, known, [&](Window w) { return x.NameOf(w) == "Save as"; });
    ASSERT_NE(dialog, 0u) << "no Save As dialog; " << Describe(program);
    ASSERT_TRUE(HasKeyboard(dialog));
    Screenshot("save-as");
    ASSERT_TRUE(TypeTo(dialog, "simsave1"));
    // The toolkit's name field takes a Return that follows the typing at
    // once for its completion of the name; a user presses it again.
    for (int press = 0; press < 3 && x.IsMapped(dialog); ++press) {
        ASSERT_TRUE(programtest::Keys({"Return"}));
        guitest::WaitFor([&] { return !x.IsMapped(dialog); }, 3000);
    }
    const wxString saved = wxString::FromUTF8(HomeOf(0) + "/simsave1.kst");
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(dialog) && wxFileExists(saved); }, kStepMs))
        << "no " << saved.utf8_string() << "; " << Describe(program);
    EXPECT_TRUE(guitest::WaitFor([&] { return Titled(program, "simsave1.kst - "); }, kStepMs)) << Describe(program);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(HomeOf(0) + "/simsave1")));
    EXPECT_EQ(Bytes(demo), shipped) << "the shipped demonstration was changed";
    wxArrayString strays;
    wxDir::GetAllFiles(wxFileName(demo).GetPath(), &strays, "simsave1*", wxDIR_FILES);
    EXPECT_TRUE(strays.empty()) << strays[0].utf8_string();
    ASSERT_TRUE(program.Stop());

    // The saved file under a name without extension opens with its values.
    const wxString renamed = wxString::FromUTF8(home + "/simsave2");
    ASSERT_TRUE(wxCopyFile(saved, renamed));
    programtest::Program& again = Start({renamed});
    ASSERT_NE(WaitForMainWindow(again), 0u) << "no main window";
    EXPECT_TRUE(guitest::WaitFor([&] { return Titled(again, "simsave2 - "); }, e2etest::kStartMs)) << Describe(again);
    EXPECT_FALSE(again.Errors().Contains("Error")) << again.Errors();
}

// A file that is none of the program's says so, in a box and on the error
// output, instead of leaving the welcome page without a word.
TEST_F(SaveFiles, AFileOfNoKindGivesABoxAndAnErrorLine) {
    const wxString notes = wxString::FromUTF8(home + "/notes");
    {
        wxFFile file(notes, "wb");
        ASSERT_TRUE(file.IsOpened() && file.Write(wxString("just a text")));
    }
    programtest::Program& program = Start({notes});
    Window box = 0;
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return (box = x.FindByTitleStart("Error - ", program.Pid())) != 0 || program.HasEnded(); },
        e2etest::kStartMs))
        << Describe(program);
    ASSERT_NE(box, 0u) << "no error box; " << Describe(program);
    const wxString line = "E10206 Invalid format. File = '" + notes + "'!";
    EXPECT_TRUE(guitest::WaitFor([&] { return program.Errors().Contains(line); }, kStepMs)) << program.Errors();
}

}  // namespace
