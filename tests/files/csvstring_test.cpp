/*
 * Runs CsvString over short texts whose results are known. A table of lines goes through Split,
 * and separate tests cover the guess of the separator, the quoting and escaping of single fields,
 * the check for an open quote, and a whole record that is joined and read back. An empty separator
 * asks for detection from the line itself.
 */
#include "files/mvxcsvstring.h"

#include <gtest/gtest.h>

#include <vector>

using mvx::CsvString;

namespace {

// Copies the result into a vector, so that a table row can give its expected fields as a braced
// list and one EXPECT_EQ compares number, order and content together.
std::vector<wxString> Fields(const wxString& line, const wxString& sep = ",") {
    wxArrayString out;
    CsvString::Split(line, out, sep, "\"");
    return std::vector<wxString>(out.begin(), out.end());
}

struct SplitCase {
    const wchar_t* name;
    const wchar_t* line;
    const wchar_t* separator;
    std::vector<wxString> fields;
};

// gtest finds this overload through the argument type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << wxString(c.name).utf8_string(); }

class CsvSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplit, GivesTheFieldsOfTheLine) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Fields(c.line, c.separator), c.fields) << c.name;
}

// The ends of a line follow different rules: a trailing separator adds an empty field, a leading
// one adds none. Spaces before a separator go, spaces after it stay. The test names use the index
// because gtest does not accept the spaces in the case names.
INSTANTIATE_TEST_SUITE_P(
    FieldTable, CsvSplit,
    ::testing::Values(
        SplitCase{L"trailing separator", L"a,b,", L",", {"a", "b", ""}},
        SplitCase{L"leading separator consumed", L",b", L",", {"b"}},
        SplitCase{L"spaces around separators", L"a , b , c", L",", {"a", " b", " c"}},
        SplitCase{L"unclosed quote swallows the rest", L"a,\"b", L",", {"a", ""}},
        SplitCase{L"quoted separator and doubled quote", L"\"x,\"\"y\",z", L",", {"x,\"y", "z"}},
        SplitCase{L"only spaces", L"   ", L",", {""}},
        SplitCase{L"empty line", L"", L",", {}},
        SplitCase{L"two separators in a row", L"a,,b", L",", {"a", "", "b"}},
        SplitCase{L"escaped tab and line feed", L"a\\tb,c\\nd", L",", {"a\tb", "c\nd"}},
        SplitCase{L"text prefix removed", L"\\1.5,\\-x", L",", {"1.5", "-x"}},
        SplitCase{L"space before a quoted field keeps the quotes", L"a, \"b\"", L",", {"a", " \"b\""}},
        SplitCase{L"byte-order mark skipped", L"\uFEFFa;b", L";", {"a", "b"}},
        SplitCase{L"tab separated", L"Text\tApp\tKey", L"\t", {"Text", "App", "Key"}},
        SplitCase{L"detected separator", L"a;b;c", L"", {"a", "b", "c"}},
        // no comma, semicolon or tab and nothing set: the split must end
        SplitCase{L"no separator at all", L"abc def", L"", {"abc def"}},
        SplitCase{L"no separator, unclosed quote", L"ab\"c", L"", {""}},
        SplitCase{L"multi-character separator", L"a::b::c", L"::", {"a", "b", "c"}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Quoted text does not count, so "x,y";z gives the semicolon. A tab wins over a comma and a
// semicolon that stand before it. After an unclosed quote the rest does count, and there the
// semicolon wins although the comma comes first.
TEST(CsvSeparator, DetectsFromTheLine) {
    struct {
        const wchar_t* line;
        const wchar_t* expected;
    } cases[] = {
        {L"a;b,c", L";"},
        {L"a,b", L","},
        {L"a\tb", L"\t"},
        {L"plain words", L""},
        {L"\"x,y\";z", L";"},
        {L"\"x;y\" , z", L","},
        {L"a,b;c\td", L"\t"},
        {L"q ;\"x,y\",z", L";"},
        {L"\"unclosed,;", L";"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvString::DetectSeparator(c.line, "\""), wxString(c.expected)) << wxString(c.line);
}

TEST(CsvQuote, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvString::QuoteField(";", "\"", "1.5"), "1.5");
    EXPECT_EQ(CsvString::QuoteField(";", "\"", "a;b"), "\"a;b\"");
    EXPECT_EQ(CsvString::QuoteField(";", "\"", "it's"), "\"it's\"");
    EXPECT_EQ(CsvString::QuoteField(";", "\"", "a\nb"), "\"a\nb\"");
    EXPECT_EQ(CsvString::EscapeField("say \"hi\"\tnow", "\""), "say \"\"hi\"\"\\tnow");
    EXPECT_EQ(CsvString::UnescapeField("\\\\n", "\""), "\n");  // line feed first, then the prefix
}

// One quote in a,"b leaves the field open; the second one in a,"b" closes it.
TEST(CsvQuote, OpenQuoteCountsQuotesOfTheLine) {
    EXPECT_FALSE(CsvString::HasOpenQuote(" \r\n", "\""));
    EXPECT_FALSE(CsvString::HasOpenQuote("\uFEFF  ", "\""));
    EXPECT_TRUE(CsvString::HasOpenQuote("a,\"b", "\""));
    EXPECT_FALSE(CsvString::HasOpenQuote("a,\"b\"", "\""));
}

// The last field is empty, so the line ends with a comma, and reading has to turn that comma back
// into a sixth field.
TEST(CsvRecord, JoinReadsBackEqual) {
    wxArrayString in;
    for (const char* f : {"plain", "with,comma", "quote \" inside", "tab\there", "it's", ""})
        in.Add(f);
    CsvString rec(in, ",", "\"");
    const wxString line = rec.ToString();
    EXPECT_EQ(line, "plain,\"with,comma\",\"quote \"\" inside\",tab\\there,\"it's\",");
    CsvString back(line, "", "\"");
    EXPECT_EQ(back.GetSeparator(), ",");
    // Must stop the test on a mismatch, since the loop below indexes both arrays by the size of
    // the first.
    ASSERT_EQ(back.GetFields().size(), in.size());
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(back.GetFields()[i], in[i]);
}

}  // namespace
