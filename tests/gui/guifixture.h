#pragma once

// Shared set-up of the GUI library tests: an empty configuration, the
// library's services installed, and toolkit assertions turned into test
// failures instead of a modal box that nobody closes.

#include "gui/guilibrary.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/debug.h>

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        mvx::InstallGuiServices(mvx::GuiLibraryServices());
        m_oldAssertHandler = wxSetAssertHandler(&GuiTest::OnAssert);
        wxConfigBase::Get(true)->DeleteAll();
        wxConfigBase::Get(true)->SetPath("/");
    }
    void TearDown() override { wxSetAssertHandler(m_oldAssertHandler); }

    static wxConfigBase* Config() { return wxConfigBase::Get(true); }

private:
    wxAssertHandler_t m_oldAssertHandler = nullptr;

    static void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
        ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " (" << msg.utf8_string() << ") in "
                      << func.utf8_string() << " at " << file.utf8_string() << ":" << line;
    }
};
