/*
 * Places the multi-pump panel under a title in a scrolled main panel. The constructor builds the
 * content once, and SetDocument hands a later document on to the inner panel, which does its own
 * polling.
 */
#include "views/multipumpmainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "views/multipumppanel.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(MultiPumpMainPanel, MainPanelWithGradient);

MainPanel* MultiPumpMainPanel::Make(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new MultiPumpMainPanel(document, parent, name);
}

MultiPumpMainPanel::MultiPumpMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : MainPanelWithGradient(document, parent, ModeScrolled, name) {
    CreateContent();
}

void MultiPumpMainPanel::CreateContent() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(40);
    wxWindow* title = CreateTitleText(apptext::MenuToolMultipump.GetText());
    sizer->Add(title, 0, wxLEFT | wxRIGHT, 40);
    // The gap is one line of the title's own font, so it grows with the title.
    sizer->AddSpacer(mvx::GetTextExtent(title, L"M").GetHeight());
    m_panelSizer = new wxBoxSizer(wxHORIZONTAL);
    m_multiPumpPanel = new MultiPumpPanel(GetDocument(), this, wxDefaultPosition, wxDefaultSize, 0, "panel");
    m_panelSizer->Add(m_multiPumpPanel, 1, wxEXPAND | wxALL, 2);
    sizer->Add(m_panelSizer, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 40);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
}

void MultiPumpMainPanel::SetDocument(InverterDocument* document) {
    // The base comes first, then the inner panel, which keeps its own document. That panel is null
    // in an object made by the default constructor, which builds no content.
    MainPanel::SetDocument(document);
    if (m_multiPumpPanel)
        m_multiPumpPanel->SetDocument(document);
}
