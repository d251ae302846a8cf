// The main-family document's device commands, manual control and write
// replies without a drive: a thread that keeps the commands it is given
// instead of running them, and replies handed to the document as the
// thread would post them.

#include "comm/comthread.h"
#include "comm/devicecommand.h"
#include "comm/oscilloscopecommand.h"
#include "comm/replyevents.h"
#include "comm/setparametercommand.h"
#include "comm/spfdatatypes.h"
#include "comm/spfrecords.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/kestroparameterobjectvector.h"
#include "kestropeerfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using doctest::KestroFrameTest;
using doctest::Subscriber;

// Keeps every command it is given, unexecuted.
class CommandRecorder : public KestroComThread {
public:
    // Takes ownership of the command at once, so it is freed with the recorder. The second
    // argument is ignored, and the answer is always true: to the document every post succeeds,
    // which leaves a missing thread as the way these tests make posting fail.
    bool AddCommand(mvx::ThreadCommandProcessor* command, uint32_t) override {
        commands.emplace_back(command);
        return true;
    }
    // Matches by dynamic_cast, so a command of a class derived from Command counts too. The list
    // is never emptied during a test, so each count is the total since SetUp and later checks have
    // to include earlier sends.
    template <typename Command>
    size_t Count() const {
        size_t n = 0;
        for (const auto& c : commands)
            n += dynamic_cast<const Command*>(c.get()) != nullptr;
        return n;
    }
    std::vector<std::unique_ptr<mvx::ThreadCommandProcessor>> commands;
};

class CommandDocument : public KestroDocument {
public:
    // Sets the confirmation without the warning and without touching a control, so a test can
    // reach the confirmed state with no command recorded on the way.
    void ConfirmManualControl() { m_manualControlConfirmed = true; }
};

// Answers the manual control warning at once with the user's consent, so no modal window holds up
// the test.
int32_t ConfirmWarning(wxWindow*) { return ID_MANUAL_CONTROL_CONFIRMED; }

class KestroCommands : public KestroFrameTest {
protected:
    void SetUp() override {
        KestroFrameTest::SetUp();
        doc = NewDocument<CommandDocument>();
        doc->SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?192.168.0.10"));
        // The raw pointer is kept only for looking at the commands; the thread is handed to the
        // document on the next line. No test reads it after DestroyComThread.
        recorder = new CommandRecorder;
        doc->AttachComThread(recorder);
        InstallDocumentDialogs({.controlWarning = ConfirmWarning});
    }
    void TearDown() override {
        // Takes the warning function out again, since it is installed globally and would otherwise
        // still answer in tests that run later.
        InstallDocumentDialogs({});
        KestroFrameTest::TearDown();
    }
    InverterParameterObjectVector& Vector() { return *doc->GetParameterVector(); }
    void AddClean(uint32_t id, doctest::PropertyList properties) { doctest::AddCleanObject(Vector(), id, properties); }
    // Builds a group 2 parameter with the same value in both data sets. The record index is the
    // low ten bits of the id: 0x20009 gives 9 and 0x20040 gives 0x40. A write reply must carry
    // this index to be accepted.
    void AddParameter(uint32_t id, double value, int32_t writeLevel) {
        AddClean(id, {{"value", mv::Value(value)},
                      {"value_2", mv::Value(value)},
                      {"pwl_wr", mv::Value(writeLevel)},
                      {"index", mv::Value(int32_t(id & 0x3FF))}});
    }
    // A parameter-set reply carrying the record of `index`.
    void ParameterReply(uint32_t id, int32_t result, uint16_t recordIndex, float value) {
        KestroParameterSetWxEvent event;
        event.SetNativeId(id);
        event.SetResult(result);
        uint8_t* data = event.GetData();
        // The record index goes low byte first: 0x00A becomes 0x0A, 0x00.
        data[0] = static_cast<uint8_t>(recordIndex);
        data[1] = static_cast<uint8_t>(recordIndex >> 8);
        // Offset 56 holds the first data set's value and offset 52 the second's. Both get the same
        // number, so a reply changes the two alike.
        std::memcpy(data + 56, &value, 4);
        std::memcpy(data + 52, &value, 4);
        // Calls the handler directly, so the document has dealt with the reply on return.
        // Listeners are told through the event queue, which is why the tests yield before they
        // look at them.
        doc->OnParameterSetReply(event);
    }

    CommandDocument* doc = nullptr;
    CommandRecorder* recorder = nullptr;
};

// The sources are read from the limit_hi of 0x20007, not from its value. With 13 the setpoint is
// 0xD005B; with 14 it is 0xD005D, and 0xD005E comes with it. GetSetpointParameterId has to name
// the one that was created.
TEST_F(KestroCommands, ControlParametersFollowTheSetpointSources) {
    struct Case {
        double sources;
        bool setpoint1;
        bool setpoint2;
    } cases[] = {{13, true, false}, {14, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sources);
        // Without this the controls created for 13 would still be there in the pass for 14, and
        // the checks for absence would fail.
        Vector().Clear();
        AddClean(0x20007, {{"limit_hi", mv::Value(c.sources)}});
        AddClean(0x30001, {{"value", mv::Value(0.0)}});
        doc->CreateControlParameters();
        EXPECT_EQ(Vector().Contains(0xD005B), c.setpoint1);
        EXPECT_EQ(Vector().Contains(0xD005D), c.setpoint2);
        EXPECT_EQ(Vector().Contains(0xD005E), c.setpoint2);
        EXPECT_TRUE(Vector().Contains(0xD005C));
        EXPECT_TRUE(Vector().Contains(0xD000B));   // its input is there
        EXPECT_FALSE(Vector().Contains(0xD000C));  // its input is not
        EXPECT_EQ(doc->GetSetpointParameterId(), c.setpoint2 ? 0xD005Du : 0xD005Bu);
    }
}

// Tells the two failures apart: 3 means the control's parameter is not in the vector, even with a
// thread attached; 4 means the parameter is there but no command could be posted.
TEST_F(KestroCommands, SetpointNeedsItsParameterAndAPostedCommand) {
    EXPECT_EQ(doc->SendSetpoint(nullptr), 3);
    EXPECT_EQ(doc->SendSetpoint2(nullptr), 3);
    EXPECT_EQ(doc->SendRemoteOnOff(nullptr), 3);
    AddClean(0xD005B, {{"value", mv::Value(10.0)}, {"manual override", mv::Value(false)}});
    EXPECT_EQ(doc->SendSetpoint(nullptr), 0);
    EXPECT_EQ(recorder->Count<KestroSendSetpointCommand>(), 1u);
    // Without a thread the change stays pending.
    doc->DestroyComThread();
    EXPECT_EQ(doc->SendSetpoint(nullptr), 4);
    EXPECT_TRUE(Vector().IsPropertyModified(0xD005B, "value"));
}

TEST_F(KestroCommands, ValueWritesOfGroup2FollowAutoWriteAndTheAccessLevel) {
    AddParameter(0x20009, 3.0, 2);
    AddParameter(0x20040, 1.0, 3);
    Subscriber listener;
    doc->SetAutoWrite(false);
    // With auto-write off the answer is still 0, so 0 means no error and not that something was
    // sent. Only the command count shows the difference.
    EXPECT_EQ(doc->WriteParameter(0x20009, "value", &listener, 7), 0);
    EXPECT_EQ(recorder->Count<KestroSetParameterCommand>(), 0u);
    doc->SetAutoWrite(true);
    EXPECT_EQ(doc->WriteParameter(0x20009, "value", &listener, 7), 0);
    EXPECT_EQ(recorder->Count<KestroSetParameterCommand>(), 1u);
    ASSERT_EQ(doc->GetReplyListeners().size(), 1u);
    // Above the user's level: refused with the program's text, nothing sent.
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    // The parameter needs level 3, which the plain user lacks. The count stays at 1 from the
    // earlier write of 0x20009, whose level 2 was enough.
    EXPECT_EQ(doc->SetParameterProperty(0x20040, "value", mv::Value(5.0), true, &listener, 7), 4);
    EXPECT_EQ(recorder->Count<KestroSetParameterCommand>(), 1u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E200 ")) << Shown()[0].message;
    EXPECT_TRUE(Shown()[0].message.Contains("not writeable")) << Shown()[0].message;
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    // The value is not marked as modified here, yet the write goes out: WriteParameter sends what
    // the document holds, changed or not.
    EXPECT_EQ(doc->WriteParameter(0x20040, "value", nullptr, 0), 0);
    EXPECT_EQ(recorder->Count<KestroSetParameterCommand>(), 2u);
}

TEST_F(KestroCommands, RefusedWriteLeavesTheValueAndNamesTheParameter) {
    // Built by hand because AddParameter gives no label or kestro_id, and the refusal text is made
    // of both: "2.064" and "Ramp" become "2.064 Ramp".
    AddClean(0x20040, {{"value", mv::Value(1.0)},
                       {"value_2", mv::Value(1.0)},
                       {"pwl_wr", mv::Value(int32_t(3))},
                       {"index", mv::Value(int32_t(0x40))},
                       {"label", mv::Value(wxString("Ramp"))},
                       {"kestro_id", mv::Value(wxString("2.064"))}});
    Subscriber views;
    doc->Subscribe(&views, 1, 0x20040);
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    EXPECT_EQ(doc->SetParameterProperty(0x20040, "value", mv::Value(5.0), true, nullptr, 0), 4);
    // Stored nothing, so no view shows a value the drive never got; the
    // views are told to show the document's value again.
    EXPECT_DOUBLE_EQ(doc->GetParameterDouble(0x20040, "value", 0), 1.0);
    EXPECT_DOUBLE_EQ(doc->GetParameterDouble(0x20040, "value_2", 0), 1.0);
    EXPECT_FALSE(Vector().IsModified(0x20040));
    EXPECT_FALSE(doc->IsModified());
    // The views are notified through the event queue, so their count moves only once pending
    // events have run.
    guitest::Yield();
    EXPECT_GE(views.count, 1);
    wxString expected;
    // Comparing with the document's own formatter proves which error and which parameter were
    // reported; the check for "2.064 Ramp" below then proves that the text really names it.
    doc->FormatParameterError(expected, InverterDocument::ParamNotWriteable, 0x20040);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, expected);
    EXPECT_TRUE(expected.Contains("2.064 Ramp")) << expected;
    // Without auto-write nothing is sent, so the value is the user's to keep.
    doc->SetAutoWrite(false);
    EXPECT_EQ(doc->SetParameterProperty(0x20040, "value", mv::Value(6.0), true, nullptr, 0), 0);
    EXPECT_DOUBLE_EQ(doc->GetParameterDouble(0x20040, "value", 0), 6.0);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(recorder->Count<KestroSetParameterCommand>(), 0u);
    // The document outlives this local subscriber and would be left holding a pointer to a
    // destroyed object.
    doc->Unsubscribe(&views);
}

TEST_F(KestroCommands, ControlValuesGoOutOnlyUnderConfirmedManualControl) {
    AddClean(0xD005B,
             {{"value", mv::Value(10.0)}, {"manual override", mv::Value(false)}, {"limit_hi", mv::Value(50.0)}});
    // Manual override off: the value stays in the document.
    EXPECT_EQ(doc->WriteParameter(0xD005B, "value", nullptr, 0), 0);
    EXPECT_EQ(recorder->Count<KestroSendSetpointCommand>(), 0u);
    // A manual override that comes from a file, not from the user's
    // confirmed switch, controls nothing.
    Vector().SetProperty(0xD005B, "manual override", mv::Value(true));
    EXPECT_EQ(doc->WriteParameter(0xD005B, "value", nullptr, 0), 0);
    EXPECT_EQ(recorder->Count<KestroSendSetpointCommand>(), 0u);
    // The user's switch sends, and views follow.
    const int updates = view->updates;
    // The same flag through the setter: the warning is asked, ConfirmWarning consents, and the
    // setpoint held back so far is sent as the first command. From then on a changed value goes
    // out by itself, as the 20.0 below does.
    EXPECT_EQ(doc->SetParameterProperty(0xD005B, "manual override", mv::Value(true), true, nullptr, 0), 0);
    EXPECT_TRUE(doc->IsManualControlConfirmed());
    EXPECT_EQ(recorder->Count<KestroSendSetpointCommand>(), 1u);
    EXPECT_GT(view->updates, updates);
    EXPECT_EQ(doc->SetParameterProperty(0xD005B, "value", mv::Value(20.0), true, nullptr, 0), 0);
    EXPECT_EQ(recorder->Count<KestroSendSetpointCommand>(), 2u);
}

TEST_F(KestroCommands, ResetOfManualControlReleasesEveryControl) {
    AddClean(0xD005B, {{"value", mv::Value(10.0)}, {"manual override", mv::Value(true)}});
    AddClean(0xD000B, {{"value", mv::Value(true)}, {"manual override", mv::Value(true)}});
    AddClean(0xD005C, {{"value", mv::Value(false)}});
    Subscriber panel;
    // Unconfirmed: the flags go, nothing is sent.
    EXPECT_EQ(doc->ResetManualControl(&panel, 3), 0);
    // The default of true makes the check fail if the property were lost instead of set to false.
    EXPECT_FALSE(Vector().GetBool(0xD005B, "manual override", true));
    EXPECT_TRUE(Vector().IsPropertyModified(0xD005B, "value"));
    EXPECT_TRUE(recorder->commands.empty());
    doc->ConfirmManualControl();
    // One write of 0xD005C, whose value is false, brings a setpoint command and a stimulation
    // command, although neither 0xD005B nor 0xD000B is written by name.
    EXPECT_EQ(doc->WriteParameter(0xD005C, "value", nullptr, 0), 0);
    EXPECT_EQ(recorder->Count<KestroSendSetpointCommand>(), 1u);
    EXPECT_EQ(recorder->Count<KestroWriteIOStimulationCommand>(), 1u);
    EXPECT_EQ(recorder->Count<KestroSendRemoteOnOffCommand>(), 0u);  // not in this drive
}

// The digital and analog stimulation is answered as a whole: one good reply under 0xD0000, which
// is none of the ids listed, clears the modified mark of all eleven controls and serves the
// listener of each exactly once.
TEST_F(KestroCommands, StimulationReplyCleansAndServesEveryControl) {
    mvx::IdList controls{0xD0001, 0xD0002, 0xD000B, 0xD000C, 0xD000D, 0xD000E,
                         0xD0015, 0xD001F, 0xD0020, 0xD0029, 0xD002A};
    std::vector<std::unique_ptr<Subscriber>> listeners;
    for (uint32_t id : controls) {
        AddClean(id, {{"value", mv::Value(1.0)}});
        Vector().MarkModified(id);
        // Held by pointer so that the addresses given to the document stay valid while the vector
        // grows.
        listeners.push_back(std::make_unique<Subscriber>());
        doc->AddReplyListener(listeners.back().get(), 1, id);
    }
    KestroParameterSetWxEvent event(0);
    event.SetNativeId(0xD0000);
    event.SetResult(0);
    doc->OnParameterSetReply(event);
    guitest::Yield();
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_FALSE(Vector().IsModified(controls[i])) << std::hex << controls[i];
        EXPECT_EQ(listeners[i]->count, 1) << std::hex << controls[i];
    }
    EXPECT_TRUE(doc->GetReplyListeners().empty());
}

TEST_F(KestroCommands, WriteReplyIsStoredOnlyForItsOwnRecord) {
    AddParameter(0x20009, 3.0, 2);
    // Makes 4.0 a pending change over the clean 3.0, so the checks can tell a kept change from an
    // accepted reply.
    Vector().SetProperty(0x20009, "value", mv::Value(4.0));
    Subscriber listener;
    long error = -1;
    listener.Bind(wxEVT_COMMAND_ENTER, [&](wxCommandEvent& e) {
        error = e.GetExtraLong();
        // Lets the event go on to the subscriber's own handling after the error is noted.
        e.Skip();
    });
    // The drive answered the record of another parameter: nothing taken.
    doc->AddReplyListener(&listener, 1, 0x20009);
    // The result is 0, but the record says 0x00A where 0x20009 expects 0x009, so the 99.0 is
    // dropped. A listener is removed once it is served, hence a new AddReplyListener before each
    // reply.
    ParameterReply(0x20009, 0, 0x00A, 99.0f);
    guitest::Yield();
    EXPECT_DOUBLE_EQ(Vector().GetDouble(0x20009, "value"), 4.0);
    EXPECT_TRUE(Vector().IsModified(0x20009));
    EXPECT_EQ(error, InverterDocument::ParamWrongRecordIndex);
    // A failure leaves the change pending and tells the listener: the
    // drive's refusal as it is, a drive that no longer answers as the lost
    // link.
    doc->AddReplyListener(&listener, 1, 0x20009);
    // The index is right this time, so it is the result alone that keeps the 99.0 out.
    ParameterReply(0x20009, SPF::ErrAddressNotAccessible, 0x009, 99.0f);
    guitest::Yield();
    EXPECT_TRUE(Vector().IsModified(0x20009));
    EXPECT_EQ(error, InverterDocument::ParamAddressNotAccessible);
    doc->AddReplyListener(&listener, 1, 0x20009);
    ParameterReply(0x20009, SPF::ErrNoAnswer, 0x009, 99.0f);
    guitest::Yield();
    EXPECT_TRUE(Vector().IsModified(0x20009));
    EXPECT_EQ(error, InverterDocument::ParamOffline);
    // The record of this parameter replaces what was written.
    doc->AddReplyListener(&listener, 1, 0x20009);
    ParameterReply(0x20009, 0, 0x009, 5.0f);
    guitest::Yield();
    EXPECT_NEAR(Vector().GetDouble(0x20009, "value"), 5.0, 1e-6);
    EXPECT_FALSE(Vector().IsModified(0x20009));
    EXPECT_EQ(error, InverterDocument::ParamOk);
}

TEST_F(KestroCommands, UnknownScopeCommandsAreReportedAndAnswered) {
    // An unknown command still returns 0: it is reported by a message, one for each of the two
    // calls, and queues nothing.
    EXPECT_EQ(doc->RunInternalScopeCommand(5, 0, 0, 0.0, 0), 0);
    EXPECT_EQ(doc->RunScopeCommand(4, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998")) << Shown()[0].message;
    EXPECT_TRUE(Shown()[0].message.Contains("value=5")) << Shown()[0].message;
    EXPECT_TRUE(recorder->commands.empty());
    EXPECT_EQ(doc->RunScopeCommand(InverterDocument::ScopeStart, 1000, 10, 0, 0, 0), 0);
    EXPECT_EQ(doc->RunInternalScopeCommand(InverterDocument::ScopeDeviceStatus, 0, 0, 0.0, 0), 0);
    EXPECT_EQ(recorder->Count<KestroOscilloscopeCommand>(), 1u);
    EXPECT_EQ(recorder->Count<KestroInternalScopeCommand>(), 1u);
    // The total proves that the two valid requests queued one command each and nothing besides.
    EXPECT_EQ(recorder->commands.size(), 2u);
    doc->DestroyComThread();
    // With the thread gone both kinds of scope request return 4, as a setpoint does.
    EXPECT_EQ(doc->RunScopeCommand(InverterDocument::ScopeStop, 0, 0, 0, 0, 0), 4);
    EXPECT_EQ(doc->InternalScopeRequest(0, 0, 0), 4);
}

}  // namespace
