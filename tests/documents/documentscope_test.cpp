// The document's oscilloscope: the model and its store, the recording's
// state as the notifier's events move it, and the stop, which never waits
// on the GUI thread.

#include "documents/inverterdocument.h"

#include "comm/deviceport.h"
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
    int32_t RunScopeCommand(int32_t command, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        commands.push_back(command);
        return postSucceeds ? 0 : 4;
    }
    std::vector<int32_t> commands;
    bool postSucceeds = true;
};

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

class DocumentScope : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "scope", wxPoint(50, 50), wxSize(200, 100));
        listener = new Listener(frame);
        frame->Show();
        document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
        view->SetDocument(&document);
        document.AddScopeListener(listener);
    }
    void TearDown() override {
        delete view;
        frame->Destroy();
        guitest::Yield();
        DocumentTest::TearDown();
    }
    mvx::ScopeData& Model() { return *document.GetScopeModel(64, 4); }
    // A running recording with `rows` samples waiting in the input queue.
    void Running(int rows) {
        Model().SetChannelID(0, 0x60001);
        document.threadOpen = true;
        Model().SetState(State::Running);
        for (int i = 0; i < rows; ++i) {
            std::vector<double> row{double(i)};
            Model().GetRawData()->AddSamples(row);
        }
        view->updates = 0;
    }
    // The notifier's events go the way the communication thread sends them.
    OszilliscopeEventNotifier Notifier() { return OszilliscopeEventNotifier(&document); }
    void Settle() {
        guitest::Yield();
        guitest::Yield();
    }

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
    EXPECT_EQ(model->GetRawData()->GetInvalidID(), 0);
    EXPECT_EQ(model->GetValidChannelCount(), 0u);
    EXPECT_EQ(model->GetState(), State::Idle);

    EXPECT_EQ(document.GetScopeModel(0, 0), model);
    EXPECT_EQ(model->GetMaxSampleCount(), 0x60000u);
    EXPECT_EQ(model->GetChannelCount(), 4u);
}

TEST_F(DocumentScope, AFileDocumentHasAScopeOnlyOnceItHoldsAModel) {
    ScopeDocument file{catalogue};
    EXPECT_FALSE(file.HasScope());
    file.GetScopeModel(0, 0);
    EXPECT_TRUE(file.HasScope());
}

TEST_F(DocumentScope, StateChangesUpdateTheViewsOnlyWhenTheStateDiffers) {
    document.SetScopeState(State::Running);  // no model yet: nothing
    EXPECT_EQ(view->updates, 0);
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
        view->updates = 0;
        listener->values.clear();
        Notifier().NotifyStarted(c.result);
        ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() != State::StartRequested; }));
        Settle();
        EXPECT_EQ(Model().GetState(), c.state);
        EXPECT_EQ(view->updates, 1);
        EXPECT_EQ(listener->values, c.heard);
    }
    EXPECT_EQ(listener->ids, std::vector<int>{InverterDocument::kScopeListenerWindowId});
}

TEST_F(DocumentScope, AStopWithSamplesKeepsTheRecordingAndOneWithoutReportsTheResult) {
    Running(5);
    Notifier().NotifyStopped(0);
    ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() == State::Stopped; }));
    Settle();
    EXPECT_EQ(Model().GetSampleCount(), 5u);
    EXPECT_TRUE(listener->values.empty());

    Model().GetRawData()->Clear();
    Model().SetState(State::Running);
    Notifier().NotifyStopped(0);
    ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() == State::Idle; }));
    Settle();
    EXPECT_EQ(listener->values, std::vector<long>{0});
}

TEST_F(DocumentScope, ErrorsGoToTheListenersAndTheDeviceScopeToTheSubscribers) {
    Listener* subscriber = new Listener(frame);
    document.Subscribe(subscriber, 7001, InverterDocument::kDeviceScopeStatusId);
    document.Subscribe(subscriber, 7002, InverterDocument::kDeviceScopeDataId);
    Model();
    Notifier().NotifyError(7);
    Notifier().NotifyConnectionState(0);
    Notifier().NotifyDeviceState();
    Notifier().NotifyDeviceData();
    ASSERT_TRUE(guitest::WaitFor([&] { return subscriber->ids.size() == 2 && view->updates == 1; }));
    Settle();
    EXPECT_EQ(listener->values, std::vector<long>{InverterDocument::ParamNoAnswer});
    EXPECT_EQ(subscriber->ids, (std::vector<int>{7001, 7002}));
    EXPECT_EQ(subscriber->integers,
              (std::vector<int>{InverterDocument::kDeviceScopeStatusId, InverterDocument::kDeviceScopeDataId}));
    EXPECT_EQ(view->updates, 1);
    EXPECT_EQ(Model().GetState(), State::Idle);
}

TEST_F(DocumentScope, EventsOfOtherIdsAreNotTheDocuments) {
    Running(1);
    for (int id : {6048, 6053, 6056}) {
        wxCommandEvent event(kestroEVT_SCOPE_NOTIFY, id);
        wxPostEvent(&document, event);
    }
    Settle();
    EXPECT_EQ(Model().GetState(), State::Running);
    EXPECT_EQ(view->updates, 0);
    EXPECT_TRUE(listener->values.empty());
}

TEST_F(DocumentScope, StopDoesNothingWithoutThreadOrRunningRecording) {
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
    EXPECT_EQ(document.commands, std::vector<int32_t>{InverterDocument::ScopeStop});
    EXPECT_EQ(Model().GetState(), State::Running);
    EXPECT_EQ(view->updates, 0);

    int handled = 0;
    frame->Bind(wxEVT_COMMAND_BUTTON_CLICKED, [&](wxCommandEvent&) { ++handled; });
    wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED);
    wxPostEvent(frame, click);
    Notifier().NotifyStopped(0);
    ASSERT_TRUE(guitest::WaitFor([&] { return Model().GetState() == State::Stopped; }));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Model().GetSampleCount(), 3u);
    EXPECT_EQ(view->updates, 1);
}

TEST_F(DocumentScope, AStopThatCannotBePostedEndsTheRecordingAtOnce) {
    Running(2);
    document.postSucceeds = false;
    document.StopScope();
    EXPECT_EQ(Model().GetState(), State::Stopped);
    EXPECT_EQ(Model().GetSampleCount(), 2u);
}

TEST_F(DocumentScope, DisconnectingEndsTheRecordingWhoseConfirmationWentWithTheThread) {
    Running(4);
    document.StopScopeAndDisconnect();
    EXPECT_EQ(document.commands, std::vector<int32_t>{InverterDocument::ScopeStop});
    EXPECT_EQ(document.destroyed, 1);
    EXPECT_EQ(Model().GetState(), State::Stopped);
    EXPECT_EQ(Model().GetSampleCount(), 4u);

    document.threadOpen = true;
    Model().SetState(State::StartRequested);
    document.StopScopeAndDisconnect();
    EXPECT_EQ(Model().GetState(), State::Idle);
    EXPECT_EQ(document.commands.size(), 1u);
}

}  // namespace
