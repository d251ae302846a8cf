// The second family's conversions between the drive's records and the
// displayed values, with the figures the drives' documentation gives.
#include "core/parameterobjectobserver.h"
#include "documents/propertynames.h"
#include "pendaro/pendarovector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Pendaro::ParameterRecord;

// The argument order is the record's word order, with the maximum before the minimum. The special
// reads further down give these six words other meanings, so there the parameter names don't
// apply.
ParameterRecord Record(int32_t value, int32_t maximum, int32_t minimum, int32_t decimals, int32_t spare = 0,
                       int32_t unit = 0) {
    return ParameterRecord{{value, maximum, minimum, decimals, spare, unit}};
}

// Each test starts with an empty vector in variant A; a test that needs variant B switches it on
// itself. Within a test the state stays, hence the Clear calls between cases.
class Vector : public ::testing::Test {
protected:
    void Apply(uint32_t id, const ParameterRecord& record) { vector.ApplyParameterRecord(id, record, &collector); }
    // NAN equals no number, so a value that is absent fails the comparison instead of passing as
    // 0.
    double Value(uint32_t id) const { return vector.GetDouble(id, prop::kValue, NAN); }
    // The preset 0xABCD makes an output that was never written stand out. A refused conversion is
    // recorded as a failure, but the test goes on with whatever is in `out`.
    uint16_t Drive(uint32_t id) {
        uint16_t out = 0xABCD;
        EXPECT_TRUE(vector.GetDriveValue(id, out)) << std::hex << id;
        return out;
    }
    // Sets the value without a record, so limits, precision and scaling factor are not filled in.
    // A test that depends on them has to set them itself.
    void SetValue(uint32_t id, const mv::Value& value) {
        vector.Create(id);
        vector.SetProperty(id, prop::kValue, value);
    }

    PendaroParameterObjectVector vector;
    mvx::ModifiedOrCreatedCollector collector;
};

TEST_F(Vector, GenericRecordsScaleByTheirDecimalsAndRoundHalfUpBack) {
    struct Case {
        bool variantB;
        ParameterRecord record;
        double value;
        double lo;
        double hi;
        int32_t prec;
        double factor;
        uint16_t drive;
    };
    // With 2 decimals the factor is 0.01: 1234 becomes 12.34, and the limits 5000 and -100 become
    // 50 and -1. On the way back -0.5 / 0.1 gives -5, which is 0xFFFB in sixteen bits.
    const Case cases[] = {
        {false, Record(1234, 5000, -100, 2), 12.34, -1.0, 50.0, 2, 0.01, 1234},
        {false, Record(1234, 5000, -100, 0), 1234, -100, 5000, 0, 1.0, 1234},
        {false, Record(-5, 100, -100, 1), -0.5, -10.0, 10.0, 1, 0.1, 0xFFFB},
        // Unit code 109 keeps a variant-B value an integer; the factor stays.
        {true, Record(1234, 5000, 0, 2, 0, 109), 1234, 0, 5000, 0, 0.01, 1234},
        {false, Record(1234, 5000, 0, 2, 0, 109), 12.34, 0.0, 50.0, 2, 0.01, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record.d[0] << " decimals " << c.record.d[3] << " B " << c.variantB);
        vector.Clear();
        // Set for each case, because the variant-B case is followed by one that needs variant A
        // again.
        vector.SetVariantB(c.variantB);
        Apply(0x20005, c.record);
        EXPECT_DOUBLE_EQ(Value(0x20005), c.value);
        EXPECT_DOUBLE_EQ(vector.GetDouble(0x20005, prop::kLimitLo), c.lo);
        EXPECT_DOUBLE_EQ(vector.GetDouble(0x20005, prop::kLimitHi), c.hi);
        EXPECT_EQ(vector.GetLong(0x20005, prop::kPrec), c.prec);
        EXPECT_DOUBLE_EQ(vector.GetDouble(0x20005, L"scalingfactor"), c.factor);
        EXPECT_EQ(vector.GetLong(0x20005, L"rawvalue"), c.record.d[0]);
        // In the unit 109 case of variant B the factor is still 0.01 while the value is already
        // 1234. Dividing would give 123400, which sixteen bits can't hold, so a value with
        // precision 0 has to go out undivided.
        EXPECT_EQ(Drive(0x20005), c.drive);
    }
}

TEST_F(Vector, DriveValuesKeepSixteenBitsAndRefuseWhatTheyCannotCarry) {
    struct Case {
        mv::Value value;
        int32_t prec;
        double factor;
        bool ok;
        uint16_t drive;
    };
    // Rounding is floor(x + 0.5): -1.2 gives -1, -0.5 gives 0 and 2.5 gives 3. The accepted range
    // is -32768 to 65535, signed and unsigned together, so 0xFFFF is the result for both -1 and
    // 65535. 6553.6 / 0.1 is 65536, one too many.
    const Case cases[] = {
        {mv::Value(0.5), 1, 1.0, true, 1},          {mv::Value(-1.2), 1, 1.0, true, 0xFFFF},
        {mv::Value(-0.5), 1, 1.0, true, 0},          {mv::Value(2.5), 1, 1.0, true, 3},
        {mv::Value(6553.5), 1, 0.1, true, 65535},    {mv::Value(6553.6), 1, 0.1, false, 0},
        {mv::Value(-3276.8), 1, 0.1, true, 0x8000},  {mv::Value(-3276.9), 1, 0.1, false, 0},
        {mv::Value(int32_t{-1}), 0, 1.0, true, 0xFFFF},  // negative integers: two's complement
        {mv::Value(int32_t{-32768}), 0, 1.0, true, 0x8000},
        {mv::Value(int32_t{70000}), 0, 1.0, false, 0},  // once sent as 4464
        {mv::Value(int32_t{65535}), 0, 1.0, true, 0xFFFF},
        {mv::Value(1.0), 1, 0.0, false, 0},  // no factor to divide by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.GetDouble() << " factor " << c.factor);
        vector.Clear();
        SetValue(0x20005, c.value);
        vector.SetProperty(0x20005, prop::kPrec, mv::Value(c.prec));
        vector.SetProperty(0x20005, L"scalingfactor", mv::Value(c.factor));
        // Preset to a value no case expects, so the refused cases also prove that the output is
        // set to 0.
        uint16_t out = 0xABCD;
        EXPECT_EQ(vector.GetDriveValue(0x20005, out), c.ok);
        EXPECT_EQ(out, c.drive);
    }
    uint16_t out = 1;
    EXPECT_FALSE(vector.GetDriveValue(0x60005, out)) << "only parameters are written";
    EXPECT_EQ(out, 0);
}

TEST_F(Vector, PackedParametersSplitIntoFieldsAndComposeBack) {
    Apply(0x2001E, Record(0x3A5C, 0xFFFF, 0, 0));
    EXPECT_FALSE(vector.Contains(0x2001E)) << "the packed id itself gets no object";
    struct Field {
        uint32_t id;
        double value;
        double hi;
    };
    // A field's id is the packed id plus 1000 for each field: parameter 30 (0x1E) gives 1030, 2030
    // and 3030. 0x3A5C splits into the low byte 0x5C, the next four bits 0xA and the top four bits
    // 0x3.
    for (const Field& f : {Field{0x20406, 0x5C, 0xFF}, Field{0x207EE, 0xA, 0xF}, Field{0x20BD6, 0x3, 0xF}}) {
        EXPECT_DOUBLE_EQ(Value(f.id), f.value) << std::hex << f.id;
        EXPECT_EQ(vector.GetLong(f.id, prop::kPrec), 0);
        EXPECT_DOUBLE_EQ(vector.GetDouble(f.id, prop::kLimitLo), 0);
        EXPECT_DOUBLE_EQ(vector.GetDouble(f.id, prop::kLimitHi), f.hi);
    }
    // The packed id has no object, so its drive value is put together from the fields: 0x5C + 0xA
    // * 0x100 + 0x3 * 0x1000 = 0x3A5C.
    EXPECT_EQ(Drive(0x2001E), 0x3A5C);
    vector.SetProperty(0x20406, prop::kValue, mv::Value(int32_t{0x11}));
    EXPECT_EQ(Drive(0x2001E), 0x3A11) << "a changed field writes the whole parameter";

    // Parameter 40 is divided differently: its second field is the top two bits, so 0xC123 gives 3
    // and 0x0123, and 3 * 0x4000 + 0x0123 leads back to 0xC123.
    Apply(0x20028, Record(0xC123, 0xFFFF, 0, 0));
    EXPECT_DOUBLE_EQ(Value(0x20410), 0x0123);
    EXPECT_DOUBLE_EQ(Value(0x207F8), 3);
    EXPECT_EQ(Drive(0x20028), 0xC123);
    // Field 2 of parameter 32 takes the whole high byte.
    Apply(0x20020, Record(0xAB12, 0xFFFF, 0, 0));
    EXPECT_DOUBLE_EQ(Value(0x207F0), 0xAB);
    EXPECT_EQ(Drive(0x20020), 0xAB12);
    vector.Remove(0x207F0);
    EXPECT_EQ(Drive(0x20020), 0x0012) << "a missing field adds nothing";

    vector.SetVariantB(true);
    // Removes the fields left from variant A, so what is found afterwards comes from the new
    // record.
    vector.Clear();
    Apply(0x2001E, Record(0x3A5C, 0xFFFF, 0, 0));
    EXPECT_DOUBLE_EQ(Value(0x2001E), 0x3A5C) << "variant B has no packed parameters";
}

TEST_F(Vector, TheSpeedFactorFollowsThePolePairs) {
    SetValue(0x20009, mv::Value(int32_t{50}));
    SetValue(0x2000A, mv::Value(int32_t{1450}));
    // 60 * 50 / 1450 is 2.07, cut to 2 pole pairs, and the factor is 1 / 2.
    EXPECT_DOUBLE_EQ(vector.GetSpeedFactor(), 0.5) << "2 pole pairs";
    Apply(0x20001, Record(3000, 24000, 0, 1));
    // The speed factor takes the place of the record's one decimal: 3000 * 0.5 is 1500, where a
    // generic record would give 300.
    EXPECT_DOUBLE_EQ(Value(0x20001), 1500);
    EXPECT_EQ(vector.GetLong(0x20001, prop::kPrec), 0);
    EXPECT_EQ(vector.GetString(0x20001, prop::kUnit), L"min\u207B\u00B9");
    EXPECT_EQ(Drive(0x20001), 3000);

    vector.SetProperty(0x2000A, prop::kValue, mv::Value(int32_t{0}));
    // With speed 0 there are no pole pairs and the factor falls back to 1/60. The value already
    // held is converted from 1500 min⁻¹ to 3000 / 60 = 50 Hz, while the drive value below has to
    // stay 3000.
    vector.RescaleAllSpeedParameters(nullptr);
    EXPECT_NEAR(Value(0x20001), 50.0, 1e-9);
    EXPECT_EQ(vector.GetLong(0x20001, prop::kPrec), 1);
    EXPECT_EQ(vector.GetString(0x20001, prop::kUnit), "Hz");
    EXPECT_EQ(Drive(0x20001), 3000);

    // A speed above 60 times the frequency gives no pole pair: Hz, no
    // division by zero.
    vector.SetProperty(0x2000A, prop::kValue, mv::Value(int32_t{4000}));
    // 60 * 50 / 4000 is 0.75, which is cut to 0 pole pairs.
    EXPECT_DOUBLE_EQ(vector.GetSpeedFactor(), 1.0 / 60.0);
    vector.SetProperty(0x2000A, prop::kValue, mv::Value(0.5));
    EXPECT_DOUBLE_EQ(vector.GetSpeedFactor(), 1.0 / 60.0) << "a fraction reads as integer 0";

    vector.SetVariantB(true);
    for (const auto& [frequency, factor] : {std::pair{150, 1.0 / 30}, {250, 1.0 / 15}, {100, 1.0 / 60}}) {
        SetValue(0x2006D, mv::Value(int32_t{frequency}));
        EXPECT_DOUBLE_EQ(vector.GetBaseSpeedFactor(), factor) << frequency;
    }
}

TEST_F(Vector, FrequencyLimitsStopAtTheFirstMissingParameter) {
    vector.SetVariantB(true);
    SetValue(0x20065, mv::Value(60.0));
    // 0x200CB, parameter 203, is left out on purpose: the limits are applied in id order and end
    // at the gap, so 204 gets none although it exists.
    for (uint32_t id : {0x200C9u, 0x200CAu, 0x200CCu})
        SetValue(id, mv::Value(1.0));
    vector.ApplyFrequencyLimits(nullptr);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x200C9, prop::kLimitLo), -60);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x200CA, prop::kLimitHi), 60);
    EXPECT_FALSE(vector.HasProperty(0x200CC, prop::kLimitHi)) << "behind the missing 203";
}

TEST_F(Vector, SpecialReadsOfVariantA) {
    Apply(0x60001, Record(1024, 0, 0, 0));
    // 4096 stands for 1000 here: 1024 * 1000 / 4096 = 250.
    EXPECT_DOUBLE_EQ(Value(0x60001), 250);
    Apply(0x60001, Record(-1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(Value(0x60001), 0);
    Apply(0x6000A, Record(5, 125, 0, 0));
    // The first word is the hours and the second the seconds within the hour: 125 s is 02:05.
    EXPECT_EQ(vector.GetString(0x6000A, prop::kValue), "5:02:05");
    Apply(0x6000D, Record(0x0712, 0x0009, 0, 0));
    // Each word holds two entries, low byte first: 0x0712 gives 0x12 and then 7, 0x0009 gives 9
    // and then 0.
    const double history[] = {0x12, 7, 9, 0};
    for (uint32_t n = 0; n < 4; ++n)
        EXPECT_DOUBLE_EQ(Value(0xB0000 + n), history[n]) << n;
    Apply(0x60BC5, Record(2, 30, 0, 0));
    // Hours and seconds again, joined into seconds: 2 * 3600 + 30 = 7230.
    EXPECT_EQ(vector.GetLong(0xB0002, prop::kTimeStamp), 7230);
    Apply(0x60015, Record(1, 2, 3, 4, 5, 6));
    EXPECT_DOUBLE_EQ(Value(0x603FD), 1);
    // Composed from the fifth, fourth and sixth words, in that order.
    EXPECT_DOUBLE_EQ(Value(0x60FB5), 5 * 4096 + 4 * 256 + 6);
    Apply(0x6001E, Record(12, 345, 6, 1, 0, 7));
    // The digits are 12, then 345 padded to four places, 6 padded to two, and 263, which is 1 *
    // 256 + 7 from the fourth and sixth words.
    EXPECT_EQ(vector.GetString(0x6001E, prop::kValue), "12034506263");
    Apply(0x6001A, Record(123, 45, 0, 3));
    // The first word is in tenths and the second is taken as it is. The 3 in the fourth word
    // doesn't act as decimals, or 123 would give 0.123.
    EXPECT_DOUBLE_EQ(Value(0x60402), 12.3);
    EXPECT_DOUBLE_EQ(Value(0x607EA), 45);
    Apply(0x20005, Record(5, 10, 0, 0));
    EXPECT_DOUBLE_EQ(Value(0x20005), 5) << "any other id is generic";
}

TEST_F(Vector, SpecialReadsOfVariantB) {
    vector.SetVariantB(true);
    Apply(0x60008, Record(4096, 0, 0, 0));
    EXPECT_DOUBLE_EQ(Value(0x60008), 1000);
    Apply(0x6004F, Record(1203, 7, 0, 0));
    // The words are hundredths, and the fraction keeps two digits: 7 becomes 0.07, not 0.7.
    EXPECT_EQ(vector.GetString(0x60437, prop::kValue), "12.03");
    EXPECT_EQ(vector.GetString(0x6081F, prop::kValue), "0.07");
    Apply(0x60049, Record(125, 0, 0, 0));
    EXPECT_EQ(vector.GetString(0x60049, prop::kValue), "02:05");
    Apply(0x60003, Record(1, 0, 0, 0));
    EXPECT_FALSE(vector.Contains(0x60003));
    Apply(0x6001A, Record(5, 6, 0, 0));
    // Unlike in variant A, the first word isn't divided by ten.
    EXPECT_DOUBLE_EQ(Value(0x60402), 5);
    EXPECT_DOUBLE_EQ(Value(0x607EA), 6);
}

TEST_F(Vector, BlockReadsFillTheirValues) {
    // Eleven words of four bytes, lowest byte first, so index 4 starts word 1 and index 32 word 8.
    uint8_t status[44] = {};
    status[0] = 2;
    status[4] = 17;
    status[8] = 0x0F;
    status[12] = 0x03;
    status[32] = 0xFF;  // -1 in word 8
    status[33] = status[34] = status[35] = 0xFF;
    vector.ApplyDriveStatus(status, &collector);
    EXPECT_EQ(vector.GetULong(0x70058, prop::kValue), 2u);
    EXPECT_EQ(vector.GetULong(0x70077, prop::kValue), 17u);
    EXPECT_TRUE(vector.GetBool(0x30103, prop::kValue));
    EXPECT_FALSE(vector.Contains(0x80101)) << "variant A";
    status[0] = 1;
    vector.ApplyDriveStatus(status, &collector);
    // Word 1 still holds 17; only word 0 went from 2 to 1, and that alone turns this value to 0.
    EXPECT_EQ(vector.GetULong(0x70077, prop::kValue), 0u);

    uint8_t info[44] = {};
    info[4] = 123;  // word 2
    info[6] = 1;    // HP
    vector.ApplyDriveInfo(info, nullptr);
    // 123 is in hundredths. The long figure is 1.23 in single precision widened to double, so
    // comparing with plain 1.23 would fail.
    EXPECT_DOUBLE_EQ(Value(0x50035), 1.2300000190734863);
    EXPECT_EQ(vector.GetString(0x50035, prop::kUnit), "HP");
    info[6] = 0;
    vector.ApplyDriveInfo(info, nullptr);
    EXPECT_EQ(vector.GetString(0x50035, prop::kUnit), "kW");
    EXPECT_EQ(vector.GetString(0x50034, prop::kValue), "115 V/115 V");
}

TEST_F(Vector, TheParameterListSetsAccessLevels) {
    // The first entry belongs to parameter 1, not 0. An entry of 0 leads to read level 2 and an
    // entry of 1 to write level 3.
    vector.ApplyParameterList({0, 1, 0}, &collector);
    EXPECT_EQ(vector.GetLong(0x20001, prop::kPwlRd), 2);
    EXPECT_EQ(vector.GetLong(0x20002, prop::kPwlWr), 3);
    EXPECT_EQ(vector.GetLong(0x20003, prop::kPwlRd), 2);
    vector.Clear();
    vector.ApplyParameterList(std::vector<int32_t>(100, 1), &collector);
    EXPECT_TRUE(vector.Contains(0x20406)) << "the fields of 30";
    EXPECT_FALSE(vector.Contains(0x2001E));
    EXPECT_FALSE(vector.Contains(0x2003D)) << "61 is beyond the list";
}

TEST_F(Vector, AddFromTemplateGivesParametersTheirDefaults) {
    EXPECT_FALSE(vector.AddFromTemplate(2, 4000, false));
    ASSERT_TRUE(vector.AddFromTemplate(2, 7, true));
    EXPECT_EQ(vector.GetLong(0x20007, prop::kPwlWr), 5);
    EXPECT_TRUE(vector.IsModified(0x20007));
    ASSERT_TRUE(vector.AddFromTemplate(6, 5, false));
    EXPECT_FALSE(vector.HasProperty(0x60005, prop::kPwlWr));
    // The second call for the same id is refused, because the first one already created the
    // object.
    EXPECT_FALSE(vector.AddFromTemplate(6, 5, false));
}

}  // namespace
