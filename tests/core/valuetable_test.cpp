/*
 * Checks ValueTable from outside: integer keys with texts, held in ascending key order and
 * exchanged as key:text entries in one string. Tables are filled through Parse, the constructors
 * or the entry setters and read back mostly through ToText, so one comparison covers keys, texts
 * and order together. Each test builds its own tables and depends on no other.
 */
#include "core/valuetable.h"

#include <gtest/gtest.h>

using mv::ValueTable;

namespace {

const wxString US(1, wxChar(0x1F));

TEST(ValueTable, ParsesTheTextForm) {
    // A bad entry fails the parse, but the entries before it stay: 1:a followed by x:b leaves 1:a.
    // A lone - as text removes the key, while -- is ordinary text. The later of two equal keys
    // wins, and a key must fit in 32 signed bits.
    struct {
        wxString text;
        bool ok;
        wxString form;  // text form afterwards, parsed into an empty table
    } cases[] = {
        {"", true, ""},
        {"3:a:b", true, "3:a:b"},
        {"7:", true, "7:"},
        {"7:-", true, ""},
        {"7:--", true, "7:--"},
        {"x:1", false, ""},
        {":a", false, ""},
        {"1:a" + US + "x:b", false, "1:a"},
        {" 4:a", true, "4:a"},
        {"4 :a", false, ""},
        {"2:b" + US + "1:a", true, "1:a" + US + "2:b"},
        {"1:a" + US, true, "1:a"},
        {"1:a" + US + "1:b", true, "1:b"},
        {"-5:neg" + US + "+6:pos", true, "-5:neg" + US + "6:pos"},
        {"2147483648:big", false, ""},
        {"-2147483648:min", true, "-2147483648:min"},
        {"5", false, ""},
        {US, false, ""},
    };
    for (const auto& c : cases) {
        ValueTable t;
        EXPECT_EQ(t.Parse(c.text), c.ok) << c.text;
        EXPECT_EQ(t.HasError(), !c.ok) << c.text;
        EXPECT_EQ(ValueTable::IsValidText(c.text), c.ok) << c.text;
        EXPECT_EQ(t.ToText(), c.form) << c.text;
    }
}

TEST(ValueTable, ParseMergesAndRemoves) {
    ValueTable t("0:Off" + US + "1:On");
    // Removing key 9, which is absent, is not an error.
    EXPECT_TRUE(t.Parse("1:-" + US + "2:Auto" + US + "9:-"));
    EXPECT_EQ(t.ToText(), "0:Off" + US + "2:Auto");
    ValueTable copy = t;
    // The failed parse keeps the entries and sets the error flag, and assignment carries both
    // over.
    EXPECT_FALSE(copy.Parse("bad"));
    ValueTable assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.HasError());
    EXPECT_EQ(assigned.ToText(), t.ToText());
}

TEST(ValueTable, EntriesStayOrdered) {
    ValueTable t;
    EXPECT_TRUE(t.SetEntry(5, "five"));
    EXPECT_TRUE(t.SetEntry(-1, "minus"));
    // False means the key existed; SetEntry still replaces its text, whereas AddEntry leaves it
    // alone.
    EXPECT_FALSE(t.SetEntry(5, "FIVE"));
    EXPECT_FALSE(t.AddEntry(5, "other"));
    EXPECT_TRUE(t.AddEntry(3, "three"));
    EXPECT_EQ(t.ToText(), "-1:minus" + US + "3:three" + US + "5:FIVE");
    EXPECT_EQ(t.IndexOf(3), 1u);
    // A missing key gives 0, which is also the first entry's index.
    EXPECT_EQ(t.IndexOf(4), 0u);
    EXPECT_EQ(t.GetValue(3), 0);
    EXPECT_EQ(t.GetTextAt(3, "fb"), "fb");
    EXPECT_EQ(t.FindText(4, "fb"), "fb");
    EXPECT_TRUE(t.ContainsText("three"));
    EXPECT_FALSE(t.ContainsText("Three"));
    EXPECT_TRUE(t.RemoveEntry(3));
    EXPECT_FALSE(t.RemoveEntry(3));
    EXPECT_EQ(t.GetCount(), 2u);
}

TEST(ValueTable, RemoveOutsideAndGenerate) {
    ValueTable t("5:a" + US + "10:b" + US + "15:c" + US + "25:d");
    // Reversed bounds remove nothing.
    EXPECT_EQ(t.RemoveOutside(20, 10), 0u);
    EXPECT_EQ(t.RemoveOutside(10, 20), 2u);
    EXPECT_EQ(t.ToText(), "10:b" + US + "15:c");
    ValueTable g(2, 4);
    EXPECT_EQ(g.ToText(), "2:" + US + "3:" + US + "4:");
    // The range ends at the largest 32-bit value, where stepping past the last key would overflow.
    ValueTable top(2147483646, 2147483647);
    EXPECT_EQ(top.GetCount(), 2u);
    EXPECT_EQ(ValueTable(4, 2).GetCount(), 0u);
}

TEST(ValueTable, EntryTextThroughPattern) {
    ValueTable t("5:Fast" + US + "6:" + US + "7:Ramp_up" + US + "8:a#b");
    EXPECT_EQ(t.GetEntryText(5, ""), "5: Fast");
    EXPECT_EQ(t.GetEntryText(6, ""), "6:");
    EXPECT_EQ(t.GetEntryText(9, ""), "9:");
    EXPECT_EQ(t.GetEntryText(7, "$"), "Ramp up");
    // The # within the entry's text survives: inserted text is not expanded again.
    EXPECT_EQ(t.GetEntryText(8, "# $"), "8 a#b");
    EXPECT_EQ(t.GetEntryText(5, "#"), "5");
    wxArrayString out;
    out.Add("keep");
    t.GetEntryTexts(out, "$(#)");
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[1], "Fast(5)");
    EXPECT_EQ(out[2], "(6)");
}

TEST(ValueTable, RoundToLongHalvesAwayFromZero) {
    EXPECT_EQ(mv::RoundToLong(2.5), 3);
    EXPECT_EQ(mv::RoundToLong(-2.5), -3);
    EXPECT_EQ(mv::RoundToLong(0.4), 0);
    EXPECT_EQ(mv::RoundToLong(0.0), 0);
    EXPECT_EQ(mv::RoundToLong(1e12), 2147483647);
    EXPECT_EQ(mv::RoundToLong(-1e12), -2147483647 - 1);
}

}  // namespace
