/*
 * Creates both controls with a transparent style and paints just the bitmap or the label, so what
 * the parent drew shows through. Since neither paint handler clears its area, a changed text
 * depends on the parent repainting beneath it. The text measures itself with the font it paints
 * with, which keeps the reserved size and the drawing in step.
 */
#include "gui/transparentstatic.h"

#include <wx/dcclient.h>

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(TransparentStaticBitmap, wxStaticBitmap);

wxBEGIN_EVENT_TABLE(TransparentStaticBitmap, wxStaticBitmap)
    EVT_PAINT(TransparentStaticBitmap::OnPaint)
wxEND_EVENT_TABLE()

TransparentStaticBitmap::TransparentStaticBitmap(wxWindow* parent, int, const wxBitmap& bitmap, const wxPoint&,
                                                 const wxSize&, long, const wxString& name) {
    Create(parent, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW, name);
    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    // Leaves the whole drawing to the paint handler, with no separate background erase before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void TransparentStaticBitmap::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap bitmap = GetBitmap();
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, 0, 0, true);
}

wxIMPLEMENT_DYNAMIC_CLASS(TransparentStaticText, wxStaticText);

wxBEGIN_EVENT_TABLE(TransparentStaticText, wxStaticText)
    EVT_PAINT(TransparentStaticText::OnPaint)
    EVT_ERASE_BACKGROUND(TransparentStaticText::OnEraseBackground)
wxEND_EVENT_TABLE()

TransparentStaticText::TransparentStaticText(wxWindow* parent, int, const wxString& label, const wxPoint&,
                                             const wxSize&, long, const wxString& name) {
    Create(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW, name);
    SetForegroundColour(parent->GetForegroundColour());
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void TransparentStaticText::SetLabel(const wxString& label) {
    wxStaticText::SetLabel(label);
    // GetRect is in the parent's coordinates, as RefreshRect on the parent expects.
    if (wxWindow* parent = GetParent())
        parent->RefreshRect(GetRect(), true);
}

wxSize TransparentStaticText::DoGetBestSize() const {
    wxClientDC dc(const_cast<TransparentStaticText*>(this));
    dc.SetFont(GetFont());
    const wxString label = GetLabel();
    // An empty label keeps the height of one line, so it still takes up its row in a layout.
    if (label.empty())
        return wxSize(0, dc.GetCharHeight());
    return dc.GetMultiLineTextExtent(label);
}

void TransparentStaticText::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(GetLabel(), 0, 0);
}

}  // namespace mvx
