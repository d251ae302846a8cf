#pragma once
// The second family's documents, catalogues and vectors under test: error
// boxes caught instead of shown, the resources the program ships, the
// stand-in library of the program folder with its control file, and the
// program language switchable.
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "gui/guifixture.h"
#include "pendaro/drivesupportwrapper.h"
#include "pendaro/pendarotemplates.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace pendarogui {

enum class Language { English = 3, German = 4 };

// The enumerator's number goes into the switch text itself, so English sends "switch|switch|3|"
// followed by the table's path; renumbering Language changes the request.
inline void UseLanguage(Language language) {
    const wxString table = KESTRO_TEST_DATA_DIR "/language_switch.csv";
    mvx::LoadTextFile(wxString::Format(L"switch|switch|%d|%s", static_cast<int>(language), table), nullptr, true);
}

struct Shown {
    wxString message;
};

class PendaroTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        Boxes().clear();
        // Starts from the installed services and replaces two callbacks, so the others keep
        // working.
        mvx::GuiServices services = mvx::GetGuiServices();
        services.showError = [](wxWindow*, const wxString& message, const wxArrayString*, long) {
            Boxes().push_back({message});
            return 5101;
        };
        services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
            Boxes().push_back({message});
            return 5101;
        };
        mvx::InstallGuiServices(services);
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        UseLanguage(Language::English);
        PendaroParameterTemplates::Invalidate();
        PendaroEParameterTemplates::Invalidate();
        const std::string dir = testenv::MakeTempDir();
        m_control = dir + "/drivesupport-control";
        setenv("KESTRO_DRIVESUPPORT_CONTROL", m_control.c_str(), 1);
        SetFaults("");
        // A failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(KESTRO_BIN_DIR "/DriveSupportWrapper.so")));
    }
    void TearDown() override {
        SetFaults("");
        PendaroParameterTemplates::Invalidate();
        PendaroEParameterTemplates::Invalidate();
        UseLanguage(Language::English);
        mvx::SetResourcesDirOverride(wxString());
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        GuiTest::TearDown();
    }
    // Each call replaces the whole control file, so a fault that should go on has to be named
    // again. The temporary stream closes at the end of the statement, which puts the text on disk
    // before the caller continues.
    void SetFaults(const std::string& faults) { std::ofstream(m_control, std::ios::trunc) << faults; }

    static std::vector<Shown>& Boxes() {
        static std::vector<Shown> shown;
        return shown;
    }

    std::string m_control;
};

}  // namespace pendarogui
