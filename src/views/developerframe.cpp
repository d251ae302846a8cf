#include "views/developerframe.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "views/developerpanel.h"
#include "views/viewframelayout.h"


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

void DeveloperFrame::CreateMenuBar() { viewframe::SetFileMenuBar(this, FileMenuTitle.GetText()); }

void DeveloperFrame::CreateContent() {
    m_contentPanel = viewframe::PlaceContent(this, [this](wxWindow* parent) {
        m_developerPanel = new DeveloperPanel(GetInverterDocument(), parent, "panel");
        return m_developerPanel;
    });
}

void DeveloperFrame::ApplyStoredGeometry() { viewframe::RestoreGeometry(this); }

void DeveloperFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    if (m_developerPanel)
        m_developerPanel->SetDocument(GetInverterDocument());
}

void DeveloperFrame::OnExit(wxCommandEvent&) {
    SetDocument(nullptr);
    Close(false);
}
