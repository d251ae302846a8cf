/*
 * Runs the language choice dialog against a temporary resource directory and checks what it
 * offers, what it returns and which id ends up in the configuration. The fixture redirects the
 * resource lookup and deletes the stored id before each test. A test then writes its text tables,
 * opens the dialog with a ChooseLanguage hook that answers it, and reads the findings from a Seen.
 */
#include "files/languageselect.h"
#include "files/languagetexts.h"
#include "platform/textencoding.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/listbox.h>
#include <wx/testing.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    // Neither a valid index nor wxNOT_FOUND (-1), so a hook that never ran can be told from a
    // dialog without a selection.
    int preselected = -2;
    std::vector<wxString> lines;
    wxString caption;
    bool barAlwaysShown = false;
};

// Answers the language dialog: records what it offers, then picks a line
// (or cancels for -1).
class ChooseLanguage : public wxExpectModalBase<wxSingleChoiceDialog, ChooseLanguage> {
public:
    ChooseLanguage(int choice, Seen* seen) : m_choice(choice), m_seen(seen) {}

protected:
    int OnInvoked(wxSingleChoiceDialog* dlg) const override {
        m_seen->preselected = dlg->GetSelection();
        m_seen->caption = dlg->GetTitle();
        for (wxWindow* child : dlg->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child)) {
                m_seen->barAlwaysShown = list->HasFlag(wxLB_ALWAYS_SB);
                // Lines are appended, so a Seen passed to a second dialog holds both lists;
                // compare them before reusing it.
                for (unsigned i = 0; i < list->GetCount(); ++i)
                    m_seen->lines.push_back(list->GetString(i));
            }
        if (m_choice < 0)
            return wxID_CANCEL;
        dlg->SetSelection(m_choice);
        return wxID_OK;
    }

private:
    int m_choice;
    // Not owned. OnInvoked is const, so its findings leave through this pointer, and the Seen must
    // outlive the dialog call.
    Seen* m_seen;
};

class LanguageDialog : public ::testing::Test {
protected:
    std::string dir = testenv::MakeTempDir();
    void SetUp() override {
        mvx::SetResourcesDirOverride(wxString::FromUTF8(dir));
        wxConfigBase* config = mvx::detail::TakeConfig();
        ASSERT_NE(config, nullptr);
        // A language stored by an earlier test would otherwise change the preselection and the
        // returned flag.
        config->DeleteEntry("/LanguageId");
    }
    void TearDown() override { mvx::SetResourcesDirOverride(wxString()); }
    void PutTable(const std::string& name, const wxString& header) {
        ASSERT_TRUE(testenv::WriteFileBytes(dir + "/" + name, textenc::ToUtf16LE(header + "\r\n", true)));
    }
};

TEST_F(LanguageDialog, OffersTheBuiltInLanguageAlone) {
    Seen seen;
    bool changed = true;
    wxTEST_DIALOG(changed = mvx::SelectLanguage(nullptr), ChooseLanguage(0, &seen));
    EXPECT_EQ(seen.lines, (std::vector<wxString>{"English (United States)"}));
    EXPECT_EQ(seen.preselected, 0);
    EXPECT_EQ(seen.caption, "Select language");
    EXPECT_TRUE(changed);  // nothing was stored before
    EXPECT_EQ(mvx::ReadLanguageId(), "en_US");
    wxTEST_DIALOG(changed = mvx::SelectLanguage(nullptr), ChooseLanguage(0, &seen));
    EXPECT_FALSE(changed);  // the same language again
}

TEST_F(LanguageDialog, SortsLinesAndPreselectsTheLastMatch) {
    // The header's columns after the third name the languages as "name|id". English stands in both
    // tables and is listed twice; the built-in entry adds no third line.
    PutTable("a.text.csv", "Text Type\tDomain\tKey\tEnglish (United States)|en_US\tDeutsch|de_DE");
    PutTable("b.text.csv", "Text Type;Domain;Key;English (United States)|en_US");
    Seen seen;
    bool changed = false;
    wxTEST_DIALOG(changed = mvx::SelectLanguage(nullptr), ChooseLanguage(0, &seen));
    EXPECT_EQ(seen.lines, (std::vector<wxString>{"Deutsch", "English (United States)", "English (United States)"}));
    EXPECT_EQ(seen.preselected, 2);
    // Three lines need no scroll bar.
    EXPECT_FALSE(seen.barAlwaysShown);
    EXPECT_TRUE(changed);
    EXPECT_EQ(mvx::ReadLanguageId(), "de_DE");
}

TEST_F(LanguageDialog, CancelStoresNothing) {
    PutTable("a.text.csv", "Text Type\tDomain\tKey\tDeutsch|de_DE");
    Seen seen;
    bool changed = true;
    // Choice -1 makes the hook cancel. Since changed starts as true, the false below must come
    // from the call.
    wxTEST_DIALOG(changed = mvx::SelectLanguage(nullptr), ChooseLanguage(-1, &seen));
    EXPECT_FALSE(changed);
    EXPECT_EQ(mvx::ReadLanguageId(), "");
}

}  // namespace
