/*
 * Draws a pie with labels beside it into a bitmap and copies that bitmap at each repaint. A change
 * of the shared data runs from Notify to OnPieDataChanged, which marks the bitmap stale; the next
 * OnPaint has Draw fill a new one, with positions from ComputeLayout. The layout first finds the
 * radius that the widest label leaves, then the angles, then the label boxes, which StackSide
 * moves apart on each side. Slices, angles and label boxes share one index, so their vectors must
 * keep the same length and order.
 */
#include "gui/piechart.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Space between the pie and its labels, and around the whole chart.
constexpr int kLabelGap = 10;
constexpr int kMargin = 4;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// A point at `radius` from the centre, `degrees` clockwise from twelve.
wxPoint2DDouble At(const wxPoint2DDouble& centre, double radius, double degrees) {
    // Sine and cosine swap their usual places because angles start at twelve, and y is subtracted
    // because it grows downwards. With radius 100, 0 degrees is 100 above the centre and 90
    // degrees is 100 to its right.
    return {centre.m_x + radius * std::sin(Radians(degrees)), centre.m_y - radius * std::cos(Radians(degrees))};
}

// A label waiting for its place: the index of its slice, which survives the sorting, and the top
// edge that would centre it on its slice.
struct Placed {
    size_t slice;
    double wantedTop;
};

// Stacks one side's labels top to bottom without overlap, inside the
// height where they can; a label that finds no room is left out (an empty
// rectangle) rather than drawn over another.
void StackSide(std::vector<Placed> side, std::vector<wxRect>& labels, int textHeight, int height) {
    // Sorting by wanted height keeps the labels in the order of their slices' middles, so
    // neighbours are pushed apart but do not change places.
    std::sort(side.begin(), side.end(), [](const Placed& a, const Placed& b) { return a.wantedTop < b.wantedTop; });
    std::vector<int> tops(side.size());
    int next = 0;
    // First pass, downwards: each label moves below the one before it, with one pixel between.
    // This may run past the bottom edge.
    for (size_t i = 0; i < side.size(); ++i) {
        tops[i] = std::max(static_cast<int>(std::lround(side[i].wantedTop)), next);
        next = tops[i] + textHeight + 1;
    }
    int limit = height - textHeight;
    // Second pass, upwards from the bottom edge. With height 50, text height 10 and wanted tops 35
    // and 38, the first pass gives 35 and 46; this one pulls them to 29 and 40.
    for (size_t i = side.size(); i-- > 0;) {
        tops[i] = std::min(tops[i], limit);
        limit = tops[i] - textHeight - 1;
    }
    int keptBottom = -1;
    for (size_t i = 0; i < side.size(); ++i) {
        wxRect& rect = labels[side[i].slice];
        // Too many labels for the height end up above the top edge after the second pass, so the
        // uppermost ones are left out.
        if (tops[i] < 0 || tops[i] <= keptBottom || tops[i] + textHeight > height) {
            rect = wxRect();
            continue;
        }
        rect.y = tops[i];
        keptBottom = tops[i] + textHeight - 1;
    }
}

}  // namespace

void wxPieChartData::AppendSlice(const wxChartSliceData& slice) {
    // Each call notifies the observers; SetSlices does so once for a whole set.
    m_slices.push_back(slice);
    Notify();
}

void wxPieChartData::SetSlices(const std::vector<wxChartSliceData>& slices) {
    m_slices = slices;
    Notify();
}

void wxPieChartData::AddObserver(Observer* observer) {
    // An observer added twice is still told once per change, and one RemoveObserver is enough. The
    // pointers are not owned, so an observer has to remove itself before it is destroyed.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void wxPieChartData::RemoveObserver(Observer* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void wxPieChartData::Notify() {
    // A copy: an observer may leave while it is told.
    const std::vector<Observer*> observers = m_observers;
    for (Observer* observer : observers)
        observer->OnPieDataChanged();
}

wxPieChartCtrl::wxPieChartCtrl(wxWindow* parent, wxWindowID id, wxPieChartData::Ptr data, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, "pieChart"),
      m_data(data ? std::move(data) : wxPieChartData::Make()) {
    // OnPaint covers the whole client area, so erasing the background first would only cause
    // flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_data->AddObserver(this);
    Bind(wxEVT_PAINT, &wxPieChartCtrl::OnPaint, this);
}

// The data are shared and may outlive the chart; without this they would keep a pointer to a
// destroyed window.
wxPieChartCtrl::~wxPieChartCtrl() { m_data->RemoveObserver(this); }

void wxPieChartCtrl::OnPieDataChanged() {
    // Nothing is drawn here, so several changes before the next paint cost a single drawing.
    m_pictureValid = false;
    Refresh();
}

wxPieChartCtrl::Layout wxPieChartCtrl::ComputeLayout(const std::vector<wxChartSliceData>& slices,
                                                      const wxSize& size, wxDC& dc) {
    Layout layout;
    int labelWidth = 0;
    int textHeight = dc.GetCharHeight();
    for (const wxChartSliceData& slice : slices)
        if (!slice.GetLabel().empty())
            labelWidth = std::max(labelWidth, dc.GetTextExtent(slice.GetLabel()).GetWidth());
    // The widest label sets the room on both sides, which keeps the pie centred. At 300 by 200
    // with a widest label of 50, the side room is 60 and the radius the smaller of 86 and 96, so
    // 86.
    const double sideRoom = labelWidth > 0 ? labelWidth + kLabelGap : 0;
    const double radius =
        std::max(0.0, std::min((size.GetWidth() - 2.0 * (sideRoom + kMargin)) / 2.0, size.GetHeight() / 2.0 - kMargin));
    layout.centre = {size.GetWidth() / 2.0, size.GetHeight() / 2.0};
    layout.radius = radius;

    double total = 0;
    // Negative values count as zero, here and in the sweep below; otherwise the sweeps would not
    // add up to 360.
    for (const wxChartSliceData& slice : slices)
        total += std::max(0.0, slice.GetValue());
    double angle = 0;
    for (const wxChartSliceData& slice : slices) {
        // Values 1, 1 and 2 give sweeps of 90, 90 and 180 degrees. A total of zero gives empty
        // sweeps instead of a division by zero.
        const double sweep = total > 0 ? 360.0 * std::max(0.0, slice.GetValue()) / total : 0.0;
        layout.slices.push_back({angle, angle + sweep});
        angle += sweep;
    }

    layout.labels.assign(slices.size(), wxRect());
    std::vector<Placed> left;
    std::vector<Placed> right;
    for (size_t i = 0; i < slices.size(); ++i) {
        if (slices[i].GetLabel().empty())
            continue;
        const double middle = (layout.slices[i].startAngle + layout.slices[i].endAngle) / 2.0;
        const wxSize text = dc.GetTextExtent(slices[i].GetLabel());
        const wxPoint2DDouble anchor = At(layout.centre, radius, middle);
        wxRect& rect = layout.labels[i];
        rect.width = text.GetWidth();
        rect.height = textHeight;
        // The tolerance keeps a middle of 180, as a single full slice has, on the right. The
        // second test is needed for an empty slice at 360, whose sine is also about zero but which
        // belongs on the left.
        const bool onRight = std::sin(Radians(middle)) >= -1e-9 && middle < 180.0 + 1e-9;
        // Left labels end, right labels start, a gap beyond the pie: the two
        // columns never meet.
        if (onRight) {
            rect.x = static_cast<int>(std::ceil(layout.centre.m_x + radius + kLabelGap));
            right.push_back({i, anchor.m_y - textHeight / 2.0});
        } else {
            rect.x = static_cast<int>(std::floor(layout.centre.m_x - radius - kLabelGap)) - rect.width;
            left.push_back({i, anchor.m_y - textHeight / 2.0});
        }
    }
    StackSide(left, layout.labels, textHeight, size.GetHeight());
    StackSide(right, layout.labels, textHeight, size.GetHeight());
    return layout;
}

void wxPieChartCtrl::Draw(const std::vector<wxChartSliceData>& slices, wxDC& dc, const wxSize& size,
                          const wxColour& background, const wxColour& text) {
    const Layout layout = ComputeLayout(slices, size, dc);
    {
        // The block ends the graphics context before any text is drawn through dc, so that its
        // output is complete and lies beneath the labels. Without a context nothing is drawn,
        // labels included.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
        if (!gc)
            return;
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->SetBrush(wxBrush(background));
        gc->DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
        const double cx = layout.centre.m_x;
        const double cy = layout.centre.m_y;
        for (size_t i = 0; i < slices.size(); ++i) {
            const SliceGeometry& g = layout.slices[i];
            if (g.endAngle - g.startAngle <= 0)
                continue;
            wxGraphicsPath path = gc->CreatePath();
            // A full turn starts and ends at the same point, which an arc may treat as no arc at
            // all, so it is drawn as a circle.
            if (g.endAngle - g.startAngle >= 360.0 - 1e-9) {
                path.AddCircle(cx, cy, layout.radius);
            } else {
                path.MoveToPoint(cx, cy);
                // Arc angles count from three o'clock, hence the 90 degrees taken off to start at
                // twelve.
                path.AddArc(cx, cy, layout.radius, Radians(g.startAngle - 90.0), Radians(g.endAngle - 90.0), true);
                path.CloseSubpath();
            }
            gc->SetBrush(wxBrush(slices[i].GetColor()));
            gc->FillPath(path);
        }
        // A thin outline keeps an empty pie visible.
        gc->SetPen(wxPen(wxColour(160, 160, 160)));
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->StrokePath([&] {
            wxGraphicsPath outline = gc->CreatePath();
            outline.AddCircle(cx, cy, layout.radius);
            return outline;
        }());
    }
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < slices.size(); ++i)
        if (!layout.labels[i].IsEmpty())
            dc.DrawText(slices[i].GetLabel(), layout.labels[i].GetPosition());
}

void wxPieChartCtrl::OnPaint(wxPaintEvent&) {
    // The paint DC has to exist even when there is nothing to draw, since some platforms repeat
    // the paint event until one has been created.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
        return;
    if (!m_pictureValid || m_picture.GetSize() != size || m_pictureBackground != GetBackgroundColour() ||
        m_pictureText != GetForegroundColour() || m_pictureFont != GetFont()) {
        m_picture = wxBitmap(size, 24);
        wxMemoryDC memory(m_picture);
        // The font must be set before Draw, because the layout measures the labels on this same
        // DC.
        memory.SetFont(GetFont());
        Draw(m_data->GetSlices(), memory, size, GetBackgroundColour(), GetForegroundColour());
        m_pictureValid = true;
        m_pictureBackground = GetBackgroundColour();
        m_pictureText = GetForegroundColour();
        m_pictureFont = GetFont();
        ++m_pictureDraws;
    }
    // By now the memory DC is gone and has released the bitmap; one still selected there must not
    // be drawn on another DC.
    dc.DrawBitmap(m_picture, 0, 0);
}
