/*
 * Runs the text table export into a temporary working directory and reads the written file back
 * through the CSV reader. Error and message boxes are replaced by functions that record their
 * texts, so the tests can compare them and no window opens. The first test is a sequence that must
 * keep its order: export without a template, refused second export, removal of the file, export
 * with a template. The other test shows that a missing template stops the export before a file is
 * made.
 */
#include "files/csvfile.h"
#include "files/guiservices.h"
#include "files/languageselect.h"
#include "files/languagetexts.h"
#include "files/restext.h"
#include "platform/textencoding.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/filename.h>

#include <vector>

namespace {

mvx::ResText g_export(L"ExportTest", L"Speed", L"1500 rpm");
// Registered so that the export has a text of the Brand domain to leave out.
mvx::ResText g_brand(L"Brand", L"Maker", L"Kestro");

std::vector<wxString> g_errors;
std::vector<wxString> g_messages;

// The details follow their message in the same list, so after one error with one detail index 0
// holds the message and index 1 the detail.
int CaptureError(wxWindow*, const wxString& message, const wxArrayString* details, long) {
    g_errors.push_back(message);
    if (details)
        for (const wxString& d : *details)
            g_errors.push_back(d);
    return 0;
}

int CaptureMessage(const wxString& message, wxWindow*, const wxString&, long style) {
    EXPECT_EQ(style, 0x10001);
    g_messages.push_back(message);
    return 0;
}

class TextExport : public ::testing::Test {
protected:
    std::string dir = testenv::MakeTempDir();
    // Read while the fixture is constructed, before SetUp changes the directory, so that TearDown
    // can go back.
    wxString oldCwd = wxGetCwd();

    void SetUp() override {
        // The braces zero the services that are not set here.
        mvx::GuiServices s{};
        s.showError = CaptureError;
        s.showMessage = CaptureMessage;
        mvx::InstallGuiServices(s);
        ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir)));
        g_errors.clear();
        g_messages.clear();
    }
    void TearDown() override { wxSetWorkingDirectory(oldCwd); }

    // The export lands in the working directory and is named after the running program, so the
    // expected name is built from the executable's path.
    wxString ExportPath() const {
        wxFileName n(wxStandardPaths::Get().GetExecutablePath());
        return wxString::FromUTF8(dir) + "/" + n.GetName() + ".text.csv";
    }

    std::vector<std::vector<wxString>> ReadExport() {
        std::vector<std::vector<wxString>> rows;
        mvx::CsvTextFile f(ExportPath());
        EXPECT_TRUE(f.Open());
        EXPECT_EQ(f.GetSeparator(), "\t");
        wxArrayString fields;
        while (!f.Eof()) {
            f.ReadRecord(fields);
            rows.emplace_back(fields.begin(), fields.end());
        }
        return rows;
    }
};

// Both cases in one test: the template table only grows within a process.
TEST_F(TextExport, WritesEveryTextOnceAndNeverOverwrites) {
    mvx::ExportTextTable(wxString(), nullptr);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Text resources written to file '" + ExportPath() + "'.");
    const std::string bytes = testenv::ReadFileBytes(ExportPath().utf8_string());
    ASSERT_GE(bytes.size(), 2u);
    // These two bytes are the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const auto rows = ReadExport();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], (std::vector<wxString>{"Text Type", "Domain", "Key",
                                              mvx::GetLanguageName() + "|" + mvx::GetLanguageCode()}));
    // Set at the first row of another domain; an Application row after that fails the test, which
    // proves the grouping without relying on a full order.
    bool seenOther = false;
    size_t speedRows = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4u) << i;
        EXPECT_NE(rows[i][1], "Brand");
        if (rows[i][1] != "Application")
            seenOther = true;
        else
            EXPECT_FALSE(seenOther) << "Application texts come first";
        if (rows[i][1] == "ExportTest") {
            ++speedRows;
            EXPECT_EQ(rows[i][3], "1500 rpm");  // the text prefix comes off again
        }
    }
    EXPECT_EQ(speedRows, 1u);

    // a second export finds the first one's file
    g_errors.clear();
    mvx::ExportTextTable(wxString(), nullptr);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], "E10111 File '" + ExportPath() + "' already exists!");
    // The file has to go, or the export with the template would stop at the same "already exists"
    // error.
    ASSERT_TRUE(wxRemoveFile(ExportPath()));

    // with a template: its header and rows are copied, bad rows reported
    const wxString tmpl = wxString::FromUTF8(dir) + "/template.csv";
    const wxString table = "Text Type\tDomain\tKey\tEnglish|en_US\tDeutsch|de_DE\r\n"
                           "Text\tExportTest\tSpeed\t1500 rpm\t\\1500 U/min\r\n"
                           "Text\tGone\tAway\tx\ty\r\n"
                           "Text\tShort\r\n";
    ASSERT_TRUE(testenv::WriteFileBytes(tmpl.utf8_string(), textenc::ToUtf16LE(table, true)));
    g_errors.clear();
    mvx::ExportTextTable(tmpl, nullptr);
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_EQ(g_errors[0], "Errors in file '" + tmpl + "':\n");
    EXPECT_EQ(g_errors[1], "E10103 Format error in line 4: too few fields!");
    EXPECT_EQ(mvx::GetTemplateRowCount(), 3u);
    const auto withTemplate = ReadExport();
    // With a template the language columns come from its header, not from the current language as
    // in the first export.
    EXPECT_EQ(withTemplate[0], (std::vector<wxString>{"Text Type", "Domain", "Key", "English|en_US", "Deutsch|de_DE"}));
    bool found = false;
    for (const auto& r : withTemplate) {
        // A template row whose text is not registered in the program is not carried into the
        // export.
        EXPECT_NE(r.at(1), "Gone");
        if (r.at(1) == "ExportTest") {
            found = true;
            // The German column can only come from the template row, matched by type, domain and
            // key.
            EXPECT_EQ(r, (std::vector<wxString>{"Text", "ExportTest", "Speed", "1500 rpm", "1500 U/min"}));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(TextExport, MissingTemplateStopsTheExport) {
    mvx::ExportTextTable(wxString::FromUTF8(dir) + "/none.csv", nullptr);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0], "E10102 File '" + wxString::FromUTF8(dir) + "/none.csv' not found!");
    // The template is checked before the output file is created, so a failure leaves nothing
    // behind that would block the next export.
    EXPECT_FALSE(wxFileExists(ExportPath()));
    EXPECT_TRUE(g_messages.empty());
}

}  // namespace
