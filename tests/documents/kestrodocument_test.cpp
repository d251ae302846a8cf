// The main-family document without a drive: its thread management and
// connect posting, the reads it queues, its id lists, and how it takes the
// replies of the connect and of value reads, handed to it as the thread
// would post them. The thread here is never started; the test takes the
// read keys out of its queues itself.

#include "comm/comthread.h"
#include "comm/replyevents.h"
#include "comm/spf_qd.h"
#include "comm/spf_qd_simulation.h"
#include "comm/spfconnection.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "gui/consolelog.h"
#include "kestropeerfixture.h"
#include "shell/makerregistry.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <wx/sizer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using doctest::KestroFrameTest;

// A thread that only keeps what it is asked to read.
class RecordingThread : public KestroComThread {
public:
    bool HandleRequest(int32_t key) override {
        keys.push_back(static_cast<uint32_t>(key));
        return true;
    }
    // Everything queued, urgent keys first.
    std::vector<uint32_t> Drain() {
        keys.clear();
        while (ProcessNextPriorityRequest() || ProcessNextRequest()) {
        }
        return keys;
    }
    std::vector<uint32_t> keys;
};

class TestKestroDocument : public KestroDocument {
public:
    using KestroDocument::m_processorName;
    void EnterState(int32_t state) { SetState(state); }
    // The interval the connect time-out runs with, 0 when it does not run.
    int ConnectTimeout() const { return m_connectTimer.IsRunning() ? m_connectTimer.GetInterval() : 0; }
};

class KestroDocumentTest : public KestroFrameTest {
protected:
    TestKestroDocument* Document() { return static_cast<TestKestroDocument*>(document.get()); }
    // A document for the port with a recording thread attached.
    TestKestroDocument* WithThread(const wxString& portText = L"tcp.spf:COM1?192.168.0.10") {
        auto* created = NewDocument<TestKestroDocument>();
        created->SetDevicePort(DevicePort::FromString(portText));
        thread = new RecordingThread;
        created->AttachComThread(thread);
        return created;
    }
    void Post(wxEvent& event) {
        wxPostEvent(document.get(), event);
        guitest::Yield();
    }
    void Reply(uint32_t id, int32_t result, uint32_t word = 0) {
        KestroValueWxEvent event;
        event.SetNativeId(id);
        event.SetResult(result);
        std::memcpy(event.GetData(), &word, 4);
        document->OnValueReply(event);
    }
    void ConnectReply(int32_t result) {
        KestroConnectInfoWxEvent event(result);
        document->OnConnectInfo(event);
    }
    InverterParameterObjectVector& Vector() { return *document->GetParameterVector(); }

    RecordingThread* thread = nullptr;
};

TEST_F(KestroDocumentTest, IsCreatedByNameWithEverySetFullAndNoThread) {
    wxObject* created = wxCreateDynamicObject("KestroDocument");
    ASSERT_NE(created, nullptr);
    auto* made = wxDynamicCast(created, KestroDocument);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassInfo()->GetBaseClassName1(), L"InverterDocument");
    EXPECT_TRUE(made->IsKestroFamily());
    EXPECT_TRUE(made->IsProcessorMCPC());
    EXPECT_FALSE(made->HasComThread());
    EXPECT_EQ(made->GetMMIReadIndex(), -1);
    uint8_t block[128] = {};
    made->GetIdentification(block);
    SPF::CapabilitySet sets[4];
    std::memcpy(sets, block, sizeof sets);
    for (const SPF::CapabilitySet& set : sets) {
        EXPECT_TRUE(set.Test(0) && set.Test(199));
        EXPECT_EQ(set.words[3] >> 8, 0u);  // nothing above bit 199
    }
    // Without a thread nothing is read or posted.
    EXPECT_FALSE(made->ReadParameter(0x20001));
    EXPECT_FALSE(made->ReadAllParameters());
    EXPECT_FALSE(made->PostConnect());
    delete made;
}

TEST_F(KestroDocumentTest, ThreadIsCreatedOnceAndPostsTheConnectWithItsTimeOut) {
    TestKestroDocument* doc = NewDocument<TestKestroDocument>();
    doc->SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
    ASSERT_TRUE(doc->CreateComThread());
    KestroComThread* first = doc->GetKestroComThread();
    EXPECT_FALSE(doc->CreateComThread());
    EXPECT_EQ(doc->GetKestroComThread(), first);
    EXPECT_TRUE(doc->PostConnect());
    EXPECT_EQ(doc->ConnectTimeout(), 5000);
    doc->DestroyComThread();
    EXPECT_FALSE(doc->HasComThread());
    EXPECT_EQ(doc->ConnectTimeout(), 0);
    EXPECT_FALSE(doc->PostConnect());
    EXPECT_EQ(doc->ConnectTimeout(), 0);

    doc->SetDevicePort(DevicePort::FromString(L"serial.spf:COM3|38400#bluetooth"));
    ASSERT_TRUE(doc->CreateComThread());
    EXPECT_TRUE(doc->PostConnect());
    EXPECT_EQ(doc->ConnectTimeout(), 10000);
}

class DriveView : public wxView {
public:
    void OnDraw(wxDC*) override {}

private:
    wxDECLARE_DYNAMIC_CLASS(DriveView);
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DriveView, wxView);

namespace {

// The box of a connection that got no thread, as the user saw it, with
// the documents still open at that moment.
struct NoThreadBox {
    wxString text;
    wxString caption;
    long style = 0;
    size_t documentsOpen = 0;
};
std::vector<NoThreadBox> g_noThreadBoxes;
wxDocManager* g_boxManager = nullptr;

// The program's template for drives: it takes a connection text and gives
// each document a view.
class DriveTemplate : public wxDocTemplate {
public:
    explicit DriveTemplate(wxDocManager* manager)
        : wxDocTemplate(manager, "Drive", "*.kst", "", "kst", "KestroDevice", "View", wxCLASSINFO(KestroDeviceDocument),
                        wxCLASSINFO(DriveView)) {}
    bool FileMatchesTemplate(const wxString& path) override { return DevicePort::FromString(path).IsSpf(); }
};

// Every copy of the protocol library in use: a further connection opened
// through the document manager is closed again at once, and only then the
// box comes, naming the limit that was reached. A box that had to wait for
// another window's dialog would otherwise keep the half-opened connection
// on screen.
TEST_F(KestroDocumentTest, ConnectionBeyondTheLastLibraryCopyIsClosedAndNamesTheLimit) {
    const std::string dir = testenv::MakeTempDir();
    for (const char* name : {"Spf_QD.so", "Spf_QD.1.so"})
        std::filesystem::copy_file(KESTRO_BIN_DIR "/Spf_QD.so", dir + "/" + name);
    ASSERT_TRUE(SPF::SetLibraryFile(wxFileName(dir + "/Spf_QD.so")));
    g_noThreadBoxes.clear();
    g_boxManager = manager.get();
    mvx::GuiServices services{};
    services.showMessage = [](const wxString& text, wxWindow*, const wxString& caption, long style) {
        g_noThreadBoxes.push_back({text, caption, style, g_boxManager->GetDocumentsVector().size()});
        return int(wxID_OK);
    };
    mvx::InstallGuiServices(services);
    // The drive's template alone takes the connection text.
    manager->DisassociateTemplate(docTemplate);
    auto* drives = new DriveTemplate(manager.get());
    {
        SPF::SPF_QD first;
        SPF::SPF_QD second;
        ASSERT_TRUE(first.IsBound() && second.IsBound());
        EXPECT_EQ(manager->CreateDocument(L"tcp.spf:COM1?192.168.0.10", wxDOC_SILENT), nullptr);
        EXPECT_TRUE(manager->GetDocumentsVector().empty()) << "the half-opened connection stays";
        EXPECT_TRUE(g_noThreadBoxes.empty()) << "the box came while the connection was still being opened";
        ASSERT_TRUE(guitest::WaitFor([] { return !g_noThreadBoxes.empty(); }, 10000));
    }
    ASSERT_EQ(g_noThreadBoxes.size(), 1u);
    const NoThreadBox& box = g_noThreadBoxes[0];
    EXPECT_EQ(box.text,
              "Unable to start communication thread\n"
              "All 2 copies of the library 'Spf_QD.so' in the program folder are in use; close a connection to free "
              "one.");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.style, 0x10001);
    EXPECT_EQ(box.documentsOpen, 0u);
    manager->DisassociateTemplate(drives);
    delete drives;
    manager->AssociateTemplate(docTemplate);
    commtest::UseProgramFolderLibrary();
}

TEST_F(KestroDocumentTest, ReadParameterFollowsRequestIdsOnceEach) {
    TestKestroDocument* doc = WithThread();
    Vector().Create(0x60010);
    Vector().SetProperty(0x60010, prop::kRequestIds, mv::Value(L"1|x|0x60001"));
    EXPECT_FALSE(doc->ReadParameter(0x60010));  // outside state 10
    EXPECT_TRUE(thread->Drain().empty());

    doc->SetReady();
    EXPECT_FALSE(doc->ReadParameter(0x60010));
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{1, 0x60001}));

    // Ids that name each other or themselves end; each is read once.
    Vector().Create(0x60020);
    Vector().Create(0x60021);
    Vector().SetProperty(0x60020, prop::kRequestIds, mv::Value(L"0x60021|0x60020|0x60002"));
    Vector().SetProperty(0x60021, prop::kRequestIds, mv::Value(L"0x60020|0x60003|0x60002"));
    EXPECT_FALSE(doc->ReadParameter(0x60020));
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0x60003, 0x60002}));

    // Virtual control parameters and group 17 are never read.
    EXPECT_FALSE(doc->ReadParameter(0xD0001));
    EXPECT_FALSE(doc->ReadParameter(0x110001));
    EXPECT_FALSE(doc->ReadParameterUrgent(0xD0001));
    EXPECT_TRUE(thread->Drain().empty());

    // A process input asks for the data-set selection first.
    Vector().Create(0x700C2);
    EXPECT_TRUE(doc->ReadParameter(0x90005));
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0x700C2, SPF::GetReadKey(0x90005)}));
    EXPECT_TRUE(doc->ReadParameterUrgent(0x20001));
    EXPECT_TRUE(doc->ReadErrorHistory());
    EXPECT_EQ(thread->Drain().size(), 21u);
}

TEST_F(KestroDocumentTest, IdsToReadFollowVersionAndProcessor) {
    struct Case {
        int32_t version;
        const wchar_t* processor;
        bool featureIds;   // 0x700C1 and 0x1D0001
        bool lutIds;       // 0x180000
        bool tableIds;     // 0x1C0000
    };
    const Case cases[] = {
        {0x30057, L"MC/PC", false, false, false},
        {0x30058, L"MC/PC", true, false, false},
        {-1, L"MC/PC", true, false, false},
        {0x30004, L"MC/PC", false, false, false},
        {0x10010, L"MP", true, true, false},
        {0x30010, L"MPM", true, true, true},
        {0x10009, L"MP", true, false, false},
    };
    TestKestroDocument* doc = NewDocument<TestKestroDocument>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        doc->SetDeviceVersion(c.version);
        doc->m_processorName = c.processor;
        mvx::IdList ids;
        doc->GetIdsToRead(ids);
        auto has = [&](uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        EXPECT_EQ(has(0x700C1), c.featureIds);
        EXPECT_EQ(has(0x1D0001), c.featureIds);
        EXPECT_EQ(has(0x180000), c.lutIds);
        EXPECT_EQ(has(0x1C0000), c.tableIds);
        EXPECT_EQ(has(0x1E0032), c.tableIds);
        EXPECT_TRUE(has(0x20000) && has(0x201E0) && has(0x70058) && has(0xB0013));
    }

    // Reconnecting: only what the document does not hold yet.
    Vector().Create(0x20001);
    Vector().Create(0x70058);
    doc->EnterState(InverterDocument::StateReconnecting);
    mvx::IdList ids;
    doc->GetIdsToRead(ids);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x20001u), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x70058u), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x20002u), 1);
}

TEST_F(KestroDocumentTest, ConnectRepliesByPortAndState) {
    // No answer on an automatic-speed port: the caller tries again.
    TestKestroDocument* doc = WithThread(L"serial.auto:COM3");
    doc->EnterState(InverterDocument::StatePortOpened);
    ConnectReply(SPF::ErrNoAnswer);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateRetry);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(doc->HasComThread());

    // On a fixed-speed port it is an error.
    doc->SetDevicePort(DevicePort::FromString(L"serial.spf:COM3"));
    doc->AttachComThread(new RecordingThread);
    doc->EnterState(InverterDocument::StatePortOpened);
    ConnectReply(SPF::ErrNoAnswer);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateNotConnected);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E103")) << Shown()[0].message;
    EXPECT_FALSE(doc->HasComThread());

    // Connected, with no serial number to compare: the read is asked for.
    doc->AttachComThread(thread = new RecordingThread);
    doc->EnterState(InverterDocument::StateReconnecting);
    const int readsBefore = frame->readCommands;
    frame->Unbind(wxEVT_MENU, &doctest::DeviceFrame::OnRead, frame.get(), ID_READ_FROM_DEVICE);
    int posted = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++posted; }, ID_READ_FROM_DEVICE);
    ConnectReply(0);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReading);
    guitest::WaitFor([&] { return posted > 0; });
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(frame->readCommands, readsBefore);
    // The identification of a thread that never connected: no known
    // processor, which marks the newer feature set.
    EXPECT_EQ(doc->GetProcessorName(), "???");
    EXPECT_EQ(doc->GetParameterUInt(0x700C1, prop::kValue, 0), 4711u);
}

TEST_F(KestroDocumentTest, LinkReportsWhileReadyKeepTheStateAndRestartTheMMIReading) {
    TestKestroDocument* doc = WithThread();
    doctest::Subscriber driveState, documentState;
    doc->Subscribe(&driveState, 1, SPF::Id::kDriveState);
    doc->Subscribe(&documentState, 2, SPF::Id::kDocumentState);
    doc->SetReady();
    doc->StartReadingMMIData();
    thread->Drain();
    Reply(0xE0000, 0);
    Reply(0xE0001, 0);
    EXPECT_EQ(doc->GetMMIReadIndex(), 2);
    thread->Drain();

    ConnectReply(SPF::ErrNotOnline);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReady);
    EXPECT_EQ(doc->GetMMIReadIndex(), 0);
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0xE0000}));
    guitest::WaitFor([&] { return driveState.count > 0 && documentState.count > 0; });
    EXPECT_GE(driveState.count, 1);
    EXPECT_GE(documentState.count, 1);
}

TEST_F(KestroDocumentTest, EndMarkerMakesTheDocumentReadyOnce) {
    TestKestroDocument* doc = WithThread(L"simulator.spf:COM1");
    Vector().Create(0x700C2);  // data-set selection off: 0x2008A missing
    doc->EnterState(InverterDocument::StateReading);
    doc->Modify(false);
    doc->SetDocumentSaved(true);
    Reply(SPF::Id::kEndMarker, 3);  // whatever the result
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReady);
    // Saved nowhere yet, yet changed by nobody: no close question.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->GetDocumentSaved());
    EXPECT_FALSE(doc->HasParameter(0x700C2));
    // The simulator has no MMI data to read.
    EXPECT_EQ(doc->GetMMIReadIndex(), -1);

    doc->Modify(true);
    Reply(SPF::Id::kEndMarker, 0);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReady);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(KestroDocumentTest, ValueRepliesStoreNotifyAndFollowTheDriveState) {
    TestKestroDocument* doc = WithThread();
    doc->SetReady();
    doctest::Subscriber group1, driveState;
    doc->Subscribe(&group1, 1, 0x10002);
    doc->Subscribe(&driveState, 2, SPF::Id::kDriveState);
    Reply(0x10002, 0);
    guitest::WaitFor([&] { return group1.count > 0; });
    EXPECT_EQ(group1.count, 1);
    EXPECT_FALSE(doc->HasParameter(0x10002));

    // The drive in its error state asks for the error words, every time.
    Reply(SPF::Id::kDriveState, 0, 5);
    Reply(SPF::Id::kDriveState, 0, 5);
    EXPECT_EQ(doc->GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0), 5u);
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0x70075}));
    Reply(SPF::Id::kDriveState, 0, 5);
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0x70075}));
    // Read values count as clean.
    EXPECT_FALSE(Vector().IsModified(SPF::Id::kDriveState));

    // A file document takes nothing.
    doc->SetDevicePort(DevicePort());
    Reply(SPF::Id::kDriveState, 0, 3);
    EXPECT_EQ(doc->GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0), 5u);
}

TEST_F(KestroDocumentTest, ErrorWordsThatLockTheDriveEndTheManualControl) {
    TestKestroDocument* doc = WithThread();
    doc->SetReady();
    const uint32_t controls[] = {0xD005B, 0xD005D, 0xD005E};
    for (uint32_t id : controls) {
        Vector().Create(id);
        Vector().SetProperty(id, L"manual override", mv::Value(true));
    }
    Reply(0x70075, 0, 0x4);
    for (uint32_t id : controls)
        EXPECT_TRUE(doc->GetParameterBool(id, L"manual override", false)) << std::hex << id;
    Reply(0x70075, 0, 0x100004);
    for (uint32_t id : controls)
        EXPECT_FALSE(doc->GetParameterBool(id, L"manual override", true)) << std::hex << id;
}

TEST_F(KestroDocumentTest, SerialNumbersAreNotComparedOnTheSimulator) {
    // The thread that never connected answers no serial number, unlike
    // the one the document holds.
    for (const wchar_t* port : {L"simulator.spf:COM1", L"tcp.spf:COM1?192.168.0.10"}) {
        SCOPED_TRACE(port);
        TestKestroDocument* doc = WithThread(port);
        frame->document = nullptr;  // no read runs on the thread that never started
        Vector().Create(0x50006);
        Vector().SetProperty(0x50006, prop::kValue, mv::Value(L"ABCDE12345678"));
        Vector().SetProperty(0x50006, prop::kLabel, mv::Value(L"Drive"));
        doc->EnterState(InverterDocument::StatePortOpened);
        frame->commands.clear();
        ConnectReply(0);
        guitest::Yield();
        if (doc->IsSimulator()) {
            EXPECT_EQ(doc->GetState(), InverterDocument::StateReading);
            EXPECT_TRUE(doc->HasComThread());
            EXPECT_TRUE(frame->commands.empty());
        } else {
            EXPECT_EQ(doc->GetState(), InverterDocument::StatePortOpened);
            EXPECT_FALSE(doc->HasComThread());
            EXPECT_FALSE(doc->HasDevicePort());
            ASSERT_EQ(frame->commands.size(), 1u);
            EXPECT_EQ(frame->commands[0], "deviceconnect(" + DevicePort::FromString(port).ToString() + ")");
            EXPECT_EQ(doc->GetFilename(), "Drive ABCDE12345678");
        }
        CloseDocument();
    }
}

TEST_F(KestroDocumentTest, FailedRepliesWhileTheLinkIsDown) {
    // In the initial read the document gives up, thread and all.
    TestKestroDocument* doc = WithThread();
    doc->EnterState(InverterDocument::StateReading);
    Reply(0x20001, SPF::ErrNoAnswer);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateNotConnected);
    EXPECT_FALSE(doc->HasComThread());

    // Ready, it keeps its state and data.
    doc->AttachComThread(thread = new RecordingThread);
    doc->SetReady();
    Reply(0x20001, SPF::ErrNoAnswer);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReady);
    EXPECT_TRUE(doc->HasComThread());
}

TEST_F(KestroDocumentTest, RepliesOfADestroyedThreadDoNotReachTheNextConnect) {
    TestKestroDocument* doc = WithThread();
    doc->SetReady();
    KestroValueWxEvent stale;
    stale.SetNativeId(0x20001);
    stale.SetResult(SPF::ErrNoAnswer);
    // Posted the way the thread posts its replies.
    wxPostEvent(thread->GetDefaultReplyHandler(), stale);
    KestroConnectInfoWxEvent lost(SPF::ErrNotOnline);
    wxPostEvent(thread->GetDefaultReplyHandler(), lost);
    doc->DestroyComThread();
    doc->AttachComThread(thread = new RecordingThread);
    doc->EnterState(InverterDocument::StateReconnecting);
    guitest::Yield();
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReconnecting);
    EXPECT_TRUE(doc->HasComThread());
}

TEST_F(KestroDocumentTest, MMIReadingSkipsEndsAndStopsOnALostLink) {
    TestKestroDocument* doc = WithThread();
    doctest::Subscriber finished;
    doc->Subscribe(&finished, 1, SPF::Id::kMmiDataRead);
    doc->SetReady();
    doc->StartReadingMMIData();
    EXPECT_EQ(doc->GetProgressRange(), 300);
    EXPECT_EQ(doc->GetProgressValue(), 20);
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0xE0000}));

    // A reserved record is stepped over without progress.
    Reply(0xE0000, SPF::ErrMmiReservedIndex);
    EXPECT_EQ(doc->GetMMIReadIndex(), 1);
    EXPECT_EQ(doc->GetProgressValue(), 20);
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0xE0001}));
    // The first empty record ends the reading.
    Reply(0xE0001, SPF::ErrMmiRecordEmpty);
    EXPECT_FALSE(doc->IsReadingMMIData());
    EXPECT_EQ(doc->GetProgressRange(), 0);
    guitest::WaitFor([&] { return finished.count > 0; });
    EXPECT_EQ(finished.count, 1);
    EXPECT_TRUE(thread->Drain().empty());

    // A read failing on a lost link ends the reading without a box; the
    // link's return starts it again.
    doc->StartReadingMMIData();
    thread->Drain();
    Reply(0xE0000, SPF::ErrNoAnswer);
    EXPECT_FALSE(doc->IsReadingMMIData());
    EXPECT_EQ(doc->GetProgressRange(), 0);
    EXPECT_TRUE(Shown().empty());
    ConnectReply(0);
    EXPECT_TRUE(doc->IsReadingMMIData());
    EXPECT_EQ(thread->Drain(), (std::vector<uint32_t>{0xE0000}));
}

TEST_F(KestroDocumentTest, ConnectTimeOutShowsTheHangAndEndsTheThread) {
    TestKestroDocument* doc = WithThread();
    doc->EnterState(InverterDocument::StatePortOpened);
    wxTimer timer;
    wxTimerEvent tick(timer);
    doc->OnCommunicationHang(tick);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateNotConnected);
    EXPECT_FALSE(doc->HasComThread());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E100 Communication DLL hanging!");

    // Quiet, nothing is shown, but the error output has the reason; ready,
    // the state stays.
    Shown().clear();
    KESTROpc::SetQuietMode(true);
    doc->AttachComThread(new RecordingThread);
    doc->EnterState(InverterDocument::StateReconnecting);
    const size_t lines = ConsoleLog::GetLines().size();
    doc->OnCommunicationHang(tick);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateNotConnected);
    EXPECT_TRUE(Shown().empty());
    ASSERT_EQ(ConsoleLog::GetLines().size(), lines + 1);
    EXPECT_EQ(ConsoleLog::GetLines().Last(), ConsoleLog::GetErrorPrefix() + " E100 Communication DLL hanging!");
    KESTROpc::SetQuietMode(false);
    doc->AttachComThread(thread = new RecordingThread);
    doc->SetReady();
    doc->OnCommunicationHang(tick);
    EXPECT_EQ(doc->GetState(), InverterDocument::StateReady);
    EXPECT_TRUE(doc->HasComThread());
    EXPECT_EQ(Shown().size(), 1u);
}

// A drive behind the simulator port whose log-in takes longer than the
// connect may.
class HangingDriver : public SPF::SPF_QD_Simulation {
public:
    static constexpr int kHangMs = 6500;
    uint8_t Login(char* passPhrase) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(kHangMs));
        return SPF::SPF_QD_Simulation::Login(passPhrase);
    }
};

SPF::SPF_QD* NewHangingDriver() { return new HangingDriver; }

struct HangingSimulator {
    HangingSimulator() { MakerRegistry::RegisterSimulationDriverFactory(&NewHangingDriver); }
    ~HangingSimulator() { MakerRegistry::RegisterSimulationDriverFactory(nullptr); }
};

TEST_F(KestroDocumentTest, ConnectThatNeverAnswersTimesOutAndStopsTheThread) {
    HangingSimulator hanging;
    KestroDocument* doc = NewDocument();
    ASSERT_TRUE(doc->OpenPort(L"simulator.spf:COM1"));
    EXPECT_EQ(doc->GetState(), InverterDocument::StatePortOpened);
    const KestroComThread* hung = doc->GetKestroComThread();
    ASSERT_TRUE(guitest::WaitFor([&] { return doc->GetState() == InverterDocument::StateNotConnected; }, 20000));
    EXPECT_FALSE(doc->HasComThread());
    EXPECT_TRUE(ShownStartsWith("E100 Communication DLL hanging!"));
    // The late reply of the thread that was stopped reaches nobody.
    guitest::Yield();
    EXPECT_EQ(doc->GetState(), InverterDocument::StateNotConnected);
    if (doctest::kCanSeeFrees) {
        EXPECT_FALSE(doctest::IsLiveAllocation(hung));
    }
}

}  // namespace
