// The EtherCAT device description: the template copied line by line with
// its marker lines replaced by the entries of the mapped parameters.

#include "documents/ethercatexport.h"

#include "core/valuetable.h"
#include "documents/kestroparameterobjectvector.h"
#include "kestrofixture.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

// The accented letter is two bytes in UTF-8, and each line ends in CR LF. The tests compare the
// output with this byte for byte.
const char kPlainCopy[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Info>\r\n\t<Name>Caf\xc3\xa9 drive</Name>\r\n</Info>\r\n";

// Joins "key:text" entries into one value table text. The separator goes between entries only, so
// there is none at the end.
wxString Table(std::initializer_list<const char*> entries) {
    wxString text;
    for (const char* entry : entries) {
        if (!text.empty())
            text += wxString(mv::ValueTable::kSeparator);
        text += wxString::FromUTF8(entry);
    }
    return text;
}

class EtherCatExport : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        output = testenv::MakeTempDir() + "/drive.xml";
        UseShippedResources();
    }
    // A mapping parameter whose value names the parameter in its slot.
    void Map(uint32_t id, double value, const wxString& names, const wxString& types) {
        vector.CreateWithProperty(id, "value", mv::Value(value));
        vector.SetProperty(id, "value_table", mv::Value(names), PropertyMap::SetOrAdd);
        vector.SetProperty(id, "ethercat_data_types", mv::Value(types), PropertyMap::SetOrAdd);
    }
    void MapTheInputs() {
        const wxString names = Table({"0:---", "2:Actual speed", "5:Torque <Nm> & \"more\"", "7:Status word"});
        // The text for 5 contains the characters that XML reserves, so the comparison with the
        // expected file covers how they are written.
        const wxString types = Table({"2:REAL", "5:UDINT", "7:UINT16"});
        Map(0x20070, 2.0, names, types);
        Map(0x20071, 3.0, names, types);  // no name: the slot stays empty
        Map(0x20072, 5.0, names, types);
        Map(0x20077, 7.0, names, types);
    }
    bool Export() { return ExportEtherCATDescription(nullptr, vector, wxString::FromUTF8(output)); }

    KestroParameterObjectVector vector;
    std::string output;
};

TEST_F(EtherCatExport, TheShippedTemplateGetsOneEntryPerNamedSlot) {
    MapTheInputs();
    Map(0x20086, 1.0, Table({"1:Speed setpoint", "4:Control word"}), Table({"1:REAL", "4:UINT16"}));
    Map(0x20089, 4.0, Table({"1:Speed setpoint", "4:Control word"}), Table({"1:REAL", "4:UINT16"}));
    ASSERT_TRUE(Export());
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(ReadFileBytes(output), ReadFileBytes(KESTRO_TEST_DATA_DIR "/exports/ethercat_mapped.xml"));
}

TEST_F(EtherCatExport, ATemplateWithoutMarkersIsCopiedAsUtf8WithCrLf) {
    UseResources("ethercat_template_without_markers");
    // The parameters are mapped although the template has no place for them: none of their entries
    // may show up in the copy.
    MapTheInputs();
    ASSERT_TRUE(Export());
    EXPECT_EQ(ReadFileBytes(output), kPlainCopy);
}

TEST_F(EtherCatExport, AnExistingFileIsReplaced) {
    // The old content is much longer than the new, so a file that was overwritten without being
    // cut would show a tail of x.
    ASSERT_TRUE(WriteFileBytes(output, std::string(5000, 'x')));
    UseResources("ethercat_template_without_markers");
    ASSERT_TRUE(Export());
    EXPECT_EQ(ReadFileBytes(output), kPlainCopy);
}

TEST_F(EtherCatExport, AMissingTemplateIsReported) {
    UseResources("no_such_folder");
    EXPECT_FALSE(Export());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E1402 EtherCAT template file '" KESTRO_TEST_DATA_DIR
                                  "/no_such_folder/EtherCatTemplate.xml' is missing!");
    EXPECT_EQ(ReadFileBytes(output), "");
}

// The old file stays as it was whatever stops the export.
TEST_F(EtherCatExport, ANamedSlotWithoutDataTypeStopsTheExportAndKeepsTheOldFile) {
    ASSERT_TRUE(WriteFileBytes(output, "old description"));
    MapTheInputs();
    // The new type table has no entry for 2, while 0x20070 still holds 2 and finds a name for it.
    // The message gives the lower half of the id: 0x70 is 112.
    vector.SetProperty(0x20070, "ethercat_data_types", mv::Value(Table({"5:UDINT"})));
    EXPECT_FALSE(Export());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E1403 Unknown EtherCAT data type, ID='112', value='2'.\nCheck file '" KESTRO_BIN_DIR
                                  "/resources/EtherCatDataTypes.csv'. !");
    EXPECT_EQ(ReadFileBytes(output), "old description");
}

TEST_F(EtherCatExport, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    // Forty bytes fit under the limit of 64 used below, while the exported description does not.
    // The limit surrounds the export alone, so writing the old file and reading it back are not
    // affected.
    const std::string old(40, 'o');
    ASSERT_TRUE(WriteFileBytes(output, old));
    MapTheInputs();
    // As on a full disk.
    const bool written = testenv::WithFileSizeLimit(64, [this] { return Export(); });
    EXPECT_FALSE(written);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, wxString("E10202 Unable to create file '") + output + "'!");
    EXPECT_EQ(ReadFileBytes(output), old);
}

}  // namespace
