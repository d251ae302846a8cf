/*
 * Checks that a receipt event keeps its result code, native id, property name and string when it
 * is copied through its base class, and that each way of building it sets the type and window id.
 */
#include "paramedit/changeparameterreceiptevent.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ChangeParameterReceiptEvent, AClonedReceiptCarriesTheSameCodePropertyAndId) {
    ChangeParameterReceiptEvent event(2, 0x20001, L"value_2");
    event.SetString("text");
    EXPECT_EQ(event.GetEventType(), EVT_CHANGE_PARAMETER_RECEIPT);
    EXPECT_EQ(event.GetId(), 0);
    // Clone hands back a new event that the caller owns, hence the unique_ptr.
    std::unique_ptr<wxEvent> clone(event.Clone());
    auto* copy = dynamic_cast<ChangeParameterReceiptEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetResultCode(), 2);
    EXPECT_EQ(copy->GetNativeId(), 0x20001u);
    EXPECT_EQ(copy->GetPropertyName(), "value_2");
    EXPECT_EQ(copy->GetEventType(), EVT_CHANGE_PARAMETER_RECEIPT);
    EXPECT_EQ(copy->GetString(), "text");
    // The name comes from the toolkit's own run-time class information, which the dynamic_cast
    // above does not test.
    EXPECT_STREQ(copy->GetClassInfo()->GetClassName(), L"ChangeParameterReceiptEvent");
}

TEST(ChangeParameterReceiptEvent, TheOtherConstructorsTakeTypeAndWindowId) {
    ChangeParameterReceiptEvent empty(EVT_CHANGE_PARAMETER_RECEIPT, 7);
    EXPECT_EQ(empty.GetId(), 7);
    EXPECT_EQ(empty.GetResultCode(), 0);
    EXPECT_TRUE(empty.GetPropertyName().empty());
    EXPECT_EQ(empty.GetNativeId(), 0u);
    // The struct takes the property name before the native id, the reverse of the three-value
    // constructor.
    const ParameterChangeReceipt receipt{1, L"value", 0x20005};
    ChangeParameterReceiptEvent given(receipt, EVT_CHANGE_PARAMETER_RECEIPT, 3);
    EXPECT_EQ(given.GetId(), 3);
    EXPECT_EQ(given.GetResultCode(), 1);
    EXPECT_EQ(given.GetPropertyName(), "value");
    EXPECT_EQ(given.GetNativeId(), 0x20005u);
}
