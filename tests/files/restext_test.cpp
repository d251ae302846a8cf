/*
 * Checks single texts, the registry they enter on construction, and the lookups built on it. A
 * text is identified by type word, domain and key; a lookup walks the registry in construction
 * order and returns the current text of the first match, or the three parts joined by bars.
 * References in string form are split into those parts and take the same path. Run-time texts
 * share the registry but are found by their own function. Since the registry is global, the tests
 * use their own domains and clear the translations they set.
 */
#include "files/restext.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Texts of this test live in their own domains so that they never shadow
// the library's texts. All are static: the registry keeps every text until
// exit, so a text must live as long as the program does.
mvx::ResTextButton g_yesToAll(L"RestextTest", L"&Yes to All");
// These two share type word, domain and key on purpose: the one defined first must win the lookup,
// and the third differs from them in type word only.
mvx::ResTextMenu g_firstMenu(L"RestextTest", L"dup.key", L"first");
mvx::ResTextMenu g_secondMenu(L"RestextTest", L"dup.key", L"second");
mvx::ResText g_sameKeyOtherType(L"RestextTest", L"dup.key", L"plain");
mvx::ResText g_withArgs(L"RestextTest", L"args", L"a=$1 b=$2 c=$3 d=$4");
mvx::ResTextStatus g_status(L"RestextTest", L"status", L"busy");

// Returns the position in the registry, or -1 for a text that is not in it.
int RegistryIndex(const mvx::ResText* text) {
    const auto* all = mvx::ResText::GetRegistry();
    const auto it = std::find(all->begin(), all->end(), text);
    return it == all->end() ? -1 : static_cast<int>(it - all->begin());
}

}  // namespace

TEST(ResText, ButtonKeyDropsMnemonicDefaultKeepsIt) {
    EXPECT_EQ(g_yesToAll.GetKey(), "Yes to All");
    EXPECT_EQ(g_yesToAll.GetText(), "&Yes to All");
    EXPECT_EQ(g_yesToAll.GetDomain(), "RestextTest");
    // Built-in texts come as literals, run-time ones as strings.
    static mvx::ResText fromLiterals(L"A&B", L"&x&&y&", L"&Def");
    static mvx::ResText fromStrings(wxString(L"A&B"), wxString(L"&x&&y&"), wxString(L"&Def"));
    static mvx::ResTextButton buttonFromString(wxString(L"RestextTest"), wxString(L"&No"));
    // Every ampersand leaves the key, doubled ones too, so "&x&&y&" becomes "xy". Domain and
    // default text keep theirs, and both constructors must agree on this.
    for (const mvx::ResText* text : {&fromLiterals, &fromStrings}) {
        EXPECT_EQ(text->GetKey(), "xy");
        EXPECT_EQ(text->GetDomain(), "A&B");
        EXPECT_EQ(text->GetText(), "&Def");
    }
    EXPECT_EQ(buttonFromString.GetKey(), "No");
    EXPECT_EQ(buttonFromString.GetText(), "&No");
}

TEST(ResText, TypeWordsOfTheClassFamily) {
    // The type word is read through base class pointers, as it is part of the triple that lookups
    // compare.
    const std::pair<const mvx::ResText*, const char*> cases[] = {
        {&g_sameKeyOtherType, "Text"}, {&g_firstMenu, "Menu"}, {&g_yesToAll, "Button"}, {&g_status, "Status"}};
    for (const auto& [text, word] : cases)
        EXPECT_EQ(text->GetTypeName(), word);
    static mvx::ResTextError error(L"RestextTest", L"e", L"E1 x");
    EXPECT_EQ(error.GetTypeName(), "Error");
}

TEST(ResText, TranslationWinsOverDefaultUntilCleared) {
    static mvx::ResText text(L"RestextTest", L"translated", L"default");
    EXPECT_EQ(text.GetText(), "default");
    text.SetTranslation(L"\u00fcbersetzt");
    EXPECT_EQ(text.GetText(), L"\u00fcbersetzt");
    EXPECT_EQ(text.GetDefaultText(), "default");
    text.ClearTranslation();
    EXPECT_EQ(text.GetText(), "default");
}

// Each argument makes one pass over the whole text, $1 first. With "<$2>" and "[$1]", pass one
// gives "a=<$2> b=$2" and pass two gives "a=<[$1]> b=[$1]"; the $1 that arrives then stays,
// because its pass is over. Placeholders without an argument also stay.
TEST(ResText, PlaceholdersAreReplacedInNumberOrder) {
    EXPECT_EQ(g_withArgs.GetText(L"1"), "a=1 b=$2 c=$3 d=$4");
    EXPECT_EQ(g_withArgs.GetText(L"1", L"2"), "a=1 b=2 c=$3 d=$4");
    EXPECT_EQ(g_withArgs.GetText(L"1", L"2", L"3"), "a=1 b=2 c=3 d=$4");
    EXPECT_EQ(g_withArgs.GetText(L"1", L"2", L"3", L"4"), "a=1 b=2 c=3 d=4");
    // A "$2" the first argument brings in is replaced too; a "$1" inside a
    // later argument stays.
    EXPECT_EQ(g_withArgs.GetText(L"<$2>", L"[$1]"), "a=<[$1]> b=[$1] c=$3 d=$4");
    // The search is for the bare characters "$1", so "$10" is taken as "$1" followed by a zero and
    // becomes "X0".
    static mvx::ResText digits(L"RestextTest", L"digits", L"$10 and $1$1");
    EXPECT_EQ(digits.GetText(L"X"), "X0 and XX");
    // The stored text is untouched by the replacement.
    EXPECT_EQ(g_withArgs.GetText(), "a=$1 b=$2 c=$3 d=$4");
}

TEST(ResText, RegistryKeepsConstructionOrderAndFirstMatchWins) {
    // Static objects of one source file are constructed in the order of their definitions, which
    // fixes the registry order of these two.
    EXPECT_LT(RegistryIndex(&g_firstMenu), RegistryIndex(&g_secondMenu));
    EXPECT_EQ(mvx::FindResText(L"Menu", L"RestextTest", L"dup.key"), "first");
    EXPECT_EQ(mvx::FindResText(L"Text", L"RestextTest", L"dup.key"), "plain");
    g_firstMenu.SetTranslation(L"erste");
    // The lookup returns the current text, so the translation shows up here while the second menu
    // text with the same key stays hidden.
    EXPECT_EQ(mvx::FindResText(L"Menu", L"RestextTest", L"dup.key"), "erste");
    g_firstMenu.ClearTranslation();
    // A static local is constructed when control first reaches it, so it enters the registry now
    // and must be its last entry.
    static mvx::ResText late(L"RestextTest", L"late", L"x");
    EXPECT_EQ(RegistryIndex(&late), static_cast<int>(mvx::ResText::GetRegistry()->size()) - 1);
}

TEST(ResText, LookupComparesExactlyAndJoinsWhatItDidNotFind) {
    struct Case {
        const wchar_t *type, *domain, *key, *expected;
    };
    // Letter case counts in type word and domain, and the key must be given in its stored form:
    // "&Yes to All" misses where "Yes to All" hits. A miss returns the joined parts, so it stays
    // visible as text.
    const Case cases[] = {
        {L"Menu", L"Application", L"no such key", L"Menu|Application|no such key"},
        {L"menu", L"RestextTest", L"dup.key", L"menu|RestextTest|dup.key"},
        {L"Menu", L"restexttest", L"dup.key", L"Menu|restexttest|dup.key"},
        {L"Button", L"RestextTest", L"&Yes to All", L"Button|RestextTest|&Yes to All"},
        {L"Button", L"RestextTest", L"Yes to All", L"&Yes to All"},
        {L"Status", L"RestextTest", L"status", L"busy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvx::FindResText(c.type, c.domain, c.key), c.expected) << c.type << "|" << c.domain << "|" << c.key;
}

TEST(ResText, ReferencesResolveOnlyWithTheExactPrefix) {
    struct Case {
        const wchar_t *reference, *expected;
    };
    // Text without the exact prefix comes back unchanged, and so does the prefix alone. A
    // reference that is split but not found loses its prefix, because the result is then the miss
    // text of the lookup. The "help file.open" rows need the library's own texts to be registered.
    const Case cases[] = {
        {L"resource:Menu|Application|help file.open", L"Open file"},
        {L"resource:Menu|RestextTest|dup.key", L"first"},
        {L"Resource:Menu|Application|help file.open", L"Resource:Menu|Application|help file.open"},
        {L"Menu|Application|help file.open", L"Menu|Application|help file.open"},
        {L"resource:", L"resource:"},
        {L"plain text", L"plain text"},
        {L"resource:Menu|Application|nothing", L"Menu|Application|nothing"},
        // one bar: empty domain; none: the whole rest is type word and key
        {L"resource:Menu|key", L"Menu||key"},
        {L"resource:Word", L"Word||Word"},
        // the domain runs from the first to the last bar
        {L"resource:Text|A|B|k", L"Text|A|B|k"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvx::ResolveTextReference(c.reference), c.expected) << c.reference;
    // The parts are Text, "Dom|ain" and k. Only the domain can hold a bar, since the type word
    // ends at the first and the key starts after the last.
    static mvx::ResText barDomain(L"Dom|ain", L"k", L"found with bar");
    EXPECT_EQ(mvx::ResolveTextReference(L"resource:Text|Dom|ain|k"), "found with bar");
}

TEST(ResText, DynamicTextsAreCreatedOnceAndFoundByDomainAndKey) {
    EXPECT_EQ(mvx::ResText::FindDynamic(L"RestextDyn", L"k"), nullptr);
    const size_t before = mvx::ResText::GetRegistry()->size();
    // The ampersand is dropped before the search, so "&k" and "k" name the same text. The second
    // call gets the existing object and its default "other" is ignored.
    mvx::ResText* first = mvx::ResText::GetOrCreateDynamic(L"RestextDyn", L"&k", L"default");
    mvx::ResText* second = mvx::ResText::GetOrCreateDynamic(L"RestextDyn", L"k", L"other");
    EXPECT_EQ(first, second);
    EXPECT_EQ(mvx::ResText::GetRegistry()->size(), before + 1);
    EXPECT_EQ(first->GetTypeName(), "Text");
    EXPECT_EQ(first->GetText(), "default");
    EXPECT_EQ(mvx::ResText::FindDynamic(L"RestextDyn", L"k"), first);
    // Finding compares the key as given and strips nothing, unlike creating.
    EXPECT_EQ(mvx::ResText::FindDynamic(L"RestextDyn", L"&k"), nullptr);
    EXPECT_EQ(mvx::FindResText(L"Text", L"RestextDyn", L"k"), "default");
    // static texts are not run-time texts
    EXPECT_EQ(mvx::ResText::FindDynamic(L"RestextTest", L"args"), nullptr);
}

TEST(ResText, EscapeMarkupEscapesAmpersandFirstAndLeavesQuotes) {
    EXPECT_EQ(mvx::EscapeMarkup(L"a<b&c>\"d'\te\nf"), "a&lt;b&amp;c&gt;\"d'&#09;e&#10;f");
    // Escaping is not idempotent: the ampersand of an already escaped text is escaped again, so it
    // must be applied just once.
    EXPECT_EQ(mvx::EscapeMarkup(L"&lt;"), "&amp;lt;");
    EXPECT_EQ(mvx::EscapeMarkup(L""), "");
}
