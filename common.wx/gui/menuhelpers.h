#pragma once

// Changing a frame's menus at run time: separators, enabling a command in
// menu bar and tool bar at once, inserting and removing items next to
// another one, showing and hiding whole menus, and tidying separators
// after items were left out. Positions are 0-based among one menu's direct
// items; menus of a bar are found by title as wxMenuBar::FindMenu finds
// them. Null frames, bars and menus are accepted and change nothing.

#include <wx/menuitem.h>
#include <wx/string.h>

class wxFrame;
class wxMenu;
class wxMenuBar;
class wxWindow;

namespace mvx {

// Update-UI events only for the windows that ask for them: in the toolkit's
// default every idle moment, that is every reply a device thread hands over,
// sends one to every window of the program. The application calls it once
// at its start.
void SendUpdateUiOnlyWhereAsked();
// The window gets update-UI events also after SendUpdateUiOnlyWhereAsked:
// frames whose menus and tools are kept by update-UI handlers ask for them.
// A frame updates its own tool bar's tools; the bar asking too would update
// them twice at every idle moment.
void AskForUpdateUi(wxWindow* window);

// Needs a menu.
wxMenuItem* InsertMenuSeparator(wxMenu* menu, size_t pos);

void EnableCommand(wxFrame* frame, int id, bool enable);
void DisableCommand(wxFrame* frame, int id);

// -1 when the item is not a direct child.
int GetMenuItemPosition(wxMenu* menu, int id);
// The position in the bar's menu (at any depth) that holds the item.
int GetMenuItemPosition(wxMenuBar* bar, int id, wxMenu** menu);

// The existing item when newId is there already; null when the anchor is
// missing. With separator, one stands between anchor and new item.
wxMenuItem* InsertMenuItemAfter(wxMenu* menu, int anchorId, int newId, const wxString& text, const wxString& help,
                                bool separator = false, wxItemKind kind = wxITEM_NORMAL);
wxMenuItem* InsertMenuItemAfter(wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                                const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);
wxMenuItem* InsertMenuItemBefore(wxMenu* menu, int anchorId, int newId, const wxString& text,
                                 const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);
wxMenuItem* InsertMenuItemBefore(wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                                 const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);

// Show inserts (or finds) the item; hide destroys it and returns null.
wxMenuItem* ShowMenuItem(bool show, wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                         const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);
wxMenuItem* ShowMenuItem(bool show, wxMenu* menu, int anchorId, int newId, const wxString& text,
                         const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);
wxMenuItem* ShowMenuItemBefore(bool show, wxMenuBar* bar, int anchorId, int newId, const wxString& text,
                               const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);
wxMenuItem* ShowMenuItemBefore(bool show, wxMenu* menu, int anchorId, int newId, const wxString& text,
                               const wxString& help, bool separator = false, wxItemKind kind = wxITEM_NORMAL);

// Show: the menu once it is in the bar, null when it was there already or
// the anchor is missing. Hide: the removed menu, which the caller owns
// again, or null.
wxMenu* ShowMenuAfter(bool show, wxMenuBar* bar, const wxString& anchorTitle, wxMenu* menu, const wxString& title);
wxMenu* ShowMenuAfter(bool show, wxFrame* frame, const wxString& anchorTitle, wxMenu* menu, const wxString& title);
wxMenu* ShowMenuBefore(bool show, wxMenuBar* bar, const wxString& anchorTitle, wxMenu* menu, const wxString& title);
wxMenu* ShowMenuBefore(bool show, wxFrame* frame, const wxString& anchorTitle, wxMenu* menu, const wxString& title);

// Removes leading, doubled and trailing separators; the count destroyed.
int RemoveRedundantSeparators(wxMenu* menu);
int RemoveRedundantSeparators(wxMenuBar* bar, const wxString& title);
int RemoveRedundantSeparators(wxFrame* frame, const wxString& title);

}  // namespace mvx
