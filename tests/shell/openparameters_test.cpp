/*
 * Passes lists of entries, as given at program start, to OpenParameterList and checks what came of
 * them: the paths that documents were asked to open, the boxes shown and the recent files. The
 * fixture makes a document manager with one template, and the template creates small documents
 * from their class information; these write each path they open into one shared list. A test that
 * needs another kind of document replaces the manager before it passes its entries. The shared
 * list is cleared before each test.
 */
#include "documents/testdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "shell/kestropc.h"
#include "shellfixture.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

#include <vector>

namespace {

// The document classes are created by the template and the tests hold no pointer to them, so the
// paths meet in this one list. Being a local static, it exists from its first use.
std::vector<wxString>& Opened() {
    static std::vector<wxString> opened;
    return opened;
}

}  // namespace

// A document that only notes the path it was opened with.
class NotingDocument : public mvx::Document {
public:
    bool OnOpenDocument(const wxString& path) override {
        Opened().push_back(path);
        SetFilename(path, true);
        return true;
    }
    wxDECLARE_DYNAMIC_CLASS(NotingDocument);
};
wxIMPLEMENT_DYNAMIC_CLASS(NotingDocument, mvx::Document);

class NotingView : public wxView {
public:
    // OnDraw is pure virtual in wxView, so a view the template can create must define it, even if
    // it draws nothing.
    void OnDraw(wxDC*) override {}
    wxDECLARE_DYNAMIC_CLASS(NotingView);
};
wxIMPLEMENT_DYNAMIC_CLASS(NotingView, wxView);

// A connection document as far as opening goes: it notes the path and
// takes a port text for its port, as the drive documents do.
class NotingPortDocument : public doctest::TestDocument {
public:
    bool OnOpenDocument(const wxString& path) override {
        Opened().push_back(path);
        // A colon decides: "serial.spf:COM3" becomes the document's port, "a.kst" its file name.
        // Keeping the port is what lets a later entry for the same port be recognised.
        if (path.Contains(":"))
            SetDevicePort(DevicePort::FromString(path));
        else
            SetFilename(path, true);
        return true;
    }
    wxDECLARE_DYNAMIC_CLASS(NotingPortDocument);
};
// The base named here is InverterDocument, so run-time casts to it succeed, although TestDocument
// stands in between in C++.
wxIMPLEMENT_DYNAMIC_CLASS(NotingPortDocument, InverterDocument);

namespace {

class OpenParameters : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Opened().clear();
        manager = std::make_unique<mvx::DocManager>();
        // No pointer is kept: a template adds itself to the manager it is given, and the manager
        // deletes it at its own end.
        new KestroDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                              wxCLASSINFO(NotingDocument), wxCLASSINFO(NotingView));
    }
    void TearDown() override {
        manager.reset();
        ShellTest::TearDown();
    }
    std::vector<wxString> History() const {
        std::vector<wxString> files;
        for (size_t i = 0; i < manager->GetFileHistory()->GetCount(); ++i)
            files.push_back(manager->GetFileHistory()->GetHistoryFile(i));
        return files;
    }
    std::unique_ptr<mvx::DocManager> manager;
};

TEST_F(OpenParameters, PortsAndFilesOpenAndPortsLeaveNoRecentFile) {
    // A port already among the recent files, next to a real file: after the list has been opened
    // the port must be gone and the file still there.
    manager->AddFileToHistory("serial.spf:COM5");
    manager->AddFileToHistory("/work/old.kst");
    wxArrayString entries;
    for (const char* e : {"COM3", "", "tcp.spf:COM1?127.0.0.1", "b.kst"})
        entries.Add(e);
    OpenParameterList(entries, manager.get(), false);
    // "COM3" gains the prefix "serial.spf:", the empty entry is skipped, and the text that already
    // names a tcp port and the file name pass unchanged, all in the order given.
    EXPECT_EQ(Opened(), (std::vector<wxString>{"serial.spf:COM3", "tcp.spf:COM1?127.0.0.1", "b.kst"}));
    for (const wxString& file : History())
        EXPECT_FALSE(file.StartsWith("serial.spf")) << file.utf8_string();
    const auto history = History();
    EXPECT_NE(std::find(history.begin(), history.end(), "/work/old.kst"), history.end());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OpenParameters, SecondFamilyOfferedOpensComPortsWithDetection) {
    wxArrayString entries;
    entries.Add("com7");
    OpenParameterList(entries, manager.get(), true);
    // With the last argument true the prefix becomes "serial.auto:", and the port's name keeps its
    // small letters.
    EXPECT_EQ(Opened(), (std::vector<wxString>{"serial.auto:com7"}));
}

TEST_F(OpenParameters, APortGivenTwiceOpensOnce) {
    manager = std::make_unique<mvx::DocManager>();
    // NotingDocument has no port to compare, so this test needs documents that keep theirs.
    new KestroDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                          wxCLASSINFO(NotingPortDocument), wxCLASSINFO(NotingView));
    wxArrayString entries;
    for (const char* e : {"COM3", "tcp.spf:COM1?127.0.0.1", "COM3", "a.kst", "tcp.spf:COM1?127.0.0.1", "COM4"})
        entries.Add(e);
    OpenParameterList(entries, manager.get(), false);
    // Six entries give four documents: the second COM3 and the second tcp text are dropped, and
    // the rest keep their order.
    EXPECT_EQ(Opened(), (std::vector<wxString>{"serial.spf:COM3", "tcp.spf:COM1?127.0.0.1", "a.kst", "serial.spf:COM4"}));
    // A port open before is not opened again either.
    wxArrayString again;
    for (const char* e : {"COM4", "tcp.spf:COM1?127.0.0.1", "COM3"})
        again.Add(e);
    OpenParameterList(again, manager.get(), false);
    // The second list names only ports that are open already, so neither the paths nor the
    // documents grow beyond four.
    EXPECT_EQ(Opened().size(), 4u);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 4u);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(OpenParameters, DevicePathWithoutANumberIsReported) {
    wxArrayString entries;
    entries.Add("/dev/kestro-no-such-port");
    OpenParameterList(entries, manager.get(), false);
    EXPECT_TRUE(Opened().empty());
    ASSERT_EQ(Shown().size(), 1u);
    // The entry is reported under the name it was given, and no document is asked to open it.
    EXPECT_EQ(Shown()[0].message, "E102 Cannot open serial port '/dev/kestro-no-such-port'!");
}

}  // namespace

// A file document as far as a missing file goes: it says so, as the
// program's documents do, and does not open.
class FileCheckingDocument : public mvx::Document {
public:
    // A missing file gives an error and false, and the path is not noted, so the shared list holds
    // only files that really opened.
    bool OnOpenDocument(const wxString& path) override {
        if (!wxFileName::FileExists(path)) {
            mvx::ShowError(nullptr, mvx::libtext::ErrorFileNotFound.GetText(path));
            return false;
        }
        Opened().push_back(path);
        SetFilename(path, true);
        return true;
    }
    wxDECLARE_DYNAMIC_CLASS(FileCheckingDocument);
};
wxIMPLEMENT_DYNAMIC_CLASS(FileCheckingDocument, mvx::Document);

namespace {

// Many files that are not there are one box, not one box (and one click)
// each; the files that are there still open.
TEST_F(OpenParameters, MissingFilesAreToldInOneBox) {
    manager = std::make_unique<mvx::DocManager>();
    new KestroDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                          wxCLASSINFO(FileCheckingDocument), wxCLASSINFO(NotingView));
    // CreateTempFileName creates a file to reserve a unique name; it is removed so that a folder
    // can take that name.
    const wxString folder = wxFileName::CreateTempFileName("missing");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString present = folder + "/present.kst";
    // The temporary wxFFile closes at the end of the statement, so the file is complete on disk
    // before it is opened.
    wxFFile(present, "wb").Write(wxString("x"));
    const struct {
        const char* name;
        size_t missing;
    } cases[] = {{"one", 1}, {"few", 3}, {"many", 2381}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file opened in the case before has to be closed, or the manager would find it open
        // already and not open it anew. The vector is a copy, so closing does not disturb the
        // loop, and true closes without asking.
        for (wxDocument* document : manager->GetDocumentsVector())
            manager->CloseDocument(document, true);
        Opened().clear();
        Shown().clear();
        wxArrayString entries;
        for (size_t i = 0; i < c.missing; ++i)
            entries.Add(wxString::Format("%s/gone%zu.kst", folder, i));
        // The file that exists comes last, so it opens only if the misses before it did not stop
        // the list.
        entries.Add(present);
        OpenParameterList(entries, manager.get(), false);
        EXPECT_EQ(Opened(), (std::vector<wxString>{present}));
        ASSERT_EQ(Shown().size(), 1u);
        const wxString first = "E10200 File '" + folder + "/gone0.kst' not found!";
        const wxString& message = Shown()[0].message;
        EXPECT_TRUE(message.StartsWith(first)) << message;
        // Up to five misses stand in the message itself, one per line: three files give two line
        // breaks and no details.
        if (c.missing <= 5) {
            EXPECT_EQ(message.Freq('\n'), c.missing - 1) << message;
            EXPECT_TRUE(Shown()[0].details.empty());
            continue;
        }
        // With 2381 misses every one is in the details, the last being gone2380.kst, while the
        // message has five line breaks and so six lines.
        ASSERT_EQ(Shown()[0].details.size(), c.missing);
        EXPECT_EQ(Shown()[0].details.back(),
                  wxString::Format("E10200 File '%s/gone%zu.kst' not found!", folder, c.missing - 1));
        EXPECT_EQ(message.Freq('\n'), 5) << "the message names the first few only";
    }
    // The boxes are shown again after the list.
    Shown().clear();
    // Errors are gathered only while a list is being opened; one raised afterwards must get its
    // own box again.
    mvx::ShowError(nullptr, "later");
    EXPECT_EQ(Shown().size(), 1u);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
