#pragma once

// The base of the plain windows that paint every pixel themselves (the bar
// graph and the XY graph): never erased, never focused, created with any
// window id, optionally marked transparent.

#include <wx/window.h>

namespace mvx {

// What shows beneath a window that would be transparent, where GTK 3 shows
// nothing of the parent: the parent's background colour. A colour the
// parent was given is read each time; its theme default is looked up once,
// since asking GTK for it costs more than a paint, until Forget (on a
// change of the system colours).
class ParentBackground {
public:
    wxColour Get(const wxWindow* window) {
        const wxWindow* under = window->GetParent() ? window->GetParent() : window;
        if (under->UseBgCol())
            return under->GetBackgroundColour();
        if (!m_default.IsOk())
            m_default = under->GetBackgroundColour();
        return m_default;
    }
    void Forget() { m_default = wxColour(); }

private:
    wxColour m_default;
};

class PaintedWindow : public wxWindow {
public:
    bool AcceptsFocus() const override { return false; }
    bool HasTransparentBackground() override { return m_transparent; }
    // The plain window defaults, without a look-up of the GTK style at
    // every read of the font.
    wxVisualAttributes GetDefaultAttributes() const override {
        return wxWindow::GetClassDefaultAttributes(GetWindowVariant());
    }

protected:
    // False with a null parent; the window takes wxID_ANY. Transparent when
    // the style has wxTRANSPARENT_WINDOW.
    bool CreatePainted(wxWindow* parent, const wxPoint& position, const wxSize& size, long style,
                       const wxString& name) {
        if (!parent)
            return false;
        m_transparent = (style & wxTRANSPARENT_WINDOW) != 0;
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        return wxWindow::Create(parent, wxID_ANY, position, size, style, name);
    }

    bool m_transparent = false;
};

}  // namespace mvx
