/*
 * Checks how a text-carrying command event behaves when it is queued, copied and cloned. A handler
 * records the fields of the event it gets, so a test can post one, pump the handler's queue by
 * hand and compare what arrived. Copies, clones and event type numbers are compared directly,
 * without a handler.
 */
#include "files/commandevent.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

class Receiver : public wxEvtHandler {
public:
    Receiver() { Bind(mvxEVT_COMMAND_STRING, &Receiver::OnCommand, this); }
    int count = 0;
    wxString text;
    // Starts at -1, as extra does, so the 0 expected later can only come from a delivered event.
    int id = -1;
    wxEventType type = wxEVT_NULL;
    long extra = -1;

private:
    void OnCommand(mvxCommandEvent& event) {
        ++count;
        text = event.GetString();
        id = event.GetId();
        type = event.GetEventType();
        extra = event.GetExtraLong();
    }
};

}  // namespace

TEST(CommandEvent, PostedTextArrivesWithTypeAndIdZero) {
    Receiver receiver;
    {
        mvxCommandEvent event("ShowPanel()");
        // Set to 99 to show the loss: the queued copy drops it, so the handler reads 0.
        event.SetExtraLong(99);
        wxPostEvent(&receiver, event);
    }  // the sender's event may go at once: the queue holds a copy
    EXPECT_EQ(receiver.count, 0);
    // wxPostEvent only queues; the handler runs here, on the test's own thread.
    receiver.ProcessPendingEvents();
    EXPECT_EQ(receiver.count, 1);
    EXPECT_EQ(receiver.text, "ShowPanel()");
    EXPECT_EQ(receiver.id, 0);
    EXPECT_EQ(receiver.type, mvxEVT_COMMAND_STRING);
    EXPECT_EQ(receiver.extra, 0);
}

TEST(CommandEvent, CopyTakesTypeIdAndTextOnly) {
    wxCommandEvent source(wxEVT_BUTTON, 17);
    source.SetString("text");
    source.SetInt(5);
    source.SetExtraLong(6);
    const mvxCommandEvent copy(source);
    EXPECT_EQ(copy.GetEventType(), wxEVT_BUTTON);
    EXPECT_EQ(copy.GetId(), 17);
    EXPECT_EQ(copy.GetString(), "text");
    EXPECT_EQ(copy.GetInt(), 0);
    EXPECT_EQ(copy.GetExtraLong(), 0);
    std::unique_ptr<wxEvent> clone(mvxCommandEvent("x").Clone());
    // A clone sliced to a base class would fail this cast.
    auto* typed = dynamic_cast<mvxCommandEvent*>(clone.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetString(), "x");
}

TEST(CommandEvent, TypeIsItsOwn) {
    EXPECT_NE(mvxEVT_COMMAND_STRING, wxEVT_NULL);
    EXPECT_NE(mvxEVT_COMMAND_STRING, wxEVT_BUTTON);
    EXPECT_NE(mvxEVT_COMMAND_STRING, wxEVT_MENU);
    EXPECT_NE(static_cast<wxEventType>(mvxEVT_COMMAND_STRING), wxNewEventType());
    const mvxCommandEvent empty(wxEVT_MENU, 3);
    EXPECT_EQ(empty.GetString(), "");
}
