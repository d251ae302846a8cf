#pragma once

// The toolkit started once for a benchmark program that needs windows or
// the document layer's event handling, with the GUI library's services.

#include "gui/guilibrary.h"

#include <wx/app.h>

inline bool StartBenchToolkit() {
    static bool started = [] {
        static int argc = 1;
        static wxChar name[] = L"kestro_bench";
        static wxChar* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        mvx::InstallGuiServices(mvx::GuiLibraryServices());
        return true;
    }();
    return started;
}
