// Test main of the GUI libraries: initialises wxWidgets on the X display
// that scripts/test starts (Xvfb), with an isolated home and configuration
// folder, then runs the tests inside the application object.
#include "gui/windowhelpers.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/config.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion \"" << cond.utf8_string() << "\" failed in "
                                           << func.utf8_string() << ": " << msg.utf8_string();
}

class GuiTestApp : public wxApp {
public:
    bool OnInit() override {
        SetAppName("kestro-tests");
        SetVendorName("kestro");
        wxInitAllImageHandlers();
        // A log message must never open a modal box that nobody closes,
        // nor may a failed assertion of the toolkit: it fails the test.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxSetAssertHandler(ReportAssert);
        return true;
    }
    int OnRun() override { return testenv::ExitCode(RUN_ALL_TESTS()); }
    // The program's idle moment.
    bool ProcessIdle() override { return mvx::ProcessIdleOnce(*this); }
};

}  // namespace

int main(int argc, char** argv) {
    testenv::IsolateHome();
    ::testing::InitGoogleTest(&argc, argv);
    if (testenv::ListingOnly())
        return RUN_ALL_TESTS();
    // Window positions are only honoured by the X11 backend.
    setenv("GDK_BACKEND", "x11", 0);
    if (!std::getenv("DISPLAY")) {
        fprintf(stderr, "GUI tests need an X display: run them through scripts/test\n");
        return 2;
    }
    wxApp::SetInstance(new GuiTestApp);
    return wxEntry(argc, argv);
}
