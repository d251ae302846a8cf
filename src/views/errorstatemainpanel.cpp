#include "views/errorstatemainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "views/errorstatepanel.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(ErrorStateMainPanel, MainPanelWithGradient);

MainPanel* ErrorStateMainPanel::Make(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new ErrorStateMainPanel(document, parent, name);
}

ErrorStateMainPanel::ErrorStateMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : MainPanelWithGradient(document, parent, ModeDirect, name) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(40);
    wxWindow* title = CreateTitleText(apptext::MenuToolErrorState.GetText());
    sizer->Add(title, 0, wxLEFT | wxRIGHT, 40);
    sizer->AddSpacer(mvx::GetTextExtent(title, L"M").GetHeight());
    m_errorPanel = new ErrorStatePanel(document, this, "panel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_errorPanel, 1, wxEXPAND | wxALL, 2);
    sizer->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 40);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
}

void ErrorStateMainPanel::RequestValues() {
    if (GetDocument() && m_errorPanel && m_errorPanel->GetDocument())
        m_errorPanel->RequestValues();
}

void ErrorStateMainPanel::SetDocument(InverterDocument* document) {
    MainPanel::SetDocument(document);
    if (m_errorPanel)
        m_errorPanel->SetDocument(document);
}
