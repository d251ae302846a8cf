// The plain exports of a document, compared byte for byte with fixture
// files; an export that fails leaves the old file as it was.

#include "documents/inverterdocument.h"

#include "comm/deviceport.h"
#include "core/clocaleguard.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "documentfixture.h"
#include "platform/xmlnode.h"
#include "support/testenv.h"
#include "testdocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

// The directory macro has to be a string literal, since it is joined to "/exports/" at compile
// time.
std::string Fixture(const char* name) { return ReadFileBytes(std::string(KESTRO_TEST_DATA_DIR "/exports/") + name); }

// Runs the export as on a full disk.
bool WithFullDisk(const std::function<bool()>& run) { return testenv::WithFileSizeLimit(64, run); }

class Exports : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        dir = testenv::MakeTempDir();
    }
    void Set(uint32_t id, const mv::Value& value) {
        document.GetParameterVector()->CreateWithProperty(id, "value", value);
    }
    void DeviceInformation() {
        Set(0x5000C, mv::Value("MC/PC"));
        Set(0x5000B, mv::Value("4711-0815"));
        Set(0x50006, mv::Value("123456"));
        // Not plain ASCII, so the comparison also covers the encoding of the written file.
        Set(0x50001, mv::Value(wxString::FromUTF8("K\xc3\xbchlk\xc3\xb6rper 2")));
        Set(0xC0001, mv::Value("03.86"));
        Set(0xC0002, mv::Value("1.2.3"));  // no 0x50003: no PARAMETER line
    }
    // Five objects; the upper half of an id is its group. 0x20001 and 0x2000A are in group 2,
    // 0xE0003 in group 14, and 0x60001 and 0x50006 in neither.
    void Parameters() {
        Set(0x20001, mv::Value(1.5));
        document.GetParameterVector()->SetProperty(0x20001, "unit", mv::Value("Hz"), PropertyMap::SetOrAdd);
        Set(0x60001, mv::Value(1480.0));
        Set(0xE0003, mv::Value(int32_t(7)));
        // Holds characters that XML must escape.
        Set(0x50006, mv::Value("S & <1>"));
        Set(0x2000A, mv::Value(wxString::FromUTF8("\xc3\xa9t\xc3\xa9")));
    }
    // A finished recording of two samples of one channel.
    void Recording(int32_t state) {
        document.SetDevicePort(DevicePort::FromString(L"tcp.spf:COM1?127.0.0.1"));
        mvx::ScopeData* model = document.GetScopeModel(8, 4);
        model->SetChannelID(0, 0x60001);
        for (uint64_t i = 0; i < 2; ++i) {
            // One value per row, for the single channel: 100.0, then 200.0, with stamps 200000
            // apart.
            std::vector<double> row{100.0 * double(i + 1)};
            model->GetRawData()->AddSamplesWithStamp(row, 133000000000000000ull + i * 200000);
        }
        model->SetSampleInterval(0.02);
        // The state decides whether the export counts the recording as finished: Stopped is
        // written, Running is left out.
        document.SetScopeState(state);
    }
    std::string Path(const char* name) const { return dir + "/" + name; }
    bool ExportXml(const char* name, bool complete) {
        return document.ExportParameterXML(wxString::FromUTF8(Path(name)), complete);
    }

    TestCatalogue catalogue;
    TestDocument document{catalogue};
    std::string dir;
    // A fixed moment, so that the date line can be compared byte for byte.
    const wxDateTime when{5, wxDateTime::Mar, 2024, 14, 7, 9};
};

TEST_F(Exports, DeviceInformationIsOneTabbedLinePerItemThePartsHeld) {
    DeviceInformation();
    // "%c" as the C library's own locale writes it.
    mv::CLocaleGuard cTime(LC_TIME);
    ASSERT_TRUE(document.ExportDeviceInfo(wxString::FromUTF8(Path("info.txt")), when));
    EXPECT_EQ(ReadFileBytes(Path("info.txt")), Fixture("device_info.txt"));
}

TEST_F(Exports, AFileWithoutDeviceInformationHasTheDateAlone) {
    Set(0x20001, mv::Value(1.0));
    // The expected line has English day and month names, which depend on the C locale being in
    // force during the export.
    mv::CLocaleGuard cTime(LC_TIME);
    ASSERT_TRUE(document.ExportDeviceInfo(wxString::FromUTF8(Path("info.txt")), when));
    EXPECT_EQ(ReadFileBytes(Path("info.txt")), "DATETIME\tTue Mar  5 14:07:09 2024\r\n");
}

TEST_F(Exports, DeviceInformationReplacesAnOldUtf16File) {
    // The length is given because the text contains zero bytes; without it the string would end
    // after the first letter.
    ASSERT_TRUE(WriteFileBytes(Path("info.txt"), std::string("\xFF\xFEo\0l\0d\0\r\0\n\0", 12)));
    DeviceInformation();
    // No date is passed, so the first line cannot be predicted: only its label is compared, then
    // everything from the first line break on.
    ASSERT_TRUE(document.ExportDeviceInfo(wxString::FromUTF8(Path("info.txt"))));
    const std::string written = ReadFileBytes(Path("info.txt"));
    EXPECT_EQ(written.substr(0, 9), "DATETIME\t");
    const std::string tail = Fixture("device_info.txt").substr(Fixture("device_info.txt").find("\r\n"));
    EXPECT_EQ(written.substr(written.find("\r\n")), tail);
}

TEST_F(Exports, AFailedDeviceInformationExportKeepsTheOldFile) {
    ASSERT_TRUE(WriteFileBytes(Path("info.txt"), "old"));
    DeviceInformation();
    // The limit is 64 bytes, less than the whole export needs, so writing breaks off partway.
    EXPECT_FALSE(WithFullDisk([&] { return document.ExportDeviceInfo(wxString::FromUTF8(Path("info.txt")), when); }));
    EXPECT_EQ(ReadFileBytes(Path("info.txt")), "old");
    EXPECT_TRUE(Shown().empty());  // the caller reports
    EXPECT_FALSE(document.ExportDeviceInfo(wxString::FromUTF8(dir + "/no/folder.txt"), when));
}

TEST_F(Exports, TheParameterVariantHoldsGroups2And14AndNeverARecording) {
    Parameters();
    // A finished recording is present, so its absence from the file is due to the variant and not
    // to its state.
    Recording(mvx::ScopeData::Stopped);
    ASSERT_TRUE(ExportXml("params.xml", false));
    EXPECT_EQ(ReadFileBytes(Path("params.xml")), Fixture("parameters_only.xml"));
}

TEST_F(Exports, TheCompleteVariantHoldsEveryObjectAndAFinishedRecording) {
    Parameters();
    Recording(mvx::ScopeData::Stopped);
    ASSERT_TRUE(ExportXml("all.xml", true));
    EXPECT_EQ(ReadFileBytes(Path("all.xml")), Fixture("parameters_complete.xml"));
    // What it says it is.
    const xmlkit::XmlNode root = xmlkit::XmlNode::ParseFile(wxString::FromUTF8(Path("all.xml")), "DevParameterVector", nullptr);
    ASSERT_TRUE(root);
    EXPECT_EQ(root.GetChild("parameterlist").ChildCount("parameter"), 5);
    EXPECT_EQ(root.ChildCount("ScopeRoot"), 1);
}

TEST_F(Exports, ARecordingStillRunningIsNotExported) {
    Parameters();
    Recording(mvx::ScopeData::Running);
    ASSERT_TRUE(ExportXml("all.xml", true));
    const std::string written = ReadFileBytes(Path("all.xml"));
    EXPECT_EQ(written.find("ScopeRoot"), std::string::npos);
    // The recorded value is still listed as an ordinary object, which shows that the file was
    // written and only the recording left out.
    EXPECT_NE(written.find("#00060001"), std::string::npos);
}

TEST_F(Exports, AFailedParameterExportKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(WriteFileBytes(Path("params.xml"), std::string(50, 'o')));
    Parameters();
    EXPECT_FALSE(WithFullDisk([&] { return ExportXml("params.xml", true); }));
    EXPECT_EQ(ReadFileBytes(Path("params.xml")), std::string(50, 'o'));
    // Unlike the device information export, this one reports its failure itself, with one message
    // that names the path. Asserted, because the next line reads the first entry.
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, wxString::FromUTF8("E10202 Unable to create file '" + Path("params.xml") + "'!"));
}

}  // namespace
