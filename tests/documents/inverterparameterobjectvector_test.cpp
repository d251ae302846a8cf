/*
 * Checks how the object vector fills new objects from templates and what it derives from their
 * properties, such as captions, id lists, sort keys and table texts. The fixture reads two CSV
 * files into a catalogue and hands it to the vector through TestTemplates, so an object has its
 * unit and flags before a test adds values. Where modified marks matter, MarkClean is called after
 * the preparation, so that only later changes count. Reading XML builds on the same path: objects
 * start from their templates, take the values of the file and are then normalised.
 */
#include "documents/inverterparameterobjectvector.h"

#include "core/parameterlistxml.h"
#include "core/valuetable.h"
#include "documentfixture.h"
#include "documents/inverterparametertemplates.h"
#include "testtemplates.h"

#include <gtest/gtest.h>

namespace {

using doctest::TestCatalogue;
using doctest::TestTemplates;

class ParameterVector : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The catalogue as a family fills it: default labels from the
        // value list, labels and tables from the device texts.
        ASSERT_TRUE(InverterParameterTemplates::ReadValueInfoCSV(nullptr, InverterParameterTemplates::DeviceKestro,
                                                                 "valueinfo_good.csv", catalogue.vector));
        wxArrayString errors, states;
        ASSERT_TRUE(InverterParameterTemplates::ReadDeviceTextCSV(
            nullptr, KESTRO_TEST_DATA_DIR "/devicetexts_value_tables.csv", 3, catalogue.vector, false,
            InverterParameterTemplates::DeviceKestro, errors, states, catalogue.groupTexts));
        // Comes after both files are read, so that no object can be created from a half-filled
        // catalogue.
        vector.SetTemplates(&templates);
    }

    TestCatalogue catalogue;
    TestTemplates templates{catalogue};
    // Declared last because it is given a pointer to the templates: it is destroyed before them.
    InverterParameterObjectVector vector;
};

TEST_F(ParameterVector, NewObjectsStartWithTheirTemplate) {
    mvx::ModifiedCreatedCollector observer;
    EXPECT_TRUE(vector.Create(0x20005, &observer));
    EXPECT_EQ(vector.GetString(0x20005, "unit"), "rpm");
    EXPECT_EQ(vector.GetULong(0x20005, "max_version_number"), 0x40000u);
    EXPECT_EQ(vector.GetProperties(0x20005).GetCount(), catalogue.vector.GetProperties(0x20005).GetCount());
    // The observer hears of the creation, not of the copied properties.
    EXPECT_EQ(observer.createdIds, (mvx::IdList{0x20005}));
    EXPECT_TRUE(observer.modifiedIds.empty());

    vector.SetProperty(0x20005, "unit", mv::Value("1/min"));
    // Create on an existing object returns false and leaves it alone. The changed unit "1/min" is
    // not set back to the "rpm" of the template.
    EXPECT_FALSE(vector.Create(0x20005));
    EXPECT_EQ(vector.GetString(0x20005, "unit"), "1/min");

    // The templates supply no properties for this id, but the object is created all the same.
    EXPECT_TRUE(vector.Create(0x20100));
    EXPECT_EQ(vector.GetProperties(0x20100).GetCount(), 0u);
}

TEST_F(ParameterVector, TypedSettersCreateFromTheTemplate) {
    mvx::ModifiedOrCreatedCollector observer;
    vector.SetStringValue(0x20007, "3", &observer);
    // Never set here, so the flag can only come from the template: the setter created the object
    // in full before storing the value.
    EXPECT_TRUE(vector.GetBool(0x20007, "no_data_set"));
    EXPECT_EQ(vector.GetString(0x20007, "value"), "3");
    // Creating the object and setting its value are two events, but the collector lists the id
    // once.
    EXPECT_EQ(observer.ids, (mvx::IdList{0x20007}));

    // A number text stays a number where "value" is one.
    vector.SetDoubleValue(0x20006, 1.5, nullptr);
    // The line before made "value" a double, so the text is converted to 2.25 instead of replacing
    // the number with a string.
    vector.SetStringValue(0x20006, "2.25", nullptr);
    EXPECT_EQ(vector.GetProperties(0x20006).GetType("value"), mv::TypeDouble);
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20006, "value"), 2.25);

    vector.SetUIntValue(0x60001, 7, nullptr);
    EXPECT_EQ(vector.GetProperties(0x60001).GetType("value"), mv::TypeULong);
    vector.SetBoolValue(0x60002, true, nullptr);
    EXPECT_EQ(vector.GetProperties(0x60002).GetType("value"), mv::TypeBool);
}

TEST_F(ParameterVector, CaptionsNameTheObject) {
    vector.Create(0x2000C);
    vector.SetProperty(0x2000C, "kestro_id", mv::Value(" 5.012"));
    vector.SetProperty(0x2000C, "label", mv::Value("Motor speed"));
    // The number is the low part of the id, 0x0C = 12. The leading blank of " 5.012" is dropped.
    EXPECT_EQ(vector.GetParameterCaption(0x2000C), "Parameter 12 : 5.012 Motor speed:");
    vector.Create(0x2000D);
    EXPECT_EQ(vector.GetParameterCaption(0x2000D), "Parameter 13 : ???:");
    // No object was created for this id or the next: the caption comes from the id alone, and a
    // group without a name of its own gives eight hex digits.
    EXPECT_EQ(vector.GetParameterCaption(0xE0003), "MMI data 3:");
    EXPECT_EQ(vector.GetParameterCaption(0x6004E), "#0006004E");
}

TEST_F(ParameterVector, CollectIdsByLevelAndMode) {
    struct Row {
        uint32_t id;
        int writeLevel;  // -1: no "pwl_wr"
    };
    // Levels on both sides of the limit 3 used below, and one object without a level.
    for (const Row& r : {Row{0x20001, 2}, Row{0x20002, 3}, Row{0x20003, 4}, Row{0x20004, -1}, Row{0xE0001, 1}}) {
        vector.Create(r.id);
        if (r.writeLevel >= 0)
            vector.SetProperty(r.id, "pwl_wr", mv::Value(r.writeLevel));
        vector.SetProperty(r.id, "value", mv::Value(1.0));
        vector.SetProperty(r.id, "value_2", mv::Value(1.0));
    }
    // Creating and filling the objects must not count as a modification in the two modes tested
    // further down.
    vector.MarkClean(nullptr);
    mvx::IdList ids;
    vector.CollectIds(ids, 3, InverterParameterObjectVector::kAllGroups, InverterParameterObjectVector::CollectAll);
    // Levels 1, 2 and 3 pass the limit of 3. Level 4 is too high, and an object without "pwl_wr"
    // is left out rather than treated as level 0.
    EXPECT_EQ(ids, (mvx::IdList{0x20001, 0x20002, 0xE0001}));

    vector.SetProperty(0x20002, "value_2", mv::Value(2.0));
    vector.SetProperty(0x20001, "pwl_wr", mv::Value(1));
    ids.clear();
    // Group 2 is the upper part of the id, 0x20002 >> 16. A change in the second data set counts
    // as a modified value; the changed "pwl_wr" of 0x20001 does not, but it does count for
    // CollectModified.
    vector.CollectIds(ids, 3, 2, InverterParameterObjectVector::CollectModifiedValues);
    EXPECT_EQ(ids, (mvx::IdList{0x20002}));
    ids.clear();
    vector.CollectIds(ids, 3, 2, InverterParameterObjectVector::CollectModified);
    EXPECT_EQ(ids, (mvx::IdList{0x20001, 0x20002}));

    // 0xE0001 is in the list beforehand and belongs to group 14, so it must not appear twice.
    // Group 2 is then appended without a look at the write level, so 0x20003 and 0x20004 are
    // included.
    ids = {0xE0001};
    vector.CollectGroupIds(14, ids);
    vector.CollectGroupIds(2, ids);
    EXPECT_EQ(ids, (mvx::IdList{0xE0001, 0x20001, 0x20002, 0x20003, 0x20004}));
}

TEST_F(ParameterVector, GroupPositionOrdersEqualKeysByInput) {
    auto position = [&](uint32_t id, int group, int index) {
        vector.Create(id);
        vector.SetProperty(id, "filter_group", mv::Value(group));
        vector.SetProperty(id, "group_index", mv::Value(index));
    };
    position(0x20001, 5, 12);
    position(0x20002, 3, 1);
    position(0x20003, 5, 12);
    vector.Create(0x20004);  // no position: key 0
    // The key is group * 1000 + index: 5 and 12 give 5012.
    EXPECT_EQ(vector.GetGroupPositionKey(0x20001), 5012u);
    EXPECT_EQ(vector.GetGroupPositionKey(0x20004), 0u);
    mvx::IdList sorted;
    vector.SortByGroupPosition(sorted, {0x20001, 0x20002, 0x20003, 0x20004});
    // Key 0 comes first, then 3001. The two objects with 5012 keep their order from the input,
    // which needs a stable sort.
    EXPECT_EQ(sorted, (mvx::IdList{0x20004, 0x20002, 0x20001, 0x20003}));
}

TEST_F(ParameterVector, GroupTestsAndValueTableTexts) {
    EXPECT_FALSE(vector.HasParameterGroup(2));
    vector.SetDoubleValue(0x20007, 1.0, nullptr);
    EXPECT_TRUE(vector.HasParameterGroup(2));
    vector.MarkClean(nullptr);
    EXPECT_FALSE(vector.HasModifiedInGroup(2));
    vector.SetProperty(0x20007, "value", mv::Value(2.9));
    EXPECT_TRUE(vector.HasModifiedInGroup(2));
    EXPECT_FALSE(vector.HasModifiedInGroup(6));
    EXPECT_FALSE(vector.HasCompareValues());
    // An empty value is enough: what counts is that the property exists.
    vector.SetProperty(0x20007, "compare_value", mv::Value());
    EXPECT_TRUE(vector.HasCompareValues());

    // The literal is split after \x1F because a hex escape takes every hex digit that follows and
    // would swallow the 3 of "3:Three".
    vector.SetProperty(0x20007, "value_table", mv::Value(mv::ValueTable(wxString("2:Two\x1F" "3:Three")).ToText()));
    // The value is still 2.9. It is cut to 2 and not rounded to 3, so the text is "Two".
    EXPECT_EQ(vector.GetValueTableText(0x20007, "value", "-"), "Two");
    vector.SetProperty(0x20007, "value", mv::Value(7.0));
    EXPECT_EQ(vector.GetValueTableText(0x20007, "value", "-"), "-");
    // Far beyond any integer type. Converting such a double is undefined in C++, so the range has
    // to be checked before the lookup.
    vector.SetProperty(0x20007, "value", mv::Value(1e300));
    EXPECT_EQ(vector.GetValueTableText(0x20007, "value", "-"), "-");
    EXPECT_EQ(vector.GetValueTableText(0x20099, "value", "-"), "-");
}

TEST_F(ParameterVector, FilterGroupNamesFromTheDriveThenTheTemplates) {
    InverterParameterTemplates::SetGroupText(3, "Template group", catalogue.groupTexts);
    // Setting index 2 in an empty list fills up the places before it, which gives a count of 3.
    vector.SetFilterGroupName(2, wxString());
    EXPECT_EQ(vector.GetFilterGroupNameCount(), 3u);
    vector.SetFilterGroupName(0, "Drive group");
    EXPECT_EQ(vector.GetFilterGroupName(0), "Drive group");
    EXPECT_EQ(vector.GetFilterGroupName(2), "");
    // Index 3 lies behind the three names of the drive, so the text of the template is used.
    EXPECT_EQ(vector.GetFilterGroupName(3), "Template group");
    EXPECT_EQ(vector.GetFilterGroupName(-1), "");
}

TEST_F(ParameterVector, ReadingAFileNormalisesOldForms) {
    const xmlkit::XmlNode root = xmlkit::XmlNode::ParseFile(KESTRO_TEST_DATA_DIR "/parameter_file.xml", "Device",
                                                            nullptr);
    ASSERT_TRUE(root);
    ASSERT_TRUE(vector.ReadXML(root));
    // The run-time counter becomes its text and keeps the state the file
    // gave it: the conversion is no user change.
    mvx::ParameterObjectVector plain;
    // The same file read without the normalisation of the derived class. It supplies the state
    // that the converted counter is compared with.
    ASSERT_TRUE(mvx::ReadParameterList(root, plain));
    // The text stands for 1 * 3600 + 2 * 60 + 5 = 3725 seconds.
    EXPECT_EQ(vector.GetString(0x40001, "value"), "1:02:05");
    EXPECT_EQ(vector.GetProperties(0x40001).GetType("value"), mv::TypeString);
    EXPECT_EQ(vector.GetProperties(0x40001).GetState("value"), plain.GetProperties(0x40001).GetState("value"));
    // Parameters carry their second data set as "value_2".
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20005, "value_2"), 2.5);
    EXPECT_FALSE(vector.HasProperty(0x20005, "value_def"));
    EXPECT_DOUBLE_EQ(vector.GetDouble(0x20006, "value_2"), 4.0);
    EXPECT_TRUE(vector.HasProperty(0x20006, "value_def"));
    EXPECT_TRUE(vector.HasProperty(0x60003, "value_def"));
    // The file's objects started from their templates.
    EXPECT_EQ(vector.GetString(0x20005, "unit"), "rpm");
    EXPECT_EQ(vector.GetDeviceName(), "DE");

    // A second reading converts nothing again.
    EXPECT_EQ(vector.NormalizeAfterRead(), 0);
    EXPECT_EQ(vector.GetString(0x40001, "value"), "1:02:05");
}

TEST_F(ParameterVector, AFileThatStopsEarlyFails) {
    vector.SetDeviceName("old");
    const xmlkit::XmlNode root = xmlkit::XmlNode::ParseFile(
        KESTRO_TEST_DATA_DIR "/parameter_file_id_without_hash.xml", "Device", nullptr);
    ASSERT_TRUE(root);
    // A failed read is not rolled back: objects before the bad entry stay in the vector, later
    // ones are missing. The device name is left as it was.
    EXPECT_FALSE(vector.ReadXML(root));
    EXPECT_TRUE(vector.Contains(0x20005));
    EXPECT_FALSE(vector.Contains(0x20101));
    EXPECT_EQ(vector.GetDeviceName(), "old");

    // A file without the device's default name clears the language.
    InverterParameterObjectVector other;
    other.SetDeviceName("old");
    xmlkit::XmlNode device = xmlkit::XmlNode::CreateTop("Device");
    device.AddChild("parameterlist");
    EXPECT_TRUE(other.ReadXML(device));
    EXPECT_EQ(other.GetDeviceName(), "");
}

TEST_F(ParameterVector, RunTimeKeepsAModifiedState) {
    vector.Create(0x40002);
    vector.SetProperty(0x40002, "value", mv::Value(59u));
    vector.MarkClean(nullptr);
    // This change after MarkClean gives the counter its modified mark; 3600 seconds then become
    // "1:00:00".
    vector.SetProperty(0x40002, "value", mv::Value(3600u));
    ASSERT_TRUE(vector.IsPropertyModified(0x40002, "value"));
    vector.ConvertRunTimeToText(0x40002, "value");
    EXPECT_EQ(vector.GetString(0x40002, "value"), "1:00:00");
    // The conversion replaces a number with a string, which must neither clear a mark, as here,
    // nor set one, as when reading a file.
    EXPECT_TRUE(vector.IsPropertyModified(0x40002, "value"));
    // Absent objects stay absent.
    vector.ConvertRunTimeToText(0x40001, "value");
    // Unlike the typed setters, the conversion creates no object.
    EXPECT_FALSE(vector.Contains(0x40001));
}

}  // namespace
