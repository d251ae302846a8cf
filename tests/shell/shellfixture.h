#pragma once

// Shared set-up of the shell tests: the document tests' error capture, the
// folders beside the program on this folder's data, and the default
// working access level.

#include "gui/docframe.h"
#include "comm/spf_qd.h"
#include "documents/documentfixture.h"
#include "files/restext.h"
#include "shell/programfolders.h"
#include "support/guitest.h"

#include <wx/msgout.h>

namespace shelltest {

class ShellTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR);
        SetDeveloperDirOverride(KESTRO_TEST_DATA_DIR "/developer");
        SetManualsDirOverride(KESTRO_TEST_DATA_DIR "/manuals");
        // The protocol library's copies are listed once per process, at
        // their first use (a frame's command states ask for them): each test
        // names the program folder's, so that a connection finds them
        // whichever test came first.
        SPF::SetLibraryFile(wxFileName(KESTRO_BIN_DIR "/Spf_QD.so"));
    }
    void TearDown() override {
        SetManualsDirOverride(wxString());
        SetProgramDirOverride(wxString());
        DocumentTest::TearDown();
    }
    // The pictures of the task bar and the tool bar, as the program ships
    // them.
    static void UseShippedPictures() {
        mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR "/../../../resources");
        SetProgramDirOverride(KESTRO_TEST_DATA_DIR "/../../..");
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

// Destroys every main frame left (without their document manager) and
// waits until they are gone.
inline void DestroyFrames() {
    for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
        frame->DetachDocManager();
        frame->Destroy();
    }
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
}

}  // namespace shelltest
