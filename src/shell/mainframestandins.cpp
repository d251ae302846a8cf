// The main frame's tool bar and the menus that come and go with its
// document, in the form the frame needs while they are not built: the tool
// bar is only ever removed, the menus are never inserted.

#include "shell/mainframe.h"

#include <wx/toolbar.h>

void MainFrame::RebuildToolBar() { DestroyToolBar(); }

void MainFrame::DestroyToolBar() {
    wxToolBar* bar = GetToolBar();
    if (!bar)
        return;
    m_autoWriteCheckBox = nullptr;
    SetToolBar(nullptr);
    bar->Destroy();
}

void MainFrame::ShowSelectionMenu() {}
void MainFrame::HideSelectionMenu() {}
void MainFrame::ShowAdministrationMenu() {}
void MainFrame::HideAdministrationMenu() {}
void MainFrame::ShowParameterMenu() {}
void MainFrame::HideParameterMenu() {}
void MainFrame::ShowOscilloscopeMenu() {}
void MainFrame::HideOscilloscopeMenu() {}
