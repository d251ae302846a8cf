#pragma once

// Set-up of the main-family catalogue and vector tests: the program
// language chosen by a text table of three columns (the language code the
// labels follow), and the process-wide catalogue loaded anew for every
// test. Reports of ReportError reach the caught error boxes too: until the
// shell installs its own, the plain report shows one.

#include "documentfixture.h"
#include "documents/kestroparametertemplates.h"
#include "files/languagetexts.h"

#include <wx/arrstr.h>

namespace doctest {

enum class Language { English = 3, German = 4, French = 5 };

// Makes `language` the program language (its code: en_US, de_DE, fr_FR).
inline void UseLanguage(Language language) {
    const wxString table = KESTRO_TEST_DATA_DIR "/language_switch.csv";
    mvx::LoadTextFile(wxString::Format(L"switch|switch|%d|%s", static_cast<int>(language), table), nullptr, true);
}

class KestroTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseLanguage(Language::English);
        InvalidateKestroTemplates();
    }
    void TearDown() override {
        InvalidateKestroTemplates();
        UseLanguage(Language::English);
        DocumentTest::TearDown();
    }
    // The program as shipped: the resources folder that the build fills.
    static void UseShippedResources() { mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources"); }
    static void UseResources(const char* folder) {
        mvx::SetResourcesDirOverride(wxString(KESTRO_TEST_DATA_DIR "/") + folder);
    }
};

}  // namespace doctest
