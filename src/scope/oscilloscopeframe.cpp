#include "scope/oscilloscopeframe.h"

#include "core/scopedata.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"
#include "scope/oscilloscopecontrolpanel.h"
#include "scope/oscilloscopecontrolpanelonline.h"
#include "scope/oscilloscopediagrampanel.h"
#include "scope/oscilloscopemenu.h"
#include "scope/scopeids.h"
#include "shell/inverterview.h"
#include "texts/apptexts.h"

#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// The control pane may shrink to this height; it scrolls to the rest.
constexpr int kLeastPaneHeight = 200;

}  // namespace

OscilloscopeFrame::OscilloscopeFrame(wxDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, pos, size, wxDEFAULT_FRAME_STYLE, name) {
    mvx::SetAppIcon(this);
    auto* bar = new wxMenuBar;
    wxMenu* scope = OscilloscopeMenu::CreateMenu(GetInverterDocument());
    scope->Append(wxID_EXIT, mvx::libtext::MenuFileExitWindow.GetText(), mvx::libtext::HelpFileExitWindow.GetText());
    bar->Append(scope, apptext::MenuTasksOscilloscope.GetText());
    auto* edit = new wxMenu;
    edit->Append(wxID_COPY, mvx::libtext::MenuEditCopy.GetText(), mvx::libtext::HelpEditCopy.GetText());
    bar->Append(edit, mvx::libtext::MenuEdit.GetText());
    SetMenuBar(bar);
    Bind(wxEVT_MENU, &OscilloscopeFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_CLOSE_WINDOW, &OscilloscopeFrame::OnClose, this);
}

void OscilloscopeFrame::BuildPanels(bool online, int heightPercent) {
    InverterDocument* document = GetInverterDocument();
    m_data = document ? document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels) : nullptr;
    if (!m_data)
        return;
    // The control panel scrolls down in its own pane, so that the frame
    // fits a screen lower than the panel's rows.
    auto* holder = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL,
                                        "OscilloscopeControlPane");
    holder->SetScrollRate(0, 10);
    if (online)
        m_controlPanel = new OscilloscopeControlPanelOnline(m_data, document, holder, "OscilloscopeControlPanelOnline");
    else
        m_controlPanel =
            new OscilloscopeControlPanelOffline(m_data, document, holder, "OscilloscopeControlPanelOffline");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_controlPanel, 0, wxEXPAND);
    holder->SetSizer(column);
    mvx::ScrollByWheelOver(holder, m_controlPanel);
    m_diagram = new OscilloscopeDiagramPanel(m_data, document, this);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(holder, 0, wxEXPAND);
    sizer->Add(m_diagram, 1, wxEXPAND);
    SetSizer(sizer);
    m_controlPanel->Show();
    m_diagram->Show();
    const wxSize panel = m_controlPanel->GetBestSize();
    const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, holder);
    holder->SetMinSize(wxSize(panel.x + std::max(bar, 0), std::min(panel.y, kLeastPaneHeight)));
    sizer->SetSizeHints(this);
    const wxSize frame = GetSize();
    const int fittedHeight = frame.y - GetClientSize().y + std::max(panel.y, m_diagram->GetEffectiveMinSize().y);
    // The diagram is what the frame is for: beside the control panel it
    // gets at least the panel's width, as far as the work area allows.
    const int width =
        std::max(fittedHeight * 3 / 2, frame.x + holder->GetMinSize().x - m_diagram->GetEffectiveMinSize().x);
    SetSize(width, fittedHeight * heightPercent / 100);
    mvx::RestoreWindowGeometry(this);
}

void OscilloscopeFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    if (!GetDocument() && m_diagram)
        m_diagram->SetScopeData(nullptr);
}

void OscilloscopeFrame::SetFocus() {
    if (m_controlPanel)
        m_controlPanel->SetFocus();
    else
        InverterDocViewFrame::SetFocus();
}

void OscilloscopeFrame::OnExit(wxCommandEvent&) { Close(false); }

// A view that agrees to close takes the frame down with it; a frame whose
// view refuses, or that has none, goes at once, so that a close is never
// left unanswered.
void OscilloscopeFrame::OnClose(wxCloseEvent&) {
    // The frame goes at the next idle time; a scope page the main window
    // opens in its place before that starts from these settings.
    SaveSettings();
    wxView* view = GetView();
    if (view && view->Close(true))
        delete view;
    else
        Destroy();
    SetDocument(nullptr);
}

InverterDocViewFrame* OscilloscopeFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                              const wxString& title, const wxString& name) {
    if (document && document->HasDevicePort())
        return new OscilloscopeFrameOnline(document, view, parent, title, wxDefaultPosition, wxDefaultSize, name);
    return new OscilloscopeFrameOffline(document, view, parent, title, wxDefaultPosition, wxDefaultSize, name);
}

OscilloscopeFrameOffline::OscilloscopeFrameOffline(wxDocument* document, wxView* view, wxWindow* parent,
                                                   const wxString& title, const wxPoint& pos, const wxSize& size,
                                                   const wxString& name)
    : OscilloscopeFrame(document, view, parent, title, pos, size, name) {
    BuildPanels(false, 100);
}

OscilloscopeFrameOffline::~OscilloscopeFrameOffline() { mvx::SaveWindowGeometry(this); }

OscilloscopeFrameOnline::OscilloscopeFrameOnline(wxDocument* document, wxView* view, wxWindow* parent,
                                                 const wxString& title, const wxPoint& pos, const wxSize& size,
                                                 const wxString& name)
    : OscilloscopeFrame(document, view, parent, title, pos, size, name) {
    BuildPanels(true, 125);
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

OscilloscopeFrameOnline::~OscilloscopeFrameOnline() { mvx::SaveWindowGeometry(this); }

void OscilloscopeFrameOnline::SetDocument(wxDocument* document) {
    OscilloscopeFrame::SetDocument(document);
    if (auto* panel = dynamic_cast<OscilloscopeControlPanelOnline*>(m_controlPanel))
        panel->SetDocument(GetInverterDocument());
}

void OscilloscopeFrameOnline::SaveSettings() {
    if (auto* panel = dynamic_cast<OscilloscopeControlPanelOnline*>(m_controlPanel))
        panel->SaveSettings();
}
