// Proves the GUI test set-up: a real frame on the private display, and a
// configuration that lands in the isolated home folder.
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/stdpaths.h>
#include <wx/window.h>

#include <filesystem>

TEST(Harness, FrameIsShownFoundByNameAndClosed) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness", wxDefaultPosition, wxSize(200, 100),
                              wxDEFAULT_FRAME_STYLE, "harnessFrame");
    frame->Show();
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsShownOnScreen(); }));
    EXPECT_EQ(wxWindow::FindWindowByName("harnessFrame"), frame);
    frame->Close(true);
    EXPECT_TRUE(guitest::WaitFor([] { return wxWindow::FindWindowByName("harnessFrame") == nullptr; }));
}

TEST(Harness, ConfigurationLandsInTemporaryHome) {
    {
        // wxWidgets 3.2 follows XDG_CONFIG_HOME once the XDG layout is chosen.
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        wxFileConfig config("kestro-harness", "kestro", wxEmptyString, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        ASSERT_TRUE(config.Write("/LastRun/App/AccessLevel", 3L));
        ASSERT_TRUE(config.Flush());
    }
    namespace fs = std::filesystem;
    bool found = false;
    for (const auto& entry : fs::recursive_directory_iterator(testenv::HomeDir() + "/.config"))
        if (entry.path().string().find("kestro-harness") != std::string::npos)
            found = testenv::ReadFileBytes(entry.path().string()).find("AccessLevel=3") != std::string::npos;
    EXPECT_TRUE(found);
}
