/*
 * Supplies what tool frames share: a status bar, a context menu over control items, and a live
 * drive state display. The viewparts functions work on a frame or item list passed in, and
 * ToolViewFrame builds on the status bar ones. A frame needs its document before
 * CreateStateStatusBar runs, since that call looks up the state field and subscribes to the drive
 * state. Later notifications arrive as command events and lead to ShowDriveState, which does
 * nothing while the field is null.
 */
#include "views/viewframeparts.h"

#include "documents/inverterdocument.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/popupmenu.h"
#include "gui/statusbar.h"
#include "gui/windowhelpers.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/manualsmenu.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace viewparts {

void CreateStatusBar(wxFrame* frame, InverterDocument* document) {
    auto* status = new mvx::StatusBar(frame);
    frame->SetStatusBar(status);
    // This state remains when the document is null or has no device port, because
    // ShowConnectionState then returns without touching the bar.
    status->SetConnectionState(mvx::StatusBar::NoDevice);
    ShowConnectionState(frame, document);
}

void ShowConnectionState(wxFrame* frame, InverterDocument* document) {
    if (!document || !document->HasDevicePort())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(frame->GetStatusBar()))
        status->SetConnectionState(document->IsDriveReachable() ? mvx::StatusBar::Connected
                                                                : mvx::StatusBar::Disconnected);
}

int TextFieldSpacerHeight(wxWindow* parent) {
    // The height of a text field depends on platform and font, so it is measured on a temporary
    // control. A field 23 pixels high gives a spacer of 33.
    auto* probe = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, L"text");
    const int height = probe->GetSize().GetHeight();
    probe->Destroy();
    return height + 10;
}

ControlItem* AddItemForParameter(wxWindow* parent, InverterDocument* document, wxSizer* sizer, uint32_t id,
                                 std::vector<ControlItem*>& items) {
    ControlItem* item =
        ControlItemFactory::CreateForParameter(id, document, PropertyMap(), parent, wxID_ANY, wxDefaultPosition,
                                               wxDefaultSize, 0, L"ControlItem");
    // Without an item, neither the sizer nor the list changes, so the list never holds a null
    // pointer from here.
    if (!item)
        return nullptr;
    sizer->Add(item, 0, wxEXPAND, 0);
    items.push_back(item);
    return item;
}

int ItemAt(const std::vector<ControlItem*>& items, const wxPoint& point) {
    // Item positions are relative to their parent, so the point must be in that window's client
    // coordinates. The first match wins, and the far edges are outside: an item at y 0 with height
    // 30 contains y 29 but not y 30.
    for (size_t i = 0; i < items.size(); ++i)
        if (wxRect(items[i]->GetPosition(), items[i]->GetSize()).Contains(point))
            return static_cast<int>(i);
    return -1;
}

int ShowItemMenu(wxWindow* owner, const std::vector<ControlItem*>& items, const wxPoint& clientPoint,
                 const wxPoint& menuPosition) {
    // The two points serve different ends: clientPoint picks the item, menuPosition only places
    // the menu.
    const int index = ItemAt(items, clientPoint);
    if (index < 0)
        return -1;
    ControlItem* item = items[static_cast<size_t>(index)];
    item->DrawSelectionFrame();
    mvx::PopupMenu menu(owner);
    menu.Append(ID_ADD_TO_SIDEBAR, apptext::ContextMenuAdd2Sidebar.GetText(),
                apptext::ContextMenuAdd2SidebarHelp.GetText());
    menu.Popup(menuPosition);
    // Repainting the item after the popup call replaces the selection frame drawn on it above.
    item->Refresh(true);
    return index;
}

void AddToSidebar(wxWindow* owner, const std::vector<ControlItem*>& items, int index) {
    // Accepts the result of ShowItemMenu directly: the -1 for a click beside the items ends here.
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return;
    const int32_t id = items[static_cast<size_t>(index)]->GetAttributes().GetLong("valueid", 0);
    PostAddToSidebarCommand(mvx::GetRootWindow(owner), id);
}

}  // namespace viewparts

ToolViewFrame::ToolViewFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                             ExitMode exit)
    : InverterDocViewFrame(document, view, parent, title, pos, size, style, name), m_exitMode(exit) {
    mvx::SetAppIcon(this);
    Bind(wxEVT_MENU, &ToolViewFrame::OnExit, this, wxID_EXIT);
}

void ToolViewFrame::SetDocument(wxDocument* document) {
    // The base class has to switch first, because the next line reads the new document back
    // through GetInverterDocument. A null document is passed on to the items as well, which
    // detaches them.
    InverterDocViewFrame::SetDocument(document);
    AttachContent(GetInverterDocument());
}

void ToolViewFrame::AttachContent(InverterDocument* document) {
    for (ControlItem* item : m_items)
        item->AttachDocument(document);
}

void ToolViewFrame::OnViewActivated() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->HasDevicePort())
        return;
    viewparts::ShowConnectionState(this, document);
    ShowDriveState();
}

void ToolViewFrame::SetMenus(wxMenu* file, const wxString& fileTitle, ManualsMenu& manuals, int submenuId) {
    auto* bar = new wxMenuBar;
    bar->Append(file, fileTitle);
    // Only the address is kept for OnManual, so the ManualsMenu must live as long as this frame
    // can receive menu commands.
    m_manuals = &manuals;
    auto* help = new wxMenu;
    // The result decides who owns the help menu. Once appended, it belongs to the menu bar, which
    // deletes it; otherwise nothing else would, so it is deleted here.
    if (manuals.AppendTo(help, submenuId, this, &ToolViewFrame::OnManual))
        bar->Append(help, mvx::libtext::MenuHelp.GetText());
    else
        delete help;
    SetMenuBar(bar);
}

void ToolViewFrame::CreateStateStatusBar(int stateFieldId, int driveStateId) {
    InverterDocument* document = GetInverterDocument();
    viewparts::CreateStatusBar(this, document);
    // Returning here leaves the state field as it was and makes no subscription.
    if (!document || !document->HasDevicePort())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        m_stateField = status->GetTextField(stateFieldId);
    // The same driveStateId goes to the subscription and to the Bind below; with different ids the
    // notifications would not reach OnDriveState. The direct update in between fills the field at
    // once instead of waiting for the first change.
    document->Subscribe(this, driveStateId, SPF::Id::kDriveState);
    document->UpdateStateDisplay(m_stateField);
    Bind(wxEVT_COMMAND_ENTER, &ToolViewFrame::OnDriveState, this, driveStateId);
}

void ToolViewFrame::ShowDriveState() {
    InverterDocument* document = GetInverterDocument();
    if (document && document->HasDevicePort() && m_stateField)
        document->UpdateStateDisplay(m_stateField);
}

void ToolViewFrame::SignalActivity() {
    InverterDocument* document = GetInverterDocument();
    if (!document || !document->IsConnectionOpen())
        return;
    if (auto* status = dynamic_cast<mvx::StatusBar*>(GetStatusBar()))
        status->SignalActivity();
}

void ToolViewFrame::OnExit(wxCommandEvent&) {
    // In this mode the items are already detached from the document when the close event is
    // handled; otherwise the frame closes with its document still set.
    if (m_exitMode == ExitMode::DetachThenClose)
        SetDocument(nullptr);
    // Passing false lets a close handler veto the request.
    Close(false);
}

void ToolViewFrame::OnDriveState(wxCommandEvent&) { ShowDriveState(); }

void ToolViewFrame::OnManual(wxCommandEvent& event) {
    if (m_manuals)
        m_manuals->Open(event.GetId());
}
