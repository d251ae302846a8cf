#pragma once

// Sizer and clipboard helpers shared by the dialogs and controls; the
// version, pen and drawing helpers live in versioninfo.h and drawutils.h.

#include <wx/string.h>

class wxSizer;
class wxSizerItem;
class wxWindow;

namespace mvx {

// Adds the control with proportion 0, the flags and a border of 5 and gives
// the item (and the control) the minimum size; null when either is null.
wxSizerItem* AddToSizerWithMinSize(wxSizer* sizer, int minWidth, int minHeight, wxWindow* control, int flags);

// Plain text of the clipboard; empty when it cannot be opened or holds none.
wxString GetClipboardText();
// False when the clipboard cannot be opened.
bool SetClipboardText(const wxString& text);

}  // namespace mvx
