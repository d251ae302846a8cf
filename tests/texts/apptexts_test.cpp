/*
 * Holds the application's text catalogue against a reference table and against its own
 * conventions. One helper cuts the catalogue out of the global registry and another decodes the
 * table's escapes; the first tests walk all entries with them, comparing order, uniqueness, counts
 * and key forms. The later tests pick single texts to pin down odd spellings, numbered
 * placeholders, lookup by type, domain and key, and the precedence of translations. The text
 * objects are global and shared by all tests, so a test that sets a translation has to clear it
 * again.
 */
#include "texts/apptexts.h"

#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

using mvx::ResText;

// The catalogue's texts as they stand in the registry: from the first brand
// text to the last dialog text.
std::vector<const ResText*> Catalogue() {
    // Without a registry the result is empty, which the row count check then reports as a failure.
    const std::vector<ResText*>* all = ResText::GetRegistry();
    std::vector<const ResText*> out;
    if (!all)
        return out;
    bool inside = false;
    // The ends are recognised by address, not by key. The start is tested before the push and the
    // end after it, so both border texts are included; the order in the registry therefore decides
    // what counts as catalogue.
    for (const ResText* t : *all) {
        if (t == &apptext::BrandVendor)
            inside = true;
        if (inside)
            out.push_back(t);
        if (t == &apptext::TextActualValuesTip)
            break;
    }
    return out;
}

// Table text with "\n" and "\\" as written in the data file.
wxString Unescape(const wxString& s) {
    wxString out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Each escape is consumed as a pair from left to right, so two backslashes followed by n
        // give one backslash and an n, not a line break. A lone backslash at the very end has no
        // partner and is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out << (s[i] == 'n' ? wxString("\n") : wxString(s[i]));
        } else {
            out << s[i];
        }
    }
    return out;
}

TEST(AppTexts, RegistryHoldsTheWholeCatalogueInOrder) {
    const std::string table = testenv::ReadFileBytes(KESTRO_TEST_DATA_DIR "/catalogue.tsv");
    ASSERT_FALSE(table.empty());
    std::vector<const ResText*> texts = Catalogue();
    // Trim drops the final line break, which could otherwise count as an extra row. The '\0' turns
    // off wxSplit's own escape character, a backslash by default, so that the backslashes reach
    // Unescape untouched.
    wxArrayString rows = wxSplit(wxString::FromUTF8(table).Trim(), '\n', '\0');
    ASSERT_EQ(rows.size(), 326u);
    ASSERT_EQ(texts.size(), 326u);
    for (size_t i = 0; i < rows.size(); ++i) {
        wxArrayString f = wxSplit(rows[i], '\t', '\0');
        // Missing trailing fields become empty strings, so f[3] is always valid and a row without
        // a default text compares as empty.
        while (f.size() < 4)
            f.Add(wxString());
        const ResText* t = texts[i];
        EXPECT_EQ(t->GetTypeName(), f[0]) << "row " << i + 1;
        EXPECT_EQ(t->GetDomain(), f[1]) << "row " << i + 1;
        EXPECT_EQ(t->GetKey(), f[2]) << "row " << i + 1;
        EXPECT_EQ(t->GetDefaultText(), Unescape(f[3])) << "row " << i + 1 << " " << f[2];
    }
}

TEST(AppTexts, DomainAndKeyAreUniqueAndCountsByDomainMatch) {
    std::set<std::pair<wxString, wxString>> seen;
    std::map<std::pair<wxString, wxString>, int> counts;
    for (const ResText* t : Catalogue()) {
        // insert answers false in second when the pair was already there, which names the
        // duplicate. The type is not part of the pair, so a Menu and a Text of one domain may not
        // share a key either.
        EXPECT_TRUE(seen.insert({t->GetDomain(), t->GetKey()}).second) << t->GetDomain() << "/" << t->GetKey();
        ++counts[{t->GetDomain(), t->GetTypeName()}];
    }
    // The counts add up to the 326 rows of the table: 22 + 16 + 118 + 2 + 161 + 1 + 6. A new text
    // needs its count changed here as well as a row in the table.
    const std::map<std::pair<wxString, wxString>, int> expected = {
        {{"Brand", "Text"}, 22},          {{"Application", "Text"}, 16},  {{"Application", "Menu"}, 118},
        {{"ContextMenu", "Menu"}, 2},     {{"Application", "Error"}, 161}, {{"RemoteControlState", "Text"}, 1},
        {{"AccessLevel", "Text"}, 6}};
    EXPECT_EQ(counts, expected);
}

TEST(AppTexts, ConventionsOfKeysAndDefaults) {
    wxRegEx errorKey("^E([0-9]+)(TCP)?$");
    for (const ResText* t : Catalogue()) {
        const wxString& d = t->GetDefaultText();
        EXPECT_FALSE(t->GetKey().Contains("&")) << t->GetKey();
        // An empty default is allowed, but has no first or last character to look at.
        if (!d.empty()) {
            EXPECT_NE(d[0], ' ') << t->GetKey();
            EXPECT_NE(d.Last(), ' ') << t->GetKey();
        }
        if (t->GetTypeName() == "Error") {
            // GetMatch is only valid after a successful Matches, hence the ASSERT. For the key
            // "E109TCP" group 1 is "109", so the text must begin with "E109 "; the space keeps a
            // longer number from passing.
            ASSERT_TRUE(errorKey.Matches(t->GetKey())) << t->GetKey();
            EXPECT_TRUE(d.StartsWith("E" + errorKey.GetMatch(t->GetKey(), 1) + " ")) << t->GetKey();
        }
    }
}

TEST(AppTexts, IrregularFormsAreKept) {
    EXPECT_EQ(apptext::MenuDeviceReadParaeter.GetKey(), "device.readParaeter");
    // A lookup that finds nothing answers its own arguments joined as type|domain|key. The
    // correctly spelt key is therefore unknown, while the catalogue's "readParaeter" is the one in
    // use.
    EXPECT_EQ(mvx::FindResText("Menu", "Application", "device.readParameter"),
              "Menu|Application|device.readParameter");
    EXPECT_EQ(mvx::FindResText("Menu", "Application", "help device.readParameter"), "Read parameters from device");
    EXPECT_EQ(apptext::MenuHelpToolWrite.GetText(), "Write parametervalues to device");
    EXPECT_EQ(apptext::MenuHelpDeviceWrite.GetText(), "Write parameter values to device");
    EXPECT_EQ(apptext::AccessLevelOem.GetKey(), "Oem");
    EXPECT_EQ(apptext::AccessLevelOem.GetText(), "OEM");
    EXPECT_EQ(mvx::FindResText("Text", "AccessLevel", "OEM"), "Text|AccessLevel|OEM");
    EXPECT_EQ(mvx::FindResText("Menu", "ContextMenu", "Add2Sidebar.help"), "Copy this item to the sidebar");

    const wxString e1011 = apptext::ErrorE1011.GetText("7", "n", "t", "c");
    EXPECT_EQ(e1011, "E1011 Error in line 7 in developer\\tools.csv:\nname = 'n'\ntype = 't'\ncommand = 'c'");
    EXPECT_EQ(e1011.Freq('\n'), 3);
    EXPECT_EQ(e1011.Freq('\\'), 1);
    EXPECT_EQ(apptext::ErrorE8003.GetText("x"), "E8003 Item missing : x");
    EXPECT_EQ(apptext::ErrorE8004.GetText("x"), "E8004 Label missing: x");
    EXPECT_TRUE(apptext::ErrorE1403.GetText().EndsWith(". !"));
    // Called without arguments, GetText leaves the placeholder $3 standing in the text.
    EXPECT_TRUE(apptext::ErrorE1002.GetText().EndsWith(":\n  $3"));
    for (const ResText* q : std::initializer_list<const ResText*>{&apptext::TextWriteParameterQuestion, &apptext::TextWriteValuesQuestion,
                             &apptext::TextWriteMMIQuestion})
        EXPECT_EQ(q->GetText().Freq('\n'), 1) << q->GetKey();
    EXPECT_EQ(apptext::TextTitleWriteParameterQuestion.GetText(), apptext::TextTitleWriteMMIQuestion.GetText());
    // Equal wording, yet two separate objects, so each can be translated on its own.
    EXPECT_NE(&apptext::TextTitleWriteParameterQuestion, &apptext::TextTitleWriteMMIQuestion);
}

TEST(AppTexts, PlaceholdersGoByNumber) {
    // The arguments fill placeholders by number, not by position in the sentence: the second one,
    // "57", appears before the first, "COM3".
    EXPECT_EQ(apptext::ErrorE109.GetText("COM3", "57"), "E109 Unknown error 57 at serial port 'COM3'!");
    EXPECT_EQ(apptext::ErrorE109TCP.GetText("10.0.0.2", "4"), "E109 Unknown error 4 at IP address '10.0.0.2'!");
    EXPECT_EQ(apptext::ErrorE1001.GetText("f.xml", "3", "9", "bad"),
              "E1001 Error in line 3, column 9 in XML-File 'f.xml':\n'bad'!");
    // An empty argument still replaces its placeholder, which leaves the two spaces around it next
    // to each other.
    EXPECT_EQ(apptext::ErrorE201.GetText(""), "E201  Invalid value!");
    EXPECT_EQ(apptext::ErrorE201.GetText(apptext::TextParameter.GetText("2.101", "Motor current")),
              "E201 Parameter 2.101 Motor current: Invalid value!");
    // Surplus arguments are ignored when the text has no placeholder for them.
    EXPECT_EQ(apptext::ErrorE100.GetText("ignored"), "E100 Communication DLL hanging!");
    EXPECT_EQ(apptext::MenuParaCopyValue1To2.GetText("Value", "Value 2"), "Copy 'Value' to 'Value 2'");
    EXPECT_EQ(apptext::TextAllFiles.GetText(apptext::BrandName.GetText()), "all Inverter files");
}

TEST(AppTexts, BrandDefaultsWithoutTables) {
    EXPECT_EQ(mvx::FindResText("Text", "Brand", "Name"), "Inverter");
    // Keys are case-sensitive: "name" misses the entry "Name" and gives the joined fallback.
    EXPECT_EQ(mvx::FindResText("Text", "Brand", "name"), "Text|Brand|name");
    EXPECT_EQ(apptext::BrandVendor.GetText(), apptext::BrandVendorLong.GetText());
    EXPECT_FALSE(apptext::BrandVendor.GetText().empty());
    for (const ResText* empty : std::initializer_list<const ResText*>{&apptext::BrandDevice, &apptext::BrandDevice2, &apptext::BrandFiles2,
                                 &apptext::BrandVendorUrl, &apptext::MenuToolCustom1, &apptext::MenuHelpCustom4})
        EXPECT_TRUE(empty->GetText().empty()) << empty->GetKey();
    EXPECT_EQ(apptext::BrandFiles.GetText(), "kst files");
    EXPECT_EQ(apptext::BrandFileExtension.GetText(), "kst");
}

TEST(AppTexts, TranslationWinsOverDefault) {
    apptext::MenuToolRead.SetTranslation("Lesen");
    EXPECT_EQ(mvx::FindResText("Menu", "Application", "tool.read"), "Lesen");
    EXPECT_EQ(apptext::MenuToolRead.GetDefaultText(), "Read");
    // Without this the translation would stay in the global object for later tests of the same
    // process. The EXPECT checks above let the test go on after a failure, so the line is still
    // reached.
    apptext::MenuToolRead.ClearTranslation();
    EXPECT_EQ(apptext::MenuToolRead.GetText(), "Read");
    // "E102TCP" is its own text although both messages begin with "E102".
    apptext::ErrorE102TCP.SetTranslation("E102 Socket ($1)");
    EXPECT_EQ(apptext::ErrorE102.GetText("COM1"), "E102 Cannot open serial port 'COM1'!");
    apptext::ErrorE102TCP.ClearTranslation();
}

}  // namespace
