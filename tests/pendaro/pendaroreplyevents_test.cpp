/*
 * Checks the reply events on their own, without a thread or a drive: what a clone carries, which
 * values an unfilled event starts with, and how the event types are told apart. Cloning matters
 * because wxWidgets clones an event that is posted to a handler, and the receiver then sees only
 * the copy.
 */
#include "pendaro/pendaroreplyevents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>

namespace {

TEST(PendaroReplyEvents, ClonesCarryTheWholePayload) {
    PendaroValueWxEvent value;
    EXPECT_EQ(value.Record().id, 0u);
    EXPECT_EQ(value.Record().result, 1);
    // Gives neighbouring bytes different values (1, 8, 15 and so on, wrapping at 256), so a
    // shortened or shifted copy shows up in the comparison.
    for (size_t i = 0; i < PendaroValueRecord::kDataSize; ++i)
        value.Record().data[i] = static_cast<uint8_t>(i * 7 + 1);
    value.Record().id = 0x70058;
    value.Record().result = 518;
    std::unique_ptr<wxEvent> copy(value.Clone());
    const auto& cloned = static_cast<const PendaroValueWxEvent&>(*copy);
    EXPECT_EQ(cloned.GetEventType(), EVT_PENDARO_VALUE);
    EXPECT_EQ(0, std::memcmp(cloned.Record().data, value.Record().data, PendaroValueRecord::kDataSize));
    EXPECT_EQ(cloned.GetId32(), 0x70058u);
    EXPECT_EQ(cloned.GetResult(), 518);

    auto list = std::make_unique<PendaroValueListWxEvent>(std::vector<int32_t>{4, 5, 6}, 7);
    std::unique_ptr<wxEvent> listCopy(list->Clone());
    // The original is destroyed before the clone is read, so the clone has to own its values.
    list.reset();
    const auto& clonedList = static_cast<const PendaroValueListWxEvent&>(*listCopy);
    EXPECT_EQ(clonedList.GetValues(), (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(clonedList.GetResult(), 7);

    PendaroParameterSetWxEvent set(0x20005u, 0);
    std::unique_ptr<wxEvent> setCopy(set.Clone());
    EXPECT_EQ(static_cast<const PendaroParameterSetWxEvent&>(*setCopy).GetId32(), 0x20005u);
    EXPECT_EQ(static_cast<const PendaroParameterSetWxEvent&>(*setCopy).GetKind(), 0);
}

TEST(PendaroReplyEvents, ToolkitStyleEventsStartWithTheirDefaults) {
    const PendaroOscilloscopeWxEvent scope(EVT_PENDARO_OSCILLOSCOPE, 0);
    // Result 1 is the starting value, so a reply nobody filled in is not mistaken for the success
    // value 0.
    EXPECT_EQ(scope.GetResult(), 1);
    EXPECT_EQ(scope.GetState(), 0);
    const PendaroValueListWxEvent list(EVT_PENDARO_VALUE_LIST, 0);
    EXPECT_TRUE(list.GetValues().empty());
    EXPECT_EQ(list.GetResult(), 1);
    EXPECT_EQ(PendaroResetDriveReplyWxEvent(EVT_PENDARO_RESET_DRIVE_REPLY, 0).GetResult(), 1);
    EXPECT_EQ(PendaroConnectInfoWxEvent(EVT_PENDARO_CONNECT_INFO, 0).GetResult(), 1);
}

TEST(PendaroReplyEvents, OnlyTheConnectInfoNamesItsOwnClass) {
    const PendaroConnectInfoWxEvent connect(0);
    EXPECT_STREQ(connect.GetClassInfo()->GetClassName(), L"PendaroConnectInfoWxEvent");
    EXPECT_STREQ(connect.GetClassInfo()->GetBaseClassName1(), L"wxCommandEvent");
    const PendaroDisconnectInfoWxEvent disconnect(0);
    // Events other than the connect info report the class name of their wxCommandEvent base, so a
    // handler has to tell them apart by event type, not by wxWidgets class information.
    EXPECT_STREQ(disconnect.GetClassInfo()->GetClassName(), L"wxCommandEvent");
    const PendaroValueWxEvent value;
    EXPECT_STREQ(value.GetClassInfo()->GetClassName(), L"wxCommandEvent");
}

TEST(PendaroReplyEvents, EveryReplyHasItsOwnEventType) {
    const wxEventType types[] = {EVT_PENDARO_VALUE,
                                 EVT_PENDARO_VALUE_LIST,
                                 EVT_PENDARO_CONNECT_INFO,
                                 EVT_PENDARO_PARAMETER_SET,
                                 EVT_PENDARO_DISCONNECT_INFO,
                                 EVT_PENDARO_SEND_SETPOINT_REPLY,
                                 EVT_PENDARO_SEND_REMOTE_ON_OFF_REPLY,
                                 EVT_PENDARO_RESTORE_DEFAULT_PARAM_SET_REPLY,
                                 EVT_PENDARO_RESET_DRIVE_REPLY,
                                 EVT_PENDARO_OSCILLOSCOPE};
    // Consecutive numbers also prove that the types are distinct. The array follows the order in
    // which the types are numbered, so a new type belongs at the same place in both.
    for (size_t i = 1; i < std::size(types); ++i)
        EXPECT_EQ(types[i], types[i - 1] + 1) << "numbered in order at start-up";
}

}  // namespace
