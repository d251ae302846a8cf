#include "views/developerframe.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "views/developerpanel.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

wxIMPLEMENT_ABSTRACT_CLASS(DeveloperFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"DeveloperFrame", L"File", L"&Developer");

}  // namespace

InverterDocViewFrame* DeveloperFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                           const wxString& title, const wxString& name) {
    return new DeveloperFrame(document, view, parent, title, name);
}

DeveloperFrame::DeveloperFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                               const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                           name) {
    mvx::SetAppIcon(this);
    CreateMenuBar();
    CreateContent();
    SetSize(wxSize(kWidth, kHeight));
    ApplyStoredGeometry();
    Bind(wxEVT_MENU, &DeveloperFrame::OnExit, this, wxID_EXIT);
}

DeveloperFrame::~DeveloperFrame() { mvx::SaveWindowGeometry(this); }

void DeveloperFrame::CreateMenuBar() {
    auto* menu = new wxMenu;
    menu->Append(wxID_EXIT, mvx::libtext::MenuFileExitWindow.GetText(), mvx::libtext::HelpFileExitWindow.GetText());
    auto* bar = new wxMenuBar;
    bar->Append(menu, FileMenuTitle.GetText());
    SetMenuBar(bar);
}

void DeveloperFrame::CreateContent() {
    m_contentPanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_contentPanel->SetFocus();
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_contentPanel, 1, wxEXPAND);
    SetSizer(frameSizer);
    auto* contentSizer = new wxBoxSizer(wxVERTICAL);
    m_developerPanel = new DeveloperPanel(GetInverterDocument(), m_contentPanel, "panel");
    contentSizer->Add(m_developerPanel, 1, wxEXPAND | wxALL, 10);
    m_contentPanel->SetSizer(contentSizer);
    frameSizer->SetSizeHints(this);
    Layout();
}

void DeveloperFrame::ApplyStoredGeometry() {
    mvx::RestoreWindowGeometry(this);
    // One pixel more makes the frame lay its content out at the final size.
    const wxSize size = GetSize();
    SetSize(wxSize(size.GetWidth(), size.GetHeight() + 1));
}

void DeveloperFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    if (m_developerPanel)
        m_developerPanel->SetDocument(GetInverterDocument());
}

void DeveloperFrame::OnExit(wxCommandEvent&) {
    SetDocument(nullptr);
    Close(false);
}
