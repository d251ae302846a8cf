// Subscriptions and notifications of a document, with windows of a test
// frame as subscribers.

#include "documents/inverterdocument.h"

#include "core/formula.h"
#include "documents/commandids.h"
#include "documentfixture.h"
#include "support/guitest.h"
#include "testdocument.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;

// One notification as it arrived: the window id chosen at subscription, the id of the value
// concerned, and the result code, 0 for a plain change. Expected values are written by position,
// as in {7001, 0x20005, 0}, so the order of the members matters.
struct Received {
    int windowId;
    int integer;
    long extra;
    bool operator==(const Received&) const = default;
};

// A subscriber window that records every notification it is given.
class Subscriber : public wxPanel {
public:
    explicit Subscriber(wxWindow* parent) : wxPanel(parent) {
        // Bound without an id, so events for 7001, 7002 and so on all land here and are told apart
        // by the recorded id.
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& e) {
            received.push_back({e.GetId(), e.GetInt(), e.GetExtraLong()});
        });
    }
    std::vector<Received> received;
};

// A plain event handler, no window.
class Handler : public wxEvtHandler {
public:
    Handler() {
        // Dereferences count unchecked: it must be set before the first event arrives.
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { ++*count; });
    }
    // Points to a counter outside the handler, so that the test can still read it after deleting
    // the handler.
    int* count = nullptr;
};

class Subscriptions : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "subscriptions", wxPoint(50, 50), wxSize(200, 100));
        a = new Subscriber(frame);
        b = new Subscriber(frame);
        frame->Show();
    }
    // Destroying a frame is deferred by the toolkit, hence the turn of the event loop before the
    // base class is torn down. The document is a member and so outlives its subscriber windows
    // here.
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        DocumentTest::TearDown();
    }
    // Until the expected number of events has arrived; then a little more,
    // so that an event too many would show.
    void Deliver(Subscriber* s, size_t expected) {
        // The outcome of the wait is not checked: if events are missing, the caller's comparison
        // of the received list fails.
        guitest::WaitFor([&] { return s->received.size() >= expected; });
        guitest::Yield();
    }

    // Must stay declared before the document, which is constructed with a reference to it and
    // destroyed first.
    TestCatalogue catalogue;
    TestDocument document{catalogue};
    wxFrame* frame = nullptr;
    Subscriber* a = nullptr;
    Subscriber* b = nullptr;
};

TEST_F(Subscriptions, SameSubscriptionOnceOtherWindowIdsEach) {
    document.Subscribe(a, 7001, 0x20005);
    document.Subscribe(a, 7001, 0x20005);
    document.Subscribe(a, 7002, 0x20005);
    // The second call repeats window, id and value of the first and adds nothing; another window
    // id makes a separate entry. Three calls, two subscriptions.
    EXPECT_EQ(document.GetSubscriptions().size(), 2u);
    EXPECT_EQ(document.NotifyParameterChanged(0x20005), 2u);
    // Posted, never sent.
    EXPECT_TRUE(a->received.empty());
    Deliver(a, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7001, 0x20005, 0}, {7002, 0x20005, 0}}));
}

TEST_F(Subscriptions, OnlyTheSubscribersOfAnIdHearOfIt) {
    document.Subscribe(a, 7001, 0x20005);
    document.Subscribe(b, 7001, 0x60001);
    // The result counts the subscriptions still held, not the events posted: nobody subscribed
    // 0x20099, yet it is 2.
    EXPECT_EQ(document.NotifyParameterChanged(0x20099), 2u);
    // Repeated ids in a list are not merged: 0x60001 stands there twice, so b hears it twice.
    document.NotifyParameterList({0x60001, 0x20005, 0x60001});
    Deliver(b, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7001, 0x20005, 0}}));
    EXPECT_EQ(b->received, (std::vector<Received>{{7001, 0x60001, 0}, {7001, 0x60001, 0}}));
}

// The upper half of the id decides: 0x20005 and 0x2FFFF are both group 2 and are heard, while
// 0x10007 and 0x30000, just past the end of the group, are not. Each event carries the id of its
// own subscription.
TEST_F(Subscriptions, ParameterSubscribersHearTheirOwnIds) {
    document.Subscribe(a, 7001, 0x20005);
    document.Subscribe(a, 7002, 0x2FFFF);
    document.Subscribe(a, 7003, 0x10007);
    document.Subscribe(b, 7001, 0x30000);
    EXPECT_EQ(document.NotifyParameterSubscribers(), 4u);
    Deliver(a, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7001, 0x20005, 0}, {7002, 0x2FFFF, 0}}));
    EXPECT_TRUE(b->received.empty());
}

TEST_F(Subscriptions, ReplyListenersHearOnce) {
    document.AddReplyListener(a, 7010, 0x20005);
    document.AddReplyListener(b, 7011, 0x20005);
    document.AddReplyListener(b, 7012, 0x20006);
    // The result is the number of listeners left afterwards. Nobody waits for 0x20007, so all 3
    // remain; the answer for 0x20005 uses up two of them and leaves 1; the error for 0x20006 takes
    // the last.
    EXPECT_EQ(document.NotifyReplyListeners(0x20007, 0), 3u);
    EXPECT_EQ(document.NotifyReplyListeners(0x20005, InverterDocument::ParamNoAnswer), 1u);
    // The listener is given ParamComThreadError; the number 4205 does not reach the event.
    EXPECT_EQ(document.NotifyReplyError(0x20006, 4205), 0u);
    EXPECT_EQ(document.NotifyReplyListeners(0x20005, 0), 0u);
    Deliver(b, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7010, 0x20005, InverterDocument::ParamNoAnswer}}));
    EXPECT_EQ(b->received, (std::vector<Received>{{7011, 0x20005, InverterDocument::ParamNoAnswer},
                                                   {7012, 0x20006, InverterDocument::ParamComThreadError}}));
}

TEST_F(Subscriptions, ScopeListenersHearErrors) {
    document.AddScopeListener(a);
    // Unlike Subscribe, a repeated scope listener is kept, so a is notified twice for one error.
    document.AddScopeListener(a);
    EXPECT_EQ(document.NotifyScopeError(7), 2u);
    Deliver(a, 2);
    // The event carries neither the 7 passed in nor a value id: the integer is 0 and the extra
    // field is ParamNoAnswer.
    const Received expected{ID_SCOPE_LISTENER, 0, InverterDocument::ParamNoAnswer};
    EXPECT_EQ(a->received, (std::vector<Received>{expected, expected}));
    // Scope listeners stay registered after a notification, where reply listeners are dropped.
    EXPECT_EQ(document.NotifyScopeListeners(0), 2u);
}

TEST_F(Subscriptions, UnsubscribedHandlersHearNothingMore) {
    document.Subscribe(a, 7001, 0x20005);
    document.AddReplyListener(a, 7010, 0x20005);
    document.AddScopeListener(a);
    document.Subscribe(b, 7001, 0x20005);
    // Queued before: still delivered.
    document.NotifyParameterChanged(0x20005);
    // One call clears the handler from all three lists; only b's subscription remains.
    document.Unsubscribe(a);
    EXPECT_EQ(document.GetSubscriptions().size(), 1u);
    EXPECT_TRUE(document.GetReplyListeners().empty());
    EXPECT_TRUE(document.GetScopeListeners().empty());
    document.NotifyParameterChanged(0x20005);
    document.NotifyReplyListeners(0x20005, 0);
    document.NotifyScopeListeners(0);
    Deliver(b, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7001, 0x20005, 0}}));
    // b hears both rounds, which shows that the second one was really posted while a was left out.
    EXPECT_EQ(b->received.size(), 2u);
}

// The document holds its subscribers weakly: one destroyed without
// unsubscribing drops out of every list and is never posted to. Without
// that the posts below would write into freed memory (a sanitizer fault).
TEST_F(Subscriptions, DestroyedSubscribersAreNeverPostedTo) {
    auto* gone = new Subscriber(frame);
    document.Subscribe(gone, 7001, 0x20005);
    document.AddReplyListener(gone, 7010, 0x20005);
    document.AddScopeListener(gone);
    document.Subscribe(a, 7001, 0x20005);
    int handlerEvents = 0;
    auto* handler = new Handler;
    handler->count = &handlerEvents;
    document.Subscribe(handler, 7002, 0x20005);

    delete gone;
    delete handler;
    // Three subscriptions were made; those of the deleted window and handler are gone, and only
    // a's is counted.
    EXPECT_EQ(document.NotifyParameterChanged(0x20005), 1u);
    EXPECT_EQ(document.NotifyReplyListeners(0x20005, 0), 0u);
    EXPECT_EQ(document.NotifyScopeListeners(0), 0u);
    Deliver(a, 1);
    EXPECT_EQ(a->received, (std::vector<Received>{{7001, 0x20005, 0}}));
    EXPECT_EQ(handlerEvents, 0);

    // Destroyed while its event waits in the queue: the toolkit drops it.
    auto* late = new Subscriber(frame);
    document.Subscribe(late, 7003, 0x20006);
    document.NotifyParameterChanged(0x20006);
    late->Destroy();
    // Polls with an id nobody subscribed: the call posts nothing, but its result shows when the
    // destroyed window has dropped out.
    guitest::WaitFor([&] { return document.NotifyParameterChanged(0x20099) == 1u; });
    EXPECT_EQ(document.GetSubscriptions().size(), 1u);
}

// Removals between subscriptions: a subscription still counts once, and
// every remaining one is heard, in the order they were made.
TEST_F(Subscriptions, SubscriptionsAfterRemovalsStayOnceAndInOrder) {
    auto* gone = new Subscriber(frame);
    document.Subscribe(a, 7001, 0x20005);
    document.Subscribe(gone, 7001, 0x20005);
    document.Subscribe(b, 7001, 0x20005);
    document.Subscribe(a, 7002, 0x20006);
    // After this and the deletion below, only b's 7001 for 0x20005 is left. Of the four calls that
    // follow, the first repeats that one and the last repeats a's 7003, so two are added and three
    // are held.
    document.Unsubscribe(a);
    delete gone;
    document.Subscribe(b, 7001, 0x20005);
    document.Subscribe(a, 7003, 0x20005);
    document.Subscribe(b, 7002, 0x20006);
    document.Subscribe(a, 7003, 0x20005);
    EXPECT_EQ(document.GetSubscriptions().size(), 3u);
    // Three are held, though only b's 7001 and a's 7003 match this id.
    EXPECT_EQ(document.NotifyParameterChanged(0x20005), 3u);
    document.NotifyParameterChanged(0x20006);
    Deliver(b, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7003, 0x20005, 0}}));
    EXPECT_EQ(b->received, (std::vector<Received>{{7001, 0x20005, 0}, {7002, 0x20006, 0}}));
}

TEST_F(Subscriptions, FormulasSubscribeTheValuesTheyRead) {
    mv::Formula formula;
    // The formula reads 0x20005 and 0x20006 and writes 0x20007. Only the two it reads are
    // subscribed, so the change of 0x20007 below reaches nobody.
    ASSERT_TRUE(formula.Parse("pushvar 0x20005|pushvar 0x20006:value_2|+|popvar 0x20007",
                              &document.GetParameterVector()->GetFormulaVariables()));
    document.SubscribeFormula(a, formula);
    ASSERT_EQ(document.GetSubscriptions().size(), 2u);
    // Events follow the order of this list, not that of the subscriptions: 0x20006 is heard first.
    document.NotifyParameterList({0x20006, 0x20007, 0x20005});
    Deliver(a, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{ID_ITEM_CHANGE_NOTIFICATION, 0x20006, 0},
                                                   {ID_ITEM_CHANGE_NOTIFICATION, 0x20005, 0}}));
}

TEST_F(Subscriptions, ClearingModificationsNotifiesEveryWritableObject) {
    auto& vector = *document.GetParameterVector();
    for (uint32_t id : {0x20001u, 0x20002u}) {
        vector.Create(id);
        vector.SetProperty(id, "pwl_wr", mv::Value(5));
        vector.SetProperty(id, "value", mv::Value(1.0));
        document.Subscribe(a, 7001, id);
    }
    vector.Create(0x60001);  // no "pwl_wr"
    vector.SetProperty(0x60001, "value", mv::Value(1.0));
    document.Subscribe(a, 7001, 0x60001);
    // All three objects are unmodified afterwards, but only the two with "pwl_wr" are announced.
    // The wait for two events would let a third, for 0x60001, show up in the comparison.
    document.ClearModified();
    EXPECT_FALSE(vector.IsModified(0x20001));
    EXPECT_FALSE(vector.IsModified(0x60001));
    Deliver(a, 2);
    EXPECT_EQ(a->received, (std::vector<Received>{{7001, 0x20001, 0}, {7001, 0x20002, 0}}));
}

}  // namespace
