// The CSV export byte for byte: UTF-16LE with its byte-order mark, the
// date and comment record, the header, one record per sample; the
// locale's decimal point, quoted when it is the separator; a failed write
// keeps the old file.

#include "scope/scopecsv.h"

#include "scoperecording.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

using scopetest::MakeRecording;

// The export as plain text, for comparing; every code unit of these
// recordings is ASCII.
std::string Narrow(const std::string& utf16) {
    std::string text;
    for (size_t i = 2; i + 1 < utf16.size(); i += 2)
        text.push_back(utf16[i]);
    return text;
}

class ScopeCsv : public ::testing::Test {
protected:
    void SetUp() override {
        // The start date is written in local time.
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string m_oldTz;
    bool m_hadTz = false;
};

TEST_F(ScopeCsv, TabSeparatedFileMatchesTheFixture) {
    scopetest::Recording r = MakeRecording(3);
    r.data->SetComment(L"after the trip");
    scopecsv::Format format;
    format.separator = "\t";
    const std::string bytes = scopecsv::MakeCsvBytes(*r.data, format);
    const std::string fixture = testenv::ReadFileBytes(KESTRO_TEST_DATA_DIR "/three_samples_tab.csv");
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(bytes, fixture) << Narrow(bytes);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(uint8_t(bytes[0]), 0xff);
    EXPECT_EQ(uint8_t(bytes[1]), 0xfe);
}

TEST_F(ScopeCsv, RecordsAndSeparators) {
    struct Case {
        const char* what;
        const char* separator;
        wxChar point;
        const char* comment;
        const char* expected;  // the text after the byte-order mark
    };
    const std::string date = wxDateTime(time_t((scopetest::kStart - 116444736000000000ull) / 10000000))
                                 .Format("%x %X")
                                 .ToStdString();
    const Case cases[] = {
        {"comma, point", ",", '.', "",
         "\r\nTimestamp,Speed [Hz],Current\r\n0.000000,1.000000,0.000000\n"},
        {"comma separator and decimal comma: every number quoted", ",", ',', "a, b",
         "\"a, b\"\r\nTimestamp,Speed [Hz],Current\r\n\"0,000000\",\"1,000000\",\"0,000000\"\n"},
        {"tab and decimal comma: nothing quoted", "\t", ',', "x",
         "x\r\nTimestamp\tSpeed [Hz]\tCurrent\r\n0,000000\t1,000000\t0,000000\n"},
    };
    for (const Case& c : cases) {
        scopetest::Recording r = MakeRecording(1);
        r.data->SetComment(c.comment);
        scopecsv::Format format;
        format.separator = c.separator;
        format.decimalPoint = c.point;
        const std::string text = Narrow(scopecsv::MakeCsvBytes(*r.data, format));
        EXPECT_EQ(text, date + c.separator + c.expected) << c.what;
    }
}

TEST_F(ScopeCsv, FailedExportSaysWhyAndKeepsTheOldFile) {
    scopetest::Recording r = MakeRecording(20000);
    const std::string path = testenv::MakeTempDir() + "/old.csv";
    ASSERT_TRUE(testenv::WriteFileBytes(path, "old export"));
    wxString error;
    EXPECT_TRUE(testenv::WithFileSizeLimit(4096, [&] {
        return !scopecsv::ExportCsv(*r.data, scopecsv::Format(), path, &error);
    }));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testenv::ReadFileBytes(path), "old export");
    ASSERT_TRUE(scopecsv::ExportCsv(*r.data, scopecsv::Format(), path, &error)) << error;
    EXPECT_EQ(testenv::ReadFileBytes(path), scopecsv::MakeCsvBytes(*r.data, scopecsv::Format()));
}

}  // namespace
