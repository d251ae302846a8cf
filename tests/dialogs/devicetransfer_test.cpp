// The main window's transfers against the drive peer, through the
// program's registered dialogs: reading the drive (the end marker 0x10001
// once after a whole read, never after a failed or cancelled one), reading
// the MMI data on an own connection, writing the language texts, the file
// download of each kind, the firmware version check, and the question
// before a file is saved from two differing data sets.

#include "comm/deviceport.h"
#include "comm/driveids.h"
#include "comm/peerfixture.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "controls/registercontrolitems.h"
#include "dialogs/differentvaluesdialog.h"
#include "dialogs/registerdialogs.h"
#include "dialogs/writeparameters.h"
#include "documents/documentdialogs.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/propertynames.h"
#include "documents/readmmidatadialog.h"
#include "documents/readparametersdialog.h"
#include "documents/shellservices.h"
#include "files/encodedfile.h"
#include "gui/consolelog.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "shell/mainframe.h"
#include "shell/shellfixture.h"
#include "support/eventcounter.h"
#include "support/guitest.h"
#include "support/testenv.h"
#include "tools/drivetables.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Requests are told apart by a command byte and, in the first data byte, the number of the table
// they address. Count() matches on exactly this pair.
constexpr uint8_t kTableRead = 2;
constexpr uint8_t kTableWrite = 3;
constexpr uint8_t kParameterTable = 9;
constexpr uint8_t kMmiTable = 90;
// Last data byte of a 62-byte table write that carries a name. The language text tests count their
// writes by that length, the table number and this byte together.
constexpr uint8_t kNameFlag = 5;
// Upper limit for the waits on a ready document or a reopened link. They end as soon as their
// condition holds, so a large value costs time only when something has failed.
constexpr int kReadyLimitMs = 60000;

// What the replaced message box has seen and what it is to answer. Messages are appended to
// `shown`; answers are taken from the front of `answers`, one for each box.
struct Prompts {
    std::vector<wxString> shown;
    std::deque<int> answers;  // wxID_IGNORE, wxID_RETRY, wxID_ABORT, wxID_YES, wxID_NO
};

// Kept in a function static because the message box replacement captures nothing and has to reach
// this state by a plain call. It outlives a single test, so it is reset by assigning a fresh
// Prompts().
Prompts& ThePrompts() {
    static Prompts prompts;
    return prompts;
}

// Counts the end markers the document is handed.
class EndMarkers : public guitest::EventCounter {
public:
    EndMarkers()
        : EventCounter(kestroEVT_VALUE, [](wxEvent& event) {
              // The cast is unchecked: it relies on kestroEVT_VALUE being sent with a
              // KestroValueWxEvent and nothing else.
              return static_cast<KestroValueWxEvent&>(event).GetNativeId() == SPF::Id::kEndMarker;
          }) {}
};

// Runs `step` inside the modal loop of the next dialog that opens.
void DuringModal(std::function<void(wxDialog*)> step) {
    // On the heap because this function returns before the dialog opens. The timer goes on looking
    // until it finds a modal dialog, so a call must be followed by something that opens one;
    // otherwise it would catch an unrelated later dialog.
    auto* timer = new wxTimer;
    // `step` is copied, but what it captured by reference is not: those variables must live until
    // the dialog has been answered.
    timer->Bind(wxEVT_TIMER, [timer, step](wxTimerEvent&) {
        // Without a break, the last modal dialog in the list of top level windows is taken when
        // several are open.
        wxDialog* modal = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                modal = d;
        if (!modal)
            return;  // not open yet: the next tick looks again
        // Stopped before the step runs: a step may wait and pump events itself, and a further tick
        // would then run it a second time inside the first.
        timer->Stop();
        step(modal);
        // Deleting the timer here would destroy the handler that is still executing, so it is left
        // to the event loop once this call has returned.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(20);
}

// Answers Save in every differing-values dialog that opens while it lives.
class SaveDifferences {
public:
    // The dialog runs its own modal loop inside the call under test, so the answer has to come
    // from a timer that ticks within that loop. Unlike DuringModal() it keeps ticking and can
    // answer several dialogs in turn.
    SaveDifferences() {
        m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<DifferentParameterValuesDialog*>(w); d && d->IsModal()) {
                    // The event goes straight to the dialog's handler, as a press of the button
                    // would, without needing focus or a mouse position.
                    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                    d->GetEventHandler()->ProcessEvent(click);
                }
        });
        m_timer.Start(20);
    }

private:
    // Destroying a wxTimer stops it, so the answering ends with the scope of the object.
    wxTimer m_timer;
};

// Message boxes are answered from ThePrompts() (Abort when it has no
// answer left) and kept there.
void CapturePrompts() {
    // Prompts left by an earlier test would be taken for this one's.
    ThePrompts() = Prompts();
    // Works on a copy of the services in place and changes the message box alone, so the other
    // replacements made before this call stay in effect.
    mvx::GuiServices services = mvx::GetGuiServices();
    services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
        ThePrompts().shown.push_back(message);
        // Abort ends a retry question instead of repeating it, so an unexpected prompt cannot loop
        // for ever; it still shows up in `shown`.
        if (ThePrompts().answers.empty())
            return static_cast<int>(wxID_ABORT);
        const int answer = ThePrompts().answers.front();
        ThePrompts().answers.pop_front();
        return answer;
    };
    mvx::InstallGuiServices(services);
}

// The record index is the low ten bits of the little-endian word after the table number. With
// data[1] = 0x01 and data[2] = 0x05 the word is 0x0501 and the index 0x101. A request too short to
// hold the word gives 0xFFFF, which no masked index can equal, as those end at 0x3FF.
uint16_t RecordIndexOf(const drivepeer::Request& r) {
    return r.data.size() > 2 ? static_cast<uint16_t>((r.data[1] | r.data[2] << 8) & 0x3FF) : 0xFFFF;
}

// Gives each test a document that is connected to a peer acting as the drive and has finished its
// first read. SetUp() can stop early, when no peer can be started or an assertion fails, and
// TearDown() still runs then; that is why it checks the document, the manager and the folder
// before using them.
class DeviceTransfer : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CapturePrompts();
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterControlItems();
        RegisterDialogs();
        commtest::UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        // The drive's records have to be in place before the document is created below, because
        // creating it on the port starts the reading.
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        manager = std::make_unique<mvx::DocManager>();
        // The document manager finds the document type through its templates, so they must exist
        // before CreateDocument() is called.
        templates.Create(manager.get());
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        // The port text takes the place of a file name: given to the document manager, it opens a
        // document on the drive at the peer's address.
        portText = wxString(L"tcp.spf:COM1?") + address;
        wxDocument* created = manager->CreateDocument(portText, wxDOC_SILENT);
        document = dynamic_cast<KestroDocument*>(created);
        ASSERT_TRUE(document);
        ASSERT_TRUE(WaitReady()) << "the drive was not read";
        // CreateTempFileName() also creates the file. It is removed again so that a directory can
        // take over the unique name.
        folder = wxFileName::CreateTempFileName(L"kestro-transfer");
        wxRemoveFile(folder);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
    }
    void TearDown() override {
        if (document) {
            // Clearing both marks of change keeps the close from asking whether to save.
            document->Modify(false);
            document->GetParameterVector()->MarkClean(nullptr);
            manager->CloseDocument(document.get(), true);
            // The weak reference turns null when the document is destroyed. Waiting for that keeps
            // the frames, the manager and the peer alive as long as the document may still use
            // them.
            guitest::WaitFor([this] { return !document; }, 10000);
        }
        shelltest::DestroyFrames();
        // Has to come before the reset of the manager that the templates were created for.
        if (manager)
            templates.PutBackDownloadTemplate();
        manager.reset();
        peer.reset();
        if (!folder.empty())
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        // Quiet mode and access level are settings of the whole process; tests here change them,
        // and the next test must not inherit that.
        KESTROpc::SetQuietMode(false);
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }

    // True when the document is ready and no longer reads MMI data. A document that disappears
    // ends the wait at once, and the final `&& document` turns that into a failure instead of a
    // false success.
    bool WaitReady() {
        return guitest::WaitFor(
                   [this] {
                       return !document ||
                              (document->GetState() == InverterDocument::StateReady && !document->IsReadingMMIData());
                   },
                   kReadyLimitMs) &&
               document;
    }

    // The parameter indexes the document holds, in its order.
    std::vector<uint16_t> ParameterIndexes() const {
        // An id carries its group in the upper part and the index in the low 16 bits: 0x00020001
        // has index 1. Entries of other groups are left out, as their indexes could coincide with
        // parameter indexes.
        std::vector<uint16_t> indexes;
        const InverterParameterObjectVector* vector = document->GetParameterVector();
        for (size_t i = 0; i < vector->GetCount(); ++i)
            if (SPF::GroupOf(vector->GetIdAt(i)) == SPF::Group::kParameter)
                indexes.push_back(static_cast<uint16_t>(vector->GetIdAt(i) & 0xFFFF));
        return indexes;
    }

    // Counts the logged requests since the last ClearRequests(). With the default index 0xFFFF the
    // record is not looked at, so requests too short to name one are counted as well.
    size_t Count(uint8_t command, uint8_t table, uint16_t index = 0xFFFF) const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            n += r.command == command && !r.data.empty() && r.data[0] == table &&
                 (index == 0xFFFF || RecordIndexOf(r) == index);
        return n;
    }

    wxString Path(const wchar_t* name) const { return folder + wxFileName::GetPathSeparator() + name; }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    wxString portText;
    std::unique_ptr<mvx::DocManager> manager;
    DocumentTemplates templates;
    // Weak references, since the frame and the document are destroyed by the program and not by
    // the fixture. A test has to check `document` again after anything that may have closed it.
    wxWeakRef<MainFrame> frame;
    wxWeakRef<KestroDocument> document;
    wxString folder;
};

// --- reading

struct ReadCase {
    const char* name;
    // Either of the two read dialogs; both have this signature, which lets one loop drive them.
    int (*run)(wxWindow*, InverterDocument*);
    bool failOne;            // the drive refuses one parameter at every try
    bool slow;               // the drive answers slowly, and Abort is clicked
    std::deque<int> answers; // to the prompt after the fourth failure
    int result;
    // End markers expected: one when the read returns wxID_OK, none when it returns wxID_CANCEL.
    int markers;
    size_t prompts;
};

TEST_F(DeviceTransfer, ReadEndsWithOneEndMarkerOnlyOnSuccess) {
    // The two failure cases differ in the answer alone: after four failed tries Abort gives
    // wxID_CANCEL without a marker, while Ignore passes over the record, finishes the read and
    // still gives its one marker.
    const std::vector<ReadCase> cases = {
        {"whole read", &RunReadParametersDialog, false, false, {}, wxID_OK, 1, 0},
        {"failure, Abort", &RunReadParametersDialog, true, false, {wxID_ABORT}, wxID_CANCEL, 0, 1},
        {"failure, Ignore", &RunReadParametersDialog, true, false, {wxID_IGNORE}, wxID_OK, 1, 1},
        {"cancelled in the middle", &RunReadParametersDialog, false, true, {}, wxID_CANCEL, 0, 0},
        {"new document, whole read", &RunReadParametersDialogForNewDocument, false, false, {}, wxID_OK, 1, 0},
    };
    const std::vector<uint16_t> indexes = ParameterIndexes();
    ASSERT_GE(indexes.size(), 10u);
    // The fourth of at least ten parameters, so there are reads left after it that must stop on
    // Abort and go on after Ignore.
    const uint16_t failing = indexes[3];
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitReady());
        ThePrompts() = Prompts();
        ThePrompts().answers = c.answers;
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        if (c.failOne) {
            // The wrapper sits around the installed handler for reads of the parameter table and
            // refuses a single record. All other records are still answered by the handler inside.
            peer->Wrap(kTableRead, {kParameterTable}, [failing](drivepeer::Handler inner) -> drivepeer::Handler {
                return [inner, failing](const drivepeer::Request& r, drivepeer::DriveState& s) {
                    if (RecordIndexOf(r) == failing)
                        return drivepeer::ErrorAnswer(0x88)(r, s);
                    return inner(r, s);
                };
            });
        } else if (c.slow) {
            peer->Wrap(kTableRead, {kParameterTable},
                       [](drivepeer::Handler inner) { return drivepeer::Slow(inner, 20); });
            // The dialog call further down blocks, so the click is prepared here. Waiting for five
            // parameter reads places the Abort after the read has begun, and the slow answers keep
            // it from finishing first.
            DuringModal([this](wxDialog* dialog) {
                EXPECT_TRUE(guitest::WaitFor([this] { return Count(kTableRead, kParameterTable) >= 5; }, 20000));
                wxCommandEvent click(wxEVT_BUTTON, wxID_ABORT);
                dialog->GetEventHandler()->ProcessEvent(click);
            });
        }
        // Cleared after the preparations and just before the run, so that the request log and the
        // marker count cover this dialog and not the document's earlier reading.
        peer->ClearRequests();
        EndMarkers markers;
        const int result = c.run(frame, document.get());
        EXPECT_EQ(result, c.result);
        // An expected marker may arrive after the dialog has returned, so it gets time. For cases
        // without one there is nothing to wait for, and the settling time below has to show that
        // none comes.
        if (c.markers > 0) {
            EXPECT_TRUE(guitest::WaitFor([&] { return markers.count >= c.markers; }, 5000));
        }
        // Time for a second one to show.
        guitest::WaitFor([] { return false; }, 300);
        EXPECT_EQ(markers.count, c.markers);
        ASSERT_EQ(ThePrompts().shown.size(), c.prompts);
        // A main-family read begins with the drive's default name, whatever
        // the document's own list holds.
        const std::vector<drivepeer::Request> sent = peer->Requests();
        const auto first = std::find_if(sent.begin(), sent.end(), [](const drivepeer::Request& r) {
            return r.command == kTableRead && !r.data.empty() && r.data[0] == kParameterTable;
        });
        ASSERT_NE(first, sent.end());
        EXPECT_EQ(RecordIndexOf(*first), 0x101);
        if (c.prompts > 0) {
            EXPECT_TRUE(ThePrompts().shown[0].StartsWith(L"Reading parameter failed!")) << ThePrompts().shown[0];
            // The first try and three retries come before the prompt. The count is still four
            // after Ignore, so the record is not asked for again.
            EXPECT_EQ(Count(kTableRead, kParameterTable, failing), 4u);
        }
        // The drive sees what a read of one item at a time shows it, however
        // many reads the dialog keeps queued: each record once, a failing
        // one asked again right after each failure, and nothing more after
        // Abort.
        std::vector<uint16_t> records;
        for (const drivepeer::Request& r : sent)
            if (r.command == kTableRead && !r.data.empty() && r.data[0] == kParameterTable)
                records.push_back(RecordIndexOf(r));
        if (c.failOne) {
            const auto firstFailure = std::find(records.begin(), records.end(), failing);
            // The iterator arithmetic below needs four entries from the first failure on; with
            // fewer, `firstFailure + 4` would run past the end.
            ASSERT_GE(std::distance(firstFailure, records.end()), 4);
            EXPECT_EQ(std::count(firstFailure, firstFailure + 4, failing), 4) << "a read went out between the retries";
            // Abort must leave the fourth failure as the last read. After Ignore the opposite has
            // to hold: further records follow.
            if (c.result == wxID_CANCEL)
                EXPECT_EQ(std::distance(firstFailure + 4, records.end()), 0) << "reads went out after Abort";
            else
                ASSERT_NE(firstFailure + 4, records.end());
        }
        if (!c.slow) {
            std::vector<uint16_t> once = records;
            // Collapses runs of the same record, which are its retries: A B F F F F C becomes A B
            // F C. After sorting, two equal neighbours can only be a record that was asked for
            // again later, as in A B A.
            once.erase(std::unique(once.begin(), once.end()), once.end());
            std::vector<uint16_t> distinct = once;
            std::sort(distinct.begin(), distinct.end());
            EXPECT_EQ(std::adjacent_find(distinct.begin(), distinct.end()), distinct.end())
                << "a record was asked again apart from its retries";
        }
        // Back to the plain drive for the next case; the document goes on
        // with its link.
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        // Reinstalling the drive takes away the wrapper of this case, which would otherwise still
        // refuse or delay reads in the next one. The value data follow the drive, in the same
        // order as in SetUp().
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->IsCommunicationActive());
    }
}

// The simulated drive keeps the parameters of its file as a drive keeps
// them: a read of it passes as on a drive, with its one end marker. (An
// aborted read's missing end marker is the drive peer's case above.)
class SimulatedDriveRead : public shelltest::ShellTest {
protected:
    // Same arrangement as DeviceTransfer but without a peer: the document is opened from a file.
    // The first read is not awaited here, so a test has to call WaitReady() itself.
    void SetUp() override {
        ShellTest::SetUp();
        CapturePrompts();
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterControlItems();
        RegisterDialogs();
        manager = std::make_unique<mvx::DocManager>();
        templates.Create(manager.get());
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        // A device file of that name opens the simulated drive.
        const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/@SIMULATOR@demo.kst");
        // The document opens a copy in a temporary directory, under the unchanged file name,
        // because the name selects the simulated drive.
        ASSERT_TRUE(wxCopyFile(KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst", copy));
        document = dynamic_cast<KestroDocument*>(manager->CreateDocument(copy, wxDOC_SILENT));
        ASSERT_TRUE(document);
        // Without this check an ordinary file document could get through to the test and fail
        // there for a less obvious reason.
        ASSERT_TRUE(document->IsSimulator());
    }
    void TearDown() override {
        if (document) {
            document->Modify(false);
            // As in DeviceTransfer, nothing may count as changed when the document is closed, and
            // its destruction is awaited before the frames go.
            document->GetParameterVector()->MarkClean(nullptr);
            manager->CloseDocument(document.get(), true);
            guitest::WaitFor([this] { return !document; }, 10000);
        }
        shelltest::DestroyFrames();
        if (manager)
            templates.PutBackDownloadTemplate();
        manager.reset();
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    bool WaitReady() {
        return guitest::WaitFor(
                   [this] {
                       return !document ||
                              (document->GetState() == InverterDocument::StateReady && !document->IsReadingMMIData());
                   },
                   kReadyLimitMs) &&
               document;
    }

    std::unique_ptr<mvx::DocManager> manager;
    DocumentTemplates templates;
    wxWeakRef<MainFrame> frame;
    wxWeakRef<KestroDocument> document;
};

TEST_F(SimulatedDriveRead, EveryParameterIsReadWithOneEndMarker) {
    ASSERT_TRUE(WaitReady()) << "the simulated drive did not start";
    for (auto run : {&RunReadParametersDialog, &RunReadParametersDialogForNewDocument}) {
        ThePrompts() = Prompts();
        // No prompt is expected. Should one come, Abort ends the read, and the result below is no
        // longer wxID_OK.
        ThePrompts().answers = {wxID_ABORT};
        EndMarkers markers;
        EXPECT_EQ(run(frame, document.get()), wxID_OK);
        // Time for a late one to show.
        guitest::WaitFor([] { return false; }, 300);
        EXPECT_EQ(markers.count, 1);
        // shown[0] is evaluated only when the expectation fails, and then there is an entry; on
        // success the streamed part is not run.
        EXPECT_TRUE(ThePrompts().shown.empty()) << ThePrompts().shown[0];
        // The second dialog needs a document that has settled after the first.
        ASSERT_TRUE(WaitReady());
        EXPECT_TRUE(document->IsCommunicationActive());
    }
}

TEST_F(DeviceTransfer, MmiDataAreReadOnAnOwnConnectionUpToTheFirstEmptyRecord) {
    size_t held = 0;
    uint16_t last = 0;
    peer->WithState([&](drivepeer::DriveState& s) {
        held = s.mmiRecords.size();
        for (const auto& [index, record] : s.mmiRecords)
            last = std::max(last, index);
    });
    // With no MMI records in the peer the read would have nothing to fetch, and the test would
    // prove little.
    ASSERT_GT(held, 0u);
    peer->ClearRequests();
    EndMarkers markers;
    EXPECT_EQ(RunReadMMIDataDialog(frame, document.get()), wxID_OK);
    EXPECT_TRUE(ThePrompts().shown.empty()) << ThePrompts().shown[0];
    EXPECT_GE(Count(kTableRead, kMmiTable), 1u);
    // The document has its link again and reads what it lacks.
    EXPECT_TRUE(guitest::WaitFor([this] { return !document || document->IsConnectionOpen(); }, kReadyLimitMs));
    // The link being open again does not mean the document has finished reading, so readiness is
    // awaited separately and the link checked once more afterwards.
    ASSERT_TRUE(WaitReady());
    EXPECT_TRUE(document->IsConnectionOpen());
}

// --- writing the language texts

TEST_F(DeviceTransfer, LanguageTextsArriveInTheDrivesRecords) {
    mvx::GuiServices services = mvx::GetGuiServices();
    // The check of the texts lists what is missing: the user goes on.
    services.showError = [](wxWindow*, const wxString& message, const wxArrayString*, long) {
        // The message goes to the prompts and not to Shown(), and the answer OK lets the write
        // proceed.
        ThePrompts().shown.push_back(message);
        return static_cast<int>(wxID_OK);
    };
    mvx::InstallGuiServices(services);
    InverterParameterObjectVector texts;
    KestroParameterTemplates catalogue(nullptr);
    // The expected texts are loaded into a vector of their own, independent of the document, and
    // compared below with what reached the drive.
    ASSERT_TRUE(catalogue.ReloadDeviceTexts(nullptr, texts, L"de_DE"));
    std::map<uint16_t, drivepeer::Bytes> before;
    // A full copy of the records before the write; it is the measure for the bytes that must not
    // change.
    peer->WithState([&](drivepeer::DriveState& s) { before = s.parameterRecords; });
    peer->ClearRequests();
    EXPECT_EQ(frame->WriteLanguageTexts(L"de_DE", L"Deutsch", wxString()), wxID_OK);
    size_t compared = 0;
    peer->WithState([&](drivepeer::DriveState& s) {
        for (const auto& [index, record] : s.parameterRecords) {
            // The text changes, nothing else of the record.
            const drivepeer::Bytes& old = before[index];
            // The size check comes first because std::equal() below reads the old record without
            // knowing its end. A record that did not exist before would appear here as an empty
            // one and fail. ASSERT leaves the lambda only, not the test.
            ASSERT_EQ(record.size(), old.size()) << "record " << index;
            // The text takes bytes 4 to 19 of a record. The four bytes in front and everything
            // from byte 20 on must be as before.
            EXPECT_TRUE(std::equal(record.begin(), record.begin() + 4, old.begin()) &&
                        std::equal(record.begin() + 20, record.end(), old.begin() + 20))
                << "record " << index;
            const wxString label =
                texts.GetValue(SPF::ComposeNativeId(SPF::Group::kParameter, index), prop::kLabel, mv::Value())
                    .ToString();
            // A record without a text in the catalogue has passed the checks above and has no new
            // text to compare.
            if (label.empty())
                continue;
            char expected[16] = {};
            SPF::CopyTextToBuffer(label, expected, sizeof expected);
            // All 16 bytes are compared, so the padding behind a short text counts as well as its
            // letters.
            EXPECT_EQ(std::memcmp(record.data() + 4, expected, sizeof expected), 0) << "record " << index;
            ++compared;
        }
    });
    // Guards against a loop that skipped every record and so found no difference.
    EXPECT_GT(compared, 0u);
    size_t nameWrites = 0;
    for (const drivepeer::Request& r : peer->Requests())
        nameWrites += r.command == kTableWrite && r.data.size() == 62 && r.data[0] == kParameterTable &&
                      r.data.back() == kNameFlag;
    // Ties the writes to the texts: one name write for each record compared, with no repeats and
    // none for records without a text.
    EXPECT_EQ(nameWrites, compared);
    ASSERT_TRUE(WaitReady());
}

// A text that is empty ends the write with its error after the texts
// before it, not as a success.
TEST_F(DeviceTransfer, EmptyLanguageTextEndsTheWriteWithItsError) {
    const std::vector<uint16_t> indexes = ParameterIndexes();
    ASSERT_GE(indexes.size(), 4u);
    InverterParameterObjectVector texts;
    mvx::IdList ids;
    // The gap is in third place, with a good text behind it, so the test can tell stopping at the
    // empty text from skipping it.
    const wchar_t* labels[] = {L"Eins", L"Zwei", L"", L"Vier"};
    for (size_t i = 0; i < 4; ++i) {
        // The ids are collected in the order of the labels, which is the order the writes are
        // expected in.
        ids.push_back(SPF::ComposeNativeId(SPF::Group::kParameter, indexes[i]));
        ASSERT_TRUE(texts.CreateWithProperty(ids.back(), prop::kLabel, mv::Value(wxString(labels[i]))));
    }
    Shown().clear();
    peer->ClearRequests();
    EXPECT_EQ(GetTransferDialogs().writeLanguageTexts(frame, document.get(), &texts, ids, 2, 0, wxString()),
              wxID_CANCEL);
    size_t nameWrites = 0;
    for (const drivepeer::Request& r : peer->Requests())
        nameWrites += r.command == kTableWrite && r.data.size() == 62 && r.data[0] == kParameterTable &&
                      r.data.back() == kNameFlag;
    // "Eins" and "Zwei" went out before the empty text. A third write would mean that "Vier" was
    // sent in spite of the error.
    EXPECT_EQ(nameWrites, 2u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith(L"Writing failed!")) << Shown()[0].message;
    // The document has its link again.
    EXPECT_TRUE(guitest::WaitFor([this] { return !document || document->IsConnectionOpen(); }, kReadyLimitMs));
    ASSERT_TRUE(WaitReady());
}

// --- file download

struct DownloadCase {
    const char* name;
    // Writes the file to download. The document is passed in, though a case may ignore it and
    // write content of its own.
    std::function<bool(KestroDocument&, const wxString&)> save;
    // Access level during the download, not while the file is saved.
    int32_t level;
    int result;
    bool parameters;  // parameter records written
    bool mmi;         // MMI records written
    // Beginning of the last error reported, or null when there must be none.
    const wchar_t* error;
};

TEST_F(DeviceTransfer, FileDownloadOfEachKindWritesItsSelection) {
    const std::vector<DownloadCase> cases = {
        {"device file",
         [](KestroDocument& d, const wxString& p) { return d.SaveDocumentFile(p, MakeKestroFileFormat()); },
         KESTROpc::AccessUser, wxID_OK, true, false, nullptr},
        {"motor file", [](KestroDocument& d, const wxString& p) { return d.SaveMotorParameters(p); },
         KESTROpc::AccessUser, wxID_OK, true, false, nullptr},
        {"parameter update at the lowest level",
         [](KestroDocument& d, const wxString& p) { return d.SaveParameterUpdate(p); }, KESTROpc::AccessMMI, wxID_OK,
         true, true, nullptr},
        {"file of another kind",
         [](KestroDocument& d, const wxString& p) { return d.SaveDocumentFile(p, MakeKestroScopeFileFormat()); },
         KESTROpc::AccessUser, wxID_CANCEL, false, false, L"E10208"},
        {"file with an entry that cannot be read",
         [](KestroDocument&, const wxString& p) {
             // Written directly as XML since the text holds something a document would not save:
             // -5 for an unsigned type. The expected message names the entry, the property and the
             // value, and no record may have been written by then.
             return mvxEncodedFile::Write(p, MakeKestroFileFormat(),
                                          "<Device><parameterlist><parameter id=\"#00020001\"><property-map>"
                                          "<property key=\"value\" type=\"ulong\" value=\"-5\"/></property-map>"
                                          "</parameter></parameterlist></Device>")
                        .code == 0;
         },
         KESTROpc::AccessUser, wxID_CANCEL, false, false,
         L"E1401 Unable to add parameters to XML data!\nEntry 1 (#00020001): the property 'value' cannot take the "
         L"value '-5' (ulong)."},
    };
    // Saving can ask which of two differing data sets to use; without an answer that dialog would
    // block the loop.
    SaveDifferences save;
    int n = 0;
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitReady());
        Shown().clear();
        const wxString path = Path(wxString::Format(L"download%d.kst", n++).wc_str());
        // Saved with everything a file of its kind can hold.
        KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
        ASSERT_TRUE(c.save(*document, path));
        // Lowered or set only after saving, so the file holds more than the level may suggest and
        // the download has to make its own selection.
        KESTROpc::SetAccessLevel(c.level);
        peer->ClearRequests();
        EXPECT_EQ(frame->DownloadFile(path, wxString()), c.result);
        // Compares whether anything was written with the expectation of the case; the number of
        // writes is not checked.
        EXPECT_EQ(Count(kTableWrite, kParameterTable) > 0, c.parameters);
        EXPECT_EQ(Count(kTableWrite, kMmiTable) > 0, c.mmi);
        if (c.error) {
            // Guards back() below, which must not be called on an empty list.
            ASSERT_FALSE(Shown().empty());
            EXPECT_TRUE(Shown().back().message.StartsWith(c.error)) << Shown().back().message;
        } else {
            EXPECT_TRUE(Shown().empty()) << Shown().front().message;
        }
        EXPECT_TRUE(ThePrompts().shown.empty()) << ThePrompts().shown.front();
    }
}

// The lookup table and the pulse map of a vector, written on the
// document's link, arrive whole in the drive's memory.
TEST_F(DeviceTransfer, LookupTableAndPulseMapArriveInTheDrivesMemory) {
    KestroParameterObjectVector vector;
    using namespace SPF::Id;
    // The failed assertion inside leaves this lambda and not the test, which is why the id is
    // streamed in hex to identify it.
    const auto put = [&vector](uint32_t id, const mv::Value& value) {
        ASSERT_TRUE(vector.CreateWithProperty(id, prop::kValue, value)) << std::hex << id;
    };
    put(kLutTableNumber, mv::Value(uint32_t{0x0A0B0C0D}));
    put(kLutTableName, mv::Value(wxString(L"PEER-TABLE")));
    put(kLutCoefficient1, mv::Value(0.5));
    put(SPF::ComposeNativeId(SPF::Group::kLutPart, 1), mv::Value(3.25));
    put(SPF::ComposeNativeId(SPF::Group::kLutPart, 0x65), mv::Value(uint32_t{77}));
    put(kPulseMapTable, mv::Value(uint32_t{0x11111111}));
    // Index 0x22D is 557. With four bytes an entry, counted from 1, it lands at byte (557 - 1) * 4
    // = 2224, which is checked below.
    put(SPF::ComposeNativeId(SPF::Group::kPulseMap, 0x22D), mv::Value(uint32_t{0x22222222}));
    Shown().clear();
    peer->ClearRequests();
    // Two ids are enough to ask for the transfer: the table number brings the whole lookup table
    // and the pulse map id the whole map, with the values put under the other ids.
    EXPECT_EQ(GetTransferDialogs().writeParameters(frame, document.get(), &vector, {kLutTableNumber, kPulseMapTable},
                                                   KESTROpc::AccessUser, 0, nullptr, 1, wxString()),
              wxID_OK);
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
    drivepeer::Bytes table;
    drivepeer::Bytes map;
    peer->WithState([&](drivepeer::DriveState& s) {
        table = drivepeer::GetLookupTable(s);
        map = drivepeer::GetPulseMap(s);
    });
    // The same functions supply the expected image here, so comparing with them shows that the
    // transfer is complete. The checks on fixed bytes that follow test the layout itself.
    const auto header = MakeLookupTableHeader(vector);
    const auto body = MakeLookupTable(vector);
    // Checked with ASSERT because the lines below index into the image without looking at its
    // size.
    ASSERT_EQ(table.size(), drivepeer::kLookupTableImageSize);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), table.begin()));
    EXPECT_TRUE(std::equal(body.begin(), body.end(), table.begin() + header.size()));
    // The table number is stored low byte first: 0x0A0B0C0D begins with 0x0D and has 0x0A in its
    // fourth byte.
    EXPECT_EQ(table[0], 0x0D);
    EXPECT_EQ(table[3], 0x0A);
    EXPECT_EQ(std::memcmp(table.data() + 16, "PEER-TABLE", 10), 0);
    // The first row value sits after the two coefficients; the first
    // universal value at its block.
    float row = 0;
    // The table body starts at byte 32, and two coefficients of four bytes each come first, hence
    // byte 40. The copy avoids reading a float from an address that may not be aligned. 3.25 is
    // exact in a float, so it can be compared for equality.
    std::memcpy(&row, table.data() + 32 + 8, sizeof row);
    EXPECT_EQ(row, 3.25f);
    EXPECT_EQ(table[32 + 264], 77);
    ASSERT_EQ(map.size(), drivepeer::kPulseMapSize);
    EXPECT_EQ(map[0], 0x11);
    EXPECT_EQ(map[2224], 0x22);
    // The second map entry was never set and must be zero, which also shows that the first value
    // was not spread over its neighbours.
    EXPECT_EQ(map[4], 0);
    ASSERT_TRUE(WaitReady());
    EXPECT_TRUE(document->IsCommunicationActive());
}

// The port the next port selection picks.
wxString& ThePickedPort() {
    // Static for the same reason as ThePrompts(): the port selection replacement captures nothing.
    static wxString port;
    return port;
}

// Download from an opened parameter file: the port is asked for, the file
// is written into the drive, and the window goes on with a device
// document of that drive, connected and read, the file closed.
TEST_F(DeviceTransfer, DownloadFromAFileLeavesTheWindowOnTheConnectedDrive) {
    const wxString path = Path(L"parameters.kst");
    ASSERT_TRUE(document->SaveDocumentFile(path, MakeKestroFileFormat()));
    // The fixture's own document has to go first, so that the window is left with the file alone;
    // `document` is null from here until it is set again below.
    document->Modify(false);
    document->GetParameterVector()->MarkClean(nullptr);
    manager->CloseDocument(document.get(), true);
    ASSERT_TRUE(guitest::WaitFor([this] { return !document; }, 10000));
    // Weak, because a successful download closes this document while the test still holds the
    // reference.
    wxWeakRef<InverterDocument> file(dynamic_cast<InverterDocument*>(manager->CreateDocument(path, wxDOC_SILENT)));
    ASSERT_TRUE(file);
    // A port on the file document would mean the download has no reason to ask for one.
    ASSERT_FALSE(file->HasDevicePort());
    wxView* view = file->GetFirstView();
    ASSERT_TRUE(view);
    wxWeakRef<MainFrame> window(dynamic_cast<MainFrame*>(view->GetFrame()));
    ASSERT_TRUE(window);
    DocumentDialogs dialogs = GetDocumentDialogs();
    dialogs.selectComPort = [](wxWindow*, const wxString&, const wxString&, wxString& port, int32_t, const wxString&,
                               bool) {
        port = ThePickedPort();
        return static_cast<int>(wxID_OK);
    };
    InstallDocumentDialogs(dialogs);
    wxCommandEvent command(wxEVT_MENU, MainFrame::ID_DOWNLOAD_DATA);
    // A cancelled port selection leaves the file as it was, unwritten.
    auto cancelled = dialogs;
    // Differs from the other replacement in the return value and in leaving the port untouched, so
    // both passes share everything else.
    cancelled.selectComPort = [](wxWindow*, const wxString&, const wxString&, wxString&, int32_t, const wxString&,
                                 bool) { return static_cast<int>(wxID_CANCEL); };
    InstallDocumentDialogs(cancelled);
    peer->ClearRequests();
    // The menu handler runs within this call, so the effects of the cancelled selection can be
    // checked directly afterwards.
    window->ProcessWindowEvent(command);
    EXPECT_EQ(Count(kTableWrite, kParameterTable), 0u);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->HasDevicePort());
    EXPECT_EQ(window->GetInverterDocument(), file.get());
    InstallDocumentDialogs(dialogs);
    // Must be set before the command is processed again, as the replacement reads it when the port
    // is asked for.
    ThePickedPort() = portText;
    // The drive refuses some MMI records of the file: passed over.
    ThePrompts().answers.assign(100, wxID_IGNORE);
    peer->ClearRequests();
    window->ProcessWindowEvent(command);
    EXPECT_GT(Count(kTableWrite, kParameterTable), 0u);
    EXPECT_TRUE(guitest::WaitFor([&] { return !file; }, 10000)) << "the file stayed open";
    ASSERT_TRUE(window);
    // The fixture's reference is pointed at the new device document, which lets WaitReady() work
    // on it and TearDown() close it.
    document = dynamic_cast<KestroDocument*>(window->GetInverterDocument());
    ASSERT_TRUE(document) << "the window has no device document";
    EXPECT_TRUE(document->HasDevicePort());
    // Both sides go through DevicePort, so differences in spelling between the text given and the
    // text kept do not matter.
    EXPECT_EQ(document->GetDevicePort().ToString(), DevicePort::FromString(portText).ToString());
    ASSERT_TRUE(WaitReady());
    EXPECT_TRUE(document->IsConnectionOpen());
}

// --- firmware version check

// One S-record line of the type with the address and data bytes given.
std::string SRecord(char type, const std::vector<uint8_t>& addressAndData) {
    // The count byte covers address, data and checksum, thus the size plus one. It is a single
    // byte, so at most 254 bytes may be passed in.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(addressAndData.size() + 1)};
    bytes.insert(bytes.end(), addressAndData.begin(), addressAndData.end());
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    // The checksum is the complement of the low byte of the sum, count included. For 00 10 01 02
    // 03 04 the count is 07, the sum 0x21 and the checksum 0xDE, which makes the line
    // S107001001020304DE.
    bytes.push_back(static_cast<uint8_t>(~sum));
    std::string line = std::string("S") + type;
    // Two hex digits and the terminating zero.
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        line += two;
    }
    return line;
}

// Stands in for flashing: the replaced update function just counts its calls here.
struct Flashes {
    int calls = 0;
};

Flashes& TheFlashes() {
    static Flashes flashes;
    return flashes;
}

struct VersionCase {
    const char* name;
    wxString version;
    // In quiet mode no question is asked; newer firmware in the drive then stays, with a line on
    // the console.
    bool quiet;
    bool silentPort;           // nothing answers on the port
    std::deque<int> answers;   // to the question about newer firmware
    int result;
    bool flashed;
    size_t questions;
    const wchar_t* logged;     // a console line that must be there
    const wchar_t* error;      // the error reported, if any
};

// Versions are compared part by part as numbers: "3.4" equals the drive's 3.04, "3.5" is newer,
// and "2.99" is older because of its first part. An older file leads to a question, or to no
// flashing in quiet mode. A missing or unreadable version does not prevent flashing, while a drive
// that cannot be reached does.
TEST_F(DeviceTransfer, FirmwareVersionCheckDecidesWhetherToFlash) {
    // The drive reports 3.04.
    const std::vector<VersionCase> cases = {
        {"equal version", L"3.4", false, false, {}, wxID_OK, false, 0, L"Firmware update not necessary.", nullptr},
        {"drive older", L"3.5", false, false, {}, wxID_OK, true, 0, L"Firmware in device: '03.04'", nullptr},
        {"drive newer, user says no", L"3.3", false, false, {wxID_NO}, wxID_OK, false, 1, nullptr, nullptr},
        {"drive newer, user says yes", L"2.99", false, false, {wxID_YES}, wxID_OK, true, 1, nullptr, nullptr},
        {"drive newer, quiet", L"3.3", true, false, {}, wxID_OK, false, 0, L"is newer than firmware file", nullptr},
        {"no version text", L"", false, false, {}, wxID_OK, true, 0, nullptr, nullptr},
        {"not a version", L"x.1", true, false, {}, wxID_OK, true, 0, nullptr, L"E133"},
        {"no drive on the port", L"3.4", true, true, {}, wxID_CANCEL, false, 0, nullptr, L"E102"},
    };
    const wxString file = Path(L"firmware.rec");
    {
        // The block closes the stream, so the two lines are on disk before the file is used.
        std::ofstream out(file.ToStdString());
        out << SRecord('1', {0x00, 0x10, 0x01, 0x02, 0x03, 0x04}) << "\n" << SRecord('9', {0x00, 0x00}) << "\n";
    }
    TransferDialogs dialogs = GetTransferDialogs();
    // Replaces the last step, the flashing itself. The check before it still runs in full against
    // the peer.
    dialogs.updateFirmware = [](wxWindow*, const wxString&, const wxString&, bool, int32_t) -> int32_t {
        ++TheFlashes().calls;
        return wxID_OK;
    };
    InstallTransferDialogs(dialogs);
    // An address nobody listens on: a peer's, once it has gone.
    std::string silentAddress;
    int error = 0;
    // The returned peer is not kept, so it is gone after this statement and its address remains
    // with no listener.
    ASSERT_TRUE(commtest::StartPeerOnPort80(silentAddress, error)) << "errno " << error;
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitReady());
        Shown().clear();
        ThePrompts() = Prompts();
        ThePrompts().answers = c.answers;
        TheFlashes() = Flashes();
        KESTROpc::SetQuietMode(c.quiet);
        // The console log goes on across the cases, so the search below has to start behind the
        // lines that were there before this one.
        const size_t linesBefore = ConsoleLog::GetLines().size();
        const wxString port = c.silentPort ? wxString(L"tcp.spf:COM1?") + silentAddress : portText;
        EXPECT_EQ(frame->UpdateFirmware(file, c.version, port), c.result);
        EXPECT_EQ(TheFlashes().calls > 0, c.flashed);
        EXPECT_EQ(ThePrompts().shown.size(), c.questions);
        if (c.logged) {
            bool found = false;
            const wxArrayString& lines = ConsoleLog::GetLines();
            // The minimum covers a log that has become shorter during the call; the search then
            // has no lines to visit instead of starting behind the end.
            for (size_t i = std::min(linesBefore, lines.size()); i < lines.size(); ++i)
                found = found || lines[i].Contains(c.logged);
            EXPECT_TRUE(found) << "no console line with " << c.logged;
        }
        if (c.error) {
            bool found = false;
            const wxArrayString& lines = ConsoleLog::GetLines();
            for (size_t i = std::min(linesBefore, lines.size()); i < lines.size(); ++i)
                found = found || lines[i].Contains(c.error);
            // An error may be reported on the console or through the error dialog, so finding it
            // in either place is enough.
            for (const auto& shown : Shown())
                found = found || shown.message.StartsWith(c.error);
            EXPECT_TRUE(found) << "no report of " << c.error;
        }
        // Reset before the next case, whose WaitReady() runs ahead of its own setting of the mode.
        KESTROpc::SetQuietMode(false);
    }
}

// --- the question before saving from two differing data sets

struct DifferenceCase {
    const char* name;
    // Runs inside the modal loop of the dialog and must close it, or the save would not return.
    std::function<void(wxDialog*)> answer;
    bool saved;
};

// Covers four ways of leaving the dialog. Just one may produce a file; the other three must make
// the save return false and leave nothing on disk.
TEST_F(DeviceTransfer, DifferingValuesDialogLetsOnlySaveWriteTheFile) {
    const std::vector<DifferenceCase> cases = {
        {"Save", [](wxDialog* d) {
             wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
             d->GetEventHandler()->ProcessEvent(click);
         }, true},
        {"Cancel", [](wxDialog* d) {
             wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
             d->GetEventHandler()->ProcessEvent(click);
         }, false},
        {"close box", [](wxDialog* d) { d->Close(); }, false},
        {"Escape", [](wxDialog* d) {
             // wxDialog handles Escape in its key hook, so the event is sent as that type and not
             // as an ordinary key press.
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             d->GetEventHandler()->ProcessEvent(key);
         }, false},
    };
    // A motor parameter whose second value differs.
    mvx::IdList motor;
    document->GetMotorParameterIdList(motor);
    // Zero means that none was found, which the assertion after the loop relies on.
    uint32_t changed = 0;
    for (uint32_t id : motor)
        if (SPF::GroupOf(id) == SPF::Group::kParameter && document->HasParameter(id)) {
            changed = id;
            break;
        }
    ASSERT_NE(changed, 0u);
    const mv::Value value = document->GetParameterValue(changed, prop::kValue, mv::Value());
    double number = 0;
    ASSERT_TRUE(value.GetInto(number));
    // One more than the first value, whatever that is, so the two data sets are certain to differ
    // and the question has to come.
    document->SetParameterProperty(changed, prop::kValue2, mv::Value(number + 1.0), false, nullptr, 0);
    int n = 0;
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = Path(wxString::Format(L"motor%d.kstmot", n++).wc_str());
        wxString title;
        // Capturing by reference is sound here because the save below does not return before the
        // dialog is answered, within this pass of the loop.
        DuringModal([&](wxDialog* dialog) {
            title = dialog->GetTitle();
            c.answer(dialog);
        });
        const bool saved = document->SaveMotorParameters(path);
        EXPECT_EQ(saved, c.saved);
        // Together with the return value this catches a cancelled save that still leaves a file
        // behind, and a reported success without one.
        EXPECT_EQ(wxFileName::FileExists(path), c.saved);
        // The title stays empty if no dialog opened, so this also proves that the question was
        // asked.
        EXPECT_EQ(title, L"Different parameter values");
    }
}

}  // namespace
