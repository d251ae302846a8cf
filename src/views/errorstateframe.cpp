/*
 * Builds the window that shows a drive's active errors and, where the access level permits, its
 * error history. The constructor puts the status bar, menus, panel and tool bar together first,
 * because restoring the saved state needs the menu bar and the panel. From then on the refresh
 * control starts a read pass through the panel, and the parameter that ends the pass comes back to
 * the frame as activity. Whether the history is shown is one flag, kept in step between the menu's
 * check mark, the panel, the frame's height and the saved settings.
 */
#include "views/errorstateframe.h"

#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/refreshtimerctrl.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "shell/tooldata.h"
#include "views/errorstatepanel.h"
#include "views/viewframelayout.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>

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

// The access level is taken once here and decides for the frame's whole life whether the history
// can be switched on.
ErrorStateFrame::ErrorStateFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, const wxString& name)
    : PanelViewFrame(document, view, parent, title, pos, size, wxDEFAULT_FRAME_STYLE, name,
                     ExitMode::DetachThenClose),
      m_manuals(ID_ERROR_STATE_FIRST_MANUAL, kMostManuals),
      m_historyAllowed(KESTROpc::GetAccessLevel() > KESTROpc::AccessMMI) {
    BuildStatusBarAndMenus();
    PlaceContent([this](wxWindow* parent) { return new ErrorStatePanel(GetInverterDocument(), parent, "panel"); });
    SetSize(wxSize(kWidth, kHeight));

    BuildToolBar();
    Restore();

    Bind(wxEVT_MENU, &ErrorStateFrame::OnHistory, this, ID_ERROR_STATE_HISTORY);
    Bind(wxEVT_SIZE, &ErrorStateFrame::OnSize, this);
    Bind(mvxEVT_REFRESH_TIMER, &ErrorStateFrame::OnRefresh, this, ID_ERROR_STATE_REFRESH);
    Bind(wxEVT_COMMAND_ENTER, &ErrorStateFrame::OnActivity, this, ID_ERROR_STATE_ACTIVITY);
    if (InverterDocument* doc = GetInverterDocument())
        doc->Subscribe(this, ID_ERROR_STATE_ACTIVITY, SPF::Id::kErrorStateBatchEnd);
}

ErrorStateFrame::~ErrorStateFrame() {
    mvx::SaveWindowGeometry(this);
    // Saved together with the geometry, so that the next Restore can tell whether the stored
    // height includes the history's room.
    mvx::WriteWindowSetting(this, L"ShowErrorHistory", m_historyShown);
}

void ErrorStateFrame::BuildStatusBarAndMenus() {
    CreateStateStatusBar(ID_STATUS_DRIVE_STATE, ID_ERROR_STATE_DRIVE_STATE);
    wxMenu* file = viewframe::NewFileMenu();
    if (m_historyAllowed)
        file->Insert(0, ID_ERROR_STATE_HISTORY, HistoryItem.GetText(), HistoryHelp.GetText(), wxITEM_CHECK);
    SetMenus(file, FileMenuTitle.GetText(), m_manuals, ID_ERROR_STATE_MANUALS);
}

void ErrorStateFrame::BuildToolBar() {
    InverterDocument* document = GetInverterDocument();
    // Without a device port there is no refresh control, so no timer asks for values.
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
        // The height was saved with the history shown, but this user may not see it: 800 becomes
        // 400. The flag is cleared afterwards and saved as false, so the next start does not halve
        // the height again.
        if (m_historyShown) {
            const wxSize size = GetSize();
            SetSize(wxSize(size.GetWidth(), size.GetHeight() / 2));
        }
        m_historyShown = false;
    }
    m_panel->ShowHistory(m_historyShown);
    FitSizeHints();
    const wxSize size = GetSize();
    // One pixel more is a real change of size, which makes the toolkit lay out the content again.
    SetSize(wxSize(size.GetWidth(), size.GetHeight() + 1));
}

void ErrorStateFrame::FitSizeHints() {
    // The least size follows what is shown: without the history the frame
    // may be as low as the active errors need, so halving it is not held
    // back by the history's room.
    if (wxSizer* sizer = GetSizer()) {
        // The sizer reckons the client area only, while the frame's least size includes its
        // borders and bars.
        const wxSize least = ClientToWindowSize(sizer->GetMinSize());
        if (least != GetMinSize())
            SetMinSize(least);
    }
}

void ErrorStateFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Until the frame is shown its bars' heights are the toolkit's guesses,
    // and a least size reckoned with them can leave the history's notebook
    // too low for its list: once shown, the frame is measured again and
    // grows to what its content needs.
    if (!IsShown() || IsIconized() || IsMaximized())
        return;
    FitSizeHints();
    const wxSize size = GetSize();
    const wxSize least = GetMinSize();
    // Each direction grows by itself: 550 by 400 with a least size of 500 by 450 becomes 550 by
    // 450. The size event this causes finds nothing too small and ends there.
    if (size.x < least.x || size.y < least.y)
        SetSize(wxSize(std::max(size.x, least.x), std::max(size.y, least.y)));
}

void ErrorStateFrame::OnHistory(wxCommandEvent&) {
    wxMenuBar* bar = GetMenuBar();
    m_historyShown = bar && bar->IsChecked(ID_ERROR_STATE_HISTORY);
    m_panel->ShowHistory(m_historyShown);
    FitSizeHints();
    const wxSize size = GetSize();
    // Whole-number halving loses an odd pixel: 401 goes to 200 and comes back as 400.
    SetSize(wxSize(size.GetWidth(), m_historyShown ? size.GetHeight() * 2 : size.GetHeight() / 2));
}

void ErrorStateFrame::OnRefresh(wxCommandEvent&) {
    if (HasView() && m_panel && GetInverterDocument())
        m_panel->RequestValues();
}

void ErrorStateFrame::OnActivity(wxCommandEvent&) { SignalActivity(); }
