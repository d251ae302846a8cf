/*
 * Checks the tool table: how a row is found by name, which picture it leads to and what ends up in
 * a tool bar. A ToolData is made from a name and carries the id, texts and picture path of its
 * row. The path is resolved against the program folder, so the fixture points that folder to the
 * source tree, and one test switches it to a folder of broken pictures and back. A name that is
 * not in the table gives row 0, which has no picture and reports nothing.
 */
#include "shell/tooldata.h"

#include "shellfixture.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <memory>
#include <set>

namespace {

const char* const kSourceDir = KESTRO_TEST_DATA_DIR "/../../..";

class ToolTable : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetProgramDirOverride(kSourceDir);
    }
    void TearDown() override {
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
};

TEST_F(ToolTable, RowsAreFoundByTheirExactName) {
    struct Case {
        const char* name;
        // Index 0 is the unknown row, so the checks below take an index other than 0 as known.
        int32_t index;
        int id;
        const char* bitmap;
        const char* label;
        const char* shortHelp;
        const char* longHelp;
    };
    const Case cases[] = {
        {"readPAR", 12, 6003, "resources/read.png", "Read", "Read parameters from device", "Read parameters from device"},
        {"write", 11, 6004, "resources/write.png", "Write", "Write parametervalues to device",
         "Write parameter values to device"},
        {"dummy", 1, -1, "resources/transparent.png", " ", "", ""},
        {"multipump", 28, 6019, "resources/multipump.png", "Multipump", "Show Multipump Panel",
         "Show Multipump Panel"},
        {"custom2", 23, 6040, "resources/custom2.png", "", "", ""},
        // Names are compared with their letter case; the empty name of the
        // unknown row is never found.
        {"Open", 0, 0, "", "Unknown", "Unknown", "Unknown"},
        {"", 0, 0, "", "Unknown", "Unknown", "Unknown"},
    };
    for (const Case& c : cases) {
        const ToolData tool(c.name);
        EXPECT_EQ(tool.GetIndex(), c.index) << c.name;
        EXPECT_EQ(tool.IsKnown(), c.index != 0) << c.name;
        EXPECT_EQ(tool.GetId(), c.id) << c.name;
        EXPECT_EQ(tool.GetLabel(), c.label) << c.name;
        EXPECT_EQ(tool.GetShortHelp(), c.shortHelp) << c.name;
        EXPECT_EQ(tool.GetLongHelp(), c.longHelp) << c.name;
        // The unknown row has no picture file to compare with.
        if (c.index != 0) {
            EXPECT_EQ(tool.GetBitmapFileName(), GetProgramFilePath(c.bitmap)) << c.name;
        }
    }
}

TEST_F(ToolTable, EveryShippedToolHasAPicture) {
    const wxString names[] = {"dummy",   "open",         "save",    "connect",  "disconnect", "import",
                              "export",  "download",     "fdownload", "read",   "write",      "help",
                              "para",    "actval",       "error",   "control",  "oscilloscope", "custom1",
                              "custom2", "custom3",      "custom4", "developer", "deviceutilization",
                              "multipump", "readPAR", "writePAR", "readMMI", "writeMMI"};
    for (const wxString& name : names) {
        const ToolData tool(name);
        // Stops at the first unknown name, since the size check after it would only repeat the
        // same mistake.
        ASSERT_TRUE(tool.IsKnown()) << name;
        // Asking for the size loads the picture, so an unreadable file would also leave a message
        // for the check after the loop.
        EXPECT_EQ(tool.GetBitmapSize(), wxSize(24, 24)) << name;
    }
    EXPECT_TRUE(Shown().empty());
    // The unknown row has no picture and says nothing about it.
    EXPECT_FALSE(ToolData("nothing").GetBitmap().IsOk());
    EXPECT_EQ(ToolData("nothing").GetBitmapSize(), wxSize(0, 0));
    EXPECT_TRUE(Shown().empty());
}

// Side by side in the tool bar, each view's tool is told by its picture.
TEST_F(ToolTable, TheViewToolsHavePicturesOfTheirOwn) {
    const wxString names[] = {"para", "actval", "error", "control", "oscilloscope", "developer", "deviceutilization",
                              "multipump"};
    // Inserting a path that is already in the set gives false, so the message names the second
    // tool that uses it. File names are compared, not the pictures themselves.
    std::set<wxString> pictures;
    for (const wxString& name : names)
        EXPECT_TRUE(pictures.insert(ToolData(name).GetBitmapFileName()).second)
            << name << " shows the picture of another tool";
}

TEST_F(ToolTable, ToolsWithoutAPictureAreLeftOutAndReported) {
    SetProgramDirOverride(KESTRO_TEST_DATA_DIR "/broken-bitmaps");
    auto frame = std::unique_ptr<wxFrame>(new wxFrame(nullptr, wxID_ANY, "tools"));
    wxToolBar* bar = frame->CreateToolBar();
    // The file for "open" exists but holds no valid picture, and the one for "save" cannot be
    // opened. The unknown tool is left out without a message, so three calls make two messages.
    EXPECT_EQ(ToolData("open").AddTo(bar), nullptr);
    EXPECT_EQ(ToolData("save").AddTo(bar), nullptr);
    EXPECT_EQ(ToolData("unknown").AddTo(bar), nullptr);
    EXPECT_EQ(bar->GetToolsCount(), 0u);
    // An ASSERT, because the two lines after it read the entries by index.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].message, "E1102 Tool 'open' ('Open') invalid bitmap file '" +
                                      GetProgramFilePath("resources/open.png") + "'!");
    EXPECT_EQ(Shown()[1].message, "E1101 Tool 'save' ('Save') can not open bitmap file '" +
                                      GetProgramFilePath("resources/save.png") + "'!");

    // With its picture the tool carries the row's command, texts and kind.
    SetProgramDirOverride(kSourceDir);
    // The same tool bar is used with the folder set back, so the earlier failures must not keep a
    // good tool out. The kind is the one passed in here.
    wxToolBarToolBase* tool = ToolData("disconnect").AddTo(bar, wxITEM_CHECK);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetId(), 6002);
    EXPECT_EQ(tool->GetLabel(), "Disconnect");
    EXPECT_EQ(tool->GetShortHelp(), "Disconnect from device");
    EXPECT_EQ(tool->GetLongHelp(), "Disconnect from device");
    EXPECT_EQ(tool->GetKind(), wxITEM_CHECK);
}

}  // namespace
