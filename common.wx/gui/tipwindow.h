#pragma once

// A tool-tip-like box of text lines in the system's tip colours, placed
// beside a rectangle of a window and kept inside its top-level window. It
// takes no input; its creator destroys it.

#include <wx/arrstr.h>
#include <wx/window.h>

namespace mvx {

class TipWindow : public wxWindow {
public:
    // rect in the parent's client coordinates; all zero for the parent's
    // whole client area. The tip goes 20 pixels below the rectangle, or
    // above it when it does not fit below.
    TipWindow(wxWindow* parent, const wxString& text, wxRect rect);

    const wxArrayString& GetLines() const { return m_lines; }
    int GetLineHeight() const { return m_lineHeight; }

private:
    // Lines end at line feeds (and, past 32000 pixels, at a space).
    void Adjust(const wxString& text);
    void OnPaint(wxPaintEvent& event);

    wxArrayString m_lines;
    int m_lineHeight = 0;

    wxDECLARE_CLASS(TipWindow);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
