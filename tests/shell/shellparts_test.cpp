/*
 * Checks smaller pieces of the shell against fixed expected values: the installer texts and their
 * export, the encoded device file, the colours, fonts and pictures of shown values, configuration
 * keys, and the console lines of error boxes. The tests share the set-up of ShellTest, which
 * points the resources folder at the test data. Some of them also change process-wide state, such
 * as the installed GUI services, the working directory or the configuration's current path. A new
 * test should therefore set what it depends on itself.
 */
#include "documents/kestrofileformats.h"
#include "files/encodedxmlfile.h"
#include "files/guiservices.h"
#include "files/languageselect.h"
#include "gui/consolelog.h"
#include "gui/guilibrary.h"
#include "gui/lookatdialog.h"
#include "gui/messagedialog.h"
#include "shell/configkey.h"
#include "shell/kestropc.h"
#include "shell/setuptexts.h"
#include "shell/valuestyles.h"
#include "shellfixture.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/testing.h>
#include <wx/textfile.h>

namespace {

class ShellParts : public shelltest::ShellTest {};

// The texts are counted twice, first in the registry and then as rows of the exported file, so
// that a text lost between the two shows up. A new setup text changes both counts.
TEST_F(ShellParts, SetupTextsTravelInTheExportedTextTable) {
    setuptext::Register();
    size_t setup = 0;
    for (const mvx::ResText* text : *mvx::ResText::GetRegistry())
        if (text->GetTypeName() == "Setup") {
            ++setup;
            EXPECT_EQ(text->GetDomain(), "CustomMessages");
        }
    EXPECT_EQ(setup, 15u);
    // The installer fills its own placeholders.
    EXPECT_EQ(setuptext::TasksAssoc.GetText(), "Associate .{#extension}* files");

    // The export tells where it wrote the table.
    mvx::GuiServices services{};
    // The other members of the value-initialised struct stay empty. This one answers the export's
    // message with OK, so no real box waits for a user.
    services.showMessage = [](const wxString&, wxWindow*, const wxString&, long) { return int(wxID_OK); };
    mvx::InstallGuiServices(services);
    const wxString dir = testenv::MakeTempDir();
    const wxString old = wxGetCwd();
    // The export gets an empty path and its file is looked for in the working directory, so a
    // fresh folder ensures that only this run's table is found. The old directory is back before
    // the first ASSERT can leave the test.
    wxSetWorkingDirectory(dir);
    mvx::ExportTextTable(wxString(), nullptr);
    wxSetWorkingDirectory(old);
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, "*.text.csv");
    ASSERT_EQ(files.size(), 1u);
    wxTextFile table;
    ASSERT_TRUE(table.Open(files[0], wxConvAuto()));
    size_t rows = 0;
    // The first two columns are the type name and the domain. A row counts whether or not its
    // fields are quoted.
    for (wxString line = table.GetFirstLine(); !table.Eof(); line = table.GetNextLine())
        if (line.StartsWith("Setup\tCustomMessages\t") || line.StartsWith("\"Setup\"\t\"CustomMessages\"\t"))
            ++rows;
    EXPECT_EQ(rows, 15u);
}

TEST_F(ShellParts, SecondFamilyFilesCarryTheirTagAndType) {
    const wxString path = testenv::MakeTempDir() + "/drive.pnd";
    mvxEncodedXMLFile file(MakePendaroFileFormat());
    file.New();
    ASSERT_TRUE(file.Save(path).IsOk());
    const std::string bytes = testenv::ReadFileBytes(path.utf8_string());
    // Eleven characters: the seven of "mvXDPV1" and the four of the type code "*TP*".
    EXPECT_EQ(bytes.substr(0, 11), "mvXDPV1*TP*");

    wxString text;
    ASSERT_TRUE(mvxEncodedFile::Read(path, MakePendaroFileFormat(), text).IsOk());
    EXPECT_TRUE(text.Contains("<Device type=\"Pendaro\"")) << text.utf8_string();

    // A reader expecting another type code must fail and leave its output string empty.
    mvxEncodedFile other;
    other.typeCode = "*TN*";
    wxString none;
    EXPECT_FALSE(mvxEncodedFile::Read(path, other, none).IsOk());
    EXPECT_TRUE(none.empty());

    const mvxEncodedFile format = MakePendaroFileFormat();
    EXPECT_NE(format.keyByte, mvxEncodedFile::kDefaultKeyByte);
    EXPECT_EQ(format.rootName, "Device");
    EXPECT_EQ(format.entryName, "file.xml");
}

TEST_F(ShellParts, ValueStylesShareOneLook) {
    EXPECT_EQ(GetDataSet1Colour(), wxColour(229, 233, 255));
    EXPECT_EQ(GetDataSet2Colour(), wxColour(255, 235, 191));
    // Half of 255 is 127.5, which is cut to 127 and not rounded up. A hue of 360 comes round to
    // the red of hue 0.
    EXPECT_EQ(ColourFromHsv(0, 0, 0.5), wxColour(127, 127, 127));
    EXPECT_EQ(ColourFromHsv(360, 1, 1), wxColour(255, 0, 0));
    EXPECT_EQ(GetChannelColour(0), wxColour(224, 0, 0));
    EXPECT_EQ(GetChannelColour(3), wxColour(208, 176, 32));
    // Channel 3 is the last with a colour of its own; an index past it or below zero gives black.
    EXPECT_EQ(GetChannelColour(4), *wxBLACK);
    EXPECT_EQ(GetChannelColour(-1), *wxBLACK);
    EXPECT_EQ(GetStaleValueColour(), wxColour(144, 144, 144));
    EXPECT_EQ(GetReadOnlyCellColour(), wxColour(232, 232, 232));

    const wxFont& device = GetModifiedValueFont();
    const wxFont& file = GetModifiedFileValueFont();
    EXPECT_NE(&device, &file);
    EXPECT_EQ(device, file);
    EXPECT_EQ(device.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(device.GetWeight(), wxFONTWEIGHT_BOLD);
    // The getter hands out a reference to a shared font, so changing a copy must not underline the
    // font that later callers get.
    wxFont changed = file;
    changed.SetUnderlined(true);
    EXPECT_FALSE(GetModifiedFileValueFont().GetUnderlined());

    EXPECT_NE(GetDataSet1BitmapPath(true), GetDataSet1BitmapPath(false));
    EXPECT_EQ(GetDataSet1BitmapPath(true), GetDataSet1BitmapPath(true));
    EXPECT_TRUE(GetDataSet2BitmapPath(false).EndsWith("DataSet2_inactive.png"));
    // The path follows the resources folder, which the set-up has pointed at the test data.
    EXPECT_TRUE(GetDataSet2BitmapPath(true).StartsWith(KESTRO_TEST_DATA_DIR));
}

TEST_F(ShellParts, DataSetPicturesShipInTheProgramFolder) {
    wxInitAllImageHandlers();
    for (const char* name : {"DataSet1.png", "DataSet1_inactive.png", "DataSet2.png", "DataSet2_inactive.png"}) {
        // Read straight from the program folder, past the resources override, because the shipped
        // pictures are meant here.
        const wxImage picture(KESTRO_BIN_DIR "/resources/" + wxString(name));
        ASSERT_TRUE(picture.IsOk()) << name;
        EXPECT_EQ(picture.GetSize(), wxSize(16, 16)) << name;
    }
}

TEST_F(ShellParts, ProductTextWithASlashStaysOneKey) {
    wxConfigBase* config = Config();
    config->SetPath("/LastRun/WndSideBar");
    const wxString product = "PX 4/400";
    // wxConfig takes a slash in a key as a group separator: unconverted, "PX 4/400" would create a
    // group "PX 4" holding an entry that starts with "400". The key is relative, so it lands under
    // the path set above.
    config->Write(MakeConfigKeyPart(product) + "NumberOfParameterControls", 3L);
    config->SetPath("/LastRun/WndSideBar");
    EXPECT_FALSE(config->HasGroup("PX 4"));
    EXPECT_EQ(config->ReadLong(MakeConfigKeyPart(product) + "NumberOfParameterControls", 0), 3);
    // Left as it is, "../up" would climb to the parent group.
    EXPECT_EQ(MakeConfigKeyPart("../up"), ".._up");
    EXPECT_EQ(MakeConfigKeyPart("plain"), "plain");
    config->SetPath("/");
}

// Answers the program's box with its Close button.
LookAtDialog<mvx::MessageDialog> Close() {
    return LookAtDialog<mvx::MessageDialog>([](mvx::MessageDialog&) { return static_cast<int>(wxID_CLOSE); });
}

// The program's own boxes (the GUI library's, behind the answers of an
// unattended run): every error box and every report writes its error line
// once, shown or not.
TEST_F(ShellParts, EveryErrorBoxAndReportWritesItsTextToTheConsoleOnce) {
    const mvx::GuiServices saved = mvx::GetGuiServices();
    mvx::InstallGuiServices(mvx::GuiLibraryServices());
    InstallUnattendedAnswers();
    // Installed a second time on purpose: repeating it must not make a box write its line twice.
    InstallUnattendedAnswers();
    const wxString prefix = ConsoleLog::GetErrorPrefix() + " ";
    // A reference to the live list, so its size grows with each box. The checks compare against
    // the size taken just before, since earlier lines may already be there.
    const wxArrayString& lines = ConsoleLog::GetLines();

    // A box shown directly, as a file that cannot be read shows its reason,
    // also in quiet mode.
    size_t before = lines.size();
    wxArrayString details;
    details.Add("Line 3: bad value");
    wxTEST_DIALOG(mvx::ShowError(nullptr, "E1003 Can not open 'x.kst'!", &details),
                  Close());
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.Last(), prefix + "E1003 Can not open 'x.kst'!\nLine 3: bad value");

    // A report: the box unless quiet, the line either way.
    before = lines.size();
    // Quiet, so no dialog is expected and none is answered here; only the line appears.
    ReportErrorTo(nullptr, "E1 quiet", true);
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.Last(), prefix + "E1 quiet");
    before = lines.size();
    wxTEST_DIALOG(ReportErrorTo(nullptr, "E2 loud", false), Close());
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.Last(), prefix + "E2 loud");

    mvx::InstallGuiServices(saved);
}

}  // namespace
