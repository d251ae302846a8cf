/*
 * Builds a dialog around one scrolling column of control items, one for each parameter id the
 * document returns for the filter group. The constructor fills the panel first, then names, titles
 * and places the window, because the title uses the name and the final width depends on both.
 * Later a right click stores the index of the item under the pointer, and the menu command reads
 * that index back to post the parameter to the root window.
 */
#include "paramedit/parameterdialog.h"

#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

namespace {
// Around the items, and what the window manager's title bar and frame take
// of the work area's height.
constexpr int kBorder = 10;
constexpr int kDecoration = 60;
}  // namespace

wxBEGIN_EVENT_TABLE(ParameterDialog, wxDialog)
    EVT_CONTEXT_MENU(ParameterDialog::OnContextMenu)
    EVT_MENU(ID_DIALOG_ADD_TO_SIDEBAR, ParameterDialog::OnAddToSidebar)
wxEND_EVENT_TABLE()

ParameterDialog::ParameterDialog(InverterDocument* document, int32_t filterGroup, wxWindow* parent,
                                 const wxString& title, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxDialog(parent, wxID_ANY, title, pos, size,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxCLIP_CHILDREN, name),
      m_document(document),
      m_filterGroup(filterGroup) {
    mvx::SetAppIcon(this);
    BuildContent();
    // The default name stands for no name given, so the group's caption replaces it. This has to
    // precede the title, which contains GetName().
    if (name == L"frame" && m_document) {
        wxString caption;
        m_document->GetFilterGroupCaption(caption, m_filterGroup);
        SetName(caption);
    }
    if (title.empty())
        SetTitle((m_document ? m_document->GetUserReadableName() : wxString()) + L" - " + GetName() + L" : " +
                 wxTheApp->GetAppDisplayName());
    mvx::FitWidthToTitle(this);
    mvx::RestoreWindowPosition(this);
}

ParameterDialog::~ParameterDialog() { mvx::SaveWindowGeometry(this); }

void ParameterDialog::BuildContent() {
    // A long group ("All parameters") scrolls inside a dialog that fits the
    // work area, instead of a dialog taller than the screen whose rows the
    // toolkit squeezes.
    auto* panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxNO_BORDER | wxVSCROLL, L"panel");
    panel->SetScrollRate(0, 10);
    m_panel = panel;
    m_panel->SetFocus();
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_panel, 1, wxEXPAND | wxALL, kBorder);
    SetSizer(outer);
    auto* items = new wxBoxSizer(wxVERTICAL);
    AddParameterItems(items);
    m_panel->SetSizer(items);
    const wxSize whole = items->GetMinSize();
    // With a work area 1040 high, 1040 - 60 - 20 leaves 960: items 1500 high get a panel of 960
    // that scrolls, with the bar's width added so that it covers no item. An unknown height of 0
    // gives a negative room, and the panel takes its full height.
    const int room = WorkAreaHeight() - kDecoration - 2 * kBorder;
    if (room > 0 && whole.y > room)
        m_panel->SetMinSize(wxSize(whole.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_panel), room));
    else
        m_panel->SetMinSize(whole);
    // Fits the dialog to the panel's minimum size, so a size passed to the constructor does not
    // last.
    outer->SetSizeHints(this);
    Layout();
}

int ParameterDialog::WorkAreaHeight() const {
    wxWindow* reference = GetParent() ? GetParent() : const_cast<ParameterDialog*>(this);
    const int index = wxDisplay::GetFromWindow(reference);
    if (index == wxNOT_FOUND)
        return wxDisplay::GetCount() > 0 ? wxDisplay(0u).GetClientArea().height : 0;
    return wxDisplay(static_cast<unsigned>(index)).GetClientArea().height;
}

void ParameterDialog::AddParameterItems(wxSizer* sizer) {
    m_ids.clear();
    if (!m_document)
        return;
    m_document->GetEditorParameterIds(m_ids, m_filterGroup, false, InverterDocument::SortByGroupPosition);
    for (uint32_t id : m_ids)
        AddParameterItem(sizer, id);
}

void ParameterDialog::AddParameterItem(wxSizer* sizer, uint32_t id) {
    PropertyMap attributes;
    attributes.Set(L"layout", L"sidebar");
    ControlItem* item = ControlItemFactory::CreateForParameter(id, m_document, attributes, m_panel, wxID_ANY);
    // A skipped id stays in m_ids, so equal indexes in m_ids and m_items need not mean the same
    // parameter. The panel owns the items; m_items only points to them.
    if (!item)
        return;
    sizer->Add(item, 0, wxEXPAND, 0);
    m_items.push_back(item);
}

int32_t ParameterDialog::FindItemAt(const wxPoint& panelPoint) const {
    // Item positions and the point are both relative to the visible client area, so scrolling
    // needs no correction.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (wxRect(m_items[i]->GetPosition(), m_items[i]->GetSize()).Contains(panelPoint))
            return static_cast<int32_t>(i);
    return -1;
}

void ParameterDialog::OnContextMenu(wxContextMenuEvent& event) {
    // In the panel's coordinates: the items are its children, and the
    // panel sits inside a border of the dialog.
    m_contextItem = FindItemAt(m_panel->ScreenToClient(event.GetPosition()));
    if (m_contextItem < 0)
        return;
    mvx::PopupMenu menu(this);
    menu.Append(ID_DIALOG_ADD_TO_SIDEBAR, apptext::ContextMenuAdd2Sidebar.GetText(),
                apptext::ContextMenuAdd2SidebarHelp.GetText());
    menu.Popup();
}

void ParameterDialog::OnAddToSidebar(wxCommandEvent&) {
    if (m_contextItem < 0 || static_cast<size_t>(m_contextItem) >= m_items.size())
        return;
    // Taken from the item itself, because m_ids may be out of step with m_items.
    const int32_t id = m_items[static_cast<size_t>(m_contextItem)]->GetAttributes().GetLong(L"valueid", 0);
    PostAddToSidebarCommand(mvx::GetRootWindow(this), id);
}
