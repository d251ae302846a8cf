#pragma once

// Shared set-up of the shell tests: the document tests' error capture, the
// folders beside the program on this folder's data, and the default
// working access level.

#include "documents/documentfixture.h"
#include "files/restext.h"
#include "shell/programfolders.h"

#include <wx/msgout.h>

namespace shelltest {

class ShellTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR);
        SetDeveloperDirOverride(KESTRO_TEST_DATA_DIR "/developer");
        SetManualsDirOverride(KESTRO_TEST_DATA_DIR "/manuals");
    }
    void TearDown() override {
        SetManualsDirOverride(wxString());
        DocumentTest::TearDown();
    }
};

// A brand text changed for one test, restored afterwards.
class BrandText {
public:
    BrandText(mvx::ResText& text, const wxString& value) : m_text(text), m_old(text.GetTranslation()) {
        text.SetTranslation(value);
    }
    ~BrandText() { m_text.SetTranslation(m_old); }

private:
    mvx::ResText& m_text;
    wxString m_old;
};

// Collects what the toolkit's message output prints while it lives.
class CapturedOutput : public wxMessageOutput {
public:
    CapturedOutput() : m_previous(wxMessageOutput::Set(this)) {}
    ~CapturedOutput() override { wxMessageOutput::Set(m_previous); }
    void Output(const wxString& text) override { m_text << text; }
    const wxString& Text() const { return m_text; }

private:
    wxMessageOutput* m_previous;
    wxString m_text;
};

}  // namespace shelltest
