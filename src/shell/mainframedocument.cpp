// How the main frame follows its document: attaching and removing it, the
// page for each document state, the status bar, the timer and the first
// idle moment.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "gui/messagedialog.h"
#include "gui/versioninfo.h"
#include "shell/inverterviewmain.h"
#include "shell/kestropc.h"
#include "shell/mainstatusbar.h"
#include "texts/apptexts.h"

#include <wx/menu.h>

namespace {

constexpr uint32_t kActivityId = 0x10002;
constexpr uint32_t kDriveStateId = 0x70058;
constexpr uint32_t kRemoteControlStateId = 0x700C2;

const mvx::ResText& AccessLevelName(int32_t level) {
    switch (level) {
    case KESTROpc::AccessMMI: return apptext::AccessLevelMMI;
    case KESTROpc::AccessOEM: return apptext::AccessLevelOem;
    case KESTROpc::AccessApplication: return apptext::AccessLevelApplication;
    case KESTROpc::AccessDeveloper: return apptext::AccessLevelDeveloper;
    default: return apptext::AccessLevelUser;
    }
}

}  // namespace

InverterDocument* MainFrame::GetInverterDocument() const { return dynamic_cast<InverterDocument*>(GetDocument()); }

void MainFrame::SetDocument(wxDocument* document) {
    if (InverterDocument* current = GetInverterDocument())
        current->Unsubscribe(this);
    mvx::DocFrame::SetDocument(document);
    if (IsClosing()) {
        ClearCentrePane();
        CloseViewFrames();
        DestroyToolBar();
        HideSelectionMenu();
        HideAdministrationMenu();
        return;
    }
    m_lastDocumentState = 0;
    m_lastPageCommand.clear();
    UpdateCommands();
    if (document) {
        InverterDocument* inverter = GetInverterDocument();
        // A ready document is built by the next refresh.
        if (inverter && inverter->GetState() == InverterDocument::StateReady)
            return;
        ShowEmptyPage();
        return;
    }
    Enable();
    mainstatus::RemoveField(this, mainstatus::FieldDriveState);
    mainstatus::SetConnectionState(this, mainstatus::NoDevice);
    ShowWelcomePage();
}

void MainFrame::RefreshDocumentView() {
    if (IsClosing())
        return;
    InverterDocument* document = GetInverterDocument();
    if (!document) {
        UpdateCommands();
        SetTitle(wxTheApp->GetAppDisplayName() + " " + mvx::GetFileVersionText());
        return;
    }
    const int32_t state = document->GetState();
    if (state != m_lastDocumentState) {
        m_lastDocumentState = state;
        switch (state) {
        case InverterDocument::StateRetry:
            if (IsPendaroEnabled() && document->GetDevicePort().IsSerialAuto()) {
                ClearCentrePane();
                m_lastDocumentState = 0;
                wxCommandEvent retry(wxEVT_MENU, ID_RECONNECT_AS_PENDARO);
                wxPostEvent(this, retry);
                return;
            }
            [[fallthrough]];
        case InverterDocument::StateNotConnected: {
            // Shown in quiet mode too: the connection the user asked for
            // has ended.
            mvx::ShowError(this, apptext::ErrorE122.GetText());
            wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
            wxPostEvent(this, close);
            return;
        }
        case InverterDocument::StatePortOpened: ShowConnectPane(); break;
        case InverterDocument::StateReading: ShowEmptyPage(); break;
        case InverterDocument::StateReady: OnDocumentReady(); break;
        default: break;
        }
    }
    if (document->HasDevicePort()) {
        if (document->IsConnectionOpen() || m_lastDocumentState == InverterDocument::StateReading) {
            mainstatus::SetConnectionState(this, mainstatus::Connected);
        } else {
            mainstatus::SetConnectionState(this, mainstatus::Disconnected);
            if (wxWindow* field = mainstatus::GetDriveStateField(this))
                document->UpdateStateDisplay(field);
        }
    }
    UpdateCommands();
}

void MainFrame::OnDocumentReady() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (document->HasDevicePort()) {
        ShowAccessLevelField();
        document->Subscribe(this, ID_VALUE_NOTIFICATION, kActivityId);
        document->Subscribe(this, ID_VALUE_NOTIFICATION, kDriveStateId);
    }
    RebuildToolBar();
    ShowSelectionMenu();
    ShowAdministrationMenu();
    UpdateCommands();
    m_dockingManager.Update();
    Refresh();
    ShowSchematicPane();
    m_dockingManager.Update();
    Refresh();
}

void MainFrame::OnInternalIdle() {
    // The toolkit's own idle work (update-UI events, GTK's activation
    // events) must go on; only the first idle moment adds ours.
    mvx::DocFrame::OnInternalIdle();
    if (!m_firstIdle)
        return;
    m_firstIdle = false;
    ExecuteBatch();
    if (!HasDocument() && !m_centrePanel)
        ShowWelcomePage();
}

void MainFrame::OnTimer(wxTimerEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (HasAttachedWindow() && document && document->HasDevicePort() &&
        document->GetState() == InverterDocument::StateReady) {
        document->ReadParameter(kDriveStateId);
        if (document->HasParameter(kRemoteControlStateId))
            document->ReadParameter(kRemoteControlStateId);
    }
    UpdateConnectionCommands();
}

void MainFrame::OnValueNotification(wxCommandEvent& event) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    if (static_cast<uint32_t>(event.GetInt()) == kActivityId && document->IsConnectionOpen())
        mainstatus::SignalActivity(this);
}

void MainFrame::ShowAccessLevelField() {
    wxWindow* field = mainstatus::SetAccessLevelText(this, AccessLevelName(KESTROpc::GetAccessLevel()).GetText());
    if (!field)
        return;
    // The field outlives this call; one handler is enough.
    field->Unbind(wxEVT_LEFT_DCLICK, &MainFrame::OnAccessLevelFieldDClick, this);
    field->Bind(wxEVT_LEFT_DCLICK, &MainFrame::OnAccessLevelFieldDClick, this);
}

void MainFrame::OnAccessLevelFieldDClick(wxMouseEvent&) {
    wxCommandEvent command(wxEVT_MENU, ID_ACCESS_LEVEL);
    wxPostEvent(this, command);
}

void MainFrame::CloseViewFrames() {
    wxDocument* document = GetDocument();
    if (!document)
        return;
    // A frame that closes takes its view out of the list.
    for (wxView* view : document->GetViewsVector()) {
        if (view->GetViewName() == InverterViewMain::kViewName)
            continue;
        if (wxWindow* frame = view->GetFrame(); frame && !frame->Close(false))
            return;
    }
}

void MainFrame::OnCloseDocument(wxCommandEvent&) {
    wxCommandEvent close(wxEVT_MENU, wxID_CLOSE);
    wxPostEvent(this, close);
}

void MainFrame::OnCloseAllWindows(wxCommandEvent&) { CloseViewFrames(); }

void MainFrame::ExecuteBatch() {
    // Batch jobs are not part of the program yet: a start with batch
    // settings runs as an ordinary one.
}
