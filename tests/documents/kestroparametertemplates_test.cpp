/*
 * Checks the catalogue of parameter templates that is loaded from a resources folder and shared by
 * all handles in the process. Each test picks a folder first, either the shipped one or one with a
 * deliberate gap, and then creates a handle, which loads the catalogue if none is loaded yet.
 * Results are read from the template vector, and load errors from the boxes caught by Shown().
 * Since the loaded state outlives a handle, a change of folder or language takes effect only after
 * InvalidateKestroTemplates or Reload.
 */
#include "documents/kestroparametertemplates.h"

#include "core/valuetable.h"
#include "kestrofixture.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

using doctest::KestroTest;
using doctest::Language;

// Converts to UTF-8 strings in a standard vector, so that a whole list is compared in one step and
// a failure prints readable texts.
std::vector<std::string> Lines(const wxArrayString& texts) {
    std::vector<std::string> out;
    for (const wxString& t : texts)
        out.push_back(t.utf8_string());
    return out;
}

bool Has(const mvx::IdList& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

class KestroTemplates : public KestroTest {};

TEST_F(KestroTemplates, ActualValuesFollowTheFirmwareVersion) {
    UseShippedResources();
    KestroParameterTemplates templates;
    struct Case {
        int32_t version;
        bool igbtTemperature;  // 0x60066, from 3.70
        bool slipFrequency;    // 0x60012, up to 3.69
    } cases[] = {
        {-1, true, true},       {0x30004, false, true}, {0x30045, false, true},
        {0x30046, true, false}, {0x40000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        mvx::IdList ids;
        templates.GetActualValueIds(ids, c.version);
        EXPECT_EQ(Has(ids, 0x60066), c.igbtTemperature);
        EXPECT_EQ(Has(ids, 0x60012), c.slipFrequency);
        // Values without a range are offered on every version; internal
        // values only with a position in the list.
        EXPECT_TRUE(Has(ids, 0x60049));
        EXPECT_TRUE(Has(ids, 0x70058));
        EXPECT_TRUE(Has(ids, 0x700C2));
        EXPECT_FALSE(Has(ids, 0x700C1));
        EXPECT_FALSE(Has(ids, 0x30001));
    }
    // Each id once, also when the list held it before.
    mvx::IdList ids{0x60049};
    templates.GetActualValueIds(ids, -1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 0x60049u), 1);
}

// Errors 1 to 63 have texts, and numbers outside get the unknown-error text with the number in it.
// An error above the current access level is shown with the text of error 5: error 12 needs level
// 3, so at level 2 it reads like error 5.
TEST_F(KestroTemplates, ErrorAndStateTextsByNumberAndAccessLevel) {
    UseShippedResources();
    KestroParameterTemplates templates;
    const wxString five = templates.GetErrorText(5);
    EXPECT_NE(five, "?");
    EXPECT_EQ(templates.GetErrorText(0), "E8001 Unknown error 0");
    EXPECT_EQ(templates.GetErrorText(64), "E8001 Unknown error 64");
    EXPECT_EQ(templates.GetErrorText(-3), "E8001 Unknown error -3");
    struct Case {
        int32_t level;
        int32_t error;
        bool shown;  // else the text of error 5
    } cases[] = {
        {2, 12, false}, {3, 12, true},  {2, 37, false}, {3, 37, true}, {3, 7, false},
        {4, 7, true},   {3, 31, false}, {4, 31, true},  {2, 1, true},  {1, 62, true},
    };
    // The real texts are collected at developer level first, where none is replaced, and serve as
    // the reference for the lower levels.
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    std::vector<wxString> own;
    for (const Case& c : cases)
        own.push_back(templates.GetErrorText(c.error));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "level " << c.level << " error " << c.error);
        KESTROpc::SetAccessLevel(c.level);
        EXPECT_EQ(templates.GetErrorText(c.error), c.shown ? own[i] : five);
        // Guards the reference itself: two missing texts would compare as equal above and prove
        // nothing.
        EXPECT_NE(own[i], "?");
    }
    EXPECT_EQ(templates.GetStateText(7), "Enabled, running");
    EXPECT_EQ(templates.GetStateText(2), "Ready");
    // States run from 0 to 7, so 8 is the first number without a text.
    EXPECT_EQ(templates.GetStateText(8), "E8001 Unknown error 8");
    EXPECT_EQ(templates.GetStateText(-1), "E8001 Unknown error -1");
}

// One name for one state: the state display shows state text 7 for an
// enabled drive (state 3) whose motor carries current, so that text names
// state 3 as well, in every language the device texts ship. Error 25 is
// the one the drive stores for a failed motor identification (bit 24 of
// error word 1).
TEST_F(KestroTemplates, AnEnabledDriveHasOneNameAndItsFailedIdentificationItsOwnError) {
    UseShippedResources();
    const struct {
        Language language;
        const char* enabled;
        const char* failed;
    } cases[] = {
        {Language::English, "Enabled", "Self-commissioning failed"},
        {Language::German, "Freigegeben", "Selbstinbetriebnahme fehlgeschlagen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled);
        doctest::UseLanguage(c.language);
        // The device texts are read in the language current at load time. Without this call the
        // second turn would still see the English catalogue.
        InvalidateKestroTemplates();
        KestroParameterTemplates templates;
        const wxString enabled = wxString::FromUTF8(c.enabled);
        EXPECT_EQ(templates.GetStateText(3), enabled);
        EXPECT_TRUE(templates.GetStateText(7).StartsWith(enabled + L", ")) << templates.GetStateText(7);
        EXPECT_EQ(templates.GetErrorText(25), wxString::FromUTF8(c.failed));
    }
    EXPECT_TRUE(Shown().empty());
}

TEST_F(KestroTemplates, GroupNamesComeFromTheGroupRows) {
    UseShippedResources();
    KestroParameterTemplates templates;
    EXPECT_EQ(templates.GetGroupName(33), "Motor data");
    EXPECT_EQ(templates.GetGroupName(1), "Basic settings");
    // A group without a row has an empty name and isn't reported as an error.
    EXPECT_EQ(templates.GetGroupName(30), "");
}

// Each line samples one property that the patches add to or change in the loaded rows.
TEST_F(KestroTemplates, PatchesCompleteTheCatalogue) {
    UseShippedResources();
    KestroParameterTemplates templates;
    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    // A label of the device texts wins over the built-in one.
    EXPECT_EQ(t.GetString(0xD000B, "label"), "Set digital input 1");
    EXPECT_EQ(t.GetLong(0xD000B, "pwl_wr"), 2);
    EXPECT_TRUE(t.GetBool(0x700B9, "display int as hex"));
    EXPECT_EQ(t.GetLong(0x700B9, "prec"), 4);
    EXPECT_EQ(t.GetLong(0x700C2, "group_index"), 27);
    EXPECT_EQ(t.GetString(0x40007, "unit"), "W");
    EXPECT_EQ(t.GetLong(0x50007, "pwl_rd"), 5);
    EXPECT_EQ(t.GetLong(0x6004C, "pwl_rd"), 3);
    EXPECT_EQ(t.GetString(0x700C1, "value_table_generate_template"), "$");
    EXPECT_DOUBLE_EQ(t.GetDouble(0xD0015, "limit_hi"), 10.0);
    EXPECT_TRUE(t.GetBool(0xD005B, "permit zero"));
    // The fallback is the opposite of the expected value, so the test passes only if the property
    // exists and is false. The "x" for 0x160001 below does the same for an empty text.
    EXPECT_FALSE(t.GetBool(0xD005B, "spc is started", true));
    // The file name is expected with the path of the resources folder in front, so it can be
    // opened from any working directory.
    EXPECT_EQ(t.GetString(0xD005C, "bitmap_file"), KESTRO_BIN_DIR "/resources/controlstop.png");
    EXPECT_TRUE(wxFileName::FileExists(t.GetString(0xD005C, "bitmap_file")));
    EXPECT_EQ(t.GetString(0x160001, "label"), "Profinet Name");
    EXPECT_TRUE(t.HasProperty(0x160001, "kestro_id"));
    EXPECT_EQ(t.GetString(0x160001, "kestro_id", "x"), "");
}

// This folder supplies no labels for these items. The built-in ones are German and are expected
// here even though the program language is English.
TEST_F(KestroTemplates, WithoutDeviceTextsThePatchLabelsStand) {
    UseResources("ethercat_bad_lines");
    KestroParameterTemplates templates;
    EXPECT_EQ(templates.GetTemplateVector().GetString(0xD000B, "label"), "Setze Digitaleingang 1");
    EXPECT_EQ(templates.GetTemplateVector().GetString(0xD005E, "label"), "Freigabe");
}

TEST_F(KestroTemplates, MissingItemsAndLabelsAreListedInOneBox) {
    UseResources("catalogue_item_and_label_missing");
    KestroParameterTemplates templates;
    // The box is there before anything has been asked of the handle, so creating it has already
    // loaded the catalogue. Both findings share this one box as its details.
    ASSERT_EQ(Shown().size(), 1u);
    const wxString file = KESTRO_TEST_DATA_DIR "/catalogue_item_and_label_missing/kestro.devicetexts.csv";
    EXPECT_EQ(Shown()[0].message, "E8002 Errors in file '" + file + "'.");
    EXPECT_EQ(Lines(Shown()[0].details), (std::vector<std::string>{
                                             "E8003 Item missing : E8005 Key ='eoldata' ID = 1",
                                             "E8004 Label missing: E8005 Key ='input' ID = 1",
                                         }));
    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    // The default label of the value list stands in.
    EXPECT_EQ(t.GetString(0x30001, "label"), "Default input 1");
    // The default label is only a helper during loading. It is removed from every item, whether it
    // was needed, as for input 1, or not, as for input 2, which has a label of its own.
    EXPECT_FALSE(t.HasProperty(0x30001, "iptv default label"));
    EXPECT_EQ(t.GetString(0x30002, "label"), "input 2");
    EXPECT_FALSE(t.HasProperty(0x30002, "iptv default label"));
}

// A broken line is skipped and doesn't end the reading, so the call still returns true. The four
// faults are numbered by their line in the file, and one good line remains for each direction.
TEST_F(KestroTemplates, EtherCatLinesThatAreBrokenAreReportedAndTheRestApplied) {
    UseResources("ethercat_bad_lines");
    mv::ValueTable in;
    mv::ValueTable out;
    ASSERT_TRUE(KestroParameterTemplates::ReadEtherCATDataTypes(nullptr, in, out));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message,
              "Errors in file '" KESTRO_TEST_DATA_DIR "/ethercat_bad_lines/EtherCatDataTypes.csv':\n");
    EXPECT_EQ(Lines(Shown()[0].details), (std::vector<std::string>{
                                             "E10109 Format error in line 3: unknown key 'Prozessda'!",
                                             "E10106 Format error in line 4: invalid format!",
                                             "E10103 Format error in line 5: too few fields!",
                                             "E10106 Format error in line 9: invalid format!",
                                         }));
    EXPECT_EQ(in.ToText(), "3:UINT16");
    EXPECT_EQ(out.ToText(), "4:BYTE");
}

// Inputs and outputs have separate tables: 0x20086 and 0x20089 carry the one for inputs, 0x20070
// and 0x20077 the one for outputs. A parameter outside the mapping, such as 0x20001, gets neither.
TEST_F(KestroTemplates, EtherCatDataTypesGoOnTheMappingParameters) {
    UseShippedResources();
    KestroParameterTemplates templates;
    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    const mv::ValueTable in(t.GetString(0x20086, "ethercat_data_types"));
    const mv::ValueTable out(t.GetString(0x20077, "ethercat_data_types"));
    EXPECT_EQ(in.FindText(7, ""), "UDINT");
    EXPECT_EQ(out.FindText(1, ""), "UINT16");
    EXPECT_EQ(t.GetString(0x20089, "ethercat_data_types"), in.ToText());
    EXPECT_EQ(t.GetString(0x20070, "ethercat_data_types"), out.ToText());
    EXPECT_FALSE(t.HasProperty(0x20001, "ethercat_data_types"));
}

// Unlike broken lines, a missing file makes the call return false, and both tables stay empty.
TEST_F(KestroTemplates, AMissingEtherCatFileIsReportedAndSetsNothing) {
    UseResources("languages");
    mv::ValueTable in;
    mv::ValueTable out;
    EXPECT_FALSE(KestroParameterTemplates::ReadEtherCATDataTypes(nullptr, in, out));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E10102 File '" KESTRO_TEST_DATA_DIR "/languages/EtherCatDataTypes.csv' not found!");
    EXPECT_EQ(in.GetCount() + out.GetCount(), 0u);
}

// Id 0x6000A serves as the marker: the shipped catalogue has it, the one from the folder with bad
// lines does not, so its presence tells which folder was read.
TEST_F(KestroTemplates, TheCatalogueIsLoadedOnceUntilInvalidated) {
    UseShippedResources();
    KestroParameterTemplates first;
    EXPECT_TRUE(first.GetTemplateVector().Contains(0x6000A));
    // Another handle shares the loaded catalogue: the files are not read again.
    UseResources("ethercat_bad_lines");
    KestroParameterTemplates second;
    EXPECT_TRUE(second.GetTemplateVector().Contains(0x6000A));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(&first.GetTemplateVector(), &second.GetTemplateVector());

    InvalidateKestroTemplates();
    // The older handle sees the new state as well, because it holds no copy. Asking for the vector
    // is what loads the catalogue again, now from the other folder, and shows its errors.
    EXPECT_FALSE(second.GetTemplateVector().Contains(0x6000A));
    EXPECT_FALSE(Shown().empty());
    // A failing file is not read again on the next access.
    const size_t shown = Shown().size();
    second.GetTemplateVector();
    EXPECT_EQ(Shown().size(), shown);

    UseShippedResources();
    // An explicit reload reads the files again even though the previous load had failed.
    EXPECT_TRUE(first.Reload(nullptr));
    EXPECT_TRUE(first.GetTemplateVector().Contains(0x6000A));
}

// An entry holds the language's name, its code and the number also used by the Language
// enumeration, 3 for English and 4 for German.
TEST_F(KestroTemplates, DeviceTextsOfAnotherLanguageRelabelAVector) {
    UseShippedResources();
    KestroParameterTemplates templates;
    wxArrayString languages;
    KestroParameterTemplates::GetDeviceTextLanguages(languages);
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_TRUE(languages[0].StartsWith("English|en_US|3|"));
    EXPECT_TRUE(languages[1].StartsWith("Deutsch|de_DE|4|"));

    // A copy of the catalogue, as the texts to be written to a drive start.
    mvx::ParameterObjectVector vector;
    const mvx::ParameterObjectVector& t = templates.GetTemplateVector();
    for (size_t i = 0; i < t.GetCount(); ++i)
        vector.CreateWithProperties(t.GetIdAt(i), t.GetProperties(t.GetIdAt(i)));
    // Removed on purpose: if reading the German texts brought value tables along, the property
    // would be back afterwards.
    vector.RemoveProperty(0x20005, "value_table");
    EXPECT_EQ(vector.GetString(0x60049, "label"), "Rotor frequency");
    EXPECT_TRUE(templates.ReloadDeviceTexts(nullptr, vector, "de_DE"));
    EXPECT_EQ(vector.GetString(0x60049, "label"), "Rotorfrequenz");
    EXPECT_EQ(vector.GetString(0x20001, "label"), "Maximalfrequenz");
    // Reload mode reads labels only: no value tables, and the shared
    // texts stay in the program's language.
    EXPECT_FALSE(vector.HasProperty(0x20005, "value_table"));
    // The program still runs in English, so the shared state texts must not have turned German
    // along with the copied labels.
    EXPECT_EQ(templates.GetStateText(2), "Ready");
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
