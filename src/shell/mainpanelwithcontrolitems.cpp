#include "shell/mainpanelwithcontrolitems.h"

#include "texts/appcommandtext.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "gui/flowsizer.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "texts/apptexts.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(MainPanelWithControlItems, MainPanelWithGradient);

wxBEGIN_EVENT_TABLE(MainPanelWithControlItems, MainPanelWithGradient)
    EVT_CONTEXT_MENU(MainPanelWithControlItems::OnContextMenu)
    EVT_MENU(ID_ADD_TO_SIDEBAR, MainPanelWithControlItems::OnAddToSidebar)
wxEND_EVENT_TABLE()

MainPanelWithControlItems::MainPanelWithControlItems(InverterDocument* document, wxWindow* parent,
                                                     const wxString& name)
    : MainPanelWithGradient(document, parent, ModeScrolled, name) {}

void MainPanelWithControlItems::RequestValues() {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    // The actual-values panel lives in a layer above; it is known by its
    // class name.
    static const wxClassInfo* const actualValues = wxClassInfo::FindClass("ActualValuesMainPanel");
    if (document->IsPendaroFamily() && actualValues && IsKindOf(actualValues) && !m_refresh)
        return;
    m_refresh = false;
    for (ControlItem* item : m_items)
        item->RequestValue();
}

void MainPanelWithControlItems::AddItemForParameter(wxSizer* sizer, uint32_t parameterId) {
    ControlItem* item = ControlItemFactory::CreateForParameter(parameterId, GetDocument(), PropertyMap(), this,
                                                               wxID_ANY);
    if (!item)
        return;
    sizer->Add(item, 0, wxEXPAND, 0);
    m_items.push_back(item);
}

int MainPanelWithControlItems::ItemAt(const wxPoint& point) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (wxRect(m_items[i]->GetPosition(), m_items[i]->GetSize()).Contains(point))
            return static_cast<int>(i);
    return -1;
}

void MainPanelWithControlItems::OnContextMenu(wxContextMenuEvent& event) {
    m_selectedItem = ItemAt(ScreenToClient(event.GetPosition()));
    if (m_selectedItem < 0)
        return;
    ControlItem* item = m_items[static_cast<size_t>(m_selectedItem)];
    item->DrawSelectionFrame();
    mvx::PopupMenu menu(this);
    menu.Append(ID_ADD_TO_SIDEBAR, apptext::ContextMenuAdd2Sidebar.GetText(),
                apptext::ContextMenuAdd2SidebarHelp.GetText());
    menu.Popup();
    item->Refresh();
}

void MainPanelWithControlItems::OnAddToSidebar(wxCommandEvent&) {
    if (m_selectedItem < 0 || static_cast<size_t>(m_selectedItem) >= m_items.size())
        return;
    const int32_t id = m_items[static_cast<size_t>(m_selectedItem)]->GetAttributes().GetLong("valueid", 0);
    PostAddToSidebarCommand(mvx::GetRootWindow(this), id);
}

namespace {

// The room of a vertical scroll bar, as the flow keeps it and as the theme
// draws it, whichever is wider.
int ScrollBarRoom(const wxWindow* window) {
    return std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, window), mvx::GetVerticalScrollBarWidth(window));
}

}  // namespace

int MainPanelWithControlItems::MarginFor(int room) const {
    int widest = 0;
    if (m_flow)
        for (const wxSizerItem* column : m_flow->GetChildren())
            if (column->IsShown())
                widest = std::max(widest, column->GetMinSizeWithBorder().x);
    return std::clamp((room - widest) / 2, 0, kPageMargin);
}

int MainPanelWithControlItems::GetContentWidth() const {
    if (!m_flow)
        return 0;
    // Measured as the page was laid out last: the columns' least sizes are
    // those of the items' fields and captions.
    int widest = 0;
    for (const wxSizerItem* column : m_flow->GetChildren())
        if (column->IsShown())
            widest = std::max(widest, column->GetMinSizeWithBorder().x);
    if (m_titleItem && m_titleItem->GetWindow())
        widest = std::max(widest, m_titleItem->GetWindow()->GetBestSize().x + 2 * kTitleIndent);
    // The page scrolls down, and its flow keeps the bar's room either way.
    return widest + ScrollBarRoom(const_cast<MainPanelWithControlItems*>(this)->GetWindow());
}

void MainPanelWithControlItems::FollowCentreWidth(mvx::FlowSizer* flow, wxSizerItem* title,
                                                  std::vector<wxSizerItem*> bordered) {
    m_flow = flow;
    m_titleItem = title;
    wxWindow* shown = GetWindow();
    // Bound after the flow's handler, this runs before it: the flow then
    // measures the page with the margins it has at this width.
    shown->Bind(wxEVT_SIZE, [this, shown, title, bordered](wxSizeEvent& event) {
        const int room = shown->GetSize().x - ScrollBarRoom(shown);
        const int margin = MarginFor(room);
        for (wxSizerItem* item : bordered)
            item->SetBorder(margin);
        if (title)
            title->SetBorder(std::max(margin, kTitleIndent));
        // Only a change of the columns asks for room: a centre the user
        // narrowed by a sash stays as he left it.
        if (const int wanted = GetContentWidth(); wanted != m_toldContentWidth) {
            m_toldContentWidth = wanted;
            ContentWidthChanged();
        }
        event.Skip();
    });
}
