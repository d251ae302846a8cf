// The drag payloads: their formats and byte images, the buffers they
// refuse, and the process-wide copy of what is being dragged.

#include "shell/dataobjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The vector has exactly the size the object reports before GetDataHere fills it, so GetDataSize
// must cover every byte written. The check is an EXPECT because gtest's ASSERT macros cannot be
// used in a function that returns a value; after a refusal the caller goes on with zero bytes.
std::vector<unsigned char> PayloadOf(const wxDataObjectSimple& object) {
    std::vector<unsigned char> bytes(object.GetDataSize());
    EXPECT_TRUE(object.GetDataHere(bytes.data()));
    return bytes;
}

TEST(DataObjects, EachHasItsFormatAndPayloadSize) {
    const DataObjectColumn column(3, 77);
    const DataObjectSPFNativeID id(0x20005);
    // 208 bytes are 8 for the double and 200 for the text, which makes 100 two-byte units, the
    // last one kept for the terminator.
    const DataObjectValue value(L"Hz", 1.5);
    const struct {
        const wxDataObjectSimple* object;
        const char* format;
        size_t size;
    } cases[] = {
        {&column, "application/vnd.mv-wxgrid-column", 4},
        {&id, "application/vnd.spf-nativeid", 4},
        {&value, "application/vnd.mv-double-value", 208},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(c.object->GetFormat().GetId(), c.format);
        EXPECT_EQ(c.object->GetDataSize(), c.size);
        EXPECT_FALSE(c.object->GetDataHere(nullptr));
        EXPECT_EQ(PayloadOf(*c.object).size(), c.size);
    }
}

TEST(DataObjects, PayloadsAreTheLittleEndianImage) {
    // As a 32-bit number -2 is 0xFFFFFFFE, sent with its low byte first. The source id 5 is not in
    // the four bytes; it stays within the process.
    EXPECT_EQ(PayloadOf(DataObjectColumn(-2, 5)), (std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(PayloadOf(DataObjectSPFNativeID(0x100005)), (std::vector<unsigned char>{0x05, 0x00, 0x10, 0x00}));

    const std::vector<unsigned char> bytes = PayloadOf(DataObjectValue(L"m\u00B3/h", -0.25));
    double number = 0;
    // The double is copied out rather than read through a cast pointer, which would break the
    // aliasing rules. -0.25 is a power of two and so exact, which allows the plain comparison.
    std::memcpy(&number, bytes.data(), sizeof number);
    EXPECT_EQ(number, -0.25);
    // Ten bytes from offset 8 hold the four characters and the terminator, two bytes each.
    const std::vector<unsigned char> unit(bytes.begin() + 8, bytes.begin() + 18);
    EXPECT_EQ(unit, (std::vector<unsigned char>{'m', 0, 0xB3, 0, '/', 0, 'h', 0, 0, 0}));
    // The text ends at 8 + 4 * 2 = 16. Everything from there to the end has to be zero, so that no
    // leftover memory travels with the payload.
    EXPECT_TRUE(std::all_of(bytes.begin() + 16, bytes.end(), [](unsigned char b) { return b == 0; }));

    // And the receiving side reads them back.
    DataObjectValue received;
    ASSERT_TRUE(received.SetData(bytes.size(), bytes.data()));
    EXPECT_EQ(received.GetValue(), -0.25);
    EXPECT_EQ(received.GetUnit(), L"m\u00B3/h");
}

TEST(DataObjects, ShortOrMissingBuffersAreRefusedAndLongerOnesReadToTheirSize) {
    // One buffer is a byte short of the four needed, the other a byte too long. Its 0xAA must not
    // find its way into the number, which reads as 9.
    const unsigned char three[3] = {1, 2, 3};
    const unsigned char five[5] = {9, 0, 0, 0, 0xAA};
    DataObjectColumn column(4, 0);
    EXPECT_FALSE(column.SetData(sizeof three, three));
    EXPECT_FALSE(column.SetData(4, nullptr));
    // A refused buffer leaves the object as it was, so the 4 from the constructor is still there.
    EXPECT_EQ(column.GetColumn(), 4);
    EXPECT_TRUE(column.SetData(sizeof five, five));
    EXPECT_EQ(column.GetColumn(), 9);

    DataObjectSPFNativeID id(0x60001);
    EXPECT_FALSE(id.SetData(sizeof three, three));
    EXPECT_FALSE(id.SetData(4, nullptr));
    EXPECT_EQ(id.GetId(), 0x60001u);
    EXPECT_TRUE(id.SetData(sizeof five, five));
    EXPECT_EQ(id.GetId(), 9u);

    DataObjectValue value(L"V", 2.0);
    std::vector<unsigned char> bytes = PayloadOf(DataObjectValue(L"A", 3.0));
    // The buffer does hold 208 bytes; the stated length alone, one too few, makes the call fail.
    EXPECT_FALSE(value.SetData(207, bytes.data()));
    EXPECT_FALSE(value.SetData(208, nullptr));
    EXPECT_EQ(value.GetValue(), 2.0);
    EXPECT_EQ(value.GetUnit(), "V");
    // A sender that left no terminator still gives a text of 99 units at
    // most.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    // Only the low byte of each unit is set, the high one stays zero from the fill. This gives 100
    // units of 'x' with no terminator among them, of which the last is dropped on reading. The
    // first 8 bytes still hold 3.0.
    for (size_t i = 8; i < 208; i += 2)
        bytes[i] = 'x';
    // The buffer is now 209 bytes long, and the extra one must not be read as text.
    bytes.push_back(0x55);
    EXPECT_TRUE(value.SetData(bytes.size(), bytes.data()));
    EXPECT_EQ(value.GetValue(), 3.0);
    EXPECT_EQ(value.GetUnit(), wxString('x', 99));
}

TEST(DataObjects, TheDraggedIdLivesAsLongAsTheSendersObject) {
    // Zero means that nothing is dragged. The id is shared by the whole process, so this also
    // relies on no sender being left over from an earlier test.
    EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
    {
        DataObjectSPFNativeID sent(0x20005);
        EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0x20005u);
        EXPECT_EQ(sent.GetId(), 0x20005u);
        // A drop target's empty object, made while the drag runs, resets
        // the dragged id; the payload still arrives on drop.
        DataObjectSPFNativeID received;
        EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
        const std::vector<unsigned char> bytes = PayloadOf(sent);
        ASSERT_TRUE(received.SetData(bytes.size(), bytes.data()));
        EXPECT_EQ(received.GetId(), 0x20005u);
        // SetData fills only the receiving object. The shared id is set by the constructor that
        // takes an id, not by a payload that arrives.
        EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
    }
    EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
    // Held by pointer so that the sender can be destroyed at a chosen point, with no second object
    // around that could have reset the id.
    auto sent = std::make_unique<DataObjectSPFNativeID>(0x60001);
    EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0x60001u);
    sent.reset();
    EXPECT_EQ(DataObjectSPFNativeID::GetDraggedId(), 0u);
}

TEST(DataObjects, TheDraggedColumnSourceIsTheSendersOnly) {
    EXPECT_EQ(DataObjectColumn::GetDraggedSourceId(), 0);
    {
        DataObjectColumn sent(2, 0x4711);
        EXPECT_EQ(DataObjectColumn::GetDraggedSourceId(), 0x4711);
        EXPECT_EQ(DataObjectColumn::GetDragSourceWindow(), 0x4711);
        EXPECT_EQ(sent.GetColumn(), 2);
        EXPECT_EQ(sent.GetSourceId(), 0x4711);
        // The receiving side's object does not touch it while it lives.
        auto received = std::make_unique<DataObjectColumn>();
        EXPECT_EQ(received->GetColumn(), 0);
        EXPECT_EQ(received->GetSourceId(), 0);
        // Here the column differs from the native id, where a default object sets the shared value
        // back to 0.
        EXPECT_EQ(DataObjectColumn::GetDraggedSourceId(), 0x4711);
    }
    EXPECT_EQ(DataObjectColumn::GetDraggedSourceId(), 0);
}

TEST(DataObjects, ALongUnitTravelsCutWhileTheDraggedUnitIsWhole) {
    EXPECT_FALSE(DataObjectValue::HasDraggedUnit());
    // 150 characters, well past the 99 that fit. The digits at the end show whether the dragged
    // unit kept its tail.
    const wxString unit = wxString('u', 140) + "0123456789";
    {
        const DataObjectValue sent(unit, 4.0);
        EXPECT_EQ(sent.GetUnit(), unit.Left(99));
        // The shared unit has to be checked before the receiving object below is made, since a
        // default object clears it.
        EXPECT_EQ(DataObjectValue::GetDraggedUnit(), unit);
        EXPECT_TRUE(DataObjectValue::HasDraggedUnit());
        const std::vector<unsigned char> bytes = PayloadOf(sent);
        DataObjectValue received;
        ASSERT_TRUE(received.SetData(bytes.size(), bytes.data()));
        EXPECT_EQ(received.GetUnit(), unit.Left(99));
        EXPECT_EQ(received.GetUnit().length(), 99u);
    }
    EXPECT_FALSE(DataObjectValue::HasDraggedUnit());
    EXPECT_EQ(DataObjectValue::GetDraggedUnit(), "#noUnit#");

    // A character outside the basic plane takes two units and is never
    // cut in half.
    const wxString wide = wxString('a', 98) + wxString::FromUTF8("\xF0\x9D\x84\x9E") + "b";
    // The text is 98 units, then a pair, then "b". A cut at 99 would fall between the two halves
    // of the pair, so the whole character goes and 98 units remain.
    const DataObjectValue cut(wide, 1.0);
    EXPECT_EQ(cut.GetUnit(), wxString('a', 98));
}

TEST(DataObjects, AnEmptyValueObjectIsNotANumberWithoutUnit) {
    const DataObjectValue sent(L"rpm", 5.0);
    ASSERT_TRUE(DataObjectValue::HasDraggedUnit());
    // The sender above is still alive here, so it is the making of the empty object that clears
    // the dragged unit.
    const DataObjectValue empty;
    EXPECT_TRUE(std::isnan(empty.GetValue()));
    // Many bit patterns are NaN and isnan accepts them all. Comparing the bits pins the one
    // pattern an empty object holds, the quiet NaN with a clear sign and no further bits set.
    uint64_t bits = 0;
    const double value = empty.GetValue();
    std::memcpy(&bits, &value, sizeof bits);
    EXPECT_EQ(bits, 0x7FF8000000000000u);
    EXPECT_EQ(empty.GetUnit(), "#noUnit#");
    EXPECT_FALSE(DataObjectValue::HasDraggedUnit());
    EXPECT_EQ(DataObjectValue::GetDraggedUnit(), "#noUnit#");
    // A unit set later is the dragged one as well.
    DataObjectValue set(L"bar", 1.0);
    // SetUnit has to change both the object's own unit and the shared one, or a target asking
    // during the drag would still see "bar".
    set.SetUnit(L"kW");
    EXPECT_EQ(set.GetUnit(), "kW");
    EXPECT_EQ(DataObjectValue::GetDraggedUnit(), "kW");
}

}  // namespace
