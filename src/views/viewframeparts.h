#pragma once

// What the actual values and control views share: the frames' menus (the
// first menu with "E&xit" and the Help menu with the manuals), the status
// bar's connection state, the spacer as tall as a text field, and the
// items' "Add to sidebar" context menu.

#include "documents/commandids.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class ControlItem;
class InverterDocument;
class ManualsMenu;
class wxFrame;
class wxMenu;
class wxSizer;
class wxWindow;

namespace mvx {
class ResText;
}

namespace viewparts {

inline constexpr int ID_EXIT_WINDOW = 5006;

// The status bar with the connection state of the document.
void CreateStatusBar(wxFrame* frame, InverterDocument* document);
void ShowConnectionState(wxFrame* frame, InverterDocument* document);

// The first menu with "E&xit" (the Help menu is ManualsMenu's).
wxMenu* CreateExitMenu();

// The height of a single-line text field plus 10, measured on `parent`.
int TextFieldSpacerHeight(wxWindow* parent);

// The item for the parameter on `parent`, added to the sizer and the list.
ControlItem* AddItemForParameter(wxWindow* parent, InverterDocument* document, wxSizer* sizer, uint32_t id,
                                 std::vector<ControlItem*>& items);

// The first item whose rectangle (in its parent) holds the point; -1 for
// none.
int ItemAt(const std::vector<ControlItem*>& items, const wxPoint& point);

// Shows the "&Add to sidebar" menu for the item at the point of `owner`:
// at `menuPosition` (wxDefaultPosition: the mouse). The item's index, or
// -1 when no item is there.
int ShowItemMenu(wxWindow* owner, const std::vector<ControlItem*>& items, const wxPoint& clientPoint,
                 const wxPoint& menuPosition);
// Posts "add2sidebar" with the item's "valueid" to the main window.
void AddToSidebar(wxWindow* owner, const std::vector<ControlItem*>& items, int index);

}  // namespace viewparts
