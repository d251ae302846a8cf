// The lookup table and pulse map the parameter write sends, as a vector's
// values make them: every field at its place, zero for what the vector
// lacks.

#include "comm/driveids.h"
#include "dialogs/writeparameters.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Puts the bytes together lowest first, so 04 03 02 01 reads as 0x01020304 whatever the byte order
// of the machine running the test. The size must not exceed 4, as the shift would otherwise pass
// the width of the result.
uint32_t UInt(const uint8_t* bytes, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// Copies the bit pattern instead of casting the pointer, which would break the aliasing rules and
// could read a misaligned address.
float Float(const uint8_t* bytes) {
    const uint32_t bits = UInt(bytes, 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The ASSERT here ends only this helper: after a failed Put the calling test goes on, already
// marked as failed.
void Put(InverterParameterObjectVector& vector, uint32_t id, const mv::Value& value) {
    ASSERT_TRUE(vector.CreateWithProperty(id, prop::kValue, value));
}

TEST(LookupTableImage, EmptyVectorGivesZeroImages) {
    const InverterParameterObjectVector empty;
    const auto header = MakeLookupTableHeader(empty);
    const auto table = MakeLookupTable(empty);
    const auto map = MakePulseMap(empty);
    for (uint8_t b : header)
        EXPECT_EQ(b, 0);
    for (uint8_t b : table)
        EXPECT_EQ(b, 0);
    // 2228 bytes are 557 values of 4 bytes, matching the highest pulse map index used below, 0x22D
    // = 557.
    EXPECT_EQ(map.size(), 2228u);
    for (uint8_t b : map)
        EXPECT_EQ(b, 0);
}

TEST(LookupTableImage, FieldsSitAtTheirPlaces) {
    InverterParameterObjectVector v;
    using namespace SPF::Id;
    // Every byte within a number differs, so a swapped byte order or a field of the wrong width
    // shows up in the checks.
    Put(v, kLutTableNumber, mv::Value(uint32_t{0x01020304}));
    Put(v, kLutUniversalCount, mv::Value(uint32_t{0x0506}));
    Put(v, kLutTeravonCount, mv::Value(uint32_t{0x0708}));
    Put(v, kLutTableVersion, mv::Value(uint32_t{0x11223344}));
    Put(v, kLutFlags, mv::Value(uint32_t{0x55667788}));
    Put(v, kLutTableName, mv::Value(wxString(L"TABLE-NAME-LONGER-THAN-16")));
    // Both coefficients are exact in binary, so narrowing them from double to float loses nothing.
    Put(v, kLutCoefficient1, mv::Value(1.5));
    Put(v, kLutCoefficient2, mv::Value(-2.25));
    // Row values after the row starts (index 0 and 10 are passed over).
    for (uint32_t index : {0u, 1u, 2u, 10u, 11u})
        Put(v, SPF::ComposeNativeId(SPF::Group::kLutPart, index), mv::Value(double(index) + 0.5));
    // These three indexes are not evenly spaced in the image: 0x65 lands at offset 264 and 0x70
    // directly after it at 268, while 0x191 lands at 1288.
    Put(v, SPF::ComposeNativeId(SPF::Group::kLutPart, 0x65), mv::Value(uint32_t{7}));
    Put(v, SPF::ComposeNativeId(SPF::Group::kLutPart, 0x70), mv::Value(uint32_t{8}));
    Put(v, SPF::ComposeNativeId(SPF::Group::kLutPart, 0x191), mv::Value(uint32_t{9}));
    Put(v, SPF::ComposeNativeId(SPF::Group::kPulseMap, 1), mv::Value(uint32_t{0xA1}));
    Put(v, SPF::ComposeNativeId(SPF::Group::kPulseMap, 0x22D), mv::Value(uint32_t{0xB2}));

    const auto header = MakeLookupTableHeader(v);
    EXPECT_EQ(UInt(&header[0], 4), 0x01020304u);
    EXPECT_EQ(UInt(&header[4], 2), 0x0506u);
    EXPECT_EQ(UInt(&header[6], 2), 0x0708u);
    EXPECT_EQ(UInt(&header[8], 4), 0x11223344u);
    EXPECT_EQ(UInt(&header[12], 4), 0x55667788u);
    // The name is cut to its 16 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header[16]), 16), "TABLE-NAME-LONGE");

    const auto table = MakeLookupTable(v);
    EXPECT_FLOAT_EQ(Float(&table[0]), 1.5f);
    EXPECT_FLOAT_EQ(Float(&table[4]), -2.25f);
    EXPECT_FLOAT_EQ(Float(&table[8]), 1.5f);
    EXPECT_FLOAT_EQ(Float(&table[12]), 2.5f);
    // Offset 16 follows index 2 directly. It holds 11.5 and not 10.5, which shows that index 10
    // takes up no room.
    EXPECT_FLOAT_EQ(Float(&table[16]), 11.5f);
    EXPECT_EQ(UInt(&table[20], 4), 0u);
    EXPECT_EQ(UInt(&table[264], 4), 7u);
    EXPECT_EQ(UInt(&table[268], 4), 8u);
    EXPECT_EQ(UInt(&table[1288], 4), 9u);

    const auto map = MakePulseMap(v);
    EXPECT_EQ(UInt(&map[0], 4), 0xA1u);
    EXPECT_EQ(UInt(&map[4], 4), 0u);
    // The map counts from index 1, so index 0x22D = 557 sits at (557 - 1) * 4 = 2224, the last
    // value of the image.
    EXPECT_EQ(UInt(&map[2224], 4), 0xB2u);
}

}  // namespace
