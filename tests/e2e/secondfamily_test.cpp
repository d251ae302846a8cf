// A drive of the second family as the user meets it in the running
// program: Device, Factory Settings on drive 2 of a port, through the
// question, the restore and the reading that follows, comes back to drive
// 2 every time. The stand-in library of the program folder logs every call
// with its drive.

#include "e2e/programfixture.h"

#include <wx/filefn.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;

class SecondFamily : public e2etest::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        m_log = home + "/drivesupport.log";
        const std::string control = home + "/drivesupport-control";
        std::ofstream(control) << "log=" << m_log;
        // The program inherits it; the library reads the file at every call.
        setenv("KESTRO_DRIVESUPPORT_CONTROL", control.c_str(), 1);
    }
    void TearDown() override {
        ProgramTest::TearDown();
        unsetenv("KESTRO_DRIVESUPPORT_CONTROL");
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The calls from the n-th one on that start with the name.
    size_t CountFrom(size_t from, const std::string& name) const {
        const std::vector<std::string> calls = Calls();
        size_t n = 0;
        for (size_t i = from; i < calls.size(); ++i)
            n += calls[i].rfind(name + " ", 0) == 0;
        return n;
    }
    // Only the program's own windows but the main window are gone.
    bool OnlyMainWindow(const programtest::Program& program, Window main) const {
        const std::vector<Window> shown = x.ShownClientsOf(program.Pid());
        return shown.size() == 1 && shown.front() == main;
    }

    std::string m_log;
};

TEST_F(SecondFamily, FactorySettingsOfDriveTwoComeBackToDriveTwo) {
    programtest::Program& program = Start({"serial.drivesupport:COM11[2]"});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window; " << Describe(program);
    // The window may be up before the document has opened its port and
    // named it after the drive: until then it bears the connection text.
    EXPECT_TRUE(guitest::WaitFor([&] { return x.NameOf(main).StartsWith("COM11[2]"); }, kStepMs))
        << x.NameOf(main).utf8_string();
    // The first reading is over when the drive's parameters were read and
    // no dialog is left.
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return CountFrom(0, "ReadSingleParameterFromDrive") > 200 && OnlyMainWindow(program, main); }, kReadMs))
        << Describe(program);
    // The road is taken three times: whether the reconnected thread or the
    // reading that follows comes first is the machine's to decide.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const size_t from = Calls().size();
        ASSERT_TRUE(Focus(main));
        std::vector<Window> known = x.ShownClientsOf(program.Pid());
        // Device, then the second entry with the mnemonic F (File
        // Download comes first).
        const std::vector<Window> before = x.Popups();
        ASSERT_TRUE(KeysTo(main, {"alt+d"}));
        ASSERT_TRUE(guitest::WaitFor([&] { return x.Popups().size() > before.size(); }, kStepMs))
            << "the Device menu did not open";
        ASSERT_TRUE(programtest::Keys({"f"}));
        ASSERT_TRUE(programtest::Keys({"f"}));
        ASSERT_TRUE(programtest::Keys({"Return"}));
        const Window question =
            WaitForNewWindow(program, known, [&](Window w) { return x.NameOf(w).StartsWith("Factory Settings"); });
        ASSERT_NE(question, 0u) << "no question; " << Describe(program);
        ASSERT_TRUE(HasKeyboard(question));
        ASSERT_TRUE(x.Sync(question, kStepMs));
        // The document holds data not saved: Save, then Reset Factory
        // Settings, then Abort; the focus starts on Save.
        ASSERT_TRUE(KeysTo(question, {"Tab"}));
        ASSERT_TRUE(programtest::Keys({"space"}));
        ASSERT_TRUE(guitest::WaitFor([&] { return CountFrom(from, "RestoreDefaultParamSet") == 1; }, kReadMs))
            << Describe(program);
        // The restore, then the drive's values read again, then the box
        // that tells the reset is done, which the user closes.
        Window told = 0;
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                told = x.ShownByTitleStart("Factory Settings", program.Pid(), question);
                return CountFrom(from, "ReadSingleParameterFromDrive") > 200 && told != 0;
            },
            kReadMs))
            << Describe(program);
        ASSERT_TRUE(HasKeyboard(told));
        ASSERT_TRUE(programtest::Keys({"Return"}));
        ASSERT_TRUE(guitest::WaitFor([&] { return OnlyMainWindow(program, main); }, kReadMs)) << Describe(program);
        const std::vector<std::string> calls = Calls();
        for (size_t i = from; i < calls.size(); ++i) {
            const std::string& call = calls[i];
            const bool portCall = call == "InitializeDriveSupport 0 COM11" || call == "EnableCommunication 0" ||
                                  call == "DisableCommunication 0";
            // The drive follows the call's name.
            std::istringstream words(call);
            std::string name;
            int drive = -1;
            words >> name >> drive;
            EXPECT_TRUE(portCall || drive == 2) << "call " << i << ": " << call;
        }
        EXPECT_TRUE(x.NameOf(main).StartsWith("COM11[2]")) << x.NameOf(main).utf8_string();
    }
}

}  // namespace
