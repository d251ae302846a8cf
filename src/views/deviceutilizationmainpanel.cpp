/*
 * Lays out a title row above the utilisation panel and keeps the two aligned. The constructor
 * calls CreateContent once, which nests both rows in a vertical sizer. Each later Layout first
 * recomputes the air right of the title and then lets the base place everything, while SetDocument
 * passes a new document on to the inner panel.
 */
#include "views/deviceutilizationmainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "views/deviceutilizationpanel.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// The air around the title and the panel.
constexpr int kMargin = 40;

}  // namespace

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
    m_title = CreateTitleText(apptext::MenuToolDeviceutilization.GetText());
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->AddSpacer(kMargin);
    titleRow->Add(m_title);
    m_titleAir = titleRow->AddSpacer(kMargin);
    sizer->Add(titleRow);
    // The gap below the title is the height of one letter in the title's own font, so it grows
    // with that font.
    sizer->AddSpacer(mvx::GetTextExtent(m_title, L"M").GetHeight());
    m_panelSizer = new wxBoxSizer(wxHORIZONTAL);
    m_utilizationPanel = new DeviceUtilizationPanel(GetDocument(), this, "panel");
    m_panelSizer->Add(m_utilizationPanel, 1, wxEXPAND | wxALL, 2);
    sizer->Add(m_panelSizer, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
}

// The title stays in line with the panel; in a narrow centre the air to its
// right gives way before the title's last letters do.
bool DeviceUtilizationMainPanel::Layout() {
    // A default-constructed object has neither title nor spacer.
    if (m_title && m_titleAir) {
        // With a title 450 wide, a client width of 500 leaves 10 on the right; 600 would leave 110
        // and is cut to 40, 470 would leave -20 and is raised to 0.
        const int right = std::clamp(GetClientSize().x - kMargin - m_title->GetBestSize().x, 0, kMargin);
        m_titleAir->AssignSpacer(wxSize(right, 0));
    }
    return MainPanelWithGradient::Layout();
}

void DeviceUtilizationMainPanel::SetDocument(InverterDocument* document) {
    MainPanel::SetDocument(document);
    // The inner panel holds its own reference and subscriptions, so it must be told separately.
    if (m_utilizationPanel)
        m_utilizationPanel->SetDocument(document);
}
