#include "views/deviceutilizationframe.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "views/deviceutilizationpanel.h"
#include "views/viewframelayout.h"


wxIMPLEMENT_ABSTRACT_CLASS(DeviceUtilizationFrame, InverterDocViewFrame);

namespace {

mvx::ResTextMenu FileMenuTitle(L"DeviceUtilizationFrame", L"File", L"&DeviceUtilization");

}  // namespace

InverterDocViewFrame* DeviceUtilizationFrame::Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                                   const wxString& title, const wxString& name) {
    return new DeviceUtilizationFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize,
                                      wxDEFAULT_FRAME_STYLE, name);
}

DeviceUtilizationFrame::DeviceUtilizationFrame(InverterDocument* document, wxView* view, wxWindow* parent,
                                               const wxString& title, const wxPoint&, const wxSize&, long,
                                               const wxString& name)
    : InverterDocViewFrame(document, view, parent, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                           name) {
    mvx::SetAppIcon(this);
    CreateMenuBar();
    CreateContent();
    SetSize(wxSize(kWidth, kHeight));
    ApplyStoredGeometry();
    Bind(wxEVT_MENU, &DeviceUtilizationFrame::OnExit, this, wxID_EXIT);
}

DeviceUtilizationFrame::~DeviceUtilizationFrame() { mvx::SaveWindowGeometry(this); }

void DeviceUtilizationFrame::CreateMenuBar() { viewframe::SetFileMenuBar(this, FileMenuTitle.GetText()); }

void DeviceUtilizationFrame::CreateContent() {
    m_contentPanel = viewframe::PlaceContent(this, [this](wxWindow* parent) {
        m_utilizationPanel = new DeviceUtilizationPanel(GetInverterDocument(), parent, "panel");
        return m_utilizationPanel;
    });
}

void DeviceUtilizationFrame::ApplyStoredGeometry() { viewframe::RestoreGeometry(this); }

void DeviceUtilizationFrame::SetDocument(wxDocument* document) {
    InverterDocViewFrame::SetDocument(document);
    if (m_utilizationPanel)
        m_utilizationPanel->SetDocument(GetInverterDocument());
}

void DeviceUtilizationFrame::OnExit(wxCommandEvent&) {
    SetDocument(nullptr);
    Close(false);
}
