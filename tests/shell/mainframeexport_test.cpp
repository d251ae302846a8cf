// The main frame's export commands: each file dialog opens in the folder
// its own command used last, the document writes the chosen file, and the
// decode command writes a program file's content as UTF-16LE text with
// CR LF line ends, byte for byte.

#include "documents/kestrofileformats.h"
#include "documents/testdocument.h"
#include "files/encodedfile.h"
#include "files/filedialogs.h"
#include "files/filehelpers.h"
#include "gui/docmanager.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using doctest::TestDocument;

// Sends the main frame's menu commands with scripted dialog answers, then checks the recorded
// dialog requests, the remembered folders in the configuration and the files on disk. The fixture
// builds a fresh manager, document and shown frame for each test. A test queues its paths before
// it calls Menu, because the dialogs are answered while the command runs, and looks at the
// records, Stored and Bytes afterwards. Expected bytes come either from the document's own
// operation, run again on the same document, or from a stored data file.
struct SeenDialog {
    wxString title;
    wxString directory;
    wxString fileName;
    wxString wildcard;
    long style = 0;
    wxString name;
};

// Answers each file dialog with the next path of its list (an empty one
// cancels) and notes how the dialog was asked for.
class FileDialogAnswers {
public:
    FileDialogAnswers() {
        // The lambda holds this, so the object has to stay in place while it is registered; the
        // destructor registers an empty answer before the members go.
        MakerRegistry::RegisterFileDialogAnswer([this](const mvx::FileDialogRequest& request) {
            // The values are matched to the fields of SeenDialog by position, so both orders must
            // change together. The request is noted before the answer is chosen, so cancelled
            // dialogs count in seen too.
            seen.push_back({request.message, request.folder, request.fileName, request.wildcard, request.style,
                            request.windowName});
            // A used-up list answers like a cancel, so a dialog the test did not plan for shows up
            // as one more entry in seen.
            if (paths.empty())
                return wxString();
            const wxString path = paths.front();
            paths.pop_front();
            return path;
        });
    }
    ~FileDialogAnswers() { MakerRegistry::RegisterFileDialogAnswer({}); }
    // Taken from the front, so a command with two dialogs needs its answers in the order it asks:
    // the decode test queues the input, then the output.
    std::deque<wxString> paths;
    std::vector<SeenDialog> seen;
};

class MainFrameExport : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Stored reads from this group. Folders remembered by an earlier test would otherwise turn
        // up as the first directory of a dialog.
        wxConfigBase::Get()->DeleteGroup("/LastRun/WndMainFrame");
        wxConfigBase::Get()->DeleteGroup("/LastRun/WndmvxFileDialog");
        root = wxString::FromUTF8(testenv::MakeTempDir());
        manager = std::make_unique<mvx::DocManager>();
        document = std::make_unique<TestDocument>();
        doctest::AddCleanObject(*document->GetParameterVector(), 0x20001, {{"value", mv::Value(int32_t(7))}});
        doctest::AddCleanObject(*document->GetParameterVector(), 0x70001, {{"value", mv::Value(int32_t(1))}});
        document->EnterState(InverterDocument::StateReady);
        // The document is not attached here: the first test does that itself, and the others run
        // their commands on a frame that was given none.
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
    }
    void TearDown() override {
        // The frames go first because they were handed plain pointers to the document and the
        // manager; those two follow in the reverse order of their creation.
        shelltest::DestroyFrames();
        document.reset();
        manager.reset();
        ShellTest::TearDown();
    }
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        // The handlers run before this call returns, so a test can check their results on the next
        // line.
        frame->ProcessWindowEvent(event);
    }
    static wxString Stored(const wxString& key) {
        wxString value;
        // A missing key leaves the value untouched, so a folder never stored reads as the empty
        // string.
        wxConfigBase::Get()->Read("/LastRun/WndMainFrame/" + key, &value);
        return value;
    }
    wxString Folder(const wxString& name) {
        const wxString folder = root + "/" + name;
        // Creates missing parents as well and accepts a folder that already exists.
        std::filesystem::create_directories(folder.utf8_string());
        return folder;
    }
    static std::string Bytes(const wxString& path) {
        std::string bytes;
        mvx::ReadFileBytes(path, bytes);
        return bytes;
    }

    wxString root;
    std::unique_ptr<mvx::DocManager> manager;
    std::unique_ptr<TestDocument> document;
    MainFrame* frame = nullptr;
};

TEST_F(MainFrameExport, EachCommandAsksInTheFolderItUsedLastAndTheDocumentWrites) {
    frame->SetDocument(document.get());
    // The reference is a plain function pointer, so its lambdas cannot capture anything and get
    // the document as an argument.
    struct Case {
        int id;
        const char* title;
        const char* key;
        const char* filterStart;
        // What the document itself writes for the command; null: nothing
        // (the EtherCAT export needs a drive's template).
        void (*reference)(TestDocument& document, const wxString& path);
    };
    const Case cases[] = {
        {MainFrame::ID_SAVE_MOTOR_PARAMETERS, "Select motor parameter file", "PathMotorParameter", "kstmot files",
         [](TestDocument& d, const wxString& path) { d.SaveMotorParameters(path); }},
        {MainFrame::ID_SAVE_PARAMETER_UPDATE, "Select parameter update file", "PathParameterUpdate",
         "parameter download files", [](TestDocument& d, const wxString& path) { d.SaveParameterUpdate(path); }},
        {MainFrame::ID_EXPORT_ETHERCAT, "Select EtherCAT file", "PathEtherCATFile", "XML", nullptr},
        {MainFrame::ID_EXPORT_ALL_XML, "Save as", "PathDebugXMLFile", "XML",
         [](TestDocument& d, const wxString& path) { d.ExportParameterXML(path, true); }},
        {MainFrame::ID_EXPORT_PARAMETER_XML, "Save as", "PathDebugXMLFile", "XML",
         [](TestDocument& d, const wxString& path) { d.ExportParameterXML(path, false); }},
    };
    FileDialogAnswers answers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Named after the command's id, so each case has a folder of its own and the checks after
        // the loop can rebuild its path from the id.
        const wxString folder = Folder(wxString::Format("%d", c.id));
        const wxString path = folder + "/out.file";
        // Empty for the first four cases, whose keys are new. The fifth shares its key with the
        // fourth and so must start in the folder ID_EXPORT_ALL_XML has just stored.
        const wxString before = Stored(c.key);
        answers.seen.clear();
        answers.paths = {path};
        Menu(c.id);
        ASSERT_EQ(answers.seen.size(), 1u);
        const SeenDialog& seen = answers.seen[0];
        EXPECT_EQ(seen.title, c.title);
        EXPECT_EQ(seen.directory, before);
        EXPECT_EQ(seen.fileName, "");
        EXPECT_TRUE(seen.wildcard.StartsWith(c.filterStart)) << seen.wildcard.utf8_string();
        EXPECT_EQ(seen.style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        EXPECT_EQ(seen.name, "filedlg");
        // Holds for the EtherCAT case too: the folder is remembered once a path is chosen, even if
        // no file gets written.
        EXPECT_EQ(Stored(c.key), folder);
        EXPECT_EQ(wxFileExists(path), c.reference != nullptr);
        if (c.reference) {
            // Byte for byte what the document's own operation for this
            // command writes, not one of the other variants.
            const wxString expected = folder + "/expected.file";
            c.reference(*document, expected);
            ASSERT_TRUE(wxFileExists(expected));
            EXPECT_EQ(Bytes(path), Bytes(expected));
        }
        // Asked again, it opens there; a cancel keeps the folder.
        answers.seen.clear();
        answers.paths = {wxString()};
        Menu(c.id);
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_EQ(answers.seen[0].directory, folder);
        EXPECT_EQ(Stored(c.key), folder);
    }
    // The two XML dumps share their folder; the others kept their own.
    EXPECT_EQ(Stored("PathMotorParameter"), root + wxString::Format("/%d", int(MainFrame::ID_SAVE_MOTOR_PARAMETERS)));
    // The parameter dump ran last, so its folder has replaced the one from the full dump under the
    // shared key.
    EXPECT_EQ(Stored("PathDebugXMLFile"), root + wxString::Format("/%d", int(MainFrame::ID_EXPORT_PARAMETER_XML)));
}

TEST_F(MainFrameExport, WithoutADocumentTheDumpsAskNothingAndTheOthersWriteNothing) {
    FileDialogAnswers answers;
    for (int id : {int(MainFrame::ID_EXPORT_ALL_XML), int(MainFrame::ID_EXPORT_PARAMETER_XML)}) {
        Menu(id);
        EXPECT_TRUE(answers.seen.empty()) << id;
    }
    const wxString folder = Folder("none");
    answers.paths = {folder + "/motor.kstmot"};
    Menu(MainFrame::ID_SAVE_MOTOR_PARAMETERS);
    // The dumps above added no entry, so this one belongs to the motor parameter command, which
    // asks even without a document.
    EXPECT_EQ(answers.seen.size(), 1u);
    EXPECT_FALSE(wxFileExists(folder + "/motor.kstmot"));
}

TEST_F(MainFrameExport, TheImportAsksForAnExistingFileInTheFolderItUsedLast) {
    FileDialogAnswers answers;
    const wxString folder = Folder("import");
    const wxString before = Stored("PathImportParameter");
    // Without a document the dialog still comes and keeps its folder; the
    // file is read by no one.
    answers.paths = {folder + "/drive.kst"};
    // The test never creates drive.kst, so an attempt to read it that reported an error would fail
    // the check for shown messages below.
    Menu(MainFrame::ID_IMPORT_PARAMETERS);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].title, "Select import parameter file");
    EXPECT_EQ(answers.seen[0].directory, before);
    EXPECT_EQ(answers.seen[0].style & (wxFD_OPEN | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_TRUE(answers.seen[0].wildcard.StartsWith("All parameter files")) << answers.seen[0].wildcard.utf8_string();
    EXPECT_EQ(answers.seen[0].name, "filedlg");
    EXPECT_EQ(Stored("PathImportParameter"), folder);
    // The streamed text is evaluated only when the check fails, so the first element is not
    // touched while the list is empty.
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message.utf8_string();
    answers.seen.clear();
    answers.paths = {wxString()};
    Menu(MainFrame::ID_IMPORT_PARAMETERS);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].directory, folder);
    EXPECT_EQ(Stored("PathImportParameter"), folder);
}

TEST_F(MainFrameExport, DecodingWritesTheContainersTextAsUtf16WithWindowsLineEnds) {
    wxString text;
    {
        std::string utf8;
        ASSERT_TRUE(mvx::ReadFileBytes(KESTRO_TEST_DATA_DIR "/decode/download.xml", utf8));
        text = wxString::FromUTF8(utf8);
    }
    const wxString input = Folder("in") + "/drive.kstdownload";
    ASSERT_TRUE(mvxEncodedFile::Write(input, MakeKestroParameterUpdateFileFormat(), text).IsOk());
    const wxString output = Folder("out") + "/drive.xml";
    // An older file there is replaced whole.
    ASSERT_TRUE(testenv::WriteFileBytes(output.utf8_string(), std::string(4096, 'x')));
    FileDialogAnswers answers;
    answers.paths = {input, output};
    Menu(MainFrame::ID_DECODE_FILE);
    ASSERT_EQ(answers.seen.size(), 2u);
    EXPECT_EQ(answers.seen[0].title, "Open file");
    EXPECT_EQ(answers.seen[0].style & wxFD_OPEN, wxFD_OPEN);
    EXPECT_TRUE(answers.seen[0].wildcard.StartsWith("All download files")) << answers.seen[0].wildcard.utf8_string();
    EXPECT_EQ(answers.seen[1].title, "Save as");
    EXPECT_EQ(answers.seen[1].directory, "");
    // The suffix follows the whole input path, extension included: ".../in/drive.kstdownload"
    // gives ".../in/drive.kstdownload_Raw". The folder is thus part of the name, while the
    // directory stays empty.
    EXPECT_EQ(answers.seen[1].fileName, input + "_Raw");
    EXPECT_EQ(answers.seen[1].name, "mvxFileDialog");
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message.utf8_string();
    // Compared with a stored file, so the encoding and the line ends are held against fixed bytes.
    EXPECT_EQ(Bytes(output), Bytes(KESTRO_TEST_DATA_DIR "/decode/download.xml.raw"));
    // Nothing is left beside it.
    size_t files = 0;
    // Counts every entry whatever its name, so a temporary file left in the folder would make it
    // two.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator((root + "/out").utf8_string()))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(MainFrameExport, AFileOfNoKnownKindIsReportedAndNothingIsWritten) {
    const wxString input = Folder("in") + "/other.kst";
    // The zeros are added by count, since a string built from a literal would end at the first
    // one.
    ASSERT_TRUE(testenv::WriteFileBytes(input.utf8_string(), std::string("mvXDPV1*XX*") + std::string(64, '\0')));
    FileDialogAnswers answers;
    // Folder creates "out" here, so a missing output file cannot be put down to a missing folder.
    answers.paths = {input, Folder("out") + "/other.xml"};
    Menu(MainFrame::ID_DECODE_FILE);
    // The second answer stays in the queue: the input is turned down before an output path is
    // requested.
    EXPECT_EQ(answers.seen.size(), 1u) << "the output was asked for";
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_FALSE(Shown()[0].message.empty());
    EXPECT_FALSE(wxFileExists(root + "/out/other.xml"));
}

}  // namespace
