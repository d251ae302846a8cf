#include "shell/mainpanelconsole.h"

#include "gui/consolelog.h"
#include "gui/windowhelpers.h"
#include "shell/shelltexts.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Wide enough that no log line is cut.
constexpr int kColumnWidth = 4096;
constexpr int kBorder = 40;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MainPanelConsole, MainPanelWithGradient);

wxBEGIN_EVENT_TABLE(MainPanelConsole, MainPanelWithGradient)
    EVT_COMMAND_ENTER(ConsoleLog::kListenerId, MainPanelConsole::OnLogLines)
wxEND_EVENT_TABLE()

MainPanelConsole::MainPanelConsole(wxWindow* parent, const wxString& name)
    : MainPanelWithGradient(nullptr, parent, ModeDirect, name) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxWindow* title = CreateTitleText(shelltext::ConsoleTitle.GetText());
    const int m = mvx::GetTextExtent(title, "M").y;
    sizer->AddSpacer(kBorder);
    sizer->Add(title, 0, wxLEFT | wxRIGHT, kBorder);
    sizer->AddSpacer(m);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT, wxDefaultValidator,
                            "listCtrl");
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT);
    m_list->SetColumnWidth(0, kColumnWidth);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, kBorder);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
    FillList();
    ConsoleLog::AddListener(this);
}

MainPanelConsole::~MainPanelConsole() { ConsoleLog::RemoveListener(this); }

void MainPanelConsole::AppendRows(size_t from) {
    const wxArrayString& lines = ConsoleLog::GetLines();
    const wxString prefix = ConsoleLog::GetErrorPrefix();
    for (size_t i = from; i < lines.size(); ++i) {
        const long row = m_list->InsertItem(static_cast<long>(i), lines[i]);
        if (lines[i].StartsWith(prefix))
            m_list->SetItemTextColour(row, wxColour(255, 0, 0));
    }
}

void MainPanelConsole::FillList() {
    m_list->DeleteAllItems();
    AppendRows(0);
}

void MainPanelConsole::OnLogLines(wxCommandEvent&) {
    const wxArrayString& lines = ConsoleLog::GetLines();
    const size_t rows = static_cast<size_t>(m_list->GetItemCount());
    // While the log only grows at its end, the rows shown are still its
    // first lines: only the new ones are added, and a list that shows every
    // line already stays as it is (the log announces each line, so a burst
    // of lines leaves notifications behind for a list already up to date).
    // Once the log has dropped its oldest lines the first row no longer
    // matches and the list is filled again.
    if (rows >= 2 && rows <= lines.size() && m_list->GetItemText(0) == lines[0] &&
        m_list->GetItemText(static_cast<long>(rows - 1)) == lines[rows - 1]) {
        AppendRows(rows);
        return;
    }
    FillList();
}
