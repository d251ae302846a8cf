#pragma once

// Catches the error boxes that the code under test would show.

#include "files/guiservices.h"

#include <wx/arrstr.h>

namespace commtest {

class ErrorCapture {
public:
    ErrorCapture() {
        Texts().clear();
        mvx::GuiServices s{};
        s.showError = [](wxWindow*, const wxString& message, const wxArrayString*, long) {
            Texts().push_back(message);
            return 5101;
        };
        mvx::InstallGuiServices(s);
    }
    const wxArrayString& Shown() const { return Texts(); }

private:
    static wxArrayString& Texts() {
        static wxArrayString texts;
        return texts;
    }
};

}  // namespace commtest
