/*
 * Builds the control view as a page of the main window: a title line above a two-column flow grid
 * that controlview::BuildGroups fills, calling back into AddItemForParameter for the parameter
 * ids. The reset button made there sends its click to this panel, which passes it on to the
 * document. After the first layout, FollowWidth and FollowCentreWidth tie the grid and title to
 * the width of the window.
 */
#include "views/controlmainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/flowsizer.h"
#include "texts/apptexts.h"
#include "views/controlframe.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(ControlMainPanel, MainPanelWithControlItems);

ControlMainPanel::ControlMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : MainPanelWithControlItems(document, parent, name) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->AddSpacer(kPageMargin);
    wxWindow* title = CreateTitleText(apptext::MenuToolControl.GetText());
    wxSizerItem* titleItem = content->Add(title, 0, wxLEFT | wxRIGHT, kPageMargin);
    content->AddSpacer(title->GetTextExtent(L"M").GetHeight());
    auto* grid = new mvx::FlowSizer(2);
    controlview::BuildGroups(grid, document, this, this,
                             [this](wxSizer* group, uint32_t id) { AddItemForParameter(group, id); });
    wxSizerItem* gridItem = content->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, kPageMargin);
    content->SetSizeHints(this);
    SetSizer(content);
    Layout();
    // The 2 * kPageMargin stands for the left and right borders the grid was added with, so the
    // two must change together.
    mvx::FollowWidth(grid, GetWindow(), 2 * kPageMargin, this);
    FollowCentreWidth(grid, titleItem, {gridItem});
    Bind(wxEVT_BUTTON, &ControlMainPanel::OnResetManualControl, this, ID_RESET_MANUAL_CONTROL);
}

void ControlMainPanel::OnResetManualControl(wxCommandEvent&) {
    if (InverterDocument* document = GetDocument())
        document->ResetManualControl(nullptr, -1);
}

MainPanel* MakeControlMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new ControlMainPanel(document, parent, name);
}
