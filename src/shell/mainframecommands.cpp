// The main frame's command states, and the commands whose work is not part
// of the program yet. Those are routed here so that the frame's event table
// is complete; their menu entries stay disabled until the work exists.

#include "shell/mainframe.h"

#include "documents/inverterdocument.h"
#include "documents/readparametersdialog.h"
#include "shell/inverterview.h"
#include "shell/kestropc.h"
#include "shell/makerregistry.h"
#include "shell/taskbarpanel.h"
#include "gui/menuhelpers.h"

#include <wx/dialog.h>
#include <wx/menu.h>

namespace {

// How often a waiting read looks whether the other window's dialog ended.
constexpr int kReadWaitMs = 100;

}  // namespace

void MainFrame::UpdateCommands() {
    ApplyDocumentCommandStates();
    UpdateConnectionCommands();
}

// The one-second timer runs this alone.
void MainFrame::UpdateConnectionCommands() { ApplyConnectionCommandStates(); }

void MainFrame::OnUpdateReset(wxUpdateUIEvent& event) {
    InverterDocument* document = GetInverterDocument();
    event.Enable(document && document->HasDevicePort());
}

void MainFrame::OnUpdateFactorySettings(wxUpdateUIEvent& event) {
    InverterDocument* document = GetInverterDocument();
    event.Enable(document && document->HasDevicePort() &&
                 document->HasFeature("FactorySettings"));
}

void MainFrame::OnUpdateNeedsDocument(wxUpdateUIEvent& event) {
    event.Enable(HasDocument());
}

// Also the first read of a freshly identified drive: its document posts
// this command to its window.
void MainFrame::OnReadFromDevice(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    // A file document is written to a drive first; that comes with the
    // connection commands. Both families read through the reading dialog.
    if (!document || !document->HasDevicePort())
        return;
    // The read's box is modal. Opened inside another window's modal box
    // (drives named together on the command line, a link of this window
    // back while another reads), it would keep that one from ending: the
    // toolkit ends only the innermost modal loop, so the other window's box
    // hid but never returned and its drive stayed at "Initialisation". The
    // read waits for the other box instead.
    if (OtherWindowIsModal()) {
        if (!m_readWaitTimer.IsRunning())
            m_readWaitTimer.StartOnce(kReadWaitMs);
        return;
    }
    RunDeviceReadCommand(this, document);
}

bool MainFrame::OtherWindowIsModal() const {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (!dialog || !dialog->IsModal() || !dialog->GetParent())
            continue;
        auto* owner = dynamic_cast<MainFrame*>(wxGetTopLevelParent(dialog->GetParent()));
        if (owner && owner != this)
            return true;
    }
    return false;
}

void MainFrame::OnReadWaitTimer(wxTimerEvent&) {
    if (OtherWindowIsModal()) {
        m_readWaitTimer.StartOnce(kReadWaitMs);
        return;
    }
    // The document may have gone or lost its link meanwhile: the command
    // looks again.
    wxCommandEvent read(wxEVT_MENU, ID_READ_FROM_DEVICE);
    ProcessWindowEvent(read);
}

void MainFrame::OnShowActualValues(wxCommandEvent&) { ShowDocumentView(L"actValues", InverterView::FrameActualValues); }
void MainFrame::OnShowDeviceInfo(wxCommandEvent&) { ShowDocumentView(L"deviceInfo", InverterView::FrameDeviceInfo); }
void MainFrame::OnShowErrorState(wxCommandEvent&) { ShowDocumentView(L"errState", InverterView::FrameErrorState); }
void MainFrame::OnShowControl(wxCommandEvent&) { ShowDocumentView(L"control", InverterView::FrameControl); }
// The scope is shown in its own frame only: a scope page gives way first.
void MainFrame::OnShowOscilloscope(wxCommandEvent&) {
    if (HasDocument() && IsScopeCentrePane()) {
        ShowEmptyPage();
        if (m_taskBar)
            m_taskBar->ExpandScopeGroup(false);
    }
    ShowDocumentView(L"oscilOnline", InverterView::FrameOscilloscope);
}
// Offered above the OEM level for a drive that holds lookup tables; the
// command asks the same, since a key or a menu reaches it as well.
void MainFrame::OnShowDeveloper(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document || document->GetState() != InverterDocument::StateReady || !document->HasLookupTables() ||
        KESTROpc::GetAccessLevel() <= KESTROpc::AccessOEM)
        return;
    ShowDocumentView(L"Developer", InverterView::FrameDeveloper);
}
void MainFrame::OnShowDeviceUtilization(wxCommandEvent&) {
    ShowDocumentView(L"DeviceUtilization", InverterView::FrameDeviceUtilization);
}
void MainFrame::OnShowMultiPump(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document || document->GetState() != InverterDocument::StateReady || !document->HasParameters())
        return;
    ShowDocumentView(L"multipump", InverterView::FrameMultiPump);
}
void MainFrame::OnParameterAdministration(wxCommandEvent&) { ShowParameterView(L"paraAdmin", 1); }
void MainFrame::OnMMIAdministration(wxCommandEvent&) { ShowParameterView(L"MMIAdmin", 3); }
void MainFrame::OnCustomTool1(wxCommandEvent&) {
    if (MakerRegistry::CustomToolDialog dialog = MakerRegistry::GetCustomToolDialog())
        dialog(this);
}

