/*
 * Checks the syntax checkers, which judge a whole text with IsTextValid and a single typed
 * character with IsCharAllowed, and ParseTimeText, which turns a time text into a wxDateTime. Most
 * tests walk a table of cases; for the number checkers, Make turns a Kind into the checker and
 * Name supplies the word for the failure message. The character test is the looser of the two,
 * since it cannot know what will follow. The time checker takes flags that decide which parts a
 * text may have.
 */
#include "gui/syntaxchecker.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>

#include <memory>

namespace {

using namespace mvx;

// The order matters: Name uses the value as an index into its table, so a new kind needs an entry
// at the same place there and a case in Make.
enum Kind { Base, Hex, Dbl, Dec, UDec, Int, UInt, HexSuffix };

// The checker is returned through the base class, so the tests reach each kind by its virtual
// methods.
std::unique_ptr<SyntaxChecker> Make(Kind kind) {
    switch (kind) {
    case Base: return std::make_unique<SyntaxChecker>();
    case Hex: return std::make_unique<SyntaxCheckerHex>();
    case Dbl: return std::make_unique<SyntaxCheckerDouble>();
    case Dec: return std::make_unique<SyntaxCheckerDecimal>();
    case UDec: return std::make_unique<SyntaxCheckerUnsignedDecimal>();
    case Int: return std::make_unique<SyntaxCheckerInt>();
    case UInt: return std::make_unique<SyntaxCheckerUnsignedInt>();
    case HexSuffix: return std::make_unique<SyntaxCheckerHexSuffix>();
    }
    return nullptr;
}

// The strings stand in the order of Kind. There is no range check, so the argument must be one of
// the enumerators.
const char* Name(Kind kind) {
    static const char* names[] = {"base", "hex", "double", "decimal", "unsigned decimal", "int", "unsigned int",
                                  "hex with suffix"};
    return names[kind];
}

struct TextCase {
    Kind kind;
    const wchar_t* text;
    bool valid;
};

// Each grammar is tried at its edges. For the floating-point one, a digit on either side of the
// separator is enough ("5." and ".5"), point and comma both serve but only one may occur, and an
// exponent needs digits before and after the e. For the integers, a sign and the 0x prefix exclude
// each other: "-5" and "0x1F" pass, "-0x1F" does not.
TEST(SyntaxChecker, WholeTexts) {
    const TextCase cases[] = {
        {Base, L"", true}, {Base, L"any thing", true},
        // Hexadecimal: digits only, no sign, no prefix.
        {Hex, L"1F", true}, {Hex, L"abcdef0", true}, {Hex, L"0x1F", false}, {Hex, L"", false}, {Hex, L"-1", false},
        {Hex, L"G", false},
        // Floating point.
        {Dbl, L"5.", true}, {Dbl, L".5", true}, {Dbl, L"-1,25", true}, {Dbl, L"1e5", true}, {Dbl, L"1.e-3", true},
        {Dbl, L"+3", true}, {Dbl, L"0", true}, {Dbl, L",5E+10", true},
        {Dbl, L"+", false}, {Dbl, L".", false}, {Dbl, L"e5", false}, {Dbl, L"1e", false}, {Dbl, L"1e+", false},
        {Dbl, L"1.2.3", false}, {Dbl, L"1 ", false}, {Dbl, L"", false}, {Dbl, L"-.", false}, {Dbl, L".e5", false},
        {Dbl, L"1,2.3", false}, {Dbl, L"1e5.0", false}, {Dbl, L"inf", false},
        // Decimal integers.
        {Dec, L"+5", true}, {Dec, L"-12", true}, {Dec, L"007", true}, {Dec, L"+", false}, {Dec, L"-", false},
        {Dec, L"", false}, {Dec, L"1-", false}, {Dec, L"0x1F", false},
        {UDec, L"5", true}, {UDec, L"+5", false}, {UDec, L"-5", false}, {UDec, L"", false},
        // Integers that may be written in hexadecimal.
        {Int, L"0x1F", true}, {Int, L"0X1f", true}, {Int, L"+5", true}, {Int, L"-5", true}, {Int, L"0144", true},
        {Int, L"0x", false}, {Int, L"-0x1F", false}, {Int, L"+0x1F", false}, {Int, L"+", false}, {Int, L"1F", false},
        {Int, L"0x1G", false}, {Int, L"", false},
        {UInt, L"0x1F", true}, {UInt, L"0X1f", true}, {UInt, L"42", true}, {UInt, L"0x", false},
        {UInt, L"-0x1F", false}, {UInt, L"+0x1F", false}, {UInt, L"+5", false}, {UInt, L"", false},
        // The signed controls' hexadecimal display form.
        {HexSuffix, L"00FFh", true}, {HexSuffix, L"FFFFFFFFFFFFFFFFh", true}, {HexSuffix, L"1f", true},
        {HexSuffix, L"1FH", true}, {HexSuffix, L"h", false}, {HexSuffix, L"", false}, {HexSuffix, L"1hh", false},
        {HexSuffix, L"0x1F", false}, {HexSuffix, L"-1h", false},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Make(c.kind)->IsTextValid(c.text), c.valid) << Name(c.kind) << " '" << wxString(c.text) << "'";
}

// Characters to be tried one at a time; either string may be empty, as the refused one is for the
// base checker.
struct CharCase {
    Kind kind;
    const wchar_t* allowed;
    const wchar_t* refused;
};

// A character passes if it may occur somewhere in a valid text. The int checker takes a single 'F'
// although "1F" fails as a whole, because 'F' is needed for "0x1F".
TEST(SyntaxChecker, TypedCharacters) {
    const CharCase cases[] = {
        {Base, L"a ,x-\u00e9", L""},
        {Hex, L"0123456789abcdefABCDEF", L"gGxX+-. "},
        {Dbl, L"0123456789+,-.Ee", L"aAfFxX dD"},
        {Dec, L"0123456789+-", L"aAxX., e"},
        {UDec, L"0123456789", L"+-aAxX. "},
        {Int, L"0123456789abcdefABCDEF+-xX", L"gG. h"},
        {UInt, L"0123456789abcdefABCDEFxX", L"+-gG. "},
        {HexSuffix, L"0123456789abcdefABCDEFhH", L"+-xX. "},
    };
    for (const CharCase& c : cases) {
        auto checker = Make(c.kind);
        for (const wchar_t* p = c.allowed; *p; ++p)
            EXPECT_TRUE(checker->IsCharAllowed(*p)) << Name(c.kind) << " '" << wxString(*p) << "'";
        for (const wchar_t* p = c.refused; *p; ++p)
            EXPECT_FALSE(checker->IsCharAllowed(*p)) << Name(c.kind) << " '" << wxString(*p) << "'";
    }
}

TEST(SyntaxChecker, CloneKeepsClassAndFlags) {
    for (Kind kind : {Base, Hex, Dbl, Dec, UDec, Int, UInt, HexSuffix}) {
        auto checker = Make(kind);
        // Clone hands over a plain pointer that the caller owns, so it goes into a unique_ptr at
        // once.
        std::unique_ptr<SyntaxChecker> copy(checker->Clone());
        // Applied to a dereferenced pointer of a polymorphic class, typeid gives the class of the
        // object, so a Clone inherited from the base without an override would fail here.
        EXPECT_EQ(typeid(*copy), typeid(*checker)) << Name(kind);
    }
    SyntaxCheckerTime time(TimeSeconds);
    std::unique_ptr<SyntaxChecker> copy(time.Clone());
    auto* t = dynamic_cast<SyntaxCheckerTime*>(copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetFlags(), TimeSeconds);
    // The original is changed after the copy was made, to show that the two do not share their
    // flags.
    time.SetFlags(TimeAll);
    EXPECT_EQ(t->GetFlags(), TimeSeconds);
}

// The flags are plain integers so that a table can combine bits freely; 15 sets the lowest four.
struct TimeCase {
    int32_t flags;
    const wchar_t* text;
    bool valid;
};

// The same text is tried under different flags. With 0, "12:30" passes but "13:00", seconds and
// "pm" do not. Bit 4 admits seconds but no fraction; bit 8 alone admits both. An am or pm mark
// limits the hour to 1 to 12, so "0:30 pm" and "13:00 pm" fail even with 15. Several spaces may
// stand before the mark, but a space with no mark after it is refused.
TEST(SyntaxCheckerTime, Grammar) {
    const TimeCase cases[] = {
        {15, L"7:05", true}, {15, L"7:5", true}, {15, L"23:59:59.999", true}, {15, L"12:30pm", true},
        {15, L"12:00   AM", true}, {15, L"1:00 Pm", true},
        {15, L"24:00", false}, {15, L"0:30 pm", false}, {15, L"13:00 pm", false}, {15, L"12:30 a", false},
        {15, L"12:30 ", false}, {15, L"12:30 pmx", false}, {15, L"12:60", false}, {15, L"1:00:60", false},
        {15, L"1:00:00.1000", false}, {15, L"12", false}, {15, L"12:", false}, {15, L":30", false},
        {15, L"", false}, {15, L"1:00.5", false},
        {0, L"12:30", true}, {0, L"13:00", false}, {0, L"12:30:00", false}, {0, L"1:00 pm", false},
        {4, L"10:20:30", true}, {4, L"10:20:30.5", false},
        {8, L"10:20:30.5", true},
        {0, L"007:030", true}, {0, L"100:00", false}, {2, L"0023:00", false},
    };
    for (const TimeCase& c : cases)
        EXPECT_EQ(SyntaxCheckerTime(c.flags).IsTextValid(c.text), c.valid)
            << "flags " << c.flags << " '" << wxString(c.text) << "'";
}

TEST(SyntaxCheckerTime, TypedCharactersFollowTheFlags) {
    EXPECT_TRUE(SyntaxCheckerTime(0).IsCharAllowed(L'7'));
    EXPECT_TRUE(SyntaxCheckerTime(0).IsCharAllowed(L':'));
    EXPECT_FALSE(SyntaxCheckerTime(0).IsCharAllowed(L'.'));
    EXPECT_TRUE(SyntaxCheckerTime(TimeMilliseconds).IsCharAllowed(L'.'));
    // The letters of the mark and the space before it depend on one flag together: refused with
    // seconds and milliseconds set, allowed with TimeAmPm.
    for (wchar_t c : std::wstring(L"aApPmM ")) {
        EXPECT_FALSE(SyntaxCheckerTime(TimeSeconds | TimeMilliseconds).IsCharAllowed(c)) << wxString(c);
        EXPECT_TRUE(SyntaxCheckerTime(TimeAmPm).IsCharAllowed(c)) << wxString(c);
    }
    EXPECT_FALSE(SyntaxCheckerTime(TimeAll).IsCharAllowed(L'x'));
    EXPECT_FALSE(SyntaxCheckerTime(TimeAll).IsCharAllowed(L'\u0663'));  // an Arabic-Indic digit
}

// With a mark, the hour is turned into the 24-hour form: 12 AM becomes 0, 12:30pm stays at 12, and
// 1:05 pm becomes 1 + 12 = 13. Parts missing from the text come out as 0, and leading zeros do not
// count, so "007:030" is 7:30.
TEST(ParseTimeText, SetsTodayAtTheTime) {
    struct Case {
        int32_t flags;
        const wchar_t* text;
        int hour, minute, second, ms;
    } cases[] = {
        {15, L"23:59:59.999", 23, 59, 59, 999}, {15, L"12:00   AM", 0, 0, 0, 0}, {15, L"12:30pm", 12, 30, 0, 0},
        {15, L"1:05 pm", 13, 5, 0, 0}, {15, L"11:15 am", 11, 15, 0, 0}, {4, L"10:20:30", 10, 20, 30, 0},
        {0, L"007:030", 7, 30, 0, 0},
    };
    for (const Case& c : cases) {
        wxDateTime t;
        ASSERT_TRUE(ParseTimeText(t, c.text, c.flags)) << wxString(c.text);
        EXPECT_EQ(t.GetHour(), c.hour) << wxString(c.text);
        EXPECT_EQ(t.GetMinute(), c.minute) << wxString(c.text);
        EXPECT_EQ(t.GetSecond(), c.second) << wxString(c.text);
        EXPECT_EQ(t.GetMillisecond(), c.ms) << wxString(c.text);
        // The time passed in has no date yet, so the day must come from ParseTimeText itself.
        EXPECT_TRUE(t.IsSameDate(wxDateTime::Today())) << wxString(c.text);
    }
}

TEST(ParseTimeText, FailureLeavesTheTimeAlone) {
    // A past date with no part equal to zero, so that even a partial write would show in the
    // comparison.
    const wxDateTime before(1, wxDateTime::Feb, 2001, 3, 4, 5, 6);
    // "1:00 pm x" and "12:30:00" begin with a good time and fail later, so the result may be
    // written only after the whole text has been accepted.
    const TimeCase cases[] = {{15, L"24:00", false}, {15, L"1:00 pm x", false}, {0, L"12:30:00", false},
                              {15, L"", false}};
    for (const TimeCase& c : cases) {
        wxDateTime t = before;
        EXPECT_FALSE(ParseTimeText(t, c.text, c.flags)) << wxString(c.text);
        EXPECT_EQ(t, before) << wxString(c.text);
    }
}

}  // namespace
