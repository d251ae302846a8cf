// The command strings that panels, task bar entries and pages send the main
// frame (the words that choose a centre page, one table entry each, and the
// dialogs, side bar and connection words), and the developer's external
// tools of the Tools menu.

#include "shell/mainframe.h"

#include "comm/deviceport.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/commandstring.h"
#include "files/guiservices.h"
#include "files/mvxcsvstring.h"
#include "files/restext.h"
#include "shell/externalcommand.h"
#include "shell/inverterview.h"
#include "shell/kestropc.h"
#include "shell/makerregistry.h"
#include "shell/schematicdialog.h"
#include "shell/sidebarpanel.h"
#include "texts/appcommandtext.h"
#include "texts/reporterror.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/string.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

namespace {

mvx::ResText ConnectQuestion(L"MainFrame", L"question.deviceconnect",
                             L"A page asks to connect to '$1'.\nOpen this connection?");
mvx::ResText ConnectRefused(L"MainFrame", L"refused.deviceconnect",
                            L"A page asked to connect to '$1'; the connection was not opened.");

// How many arguments a page word takes: -1 whatever comes.
struct PageCommand {
    const wchar_t* word;
    int arguments;
    void (*show)(MainFrame& frame, const mvx::CommandString& command);
};

const PageCommand kPageCommands[] = {
    {AppCommand::kParameterPanel, 1,
     [](MainFrame& f, const mvx::CommandString& c) { f.ShowParameterPane(c.GetArgAsLong()); }},
    {AppCommand::kScopePanel, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowScopePane(); }},
    {AppCommand::kActualValuesPanel, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowActualValuesPane(); }},
    {AppCommand::kErrorPanel, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowErrorStatePane(); }},
    {AppCommand::kControlPanel, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowControlPane(); }},
    {AppCommand::kEmptyPanel, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowEmptyPage(); }},
    {AppCommand::kDeveloper, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowDeveloperPane(); }},
    {AppCommand::kDeviceUtilization, -1,
     [](MainFrame& f, const mvx::CommandString&) { f.ShowDeviceUtilizationPane(); }},
    {AppCommand::kMultipump, -1, [](MainFrame& f, const mvx::CommandString&) { f.ShowMultiPumpPane(); }},
    {AppCommand::kCockpit, 0, [](MainFrame& f, const mvx::CommandString&) { f.ShowSchematicPane(); }},
};

}  // namespace

void MainFrame::OnCommandString(wxCommandEvent& event) {
    if (!GetInverterDocument())
        return;
    const mvx::CommandString command(event.GetString());
    const wxString word = command.GetCommand();
    for (const PageCommand& page : kPageCommands) {
        if (word != page.word)
            continue;
        // Remembered even when the arguments do not fit: the task bar opens
        // its parameter group by it when it is built again.
        m_lastPageCommand = command.GetText();
        if (page.arguments < 0 || command.GetArgCount() == page.arguments)
            page.show(*this, command);
        return;
    }
    if (word == AppCommand::kAddToSidebar || word == AppCommand::kSetSidebarName) {
        RunSideBarCommand(command);
        return;
    }
    if (word == AppCommand::kErrorWindow) {
        ShowDocumentView(L"errState", InverterView::FrameErrorState);
        return;
    }
    if (command.GetArgCount() != 1)
        return;
    if (word == AppCommand::kParameter) {
        // The parameter editor lies above the shell: its dialog comes
        // through its maker.
        if (const MakerRegistry::ParameterDialogMaker maker = MakerRegistry::GetParameterDialogMaker())
            if (wxDialog* dialog = maker(GetInverterDocument(), command.GetArgAsLong(), this, wxString(), L"frame")) {
                dialog->ShowModal();
                dialog->Destroy();
            }
        return;
    }
    if (word == AppCommand::kSchematic) {
        SchematicDialog::ShowPage(GetInverterDocument(), command.GetArg(0, wxString()), this);
        return;
    }
    if (word == AppCommand::kDeviceConnect)
        RunDeviceConnectCommand(command.GetArg(0, wxString()), event.GetPropagatedFrom() != nullptr);
}

// The document itself posts its own port to the frame when it gives way to
// another drive; a port named by a page (the command came up from a
// window inside the frame) is opened only when the user agrees, and never
// without a person to ask.
void MainFrame::RunDeviceConnectCommand(const wxString& portText, bool fromPage) {
    DevicePort port = DevicePort::FromString(portText);
    port.SetType(DevicePort::TypeSpf);
    const wxString text = port.ToString();
    InverterDocument* document = GetInverterDocument();
    const bool own = document && document->HasDevicePort() && document->GetDevicePort().ToString() == text;
    if (fromPage && !own) {
        if (KESTROpc::IsQuietMode() || KESTROpc::IsBatchMode()) {
            ReportError(this, ConnectRefused.GetText(text));
            return;
        }
        if (mvx::ShowMessage(ConnectQuestion.GetText(text), this, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                             mvx::mvxMD_YES | mvx::mvxMD_NO | mvx::mvxMD_ICON_QUESTION | mvx::mvxMD_ESCAPE_BUTTON2 |
                                 mvx::mvxMD_FOCUS_NO) != wxID_YES)
            return;
    }
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return;
    manager->CreateDocument(text, wxDOC_SILENT);
    // Connections never stay among the recent files, older ones included.
    for (size_t i = 0; i < manager->GetHistoryFilesCount();) {
        if (DevicePort::FromString(manager->GetHistoryFile(i)).IsValid())
            manager->GetFileHistory()->RemoveFileFromHistory(i);
        else
            ++i;
    }
}

// A "wait" tool may use the drive's port: the link is closed while the
// tool runs and opened again when it has ended. The frame stays usable
// meanwhile; the end arrives as the toolkit's process event.
void MainFrame::OnTool(wxCommandEvent& event) {
    const int index = event.GetId() - ID_FIRST_TOOL;
    if (index < 0 || static_cast<size_t>(index) >= m_toolList.size())
        return;
    wxArrayString fields;
    mvx::CsvString::Split(m_toolList[index], fields, wxString(), "\"");
    if (fields.size() < 3)
        return;
    const wxString& command = fields[2];
    if (fields[1] != "wait") {
        RunExternalCommand(command);
        return;
    }
    // One waiting tool at a time: a second would reopen the link under the
    // first.
    if (m_waitToolRunning)
        return;
    InverterDocument* document = GetInverterDocument();
    const bool closeLink = document && document->IsConnectionOpen();
    if (closeLink) {
        document->StopScopeAndDisconnect();
        if (wxToolBar* bar = GetToolBar(); bar && bar->FindById(ID_DISCONNECT_TOOL))
            bar->ToggleTool(ID_DISCONNECT_TOOL, true);
    }
    m_waitToolRunning = true;
    wxWeakRef<MainFrame> frame(this);
    wxWeakRef<wxDocument> closed(closeLink ? document : nullptr);
    RunExternalCommand(command, [frame, closed] {
        if (frame) {
            frame->OnWaitToolEnded(closed.get());
            return;
        }
        // The frame was replaced meanwhile (a language switch): the
        // document's frame now reopens its link.
        if (!closed)
            return;
        for (mvx::DocFrame* other : mvx::DocFrame::GetFrameList())
            if (auto* main = dynamic_cast<MainFrame*>(other); main && main->GetDocument() == closed.get()) {
                main->OnWaitToolEnded(closed.get());
                return;
            }
    });
}

void MainFrame::OnWaitToolEnded(wxDocument* closedDocument) {
    m_waitToolRunning = false;
    // Reopened only for the document that is still this frame's.
    InverterDocument* document = GetInverterDocument();
    if (!closedDocument || closedDocument != document || document->IsConnectionOpen())
        return;
    document->OpenCommunication();
    if (wxToolBar* bar = GetToolBar(); bar && bar->FindById(ID_DISCONNECT_TOOL))
        bar->ToggleTool(ID_DISCONNECT_TOOL, false);
}

// Both build the side bar even when the user had switched it off.
void MainFrame::RunSideBarCommand(const mvx::CommandString& command) {
    if (!m_sideBar) {
        if (wxMenuBar* bar = GetMenuBar(); bar && bar->FindItem(ID_TOGGLE_SIDE_BAR))
            bar->Check(ID_TOGGLE_SIDE_BAR, true);
        ShowSideBar();
    }
    if (command.GetArgCount() != 1)
        return;
    if (command.GetCommand() == AppCommand::kAddToSidebar) {
        if (m_sideBar)
            m_sideBar->AddItem(static_cast<uint32_t>(command.GetArgAsLong()));
        return;
    }
    m_sideBarName = command.GetArg(0, wxString());
    if (m_sideBar)
        m_sideBar->SetName(m_sideBarName);
}
