// The document's oscilloscope: the model and its store, the recording's
// state as the notifier's events move it, and the stop, which never waits
// on the GUI thread.

#include "documents/commandids.h"
#include "documents/inverterdocument.h"

#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/deviceport.h"
#include "comm/oscilloscopecommand.h"
#include "comm/peerfixture.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "documentfixture.h"
#include "documents/oszilliscopeeventnotifier.h"
#include "support/guitest.h"
#include "testdocument.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;
using State = mvx::ScopeData::AcquisitionState;

// A document whose scope commands are counted; posting succeeds unless the
// test says otherwise.
class ScopeDocument : public TestDocument {
public:
    explicit ScopeDocument(TestCatalogue& catalogue) : TestDocument(catalogue) {}
    // The command is recorded before the result is chosen, so a refused post still shows up in
    // commands. The result is 0 for a posted command and 4 for a refused one, as in
    // PeerScopeDocument.
    int32_t RunScopeCommand(int32_t command, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        commands.push_back(command);
        return postSucceeds ? 0 : 4;
    }
    std::vector<int32_t> commands;
    bool postSucceeds = true;
};

// Draws nothing and only counts updates. Tests set the count back to 0 before the step they
// measure, so that the preparation does not show in it.
class CountingView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject*) override { ++updates; }
    int updates = 0;
};

// A scope listener window: the extra value of each notification.
class Listener : public wxPanel {
public:
    explicit Listener(wxWindow* parent) : wxPanel(parent) {
        // Bound without an id, so notifications arrive here whatever id they carry. Each event
        // adds one entry to all three vectors, so equal indexes belong to the same event. For
        // Subscribe the integer is the parameter's id.
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& e) {
            ids.push_back(e.GetId());
            values.push_back(e.GetExtraLong());
            integers.push_back(e.GetInt());
        });
    }
    std::vector<int> ids;
    std::vector<long> values;
    std::vector<int> integers;
};

// Builds a document that has a device port, one view and one scope listener, but no model and no
// real thread. A test makes the model with Model() or Running(), plays the communication thread
// through Notifier(), and lets the event loop deliver what was posted.
class DocumentScope : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "scope", wxPoint(50, 50), wxSize(200, 100));
        // A child of the frame, so it is deleted with the frame and needs no delete of its own.
        listener = new Listener(frame);
        frame->Show();
        // The port is what gives this document a scope before any model exists; a document without
        // one has to hold a model first.
        document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
        view->SetDocument(&document);
        document.AddScopeListener(listener);
    }
    void TearDown() override {
        // The document goes with its last view, so neither `document` nor Model() may be used from
        // here on. It goes before the frame, while the listener it knows still exists.
        delete view;
        // Destroy only schedules a top-level window for deletion, so the event loop gets a turn
        // before the base fixture is torn down.
        frame->Destroy();
        guitest::Yield();
        DocumentTest::TearDown();
    }
    // The first call makes the model with room for 64 samples and 4 channels; later calls return
    // the same one. A test that needs a document without a model must not call this, or Running(),
    // too early.
    mvx::ScopeData& Model() { return *document.GetScopeModel(64, 4); }
    // A running recording with `rows` samples waiting in the input queue.
    void Running(int rows) {
        // Only channel 0 gets an id, so each row holds one value: Running(3) queues 0.0, 1.0 and
        // 2.0. The state is set on the model itself, not through SetScopeState.
        Model().SetChannelID(0, 0x60001);
        document.threadOpen = true;
        Model().SetState(State::Running);
        for (int i = 0; i < rows; ++i) {
            std::vector<double> row{double(i)};
            Model().GetRawData()->AddSamples(row);
        }
        // Last, so that a test counts only the updates its own steps cause.
        view->updates = 0;
    }
    // The notifier's events go the way the communication thread sends them.
    OszilliscopeEventNotifier Notifier() { return OszilliscopeEventNotifier(&document); }
    // The second pass gives a turn to events that handlers queued during the first. Needed before
    // checking that something happened exactly once, or not at all.
    void Settle() {
        guitest::Yield();
        guitest::Yield();
    }

    // Declared before the document, because members are initialized in this order and the
    // document's constructor takes the catalogue by reference.
    TestCatalogue catalogue;
    // The toolkit deletes a document with its last view.
    ScopeDocument& document = *new ScopeDocument(catalogue);
    CountingView* view = new CountingView;
    wxFrame* frame = nullptr;
    Listener* listener = nullptr;
};

TEST_F(DocumentScope, TheModelIsMadeOnceWithItsStoreAndKeptWhateverIsAskedLater) {
    EXPECT_TRUE(document.HasScope());
    mvx::ScopeData* model = document.GetScopeModel(0x60000, 4);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetMaxSampleCount(), 0x60000u);
    EXPECT_EQ(model->GetChannelCount(), 4u);
    // No channel has an id yet and 0 is the invalid one, so none of the four channels counts as
    // valid.
    EXPECT_EQ(model->GetRawData()->GetInvalidID(), 0);
    EXPECT_EQ(model->GetValidChannelCount(), 0u);
    EXPECT_EQ(model->GetState(), State::Idle);

    // The sizes matter only on the call that makes the model: 0 and 0 here neither resize nor
    // replace it.
    EXPECT_EQ(document.GetScopeModel(0, 0), model);
    EXPECT_EQ(model->GetMaxSampleCount(), 0x60000u);
    EXPECT_EQ(model->GetChannelCount(), 4u);
}

TEST_F(DocumentScope, AFileDocumentHasAScopeOnlyOnceItHoldsAModel) {
    // Has no device port and no view, so it can live on the stack: no view's end deletes it. Even
    // a request with sizes of 0 makes a model.
    ScopeDocument file{catalogue};
    EXPECT_FALSE(file.HasScope());
    file.GetScopeModel(0, 0);
    EXPECT_TRUE(file.HasScope());
}

TEST_F(DocumentScope, StateChangesUpdateTheViewsOnlyWhenTheStateDiffers) {
    document.SetScopeState(State::Running);  // no model yet: nothing
    EXPECT_EQ(view->updates, 0);
    // A new model is Idle, so setting Idle next is no change and must not reach the views.
    Model();
    document.SetScopeState(State::Idle);
    EXPECT_EQ(view->updates, 0);
    document.SetScopeState(State::StartRequested);
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(Model().GetState(), State::StartRequested);
}

// The start result as the notifier reports it: the state it leads to from
// "start requested", and the value the scope listeners get (none for 0).
struct StartCase {
    // 0 means the recording started. Another result, such as 7, ends the attempt, and the
    // listeners hear the parameter error it is translated to, not the number itself.
    int32_t result;
    int32_t state;
    std::vector<long> heard;
};

TEST_F(DocumentScope, TheStartResultMovesTheState) {
    const StartCase cases[] = {
        {0, State::Running, {}},
        {7, State::Idle, {InverterDocument::ParamNoAnswer}},  // "E214 No answer from device!"
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.result);
        document.SetScopeState(State::StartRequested);
        // Cleared after the state was set, so the one update expected below comes from the start
        // result alone.
        view->updates = 0;
        listener->values.clear();
        Notifier().OnScopeStarted(c.result);
        // The notifier only posts an event, so the result takes effect once the loop runs. Settle
        // then lets late updates in before they are counted.
        ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() != State::StartRequested; }));
        Settle();
        EXPECT_EQ(Model().GetState(), c.state);
        EXPECT_EQ(view->updates, 1);
        EXPECT_EQ(listener->values, c.heard);
    }
    // The ids are not cleared between the cases, so a single entry shows that only the failed
    // start notified the listener.
    EXPECT_EQ(listener->ids, std::vector<int>{ID_SCOPE_LISTENER});
}

TEST_F(DocumentScope, AStopWithSamplesKeepsTheRecordingAndOneWithoutReportsTheResult) {
    Running(5);
    Notifier().OnScopeStopped(0);
    ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() == State::Stopped; }));
    Settle();
    // All five queued rows belong to the recording after the stop; none is lost because it was
    // still waiting.
    EXPECT_EQ(Model().GetSampleCount(), 5u);
    EXPECT_TRUE(listener->values.empty());

    // With the store emptied, the same result 0 leads to Idle instead of Stopped, and the
    // listeners are told the result even though it is 0.
    Model().GetRawData()->Clear();
    Model().SetState(State::Running);
    Notifier().OnScopeStopped(0);
    ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() == State::Idle; }));
    Settle();
    EXPECT_EQ(listener->values, std::vector<long>{0});
}

TEST_F(DocumentScope, ErrorsGoToTheListenersAndTheDeviceScopeToTheSubscribers) {
    Listener* subscriber = new Listener(frame);
    // Each subscription has its own event id: a change of the first parameter arrives as 7001, one
    // of the second as 7002, with the parameter's id as the integer. This window is no scope
    // listener, so the error must not reach it.
    document.Subscribe(subscriber, 7001, SPF::Id::kDeviceScopeStatus);
    document.Subscribe(subscriber, 7002, SPF::Id::kDeviceScopeData);
    Model();
    Notifier().OnScopeError(7);
    Notifier().OnConnectionStateChanged(0);
    Notifier().OnScopeSettingsRead();
    Notifier().OnScopeInfoRead();
    // The four events together must give two subscriber notifications and one view update. Waiting
    // for both, then settling, also catches a surplus one.
    ASSERT_TRUE(guitest::WaitFor([&] { return subscriber->ids.size() == 2 && view->updates == 1; }));
    Settle();
    EXPECT_EQ(listener->values, std::vector<long>{InverterDocument::ParamNoAnswer});
    EXPECT_EQ(subscriber->ids, (std::vector<int>{7001, 7002}));
    EXPECT_EQ(subscriber->integers,
              (std::vector<int>{SPF::Id::kDeviceScopeStatus, SPF::Id::kDeviceScopeData}));
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(Model().GetState(), State::Idle);
}

TEST_F(DocumentScope, EventsOfOtherIdsAreNotTheDocuments) {
    Running(1);
    for (int id : {6048, 6053, 6056}) {
        // The type is the one the scope uses, only the ids are foreign. wxPostEvent queues a copy,
        // so the local event may end with the loop body.
        wxCommandEvent event(EVT_SCOPE_NOTIFICATION, id);
        wxPostEvent(&document, event);
    }
    Settle();
    EXPECT_EQ(Model().GetState(), State::Running);
    EXPECT_EQ(view->updates, 0);
    EXPECT_TRUE(listener->values.empty());
}

TEST_F(DocumentScope, StopDoesNothingWithoutThreadOrRunningRecording) {
    // Three refusals in turn: a model that is Idle, a running recording without an open thread,
    // and an open thread with a recording already Stopped. The commands are checked once at the
    // end, since none of the three may add one.
    Model();
    document.StopScope();
    Running(1);
    document.threadOpen = false;
    document.StopScope();
    document.threadOpen = true;
    Model().SetState(State::Stopped);
    document.StopScope();
    EXPECT_TRUE(document.commands.empty());
    EXPECT_EQ(Model().GetState(), State::Stopped);
}

// The stop is asked for and the operation returns at once; the recording
// ends when the confirmation comes through the event loop, which keeps
// running meanwhile.
TEST_F(DocumentScope, StopReturnsAtOnceAndTheConfirmationEndsTheRecording) {
    Running(3);
    document.StopScope();
    // ScopeDocument only records the command, so nothing confirms it until the test sends
    // OnScopeStopped itself. Until then the recording must still count as running.
    EXPECT_EQ(document.commands, std::vector<int32_t>{InverterDocument::ScopeStop});
    EXPECT_EQ(Model().GetState(), State::Running);
    EXPECT_EQ(view->updates, 0);

    int handled = 0;
    frame->Bind(wxEVT_COMMAND_BUTTON_CLICKED, [&](wxCommandEvent&) { ++handled; });
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED);
    // Queued ahead of the confirmation, so the click must have been handled by the time the state
    // is Stopped.
    wxPostEvent(frame, click);
    Notifier().OnScopeStopped(0);
    ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() == State::Stopped; }));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Model().GetSampleCount(), 3u);
    EXPECT_EQ(view->updates, 1);
}

TEST_F(DocumentScope, AStopThatCannotBePostedEndsTheRecordingAtOnce) {
    Running(2);
    document.postSucceeds = false;
    // A refused post will never be confirmed, so the call must end the recording itself. The
    // checks follow without running the event loop; with two samples present the end state is
    // Stopped, not Idle.
    document.StopScope();
    EXPECT_EQ(Model().GetState(), State::Stopped);
    EXPECT_EQ(Model().GetSampleCount(), 2u);
}

TEST_F(DocumentScope, DisconnectingEndsTheRecordingWhoseConfirmationWentWithTheThread) {
    Running(4);
    // The confirmation can no longer arrive once the thread is gone, so the state has to be final
    // when this call returns. No event is posted and the loop does not run before the checks.
    document.StopScopeAndDisconnect();
    EXPECT_EQ(document.commands, std::vector<int32_t>{InverterDocument::ScopeStop});
    EXPECT_EQ(document.destroyed, 1);
    EXPECT_EQ(Model().GetState(), State::Stopped);
    EXPECT_EQ(Model().GetSampleCount(), 4u);

    document.threadOpen = true;
    // A start still waiting for its result goes back to Idle and needs no stop command: commands
    // still holds just the one from above.
    Model().SetState(State::StartRequested);
    document.StopScopeAndDisconnect();
    EXPECT_EQ(Model().GetState(), State::Idle);
    EXPECT_EQ(document.commands.size(), 1u);
}

// A thread given up by its document, as when it did not stop in time.
class GivenUpThread : public KestroComThread {
public:
    // True while either target is set, so false proves that both were taken away. The lock is the
    // one guarding the two pointers, which a running thread would share.
    bool HoldsScopeTargets() {
        std::lock_guard<std::mutex> lock(m_scopeTargetsLock);
        return m_sampleStore || m_scopeObserver;
    }
};

class GivingUpDocument : public TestDocument {
public:
    // Only borrows the thread, which therefore survives the document, as the test needs in order
    // to look at it afterwards.
    GivingUpDocument(TestCatalogue& catalogue, InverterComThread* thread) : TestDocument(catalogue), m_thread(thread) {}
    InverterComThread* GetComThread() override { return m_thread; }

private:
    InverterComThread* m_thread;
};

TEST(DocumentScopeTargets, ADocumentThatGoesTakesItsStoreAwayFromEveryThread) {
    TestCatalogue catalogue;
    GivenUpThread thread;
    GivenUpThread other;
    mv::ScopeRawData otherStore(4, 1, true);
    // This store does not belong to the document, so it must still be set at the end: a document
    // may take back only its own.
    other.SetScopeTargets(&otherStore, nullptr);
    auto* document = new GivingUpDocument(catalogue, &thread);
    document->SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
    // Making the model is what hands its store to the document's thread, as the next check
    // confirms.
    document->GetScopeModel(64, 4);
    ASSERT_TRUE(thread.HoldsScopeTargets());
    delete document;
    EXPECT_FALSE(thread.HoldsScopeTargets());
    EXPECT_TRUE(other.HoldsScopeTargets());
}

// A document whose communication thread talks to the drive peer; its
// scope commands are those of the main family.
class PeerScopeDocument : public TestDocument {
public:
    explicit PeerScopeDocument(TestCatalogue& catalogue) : TestDocument(catalogue) {}
    // Must happen in this destructor: once it has finished, the thread member is gone and a
    // virtual call would no longer reach the override below.
    ~PeerScopeDocument() override { DestroyComThread(100, 50); }

    InverterComThread* GetComThread() override { return thread.get(); }
    bool IsCommunicationActive() override { return thread != nullptr; }
    bool IsConnectionOpen() override { return thread && thread->GetConnection().connected; }
    void DestroyComThread(int32_t count, int32_t intervalMs) override {
        if (!thread)
            return;
        // The order matters: first no more replies to a document that may be going away, then the
        // request to stop, then the wait, and only then the thread object is freed. Without a
        // thread the method returns early, so a second call does no harm.
        thread->ExchangeDefaultReplyHandler(nullptr);
        thread->RequestStop();
        EXPECT_TRUE(thread->WaitUntilStopped(count, intervalMs));
        thread.reset();
    }
    int32_t RunScopeCommand(int32_t command, int32_t durationMs, int32_t samplePeriodMs, int32_t rollMode, int32_t,
                            int32_t) override {
        switch (command) {
            case ScopeStart:
                if (!PostKestroStartScope(thread.get(), durationMs, samplePeriodMs, rollMode != 0, false, false))
                    return 4;
                // Set only after a successful post. The start result comes through the event loop,
                // which cannot run before this returns, so it cannot be overtaken by this state.
                SetScopeState(mvx::ScopeData::StartRequested);
                return 0;
            case ScopeStop: return PostKestroStopScope(thread.get()) ? 0 : 4;
            default: return 4;
        }
    }

    std::unique_ptr<KestroComThread> thread;
};

// Lowest byte first: 0xFFFFFFF0 becomes F0 FF FF FF, and 2 becomes 02 00 00 00.
drivepeer::Bytes Word(uint32_t word) { return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)}; }

class DocumentScopeOnPeer : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        commtest::UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        // The values the recording's channels read.
        peer->WithState([](drivepeer::DriveState& s) {
            s.tables[88] = Word(2);
            float speed = 2.5f;
            uint32_t bits;
            // Copies the float's bit pattern instead of converting its value: 2.5f is 0x40200000,
            // sent as 00 00 20 40. 2.5 is exact in a float, so the test can compare it without
            // rounding.
            std::memcpy(&bits, &speed, sizeof bits);
            s.tables[135] = Word(bits);
            s.tables[79] = Word(0x2);
            s.tables[0x98] = Word(0xFFFFFFF0u);
        });
        frame = new wxFrame(nullptr, wxID_ANY, "scope", wxPoint(50, 50), wxSize(200, 100));
        frame->Show();
        document = std::make_unique<PeerScopeDocument>(catalogue);
        const wxString port = wxString(L"tcp.spf:COM1?") + address;
        document->SetDevicePort(DevicePort::FromString(port));
        document->thread = std::make_unique<KestroComThread>();
        // The handler is set and the connect command queued before the thread starts, so no reply
        // can come while nobody listens.
        document->thread->ExchangeDefaultReplyHandler(document.get());
        ASSERT_TRUE(PostKestroConnect(document->thread.get(), port, nullptr));
        ASSERT_EQ(document->thread->Start(), 0);
        ASSERT_TRUE(guitest::WaitFor([&] { return document->IsConnectionOpen(); }, 20000));
    }
    void TearDown() override {
        // Ends the thread first, while the peer it talks to and the catalogue still exist.
        document.reset();
        // SetUp can end early, before the frame is made, and TearDown runs all the same.
        if (frame)
            frame->Destroy();
        guitest::Yield();
        DocumentTest::TearDown();
    }
    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    TestCatalogue catalogue;
    std::unique_ptr<PeerScopeDocument> document;
    wxFrame* frame = nullptr;
};

// The stop is only asked for: the GUI thread goes on handling its events
// until the drive's thread confirms it, and the samples are the document's.
TEST_F(DocumentScopeOnPeer, ARecordingStopsWithoutHoldingUpTheEventLoop) {
    mvx::ScopeData* model = document->GetScopeModel(0x60000, 4);
    model->SetChannelID(0, 0x90001);
    model->SetChannelID(1, 0x30002);
    // A minute long with a sample every 2 ms in roll mode, so that the recording does not end by
    // itself before the stop is asked for.
    ASSERT_EQ(document->RunScopeCommand(InverterDocument::ScopeStart, 60000, 2, 1, 0, 0), 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == State::Running; }, 20000));
    // A few polls of the recording reach the drive.
    const size_t requests = peer->Requests().size();
    ASSERT_TRUE(guitest::WaitFor([&] { return peer->Requests().size() >= requests + 5; }, 20000));

    int handled = 0;
    frame->Bind(wxEVT_COMMAND_BUTTON_CLICKED, [&](wxCommandEvent&) { ++handled; });
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED);
    wxPostEvent(frame, click);
    document->StopScope();
    // Returned before anything queued was handled, the stop among it.
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(model->GetState(), State::Running);

    ASSERT_TRUE(guitest::WaitFor([&] { return model->GetState() == State::Stopped; }, 20000));
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(document->thread->IsScopePolling());
    EXPECT_GE(model->GetSampleCount(), 1u);
    // The first sample of channel 0 is the 2.5 that SetUp stored in the peer, which shows that
    // real readings, not just a count, reached the document's model.
    EXPECT_DOUBLE_EQ(model->GetRawData()->GetValue(0, model->GetRawData()->GetFirstIndex(), -1.0), 2.5);
}

}  // namespace
