#include "views/errorstatemainpanel.h"

#include "documents/inverterdocument.h"
#include "gui/windowhelpers.h"
#include "texts/apptexts.h"
#include "views/errorstatepanel.h"

#include <wx/sizer.h>

#include <algorithm>

namespace {

// The air around the title and the error panel in a roomy centre, and the
// error panel's own border.
constexpr int kMargin = 40;
constexpr int kPanelBorder = 2;
// Where the error panel's content begins inside it.
constexpr int kTitleIndent = kPanelBorder + 10;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ErrorStateMainPanel, MainPanelWithGradient);

MainPanel* ErrorStateMainPanel::Make(InverterDocument* document, wxWindow* parent, const wxString& name) {
    return new ErrorStateMainPanel(document, parent, name);
}

ErrorStateMainPanel::ErrorStateMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : MainPanelWithGradient(document, parent, ModeDirect, name) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_topAir = sizer->AddSpacer(kMargin);
    m_title = CreateTitleText(apptext::MenuToolErrorState.GetText());
    m_titleItem = sizer->Add(m_title, 0, wxLEFT | wxRIGHT, kMargin);
    sizer->AddSpacer(mvx::GetTextExtent(m_title, L"M").GetHeight());
    m_errorPanel = new ErrorStatePanel(document, this, "panel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_errorPanel, 1, wxEXPAND | wxALL, kPanelBorder);
    m_contentItem = sizer->Add(row, 1, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    m_bottomAir = sizer->AddSpacer(kMargin);
    sizer->SetSizeHints(this);
    SetSizer(sizer);
    Layout();
}

bool ErrorStateMainPanel::Layout() {
    if (m_errorPanel && m_topAir && m_bottomAir && m_titleItem && m_contentItem) {
        // In a small centre the error panel's lists and fields come before
        // the air around them; a roomy page keeps its full margins.
        const wxSize room = GetClientSize();
        const int margin =
            std::clamp((room.x - m_errorPanel->GetWholeWidth() - 2 * kPanelBorder) / 2, 0, kMargin);
        // The title keeps in line with the panel's content rather than
        // touch the edge.
        m_titleItem->SetBorder(std::max(margin, kTitleIndent));
        m_contentItem->SetBorder(margin);
        m_errorPanel->ArrangeHeading(room.x - 2 * (margin + kPanelBorder));
        const int content = m_title->GetBestSize().y + mvx::GetTextExtent(m_title, L"M").GetHeight() +
                            m_errorPanel->GetSizer()->GetMinSize().y + 2 * kPanelBorder;
        const int air = std::clamp((room.y - content) / 2, 0, kMargin);
        m_topAir->AssignSpacer(wxSize(0, air));
        m_bottomAir->AssignSpacer(wxSize(0, air));
        // Only a change of the lists' content asks for room: a centre the
        // user narrowed by a sash stays as he left it.
        if (const int wanted = GetContentWidth(); wanted != m_toldContentWidth) {
            m_toldContentWidth = wanted;
            ContentWidthChanged();
        }
    }
    return MainPanelWithGradient::Layout();
}

int ErrorStateMainPanel::GetContentWidth() const {
    return m_errorPanel ? m_errorPanel->GetContentWidth() + 2 * kPanelBorder : 0;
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
