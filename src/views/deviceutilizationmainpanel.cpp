#include "views/deviceutilizationmainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "views/deviceutilizationpanel.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(DeviceUtilizationMainPanel, MainPanelWithGradient);

MainPanel* DeviceUtilizationMainPanel::Make(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new DeviceUtilizationMainPanel(document, parent, name);
}

DeviceUtilizationMainPanel::DeviceUtilizationMainPanel(InverterDocument* document, wxWindow* parent,
                                                       const wxString& name)
    : MainPanelWithGradient(document, parent, ModeDirect, name) {
    CreateContent();
}

void DeviceUtilizationMainPanel::CreateContent() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(40);
    wxWindow* title = CreateTitleText(apptext::MenuToolDeviceutilization.GetText());
    sizer->Add(title, 0, wxLEFT | wxRIGHT, 40);
    sizer->AddSpacer(mvx::GetTextExtent(title, L"M").GetHeight());
    m_panelSizer = new wxBoxSizer(wxHORIZONTAL);
    m_utilizationPanel = new DeviceUtilizationPanel(GetDocument(), this, "panel");
    m_panelSizer->Add(m_utilizationPanel, 1, wxEXPAND | wxALL, 2);
    sizer->Add(m_panelSizer, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 40);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
}

void DeviceUtilizationMainPanel::SetDocument(InverterDocument* document) {
    MainPanel::SetDocument(document);
    if (m_utilizationPanel)
        m_utilizationPanel->SetDocument(document);
}
