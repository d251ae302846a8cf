#pragma once

// One integer value as a vertical bar growing from the bottom, with a
// one-line label riding on top of it. The layout of rectangles is cached
// and the background is painted strip by strip around bar and label, so no
// pixel is painted twice.

#include "gui/paintedwindow.h"

#include <wx/colour.h>

class wxDC;

namespace mvx {

struct BarGraphLayout {
    wxRect label, bar;
    // Background strips.
    wxRect top, bottom, gap, barLeft, barRight, labelLeft, labelRight;
};

class BarGraphControl : public PaintedWindow {
public:
    BarGraphControl();
    BarGraphControl(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = L"BarGraphControl");

    // The id is not used: the window takes wxID_ANY.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = L"BarGraphControl");

    // Each setter stores a changed value, invalidates the layout and, when
    // asked, refreshes; an equal value changes nothing.
    virtual void SetText(const wxString& text, bool refresh);
    virtual void SetMaximum(int maximum, bool refresh);
    virtual void SetValue(int value, bool refresh);
    virtual void SetTextAlignment(int alignment, bool refresh);
    virtual void SetBorderHeight(int height, bool refresh);
    virtual void SetCenterGapHeight(int height, bool refresh);
    virtual void SetTextBorderWidth(int width, bool refresh);
    virtual void SetBarBorderWidth(int width, bool refresh);
    virtual void SetBarColour(const wxColour& colour, bool refresh);
    virtual void SetTextColour(const wxColour& colour, bool refresh);

    int GetMaximum() const { return m_maximum; }
    int GetValue() const { return m_value; }

    // Computes the layout for a client rectangle and label extent, or takes
    // the cached one; false when a dimension is negative (nothing to paint).
    bool UpdateLayout(const wxRect& client, int textWidth, int textHeight);
    const BarGraphLayout& GetLayout() const { return m_layout; }
    // Paints the whole client area into the DC.
    void Draw(wxDC& dc);

protected:
    virtual void OnPaint(wxPaintEvent& event);

private:
    void Init();
    template <typename T>
    void Change(T& field, const T& value, bool refresh);
    void Invalidate(bool refresh);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    int m_textAlignment = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    int m_maximum = -1;
    int m_value = 0;
    wxColour m_textColour;
    wxColour m_barColour;
    int m_borderHeight = 15;
    int m_centerGapHeight = 15;
    int m_textBorderWidth = 15;
    int m_barBorderWidth = 20;
    bool m_layoutValid = false;
    BarGraphLayout m_layout;
    wxSize m_textExtent{0, 0};
    wxRect m_layoutClient;
    ParentBackground m_beneath;

    wxDECLARE_DYNAMIC_CLASS(BarGraphControl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
