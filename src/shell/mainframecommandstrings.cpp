// The command strings that panels, task bar entries and pages send the main
// frame: the words that choose a centre page, one table entry each.

#include "shell/mainframe.h"

#include "files/commandstring.h"
#include "shell/inverterview.h"
#include "shell/schematicdialog.h"
#include "shell/sidebarpanel.h"
#include "texts/appcommandtext.h"

#include <wx/menu.h>
#include <wx/string.h>

namespace {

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
    if (word == AppCommand::kSchematic && command.GetArgCount() == 1) {
        SchematicDialog dialog(GetInverterDocument(), command.GetArg(0, wxString()), this, wxID_ANY, wxString(),
                               wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, L"frame");
        dialog.ShowModal();
    }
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
