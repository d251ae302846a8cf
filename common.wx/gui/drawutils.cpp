/*
 * Supplies drawing helpers for device contexts, from cutting up rectangles to grids, markers,
 * level bars and focus frames. The cutting functions take a strip off a rectangle and leave the
 * rest in it, so a layout can be built by repeated cuts. Routines that set their own pen or brush
 * hold a PenBrushKeeper, which puts the caller's back on return; the others draw with what is set.
 * Wider changes are bracketed by SaveDCState and RestoreDCState, which share one list of states
 * for all contexts.
 */
#include "gui/drawutils.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace mvx {

// An invalid colour means no outline, so callers can pass an unset colour to leave it out.
wxPen MakePen(const wxColour& colour, int width, wxPenStyle style) {
    return colour.IsOk() ? wxPen(colour, width, style) : *wxTRANSPARENT_PEN;
}

wxBrush MakeBrush(const wxColour& colour) {
    return colour.IsOk() ? wxBrush(colour, wxBRUSHSTYLE_SOLID) : *wxTRANSPARENT_BRUSH;
}

// The size grows by both sides because the origin moves too: (10, 10, 20, 20) by 1, 2, 3, 4
// becomes (9, 8, 24, 26). Negative amounts shrink the rectangle.
void InflateRect(wxRect& r, int left, int top, int right, int bottom) {
    r.x -= left;
    r.y -= top;
    r.width += left + right;
    r.height += top + bottom;
}

void DeflateRect(wxRect& r, int left, int top, int right, int bottom) { InflateRect(r, -left, -top, -right, -bottom); }

namespace {

wxRect Empty(const wxRect& r) { return wxRect(r.x, r.y, 0, 0); }

}  // namespace

// An n of zero or less, or more than the width, returns an empty rectangle and leaves r as it was;
// n equal to the width takes everything and leaves r with width 0. The other three cuts keep the
// same rule.
wxRect CutRectLeft(wxRect& r, int n) {
    if (n <= 0 || n > r.width)
        return Empty(r);
    wxRect cut(r.x, r.y, n, r.height);
    r.x += n;
    r.width -= n;
    return cut;
}

wxRect CutRectRight(wxRect& r, int n) {
    if (n <= 0 || n > r.width)
        return Empty(r);
    // Narrowed first, so that x plus width is the first column of the strip: x 10, width 100 and n
    // 30 leave width 70 and cut from column 80.
    r.width -= n;
    return wxRect(r.x + r.width, r.y, n, r.height);
}

wxRect CutRectTop(wxRect& r, int n) {
    if (n <= 0 || n > r.height)
        return Empty(r);
    wxRect cut(r.x, r.y, r.width, n);
    r.y += n;
    r.height -= n;
    return cut;
}

wxRect CutRectBottom(wxRect& r, int n) {
    if (n <= 0 || n > r.height)
        return Empty(r);
    r.height -= n;
    return wxRect(r.x, r.y + r.height, r.width, n);
}

void SplitRectByPercent(int percent, const wxRect& source, wxRect& left, wxRect& middle, wxRect& right) {
    // The cast makes a negative percentage a huge number, so it gives two halves with no middle,
    // just as 50 and above do.
    if (static_cast<unsigned>(percent) >= 50u) {
        middle.width = middle.height = 0;
        left = source;
        left.width = source.width / 2;
        right = wxRect(source.x + source.width / 2, source.y, source.width / 2, source.height);
        return;
    }
    // Width 200 at 25 percent gives 50, 100 and 50. As the percentage is below 50 here, both cuts
    // fit; a strip of less than one pixel leaves the whole source to the middle.
    int n = source.width * percent / 100;
    if (n < 1 || source.width < 3) {
        left.width = left.height = 0;
        right.width = right.height = 0;
        middle = source;
        return;
    }
    middle = source;
    left = CutRectLeft(middle, n);
    right = CutRectRight(middle, n);
}

namespace {

// Puts back the pen and brush a drawing routine changed.
class PenBrushKeeper {
public:
    // Holds a reference to the context, so it must not outlive it, and has to be made before the
    // first SetPen or SetBrush.
    explicit PenBrushKeeper(wxDC& dc) : m_dc(dc), m_pen(dc.GetPen()), m_brush(dc.GetBrush()) {}
    ~PenBrushKeeper() {
        m_dc.SetPen(m_pen);
        m_dc.SetBrush(m_brush);
    }
    const wxBrush& Brush() const { return m_brush; }

private:
    wxDC& m_dc;
    wxPen m_pen;
    wxBrush m_brush;
};

// The last column inside the rectangle: x 10 with width 5 gives 14.
int Right(const wxRect& r) { return r.x + r.width - 1; }
int Bottom(const wxRect& r) { return r.y + r.height - 1; }

}  // namespace

void DrawRaisedBorder(wxDC& dc, const wxRect& rect, int width) {
    PenBrushKeeper keep(dc);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT), width + 1, wxPENSTYLE_SOLID));
    dc.DrawLine(rect.x, Bottom(rect), rect.x, rect.y);
    dc.DrawLine(rect.x, rect.y, Right(rect), rect.y);
    // The shadow is drawn after the highlight and so covers it where the two meet in the corners.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW), width, wxPENSTYLE_SOLID));
    dc.DrawLine(rect.x, Bottom(rect), Right(rect), Bottom(rect));
    dc.DrawLine(Right(rect), Bottom(rect), Right(rect), rect.y);
}

void DrawGridLines(wxDC& dc, const wxRect& rect, unsigned columns, unsigned rows) {
    // Unsigned arithmetic as the layouts were measured with it.
    const unsigned w1 = static_cast<unsigned>(rect.width - 1), h1 = static_cast<unsigned>(rect.height - 1);
    if (rows > 0)
        for (unsigned i = 0; i <= rows; ++i) {
            // Multiplied before dividing, so that the last line falls exactly on the far edge:
            // height 101 with 4 rows gives offsets 0, 25, 50, 75 and 100.
            int y = rect.y + static_cast<int>(i * h1 / rows);
            dc.DrawLine(rect.x, y, Right(rect), y);
        }
    if (columns > 0)
        for (unsigned i = 0; i <= columns; ++i) {
            int x = rect.x + static_cast<int>(i * w1 / columns);
            dc.DrawLine(x, rect.y, x, Bottom(rect));
        }
}

namespace {

int Subdivisions(int length) {
    if (length >= 2000) return 10;
    if (length >= 1000) return 5;
    if (length >= 400) return 2;
    return 0;
}

}  // namespace

void DrawScaleGrid(wxDC& dc, const wxRect& rect, const wxPen& major, const wxPen& minor) {
    PenBrushKeeper keep(dc);
    // The shorter side decides for both directions: 1200 by 500 gives 5 and 2, so k is 2, there
    // are 20 steps each way and every second line is major.
    const int k = std::min(Subdivisions(rect.height), Subdivisions(rect.width));
    const int n = k > 0 ? 10 * k : 10;
    // With k at 0 every line is major, and the test on k also keeps the remainder from dividing by
    // zero.
    auto penFor = [&](int i) -> const wxPen& { return (k > 0 && i % k != 0) ? minor : major; };
    for (int i = 0; i <= n; ++i) {
        int y = rect.y + i * (rect.height - 1) / n;
        dc.SetPen(penFor(i));
        dc.DrawLine(rect.x, y, Right(rect), y);
    }
    for (int i = 0; i <= n; ++i) {
        int x = rect.x + i * (rect.width - 1) / n;
        dc.SetPen(penFor(i));
        // A wxDC line leaves out its end point, so the horizontal lines stop short of the last
        // column. The last vertical therefore runs the full height, while the others leave out the
        // top and bottom rows.
        if (i < n)
            dc.DrawLine(x, rect.y + 1, x, rect.y + rect.height - 1);
        else
            dc.DrawLine(x, rect.y, x, rect.y + rect.height);
    }
}

// The end point is not drawn, so 6 on the far side gives arms of 5 pixels each way.
void DrawCrossMarker(wxDC& dc, const wxPoint& p) {
    dc.DrawLine(p.x - 5, p.y, p.x + 6, p.y);
    dc.DrawLine(p.x, p.y - 5, p.x, p.y + 6);
}

wxPoint DrawGroundSymbol(wxDC& dc, const wxRect& rect) {
    const int cx = (2 * rect.x + rect.width - 1) / 2;
    // Height 50 gives a gap of 11 and bars at offsets 27, 38 and 49, the last on the bottom row.
    const int gap = rect.height * 22 / 100;
    const int bar1 = rect.y + rect.height - 2 * gap - 1;
    dc.DrawLine(cx, rect.y, cx, bar1);
    dc.DrawLine(rect.x, bar1, Right(rect), bar1);
    const int a = (rect.width / 2) * 60 / 100;
    dc.DrawLine(cx - a, bar1 + gap, cx + a + 1, bar1 + gap);
    const int b = (rect.width / 2) * 30 / 100;
    dc.DrawLine(cx - b, Bottom(rect), cx + b + 1, Bottom(rect));
    // The top of the stem, where a connecting line can join.
    return wxPoint(cx, rect.y);
}

// Length and offset are fractions of the inner width. The result is true when nothing of the bar
// lies outside; a negative length or a rectangle of 4 pixels or less either way draws the frame
// alone and also returns true.
bool DrawLevelBar(wxDC& dc, const wxRect& rect, const wxColour& markColour, double length, double offset) {
    PenBrushKeeper keep(dc);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
    bool low = false, high = false, bar = true;
    if (rect.height > 4 && rect.width > 4 && length >= 0) {
        wxRect inner = rect;
        DeflateRect(inner, 2, 2, 2, 2);
        const int e = inner.width - 1;
        // Far out-of-range values are clamped before the cast, which would
        // be undefined for them; they are marks either way.
        auto toInt = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        // With a width of 105, e is 100: length 0.5 at offset 0.25 runs from 25 to 75, while
        // offset -0.1 gives -10 to 40, which is cut to start at 0 and marked low.
        int end = toInt((length + offset) * e);
        int start = toInt(offset * e);
        if (end < 0) {
            low = true;
            bar = false;
        } else if (start > e) {
            high = true;
            bar = false;
        } else {
            low = start < 0;
            start = std::max(start, 0);
            if (end > e) {
                end = e;
                high = true;
            }
        }
        dc.SetPen(*wxTRANSPARENT_PEN);
        if (bar) {
            // The brush the caller had set; the context's own was made transparent for the frame.
            dc.SetBrush(keep.Brush());
            dc.DrawRectangle(inner.x + start, inner.y, end - start + 1, inner.height);
        }
        if (low || high)
            dc.SetBrush(wxBrush(markColour, wxBRUSHSTYLE_SOLID));
        if (low)
            dc.DrawRectangle(inner.x - 1, inner.y, 2, inner.height);
        if (high)
            dc.DrawRectangle(inner.x + inner.width, inner.y, 2, inner.height);
    }
    return !low && !high;
}

namespace {

wxPen DottedPen(const wxColour& colour) {
    // Static because the pen keeps a pointer to the dashes and does not copy them, so they must
    // outlive it.
    static wxDash dashes[2] = {1, 2};
    wxPen pen(colour, 1, wxPENSTYLE_USER_DASH);
    pen.SetDashes(2, dashes);
    return pen;
}

}  // namespace

void DrawHighlightFrame(wxDC& dc, const wxRect& rect) {
    PenBrushKeeper keep(dc);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(rect);
    // The black dots go over the solid white, whose gaps then show, so the frame stands out on
    // light and dark ground.
    dc.SetPen(DottedPen(*wxBLACK));
    dc.DrawRectangle(rect);
}

void DrawFocusRect(wxDC& dc, const wxRect& rect) {
    // No XOR drawing on the cairo DCs of GTK 3: a dotted frame in the text
    // colour, drawn over what is there.
    PenBrushKeeper keep(dc);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxColour colour = dc.GetTextForeground();
    dc.SetPen(DottedPen(colour.IsOk() ? colour : *wxBLACK));
    dc.DrawRectangle(rect);
}

// --- DC states

namespace {

struct DCState {
    const wxDC* dc;
    int id;
    wxPen pen;
    wxBrush brush;
    wxBrush background;
    wxFont font;
    wxColour textForeground;
    wxColour textBackground;
    int backgroundMode;
    wxRasterOperationMode logicalFunction;
    bool clipped;
    wxRect clip;
};

std::vector<DCState>& States() {
    static std::vector<DCState> states;
    return states;
}

}  // namespace

int SaveDCState(wxDC& dc) {
    auto& states = States();
    // Ids count from 1 for each context. The last match in the list is its newest state, so the
    // new id is one above that.
    int id = 1;
    for (const DCState& s : states)
        if (s.dc == &dc)
            id = s.id + 1;
    DCState s{&dc,
              id,
              dc.GetPen(),
              dc.GetBrush(),
              dc.GetBackground(),
              dc.GetFont(),
              dc.GetTextForeground(),
              dc.GetTextBackground(),
              dc.GetBackgroundMode(),
              dc.GetLogicalFunction(),
              false,
              wxRect()};
    wxCoord x, y, w, h;
    // The box counts only when clipped is true; RestoreDCState ignores it otherwise.
    s.clipped = dc.GetClippingBox(&x, &y, &w, &h);
    s.clip = wxRect(x, y, w, h);
    states.push_back(s);
    return id;
}

// A positive id names a state, a negative one counts back from the newest, and 0 or an id not
// found changes nothing. With states 1, 2 and 3 saved, -2 restores state 2 and leaves only state 1
// in the list.
void RestoreDCState(wxDC& dc, int id) {
    auto& states = States();
    std::vector<size_t> mine;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].dc == &dc)
            mine.push_back(i);
    if (mine.empty() || id == 0)
        return;
    size_t at = states.size();
    if (id < 0) {
        if (static_cast<size_t>(-static_cast<long>(id)) > mine.size())
            return;
        at = mine[mine.size() - static_cast<size_t>(-static_cast<long>(id))];
    } else {
        for (size_t i : mine)
            if (states[i].id == id)
                at = i;
        if (at == states.size())
            return;
    }
    const DCState s = states[at];
    dc.SetPen(s.pen);
    dc.SetBrush(s.brush);
    dc.SetBackground(s.background);
    if (s.font.IsOk())
        dc.SetFont(s.font);
    dc.SetTextForeground(s.textForeground);
    dc.SetTextBackground(s.textBackground);
    dc.SetBackgroundMode(s.backgroundMode);
    dc.SetLogicalFunction(s.logicalFunction);
    // Cleared first, because SetClippingRegion intersects with the region in force and could not
    // widen it again.
    dc.DestroyClippingRegion();
    if (s.clipped)
        dc.SetClippingRegion(s.clip);
    // The restored state and every later one of this DC are used up.
    std::vector<DCState> kept;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].dc != &dc || i < at)
            kept.push_back(states[i]);
    states.swap(kept);
}

}  // namespace mvx
