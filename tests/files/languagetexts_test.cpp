/*
 * Tests how texts defined in code get their translations from table files in a resources folder. A
 * table has columns for type, domain and key, followed by languages; an entry of the form
 * name|code|column|file says which column of which file to read. FindLanguage picks an entry for a
 * language id, LoadTextFile fills the texts from it, CheckTexts reports what is still missing, and
 * LoadLanguageTexts runs through the main, custom and brand tables. The text objects live as long
 * as the program, so the fixture clears their translations before a case starts.
 */
#include "files/languagetexts.h"

#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "platform/textencoding.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filename.h>

#include <string>
#include <vector>

namespace {

// These objects are not passed to the loader by the cases: table rows reach them by type, domain
// and key. The Brand domain has tables of its own.
mvx::ResText g_hello(L"LangTest", L"Hello", L"Hello");
mvx::ResTextError g_oops(L"LangTest", L"Oops", L"E1 Oops");
mvx::ResText g_company(L"Brand", L"Company", L"Kestro Drives");
// One text defined beside each of two pieces of code that show it.
mvx::ResText g_twiceHere(L"LangTest", L"Twice", L"Twice");
mvx::ResText g_twiceThere(L"LangTest", L"Twice", L"Twice");

// One captured report. The row errors of a file arrive as details under a single message, and
// details stays empty when none were passed.
struct Shown {
    wxString message;
    std::vector<wxString> details;
};
std::vector<Shown> g_shown;

// Installed as the showError service, it records the report instead of opening a window. The
// details pointer may be null, and its texts are copied so that they outlast the call.
int CaptureError(wxWindow*, const wxString& message, const wxArrayString* details, long) {
    Shown s{message, {}};
    if (details)
        s.details.assign(details->begin(), details->end());
    g_shown.push_back(s);
    return 0;
}

// Rows as tab-separated UTF-16LE with byte-order mark and CR LF, the form
// the export writes.
std::string Table(const std::vector<std::string>& rows) {
    wxString text;
    for (const std::string& r : rows)
        text << wxString::FromUTF8(r) << "\r\n";
    return textenc::ToUtf16LE(text, true);
}

// The test framework builds a new fixture object for each case, so dir is a fresh folder and
// tables put by one case are not found by the next.
class LanguageTexts : public ::testing::Test {
protected:
    std::string dir = testenv::MakeTempDir();

    void SetUp() override {
        // The empty braces value-initialise the struct, so services that are not set here hold no
        // stray pointers.
        mvx::GuiServices s{};
        s.showError = CaptureError;
        mvx::InstallGuiServices(s);
        mvx::SetResourcesDirOverride(wxString::FromUTF8(dir));
        // Translations would otherwise carry over from the case before. Brand texts are cleared by
        // a call of their own.
        mvx::ClearTranslations();
        mvx::ClearBrandTranslations();
        g_shown.clear();
    }
    void TearDown() override { mvx::SetResourcesDirOverride(wxString()); }

    void Put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(testenv::WriteFileBytes(dir + "/" + name, bytes));
    }
    wxString Path(const std::string& name) { return wxString::FromUTF8(dir + "/" + name); }

    // Looks through messages and details alike, as an error number can arrive in either.
    bool ShownContains(const wxString& part) const {
        for (const Shown& s : g_shown) {
            if (s.message.Contains(part))
                return true;
            for (const wxString& d : s.details)
                if (d.Contains(part))
                    return true;
        }
        return false;
    }

    // Columns count from 0, so German is column 3 and French column 5. Column 4 has a heading
    // without a bar and a code, which keeps it from being offered as a language.
    void PutMain() {
        Put("app.text.csv", Table({"Text Type\tDomain\tKey\tDeutsch (Deutschland)|de_DE\tnot a language\tFrançais|fr_FR",
                                   "Text\tLangTest\tHello\tHallo\t-\tBonjour",
                                   "Error\tLangTest\tOops\tE1 Hoppla\t-\tE1 Zut",
                                   "Text\tApplication\tTest\ttest,.;\t-\ttest,.;"}));
    }
    void PutBrand() {
        Put("app.brand.csv", Table({"Text Type\tDomain\tKey\tDeutsch|de_DE\tEnglish|en_GB",
                                    "Text\tBrand\tCompany\tKestro Antriebe\tKestro Drives Ltd"}));
    }
};

TEST_F(LanguageTexts, NoTablesOfferTheBuiltInLanguage) {
    const wxArrayString list = mvx::GetLanguageList(mvx::kMainTextTable);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], mvx::kBuiltInLanguageEntry);
    const wxString entry = mvx::FindLanguage("en_GB", mvx::kMainTextTable, false);
    // The id en_GB reaches the built-in en_us by its language part. The dashes stand where a
    // column and a file would be, so loading this entry needs no table.
    EXPECT_EQ(entry, "english (united states)|en_us|-|-");
    EXPECT_TRUE(mvx::LoadTextFile(entry, nullptr, false));
    // Loading the built-in language gives the main texts their defaults as translations, while the
    // brand text below stays without one.
    EXPECT_EQ(g_hello.GetTranslation(), "Hello");
    EXPECT_TRUE(g_company.GetTranslation().empty());
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(LanguageTexts, ListsLanguageColumnsOfEveryTableFile) {
    PutMain();
    // This table uses semicolons and an extension in capitals; both are accepted.
    Put("second.TEXT.CSV", Table({"Text Type;Domain;Key;Italiano|it_IT"}));
    Put("other.customtext.csv", Table({"Text Type\tDomain\tKey\tDansk|da_DK"}));
    Put("notes.txt", "x");
    // Neither a folder nor a hidden file is a table, whatever its name.
    ASSERT_TRUE(wxFileName::Mkdir(Path("folder.text.csv")));
    Put(".hidden.text.csv", Table({"Text Type\tDomain\tKey\tSvenska|sv_SE"}));
    const wxArrayString list = mvx::GetLanguageList(mvx::kMainTextTable);
    // Two languages come from the first table, one from the second, and the built-in one stands
    // last. Dansk is not among them because custom tables are a separate kind.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], "Deutsch (Deutschland)|de_DE|3|" + Path("app.text.csv"));
    EXPECT_EQ(list[1], L"Français|fr_FR|5|" + Path("app.text.csv"));
    EXPECT_EQ(list[2], "Italiano|it_IT|3|" + Path("second.TEXT.CSV"));
    EXPECT_EQ(list[3], mvx::kBuiltInLanguageEntry);
    EXPECT_EQ(mvx::GetLanguageEntryFile(list[2]), Path("second.TEXT.CSV"));
}

TEST_F(LanguageTexts, MatchingPasses) {
    PutMain();
    // Case does not matter, and where no code matches in full the language part decides: de_AT and
    // de both lead to de_DE, fr_CA to fr_FR. An empty id finds nothing.
    struct {
        const char* id;
        const char* code;  // expected code of the entry found, "" for none
    } cases[] = {{"de_DE", "de_de"}, {"DE_de", "de_de"}, {"de_AT", "de_de"}, {"de", "de_de"},
                 {"fr_CA", "fr_fr"}, {"en_GB", "en_us"}, {"xx_YY", ""},     {"", ""}};
    for (const auto& c : cases) {
        const wxString entry = mvx::FindLanguage(c.id, mvx::kMainTextTable, true);
        EXPECT_EQ(mvx::GetLanguageEntryCode(entry), c.code) << c.id;
    }
    // the file part keeps its case so that it can be opened
    EXPECT_EQ(mvx::GetLanguageEntryFile(mvx::FindLanguage("de", mvx::kMainTextTable, true)), Path("app.text.csv"));
    EXPECT_TRUE(g_shown.empty());
    // The last argument silences the report of a failed search; with false it is shown, so the
    // count goes from 0 to 1.
    EXPECT_TRUE(mvx::FindLanguage("xx_YY", mvx::kMainTextTable, false).empty());
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].message, "E10100 No language file '*.text.csv' for language 'xx_YY' found!");
}

TEST_F(LanguageTexts, LoadsMainCustomAndBrandTables) {
    PutMain();
    PutBrand();
    Put("app.customtext.csv", Table({"Text Type\tDomain\tKey\tDeutsch|de_DE",
                                     "Text\tLangTest\tHello\tServus",
                                     "Text\tCustom\tGreeting\tGrüß Gott"}));
    // There is no de_AT column, so the de_DE columns are used, and de_DE is also the code reported
    // afterwards.
    EXPECT_TRUE(mvx::LoadLanguageTexts("de_AT", nullptr));
    // The main table says Hallo for this key and the custom table Servus, so the custom table has
    // to be loaded after the main one to win.
    EXPECT_EQ(g_hello.GetText(), "Servus");
    EXPECT_EQ(g_oops.GetText(), "E1 Hoppla");
    EXPECT_EQ(g_company.GetText(), "Kestro Antriebe");
    // No object in this code has this key: a custom row creates its text at run time. An unknown
    // row in a main table creates none, as the Nobody row in the next case shows.
    mvx::ResText* custom = mvx::ResText::FindDynamic("Custom", "Greeting");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetText(), L"Grüß Gott");
    EXPECT_EQ(custom->GetTypeName(), "Text");
    EXPECT_EQ(mvx::GetLanguageCode(), "de_DE");
    EXPECT_EQ(mvx::GetLanguageName(), "Deutsch");
    // no duplicate message for the custom row; the check reports the
    // library's untranslated texts under the main table's name
    EXPECT_FALSE(ShownContains("E10107"));
    EXPECT_TRUE(ShownContains("Errors in file '" + Path("app.text.csv") + "':\n"));
    EXPECT_FALSE(ShownContains("key='Hello'"));
    EXPECT_FALSE(ShownContains("E10114"));
    // a second load reuses the run-time text
    EXPECT_TRUE(mvx::LoadLanguageTexts("de_DE", nullptr));
    EXPECT_EQ(mvx::ResText::FindDynamic("Custom", "Greeting"), custom);
}

TEST_F(LanguageTexts, RowErrorsAreCollectedPerFile) {
    Put("bad.text.csv", Table({"Text Type\tDomain\tKey\tDeutsch|de_DE",
                               "Text\tLangTest\tHello\tHallo",
                               "",
                               "Text\tLangTest\tHello\tGrüß dich",
                               "Text\tLangTest",
                               "Text\tNobody\tKnows\tNiemand",
                               "Error\tLangTest\tOops\t",
                               "Text\tApplication\tTest\tkein Komma"}));
    const wxString entry = mvx::FindLanguage("de_DE", mvx::kMainTextTable, false);
    // Faulty rows do not make the load fail; the good rows are still taken and the errors are
    // shown together at the end.
    EXPECT_TRUE(mvx::LoadTextFile(entry, nullptr, false));
    EXPECT_EQ(g_hello.GetText(), L"Grüß dich");  // the later duplicate wins
    EXPECT_EQ(mvx::ResText::FindDynamic("Nobody", "Knows"), nullptr);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].message, "Errors in file '" + Path("bad.text.csv") + "':\n");
    EXPECT_EQ(g_shown[0].details,
              (std::vector<wxString>{
                  "E10107 Line 4: duplicate text entry type='Text', domain='LangTest', key='Hello'!",
                  "E10103 Format error in line 5: too few fields!"}));
    // Emptied so that what is found below can only come from CheckTexts.
    g_shown.clear();
    mvx::CheckTexts(entry, nullptr);
    // The table does have a row for Oops, but its German field is empty, which counts as missing.
    EXPECT_TRUE(ShownContains("E10105 Missing entry type='Error', domain='LangTest', key='Oops'!"));
    EXPECT_TRUE(ShownContains("E10114 Format error!"));
    // The brand text has no translation here either, but a check against a main table does not
    // report it.
    EXPECT_FALSE(ShownContains("domain='Brand'"));
}

TEST_F(LanguageTexts, BrokenEntriesAndFilesAreReported) {
    // The entries are built by hand, so that the load fails at a different point in each: a column
    // of 0, no file name, a file that does not exist, a file that is not whole UTF-16, and a row
    // that is too short.
    struct {
        wxString entry;
        const char* message;
    } cases[] = {
        {"Deutsch|de_DE|0|" + Path("x.text.csv"), "E10101"},
        {"Deutsch|de_DE|3|", "E10101"},
        {"Deutsch|de_DE|3|" + Path("missing.text.csv"), "E10102"},
        {"Deutsch|de_DE|3|" + Path("odd.text.csv"), "E10112"},
        {"Deutsch|de_DE|1|" + Path("short.text.csv"), "E10103"},
    };
    // The string made from this literal ends at the NUL, which leaves three bytes: the byte-order
    // mark and one half of a UTF-16 unit.
    Put("odd.text.csv", "\xFF\xFE" "a\0b");
    // Column 1 exists in this table, but two fields cannot hold type, domain and key.
    Put("short.text.csv", Table({"H\tD", "Text\tLangTest"}));
    for (const auto& c : cases) {
        g_shown.clear();
        mvx::LoadTextFile(c.entry, nullptr, false);
        EXPECT_TRUE(ShownContains(c.message)) << c.entry;
    }
    EXPECT_FALSE(mvx::LoadTextFile("", nullptr, false));
}

TEST_F(LanguageTexts, UnknownLanguageLeavesDefaults) {
    PutMain();
    PutBrand();
    EXPECT_FALSE(mvx::LoadLanguageTexts("ja_JP", nullptr));
    // Without a translation GetText falls back to the default given in the code.
    EXPECT_EQ(g_hello.GetText(), "Hello");
    EXPECT_TRUE(ShownContains("for language 'ja_JP' found!"));
}

TEST_F(LanguageTexts, StoredLanguageIdDecides) {
    PutMain();
    PutBrand();
    // InitLanguage is given no language; it takes the id that was stored here.
    mvx::SaveLanguageId("fr_FR");
    EXPECT_EQ(mvx::ReadLanguageId(), "fr_FR");
    mvx::InitLanguage(nullptr);
    EXPECT_EQ(g_hello.GetText(), "Bonjour");
    // the brand table has no French column: reported, brand texts at default
    EXPECT_EQ(g_company.GetText(), "Kestro Drives");
    EXPECT_TRUE(ShownContains("E10100 No language file '*.brand.csv' for language 'fr_FR' found!"));
    // The failed search for a brand table leaves the code set by the main table in place.
    EXPECT_EQ(mvx::GetLanguageCode(), "fr_FR");
    // The stored id outlasts the case, so it is emptied for those that follow.
    mvx::SaveLanguageId("");
}

// Every copy of a text takes its row's translation, so that neither shows
// its default nor is reported missing; a second row is still a duplicate.
TEST_F(LanguageTexts, ATextDefinedTwiceIsTranslatedInBothPlaces) {
    Put("app.text.csv", Table({"Text Type\tDomain\tKey\tDeutsch|de_DE", "Text\tLangTest\tHello\tHallo",
                               "Error\tLangTest\tOops\tE1 Hoppla", "Text\tLangTest\tTwice\tZweimal",
                               "Text\tApplication\tTest\ttest,.;", "Text\tLangTest\tTwice\tNochmal"}));
    const wxString entry = mvx::FindLanguage("de_DE", mvx::kMainTextTable, false);
    ASSERT_TRUE(mvx::LoadTextFile(entry, nullptr, false));
    mvx::CheckTexts(entry, nullptr);
    EXPECT_EQ(g_twiceHere.GetText(), "Nochmal");
    EXPECT_EQ(g_twiceThere.GetText(), "Nochmal");
    EXPECT_FALSE(ShownContains("E10105 Missing entry type='Text', domain='LangTest', key='Twice'!"));
    size_t duplicates = 0;
    for (const Shown& s : g_shown)
        for (const wxString& d : s.details)
            duplicates += d.Contains("E10107") ? 1 : 0;
    // The duplicate is counted once for its row and not once for each object with that key.
    EXPECT_EQ(duplicates, 1u);
    EXPECT_TRUE(ShownContains("E10107 Line 6: duplicate text entry type='Text', domain='LangTest', key='Twice'!"));
}

TEST_F(LanguageTexts, DefaultBrandTextsFollowTheCurrentCode) {
    PutBrand();
    // loading a table sets the current code from its header
    EXPECT_TRUE(mvx::LoadTextFile(mvx::FindLanguage("de", mvx::kBrandTextTable, true), nullptr, false));
    EXPECT_EQ(mvx::GetLanguageCode(), "de_DE");
    // This drops the brand texts but not the current code, which LoadDefaultBrandTexts then uses
    // to find the de_DE column again.
    mvx::ClearBrandTranslations();
    mvx::LoadDefaultBrandTexts();
    EXPECT_EQ(g_company.GetText(), "Kestro Antriebe");
}

}  // namespace

namespace {

// While reads are kept, the folder is listed and each table read once:
// what changes on disk meanwhile is not seen, and is once they end.
TEST_F(LanguageTexts, KeptReadsListTheFolderAndReadEachTableOnce) {
    PutMain();
    PutBrand();
    const size_t languages = mvx::GetLanguageList(mvx::kMainTextTable).size();
    {
        // The reads are kept as long as this object lives, so the closing brace of its block is
        // what ends them.
        const mvx::TableFileReads reads;
        EXPECT_TRUE(mvx::LoadLanguageTexts("de_DE", nullptr));
        EXPECT_EQ(g_company.GetText(), "Kestro Antriebe");
        Put("app.brand.csv", Table({"Text Type\tDomain\tKey\tDeutsch|de_DE\tEnglish|en_GB",
                                    "Text\tBrand\tCompany\tNeue Antriebe\tNew Drives"}));
        Put("more.text.csv", Table({"Text Type\tDomain\tKey\tItaliano|it_IT"}));
        {
            // The end of this nested object must not end the outer one's keeping, or the next load
            // would already see Neue Antriebe.
            const mvx::TableFileReads inner;  // keeps nothing of its own
        }
        EXPECT_TRUE(mvx::LoadLanguageTexts("de_DE", nullptr));
        EXPECT_EQ(g_company.GetText(), "Kestro Antriebe");
        EXPECT_EQ(mvx::GetLanguageList(mvx::kMainTextTable).size(), languages);
    }
    EXPECT_TRUE(mvx::LoadLanguageTexts("de_DE", nullptr));
    EXPECT_EQ(g_company.GetText(), "Neue Antriebe");
    // The one language more is Italiano from more.text.csv, which was added while the listing was
    // kept.
    EXPECT_EQ(mvx::GetLanguageList(mvx::kMainTextTable).size(), languages + 1);
}

}  // namespace
