/*
 * Edits a frame's menus while the program runs. The public insert and show functions are thin
 * wrappers that fix the side of the anchor and pass on to InsertAt, ShowAt or ShowMenuAt. Work on
 * a menu bar is first narrowed to the one menu that holds the anchor or item, and then done there
 * by direct position. Nothing is remembered between calls: what is shown is read from the menus
 * each time, so repeating a show or a hide does no harm. Removing items can leave stray
 * separators, which RemoveRedundantSeparators clears afterwards.
 */
#include "gui/menuhelpers.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace mvx {

namespace {

bool IsSeparator(const wxMenuItem* item) { return item && item->IsSeparator(); }

// The menu of the bar that holds the item, at any depth; null when none.
wxMenu* MenuHolding(wxMenuBar* bar, int id) {
    wxMenu* menu = nullptr;
    // FindItem fills in the submenu that directly holds the item, so a position looked up in the
    // result is a valid insert position there.
    return bar->FindItem(id, &menu) ? menu : nullptr;
}

// Expects the anchor among the menu's direct items, whereas newId is looked for in submenus too.
// An item that exists already is returned as it is: its text, help and kind are not updated, and
// no separator is added.
wxMenuItem* InsertAt(wxMenu* menu, int anchorId, int newId, const wxString& text, const wxString& help,
                     bool separator, wxItemKind kind, bool after) {
    if (!menu)
        return nullptr;
    if (wxMenuItem* existing = menu->FindItem(newId))
        return existing;
    const int anchor = GetMenuItemPosition(menu, anchorId);
    if (anchor < 0)
        return nullptr;
    // Before the anchor the new item takes the anchor's own position and pushes it down; after it,
    // the next one. An anchor at 2 gives 2 or 3.
    const size_t pos = static_cast<size_t>(anchor) + (after ? 1 : 0);
    // The menu owns the item from here on. The separator then goes in at the same pos and pushes
    // the new item down: with items A, B and anchor A, inserting after gives A, new, B and then A,
    // separator, new, B.
    wxMenuItem* item = menu->Insert(pos, new wxMenuItem(menu, newId, text, help, kind));
    // After the anchor the separator goes between anchor and new item;
    // before it, in front of the new item.
    if (item && separator)
        InsertMenuSeparator(menu, pos);
    return item;
}

// Looks for newId in the whole bar first, so an item that stands in another menu is returned
// rather than made a second time.
wxMenuItem* InsertAt(wxMenuBar* bar, int anchorId, int newId, const wxString& text, const wxString& help,
                     bool separator, wxItemKind kind, bool after) {
    if (!bar)
        return nullptr;
    if (wxMenuItem* existing = bar->FindItem(newId))
        return existing;
    wxMenu* menu = MenuHolding(bar, anchorId);
    return menu ? InsertAt(menu, anchorId, newId, text, help, separator, kind, after) : nullptr;
}

// The item may sit in a submenu, and Destroy has to be called on the menu that holds it directly.
// An id that isn't found changes nothing. Destroy deletes the item, so pointers kept to it become
// invalid.
void DestroyItem(wxMenu* menu, int id) {
    wxMenu* holder = nullptr;
    if (menu && menu->FindItem(id, &holder) && holder)
        holder->Destroy(id);
}

void DestroyItem(wxMenuBar* bar, int id) {
    if (wxMenu* holder = bar ? MenuHolding(bar, id) : nullptr)
        holder->Destroy(id);
}

// Show inserts next to the anchor; hide destroys the item.
template <typename Holder>
wxMenuItem* ShowAt(bool show, Holder* holder, int anchorId, int newId, const wxString& text, const wxString& help,
                   bool separator, wxItemKind kind, bool after) {
    if (show)
        return InsertAt(holder, anchorId, newId, text, help, separator, kind, after);
    // The holder's type, menu or menu bar, picks the matching overload of InsertAt and
    // DestroyItem. Hiding ignores the anchor.
    DestroyItem(holder, newId);
    return nullptr;
}

// The title decides whether the menu counts as shown. Hiding uses neither anchorTitle nor menu,
// and hands back whatever menu stands under that title.
wxMenu* ShowMenuAt(bool show, wxMenuBar* bar, const wxString& anchorTitle, wxMenu* menu, const wxString& title,
                   bool after) {
    if (!bar)
        return nullptr;
    const int shown = bar->FindMenu(title);
    if (!show)
        return shown != wxNOT_FOUND ? bar->Remove(static_cast<size_t>(shown)) : nullptr;
    // A menu already in the bar must not be inserted again. Null here means that nothing was
    // inserted, so the result alone doesn't tell whether the menu is visible.
    if (shown != wxNOT_FOUND || !menu)
        return nullptr;
    const int anchor = bar->FindMenu(anchorTitle);
    if (anchor == wxNOT_FOUND)
        return nullptr;
    // Once inserted, the menu belongs to the bar; when Insert fails, it stays with the caller.
    return bar->Insert(static_cast<size_t>(anchor) + (after ? 1 : 0), menu, title) ? menu : nullptr;
}

}  // namespace

void SendUpdateUiOnlyWhereAsked() { wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED); }

// The flag is added to the extra styles the window already has, since SetExtraStyle replaces the
// whole set.
void AskForUpdateUi(wxWindow* window) {
    if (window)
        window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
}

wxMenuItem* InsertMenuSeparator(wxMenu* menu, size_t pos) { return menu->InsertSeparator(pos); }

void EnableCommand(wxFrame* frame, int id, bool enable) {
    if (!frame)
        return;
    // The item is looked up first because wxMenuBar::Enable asserts on an id it doesn't know; a
    // command may be in the menus, the tool bar, both or neither.
    if (wxMenuBar* bar = frame->GetMenuBar(); bar && bar->FindItem(id))
        bar->Enable(id, enable);
    // A control placed in the tool bar is a window of its own and is enabled directly; an ordinary
    // tool is switched through the bar.
    if (wxToolBar* tools = frame->GetToolBar()) {
        if (wxControl* control = tools->FindControl(id))
            control->Enable(enable);
        else if (tools->FindById(id))
            tools->EnableTool(id, enable);
    }
}

void DisableCommand(wxFrame* frame, int id) { EnableCommand(frame, id, false); }

// Separators count as positions too, so the result can be handed straight to Insert. Submenus
// aren't searched.
int GetMenuItemPosition(wxMenu* menu, int id) {
    if (!menu)
        return -1;
    int pos = 0;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetId() == id)
            return pos;
        ++pos;
    }
    return -1;
}

int GetMenuItemPosition(wxMenuBar* bar, int id, wxMenu** menu) {
    wxMenu* holder = bar ? MenuHolding(bar, id) : nullptr;
    // The caller's pointer is set to null when the item isn't found, and the null holder then
    // yields -1. The menu argument itself may be null if only the position is wanted.
    if (menu)
        *menu = holder;
    return GetMenuItemPosition(holder, id);
}

wxMenuItem* InsertMenuItemAfter(wxMenu* menu, int anchorId, int newId, const wxString& text, const wxString& help,
                                bool separator, wxItemKind kind) {
    return InsertAt(menu, anchorId, newId, text, help, separator, kind, true);
}

wxMenuItem* InsertMenuItemAfter(wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                                const wxString& help, bool separator, wxItemKind kind) {
    return InsertAt(bar, anchorId, newId, text, help, separator, kind, true);
}

wxMenuItem* InsertMenuItemBefore(wxMenu* menu, int anchorId, int newId, const wxString& text,
                                 const wxString& help, bool separator, wxItemKind kind) {
    return InsertAt(menu, anchorId, newId, text, help, separator, kind, false);
}

wxMenuItem* InsertMenuItemBefore(wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                                 const wxString& help, bool separator, wxItemKind kind) {
    return InsertAt(bar, anchorId, newId, text, help, separator, kind, false);
}

wxMenuItem* ShowMenuItem(bool show, wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                         const wxString& help, bool separator, wxItemKind kind) {
    return ShowAt(show, bar, anchorId, newId, text, help, separator, kind, true);
}

wxMenuItem* ShowMenuItem(bool show, wxMenu* menu, int anchorId, int newId, const wxString& text,
                         const wxString& help, bool separator, wxItemKind kind) {
    return ShowAt(show, menu, anchorId, newId, text, help, separator, kind, true);
}

wxMenuItem* ShowMenuItemBefore(bool show, wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                               const wxString& help, bool separator, wxItemKind kind) {
    return ShowAt(show, bar, anchorId, newId, text, help, separator, kind, false);
}

wxMenuItem* ShowMenuItemBefore(bool show, wxMenu* menu, int anchorId, int newId, const wxString& text,
                               const wxString& help, bool separator, wxItemKind kind) {
    return ShowAt(show, menu, anchorId, newId, text, help, separator, kind, false);
}

wxMenu* ShowMenuAfter(bool show, wxMenuBar* bar, const wxString& anchorTitle, wxMenu* menu, const wxString& title) {
    return ShowMenuAt(show, bar, anchorTitle, menu, title, true);
}

wxMenu* ShowMenuAfter(bool show, wxFrame* frame, const wxString& anchorTitle, wxMenu* menu, const wxString& title) {
    return frame ? ShowMenuAt(show, frame->GetMenuBar(), anchorTitle, menu, title, true) : nullptr;
}

wxMenu* ShowMenuBefore(bool show, wxMenuBar* bar, const wxString& anchorTitle, wxMenu* menu,
                       const wxString& title) {
    return ShowMenuAt(show, bar, anchorTitle, menu, title, false);
}

wxMenu* ShowMenuBefore(bool show, wxFrame* frame, const wxString& anchorTitle, wxMenu* menu,
                       const wxString& title) {
    return frame ? ShowMenuAt(show, frame->GetMenuBar(), anchorTitle, menu, title, false) : nullptr;
}

// Works in three passes: leading separators, then runs in the middle, then trailing ones. A menu
// of nothing but separators is already empty after the first pass.
int RemoveRedundantSeparators(wxMenu* menu) {
    if (!menu)
        return 0;
    int removed = 0;
    auto destroyAt = [&](size_t pos) {
        menu->Destroy(menu->FindItemByPosition(pos));
        ++removed;
    };
    while (menu->GetMenuItemCount() > 0 && IsSeparator(menu->FindItemByPosition(0)))
        destroyAt(0);
    // The index stays put after a removal because the following items move up. With A, sep, sep, B
    // the pair at 1 and 2 is met at i = 2; the one at 1 goes, and i = 2 then compares the
    // remaining separator with B.
    for (size_t i = 1; i < menu->GetMenuItemCount();) {
        if (IsSeparator(menu->FindItemByPosition(i - 1)) && IsSeparator(menu->FindItemByPosition(i)))
            destroyAt(i - 1);
        else
            ++i;
    }
    while (menu->GetMenuItemCount() > 0 && IsSeparator(menu->FindItemByPosition(menu->GetMenuItemCount() - 1)))
        destroyAt(menu->GetMenuItemCount() - 1);
    return removed;
}

// Only the direct items of the menu with this title are tidied, not its submenus; an unknown title
// gives 0.
int RemoveRedundantSeparators(wxMenuBar* bar, const wxString& title) {
    if (!bar)
        return 0;
    const int index = bar->FindMenu(title);
    return index == wxNOT_FOUND ? 0 : RemoveRedundantSeparators(bar->GetMenu(static_cast<size_t>(index)));
}

int RemoveRedundantSeparators(wxFrame* frame, const wxString& title) {
    return frame ? RemoveRedundantSeparators(frame->GetMenuBar(), title) : 0;
}

}  // namespace mvx
