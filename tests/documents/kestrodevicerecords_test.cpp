/*
 * Feeds hand-built byte records to the setters of KestroParameterObjectVector and checks the
 * objects and properties they create. Each setter takes a span of bytes, and many also take an id
 * or the firmware, processor and board type that decide which values exist. Ids carry the group in
 * the upper 16 bits and the index in the lower, and collectors record which ids were reported and
 * in what order. Length and group are tested first for the setters, then the offsets, scaling and
 * text forms of the single records. Some results depend on values set earlier in the same vector,
 * such as the run time or the processor name, so the order of calls matters there.
 */
#include "documents/kestroparameterobjectvector.h"

#include "comm/recordlayouts.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <wx/time.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Span = KestroParameterObjectVector::RecordBytes;

// The offset is applied to a bare pointer, so the caller has to keep offset + 4 within the buffer.
void PutU32(Bytes& b, size_t offset, uint32_t v) { SPF::PutU32(b.data(), offset, v); }
void PutF32(Bytes& b, size_t offset, float v) { SPF::PutF32(b.data(), offset, v); }

// A record whose every byte is different, so that a field read from the
// wrong place shows.
Bytes Counting(size_t size) {
    // The factor 7 is odd, so the low byte runs through all 256 values before the pattern repeats:
    // bytes 0, 1 and 2 are 1, 8 and 15, and byte 37 is 260 - 256 = 4.
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

// Vector and collector are new for each test. Tests that loop over cases make their own pair for
// each case, because values left by one case would hide what the next one fails to set.
class DeviceRecords : public doctest::DocumentTest {
protected:
    KestroParameterObjectVector vector;
    mvx::ModifiedOrCreatedCollector observer;
};

// Each operation with the bytes its layout needs: one byte fewer is refused
// before any field is read, and nothing is created.
TEST_F(DeviceRecords, ARecordShorterThanItsLayoutSetsNothing) {
    using Op = std::function<SPF::ErrorCode(KestroParameterObjectVector&, Span)>;
    struct Case {
        const char* name;
        // The smallest length the operation accepts, in bytes. The short forms need 4 bytes less
        // than the full ones, 24 instead of 28 and 12 instead of 16, because they lack the last
        // float.
        size_t layout;
        // Gives setters with different arguments one signature; ids, form, firmware and board type
        // are fixed inside each lambda.
        Op op;
    } cases[] = {
        {"device state", 16, [](auto& v, Span r) { return v.SetDeviceStateRecord(r, 0x30046, "MP", 0, nullptr); }},
        {"operating data", 28, [](auto& v, Span r) { return v.SetOperatingDataRecord(r, 2, nullptr); }},
        {"operating data, short form", 24, [](auto& v, Span r) { return v.SetOperatingDataRecord(r, 1, nullptr); }},
        {"identification", 32, [](auto& v, Span r) { return v.SetIdentificationRecord(r, nullptr); }},
        {"flags", 4, [](auto& v, Span r) { return v.SetFlagsRecord(r, 0x30046, "MP", 0, nullptr); }},
        {"analog inputs", 16, [](auto& v, Span r) { return v.SetAnalogInputRecord(r, 2, 0, nullptr); }},
        {"analog inputs, short form", 12, [](auto& v, Span r) { return v.SetAnalogInputRecord(r, 1, 0, nullptr); }},
        {"group 10", 12, [](auto& v, Span r) { return v.SetGroup10Record(r, nullptr); }},
        {"error history", 64, [](auto& v, Span r) { return v.SetErrorHistoryRecord(0xB0002, r, nullptr); }},
        {"versions", 40, [](auto& v, Span r) { return v.SetVersionRecord(r, nullptr); }},
        {"error counters", 128, [](auto& v, Span r) { return v.SetHistogramRecord(r, nullptr); }},
        {"extra inputs", 4, [](auto& v, Span r) { return v.SetExtraIoRecord(r, 3, nullptr); }},
        {"lookup-table header", 32, [](auto& v, Span r) { return v.SetLookupTableHeader(r, nullptr); }},
        {"lookup-table coefficient 1", 4, [](auto& v, Span r) { return v.SetLookupTableBlock(0x190051, r, nullptr); }},
        {"lookup-table coefficient 2", 8, [](auto& v, Span r) { return v.SetLookupTableBlock(0x190052, r, nullptr); }},
        {"lookup-table row", 40, [](auto& v, Span r) { return v.SetLookupTableBlock(0x190046, r, nullptr); }},
        {"UNIVERSAL list", 1288, [](auto& v, Span r) { return v.SetLookupTableBlock(0x190064, r, nullptr); }},
        {"TERAVON list", 2312, [](auto& v, Span r) { return v.SetLookupTableBlock(0x190190, r, nullptr); }},
        {"second processor", 12, [](auto& v, Span r) { return v.SetSecondProcessorRecord(0x1B0001, r, nullptr); }},
        {"pulse map", 2228, [](auto& v, Span r) { return v.SetPulseMap(0x1C0000, r, nullptr); }},
        {"temperature classes", 36, [](auto& v, Span r) { return v.SetUtilisationRecord(0x1E000A, r, nullptr); }},
        {"first load block", 92, [](auto& v, Span r) { return v.SetUtilisationRecord(0x1E001E, r, nullptr); }},
        {"second load block", 148, [](auto& v, Span r) { return v.SetUtilisationRecord(0x1E0032, r, nullptr); }},
        {"multi-pump", 124, [](auto& v, Span r) { return v.SetGroup32Record(0x200000, r, nullptr); }},
        {"processor comparison", 96, [](auto& v, Span r) { return v.SetSecondProcessorCompare(0x210000, r, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes record = Counting(c.layout);
        KestroParameterObjectVector v;
        // The buffer really holds all the bytes and only the span is one shorter, so the refusal
        // can come from nothing but the length check.
        EXPECT_EQ(c.op(v, Span(record.data(), c.layout - 1)), SPF::ErrShortAnswer);
        EXPECT_EQ(v.GetCount(), 0u);
        // The same vector is used again. It was empty a line ago, so whatever it holds afterwards
        // comes from this call.
        EXPECT_EQ(c.op(v, Span(record)), SPF::Success);
        EXPECT_GT(v.GetCount(), 0u);
    }
}

TEST_F(DeviceRecords, IdsOfAnotherGroupAreRefused) {
    // As long as the largest layout in the table above, so no call here can be refused for its
    // length.
    const Bytes record(2312, 0);
    EXPECT_EQ(vector.SetErrorHistoryRecord(0xC0001, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.SetLookupTableBlock(0x180001, Span(record), nullptr), SPF::ErrNotSupported);
    // The group is right, but index 79 belongs to no block. Checking the group alone would not be
    // enough.
    EXPECT_EQ(vector.SetLookupTableBlock(0x19004F, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.SetSecondProcessorRecord(0x210001, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.SetPulseMap(0x1B0000, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.SetUtilisationRecord(0x1F000A, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.SetGroup32Record(0x210000, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.SetSecondProcessorCompare(0x200000, Span(record), nullptr), SPF::ErrNotSupported);
    EXPECT_EQ(vector.GetCount(), 0u);
    // Indexes without a record of their own set nothing and are no error.
    EXPECT_EQ(vector.SetSecondProcessorRecord(0x1B0002, Span(record), nullptr), SPF::Success);
    EXPECT_EQ(vector.SetUtilisationRecord(0x1E0014, Span(record), nullptr), SPF::Success);
    EXPECT_EQ(vector.GetCount(), 0u);
}

TEST_F(DeviceRecords, DeviceStateRowsFollowBoardTypeAndFirmware) {
    Bytes record(24, 0);
    // Sets bits 0 to 14, so a missing id comes from the board type or the firmware and not from a
    // flag that is off.
    PutU32(record, 0, 0x3FFF | 1u << 14);
    PutF32(record, 4, 1.0f);
    PutF32(record, 8, 2.0f);
    PutF32(record, 12, 3.0f);
    struct Case {
        uint32_t board;
        int32_t firmware;
        const char* processor;
        // Compared with their order, so moving a setter call inside SetDeviceStateRecord fails the
        // test even if the same objects result.
        mvx::IdList ids;  // in the order they are set
    } cases[] = {
        {5, 0x30046, "MC/PC", {0x30005, 0x30021, 0x30022}},
        {0, 0x30045, "MC/PC", {0x30001, 0x30002, 0x30003, 0x30004, 0x30005, 0x30021, 0x30022, 0x30023}},
        {0,
         0x30046,
         "MC/PC",
         {0x30001, 0x30002, 0x30003, 0x30004, 0x30005, 0x30007, 0x30008, 0x30021, 0x30022, 0x30023}},
        {3,
         0x30010,
         "MP",
         {0x30001, 0x30002, 0x30003, 0x30004, 0x3000F, 0x30007, 0x30008, 0x30009, 0x30021, 0x30022, 0x30023}},
        {1, 0x30046, "MC/PC", {0x30001, 0x30002, 0x30005, 0x30007, 0x30009, 0x30021, 0x30022, 0x30023}},
    };
    // With board type 0, firmware 0x30046 adds 0x30007 and 0x30008 to the list of 0x30045. Board
    // type 5 keeps only three of the values.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.board << " " << std::hex << c.firmware);
        KestroParameterObjectVector v;
        mvx::ModifiedOrCreatedCollector collected;
        EXPECT_EQ(v.SetDeviceStateRecord(Span(record), c.firmware, c.processor, c.board, &collected), SPF::Success);
        EXPECT_EQ(collected.ids, c.ids);
    }
    KestroParameterObjectVector v;
    // Shifts bind tighter than the bitwise or, so this is 1 + 8 + 0x2A00 = 0x2A09: bits 0 and 3
    // set, and the number 0x2A from bit 8 upwards.
    PutU32(record, 0, 1u << 0 | 1u << 3 | 0x2A << 8);
    v.SetDeviceStateRecord(Span(record), 0x30046, "MP", 4, nullptr);
    EXPECT_TRUE(v.GetBool(0x30001, "value"));
    // The default is true, so the check fails if the property is missing and not just if it is
    // wrong.
    EXPECT_FALSE(v.GetBool(0x30002, "value", true));
    EXPECT_TRUE(v.GetBool(0x30004, "value"));
    EXPECT_EQ(v.GetProperties(0x30001).GetType("value"), mv::TypeBool);
    // A field of several bits is stored as a number, unlike the single flags, which become bool.
    EXPECT_EQ(v.GetULong(0x30009, "value"), 0x2Au);
    EXPECT_EQ(v.GetProperties(0x30009).GetType("value"), mv::TypeULong);
    // The three floats don't land in the order of their ids: the one at byte 4 goes to 0x30023,
    // those at 8 and 12 to 0x30021 and 0x30022.
    EXPECT_DOUBLE_EQ(v.GetDouble(0x30023, "value"), 1.0);
    EXPECT_DOUBLE_EQ(v.GetDouble(0x30021, "value"), 2.0);
    EXPECT_DOUBLE_EQ(v.GetDouble(0x30022, "value"), 3.0);
}

TEST_F(DeviceRecords, FlagsFollowBoardTypeFirmwareAndProcessor) {
    // All six low bits are set, so the lists below differ only because of board type, firmware and
    // processor.
    const Bytes record{0x3F, 0, 0, 0};
    struct Case {
        uint32_t board;
        int32_t firmware;
        const char* processor;
        mvx::IdList ids;
    } cases[] = {
        {0, 0x30045, "MC/PC", {0x80001, 0x80002, 0x80003, 0x80004}},
        {0, 0x30046, "MC/PC", {0x80001, 0x80002, 0x80003, 0x80004, 0x80005}},
        {2, 0x30001, "MP", {0x80001, 0x80003, 0x80005, 0x80006}},
        {5, 0x30001, "MC/PC", {}},
    };
    // Board type 0 gets 0x80005 from firmware 0x30046 on, board type 2 has no 0x80002 and 0x80004,
    // and board type 5 reports nothing at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.board << " " << c.processor);
        KestroParameterObjectVector v;
        mvx::ModifiedOrCreatedCollector collected;
        v.SetFlagsRecord(Span(record), c.firmware, c.processor, c.board, &collected);
        EXPECT_EQ(collected.ids, c.ids);
    }
}

TEST_F(DeviceRecords, TheShortFormsLeaveTheirLastValueAlone) {
    Bytes data(28, 0);
    // 3:04:05 in seconds, which is 10800 + 240 + 5 = 11045.
    PutU32(data, 0, 3 * 3600 + 4 * 60 + 5);
    PutU32(data, 4, 59);
    PutU32(data, 8, 17);
    PutF32(data, 20, 2500.0f);
    PutF32(data, 24, 750.0f);
    // The full 28 bytes are passed even for the short form, so 0x40007 is missing because of the
    // form argument and not for want of data.
    vector.SetOperatingDataRecord(Span(data), 1, nullptr);
    EXPECT_FALSE(vector.Contains(0x40007));
    // Compared through FormatRunTime, which leaves the exact form of the text to that function.
    EXPECT_EQ(vector.GetString(0x40001, "value"), SPF::FormatRunTime(3 * 3600 + 4 * 60 + 5));
    EXPECT_EQ(vector.GetULong(0x40003, "value"), 17u);
    // This value is divided by 1000 on its way in, 2500 to 2.5, while 0x40007 below keeps its 750
    // as sent.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x40006, "value"), 2.5);
    vector.SetOperatingDataRecord(Span(data), 2, nullptr);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x40007, "value"), 750.0);

    Bytes inputs(16, 0);
    PutF32(inputs, 8, 4.0f);
    PutF32(inputs, 12, 5.0f);
    vector.SetAnalogInputRecord(Span(inputs), 1, 0, nullptr);
    EXPECT_FALSE(vector.Contains(0x90004));
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x90003, "value"), 4.0);
    vector.SetAnalogInputRecord(Span(inputs), 2, 0, nullptr);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x90004, "value"), 5.0);
    // Board type 1 has no second and third input.
    KestroParameterObjectVector one;
    // Needs a vector of its own, since the fixture's vector already holds 0x90003 from the calls
    // above.
    one.SetAnalogInputRecord(Span(inputs), 2, 1, nullptr);
    EXPECT_TRUE(one.Contains(0x90001));
    EXPECT_FALSE(one.Contains(0x90002));
    EXPECT_FALSE(one.Contains(0x90003));
}

TEST_F(DeviceRecords, RawAnalogInputsAreScaledIntoTheirProcessInput) {
    struct Case {
        // Compared with the raw input, not with the result. A raw 2.0 below the limit 4.0 gives 0.
        // With the limit 0.0 it passes and becomes 2.0 * 0.5 - 2.0 = -1.0, although that result is
        // itself below the limit.
        double limitLo;
        double expected;
    } cases[] = {{4.0, 0.0}, {0.0, -1.0}};
    for (const Case& c : cases) {
        KestroParameterObjectVector v;
        v.CreateWithProperty(0x60090, "phys slop", mv::Value(3.0));
        v.CreateWithProperty(0x90005, "phys slop", mv::Value(0.5));
        v.SetProperty(0x90005, "phys yintercept", mv::Value(-2.0));
        v.SetProperty(0x90005, "limit_lo", mv::Value(c.limitLo));
        // True means that a process input was set too: 0x60090 feeds 0x90005. The input's own
        // value is 2.0 * 3.0 = 6.0, but the process input is worked out from the raw 2.0 with its
        // own slope and intercept.
        EXPECT_TRUE(v.SetScaledActualValue(2.0, 0x60090, nullptr));
        EXPECT_DOUBLE_EQ(v.GetDouble(0x60090, "unscaled_value"), 2.0);
        EXPECT_DOUBLE_EQ(v.GetDouble(0x60090, "value"), 6.0);
        EXPECT_DOUBLE_EQ(v.GetDouble(0x90005, "value"), c.expected);
    }
    // Without a slope only the raw value is kept.
    EXPECT_FALSE(vector.SetScaledActualValue(2.0, 0x60091, nullptr));
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x60091, "unscaled_value"), 2.0);
    EXPECT_FALSE(vector.HasProperty(0x60091, "value"));
    EXPECT_FALSE(vector.Contains(0x90006));
    // Another input is scaled but feeds no process input.
    vector.CreateWithProperty(0x90001, "phys slop", mv::Value(2.0));
    // The input itself is scaled, 1.5 * 2.0 = 3.0 with no intercept set, yet the result is false.
    // The return value tells about the process input and not about the scaling.
    EXPECT_FALSE(vector.SetScaledActualValue(1.5, 0x90001, nullptr));
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x90001, "value"), 3.0);
}

TEST_F(DeviceRecords, IdentificationTexts) {
    Bytes id(32, 0);
    id[0] = 0x12, id[1] = 0x34;  // hardware 12.34
    id[2] = 0x03, id[3] = 0x70;  // firmware 03.70
    id[4] = 0xB1, id[5] = 0x02;  // boot loader with a variant letter
    id[6] = 0x05;
    id[7] = 0x10, id[8] = 0x20, id[9] = 0x30, id[10] = 0x40;
    id[28] = 2;
    // Year and day are coded as decimal digits, one to each half byte: 0x20 and 0x24 read as 2024,
    // and 0x17 as 17, not 23.
    id[29] = 0x20, id[30] = 0x24, id[31] = 0x17;
    vector.SetIdentificationRecord(Span(id), nullptr);
    EXPECT_EQ(vector.GetString(0x50001, "value"), "12.34");
    EXPECT_EQ(vector.GetString(0x50002, "value"), "03.70");
    // Halves above 9 are kept as lower-case hexadecimal letters here, whereas SetVersionRecord
    // writes them as X.
    EXPECT_EQ(vector.GetString(0x50003, "value"), "b1.02");
    EXPECT_EQ(vector.GetString(0x50004, "value"), "05");
    EXPECT_EQ(vector.GetString(0x50005, "value"), "10203040");
    // Comes from the 2 in byte 28. SetVersionRecord reads this text back later to decide how it
    // writes 0xC0003.
    EXPECT_EQ(vector.GetString(0x5000C, "value"), "MP");
    EXPECT_EQ(vector.GetULong(0x50008, "value"), 2024u);
    EXPECT_EQ(vector.GetULong(0x50009, "value"), 17u);
    EXPECT_TRUE(vector.Contains(0x50006));
    EXPECT_TRUE(vector.Contains(0x5000B));
}

TEST_F(DeviceRecords, VersionTextsOfTheThreeProcessors) {
    Bytes record(40, 0);
    // The minor number comes first in this record, the other way round from the identification
    // record.
    record[0] = 0x04, record[1] = 0x03;    // 03.04
    record[24] = 0x10, record[25] = 0xFF;  // XX.10: the first X becomes C
    record[8] = 0xB2, record[9] = 0x03;
    vector.SetVersionRecord(Span(record), nullptr);
    EXPECT_EQ(vector.GetString(0xC0001, "value"), "03.04");
    EXPECT_EQ(vector.GetString(0xC0002, "value"), "CX.10");
    // 0xB2 has a high half above 9, which is written as X. Only 0xC0002 has its first X turned
    // into C.
    EXPECT_EQ(vector.GetString(0xC0003, "value"), "03.X2");
    // An MP drive names the board variant by the high nibble.
    vector.SetStringValue(0x5000C, "MP", nullptr);
    vector.SetVersionRecord(Span(record), nullptr);
    EXPECT_EQ(vector.GetString(0xC0003, "value"), "B2");
    // Another high nibble names no variant: the prefix goes all the same.
    record[8] = 0x5B;
    vector.SetVersionRecord(Span(record), nullptr);
    // 0x5B reads as 03.5X, and the X in it is enough for the prefix 03. to be dropped.
    EXPECT_EQ(vector.GetString(0xC0003, "value"), "5X");
    // Without an X the text stays whole.
    record[8] = 0x52;
    vector.SetVersionRecord(Span(record), nullptr);
    EXPECT_EQ(vector.GetString(0xC0003, "value"), "03.52");
}

TEST_F(DeviceRecords, ErrorCountersAndErrorHistory) {
    // 64 counters of 16 bits, low byte first. The largest, 163, still fits into one byte, so the
    // high bytes can stay 0.
    Bytes words(128, 0);
    for (size_t i = 0; i < 64; ++i)
        words[2 * i] = static_cast<uint8_t>(100 + i);
    vector.SetHistogramRecord(Span(words), nullptr);
    // Word 0 gets no object. Word n becomes index n with the count 100 + n, and its value is n -
    // 1: index 63 has the value 62 and the count 163.
    EXPECT_EQ(vector.GetCount(), 63u);
    EXPECT_EQ(vector.GetULong(0x130001, "value"), 0u);
    EXPECT_EQ(vector.GetULong(0x130001, "count"), 101u);
    EXPECT_EQ(vector.GetProperties(0x13003F).GetType("count"), mv::TypeUInt16);
    EXPECT_EQ(vector.GetULong(0x13003F, "value"), 62u);
    EXPECT_EQ(vector.GetULong(0x13003F, "count"), 163u);

    Bytes entry(64, 0);
    PutU32(entry, 0, 21);
    PutU32(entry, 4, 3600);
    PutU32(entry, 8, 1);
    // The twelve floats fill bytes 12 to 59 between the three leading words and the last one, 12 +
    // 48 + 4 = 64. The first is the temperature with 10 and the last the torque with 21.
    for (size_t i = 0; i < 12; ++i)
        PutF32(entry, 12 + 4 * i, 10.0f + i);
    PutU32(entry, 60, 1);
    // The id names the entry, and all fields become properties of that single object instead of
    // objects of their own.
    EXPECT_EQ(vector.SetErrorHistoryRecord(0xB0004, Span(entry), &observer), SPF::Success);
    EXPECT_EQ(vector.GetULong(0xB0004, "value"), 21u);
    EXPECT_EQ(vector.GetULong(0xB0004, "time_stamp"), 3600u);
    EXPECT_EQ(vector.GetULong(0xB0004, "visible_to_customer"), 1u);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0xB0004, "igbt_temp"), 10.0);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0xB0004, "torque"), 21.0);
}

TEST_F(DeviceRecords, LookupTableAndPulseMapEntriesAreWritableFromTheUserLevel) {
    Bytes header(32, 0);
    PutU32(header, 0, 7);
    // 16-bit fields with the low byte first; their high bytes stay 0 from the constructor.
    header[4] = 200, header[6] = 100;
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: written in one piece, the 1 would become part of \xB1. The seven bytes are followed
    // by zeros, which end the text.
    std::memcpy(header.data() + 16,
                "Pump \xB1"
                "1",
                7);
    vector.SetLookupTableHeader(Span(header), nullptr);
    EXPECT_EQ(vector.GetULong(0x180001, "value"), 7u);
    EXPECT_EQ(vector.GetProperties(0x180002).GetType("value"), mv::TypeULong);
    EXPECT_EQ(vector.GetULong(0x180003, "value"), 100u);
    // Byte 0xB1 is the plus-minus sign in Latin-1, so the text is converted and not taken as
    // UTF-8.
    EXPECT_EQ(vector.GetString(0x180006, "value"), wxString::FromUTF8("Pump ±1"));
    EXPECT_EQ(vector.GetProperties(0x180006).GetType("pwl_wr"), mv::TypeUInt8);
    EXPECT_EQ(vector.GetLong(0x180006, "pwl_wr"), 2);

    // Long enough for every block read here: the second list starts at byte 1288 and has 256
    // words, 1288 + 1024 = 2312.
    Bytes body(2312, 0);
    // The eight row values start at byte 8, behind the two coefficients of 4 bytes each.
    for (size_t i = 0; i < 8; ++i)
        PutF32(body, 8 + 4 * i, 0.5f + i);
    for (size_t i = 0; i < 256; ++i)
        PutU32(body, 1288 + 4 * i, 1000 + i);
    // Row 2 (read key 20 or any index of its ten) fills 21 to 28.
    vector.SetLookupTableBlock(0x190017, Span(body), nullptr);
    // The call names index 0x17, and the first value lands one above it at 0x18, the eighth at
    // 0x1F. Index 0x20 must stay free.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x190018, "value"), 0.5);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x19001F, "value"), 7.5);
    EXPECT_FALSE(vector.Contains(0x190020));
    vector.SetLookupTableBlock(0x190190, Span(body), nullptr);
    // The entries again start one above the index asked for, so 256 of them run from 0x191 to
    // 0x290, holding 1000 to 1255.
    EXPECT_EQ(vector.GetULong(0x190191, "value"), 1000u);
    EXPECT_EQ(vector.GetULong(0x190290, "value"), 1255u);
    EXPECT_EQ(vector.GetLong(0x190290, "pwl_wr"), 2);

    Bytes pulses(2228, 0);
    // The last of 557 words. Word n goes to index n + 1, so word 556 lands at 0x22D, and nothing
    // may follow it.
    PutU32(pulses, 2224, 0xDEADBEEF);
    vector.SetPulseMap(0x1C0000, Span(pulses), nullptr);
    EXPECT_EQ(vector.GetULong(0x1C022D, "value"), 0xDEADBEEFu);
    EXPECT_FALSE(vector.Contains(0x1C022E));
}

TEST_F(DeviceRecords, UtilisationBalancesTheLowestClassAgainstTheRunTime) {
    struct Case {
        uint32_t w0;
        uint32_t lowest;
    } cases[] = {{5000, 1600}, {10000, 0}};
    for (const Case& c : cases) {
        KestroParameterObjectVector v;
        // The run time is read back from this text as 3600 seconds, so it has to be set before the
        // utilisation record.
        v.SetStringValue(0x40002, "1:00:00", nullptr);
        Bytes record(148, 0);
        // The lowest class is the run time less what the first word leaves after the next two:
        // 3600 - (5000 - 2000 - 1000) = 1600. With 10000 the difference is 7000, more than the run
        // time, and the result stays at 0 instead of going below it.
        const uint32_t w[9] = {c.w0, 2000, 1000, 3000, 500, 400, 7200, 55, 66};
        for (size_t i = 0; i < 9; ++i)
            PutU32(record, 4 * i, w[i]);
        EXPECT_EQ(v.SetUtilisationRecord(0x1E000A, Span(record), nullptr), SPF::Success);
        EXPECT_EQ(v.GetULong(0x1E000B, "value"), c.lowest);
        // The second balance works the same way with words 3 to 5: 3000 - 500 - 400 = 2100.
        EXPECT_EQ(v.GetULong(0x1E000F, "value"), 3600u - 2100u);
        EXPECT_EQ(v.GetULong(0x1E000C, "value"), c.w0);
        EXPECT_EQ(v.GetULong(0x1E0012, "value"), 400u);
        EXPECT_EQ(v.GetString(0x1E0013, "value"), SPF::FormatRunTime(7200));
        EXPECT_EQ(v.GetULong(0x1E0015, "value"), 66u);
        // Index 0x14 has no record of its own, as the test of the foreign ids shows, so this
        // property names the record that has to be requested for it.
        EXPECT_EQ(v.GetULong(0x1E0014, "request_ids"), 0x1E000Au);
    }
    // Without a run time the balance is 0.
    Bytes record(148, 0);
    // First and last word of the two load blocks, which take up bytes 36 to 91 and 92 to 147. The
    // setters are given the whole record and not just their block.
    PutU32(record, 36, 11);
    PutU32(record, 88, 22);
    PutU32(record, 92, 33);
    PutU32(record, 144, 44);
    vector.SetUtilisationRecord(0x1E000A, Span(record), nullptr);
    EXPECT_EQ(vector.GetULong(0x1E000B, "value"), 0u);
    vector.SetUtilisationRecord(0x1E001E, Span(record), nullptr);
    vector.SetUtilisationRecord(0x1E0032, Span(record), nullptr);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x1E001F, "value"), 11.0);
    // The record holds whole numbers, but they are stored as double.
    EXPECT_EQ(vector.GetProperties(0x1E001F).GetType("value"), mv::TypeDouble);
    // Bytes 36 and 88 are 13 words apart and their ids 16, so the indexes within a block have gaps
    // and can't be worked out from the offset alone.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x1E002F, "value"), 22.0);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x1E0033, "value"), 33.0);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x1E0043, "value"), 44.0);
}

TEST_F(DeviceRecords, MultiPumpBlock) {
    const Bytes record = Counting(124);
    vector.SetGroup32Record(0x200000, Span(record), nullptr);
    uint32_t word = 0;
    // Copied instead of cast, since the byte buffer needn't be aligned for a 32-bit read.
    std::memcpy(&word, record.data() + 20, 4);
    EXPECT_EQ(vector.GetULong(0x200006, "value"), word);
    // From here single bytes are taken. Their ids have gaps: bytes 24 and 35 are 11 apart, but
    // 0x0B and 0x1A are 15 apart. That is why several places are sampled.
    EXPECT_EQ(vector.GetULong(0x20000B, "value"), record[24]);
    EXPECT_EQ(vector.GetULong(0x20001A, "value"), record[35]);
    EXPECT_EQ(vector.GetULong(0x200024, "value"), record[41]);
    EXPECT_EQ(vector.GetULong(0x20002A, "value"), record[43]);
    EXPECT_EQ(vector.GetULong(0x200038, "value"), record[49]);
    std::memcpy(&word, record.data() + 52, 4);
    EXPECT_EQ(vector.GetULong(0x20003D, "value"), word);
    std::memcpy(&word, record.data() + 96, 4);
    EXPECT_EQ(vector.GetULong(0x20004C, "value"), word);
    float f = 0;
    std::memcpy(&f, record.data() + 120, 4);
    // A float widens to double without loss, so the comparison is exact. It does need bytes that
    // don't form a NaN, which would equal nothing; here they are 73, 80, 87 and 94.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x200056, "value"), f);
    // The total catches an object too many or too few among those that aren't sampled above.
    EXPECT_EQ(vector.GetCount(), 6u * 8 + 2);
}

TEST_F(DeviceRecords, TheSecondProcessorsValuesBecomeCompareValues) {
    // Sixteen 16-bit indexes in the first 32 bytes and sixteen floats after them, 32 + 64 = 96.
    // Float n belongs to index n.
    Bytes record(96, 0);
    const uint16_t indexes[] = {5, 0x101, 0x500};
    std::memcpy(record.data(), indexes, sizeof indexes);
    PutF32(record, 32, 12.5f);
    PutF32(record, 36, -1.0f);
    PutF32(record, 40, 3.0f);
    vector.SetSecondProcessorCompare(0x210000, Span(record), nullptr);
    EXPECT_EQ(vector.GetULong(0x210001, "value"), 5u);
    // Objects 1 to 16 hold the indexes and those from 17, 0x11, the values.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x210011, "value"), 12.5);
    EXPECT_EQ(vector.GetLong(0x210011, "pwl_wr"), 2);
    // Index 5 is turned into the parameter id 0x20005, and the value is filed there under both
    // compare properties.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20005, "compare_value"), 12.5);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20005, "compare_value_2"), 12.5);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20101, "compare_value"), -1.0);
    // An index past the parameters names none; the other thirteen name
    // parameter 0.
    EXPECT_EQ(vector.GetULong(0x210003, "value"), 0x500u);
    // An index without a parameter must not end up in an object with the id 0.
    EXPECT_FALSE(vector.Contains(0));
    // The default 9.0 shows that the 0.0 was really stored and isn't just a missing property.
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20000, "compare_value", 9.0), 0.0);

    Bytes second(12, 0);
    PutU32(second, 0, 77);
    PutF32(second, 8, 0.25f);
    vector.SetSecondProcessorRecord(0x1B0001, Span(second), nullptr);
    EXPECT_EQ(vector.GetULong(0x1B0001, "value"), 77u);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x1B0003, "value"), 0.25);
    EXPECT_EQ(vector.GetLong(0x1B0003, "pwl_wr"), 2);
}

TEST_F(DeviceRecords, StampedValuesCarryTheirTimeAndAreAlwaysReported) {
    // Taken before the first setter runs, so it is a lower bound for the time stamp.
    const uint64_t before = static_cast<uint64_t>(wxGetUTCTimeMillis().GetValue());
    vector.SetDoubleValueStamped(0x60049, 35.0, &observer);
    vector.SetUIntValueStamped(0x70058, 3, &observer);
    EXPECT_EQ(vector.GetProperties(0x60049).GetType("timestamp"), mv::TypeUInt64);
    // A missing stamp would read as 0 and fail the first comparison below.
    const uint64_t stamp = vector.GetValue(0x70058, "timestamp", mv::Value()).GetUInt64(0);
    EXPECT_GE(stamp, before);
    // One minute in milliseconds as a margin for slow machines; a stamp in another unit or in
    // local time would mostly fall outside.
    EXPECT_LT(stamp, before + 60000);
    EXPECT_EQ(observer.ids, (mvx::IdList{0x60049, 0x70058}));
    // The same value again is still news for the views.
    mvx::ModifiedOrCreatedCollector again;
    // A new collector shows only this second call.
    vector.SetUIntValueStamped(0x70058, 3, &again);
    EXPECT_EQ(again.ids, (mvx::IdList{0x70058}));
    EXPECT_EQ(vector.GetProperties(0x70058).GetType("value"), mv::TypeULong);
}

TEST_F(DeviceRecords, MainsVoltagesAndTheExtraInputs) {
    Bytes voltages(12, 0);
    PutF32(voltages, 0, 400.0f);
    PutF32(voltages, 8, 398.0f);
    vector.SetGroup10Record(Span(voltages), &observer);
    // The values are set from the highest id down, and the collector keeps that order.
    EXPECT_EQ(observer.ids, (mvx::IdList{0xA0003, 0xA0002, 0xA0001}));
    EXPECT_DOUBLE_EQ(vector.GetDouble(0xA0003, "value"), 398.0);

    // As a word with the low byte first, only bit 17 is set. Index n takes bit n - 1, so 0x12,
    // decimal 18, is on and 0x11 is off.
    const Bytes inputs{0, 0, 0x02, 0};
    vector.SetExtraIoRecord(Span(inputs), 2, nullptr);
    // The second argument decides whether these inputs exist: with 2 they aren't created, with 3
    // they are, from the same bytes.
    EXPECT_FALSE(vector.Contains(0x150011));
    vector.SetExtraIoRecord(Span(inputs), 3, nullptr);
    // Read with the default true, so a false can only come from a stored value.
    EXPECT_FALSE(vector.GetBool(0x150011, "value", true));
    EXPECT_TRUE(vector.GetBool(0x150012, "value"));
}

}  // namespace
