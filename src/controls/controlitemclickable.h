#pragma once

// An area of a control panel that carries out its "command" on a click or
// Enter: a web address opens the browser, any other text goes up the
// window chain to the main frame as a command text. While the mouse is
// over it, it draws its "selected" frame instead of its "border" frame.
// The base of the image and rect items; it has no factory of its own.

#include "shell/controlitem.h"

#include <functional>

class wxDC;

class ControlItemClickable : public ControlItem {
public:
    // `kind` is the type name of the concrete item, for its error texts.
    ControlItemClickable(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                         const wxString& kind);

    bool HasValue() const override { return false; }

    bool IsFocused() const { return m_focused; }
    int GetHoverCount() const { return m_hoverCount; }
    const wxColour& GetBorderColour() const { return m_borderColour; }
    const wxColour& GetSelectedColour() const { return m_selectedColour; }
    int GetPenWidth() const { return m_penWidth; }
    const wxString& GetCommand() const { return m_command; }
    // Exactly "http:" at the start: opened in the browser. A secure
    // address is a command text like any other.
    bool IsWebCommand() const { return m_command.StartsWith("http:"); }
    void Execute();
    // The frame (and the focus rectangle) as the paint handler draws it.
    void DrawFrame(wxDC& dc);

    // Where a web command goes instead of the system's browser (tests);
    // null restores the browser.
    static void SetBrowserForTests(std::function<void(const wxString&)> open);

protected:
    // Whether the attributes read; false leaves the item invalid with its
    // error text set.
    bool IsBuilt() const { return m_built; }
    virtual void OnPaint(wxPaintEvent& event);

private:
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    bool m_focused = false;
    int m_hoverCount = 0;
    wxColour m_borderColour;
    wxColour m_selectedColour;
    int m_penWidth = 3;
    wxString m_command;
    bool m_built = false;
};
