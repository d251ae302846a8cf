/*
 * Checks what a document takes from the program folder and what it makes of its parameters: the
 * factory settings file, custom parameter files, the schematic, the check of language texts and
 * the captions. The fixture points the program folder at the test data, and one test moves it to a
 * temporary folder to control which files exist. Tests fill the document's parameter vector, call
 * one operation, then compare the vector, the document's getters and the messages collected in
 * Shown(). Shown() keeps growing, so it is cleared before a step whose messages are counted.
 */
#include "documents/inverterdocument.h"

#include "documentfixture.h"
#include "documents/documentkinds.h"
#include "support/testenv.h"
#include "testdocument.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;

const wxString kProgramDir = KESTRO_TEST_DATA_DIR "/program";

class DocumentSettings : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetProgramDirOverride(kProgramDir);
    }
    void TearDown() override {
        // The override is not part of the fixture and would outlive it, so it is replaced here,
        // also after a test that pointed it at a folder of its own.
        SetProgramDirOverride(wxString());
        DocumentTest::TearDown();
    }
    InverterParameterObjectVector& Vector() { return *document.GetParameterVector(); }

    // Comes before the document, which is constructed with a reference to it.
    TestCatalogue catalogue;
    TestDocument document{catalogue};
};

TEST_F(DocumentSettings, FactorySettingsFileFollowsVersionAndProcessor) {
    struct Case {
        int32_t version;
        const char* processor;
        const char* file;  // empty: none
    };
    // The upper 16 bits give the first number, the lower 16 the second, both decimal with at least
    // two digits: 0x10013 is 1 and 0x13, so 01.19; 0x20105 is 2 and 0x105, so 02.261. MP and MPM
    // add their own ending, while 0 and -1 stand for no usable version. These rows come last, so
    // they also show that the file found before is dropped.
    const Case cases[] = {
        {0x10013, "MC/PC", "01.19.default"}, {0x10013, "MP", "01.19.defaultmp"},
        {0x10013, "MPM", "01.19.defaultmpm"}, {0x20105, "", "02.261.default"},
        {0, "MP", ""},                        {-1, "MPM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        document.processor = c.processor;
        document.SetDeviceVersion(c.version);
        document.UpdateFactorySettingsFile();
        if (*c.file) {
            EXPECT_EQ(document.GetFactorySettingsFile(), wxFileName(kProgramDir + "/files", c.file).GetFullPath());
            EXPECT_TRUE(document.HasFeature("FactorySettings"));
        } else {
            EXPECT_EQ(document.GetFactorySettingsFile(), "");
            EXPECT_FALSE(document.HasFeature("FactorySettings"));
        }
    }
}

TEST_F(DocumentSettings, CustomParameterFilesAddAndOverwriteWithoutChangeMarks) {
    Vector().Create(0x20001);
    Vector().SetProperty(0x20001, "label", mv::Value(wxString("Setpoint")));
    Vector().SetProperty(0x20001, "value", mv::Value(1.5));
    Vector().Create(SPF::Id::kDeviceNameText);
    // From this clean state the next line makes the only change mark, which the merge is expected
    // to remove while keeping the changed value.
    Vector().MarkClean(nullptr);
    Vector().SetProperty(0x20001, "value", mv::Value(2.5));  // a user's change

    document.MergeCustomParameterFiles("file");
    // The message after << is evaluated only when the check fails, so Shown()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
    EXPECT_EQ(Vector().GetString(0x20001, "label"), "File setpoint");
    EXPECT_EQ(Vector().GetLong(0x20001, "pwl_rd", 0), 1);
    EXPECT_EQ(Vector().GetDouble(0x20001, "value"), 2.5);
    // The test never created this id, so the files must have added it.
    EXPECT_EQ(Vector().GetDouble(0xEE0001, "value"), 2.5);
    // Reading stops quietly at the id without "#".
    EXPECT_FALSE(Vector().Find(0xEE0003));
    // Nothing the files brought, nor what was changed before, counts as a change.
    EXPECT_FALSE(document.HasModifiedValues());
    EXPECT_EQ(Vector().GetString(SPF::Id::kDeviceNameText, "value"), "K2");
    EXPECT_FALSE(Vector().IsModified(SPF::Id::kDeviceNameText));

    // A variant without its file is normal.
    document.MergeCustomParameterFiles("online");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DocumentSettings, MalformedCustomParameterFilesAreReportedAndChangeNothing) {
    Vector().Create(0x20001);
    Vector().SetProperty(0x20001, "label", mv::Value(wxString("Setpoint")));
    for (const char* variant : {"wrong_root", "not_well_formed"}) {
        SCOPED_TRACE(variant);
        Shown().clear();
        // Loads one file directly instead of merging a variant. The path is relative to the
        // program folder, and the message must quote it in full.
        document.LoadCustomParameterFile(nullptr, wxString("resources/customParameter.") + variant + ".xml");
        ASSERT_EQ(Shown().size(), 1u);
        const wxString path = wxFileName(kProgramDir + "/resources", wxString("customParameter.") + variant + ".xml")
                                  .GetFullPath();
        EXPECT_TRUE(Shown()[0].message.StartsWith("E1001 Error in line ")) << Shown()[0].message;
        EXPECT_NE(Shown()[0].message.Find("'" + path + "'"), wxNOT_FOUND) << Shown()[0].message;
        EXPECT_EQ(Vector().GetString(0x20001, "label"), "Setpoint");
        // Still the one parameter from above: a file that fails adds nothing, not even what was
        // read before the error.
        EXPECT_EQ(Vector().GetCount(), 1u);
    }
}

TEST_F(DocumentSettings, SchematicFallsBackAndKeepsAFileDocumentsChoice) {
    const std::string dir = testenv::MakeTempDir();
    SetProgramDirOverride(wxString::FromUTF8(dir));
    document.SetDevicePort(DevicePort(DevicePort::TypeSimulator, "", "", "", ""));
    ASSERT_TRUE(document.HasDevicePort());
    // The temporary folder has no schematics yet, so the choice is left empty.
    document.SelectSchematic();
    EXPECT_FALSE(document.GetSchematicFile().IsOk());

    wxFileName::Mkdir(wxString::FromUTF8(dir + "/schematics"));
    testenv::WriteFileBytes(dir + "/schematics/standard.xml", "<panel/>\n");
    document.SelectSchematic();
    EXPECT_EQ(document.GetSchematicFile().GetFullPath(wxPATH_UNIX), "schematics/standard.xml");
    testenv::WriteFileBytes(dir + "/schematics/cockpit.xml", "<panel/>\n");
    // With both files present cockpit.xml is taken before standard.xml, even though the document
    // had already chosen the latter.
    document.SelectSchematic();
    EXPECT_EQ(document.GetSchematicFile().GetFullPath(wxPATH_UNIX), "schematics/cockpit.xml");

    // A file document keeps what it was given.
    SetProgramDirOverride(kProgramDir);
    // Has no device port, unlike the document above. It refuses a schematic that does not exist,
    // and SelectSchematic leaves the one it was given in place.
    TestDocument file(catalogue);
    file.SetSchematicFile("schematics/nonexistent.xml");
    EXPECT_FALSE(file.GetSchematicFile().IsOk());
    file.SetSchematicFile("schematics/amortisation.xml");
    file.SelectSchematic();
    EXPECT_EQ(file.GetSchematicFile().GetFullPath(wxPATH_UNIX), "schematics/amortisation.xml");
}

TEST_F(DocumentSettings, LanguageTextsMustCoverEveryReadableParameter) {
    // A null label leaves the property out altogether.
    auto add = [&](uint32_t id, int32_t pwlRd, const char* label) {
        Vector().Create(id);
        Vector().SetProperty(id, "pwl_rd", mv::Value(pwlRd));
        if (label)
            Vector().SetProperty(id, "label", mv::Value(wxString(label)));
    };
    add(0x20001, 0, "Setpoint");
    add(0x20002, 4, nullptr);  // service staff only
    add(0x20003, 3, nullptr);  // readable below 3 is for the user: shown unreadable here
    add(0xE0029, 0, nullptr);  // has no text of its own
    add(0xE0005, 0, nullptr);
    add(0x60001, 0, nullptr);  // not a parameter
    mvx::ParameterObjectVector texts;
    texts.CreateWithProperty(0x20001, "label", mv::Value(wxString("Sollwert")));
    // This entry does not satisfy the check: 0x20003 is still reported at access level 3, until
    // "x" replaces it below.
    texts.CreateWithProperty(0x20003, "label", mv::Value(wxString("")));

    EXPECT_EQ(document.CheckLanguageTexts(texts, "Deutsch"), wxID_CANCEL);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "Text missing in language 'Deutsch'!");
    ASSERT_EQ(Shown()[0].details.size(), 1u);
    // Only 0xE0005 is left at first: 0x20001 has its text, 0x20002 and 0x20003 are not readable at
    // this level, and the last two need no text. The 5 is the lower part of the id.
    EXPECT_EQ(Shown()[0].details[0], "E1501 MMI data 5: Language text is missing!");

    // Level 3 makes 0x20003 readable and so adds a second detail, listed first. 0x20002 needs 4
    // and stays out, which is why two more texts are enough for wxID_OK.
    KESTROpc::SetAccessLevel(3);
    Shown().clear();
    document.CheckLanguageTexts(texts, "Deutsch");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].details.size(), 2u);
    EXPECT_EQ(Shown()[0].details[0], "E1501 Parameter 3 ???: Language text is missing!");

    texts.CreateWithProperty(0x20003, "label", mv::Value(wxString("x")), PropertyMap::SetOrAdd);
    texts.CreateWithProperty(0xE0005, "label", mv::Value(wxString("y")), PropertyMap::SetOrAdd);
    Shown().clear();
    EXPECT_EQ(document.CheckLanguageTexts(texts, "Deutsch"), wxID_OK);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DocumentSettings, ParameterCaptions) {
    Vector().Create(0x20007);
    Vector().SetProperty(0x20007, "label", mv::Value(wxString("Ramp")));
    Vector().SetProperty(0x20007, "kestro_id", mv::Value(wxString("P7")));
    EXPECT_EQ(document.GetParameterCaption(0x20007), "Parameter P7 Ramp:");
    EXPECT_EQ(document.GetParameterCaption(0x2FFFF), "Parameter -1 ???:");
    EXPECT_EQ(document.GetParameterCaption(0xE0003), "MMI data 3:");
    EXPECT_EQ(document.GetParameterCaption(0x6004A), "#0006004A");
}

}  // namespace
