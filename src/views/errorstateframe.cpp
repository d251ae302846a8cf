#include "views/errorstateframe.h"

#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/refreshtimerctrl.h"
#include "gui/statusbar.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "shell/tooldata.h"
#include "views/errorstatepanel.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

wxIMPLEMENT_ABSTRACT_CLASS(ErrorStateFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"ErrorStateFrame", L"File", L"&Error");
mvx::ResTextMenu HistoryItem(L"ErrorStateFrame", L"error history", L"&History");
mvx::ResTextMenu HistoryHelp(L"ErrorStateFrame", L"help error history", L"Show error history");

constexpr int kWidth = 550;
constexpr int kHeight = 400;
// Entries of the manuals submenu stop short of nothing after them.
constexpr size_t kMostManuals = 100;

}  // namespace

InverterDocViewFrame* ErrorStateFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                            const wxString& title, const wxString& name) {
    return new ErrorStateFrame(document, view, parent, title, wxDefaultPosition,
                               wxDefaultSize, name);
}

ErrorStateFrame::ErrorStateFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, pos, size, wxDEFAULT_FRAME_STYLE, name),
      m_manuals(ID_ERROR_STATE_FIRST_MANUAL, kMostManuals),
      m_historyAllowed(KESTROpc::GetAccessLevel() > KESTROpc::AccessMMI) {
    mvx::SetAppIcon(this);
    BuildStatusBarAndMenus();

    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_panel->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_errorPanel = new ErrorStatePanel(GetInverterDocument(), m_panel, "panel");
    panelSizer->Add(m_errorPanel, 1, wxEXPAND | wxALL, 10);
    m_panel->SetSizer(panelSizer);
    frameSizer->SetSizeHints(this);
    Layout();
    SetSize(wxSize(kWidth, kHeight));

    BuildToolBar();
    Restore();

    Bind(wxEVT_MENU, &ErrorStateFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &ErrorStateFrame::OnHistory, this, ID_ERROR_STATE_HISTORY);
    Bind(mvxEVT_REFRESH_TIMER, &ErrorStateFrame::OnRefresh, this, ID_ERROR_STATE_REFRESH);
    Bind(wxEVT_COMMAND_ENTER, &ErrorStateFrame::OnDriveState, this, ID_ERROR_STATE_DRIVE_STATE);
    Bind(wxEVT_COMMAND_ENTER, &ErrorStateFrame::OnActivity, this, ID_ERROR_STATE_ACTIVITY);
    if (InverterDocument* doc = GetInverterDocument())
        doc->Subscribe(this, ID_ERROR_STATE_ACTIVITY, ErrorStatePanel::kPassEndId);
}

ErrorStateFrame::~ErrorStateFrame() {
    mvx::SaveWindowGeometry(this);
    mvx::WriteWindowSetting(this, L"ShowErrorHistory", m_historyShown);
}

void ErrorStateFrame::BuildStatusBarAndMenus() {
    InverterDocument* document = GetInverterDocument();
    auto* status = new mvx::StatusBar(this);
    SetStatusBar(status);
    status->SetConnectionState(mvx::StatusBar::NoDevice);
    if (document && document->HasDevicePort()) {
        status->SetConnectionState(document->IsConnectionOpen() ? mvx::StatusBar::Connected
                                                                : mvx::StatusBar::Disconnected);
        m_stateField = status->GetTextField(ID_STATUS_DRIVE_STATE);
        document->Subscribe(this, ID_ERROR_STATE_DRIVE_STATE, SPF::Id::kDriveState);
        document->UpdateStateDisplay(m_stateField);
    }

    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    if (m_historyAllowed)
        file->Append(ID_ERROR_STATE_HISTORY, HistoryItem.GetText(), HistoryHelp.GetText(), wxITEM_CHECK);
    file->Append(wxID_EXIT, mvx::libtext::MenuFileExitWindow.GetText(), mvx::libtext::HelpFileExitWindow.GetText());
    bar->Append(file, FileMenuTitle.GetText());
    auto* help = new wxMenu;
    if (m_manuals.AppendTo(help, ID_ERROR_STATE_MANUALS, this, &ErrorStateFrame::OnManual))
        bar->Append(help, mvx::libtext::MenuHelp.GetText());
    else
        delete help;
    SetMenuBar(bar);
}

void ErrorStateFrame::BuildToolBar() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, wxID_ANY, "toolbar");
    ToolData(L"dummy").AddTo(tools);
    auto* refresh =
        new mvx::RefreshTimerCtrl(tools, ID_ERROR_STATE_REFRESH, wxDefaultPosition, wxDefaultSize, 0, "text");
    refresh->SetMinimumPeriod(document->IsPendaroFamily() ? 2.0 : 1.0);
    tools->AddControl(refresh, wxString());
    tools->Realize();
}

void ErrorStateFrame::Restore() {
    mvx::RestoreWindowGeometry(this);
    mvx::ReadWindowSetting(this, L"ShowErrorHistory", &m_historyShown);
    if (m_historyAllowed) {
        if (wxMenuBar* bar = GetMenuBar())
            bar->Check(ID_ERROR_STATE_HISTORY, m_historyShown);
    } else {
        if (m_historyShown) {
            const wxSize size = GetSize();
            SetSize(wxSize(size.GetWidth(), size.GetHeight() / 2));
        }
        m_historyShown = false;
    }
    m_errorPanel->ShowHistory(m_historyShown);
    FitSizeHints();
    const wxSize size = GetSize();
    SetSize(wxSize(size.GetWidth(), size.GetHeight() + 1));
}

void ErrorStateFrame::FitSizeHints() {
    // The least size follows what is shown: without the history the frame
    // may be as low as the active errors need, so halving it is not held
    // back by the history's room.
    if (wxSizer* sizer = GetSizer())
        SetMinSize(ClientToWindowSize(sizer->GetMinSize()));
}

void ErrorStateFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    if (m_errorPanel)
        m_errorPanel->SetDocument(GetInverterDocument());
}

void ErrorStateFrame::ShowDriveState() {
    InverterDocument* document = GetInverterDocument();
    if (document && document->HasDevicePort() && m_stateField)
        document->UpdateStateDisplay(m_stateField);
}

void ErrorStateFrame::OnViewActivated() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        status->SetConnectionState(document->IsConnectionOpen() ? mvx::StatusBar::Connected
                                                                : mvx::StatusBar::Disconnected);
    ShowDriveState();
}

void ErrorStateFrame::OnExit(wxCommandEvent&) {
    SetDocument(nullptr);
    Close(false);
}

void ErrorStateFrame::OnHistory(wxCommandEvent&) {
    wxMenuBar* bar = GetMenuBar();
    m_historyShown = bar && bar->IsChecked(ID_ERROR_STATE_HISTORY);
    m_errorPanel->ShowHistory(m_historyShown);
    FitSizeHints();
    const wxSize size = GetSize();
    SetSize(wxSize(size.GetWidth(), m_historyShown ? size.GetHeight() * 2 : size.GetHeight() / 2));
}

void ErrorStateFrame::OnRefresh(wxCommandEvent&) {
    if (HasView() && m_errorPanel && GetInverterDocument())
        m_errorPanel->RequestValues();
}

void ErrorStateFrame::OnDriveState(wxCommandEvent&) { ShowDriveState(); }

void ErrorStateFrame::OnActivity(wxCommandEvent&) {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->IsConnectionOpen())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        status->SignalActivity();
}

void ErrorStateFrame::OnManual(wxCommandEvent& event) { m_manuals.Open(event.GetId()); }
