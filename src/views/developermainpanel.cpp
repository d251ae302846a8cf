/*
 * Shows the developer panel as a page in the main window's centre, under a title line.
 * CreateContent builds title and panel once, from the constructor that gets a document.
 * SetDocument later hands a new document to the base class and then to the inner panel.
 */
#include "views/developermainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "views/developerpanel.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(DeveloperMainPanel, MainPanelWithGradient);

MainPanel* DeveloperMainPanel::Make(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new DeveloperMainPanel(document, parent, name);
}

DeveloperMainPanel::DeveloperMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : MainPanelWithGradient(document, parent, ModeScrolled, name) {
    CreateContent();
}

void DeveloperMainPanel::CreateContent() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(40);
    wxWindow* title = CreateTitleText(apptext::MenuToolDeveloper.GetText());
    sizer->Add(title, 0, wxLEFT | wxRIGHT, 40);
    // The gap is one text line high, measured in the title's own font.
    sizer->AddSpacer(mvx::GetTextExtent(title, L"M").GetHeight());
    m_panelSizer = new wxBoxSizer(wxHORIZONTAL);
    m_developerPanel = new DeveloperPanel(GetDocument(), this, "panel");
    m_panelSizer->Add(m_developerPanel, 1, wxEXPAND | wxALL, 2);
    sizer->Add(m_panelSizer, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 40);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
}

void DeveloperMainPanel::SetDocument(InverterDocument* document) {
    MainPanel::SetDocument(document);
    // A page made by the default constructor has no inner panel, hence the test.
    if (m_developerPanel)
        m_developerPanel->SetDocument(document);
}
