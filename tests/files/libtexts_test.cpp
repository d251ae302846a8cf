/*
 * Checks the library's built-in texts as the registry holds them: as one unbroken run in catalogue
 * order, through lookups by type, domain and key, and through the accessors of single texts. The
 * expected rows come from an included table and are compared with the registered objects one by
 * one. The registry is shared by the whole process, so the test that sets a translation clears it
 * again before it ends.
 */
#include "files/libtexts.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

struct Row {
    const wchar_t *type, *domain, *key, *defaultText;
};

// The whole catalogue in its registration order; the text tables translate
// by these triples, so a changed word here breaks every language.
const Row kCatalogue[] = {
#include "libtexts_rows.inc"
};

}  // namespace

TEST(LibraryTexts, AllTextsRegisteredInOrderWithTheirDefaults) {
    const auto* all = mvx::ResText::GetRegistry();
    ASSERT_NE(all, nullptr);
    // The run is found by its first object instead of being assumed at index 0, so texts
    // registered ahead of it do not shift the comparison.
    const auto first = std::find(all->begin(), all->end(), &mvx::libtext::LanguageSelectMessage);
    ASSERT_NE(first, all->end());
    const size_t start = first - all->begin();
    const size_t count = std::size(kCatalogue);
    ASSERT_EQ(count, 152u);
    ASSERT_LE(start + count, all->size());
    for (size_t i = 0; i < count; ++i) {
        const mvx::ResText* text = (*all)[start + i];
        const Row& row = kCatalogue[i];
        EXPECT_EQ(text->GetTypeName(), row.type) << i;
        EXPECT_EQ(text->GetDomain(), row.domain) << i;
        EXPECT_EQ(text->GetKey(), row.key) << i;
        EXPECT_EQ(text->GetDefaultText(), row.defaultText) << i;
        // The lookup returns the first match, so this also fails when an earlier text has the same
        // triple but another wording.
        EXPECT_EQ(mvx::FindResText(row.type, row.domain, row.key), row.defaultText) << i;
    }
    EXPECT_EQ((*all)[start + count - 1], &mvx::libtext::LangFileWritten);
}

TEST(LibraryTexts, LookupsOfTheCatalogue) {
    EXPECT_EQ(mvx::FindResText(L"Button", L"Application", L"Yes to All"), "&Yes to All");
    // The key is stored without its mnemonic, so asking with the ampersand misses and returns the
    // three parts joined by bars.
    EXPECT_EQ(mvx::FindResText(L"Button", L"Application", L"&Yes to All"), "Button|Application|&Yes to All");
    EXPECT_EQ(mvx::libtext::ErrorFileNotFound.GetText(L"/tmp/a b.kst"), "E10200 File '/tmp/a b.kst' not found!");
    EXPECT_EQ(mvx::libtext::HelpFileOpenNamed.GetKey(), "help file.open_");
    EXPECT_EQ(mvx::libtext::HelpFileOpenNamed.GetText(L"x.kst"), "Open file 'x.kst'");
    EXPECT_EQ(mvx::libtext::MenuEditCopy.GetText(), L"C&opy\tCTRL+C");
    EXPECT_EQ(mvx::libtext::LangErrorFile.GetText(L"t.csv"), L"Errors in file 't.csv':\n");
}

TEST(LibraryTexts, SharedDefaultsAreSeparateTexts) {
    mvx::ResTextMenu& exit = mvx::libtext::MenuFileExit;
    mvx::ResTextMenu& exitWindow = mvx::libtext::MenuFileExitWindow;
    EXPECT_EQ(exit.GetText(), exitWindow.GetText());
    exitWindow.SetTranslation(L"Be&enden");
    EXPECT_EQ(exit.GetText(), "E&xit");
    EXPECT_EQ(mvx::FindResText(L"Menu", L"Application", L"file.exit(window)"), "Be&enden");
    exitWindow.ClearTranslation();
    EXPECT_EQ(mvx::FindResText(L"Menu", L"Application", L"help file.exit(window)"), "Exit and close window");
}
