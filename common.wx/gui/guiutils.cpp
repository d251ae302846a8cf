/*
 * Wraps two small wxWidgets jobs: adding a control to a sizer at a fixed minimum size, and moving
 * plain text to and from the clipboard, which is held open only within each call.
 */
#include "gui/guiutils.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/sizer.h>
#include <wx/window.h>

namespace mvx {

wxSizerItem* AddToSizerWithMinSize(wxSizer* sizer, int minWidth, int minHeight, wxWindow* control, int flags) {
    if (!sizer || !control)
        return nullptr;
    wxSizerItem* item = sizer->Add(control, 0, flags, 5);
    if (item) {
        item->SetMinSize(minWidth, minHeight);
        control->SetMinSize(wxSize(minWidth, minHeight));
    }
    return item;
}

wxString GetClipboardText() {
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || !clipboard->Open())
        return wxString();
    wxString text;
    wxTextDataObject data;
    if (clipboard->IsSupported(wxDF_UNICODETEXT) && clipboard->GetData(data))
        text = data.GetText();
    // Reached also when no text was found, so that a successful Open is matched by a Close.
    clipboard->Close();
    return text;
}

bool SetClipboardText(const wxString& text) {
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || !clipboard->Open())
        return false;
    // The clipboard takes ownership of the data object, hence a new one without a delete.
    clipboard->SetData(new wxTextDataObject(text));
    clipboard->Close();
    return true;
}

}  // namespace mvx
