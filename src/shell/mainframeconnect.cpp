// The main frame's connection commands: connecting through the port
// selection dialog, taking the drive offline and back online with the
// disconnect tool and menu item (both stay in step), and reopening a failed
// automatic-speed serial connection as one of the second family.

#include "shell/mainframe.h"

#include "comm/deviceport.h"
#include "documents/inverterdocument.h"
#include "documents/portselection.h"
#include "gui/windowhelpers.h"
#include "shell/kestropc.h"
#include "texts/apptexts.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

// The last port connected, under the frame's window settings.
const wxString kPortSetting = "FilterSelect";

}  // namespace

void MainFrame::InitConnectionCommands() {
    // The retry waits on a timer of its own: the GUI thread never sleeps.
    m_reconnectTimer.SetOwner(this, ID_RECONNECT_AS_PENDARO);
    Bind(wxEVT_TIMER, &MainFrame::OnReconnectTimer, this, ID_RECONNECT_AS_PENDARO);
    m_readWaitTimer.SetOwner(this, ID_READ_WAIT_TIMER);
    Bind(wxEVT_TIMER, &MainFrame::OnReadWaitTimer, this, ID_READ_WAIT_TIMER);
}

void MainFrame::OnConnect(wxCommandEvent&) {
    wxString portText;
    mvx::ReadWindowSetting(this, kPortSetting, &portText);
    if (ShowSelectComPortDialog(this, apptext::TextConnectDlgTitle.GetText(), apptext::TextConnectDlgComPort.GetText(),
                                portText, 0, wxString(), false) != wxID_OK)
        return;
    OpenPortDocument(portText);
}

void MainFrame::OpenPortDocument(wxString portText) {
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return;
    // A connection document keeps no file name, so the manager cannot
    // find it by its path: a port already open is found here by its text
    // and brought up, rather than opened a second time. Any other result
    // is the manager's and the template's to report.
    if (InverterDocument* open = FindPortDocument(manager, portText))
        open->Activate();
    else
        manager->CreateDocument(portText, wxDOC_SILENT);
    mvx::WriteWindowSetting(this, kPortSetting, portText);
    // A connection is no file to offer again under the recent files.
    RemoveSchemeFromFileHistory(manager, portText);
}

void MainFrame::SetDisconnectToolHelp(bool pressed) {
    wxToolBar* bar = GetToolBar();
    if (pressed) {
        bar->SetToolShortHelp(ID_DISCONNECT_TOOL, apptext::MenuHelpToolReconnect.GetText());
        bar->SetToolLongHelp(ID_DISCONNECT_TOOL, apptext::MenuHelpFileReconnect.GetText());
    } else {
        bar->SetToolShortHelp(ID_DISCONNECT_TOOL, apptext::MenuHelpToolDisconnect.GetText());
        bar->SetToolLongHelp(ID_DISCONNECT_TOOL, apptext::MenuHelpDeviceDisconnect.GetText());
    }
}

namespace {

// The document of a device connection when the frame has both the tool and
// the menu item (above the User level, once the tool bar is built).
InverterDocument* DisconnectTarget(MainFrame* frame) {
    InverterDocument* document = frame->GetInverterDocument();
    wxToolBar* bar = frame->GetToolBar();
    wxMenuBar* menus = frame->GetMenuBar();
    if (!document || !document->HasDevicePort() || !bar || !bar->FindById(MainFrame::ID_DISCONNECT_TOOL) || !menus ||
        !menus->FindItem(MainFrame::ID_DISCONNECT_MENU))
        return nullptr;
    return document;
}

// Offline: a running scope is stopped and the communication thread ended;
// online again: a new thread connects.
void SwitchLink(InverterDocument* document, bool offline) {
    if (offline)
        document->StopScopeAndDisconnect();
    else
        document->OpenCommunication();
}

}  // namespace

// The toolkit has toggled the tool, or the check mark, before these run.
void MainFrame::OnDisconnectTool(wxCommandEvent&) {
    if (InverterDocument* document = DisconnectTarget(this)) {
        const bool offline = GetToolBar()->GetToolState(ID_DISCONNECT_TOOL);
        SetDisconnectToolHelp(offline);
        GetMenuBar()->Check(ID_DISCONNECT_MENU, offline);
        SwitchLink(document, offline);
    }
}

void MainFrame::OnDisconnectMenu(wxCommandEvent&) {
    if (InverterDocument* document = DisconnectTarget(this)) {
        const bool offline = GetMenuBar()->IsChecked(ID_DISCONNECT_MENU);
        SetDisconnectToolHelp(offline);
        GetToolBar()->ToggleTool(ID_DISCONNECT_TOOL, offline);
        SwitchLink(document, offline);
    }
}

void MainFrame::OnReconnectAsPendaro(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    if (!document->GetDevicePort().IsBluetooth()) {
        ReconnectAsPendaro();
        return;
    }
    // Another request while waiting starts the wait again.
    m_reconnectPort = document->GetDevicePort().ToString();
    m_reconnectTimer.StartOnce(kBluetoothRetryDelayMs);
}

void MainFrame::OnReconnectTimer(wxTimerEvent&) {
    InverterDocument* document = GetInverterDocument();
    // The document may have gone or changed while the frame waited.
    if (!document || document->GetDevicePort().ToString() != m_reconnectPort)
        return;
    ReconnectAsPendaro();
}

void MainFrame::ReconnectAsPendaro() {
    InverterDocument* document = GetInverterDocument();
    if (!document)
        return;
    document->Unsubscribe(this);
    DevicePort port = document->GetDevicePort();
    port.SetType(DevicePort::TypeDriveSupport);
    // The frame stays for the new document: forget the old one without the
    // close that SetDocument(nullptr) may send.
    ForgetDocument();
    if (wxView* view = GetAttachedWindow()) {
        SetAttachedWindow(nullptr);
        view->SetFrame(nullptr);
    }
    document->DeleteAllViews();
    OpenPortDocument(port.ToString());
}
