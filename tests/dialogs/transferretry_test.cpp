// The main family's drive lost in the middle of a transfer through the
// data-transfer dialog and back before the user answers Retry in the
// program's own Abort/Retry/Ignore box: every record is read (or written)
// again, also those that failed while the link was down, the document gets
// its end marker once, and the box's text is on the error output once.

#include "comm/peerfixture.h"
#include "comm/replyevents.h"
#include "comm/spfnativeid.h"
#include "controls/registercontrolitems.h"
#include "dialogs/answeredbox.h"
#include "dialogs/linkloss.h"
#include "dialogs/registerdialogs.h"
#include "documents/documentdialogs.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/readmmidatadialog.h"
#include "documents/readparametersdialog.h"
#include "documents/shellservices.h"
#include "gui/consolelog.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "shell/mainframe.h"
#include "shell/shellfixture.h"
#include "support/guitest.h"
#include "tools/drivetables.h"

#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using transfertest::kTableRead;
using transfertest::kTableWrite;
using transfertest::LinkLoss;
using transfertest::TheBoxes;

constexpr int kReadyLimitMs = 60000;
// The items a report of what was left out names one by one.
constexpr size_t kListed = 15;

// How often the text went to the error output since `from`.
size_t ErrorLinesWith(const wxString& text, size_t from) {
    const wxArrayString& lines = ConsoleLog::GetLines();
    size_t n = 0;
    for (size_t i = std::min(from, lines.size()); i < lines.size(); ++i)
        n += lines[i].StartsWith(ConsoleLog::GetErrorPrefix()) && lines[i].Contains(text);
    return n;
}

// Counts the end markers the document is handed.
class EndMarkers : public wxEventFilter {
public:
    EndMarkers() { wxEvtHandler::AddFilter(this); }
    ~EndMarkers() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == kestroEVT_VALUE &&
            static_cast<KestroValueWxEvent&>(event).GetNativeId() == SPF::Id::kEndMarker)
            ++count;
        return Event_Skip;
    }
    int count = 0;
};

class TransferRetry : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        transfertest::AnswerBoxesInTurn();
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterControlItems();
        RegisterDialogs();
        commtest::UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        manager = std::make_unique<mvx::DocManager>();
        templates.Create(manager.get());
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        portText = wxString(L"tcp.spf:COM1?") + address;
        Open();
        ASSERT_TRUE(document);
        ASSERT_TRUE(WaitReady()) << "the drive was not read";
    }
    void TearDown() override {
        Close();
        shelltest::DestroyFrames();
        if (manager)
            templates.PutBackDownloadTemplate();
        manager.reset();
        peer.reset();
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    void Open() { document = dynamic_cast<KestroDocument*>(manager->CreateDocument(portText, wxDOC_SILENT)); }
    void Close() {
        if (!document)
            return;
        document->Modify(false);
        document->GetParameterVector()->MarkClean(nullptr);
        manager->CloseDocument(document.get(), true);
        guitest::WaitFor([this] { return !document; }, 10000);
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
    // The boxes answered in turn; before a Retry the drive is back.
    static void AnswerAfterReturn(LinkLoss& loss, const std::vector<int>& answers) {
        for (int answer : answers)
            TheBoxes().steps.push_back({answer, answer == wxID_RETRY ? std::function<void()>([&loss] { loss.Back(); })
                                                                      : std::function<void()>()});
    }
    // The records passed over with Ignore are named once the transfer
    // has ended, in one report; none without them.
    void ExpectLeftOutNamed(const wxString& start, const std::set<uint16_t>& left, bool linkLost = false) {
        std::vector<wxString> reports;
        for (const doctest::ShownError& e : Shown())
            if (e.message.StartsWith(start))
                reports.push_back(e.message);
        if (left.empty()) {
            EXPECT_TRUE(reports.empty()) << reports.front();
            return;
        }
        ASSERT_EQ(reports.size(), 1u);
        // A lost link leaves more than a box shows: the first ones and the
        // count of the others.
        if (linkLost) {
            EXPECT_TRUE(reports[0].Contains(CaptionOf(*left.begin()))) << reports[0];
            EXPECT_TRUE(reports[0].Contains(L"more")) << reports[0];
            return;
        }
        for (uint16_t index : left) {
            const uint32_t id = SPF::ComposeNativeId(SPF::Group::kParameter, index);
            EXPECT_TRUE(reports[0].Contains(document->GetParameterVector()->GetParameterCaption(id)))
                << reports[0] << " does not name record " << index;
        }
    }
    wxString CaptionOf(uint16_t index) {
        return document->GetParameterVector()->GetParameterCaption(
            SPF::ComposeNativeId(SPF::Group::kParameter, index));
    }
    // Every box's text on the error output, once.
    static void ExpectBoxesOnErrorOutput(size_t from) {
        for (const wxString& text : TheBoxes().shown)
            EXPECT_EQ(ErrorLinesWith(text, from), 1u) << text;
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    wxString portText;
    std::unique_ptr<mvx::DocManager> manager;
    DocumentTemplates templates;
    wxWeakRef<MainFrame> frame;
    wxWeakRef<KestroDocument> document;
};

struct ReadLossCase {
    const char* name;
    // The connect read of a document opened on the drive, else the main
    // window's read command on the connected one.
    bool connect;
    LinkLoss::Kind kind;
    size_t lostAt;  // the parameter record read at which the drive is lost
    std::vector<int> answers;
    // Records left unread in the end: those ignored, or with the link
    // still lost at Ignore every one from there on (0: none).
    size_t unread;
    int result;
};

TEST_F(TransferRetry, AMidReadLossWithRetryReadsEveryRecord) {
    using Kind = LinkLoss::Kind;
    const std::vector<ReadLossCase> cases = {
        {"read command, silent from the first record", false, Kind::Silent, 1, {wxID_RETRY}, 0, wxID_OK},
        {"connect read, silent early", true, Kind::Silent, 3, {wxID_RETRY}, 0, wxID_OK},
        {"connect read, the line drops in the middle", true, Kind::Dropped, 120, {wxID_RETRY}, 0, wxID_OK},
        // Ignore while the drive is still away: the one answer ends the
        // read, and the report names what stayed unread.
        {"read command, Ignore while the drive is away", false, Kind::Silent, 60, {wxID_IGNORE}, kListed + 1,
         wxID_CANCEL},
    };
    for (const ReadLossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitReady());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        if (c.connect)
            Close();
        peer->ClearRequests();
        TheBoxes() = transfertest::Boxes();
        Shown().clear();
        const size_t linesBefore = ConsoleLog::GetLines().size();
        LinkLoss loss(*peer, kTableRead, c.lostAt, c.kind);
        AnswerAfterReturn(loss, c.answers);
        EndMarkers markers;
        if (c.connect) {
            Open();
            ASSERT_TRUE(document);
            ASSERT_TRUE(WaitReady()) << "the connect read did not end";
        } else {
            EXPECT_EQ(RunReadParametersDialog(frame, document.get()), c.result);
        }
        // The end marker after a whole read only.
        const int marked = c.result == wxID_OK ? 1 : 0;
        EXPECT_TRUE(guitest::WaitFor([&] { return markers.count >= marked; }, 5000));
        EXPECT_EQ(markers.count, marked);
        EXPECT_TRUE(loss.WasLost());
        EXPECT_EQ(TheBoxes().shown.size(), c.answers.size());
        for (const wxString& text : TheBoxes().shown)
            EXPECT_TRUE(text.StartsWith(L"Reading parameter failed!")) << text;
        ExpectBoxesOnErrorOutput(linesBefore);
        const std::set<uint16_t> asked = transfertest::RecordsAsked(peer->Requests(), kTableRead);
        // After Ignore on the lost link nothing more goes out.
        if (c.unread > kListed)
            EXPECT_EQ(asked.size(), c.lostAt);
        else
            EXPECT_GT(asked.size(), c.lostAt);
        const std::set<uint16_t> unread = loss.Unanswered(asked);
        if (c.unread > kListed)
            EXPECT_GE(unread.size(), 1u);
        else
            EXPECT_EQ(unread.size(), c.unread) << "of " << asked.size() << " records asked, the first never read: "
                                               << (unread.empty() ? 0 : *unread.begin());
        ExpectLeftOutNamed(L"These parameters were not read:", unread, c.unread > kListed);
        loss.Back();
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->IsCommunicationActive());
    }
}

struct WriteLossCase {
    const char* name;
    LinkLoss::Kind kind;
    size_t lostAt;  // the parameter record write at which the drive is lost
    std::vector<int> answers;
    // Records left unwritten in the end: those ignored (with the link still
    // lost at Ignore: every one from there on).
    bool linkLostAtIgnore;
    int result;
};

TEST_F(TransferRetry, AMidWriteLossWithRetryWritesEveryRecord) {
    const std::vector<WriteLossCase> cases = {
        {"silent from the first record", LinkLoss::Kind::Silent, 1, {wxID_RETRY}, false, wxID_OK},
        // The one answer ends the write, and the report names the rest.
        {"the line drops in the middle; Ignore while it is down", LinkLoss::Kind::Dropped, 40, {wxID_IGNORE}, true,
         wxID_CANCEL},
    };
    mvx::IdList ids;
    InverterParameterObjectVector* vector = document->GetParameterVector();
    for (size_t i = 0; i < vector->GetCount(); ++i)
        if (SPF::GroupOf(vector->GetIdAt(i)) == SPF::Group::kParameter)
            ids.push_back(vector->GetIdAt(i));
    ASSERT_GT(ids.size(), 40u);
    for (const WriteLossCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitReady());
        peer->ClearRequests();
        TheBoxes() = transfertest::Boxes();
        Shown().clear();
        const size_t linesBefore = ConsoleLog::GetLines().size();
        LinkLoss loss(*peer, kTableWrite, c.lostAt, c.kind);
        AnswerAfterReturn(loss, c.answers);
        EXPECT_EQ(GetTransferDialogs().writeParameters(frame, document.get(), vector, ids, KESTROpc::AccessUser, 0,
                                                       nullptr, 0, wxString()),
                  c.result);
        EXPECT_TRUE(loss.WasLost());
        EXPECT_EQ(TheBoxes().shown.size(), c.answers.size());
        for (const wxString& text : TheBoxes().shown)
            EXPECT_TRUE(text.StartsWith(L"Writing parameter failed!")) << text;
        ExpectBoxesOnErrorOutput(linesBefore);
        const std::set<uint16_t> asked = transfertest::RecordsAsked(peer->Requests(), kTableWrite);
        const std::set<uint16_t> unwritten = loss.Unanswered(asked);
        if (c.linkLostAtIgnore) {
            // Nothing more went out after the answer.
            EXPECT_EQ(asked.size(), c.lostAt);
            EXPECT_EQ(unwritten.size(), 1u) << "of " << asked.size() << " records";
        } else {
            EXPECT_EQ(asked.size(), ids.size());
            EXPECT_TRUE(unwritten.empty()) << "of " << asked.size() << " records";
        }
        ExpectLeftOutNamed(L"These parameters were not written:", unwritten, c.linkLostAtIgnore);
        loss.Back();
        ASSERT_TRUE(document);
        EXPECT_TRUE(document->IsCommunicationActive());
    }
}

}  // namespace

namespace {

// An MMI record the drive refuses at every try, passed over with Ignore:
// the read goes on to the end and then names it.
TEST_F(TransferRetry, AnIgnoredMmiRecordIsNamedAtTheEnd) {
    constexpr uint8_t kMmiTable = 90;
    constexpr uint16_t kRefused = 2;
    peer->Wrap(kTableRead, {kMmiTable}, [](drivepeer::Handler inner) -> drivepeer::Handler {
        return [inner](const drivepeer::Request& r, drivepeer::DriveState& s) {
            if (transfertest::RecordIndexOf(r) == kRefused)
                return drivepeer::ErrorAnswer(0x03)(r, s);
            return inner(r, s);
        };
    });
    TheBoxes() = transfertest::Boxes();
    TheBoxes().steps.push_back({wxID_IGNORE, nullptr});
    Shown().clear();
    EXPECT_EQ(RunReadMMIDataDialog(frame, document.get()), wxID_OK);
    ASSERT_EQ(TheBoxes().shown.size(), 1u);
    EXPECT_TRUE(TheBoxes().shown[0].StartsWith(L"Reading MMI data failed.")) << TheBoxes().shown[0];
    std::vector<wxString> reports;
    for (const doctest::ShownError& e : Shown())
        if (e.message.StartsWith(L"These MMI data were not read:"))
            reports.push_back(e.message);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].EndsWith(L"MMI data 2:")) << reports[0];
    EXPECT_TRUE(guitest::WaitFor([this] { return !document || document->IsConnectionOpen(); }, kReadyLimitMs));
    ASSERT_TRUE(WaitReady());
}

}  // namespace
