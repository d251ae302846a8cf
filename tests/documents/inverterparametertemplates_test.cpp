/*
 * Runs the CSV readers over small data files and checks which properties each row leaves on a
 * ParameterObjectVector. Objects are addressed by an id with the group in the upper 16 bits and
 * the index in the lower, so 0x20005 is index 5 of group 2. The readers put their messages where
 * the fixture exposes them through Shown(), and the tests clear that list before they count again.
 * Value info and actual values go into the vector alone, while device texts also fill the error,
 * state and group lists. The last tests cover the search for a language file and the conversion
 * between group words, group numbers and ids.
 */
#include "documents/inverterparametertemplates.h"

#include "core/valuetable.h"
#include "documentfixture.h"
#include "files/languagetexts.h"
#include "testtemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using doctest::DocumentTest;
using doctest::TestCatalogue;
using doctest::TestTemplates;
using T = InverterParameterTemplates;

// Plain strings let the tests compare a whole message list with one vector literal, so a missing,
// extra or reordered message fails.
std::vector<std::string> Lines(const wxArrayString& texts) {
    std::vector<std::string> out;
    for (const wxString& t : texts)
        out.push_back(t.utf8_string());
    return out;
}

// The slash joins the macro by literal concatenation, so KESTRO_TEST_DATA_DIR must expand to a
// string literal.
wxString DataPath(const char* name) { return wxString(KESTRO_TEST_DATA_DIR "/") + name; }

// googletest builds a new fixture object for each test, so the vector starts empty every time.
class TemplateReaders : public DocumentTest {
protected:
    mvx::ParameterObjectVector vector;
};

TEST_F(TemplateReaders, ValueInfoRowsBecomeTemplates) {
    // ReadValueInfoCSV gets the bare file name and resolves it itself, whereas ReadDeviceTextCSV
    // below is handed a full path.
    ASSERT_TRUE(T::ReadValueInfoCSV(nullptr, T::DeviceKestro, "valueinfo_good.csv", vector));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(vector.GetString(0x20005, "iptv default label"), "Speed");
    // GetLong converts from other integer types, so the stored type has to be checked separately
    // from the number.
    EXPECT_EQ(vector.GetProperties(0x20005).GetType("pwl_rd"), mv::TypeLong);
    EXPECT_EQ(vector.GetLong(0x20005, "pwl_rd"), 2);
    EXPECT_EQ(vector.GetString(0x20005, "unit"), "rpm");
    EXPECT_EQ(vector.GetLong(0x20005, "prec"), 1);
    EXPECT_EQ(vector.GetLong(0x20005, "group_index"), 12);
    EXPECT_EQ(vector.GetProperties(0x20005).GetType("min_version_number"), mv::TypeULong);
    // A version packs the major number into the upper 16 bits and the minor into the lower: 3 and
    // 2 give 0x30002.
    EXPECT_EQ(vector.GetULong(0x20005, "min_version_number"), 0x30002u);
    EXPECT_EQ(vector.GetULong(0x20005, "max_version_number"), 0x40000u);
    // The word in any letter case; a hexadecimal index.
    EXPECT_EQ(vector.GetString(0x20006, "iptv default label"), "Torque");
    // Index 0x1A, decimal 26, in group 6.
    EXPECT_EQ(vector.GetString(0x6001A, "unit"), "A");
    // A parameter without a second data set: nothing but the label and the mark.
    EXPECT_TRUE(vector.GetBool(0x20007, "no_data_set"));
    EXPECT_FALSE(vector.HasProperty(0x20007, "pwl_rd"));
    EXPECT_FALSE(vector.HasProperty(0x20007, "unit"));
}

// Each broken file reports its bad rows under its own name and reads on.
struct BrokenFile {
    // Passed to the reader without a directory; the headline of the message quotes the full path
    // instead.
    const char* file;
    // The details in file order, one text for each reported row; the headline is compared
    // separately.
    std::vector<std::string> messages;
    uint32_t goodId;  // a later row that is still read
};

TEST_F(TemplateReaders, BrokenValueInfoRowsAreReportedAndSkipped) {
    const BrokenFile cases[] = {
        {"valueinfo_missing_label.csv", {"E10103 Format error in line 3: too few fields!"}, 0x20007},
        {"valueinfo_bad_index.csv",
         {"E10106 Format error in line 2: invalid format!", "E10108 Format error in line 3: wrong index '1024'!"},
         0x20006},
        {"valueinfo_unknown_group_word.csv", {"E10109 Format error in line 2: unknown key 'foo'!"}, 0x20006},
        {"valueinfo_too_few_fields.csv",
         {"E10103 Format error in line 2: too few fields!", "E10103 Format error in line 3: too few fields!"},
         0x20007},
        {"valueinfo_bad_version.csv",
         {"E10106 Format error in line 2: invalid format!", "E10106 Format error in line 3: invalid format!",
          "E10106 Format error in line 4: invalid format!"},
         0x20008},
        {"valueinfo_bad_number.csv",
         {"E10106 Format error in line 2: invalid format!", "E10106 Format error in line 3: invalid format!"},
         0x20006},
    };
    for (const BrokenFile& c : cases) {
        // Messages add up in the fixture, so without this the check for exactly one message would
        // fail from the second case on.
        Shown().clear();
        mvx::ParameterObjectVector v;
        // Bad rows do not make the read fail; false is what a missing file gives, as
        // MissingFilesAreReported shows.
        EXPECT_TRUE(T::ReadValueInfoCSV(nullptr, T::DeviceKestro, c.file, v)) << c.file;
        // All bad rows of a file share one message. The assertion also guards the access to
        // element 0 in the next lines.
        ASSERT_EQ(Shown().size(), 1u) << c.file;
        EXPECT_EQ(Shown()[0].message, "Errors in file '" + DataPath(c.file) + "':\n") << c.file;
        EXPECT_EQ(Lines(Shown()[0].details), c.messages) << c.file;
        // The vector is new for each case, so the good row can't be left over from an earlier
        // file.
        EXPECT_TRUE(v.Contains(c.goodId)) << c.file;
    }
}

TEST_F(TemplateReaders, BadVersionColumnsLeaveTheirPropertyUnset) {
    // The messages for this file are checked in the test above; here only the effect on the
    // properties counts.
    T::ReadValueInfoCSV(nullptr, T::DeviceKestro, "valueinfo_bad_version.csv", vector);
    // A maximum without its minor field.
    EXPECT_EQ(vector.GetULong(0x20005, "min_version_number"), 0x30002u);
    // The row is reported, yet its minimum was stored: a bad version column costs only its own
    // property, not the row.
    EXPECT_FALSE(vector.HasProperty(0x20005, "max_version_number"));
    // A minor field without its major field.
    EXPECT_FALSE(vector.HasProperty(0x20006, "min_version_number"));
    EXPECT_FALSE(vector.HasProperty(0x20007, "min_version_number"));
    // A minor that is no number counts as 0.
    EXPECT_EQ(vector.GetULong(0x20008, "min_version_number"), 0x30000u);
    // The row of 0x20008 gives no message, although its minimum has an unreadable minor number.
    EXPECT_EQ(vector.GetULong(0x20008, "max_version_number"), 0x40001u);
    // A negative precision and a fraction as position are not set.
    mvx::ParameterObjectVector numbers;
    T::ReadValueInfoCSV(nullptr, T::DeviceKestro, "valueinfo_bad_number.csv", numbers);
    EXPECT_FALSE(numbers.HasProperty(0x20005, "prec"));
    // In both rows the rejected number leaves the other column intact: index 5 keeps its position
    // and index 6 its precision.
    EXPECT_EQ(numbers.GetLong(0x20005, "group_index"), 12);
    EXPECT_EQ(numbers.GetLong(0x20006, "prec"), 2);
    EXPECT_FALSE(numbers.HasProperty(0x20006, "group_index"));
}

TEST_F(TemplateReaders, MissingFilesAreReported) {
    EXPECT_FALSE(T::ReadValueInfoCSV(nullptr, T::DeviceKestro, "no_such_valueinfo.csv", vector));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E10102 File '" + DataPath("no_such_valueinfo.csv") + "' not found!");
    // The second reader must be seen to give exactly one message of its own.
    Shown().clear();
    wxArrayString errors, states;
    T::GroupTextTable groups;
    // The lists may stay empty here because no row is reached when the file can't be found.
    EXPECT_FALSE(T::ReadDeviceTextCSV(nullptr, DataPath("no_such_texts.csv"), 3, vector, false, T::DeviceKestro,
                                      errors, states, groups));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E10102 File '" + DataPath("no_such_texts.csv") + "' not found!");
}

TEST_F(TemplateReaders, ActualValuesAreReadFromLevelFourOnly) {
    // The level is set through a static call and not on the vector, so it has to be chosen before
    // each read.
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    T::ReadActualValuesCSV(nullptr, vector);
    // At this level the reader leaves the vector untouched instead of creating objects without
    // values.
    EXPECT_EQ(vector.GetCount(), 0u);

    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    vector.Create(0x60020);
    // The version bounds are set before the read so that their removal can be seen below.
    vector.SetProperty(0x60020, "min_version_number", mv::Value(0x30000u));
    vector.SetProperty(0x60020, "max_version_number", mv::Value(0x40000u));
    T::ReadActualValuesCSV(nullptr, vector);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(vector.GetString(0x60001, "label"), "Speed dev");
    EXPECT_EQ(vector.GetString(0x60001, "unit"), "rpm");
    EXPECT_EQ(vector.GetLong(0x60001, "prec"), 2);
    EXPECT_EQ(vector.GetLong(0x60002, "prec"), -1);
    // The third data record stands in line 4.
    EXPECT_EQ(vector.GetProperties(0x60020).GetType("group_index"), mv::TypeULong);
    EXPECT_EQ(vector.GetULong(0x60020, "group_index"), 103u);
    EXPECT_EQ(vector.GetLong(0x60020, "pwl_rd"), 4);
    // Reading the actual values takes both bounds off the object. HasProperty is asked because a
    // getter would hide a missing property behind its default.
    EXPECT_FALSE(vector.HasProperty(0x60020, "min_version_number"));
    EXPECT_FALSE(vector.HasProperty(0x60020, "max_version_number"));
}

// Keeps the vector and the three text lists together, because one call of ReadDeviceTextCSV can
// fill all of them. A second Read in the same test would add to what the first one left.
class DeviceTexts : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The reader writes into existing entries, so the lists need their size beforehand. The
        // question mark shows later which entries were never written; 64 and 8 are also the sizes
        // that ReadDeviceTextFiles gives DeviceKestro.
        errors.assign(64, "?");
        states.assign(8, "?");
    }
    // The defaults stand for a normal first load of the first family; reload mode has to be asked
    // for.
    bool Read(const char* file, T::DeviceType type = T::DeviceKestro, bool reload = false) {
        return T::ReadDeviceTextCSV(nullptr, DataPath(file), 3, vector, reload, type, errors, states, groups);
    }

    mvx::ParameterObjectVector vector;
    wxArrayString errors;
    wxArrayString states;
    // Starts empty, unlike the other two lists, because group texts are appended as they are
    // found.
    T::GroupTextTable groups;
};

TEST_F(DeviceTexts, ValueTableRowsBuildTablesAndCopies) {
    ASSERT_TRUE(Read("devicetexts_value_tables.csv"));
    EXPECT_TRUE(Shown().empty());
    const wxString sep(mv::ValueTable::kSeparator);
    // A copy above the rows of its source copies nothing.
    EXPECT_TRUE(vector.Contains(0x20009));
    // The copy row still creates the object, only without a table. A copy therefore has to stand
    // below the rows it copies.
    EXPECT_FALSE(vector.HasProperty(0x20009, "value_table"));
    EXPECT_EQ(vector.GetString(0x20008, "value_table"), "0:Off" + sep + "1:On");
    EXPECT_EQ(vector.GetString(0x70003, "value_table"), "0:Stopped" + sep + "1:Running");
    // A later block for the same parameter replaces its table.
    EXPECT_EQ(vector.GetString(0x20007, "value_table"), "5:Later");
}

TEST_F(DeviceTexts, ParameterLabelsAreCutToTheDeviceLength) {
    Read("devicetexts_label_too_long.csv");
    EXPECT_EQ(Lines(FileErrors()),
              std::vector<std::string>{"E10113 Line 2: text too long: key='parameter', index '5'!"});
    // The label is stored in spite of the message, cut to 16 characters: "Acceleration ramp 1" has
    // 19 and loses the last three.
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Acceleration ram");
    EXPECT_FALSE(vector.HasProperty(0x20005, "unit"));
    EXPECT_EQ(vector.GetString(0xE0003, "label"), "Short");

    // The second family keeps long labels and takes units from field 3.
    Shown().clear();
    // A separate vector keeps the shortened label of the first read from being mistaken for a
    // result of this one.
    mvx::ParameterObjectVector second;
    T::ReadDeviceTextCSV(nullptr, DataPath("devicetexts_label_too_long.csv"), 3, second, false, T::DevicePendaro,
                         errors, states, groups);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(second.GetString(0x20005, "label"), "Acceleration ramp 1");
    EXPECT_EQ(second.GetString(0x20005, "unit"), "rpm");
}

TEST_F(DeviceTexts, TextRowsFillTheListsWithinTheirRange) {
    Read("devicetexts_bad_index.csv");
    EXPECT_EQ(Lines(FileErrors()), (std::vector<std::string>{
                                       "E10108 Format error in line 2: wrong index '0'!",
                                       "E10108 Format error in line 3: wrong index '32'!",
                                       "E10108 Format error in line 5: wrong index '8'!",
                                       "E10106 Format error in line 8: invalid format!",
                                   }));
    // Rows after a refused one are still applied. The state list has 8 entries, so 7 is its last
    // index and 8 is refused.
    EXPECT_EQ(errors[32], "Overcurrent");
    EXPECT_EQ(errors[5], "Undervoltage");
    // Still the mark from SetUp, so the refused index 0 wrote nothing.
    EXPECT_EQ(errors[0], "?");
    EXPECT_EQ(states[2], "Ready");
}

TEST_F(DeviceTexts, UnknownKeysAndIndexesOutsideTheirGroupAreReported) {
    Read("devicetexts_unknown_key.csv");
    // A known key with an index outside its group gets the same message as an unknown key.
    // MakeNativeIdFromKey likewise answers 0 in both cases.
    EXPECT_EQ(Lines(FileErrors()), (std::vector<std::string>{
                                       "E10109 Format error in line 2: unknown key 'foo'!",
                                       "E10109 Format error in line 4: unknown key 'parameter'!",
                                   }));
    // Must stop the test on failure, since the next lines read element 0.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].group, 4u);
    EXPECT_EQ(groups[0].text, "Motor data");
}

TEST_F(DeviceTexts, RowsWithoutTheLanguageColumnAreTooShort) {
    Read("devicetexts_too_few_fields.csv");
    EXPECT_EQ(Lines(FileErrors()), (std::vector<std::string>{
                                       "E10103 Format error in line 2: too few fields!",
                                       "E10103 Format error in line 3: too few fields!",
                                       "E10103 Format error in line 5: too few fields!",
                                   }));
    // Comes from a row that is long enough; the short ones around it don't end the read.
    EXPECT_EQ(vector.GetString(0x20006, "label"), "Label six");
}

TEST_F(DeviceTexts, ReloadModeAppliesOnlyLabels) {
    // Reload mode is for changing texts on objects already set up, so the rows for groups, value
    // tables and errors in the same file have to be passed over.
    Read("devicetexts_reload.csv", T::DeviceKestro, true);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Speed");
    EXPECT_TRUE(groups.empty());
    // Not even an empty object may be created for a row that is passed over.
    EXPECT_FALSE(vector.Contains(0x20007));
    EXPECT_EQ(errors[1], "?");
}

TEST_F(DeviceTexts, LanguageFilesAreFoundByLanguage) {
    // The search runs in the resources directory, which has to be redirected before
    // ReadDeviceTextFiles is called.
    mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR "/languages");
    // Declared before the templates that are built on it, so it is destroyed after them.
    TestCatalogue catalogue;
    TestTemplates templates(catalogue);
    // Emptied so that the sizes checked below can only come from ReadDeviceTextFiles itself.
    errors.clear();
    states.clear();
    ASSERT_TRUE(templates.ReadDeviceTextFiles(nullptr, vector, T::DeviceKestro, errors, states, "devicetexts.csv",
                                              "customdevicetexts.csv", groups, false, "de_DE"));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(errors.size(), 64u);
    EXPECT_EQ(states.size(), 8u);
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Drehzahl");
    // The custom file has no German column.
    EXPECT_EQ(vector.GetString(0x20006, "label"), "Moment");
    EXPECT_EQ(errors[1], "Uebertemperatur");
    EXPECT_EQ(states[2], "Bereit");
    // The custom file was read as well, but only the main file is handed to the catalogue for
    // checking.
    ASSERT_EQ(catalogue.checkedFiles.size(), 1u);
    EXPECT_EQ(catalogue.checkedFiles[0], KESTRO_TEST_DATA_DIR "/languages/kestro.devicetexts.csv");

    // In English the custom file overrides the main one.
    templates.ReadDeviceTextFiles(nullptr, vector, T::DeviceKestro, errors, states, "devicetexts.csv",
                                  "customdevicetexts.csv", groups, false, "en_US");
    // The same vector is used again, so the English labels must overwrite the German ones.
    EXPECT_EQ(vector.GetString(0x20005, "label"), "Speed");
    EXPECT_EQ(vector.GetString(0x20006, "label"), "Customer torque");
}

TEST_F(DeviceTexts, LanguagesWithoutFileAreReported) {
    TestCatalogue catalogue;
    TestTemplates templates(catalogue);
    mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR "/languages");
    EXPECT_FALSE(templates.ReadDeviceTextFiles(nullptr, vector, T::DevicePendaro, errors, states,
                                               "devicetexts.csv", "customdevicetexts.csv", groups, false, "fr_FR"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E10100 No language file '*.devicetexts.csv' for language 'fr_FR' found!");
    // The lists were refilled before the search.
    EXPECT_EQ(errors.size(), 80u);
    EXPECT_EQ(states.size(), 9u);

    // Without an English column the built-in English entry names no file.
    Shown().clear();
    mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR "/german_only");
    EXPECT_FALSE(templates.ReadDeviceTextFiles(nullptr, vector, T::DeviceKestro, errors, states, "devicetexts.csv",
                                               "customdevicetexts.csv", groups, false, "en_US"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message,
              "E10100 No language file '*.devicetexts.csv' for language 'english (united states)' found!");
    // Neither of the two calls found a file, so there was nothing to check.
    EXPECT_TRUE(catalogue.checkedFiles.empty());
}

TEST(GroupKeys, WordsAndNumbers) {
    // Words match in any letter case, and an unknown word gives 0, which therefore can't serve as
    // a group number.
    EXPECT_EQ(T::GetGroupNumber("ActValue"), 6u);
    EXPECT_EQ(T::GetGroupNumber("inverterpcversion"), 31u);
    EXPECT_EQ(T::GetGroupNumber("foo"), 0u);
    // Group 2 is reached by two words: "parameter" also builds ids in it, but the way back from
    // the number gives this one. A group without a word is written as its number after a hash
    // sign.
    EXPECT_EQ(T::GetGroupKey(2), "nodatasets");
    EXPECT_EQ(T::GetGroupKey(11), "#11");
    EXPECT_EQ(T::GetGroupKeyOfId(0x5000C), "eoldata");
    // Index 12 is shown in hexadecimal too, while index 9 below has no such part.
    EXPECT_EQ(T::GetItemCaption(0x5000C), "E8005 Key ='eoldata' ID = 12 (000CH)");
    EXPECT_EQ(T::GetItemCaption(0x30009), "E8005 Key ='input' ID = 9");
}

TEST(GroupKeys, NativeIdsFollowTheFamily) {
    // 1023 is 0x3FF, the last parameter index of this family, and 0 means that no id could be
    // made. The second family goes up to 3999, which is 0xF9F. The limit belongs to the group as
    // well: actvalue still accepts 4000.
    EXPECT_EQ(T::MakeNativeIdFromKey("parameter", 1023, T::DeviceKestro), 0x203FFu);
    EXPECT_EQ(T::MakeNativeIdFromKey("parameter", 1024, T::DeviceKestro), 0u);
    EXPECT_EQ(T::MakeNativeIdFromKey("mmi", 3, T::DeviceKestro), 0xE0003u);
    EXPECT_EQ(T::MakeNativeIdFromKey("parameter", 3999, T::DevicePendaro), 0x20F9Fu);
    EXPECT_EQ(T::MakeNativeIdFromKey("parameter", 4000, T::DevicePendaro), 0u);
    EXPECT_EQ(T::MakeNativeIdFromKey("actvalue", 4000, T::DevicePendaro), 0x60FA0u);
    EXPECT_EQ(T::MakeNativeIdFromKey("foo", 1, T::DeviceKestro), 0u);
}

// Uses the fixture, unlike the GroupKeys tests, because the message has to be caught.
TEST_F(TemplateReaders, UnknownDeviceTypeIsAnUnexpectedCase) {
    EXPECT_EQ(T::MakeNativeIdFromKey("parameter", 1, 7), 0u);
    ASSERT_EQ(Shown().size(), 1u);
    // Only the beginning is compared; whatever follows the value is left open.
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998 Software: Unexpected default case encountered, \nvalue=7"));
}

TEST(GroupTexts, SetReplacesOrAppends) {
    T::GroupTextTable table;
    T::SetGroupText(4, "Motor", table);
    T::SetGroupText(2, "Setup", table);
    T::SetGroupText(4, "Motor data", table);
    ASSERT_EQ(table.size(), 2u);
    // The text is replaced in place, so group 4 keeps the position of its first entry. The table
    // stays in order of insertion and isn't sorted by group.
    EXPECT_EQ(table[0].text, "Motor data");
    EXPECT_EQ(table[1].group, 2u);
}

}  // namespace
