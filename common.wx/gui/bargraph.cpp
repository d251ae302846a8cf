/*
 * Paints one integer as a vertical bar with a text label above it. Setters store a value and mark
 * the cached layout stale; the next paint measures the label, lets UpdateLayout cut the client
 * rectangle into bar, label and background strips, and fills those. The label text lives in the
 * window's own label, the other inputs in fields. Whatever changes a layout input must clear
 * m_layoutValid, because the cache itself compares just the client rectangle and the text extent.
 */
#include "gui/bargraph.h"

#include "gui/drawutils.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(BarGraphControl, wxWindow);

wxBEGIN_EVENT_TABLE(BarGraphControl, wxWindow)
    EVT_ERASE_BACKGROUND(BarGraphControl::OnEraseBackground)
    EVT_PAINT(BarGraphControl::OnPaint)
    EVT_SIZE(BarGraphControl::OnSize)
    EVT_SYS_COLOUR_CHANGED(BarGraphControl::OnSysColourChanged)
wxEND_EVENT_TABLE()

namespace {

// Two invalid colours count as equal, and components are read only once both are known to be
// valid.
bool SameColour(const wxColour& a, const wxColour& b) {
    if (a.IsOk() != b.IsOk())
        return false;
    return !a.IsOk() || (a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() &&
                         a.Alpha() == b.Alpha());
}

// value x available height / maximum, the value taken no larger than the
// maximum as unsigned numbers (a negative value fills the bar). The product
// is formed in 64 bits, and a maximum of 0 shows no bar.
int BarHeight(int value, int maximum, int available) {
    if (maximum == 0)
        return 0;
    // With maximum 120 and 200 pixels available, a value of 30 gives 30 * 200 / 120 = 50. Values
    // of 150 and -1 both become 120 and give the full 200.
    const int v = static_cast<uint32_t>(value) < static_cast<uint32_t>(maximum) ? value : maximum;
    const int64_t height = static_cast<int64_t>(v) * available / maximum;
    // A positive maximum keeps the quotient within the available height. A negative one can push
    // it past the int range, so it is clamped before the narrowing cast.
    return static_cast<int>(std::clamp<int64_t>(height, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

}  // namespace

// Leaves the window uncreated: Create must follow before it can be shown.
BarGraphControl::BarGraphControl() { Init(); }

BarGraphControl::BarGraphControl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                                 const wxSize& size, long style, const wxString& name) {
    Init();
    Create(parent, id, label, position, size, style, name);
}

void BarGraphControl::Init() {
    m_textColour = *wxBLACK;
    m_barColour = *wxBLUE;
}

bool BarGraphControl::Create(wxWindow* parent, wxWindowID, const wxString& label, const wxPoint& position,
                             const wxSize& size, long style, const wxString& name) {
    if (!CreatePainted(parent, position, size, style, name))
        return false;
    // No refresh is asked for, as a new window gets its first paint anyway.
    SetText(label, false);
    return true;
}

template <typename T>
void BarGraphControl::Change(T& field, const T& value, bool refresh) {
    if (field == value)
        return;
    field = value;
    Invalidate(refresh);
}

void BarGraphControl::Invalidate(bool refresh) {
    m_layoutValid = false;
    if (refresh)
        Refresh(true);
}

void BarGraphControl::SetText(const wxString& text, bool refresh) {
    if (GetLabel() == text)
        return;
    SetLabel(text);
    Invalidate(refresh);
}

void BarGraphControl::SetMaximum(int maximum, bool refresh) { Change(m_maximum, maximum, refresh); }
void BarGraphControl::SetValue(int value, bool refresh) { Change(m_value, value, refresh); }
void BarGraphControl::SetTextAlignment(int alignment, bool refresh) { Change(m_textAlignment, alignment, refresh); }
void BarGraphControl::SetBorderHeight(int height, bool refresh) { Change(m_borderHeight, height, refresh); }
void BarGraphControl::SetCenterGapHeight(int height, bool refresh) { Change(m_centerGapHeight, height, refresh); }
void BarGraphControl::SetTextBorderWidth(int width, bool refresh) { Change(m_textBorderWidth, width, refresh); }
void BarGraphControl::SetBarBorderWidth(int width, bool refresh) { Change(m_barBorderWidth, width, refresh); }

void BarGraphControl::SetBarColour(const wxColour& colour, bool refresh) {
    if (SameColour(m_barColour, colour))
        return;
    m_barColour = colour;
    Invalidate(refresh);
}

void BarGraphControl::SetTextColour(const wxColour& colour, bool refresh) {
    if (SameColour(m_textColour, colour))
        return;
    m_textColour = colour;
    Invalidate(refresh);
}

bool BarGraphControl::UpdateLayout(const wxRect& client, int tw, int th) {
    if (client.width < 0 || client.height < 0 || tw < 0 || th < 0)
        return false;
    // A changed font needs no invalidation of its own when it alters the text extent, since Draw
    // measures the label at every paint.
    if (m_layoutValid && m_textExtent == wxSize(tw, th) && m_layoutClient == client)
        return true;
    BarGraphLayout l;
    // Borders are dropped when the height is short: 16 pixels of text and a border of 15 need 16 +
    // 75 = 91.
    const int border = th + 5 * m_borderHeight <= client.height ? m_borderHeight : 0;
    wxRect w = client;
    l.bottom = CutRectBottom(w, border);
    // This cut keeps bar and label out of the top border; the strip itself is set anew at the end.
    l.top = CutRectTop(w, border);

    const int gap = th >= 1 ? m_centerGapHeight : 0;
    // In a client 200 high with 16 pixels of text and 15 for border and gap, 200 - 30 - 15 - 16 =
    // 139 remain, so a value of 50 out of 100 draws a bar of 69.
    const int available = w.height - gap - th;
    l.bar = CutRectBottom(w, BarHeight(m_value, m_maximum, available));
    // Side borders of 20 need a bar wider than 60; a narrower one spans the whole width.
    if (m_barBorderWidth > 0 && 3 * m_barBorderWidth < l.bar.width) {
        l.barLeft = CutRectLeft(l.bar, m_barBorderWidth);
        l.barRight = CutRectRight(l.bar, m_barBorderWidth);
    }

    if (tw >= 1) {
        l.gap = CutRectBottom(w, gap);
        l.label = CutRectBottom(w, th);
        // Left and right share out all the free width, so the label shrinks to exactly the text
        // width. With 60 free and a text border of 15, right alignment gives 45 and 15, centring
        // 30 and 30, left alignment 15 and 45. Text wider than the client gets no side strips.
        const int free = l.label.width - tw;
        if (free > 0) {
            const int t = m_textBorderWidth;
            int left = 0, right = 0;
            if (m_textAlignment & wxALIGN_RIGHT) {
                right = std::min(t, free);
                left = t >= free ? 0 : free - t;
            } else if (m_textAlignment & wxALIGN_CENTER_HORIZONTAL) {
                left = free / 2;
                right = free - left;
            } else if (t < free) {
                left = t;
                right = free - t;
            } else {
                left = free;
            }
            l.labelLeft = CutRectLeft(l.label, left);
            l.labelRight = CutRectRight(l.label, right);
        }
    }
    // Whatever is left above the label (or the bar) joins the top strip,
    // also when there is no top border.
    l.top = wxRect(client.x, client.y, client.width, w.y + w.height - client.y);

    m_layout = l;
    m_textExtent = wxSize(tw, th);
    m_layoutClient = client;
    m_layoutValid = true;
    return true;
}

void BarGraphControl::Draw(wxDC& dc) {
    // The font must be set before the text is measured, or the layout would fit another font.
    dc.SetFont(GetFont());
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxString text = GetLabel();
    const wxSize extent = dc.GetTextExtent(text);
    if (!UpdateLayout(wxRect(GetClientAreaOrigin(), GetClientSize()), extent.x, extent.y))
        return;
    const BarGraphLayout& l = m_layout;
    const wxColour background = GetBackgroundColour();
    const wxBrush backgroundBrush(background, wxBRUSHSTYLE_SOLID);
    if (!m_transparent) {
        dc.SetBrush(backgroundBrush);
        for (const wxRect* strip : {&l.gap, &l.barLeft, &l.barRight, &l.bottom, &l.labelLeft, &l.labelRight, &l.top})
            if (!strip->IsEmpty())
                dc.DrawRectangle(*strip);
    }
    if (!l.bar.IsEmpty()) {
        dc.SetBrush(wxBrush(m_barColour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(l.bar);
    }
    const wxColour colour = m_textColour.IsOk() ? m_textColour : *wxBLACK;
    // A fully transparent text colour hides the text, but its place stays reserved and is filled
    // like the strips.
    if (colour.Alpha() == 0) {
        if (!l.label.IsEmpty() && !m_transparent) {
            dc.SetBrush(backgroundBrush);
            dc.DrawRectangle(l.label);
        }
        return;
    }
    if (l.label.IsEmpty())
        return;
    // In solid mode the text paints its own background, which is why the label rectangle is not
    // filled beforehand.
    dc.SetBackgroundMode(m_transparent ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
    dc.SetTextForeground(colour);
    dc.SetTextBackground(background);
    // Top left suffices here, as the layout has already aligned the rectangle.
    dc.DrawLabel(text, wxNullBitmap, l.label, wxALIGN_LEFT | wxALIGN_TOP, -1);
}

void BarGraphControl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    if (m_transparent) {
        // GTK 3 shows nothing of the parent beneath a window: its colour
        // stands in where this control paints no background.
        dc.SetBackground(wxBrush(m_beneath.Get(this)));
        // Has to precede Draw, which leaves the strips unpainted in transparent mode.
        dc.Clear();
    }
    Draw(dc);
}

void BarGraphControl::OnEraseBackground(wxEraseEvent& event) {
    // Without Skip the event counts as handled and the default erase does not run, which avoids
    // flicker before the strips are painted.
    if (m_transparent)
        event.Skip();
}

void BarGraphControl::OnSysColourChanged(wxSysColourChangedEvent& event) {
    m_beneath.Forget();
    // Skipped so that the default handling of the colour change still runs.
    event.Skip();
}

void BarGraphControl::OnSize(wxSizeEvent&) {
    m_layoutValid = false;
    // The whole client is repainted, because bar, label and strips all move with the size.
    Refresh(true);
}

}  // namespace mvx
