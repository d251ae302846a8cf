/*
 * Checks the display texts made from a value and the settings in a PropertyMap. Most tests fill a
 * map with named properties and pass it to ValueDisplayText next to a value: integers, reals, then
 * choice lists and value tables. PropertyDisplayText instead takes the value from the same map as
 * the settings. The last test also builds a DisplayFormat directly and looks at the fields it
 * read.
 */
#include "files/displayformat.h"

#include "core/propertymap.h"
#include "core/value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// With no settings, 1234567.5 is rounded to a whole number, while a short value such as 2.5 in the
// next test keeps its fraction. NaN gives an empty text.
TEST(DisplayFormat, EmptyListGivesPlainTexts) {
    const PropertyMap none;
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(-42)), none), "-42");
    EXPECT_EQ(ValueDisplayText(mv::Value(true), none), "1");
    EXPECT_EQ(ValueDisplayText(mv::Value(false), none), "0");
    EXPECT_EQ(ValueDisplayText(mv::Value(1234567.5), none), "1234568");
    EXPECT_EQ(ValueDisplayText(mv::Value(kNaN), none), "");
    EXPECT_EQ(ValueDisplayText(mv::Value(wxString("text")), none), "text");
}

TEST(DisplayFormat, IntegersInHexAndWithUnit) {
    PropertyMap p;
    p.Set("display int as hex", true);
    // The precision is the least number of hex digits: 4 pads FF to 00FF, and -1 further down adds
    // no zeros.
    p.Set("display int precision", int32_t(4));
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(255)), p), "00FFH");
    p.Set("display int precision", int32_t(-1));
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(255)), p), "FFH");
    // A negative number shows its 32-bit two's complement pattern.
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(-1)), p), "FFFFFFFFH");
    EXPECT_EQ(ValueDisplayText(mv::Value(int64_t(255)), p), "255");  // only 32-bit kinds
    p.Set("display hex base prefix", "0x");
    p.Set("display hex base suffix", "");
    EXPECT_EQ(ValueDisplayText(mv::Value(uint32_t(4096)), p), "0x1000");

    PropertyMap u;
    u.Set("display int unit", true);
    u.Set("unit", "rpm");
    u.Set("display unit prefix", " ");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(1500)), u), "1500 rpm");
    // This switch affects integers alone; the real number below still gets its unit.
    u.Set("display int unit", false);
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(1500)), u), "1500");
    EXPECT_EQ(ValueDisplayText(mv::Value(2.5), u), "2.5 rpm");
}

TEST(DisplayFormat, RealNumbers) {
    PropertyMap p;
    p.Set("prec", int32_t(2));
    p.Set("unit", "V");
    EXPECT_EQ(ValueDisplayText(mv::Value(3.14159), p), "3.14V");
    PropertyMap g;
    g.Set("prec", int32_t(-1));
    g.Set("display group separator", " ");
    // Precision -1 gives the same digits as no precision at all, here grouped in threes from the
    // right.
    EXPECT_EQ(ValueDisplayText(mv::Value(1234567.5), g), "1 234 568");
    PropertyMap d;
    // A unit starting with a digit is put in brackets, as 5.02A would read as a different number.
    d.Set("unit", "2A");
    d.Set("prec", int32_t(1));
    EXPECT_EQ(ValueDisplayText(mv::Value(5.0), d), "5.0[2A]");
    PropertyMap n;
    n.Set("display NAN text", "---");
    EXPECT_EQ(ValueDisplayText(mv::Value(kNaN), n), "---");
    n.Set("unit", "A");
    EXPECT_EQ(ValueDisplayText(mv::Value(kNaN), n), "---A");
}

TEST(DisplayFormat, ChoiceListAndValueTable) {
    PropertyMap c;
    // Values are zero-based positions in the list, and the quoted comma does not split the third
    // entry. A position outside the list gives an empty text.
    c.Set("choice_list", "off,on,\"auto, slow\"");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(2)), c), "auto, slow");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(0)), c), "off");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(3)), c), "");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(-1)), c), "");

    PropertyMap t;
    // The character 0x1F divides the entries, and a colon divides number and text. A number
    // without an entry shows as the number and a colon.
    t.Set("value_table", wxString("0:Off") + wxChar(0x1F) + "1:On");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(1)), t), "1: On");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(7)), t), "7:");
    // The template "$" leaves the text alone, without the number in front.
    t.Set("value_table_generate_template", "$");
    EXPECT_EQ(ValueDisplayText(mv::Value(int32_t(0)), t), "Off");
    t.Set("choice_list", "a,b");  // the value table comes first
    EXPECT_EQ(PropertyDisplayText(t, "absent"), "Off");  // the null value reads as 0
}

TEST(DisplayFormat, ReadsPropertiesOfTheList) {
    PropertyMap p;
    p.Set("prec", int32_t(3));
    p.Set("display double width", int32_t(8));
    p.Set("display time format", "%Y");
    p.Set("value", 1.5);
    const DisplayFormat f(p);
    EXPECT_EQ(f.precision, 3);
    EXPECT_EQ(f.doubleWidth, 8);
    EXPECT_EQ(f.hexSuffix, "H");
    // "1.500" has five characters, so width 8 puts three spaces before it.
    EXPECT_EQ(f.FormatDouble(1.5), "   1.500");
    EXPECT_EQ(f.FormatTime(wxDateTime(1, wxDateTime::Jan, 2024)), "2024");
    EXPECT_EQ(PropertyDisplayText(p, "value"), "   1.500");
}

}  // namespace
