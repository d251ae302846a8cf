#pragma once

// The batch jobs the command line asks for. The application owns the block;
// the first main frame and the commissioning dialogs read it.

#include <wx/arrstr.h>
#include <wx/string.h>

struct BatchSettings {
    bool resetError = false;    // -r
    wxString mmiLanguage;       // -m
    wxString exportFile;        // -x
    wxString updateFile;        // -u
    wxString eolFile;           // -e
    wxArrayString downloadFiles;  // the parameters, with -d

    bool IsEmpty() const {
        return !resetError && mmiLanguage.empty() && exportFile.empty() && updateFile.empty() && eolFile.empty() &&
               downloadFiles.empty();
    }
};
