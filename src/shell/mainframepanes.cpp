// The main frame's centre page, its pane settings and the handlers that
// serve the panes.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "shell/mainpanelconnect.h"
#include "shell/mainpanelconsole.h"
#include "shell/mainpanelwithgradient.h"

#include <wx/menu.h>

namespace {

// The page of the centre pane until the schematic pages are part of the
// program: the gradient background alone.
class BlankPage : public MainPanelWithGradient {
public:
    BlankPage(InverterDocument* document, wxWindow* parent)
        : MainPanelWithGradient(document, parent, ModeDirect, "panel") {}
    void RequestValues() override {}
};

const wchar_t* const kSchematicPane = L"Schematic";

}  // namespace

void MainFrame::ReplaceCentrePage(MainPanel* panel, const wxString& paneName) {
    m_centrePanel = panel;
    m_dockingManager.AddPane(panel->GetWindow(), wxAuiPaneInfo().Name(paneName).CenterPane());
    panel->Show();
    m_dockingManager.Update();
    UpdateCommands();
    Refresh();
}

void MainFrame::ClearCentrePane() {
    HideOscilloscopeMenu();
    HideParameterMenu();
    if (!m_centrePanel)
        return;
    m_dockingManager.DetachPane(m_centrePanel->GetWindow());
    m_centrePanel->SetDocument(nullptr);
    m_centrePanel->Destroy();
    m_centrePanel = nullptr;
}

void MainFrame::ShowWelcomePage() {
    ShowEmptyPage();
    DestroyToolBar();
    HideSelectionMenu();
    HideAdministrationMenu();
}

void MainFrame::ShowEmptyPage() {
    ClearCentrePane();
    ReplaceCentrePage(new BlankPage(nullptr, this), kSchematicPane);
}

void MainFrame::ShowSchematicPane() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    ClearCentrePane();
    ReplaceCentrePage(new BlankPage(document, this), kSchematicPane);
}

void MainFrame::ShowConnectPane() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    ClearCentrePane();
    ReplaceCentrePage(new MainPanelConnect(document, this, "panel"), L"Connect");
}

void MainFrame::ShowLogPane() {
    ClearCentrePane();
    ReplaceCentrePage(new MainPanelConsole(this, "panel"), L"Log");
}

void MainFrame::RestorePaneSettings() {
    mvx::RestoreWindowGeometry(this);
    bool sideBar = true;
    bool taskBar = true;
    mvx::ReadWindowSetting(this, "WndSideBar", &sideBar);
    mvx::ReadWindowSetting(this, "WndTaskBar", &taskBar);
    if (wxMenuBar* bar = GetMenuBar()) {
        bar->Check(ID_TOGGLE_SIDE_BAR, sideBar);
        bar->Check(ID_TOGGLE_TASK_BAR, taskBar);
    }
}

void MainFrame::SavePaneSettings() {
    mvx::SaveWindowGeometry(this);
    if (wxMenuBar* bar = GetMenuBar()) {
        mvx::WriteWindowSetting(this, "WndSideBar", bar->IsChecked(ID_TOGGLE_SIDE_BAR));
        mvx::WriteWindowSetting(this, "WndTaskBar", bar->IsChecked(ID_TOGGLE_TASK_BAR));
    }
}

void MainFrame::OnToggleSideBar(wxCommandEvent&) {
    // The side bar is not part of the program yet; the item keeps the
    // user's choice for when it is.
}

void MainFrame::OnToggleTaskBar(wxCommandEvent&) {}

void MainFrame::OnRefreshTimer(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!HasAttachedWindow() || !document || !document->HasDevicePort() ||
        document->GetState() != InverterDocument::StateReady)
        return;
    if (m_centrePanel)
        m_centrePanel->RequestValues();
}

void MainFrame::OnSize(wxSizeEvent& event) {
    for (wxWindow* window : {m_taskBar, m_sideBar, m_centrePanel ? m_centrePanel->GetWindow() : nullptr})
        if (window)
            window->Refresh(true);
    event.Skip();
}
