/*
 * Builds and runs a scrolled column of parameter items for one document, with the value log's
 * button and an error item below them. The constructor makes the sizers first, then loads the
 * stored set through AddItem(), and takes up a running log last. The list of items and the first
 * entries of the item sizer run in parallel, index for index, and whatever adds, moves, replaces
 * or removes an item must change both. The logging flag freezes the set: adding, the context menu
 * and the rebuilding of items all stop while it is on. Notices from the document arrive as command
 * events and either write a log row or rebuild the items that depend on a data set. The set is
 * saved when the document is detached, when the panel is destroyed with its document, and before a
 * change of name.
 */
#include "shell/sidebarpanel.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "files/commandevent.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "shell/configkey.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/mainframe.h"
#include "shell/sidebarlog.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"

#include <wx/arrstr.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace shelltext {
mvx::ResText SideBarTitle(L"SideBar", L"Title", L"My Controls");
}

namespace {

mvx::ResText g_help(L"SideBar", L"help", L"Use context menu of items\nor drag and drop\nto add, sort or remove.");
mvx::ResTextMenu g_up(L"SideBar", L"Up", L"&Up");
mvx::ResTextMenu g_upHelp(L"SideBar", L"Up.help", L"Move this item up");
mvx::ResTextMenu g_down(L"SideBar", L"Down", L"&Down");
mvx::ResTextMenu g_downHelp(L"SideBar", L"Down.help", L"Move this item down");
mvx::ResTextMenu g_top(L"SideBar", L"Top", L"Move to &Top");
mvx::ResTextMenu g_topHelp(L"SideBar", L"Top.help", L"Move this item to the top");
mvx::ResTextMenu g_bottom(L"SideBar", L"Bottom", L"Move to &Bottom");
mvx::ResTextMenu g_bottomHelp(L"SideBar", L"Bottom.help", L"Move this item to the bottom");
mvx::ResTextMenu g_remove(L"SideBar", L"Remove", L"&Remove");
mvx::ResTextMenu g_removeHelp(L"SideBar", L"Remove.help", L"Remove this item from the sidebar");

// Serves both as the margin around the button and the error item and as the scroll step in each
// direction.
constexpr int kBorder = 10;

// The caption with the blank nearest its middle made a line break; as it
// is without a blank.
wxString BrokenInTwo(const wxString& caption) {
    const size_t middle = caption.length() / 2;
    // Compares before subtracting, as the positions are unsigned and a negative difference would
    // wrap to a huge number.
    const auto distance = [middle](size_t k) { return k > middle ? k - middle : middle - k; };
    size_t at = wxString::npos;
    // "Start log" has 9 characters, so its middle is 4; the blank at 5 is the nearest and the
    // result is "Start" above "log". Of two blanks equally near, the left one wins, because only a
    // smaller distance replaces it.
    for (size_t i = 0; i < caption.length(); ++i)
        if (caption[i] == ' ' && (at == wxString::npos || distance(i) < distance(at)))
            at = i;
    if (at == wxString::npos)
        return caption;
    wxString broken = caption;
    broken[at] = '\n';
    return broken;
}

// LoadConfiguration() puts in the default items only while the window bears this name; under
// another name an unsaved set starts empty.
const wchar_t* const kDefaultName = L"SideBar";

// The order here is the order in which the items appear.
const uint32_t kKestroDefaults[] = {SPF::Id::kHardwareEnable, SPF::Id::kDigitalInput1, SPF::Id::kMechanicalFrequency,
                                    SPF::Id::kMotorVoltage, SPF::Id::kMotorCurrent};
const uint32_t kPendaroDefaults[] = {Pendaro::Id::kStatusSpeed};

PropertyMap SideBarAttributes() {
    PropertyMap attributes;
    attributes.Set(L"layout", mv::Value(L"sidebar"));
    return attributes;
}

// An item without the attribute gives 0, which AddItem() refuses and SaveConfiguration() does not
// write.
uint32_t ItemId(const ControlItem* item) { return item->GetAttributes().GetULong("valueid", 0); }

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(SideBarPanel, wxPanel);

// Both subscriptions, to the state value and to the compared values, name the same event id, so
// one handler receives them and tells them apart by the event's number.
wxBEGIN_EVENT_TABLE(SideBarPanel, wxScrolledWindow)
    EVT_CONTEXT_MENU(SideBarPanel::OnContextMenu)
    EVT_MENU(ID_SIDE_BAR_UP, SideBarPanel::OnMoveUp)
    EVT_MENU(ID_SIDE_BAR_DOWN, SideBarPanel::OnMoveDown)
    EVT_MENU(ID_SIDE_BAR_TOP, SideBarPanel::OnMoveTop)
    EVT_MENU(ID_SIDE_BAR_BOTTOM, SideBarPanel::OnMoveBottom)
    EVT_MENU(ID_SIDE_BAR_REMOVE, SideBarPanel::OnRemove)
    EVT_COMMAND_ENTER(ID_SIDE_BAR_NOTIFY, SideBarPanel::OnDocumentNotify)
    EVT_BUTTON(ID_SIDE_BAR_LOG_BUTTON, SideBarPanel::OnLogButton)
    EVT_MOUSE_EVENTS(SideBarPanel::OnMouse)
wxEND_EVENT_TABLE()

SideBarPanel::SideBarPanel() = default;

// Layout is suspended from the start, so that loading the set does not lay out the panel and
// resize the pane once per item; it is done once after the load.
SideBarPanel::SideBarPanel(InverterDocument* document, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, const wxString&)
    : wxScrolledWindow(parent, id, pos, size, wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, kDefaultName),
      m_document(document), m_layoutSuspended(true) {
    Hide();
    SetBackgroundColour(wxColour(199, 203, 209));
    Bind(EVT_CONTROL_ITEM_DRAGGED_OUT, &SideBarPanel::OnItemDraggedOut, this);
    Bind(EVT_CONTROLITEM_DRAG_ENDED, &SideBarPanel::OnItemDragEnded, this);
    // The button is aligned on each change of size. Skip() lets the scrolled window's own size
    // handling run as well.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        AlignLogButton();
        event.Skip();
    });
    // Must come before the load, as AddItem() refuses while there is no item sizer.
    BuildControls();
    LoadConfiguration();
    if (wxSizer* sizer = GetSizer()) {
        sizer->Layout();
        sizer->SetSizeHints(this);
        if (m_errorItem && m_errorItem->GetSizer())
            m_errorItem->GetSizer()->SetSizeHints(m_errorItem);
    }
    m_layoutSuspended = false;
    SetToolTip(g_help.GetText());
    InstallDropTarget();
    if (InverterDocument* doc = GetDocument())
        doc->Subscribe(this, ID_SIDE_BAR_NOTIFY, SPF::Id::kCompareValuesChanged);
    // Comes last: once logging is on, AddItem() refuses, and the stored set could no longer be
    // loaded.
    ResumeLog();
}

SideBarPanel::~SideBarPanel() {
    // After DetachDocument() there is no document here any more, so the set is not saved a second
    // time and a log that was handed over is left open.
    if (InverterDocument* document = GetDocument()) {
        document->Unsubscribe(this);
        SaveConfiguration();
    }
    // Only the file: the panel is going, nothing is to be rebuilt.
    if (m_logging) {
        m_logging = false;
        if (m_logFile)
            m_logFile->Close();
    }
}

// Without a document nothing is made, sizers included; the other methods therefore test the sizer
// before they use it.
void SideBarPanel::BuildControls() {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    m_itemSizer = new wxBoxSizer(wxVERTICAL);
    // The button exists only with a device port and an access level above the plain user.
    // Everything that touches it allows for null.
    if (document->HasDevicePort() && KESTROpc::GetAccessLevel() > KESTROpc::AccessUser) {
        m_logLabel = sidebarlog::StartLogLabel.GetText();
        m_logButton = new wxButton(this, ID_SIDE_BAR_LOG_BUTTON, m_logLabel, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, L"button");
        m_itemSizer->Add(m_logButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, kBorder);
        // Stays off until AddItem() brings in an item of a known type.
        m_logButton->Disable();
    }
    // The button, this spacer and the error item are already in the sizer when the items come.
    // Items are inserted in front of them, so an item's index in m_items is also its place in the
    // sizer.
    m_itemSizer->AddStretchSpacer(1);
    // Without a device port the error item appears only when one of the two error words held in
    // the document is not zero.
    const bool wantErrors = document->HasDevicePort() ||
                            document->GetParameterUInt(SPF::Id::kErrorWord1, L"value", 0) != 0 ||
                            document->GetParameterUInt(SPF::Id::kErrorWord2, L"value", 0) != 0;
    if (wantErrors) {
        // Kept outside m_items, so it is neither saved, moved nor removed with the user's items;
        // requests and detaching have to name it separately.
        m_errorItem =
            ControlItemFactory::CreateForParameter(SPF::Id::kErrorWord2, document, SideBarAttributes(), this, wxID_ANY,
                                                   wxDefaultPosition, wxDefaultSize, 0, L"ControlItem");
        if (m_errorItem)
            m_itemSizer->Add(m_errorItem, 0, wxLEFT | wxRIGHT, kBorder);
        m_itemSizer->AddSpacer(kBorder);
    }
    outer->Add(m_itemSizer, 0, 0, 0);
    outer->AddStretchSpacer(1);
    SetSizer(outer);
    SetScrollRate(kBorder, kBorder);
    outer->SetSizeHints(this);
    FitInside();
}

// --- configuration

wxString SideBarPanel::GetKeyPrefix() const {
    // An empty prefix, as used for the Kestro family, leaves the setting names plain, so that
    // family shares one set per window name.
    InverterDocument* document = GetDocument();
    if (!document || document->IsKestroFamily())
        return wxString();
    // The product text comes from the drive: it must not make groups of its
    // own or put control characters into the file.
    return MakeConfigKeyPart(document->GetParameterString(SPF::Id::kProductText, L"value", wxString()));
}

void SideBarPanel::LoadConfiguration() {
    // Kept for the save: the set goes back where it came from even when the
    // drive's product text changed in between.
    m_keyPrefix = GetKeyPrefix();
    const wxString& prefix = m_keyPrefix;
    int32_t count = 0;
    // A stored count wins even when it is 0, so a side bar the user has emptied stays empty and
    // does not get the defaults back.
    if (mvx::ReadWindowSetting(this, prefix + L"NumberOfParameterControls", &count)) {
        for (int32_t i = 0; i < count; ++i) {
            long id = 0;
            // A number without an entry is passed over and the loading goes on with the next one.
            if (mvx::ReadWindowSetting(this, prefix + wxString::Format(L"ParameterId %d", i), &id))
                AddItem(static_cast<uint32_t>(id));
        }
        return;
    }
    InverterDocument* document = GetDocument();
    if (!document || GetName() != kDefaultName)
        return;
    // A document of neither kind gets no default items.
    if (document->IsKestroFamily()) {
        for (uint32_t id : kKestroDefaults)
            AddItem(id);
    } else if (document->IsPendaroVariantA() || document->IsPendaroVariantB()) {
        for (uint32_t id : kPendaroDefaults)
            AddItem(id);
    }
}

void SideBarPanel::SaveConfiguration() {
    const wxString& prefix = m_keyPrefix;
    // The count limits what is read back. After a set shrinks from 5 items to 3, the entries 3 and
    // 4 may still be stored, but the load stops at 2.
    mvx::WriteWindowSetting(this, prefix + L"NumberOfParameterControls", static_cast<int32_t>(m_items.size()));
    for (size_t i = 0; i < m_items.size(); ++i) {
        // An item without an id leaves its number out; the items after it keep their own numbers.
        const uint32_t id = ItemId(m_items[i]);
        if (id != 0)
            mvx::WriteWindowSetting(this, prefix + wxString::Format(L"ParameterId %d", static_cast<int>(i)), id);
    }
}

// --- items

ControlItem* SideBarPanel::CreateItem(uint32_t id) {
    return ControlItemFactory::CreateForParameterOrDummy(id, GetDocument(), SideBarAttributes(), this, wxID_ANY,
                                                         wxDefaultPosition, wxDefaultSize, 0, L"ControlItem");
}

bool SideBarPanel::AddItem(uint32_t id) {
    // The columns of a running log are fixed by its header, so no item may join. This is the one
    // refusal the user is told of.
    if (m_logging) {
        mvx::ShowError(this, apptext::ErrorE300.GetText());
        return false;
    }
    if (id == 0 || FindItem(id) >= 0 || !m_itemSizer)
        return false;
    ControlItem* item = CreateItem(id);
    if (!item)
        return false;
    // Inserted before the list grows: its size is then the place just after the last item and in
    // front of the button. The other way round the item would land one place too low.
    m_itemSizer->Insert(m_items.size(), item, 0, wxEXPAND, 0);
    m_items.push_back(item);
    if (!m_layoutSuspended) {
        UpdateLayout();
        FitPaneWidth();
    }
    EnableLogButton();
    return true;
}

int SideBarPanel::FindItem(uint32_t id) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (ItemId(m_items[i]) == id)
            return static_cast<int>(i);
    return -1;
}

int SideBarPanel::ItemAt(const wxPoint& point) const {
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Both edges count as inside: an item at 40 with a height of 20 covers 40 to 59, so
        // neighbours never claim the same row.
        const int top = m_items[i]->GetPosition().y;
        if (top <= point.y && point.y <= top + m_items[i]->GetSize().y - 1)
            return static_cast<int>(i);
    }
    return -1;
}

// Items of an unknown type stay in the list and in the saved set, but they give the log no column;
// with only such items the button stays off.
bool SideBarPanel::HasKnownItem() const {
    for (const ControlItem* item : m_items)
        if (item->IsKnownType())
            return true;
    return false;
}

bool SideBarPanel::HasKnownItemBefore(int index) const {
    // The second bound lets an index past the end look at the whole list without reading beyond
    // it.
    for (int i = 0; i < index && i < static_cast<int>(m_items.size()); ++i)
        if (m_items[i]->IsKnownType())
            return true;
    return false;
}

bool SideBarPanel::HasKnownItemAfter(int index) const {
    // An index below -1 would start the loop at a negative position; the test steps over those.
    for (int i = index + 1; i < static_cast<int>(m_items.size()); ++i)
        if (i >= 0 && m_items[i]->IsKnownType())
            return true;
    return false;
}

void SideBarPanel::EnableLogButton() {
    // Left alone while logging, when the button has to stay usable to stop the log.
    if (m_logButton && !m_logging)
        m_logButton->Enable(HasKnownItem());
}

// Takes the item out of the sizer and the list before destroying it, so that neither keeps a
// pointer to a dead window. The layout is left to the caller, as OnRemove() does with
// AfterRemove().
void SideBarPanel::RemoveItemAt(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    ControlItem* item = m_items[index];
    if (m_itemSizer)
        m_itemSizer->Detach(item);
    m_items.erase(m_items.begin() + index);
    item->Destroy();
    if (m_logButton && !m_logging && !HasKnownItem())
        m_logButton->Disable();
}

void SideBarPanel::RemoveAllItems() {
    // Goes from the end, so no remaining item changes its index on the way.
    while (!m_items.empty())
        RemoveItemAt(static_cast<int>(m_items.size()) - 1);
}

// The target is the index the item has afterwards, counted once it has been taken out. With A, B,
// C, D, moving 0 to 2 leaves B, C, D and then gives B, C, A, D. The same number serves the sizer,
// which is changed in the same two steps.
void SideBarPanel::MoveItem(int from, int to) {
    const int n = static_cast<int>(m_items.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to)
        return;
    ControlItem* item = m_items[from];
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, item);
    if (m_itemSizer) {
        m_itemSizer->Detach(item);
        m_itemSizer->Insert(to, item, 0, wxEXPAND, 0);
    }
    UpdateLayout();
    item->SetFocus();
}

void SideBarPanel::MoveUpAt(int i) {
    const int n = static_cast<int>(m_items.size());
    if (n < 2 || i < 1 || i >= n)
        return;
    // Goes to the place of the nearest known item above, passing unknown ones. With 1 known and 2
    // unknown, the item at 3 moves to 1 and the other two slide down. With none known above it
    // goes to the top.
    int target = 0;
    for (int k = i - 1; k >= 0; --k)
        if (m_items[k]->IsKnownType()) {
            target = k;
            break;
        }
    MoveItem(i, target);
}

void SideBarPanel::MoveDownAt(int i) {
    const int n = static_cast<int>(m_items.size());
    if (n < 2 || i < 0 || i + 1 >= n)
        return;
    // The mirror of moving up. The loop can end at n - 2, because the last place is already the
    // target when nothing nearer is found.
    int target = n - 1;
    for (int k = i + 1; k <= n - 2; ++k)
        if (m_items[k]->IsKnownType()) {
            target = k;
            break;
        }
    MoveItem(i, target);
}

void SideBarPanel::MoveTopAt(int i) {
    if (m_items.size() >= 2 && i > 0 && i < static_cast<int>(m_items.size()))
        MoveItem(i, 0);
}

void SideBarPanel::MoveBottomAt(int i) {
    const int n = static_cast<int>(m_items.size());
    if (n >= 2 && i >= 0 && i < n - 1)
        MoveItem(i, n - 1);
}

// These handlers act on the item that OnContextMenu() noted. An index of -1 or one past the end is
// refused by the methods they call.
void SideBarPanel::OnMoveUp(wxCommandEvent&) { MoveUpAt(m_contextIndex); }
void SideBarPanel::OnMoveDown(wxCommandEvent&) { MoveDownAt(m_contextIndex); }
void SideBarPanel::OnMoveTop(wxCommandEvent&) { MoveTopAt(m_contextIndex); }
void SideBarPanel::OnMoveBottom(wxCommandEvent&) { MoveBottomAt(m_contextIndex); }

void SideBarPanel::OnRemove(wxCommandEvent&) {
    RemoveItemAt(m_contextIndex);
    AfterRemove();
}

void SideBarPanel::AfterRemove() {
    // The virtual size follows the smaller content, or the scroll bars would still reach over the
    // space of the item that is gone.
    if (wxSizer* sizer = GetSizer()) {
        m_itemSizer->Layout();
        SetVirtualSize(sizer->GetMinSize());
        AdjustScrollbars();
    }
    Refresh();
}

void SideBarPanel::OnContextMenu(wxContextMenuEvent& event) {
    // Moving or removing items would part the panel from the columns of the running log.
    if (m_logging) {
        mvx::ShowError(this, apptext::ErrorE301.GetText());
        return;
    }
    wxPoint at = event.GetPosition();
    // A context menu opened from the keyboard carries no position, so the mouse pointer decides
    // which item is meant.
    if (at == wxDefaultPosition)
        at = wxGetMousePosition();
    const wxPoint client = ScreenToClient(at);
    m_contextIndex = ItemAt(client);
    if (m_contextIndex < 0)
        return;
    m_items[m_contextIndex]->DrawSelectionFrame();
    mvx::PopupMenu menu(this);
    menu.Append(ID_SIDE_BAR_UP, g_up.GetText(), g_upHelp.GetText());
    menu.Append(ID_SIDE_BAR_DOWN, g_down.GetText(), g_downHelp.GetText());
    menu.Append(ID_SIDE_BAR_TOP, g_top.GetText(), g_topHelp.GetText());
    menu.Append(ID_SIDE_BAR_BOTTOM, g_bottom.GetText(), g_bottomHelp.GetText());
    menu.AppendSeparator();
    menu.Append(ID_SIDE_BAR_REMOVE, g_remove.GetText(), g_removeHelp.GetText());
    // The entries go by known items only: an item with nothing but unknown ones above it cannot be
    // moved up or to the top.
    const bool before = HasKnownItemBefore(m_contextIndex);
    const bool after = HasKnownItemAfter(m_contextIndex);
    menu.Enable(ID_SIDE_BAR_UP, before);
    menu.Enable(ID_SIDE_BAR_TOP, before);
    menu.Enable(ID_SIDE_BAR_DOWN, after);
    menu.Enable(ID_SIDE_BAR_BOTTOM, after);
    menu.DoPopup(client.x, client.y);
    // The command chosen may have removed the item, so the index is tested again before the row is
    // repainted to clear the selection frame.
    if (m_contextIndex >= 0 && m_contextIndex < static_cast<int>(m_items.size()))
        m_items[m_contextIndex]->Refresh();
}

// --- layout

void SideBarPanel::UpdateLayout() {
    wxSizer* sizer = GetSizer();
    if (!sizer)
        return;
    sizer->Layout();
    // The error item has a sizer of its own, whose minimum is taken over anew before the panel's
    // virtual size is worked out from it.
    if (m_errorItem && m_errorItem->GetSizer())
        m_errorItem->GetSizer()->SetSizeHints(m_errorItem);
    SetVirtualSize(sizer->GetMinSize());
    AdjustScrollbars();
    Refresh();
}

void SideBarPanel::FitPaneWidth() {
    wxSizer* sizer = GetSizer();
    wxAuiManager* manager = wxAuiManager::GetManager(this);
    if (!sizer || !manager)
        return;
    wxAuiPaneInfo& pane = manager->GetPane(this);
    // The manager returns an invalid pane for a window it does not manage, for instance before the
    // panel has been added to it.
    if (!pane.IsOk())
        return;
    wxSize size = sizer->GetMinSize();
    // Content taller than the view brings up the vertical scroll bar, which takes its width from
    // the items. With content 240 wide and a bar of 17, the pane asks for 257.
    if (GetClientSize().y < size.y)
        size.x += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // The minimum is raised to the full content just for the update, which makes the manager grant
    // that width. Afterwards it drops to 100 by 100, so the pane can be made narrower again.
    pane.BestSize(size).MinSize(size);
    manager->Update();
    pane.MinSize(wxSize(100, 100));
    // Held at its whole content for the update, the pane took what it
    // needed from the centre page: the main window shares the width out
    // again once the docking manager has laid the panes out.
    if (auto* frame = dynamic_cast<MainFrame*>(wxGetTopLevelParent(this)))
        frame->CallAfter([frame] { frame->FitSidePanes(false); });
}

int SideBarPanel::LogButtonRoomFor(const wxString& caption) const {
    if (!m_logButton)
        return 0;
    // A caption on two lines is as wide as its longer line. The '\0' turns off the escape
    // character of wxSplit, so a backslash in a translated caption stays as it is.
    const auto widestLine = [this](const wxString& text) {
        int widest = 0;
        for (const wxString& line : wxSplit(text, '\n', '\0'))
            widest = std::max(widest, m_logButton->GetTextExtent(line).x);
        return widest;
    };
    // The button's frame around its caption stays as it is.
    const int frame = m_logButton->GetBestSize().x - widestLine(m_logButton->GetLabel());
    return frame + widestLine(caption) + 2 * kBorder;
}

// Works from the stored caption and not from the one on the button, so the result is the same
// whether the button is broken at the moment or not.
int SideBarPanel::GetNarrowLogButtonRoom() const { return LogButtonRoomFor(BrokenInTwo(m_logLabel)); }

void SideBarPanel::SetLogButtonLabel(const wxString& text) {
    // Stored even without a button, and always unbroken; AlignLogButton() derives the shown form
    // from it.
    m_logLabel = text;
    if (!m_logButton)
        return;
    m_logButton->SetLabel(text);
    // Broken again where the panel is narrowed.
    AlignLogButton();
}

// Centred while the panel shows its rows whole. Narrowed below them (the
// main window leaves it its captions, its values behind the sideways bar)
// the button stands at the left, in view with the captions, instead of
// across captions and values, its caption on two lines where one is wider
// than the captions.
void SideBarPanel::AlignLogButton() {
    wxSizer* sizer = GetSizer();
    wxSizerItem* item = m_logButton && m_itemSizer ? m_itemSizer->GetItem(m_logButton) : nullptr;
    if (!sizer || !item)
        return;
    // Measured with the caption on one line, so that breaking it does not
    // make the panel whole again.
    const int oneLine = LogButtonRoomFor(m_logLabel);
    const int client = GetClientSize().x;
    // With rows 240 wide and a one-line button of 130, a client width of 180 moves the button to
    // the left on one line; at 110 its caption is broken as well.
    const bool narrowed = client < std::max(sizer->GetMinSize().x, oneLine);
    const int flag =
        narrowed ? item->GetFlag() & ~wxALIGN_CENTER_HORIZONTAL : item->GetFlag() | wxALIGN_CENTER_HORIZONTAL;
    if (flag != item->GetFlag())
        item->SetFlag(flag);
    const wxString shown = narrowed && client < oneLine ? BrokenInTwo(m_logLabel) : m_logLabel;
    // Ends the chain: the layout asked for below can change the size and lead back here, where the
    // caption is then already right.
    if (shown == m_logButton->GetLabel())
        return;
    m_logButton->SetLabel(shown);
    // Possibly inside the size event: laid out again once it is done.
    CallAfter([this] { UpdateLayout(); });
}

wxSize SideBarPanel::DoGetBestSize() const {
    // Room for one column of items even while the panel holds none.
    wxSize best = FromDIP(wxSize(200, 300));
    // Width and height are raised separately, each to the larger of the two sizes.
    if (wxSizer* sizer = GetSizer())
        best.IncTo(sizer->GetMinSize());
    return best;
}

void SideBarPanel::RefreshDataSetItems() {
    InverterDocument* document = GetDocument();
    // The items stay as they are during a log; StopLog() calls this again once the flag is
    // cleared.
    if (m_logging || !document)
        return;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const uint32_t id = ItemId(m_items[i]);
        // An item showing the second value is always rebuilt, one showing a parameter unless that
        // parameter is marked as having no data set. Others keep their windows.
        const bool alias = SPF::GroupOf(id) == SPF::Group::kParameterAlias;
        const bool parameter = SPF::GroupOf(id) == SPF::Group::kParameter &&
                               !document->GetParameterBool(id, L"no_data_set", false);
        if (!alias && !parameter)
            continue;
        // The new item is made before the old one goes; if none can be made, the old one stays in
        // its place.
        ControlItem* fresh = CreateItem(id);
        if (!fresh)
            continue;
        ControlItem* old = m_items[i];
        // Replace() keeps the place in the sizer, so list and sizer still agree. The old window is
        // destroyed only when neither refers to it any longer.
        m_itemSizer->Replace(old, fresh);
        m_items[i] = fresh;
        old->Destroy();
    }
    UpdateLayout();
    FitPaneWidth();
    EnableLogButton();
}

void SideBarPanel::SetName(const wxString& name) {
    // The set shown so far is the user's under the old name; dropping it
    // unsaved would lose what was added or moved since the last save.
    if (GetDocument() && m_itemSizer && name != GetName())
        SaveConfiguration();
    // Comes after the save and before the load, since the settings are kept per window name: the
    // old set must go out under the old name and the new one come in under the new.
    wxScrolledWindow::SetName(name);
    RemoveAllItems();
    // Turned off for the empty list; AddItem() turns it on again when the new set brings a known
    // item.
    if (m_logButton && !m_logging)
        m_logButton->Disable();
    LoadConfiguration();
    if (m_itemSizer)
        m_itemSizer->Layout();
    if (wxSizer* sizer = GetSizer())
        SetVirtualSize(sizer->GetMinSize());
    AdjustScrollbars();
    Refresh();
}

// --- document

void SideBarPanel::RequestValues() {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    for (ControlItem* item : m_items)
        item->RequestValue();
    if (m_errorItem)
        m_errorItem->RequestValue();
    // Asked for last, so that the items' values have been requested before the one whose arrival
    // writes the log row.
    document->ReadParameter(SPF::Id::kStateWord);
}

void SideBarPanel::DetachDocument() {
    InverterDocument* document = GetDocument();
    if (document) {
        document->Unsubscribe(this);
        SaveConfiguration();
    }
    // The window goes, the document stays: the side bar that follows
    // goes on with the log.
    if (m_logging && document) {
        // Cleared along with the hand-over, so the destructor does not regard the log as its own.
        // The columns go too, as the next side bar has to write rows under the same header.
        m_logging = false;
        sidebarlog::HandOver({document, std::move(m_logFile), m_logColumns});
    }
    // From here on the destructor finds no document and neither unsubscribes nor saves again.
    m_document = nullptr;
    for (ControlItem* item : m_items)
        item->AttachDocument(nullptr);
    if (m_errorItem)
        m_errorItem->AttachDocument(nullptr);
}

void SideBarPanel::OnDocumentNotify(wxCommandEvent& event) {
    if (!GetDocument())
        return;
    // The event's number is the id of the parameter that has changed.
    const auto id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kStateWord) {
        if (m_logging)
            WriteLogLine();
    } else if (id == SPF::Id::kCompareValuesChanged) {
        RefreshDataSetItems();
    }
}

void SideBarPanel::OnLogButton(wxCommandEvent&) {
    if (m_logging)
        StopLog();
    else
        StartLog();
}

void SideBarPanel::OnMouse(wxMouseEvent& event) {
    // The error item is not among the user's items, so its rectangle is tested here directly. A
    // double click inside it asks the root window to open the error window.
    if (event.LeftDClick() && m_errorItem &&
        wxRect(m_errorItem->GetPosition(), m_errorItem->GetSize()).Contains(event.GetPosition())) {
        if (wxWindow* root = mvx::GetRootWindow(this))
            PostTextCommand(root, AppCommand::kErrorWindow);
    }
    // Skipped in each case, so the normal mouse handling of the scrolled window still takes place.
    event.Skip();
}
