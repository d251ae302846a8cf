#include "shell/mainpanelconnect.h"

#include "texts/defaultcase.h"
#include "documents/inverterdocument.h"
#include "gui/transparentstatic.h"
#include "gui/windowhelpers.h"
#include "shell/shelltexts.h"
#include "texts/apptexts.h"

#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(MainPanelConnect, MainPanel);

MainPanelConnect::MainPanelConnect(InverterDocument* document, wxWindow* parent, const wxString& name) {
    m_container = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");
    Create(document, m_container, name);

    m_container->SetScrollRate(20, 20);
    m_container->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->AddStretchSpacer(1);
    outer->Add(this, 0, wxALIGN_CENTER_HORIZONTAL);
    outer->AddStretchSpacer(1);
    m_container->SetSizer(outer);
    outer->SetSizeHints(m_container);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxWindow* title = CreateTitleText(shelltext::ConnectTitle.GetText());
    const int m = mvx::GetTextExtent(title, "M").y;
    sizer->AddSpacer(m);
    sizer->Add(title, 0, wxLEFT | wxRIGHT, m);
    sizer->AddSpacer(m);
    if (document) {
        auto* message = new mvx::TransparentStaticText(this, wxID_ANY, MakeMessage(document), wxDefaultPosition,
                                                       wxDefaultSize, 0, "staticText");
        sizer->Add(message, 1, wxEXPAND | wxALL, m);
    }
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Layout();
    const wxSize size = sizer->GetMinSize() + wxSize(50, 50);
    SetSize(size);
    SetMinSize(size);
    SetMaxSize(size);
}

MainPanelConnect::~MainPanelConnect() {
    if (m_container)
        m_container->Close(false);
}

wxWindow* MainPanelConnect::GetWindow() { return m_container ? static_cast<wxWindow*>(m_container) : this; }

bool MainPanelConnect::Destroy() { return m_container ? m_container->Destroy() : MainPanel::Destroy(); }

wxWindow* MainPanelConnect::CreateTitleText(const wxString& text) { return MakePanelTitle(this, text); }

wxString MainPanelConnect::MakeMessage(InverterDocument* document) {
    const DevicePort& port = document->GetDevicePort();
    if (document->IsKestroFamily()) {
        if (port.GetTransport() == DevicePort::TransportTcp)
            return shelltext::ConnectTextTcp.GetText(apptext::BrandDevice.GetText(), port.GetIpAddress());
        return shelltext::ConnectTextCom.GetText(apptext::BrandDevice.GetText(), port.GetDisplayName());
    }
    if (document->IsPendaroFamily())
        return shelltext::ConnectTextCom.GetText(apptext::BrandDevice2.GetText(), port.GetDisplayName());
    ShowDefaultCaseError(0, __FILE__, __LINE__);
    return L"???";
}
