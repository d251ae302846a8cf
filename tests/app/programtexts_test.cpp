// The texts of the whole program against its shipped language tables:
// every text has its entry in each language the tables offer, and the entry
// keeps what the program fills in or the toolkit reads in it.

#include "app/registerprogram.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "files/restext.h"
#include "shell/kestropc.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <set>
#include <vector>

namespace {

// The program's libraries as the program links them: referenced from
// here as from the program's entry, each brings in the texts defined
// beside its code.
const std::vector<const void*> kProgramParts = {
    reinterpret_cast<const void*>(&RegisterProgram),
    reinterpret_cast<const void*>(&KESTROpc::InstallAssertionReport),
};

std::vector<wxString> g_shown;

int Capture(wxWindow*, const wxString& message, const wxArrayString* details, long) {
    g_shown.push_back(message);
    if (details)
        for (const wxString& d : *details)
            g_shown.push_back("  " + d);
    return 0;
}

// The marks of a text that a translation must keep, in their order.
std::vector<wxString> Matches(const wxString& text, const wxString& pattern) {
    wxRegEx re(pattern, wxRE_ADVANCED);
    std::vector<wxString> found;
    wxString rest = text;
    size_t start = 0;
    size_t length = 0;
    while (re.Matches(rest) && re.GetMatch(&start, &length) && length > 0) {
        found.push_back(rest.Mid(start, length));
        rest = rest.Mid(start + length);
    }
    return found;
}

std::multiset<wxString> Placeholders(const wxString& text) {
    const std::vector<wxString> found = Matches(text, "\\$[1-4]");
    return {found.begin(), found.end()};
}

size_t Count(const wxString& text, wxUniChar c) {
    size_t n = 0;
    for (const wxUniChar u : text)
        n += u == c ? 1 : 0;
    return n;
}

// What differs between a text's default and its translation, empty when
// nothing does.
wxString Difference(const mvx::ResText& text) {
    const wxString& base = text.GetDefaultText();
    const wxString& translated = text.GetTranslation();
    if (Placeholders(base) != Placeholders(translated))
        return "placeholders";
    if (Count(base, '&') != Count(translated, '&'))
        return "mnemonic";
    if (base.Contains("\t") && text.GetTypeName() == "Menu" && base.AfterFirst('\t') != translated.AfterFirst('\t'))
        return "accelerator";
    if (Count(base, '\n') != Count(translated, '\n'))
        return "line breaks";
    const std::vector<wxString> number = Matches(base, "^E[0-9]+ ");
    if (!number.empty() && !translated.StartsWith(number.front()))
        return "error number";
    if (Matches(base, "%[-+ #0-9.]*[a-zA-Z]") != Matches(translated, "%[-+ #0-9.]*[a-zA-Z]"))
        return "number format";
    return wxString();
}

class ProgramTexts : public ::testing::Test {
protected:
    void SetUp() override {
        mvx::GuiServices services{};
        services.showError = Capture;
        mvx::InstallGuiServices(services);
        // The tables as the sources hold them; this folder has no data of
        // its own to step out of.
        wxFileName resources = wxFileName::DirName(KESTRO_TEST_DATA_DIR "/../../../resources");
        resources.Normalize(wxPATH_NORM_DOTS);
        mvx::SetResourcesDirOverride(resources.GetPath());
        g_shown.clear();
    }
    void TearDown() override {
        mvx::LoadLanguageTexts("en_US", nullptr);
        mvx::SetResourcesDirOverride(wxString());
    }
};

TEST_F(ProgramTexts, EveryLanguageOfTheTablesHasEveryTextWithItsMarks) {
    for (const void* part : kProgramParts)
        ASSERT_NE(part, nullptr);
    const std::vector<mvx::ResText*>* all = mvx::ResText::GetRegistry();
    ASSERT_NE(all, nullptr);
    ASSERT_GT(all->size(), 900u) << "the program's texts are not all linked in";

    std::set<wxString> codes;
    for (const wxString& entry : mvx::GetLanguageList(mvx::kMainTextTable))
        if (mvx::GetLanguageEntryFile(entry) != "-")
            codes.insert(mvx::GetLanguageEntryCode(entry));
    ASSERT_TRUE(codes.count("de_DE")) << "no German table";
    for (const wxString& code : codes) {
        SCOPED_TRACE(code.utf8_string());
        g_shown.clear();
        // Both tables load, and neither has anything to report: no text
        // without entry, no row twice, none without the column.
        EXPECT_TRUE(mvx::LoadLanguageTexts(code, nullptr));
        wxString shown;
        for (const wxString& line : g_shown)
            shown << line << "\n";
        EXPECT_TRUE(g_shown.empty()) << shown.utf8_string();
        EXPECT_EQ(mvx::GetLanguageCode(), code);

        wxString differences;
        for (const mvx::ResText* text : *all) {
            if (text->GetDomain() == "Brand" || text->GetTranslation().empty())
                continue;
            const wxString difference = Difference(*text);
            if (!difference.empty())
                differences << difference << ": " << text->GetTypeName() << "|" << text->GetDomain() << "|"
                            << text->GetKey() << " '" << text->GetDefaultText() << "' -> '"
                            << text->GetTranslation() << "'\n";
        }
        EXPECT_TRUE(differences.empty()) << differences.utf8_string();
    }
}

}  // namespace
