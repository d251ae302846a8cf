#include "files/languagecatalogloader.h"

#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

void PutWord(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A little-endian message catalogue with its header entry and one text,
// sorted by the original as the format asks.
std::string Catalogue(const std::string& cancel) {
    const std::vector<std::pair<std::string, std::string>> entries = {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                                                      {"Cancel", cancel}};
    const uint32_t count = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = originals + 8 * count;
    uint32_t offset = translations + 8 * count;
    std::string tables, strings;
    for (const bool translated : {false, true})
        for (const auto& [original, translation] : entries) {
            const std::string& text = translated ? translation : original;
            PutWord(tables, static_cast<uint32_t>(text.size()));
            PutWord(tables, offset);
            strings += text;
            strings.push_back('\0');
            offset += static_cast<uint32_t>(text.size()) + 1;
        }
    std::string out;
    for (const uint32_t word : {0x950412deu, 0u, count, originals, translations, 0u, offset})
        PutWord(out, word);
    return out + tables + strings;
}

// One folder of catalogues for the whole program: the toolkit's list of
// catalogue folders only grows. Each case has a domain of its own.
const std::string& CatalogueFolder() {
    static const std::string dir = [] {
        const std::string made = testenv::MakeTempDir();
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(made));
        return made;
    }();
    return dir;
}

void PutCatalogue(const std::string& domain, const std::string& lang, bool inMessagesFolder) {
    const std::string folder = CatalogueFolder() + "/" + lang + (inMessagesFolder ? "/LC_MESSAGES" : "");
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(testenv::WriteFileBytes(folder + "/" + domain + ".mo", Catalogue("Cancel@" + lang)));
}

// What "Cancel" reads as once the domain's catalogue is added for the
// language, through the toolkit's own file loader or through ours.
wxString Translated(const wxString& language, const wxString& domain, bool ours) {
    wxTranslations translations;
    translations.SetLanguage(language);
    if (ours)
        translations.SetLoader(new mvx::LanguageCatalogLoader(language));
    translations.AddCatalog(domain);
    const wxString* text = translations.GetTranslatedString("Cancel", domain);
    return text ? *text : wxString("(none)");
}

// The catalogues that exist decide which one each language takes; ours
// must take the one the toolkit's loader takes, from the same folders.
TEST(LanguageCatalogLoader, TakesTheCatalogueTheToolkitsLoaderTakes) {
    struct Case {
        const char* domain;
        std::vector<std::string> catalogues;  // language folders; "+" also under LC_MESSAGES
        const char* language;
        const char* expected;  // null: whichever the toolkit's takes
    } cases[] = {
        {"none", {}, "de_DE", "(none)"},
        {"primary", {"de"}, "de_DE", "Cancel@de"},
        {"full", {"de_DE+"}, "de_DE", "Cancel@de_DE"},
        {"both", {"de", "de_DE+"}, "de_DE", "Cancel@de_DE"},
        {"region", {"de_AT+"}, "de_DE", "(none)"},
        {"other", {"fr", "pt_BR+"}, "de_DE", "(none)"},
        {"short", {"de", "de_DE"}, "de", "Cancel@de"},
        {"shortonly", {"de_DE"}, "de", "(none)"},
        {"english", {"en_GB+"}, "en_US", "(none)"},
        {"englishtoo", {"en"}, "en_GB", "Cancel@en"},
        // Named with the encoding it wins where the system's is UTF-8.
        {"encoding", {"de_DE.UTF-8", "de_DE"}, "de_DE", nullptr},
        {"encodingonly", {"de_DE.UTF-8", "de"}, "de_DE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        for (std::string lang : c.catalogues) {
            const bool messages = !lang.empty() && lang.back() == '+';
            if (messages)
                lang.pop_back();
            PutCatalogue(c.domain, lang, messages);
        }
        const wxString toolkit = Translated(c.language, c.domain, false);
        EXPECT_EQ(toolkit, Translated(c.language, c.domain, true));
        if (c.expected) {
            EXPECT_EQ(toolkit, c.expected);
        }
    }
}

// Without a language the toolkit chooses among every translation there
// is, which only its own listing knows.
TEST(LanguageCatalogLoader, WithoutALanguageListsEveryTranslation) {
    PutCatalogue("listed", "fr", true);
    PutCatalogue("listed", "it", false);
    mvx::LanguageCatalogLoader ours{wxString()};
    wxFileTranslationsLoader toolkit;
    wxArrayString mine = ours.GetAvailableTranslations("listed");
    wxArrayString theirs = toolkit.GetAvailableTranslations("listed");
    mine.Sort();
    theirs.Sort();
    EXPECT_EQ(mine, theirs);
    EXPECT_NE(mine.Index("fr"), wxNOT_FOUND);
    EXPECT_NE(mine.Index("it"), wxNOT_FOUND);
}

}  // namespace
