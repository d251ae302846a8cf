#include "shell/mainpanelwithcontrolitems.h"

#include "texts/appcommandtext.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "texts/apptexts.h"

#include <wx/sizer.h>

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
