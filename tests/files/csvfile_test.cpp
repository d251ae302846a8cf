/*
 * Tests writing and reading of CSV data in files and in memory. The sequential writer is checked
 * byte for byte against UTF-16LE text with a byte order mark, and its output is then read back
 * through the text file class. Malformed files are fed to the reader, which must either refuse to
 * open them or return a definite number of records. The in-memory table is built and read with the
 * same record and field rules.
 */
#include "files/csvfile.h"
#include "files/csvtable.h"
#include "platform/textencoding.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <vector>

using mvx::CsvFileSequential;
using mvx::CsvTableSequential;
using mvx::CsvTextFile;

namespace {

class CsvFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this runs once per test and file
    // names may repeat between tests.
    std::string dir = testenv::MakeTempDir();
    wxString Path(const char* name) const { return wxString::FromUTF8(dir + "/" + name); }
    std::string Bytes(const char* name) const { return testenv::ReadFileBytes(dir + "/" + name); }
    void Put(const char* name, const std::string& bytes) const {
        ASSERT_TRUE(testenv::WriteFileBytes(dir + "/" + name, bytes));
    }
    // Adds no byte order mark; the expected strings put FF FE in front themselves.
    static std::string U16(const wxString& text) { return textenc::ToUtf16LE(text, false); }

    std::vector<std::vector<wxString>> ReadAll(const char* name, const wxString& sep = "") {
        CsvTextFile file(Path(name), sep, "\"");
        std::vector<std::vector<wxString>> records;
        // A file that does not open gives an empty list, so callers have to check the size or use
        // at().
        if (!file.Open())
            return records;
        while (!file.Eof()) {
            wxArrayString fields;
            EXPECT_TRUE(file.ReadRecord(fields));
            records.emplace_back(fields.begin(), fields.end());
        }
        return records;
    }
};

TEST_F(CsvFileTest, CreateAndCloseLeavesOnlyTheByteOrderMark) {
    CsvFileSequential file(";", "\"");
    ASSERT_TRUE(file.Create(Path("empty.csv")));
    EXPECT_TRUE(file.Close());
    // Create already writes the mark, and closing without a field adds no line end.
    EXPECT_EQ(Bytes("empty.csv"), "\xFF\xFE");
    EXPECT_FALSE(file.Close());  // not open any more
}

TEST_F(CsvFileTest, OneFieldThenCloseEndsTheRecord) {
    CsvFileSequential file(";", "\"");
    ASSERT_TRUE(file.Create(Path("one.csv")));
    EXPECT_TRUE(file.WriteField("x"));
    EXPECT_TRUE(file.Close());
    // Close ends a record that is still open, which is where the \r\n comes from.
    EXPECT_EQ(Bytes("one.csv"), "\xFF\xFE" + U16("x\r\n"));
}

TEST_F(CsvFileTest, WritesFieldsByteForByte) {
    CsvFileSequential file(";", "\"");
    ASSERT_TRUE(file.Create(Path("rec.csv")));
    // Text that looks like a number gets a leading backslash here, while WriteField below writes
    // the same 1.5 bare. Ordinary text such as Abc needs no mark.
    EXPECT_TRUE(file.WriteTextField("1.5"));
    EXPECT_TRUE(file.WriteField("a;b"));
    EXPECT_TRUE(file.WriteField("say \"hi\""));
    EXPECT_TRUE(file.EndRecord());
    EXPECT_TRUE(file.WriteField("1.5"));
    EXPECT_TRUE(file.WriteTextField(""));
    EXPECT_TRUE(file.WriteTextField("Abc"));
    EXPECT_TRUE(file.WriteField("t\tab"));
    EXPECT_TRUE(file.WriteField("it's"));
    EXPECT_TRUE(file.WriteField("two\nlines"));
    EXPECT_TRUE(file.EndRecord());
    // a block of complete records at record start adds no further line end
    EXPECT_TRUE(file.WriteRawField("r1;x\r\nr2;y\r\n"));
    EXPECT_TRUE(file.Close());
    // Separators, both kinds of quote and line feeds cause quoting, with inner double quotes
    // doubled. A tab is written as backslash and t without quotes, and the line feed inside a
    // field stays a bare \n while records end in \r\n.
    EXPECT_EQ(Bytes("rec.csv"), "\xFF\xFE" + U16("\\1.5;\"a;b\";\"say \"\"hi\"\"\"\r\n"
                                                "1.5;;Abc;t\\tab;\"it's\";\"two\nlines\"\r\n"
                                                "r1;x\r\nr2;y\r\n"));
}

TEST_F(CsvFileTest, WrittenFileReadsBack) {
    // Each value exercises another writing rule, and the reader must undo them all, including the
    // backslash before 1.5. The last one holds a character beyond 16 bits, which takes a surrogate
    // pair in UTF-16.
    const std::vector<wxString> fields = {"plain", "1.5", "a;b", "q\"q", "tab\tin", "line\nfeed", "it's", "Ü€𝄞"};
    {
        // Close is not called: leaving the block has to finish the file before ReadAll opens it.
        CsvFileSequential file("\t", "\"");
        ASSERT_TRUE(file.Create(Path("rt.csv")));
        for (const wxString& f : fields)
            EXPECT_TRUE(file.WriteTextField(f));
        EXPECT_TRUE(file.EndRecord());
        mvx::CsvString rec;
        // Matches the file's own separator, so that x and y read back as two fields.
        rec.SetSeparator("\t");
        rec.AddField("x");
        rec.AddField("y");
        EXPECT_TRUE(file.WriteRecord(rec));
    }
    const auto records = ReadAll("rt.csv");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], fields);
    EXPECT_EQ(records[1], (std::vector<wxString>{"x", "y"}));
}

TEST_F(CsvFileTest, SequentialFileReadsNothing) {
    Put("s.csv", "a,b\n");
    // Constructing with a path opens the file for reading, yet this class hands out no records or
    // lines and rejects writes in that state.
    CsvFileSequential file(Path("s.csv"));
    EXPECT_TRUE(file.IsOpened());
    wxArrayString f;
    EXPECT_FALSE(file.ReadRecord(f));
    EXPECT_EQ(file.ReadLine(), "");
    EXPECT_FALSE(file.WriteField("x"));  // opened for reading
}

TEST_F(CsvFileTest, QuotedFieldSpanningLinesJoins) {
    // The quote is still open at the first line end, so the reader joins the next line to the
    // record: three physical lines make two records.
    Put("ml.csv", "id,\"first\nsecond\",z\nnext,row\n");
    const auto records = ReadAll("ml.csv");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], (std::vector<wxString>{"id", "first\nsecond", "z"}));
    EXPECT_EQ(records[1], (std::vector<wxString>{"next", "row"}));
}

TEST_F(CsvFileTest, BadInputGivesAReadingOrAFailure) {
    // Byte strings are split after a \x escape where a letter such as a follows, because it would
    // count as another hex digit. The surrogate case passes its length of 6 so that the zero byte
    // does not end the string. In the last case \r\n, \r\n, \n and \r each end a line, giving four
    // empty records.
    struct {
        const char* name;
        std::string bytes;
        bool opens;
        size_t records;
    } cases[] = {
        {"empty.csv", "", true, 0},
        {"bom_only.csv", "\xFF\xFE", true, 0},
        {"utf8.csv", "\xEF\xBB\xBF" "a;b\r\nc;d", true, 2},
        {"latin1_fallback.csv", "caf\xE9,b\n", true, 1},
        {"mixed_separators.csv", "a;b\nc,d\n", true, 2},
        // the last line keeps its open quote and reads as an empty field
        {"unterminated_quote.csv", "a,\"b\nc\nd", true, 1},
        {"odd_byte_count.csv", "\xFF\xFE" "a\0,\0b", false, 0},
        {"truncated_surrogate.csv", std::string("\xFF\xFE" "a\0\x34\xD8", 6), false, 0},
        {"only_line_ends.csv", "\r\n\r\n\n\r", true, 4},
    };
    for (const auto& c : cases) {
        Put(c.name, c.bytes);
        CsvTextFile file(Path(c.name));
        EXPECT_EQ(file.Open(), c.opens) << c.name;
        size_t n = 0;
        wxArrayString f;
        // A file that failed to open reports Eof at once and so counts 0; the limit of 100 stops a
        // reader that never gets to the end.
        while (!file.Eof() && n < 100) {
            file.ReadRecord(f);
            ++n;
        }
        EXPECT_EQ(n, c.records) << c.name;
    }
    EXPECT_EQ(ReadAll("unterminated_quote.csv").at(0), (std::vector<wxString>{"a", ""}));
    // The first line settles the separator as a semicolon for the whole file, so the comma in the
    // second line is ordinary text.
    EXPECT_EQ(ReadAll("mixed_separators.csv").at(1), (std::vector<wxString>{"c,d"}));
}

TEST_F(CsvFileTest, MissingFileDoesNotOpen) {
    CsvTextFile file(Path("absent.csv"));
    EXPECT_FALSE(file.Exists());
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.IsOpened());
    // Eof is true without an open file, so a read loop over it ends before its first pass.
    EXPECT_TRUE(file.Eof());
}

TEST_F(CsvFileTest, TextFileCreateRefusesAnExistingFile) {
    Put("there.csv", "x");
    CsvTextFile file;
    EXPECT_FALSE(file.Create(Path("there.csv")));
    EXPECT_TRUE(file.Create(Path("new.csv")));
    // Creating through this class leaves the file without a byte order mark, unlike the sequential
    // writer.
    EXPECT_EQ(Bytes("new.csv"), "");
}

TEST(CsvTable, BuildsAndReadsRecords) {
    CsvTableSequential table(";", "\n", "\"");
    table.AddField("a");
    table.AddField("b\nc");
    table.EndRecord();
    mvx::CsvString rec;
    rec.AddField("x;y");
    rec.AddField("z");
    table.AddField("open");
    // The record begun with "open" is ended first, so the added one starts on its own line. Its
    // x;y is quoted because the table separates with semicolons.
    table.AddRecord(rec);
    // No field is pending here, so this adds only a bare line end, the second \n at the end of the
    // text.
    table.EndRecord();
    EXPECT_EQ(table.GetText(), "a;\"b\nc\"\nopen\n\"x;y\";z\n\n");
    wxArrayString f;
    ASSERT_TRUE(table.ReadRecord(f));
    EXPECT_EQ(std::vector<wxString>(f.begin(), f.end()), (std::vector<wxString>{"a", "b\nc"}));
    ASSERT_TRUE(table.ReadRecord(f));
    EXPECT_EQ(std::vector<wxString>(f.begin(), f.end()), (std::vector<wxString>{"open"}));
    ASSERT_TRUE(table.ReadRecord(f));
    EXPECT_EQ(std::vector<wxString>(f.begin(), f.end()), (std::vector<wxString>{"x;y", "z"}));
    // The extra line end does not count as a fourth record.
    EXPECT_TRUE(table.AtEnd());
    EXPECT_FALSE(table.ReadRecord(f));
}

TEST(CsvTable, EmptyRecordSeparatorEnds) {
    CsvTableSequential table("a,b\nc", ",", "", "\"");
    wxArrayString f;
    int n = 0;
    // The limit of 10 stops a reader that would return the same text for ever; here the whole text
    // is one record, so n ends at 1.
    while (table.ReadRecord(f) && n < 10)
        ++n;
    EXPECT_EQ(n, 1);
}

}  // namespace
