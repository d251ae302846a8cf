// How the main frame follows its document: attaching and removing it, the
// page for each document state, the status bar, the timer, the auto-write
// switch, the views it opens and the first idle moment.

#include "shell/mainframe.h"

#include "comm/driveids.h"
#include "comm/secondfamily.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "gui/messagedialog.h"
#include "gui/versioninfo.h"
#include "shell/inverterdocviewframe.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/kestropc.h"
#include "shell/mainstatusbar.h"
#include "texts/apptexts.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

namespace {

// A drive that does not answer as the main family is tried as the second
// only when that family's library can be had.
bool CanTrySecondFamily() {
    const SecondFamilyServices& second = GetSecondFamily();
    return IsPendaroEnabled() && second.isDriveSupportAvailable && second.isDriveSupportAvailable();
}

const mvx::ResText& AccessLevelName(int32_t level) {
    switch (level) {
    case KESTROpc::AccessMMI: return apptext::AccessLevelMMI;
    case KESTROpc::AccessOEM: return apptext::AccessLevelOem;
    case KESTROpc::AccessApplication: return apptext::AccessLevelApplication;
    case KESTROpc::AccessDeveloper: return apptext::AccessLevelDeveloper;
    default: return apptext::AccessLevelUser;
    }
}

// Binds a field's double click once, however often the field is shown.
template <typename Handler>
void BindDoubleClick(wxWindow* field, Handler handler, MainFrame* frame) {
    field->Unbind(wxEVT_LEFT_DCLICK, handler, frame);
    field->Bind(wxEVT_LEFT_DCLICK, handler, frame);
}

void PostMenuCommand(wxWindow* window, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    wxPostEvent(window, command);
}

// The document manager's Close takes its current document: with a frame per
// document that is another frame's, or none at all while a box has the
// focus. A frame closes its own, once the event at hand is over.
void CloseOwnDocument(MainFrame* frame) {
    frame->CallAfter([frame] {
        wxDocManager* manager = frame->GetDocumentManager();
        if (wxDocument* document = frame->GetDocument(); manager && document && !frame->IsBeingDeleted())
            manager->CloseDocument(document);
    });
}

}  // namespace

InverterDocument* MainFrame::GetInverterDocument() const { return dynamic_cast<InverterDocument*>(GetDocument()); }

void MainFrame::SetDocument(wxDocument* document) {
    if (InverterDocument* current = GetInverterDocument())
        current->Unsubscribe(this);
    mvx::DocFrame::SetDocument(document);
    if (IsClosing()) {
        ClearCentrePane();
        HideSideBar();
        HideTaskBar();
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
    mainstatus::RemoveField(this, ID_STATUS_DRIVE_STATE);
    mainstatus::SetConnectionState(this, mainstatus::NoDevice);
    ShowWelcomePage();
}

void MainFrame::RefreshDocumentView() {
    if (IsClosing())
        return;
    InverterDocument* document = GetInverterDocument();
    if (!document) {
        UpdateCommands();
        mainstatus::RemoveField(this, ID_STATUS_REMOTE_CONTROL);
        SetTitle(wxTheApp->GetAppDisplayName() + " " + mvx::GetFileVersionText());
        return;
    }
    document->UpdateRemoteControlState(this);
    if (mvx::StatusBar* bar = mainstatus::Get(this))
        if (wxWindow* field = bar->FindTextField(ID_STATUS_REMOTE_CONTROL))
            BindDoubleClick(field, &MainFrame::OnControlFieldDClick, this);

    const int32_t state = document->GetState();
    if (state != m_lastDocumentState) {
        m_lastDocumentState = state;
        switch (state) {
        case InverterDocument::StateRetry:
            if (CanTrySecondFamily() && document->GetDevicePort().IsSerialAuto()) {
                ClearCentrePane();
                m_lastDocumentState = 0;
                PostMenuCommand(this, ID_RECONNECT_AS_PENDARO);
                return;
            }
            [[fallthrough]];
        case InverterDocument::StateNotConnected:
            // Shown in quiet mode too: the connection the user asked for
            // has ended.
            mvx::ShowError(this, apptext::ErrorE122.GetText());
            CloseOwnDocument(this);
            return;
        case InverterDocument::StatePortOpened: ShowConnectPane(); break;
        case InverterDocument::StateReading: ShowEmptyPage(); break;
        case InverterDocument::StateReady: OnDocumentReady(); break;
        default: break;
        }
    }

    if (document->HasDevicePort()) {
        if (document->IsDriveReachable() || m_lastDocumentState == InverterDocument::StateReading) {
            // A link that is back gets the changes made while it was away.
            if (mainstatus::GetConnectionState(this) == mainstatus::Disconnected &&
                document->GetState() == InverterDocument::StateReady && m_autoWriteCheckBox &&
                m_autoWriteCheckBox->IsChecked() && !document->IsAttachingComThread())
                document->WriteToDevice(this, InverterDocument::WriteModifiedValues, nullptr);
            mainstatus::SetConnectionState(this, mainstatus::Connected);
        } else {
            mainstatus::SetConnectionState(this, mainstatus::Disconnected);
            if (wxWindow* field = mainstatus::GetDriveStateField(this))
                document->UpdateStateDisplay(field);
        }
    }

    if (m_autoWriteCheckBox)
        m_autoWriteCheckBox->SetValue(document->GetAutoWrite());
    if (wxMenuBar* bar = GetMenuBar())
        if (bar->FindItem(ID_AUTO_WRITE) && bar->IsEnabled(ID_AUTO_WRITE))
            bar->Check(ID_AUTO_WRITE, document->GetAutoWrite());
    UpdateCommands();
}

void MainFrame::OnDocumentReady() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (document->HasDevicePort()) {
        if (mvx::StatusBar* bar = mainstatus::Get(this)) {
            // Made again after the drive state's field, the access level
            // comes first, next to the message text; manual control's field
            // goes in front of both, as when it comes later, also in a frame
            // built anew while manual control is on.
            bar->RemoveField(ID_STATUS_ACCESS_LEVEL);
            bar->RemoveField(ID_STATUS_REMOTE_CONTROL);
            document->UpdateStateDisplay(mainstatus::GetDriveStateField(this));
            ShowAccessLevelField();
            document->UpdateRemoteControlState(this);
            if (wxWindow* field = bar->FindTextField(ID_STATUS_REMOTE_CONTROL))
                BindDoubleClick(field, &MainFrame::OnControlFieldDClick, this);
        }
        document->Subscribe(this, ID_VALUE_NOTIFICATION, SPF::Id::kStateWord);
        document->Subscribe(this, ID_VALUE_NOTIFICATION, SPF::Id::kDriveState);
    }
    RebuildToolBar();
    ShowSelectionMenu();
    ShowAdministrationMenu();
    UpdateCommands();
    ShowSideBar();
    ShowTaskBar();
    m_dockingManager.Update();
    Refresh();
    Update();
    if (dynamic_cast<KestroOscilloscopeDocument*>(document))
        ShowScopePane();
    else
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
        document->ReadParameter(SPF::Id::kDriveState);
        if (document->HasParameter(SPF::Id::kActiveDataSet))
            document->ReadParameter(SPF::Id::kActiveDataSet);
    }
    UpdateConnectionCommands();
}

void MainFrame::OnValueNotification(wxCommandEvent& event) {
    InverterDocument* document = GetInverterDocument();
    mvx::StatusBar* bar = mainstatus::Get(this);
    if (!bar || !document || !document->HasDevicePort())
        return;
    switch (static_cast<uint32_t>(event.GetInt())) {
    case SPF::Id::kStateWord:
        if (document->IsConnectionOpen())
            bar->SignalActivity();
        break;
    case SPF::Id::kDriveState:
        if (wxWindow* field = bar->FindTextField(ID_STATUS_DRIVE_STATE))
            document->UpdateStateDisplay(field);
        break;
    default: break;
    }
}

void MainFrame::ShowAccessLevelField() {
    wxWindow* field = mainstatus::SetAccessLevelText(this, AccessLevelName(KESTROpc::GetAccessLevel()).GetText());
    if (field)
        BindDoubleClick(field, &MainFrame::OnAccessLevelFieldDClick, this);
}

void MainFrame::OnAccessLevelFieldDClick(wxMouseEvent&) { PostMenuCommand(this, ID_ACCESS_LEVEL); }

void MainFrame::OnControlFieldDClick(wxMouseEvent&) { ShowControlPane(); }

void MainFrame::OnAutoWriteCheckBox(wxCommandEvent& event) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    SwitchAutoWrite(*document, event.IsChecked(), this);
}

void MainFrame::OnAutoWriteMenu(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    wxMenuBar* bar = GetMenuBar();
    if (!document || !bar || !bar->FindItem(ID_AUTO_WRITE) || !bar->IsEnabled(ID_AUTO_WRITE))
        return;
    SwitchAutoWrite(*document, bar->IsChecked(ID_AUTO_WRITE), this);
}

void MainFrame::CloseViewFrames() {
    wxDocument* document = GetDocument();
    if (!document)
        return;
    // A copy of the list: a frame that closes takes its view out of it.
    for (wxView* view : document->GetViewsVector()) {
        if (view->GetViewName() == InverterViewMain::kViewName)
            continue;
        if (wxWindow* frame = view->GetFrame(); frame && !frame->Close(false))
            return;
    }
}

namespace {

// The view's frame back from the task bar and in front.
void RaiseView(wxView* view) {
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(view->GetFrame()); frame && frame->IsIconized())
        frame->Iconize(false);
    view->Activate(true);
}

}  // namespace

void MainFrame::ShowDocumentView(const wxString& viewName, int32_t frameType) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (wxView* view = document->FindView(viewName))
        RaiseView(view);
    else
        InverterView::Create(document, frameType);
}

void MainFrame::OnCloseDocument(wxCommandEvent&) { CloseOwnDocument(this); }

void MainFrame::OnCloseAllWindows(wxCommandEvent&) { CloseViewFrames(); }

