/*
 * Builds the actual values page once, in the constructor: a title, a hint for Pendaro drives with
 * a device port, and the columns from actualvalues::BuildColumns. The sizers are complete before
 * the functions that follow the window's width are called, and the hint's own size handler comes
 * after those. Without a document the panel stays empty.
 */
#include "views/actualvaluesmainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/flowsizer.h"
#include "texts/apptexts.h"
#include "views/actualvaluesframe.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ActualValuesMainPanel, MainPanelWithControlItems);

ActualValuesMainPanel::ActualValuesMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : MainPanelWithControlItems(document, parent, name) {
    if (!document)
        return;
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->AddSpacer(kPageMargin);
    wxWindow* title = CreateTitleText(apptext::MenuToolActualValues.GetText());
    wxSizerItem* titleItem = content->Add(title, 0, wxLEFT | wxRIGHT, kPageMargin);
    // The gap is one line high in the title's own font, so it grows with that font.
    content->AddSpacer(title->GetTextExtent(L"M").GetHeight());
    wxStaticText* tip = nullptr;
    wxSizerItem* tipItem = nullptr;
    if (document->IsPendaroFamily() && document->HasDevicePort()) {
        tip = new wxStaticText(this, wxID_ANY, apptext::TextActualValuesTip.GetText(), wxDefaultPosition,
                               wxDefaultSize, 0, L"staticText");
        wxFont font = GetFont();
        font.SetWeight(wxFONTWEIGHT_BOLD);
        font.SetStyle(wxFONTSTYLE_ITALIC);
        tip->SetFont(font);
        tip->SetForegroundColour(wxColour(255, 255, 0));
        tipItem = content->Add(tip, 0, wxLEFT | wxRIGHT | wxBOTTOM, kPageMargin);
    }
    auto* row = new mvx::FlowSizer;
    actualvalues::BuildColumns(row, document, this, &actualvalues::PanelColumnSizes,
                               [this](wxSizer* column, uint32_t id) { AddItemForParameter(column, id); });
    wxSizerItem* rowItem = content->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, kPageMargin);
    content->SetSizeHints(this);
    SetSizer(content);
    Layout();
    mvx::FollowWidth(row, GetWindow(), 2 * kPageMargin, this);
    std::vector<wxSizerItem*> bordered{rowItem};
    if (tipItem)
        bordered.push_back(tipItem);
    FollowCentreWidth(row, titleItem, bordered);
    if (tip) {
        // The hint breaks into lines where the centre is narrower than it
        // (the German text is the longer one). Bound last, this runs before
        // the flow measures the page.
        wxWindow* shown = GetWindow();
        shown->Bind(wxEVT_SIZE, [this, tip, shown](wxSizeEvent& event) {
            // The scroll bar's width is always taken off, whether or not the bar is showing, so
            // the text does not rewrap when it appears.
            const int room = shown->GetSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, shown);
            const int width = room - 2 * MarginFor(room);
            // Wrap writes its line breaks into the label. The full text is put back first, or a
            // page made wider again would keep the old breaks.
            tip->SetLabel(apptext::TextActualValuesTip.GetText());
            if (width > 0 && tip->GetBestSize().x > width)
                tip->Wrap(width);
            // Lets the size handlers bound earlier run as well; without it the columns would not
            // follow the new width.
            event.Skip();
        });
    }
}

MainPanel* MakeActualValuesMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new ActualValuesMainPanel(document, parent, name);
}
