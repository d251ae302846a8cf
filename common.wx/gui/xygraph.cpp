#include "gui/xygraph.h"

#include "gui/drawutils.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(XYGraphControl, wxWindow);

wxBEGIN_EVENT_TABLE(XYGraphControl, wxWindow)
    EVT_ERASE_BACKGROUND(XYGraphControl::OnEraseBackground)
    EVT_PAINT(XYGraphControl::OnPaintEvent)
    EVT_SIZE(XYGraphControl::OnSize)
wxEND_EVENT_TABLE()

namespace {

// Pixel offset of a value within a range of `length` pixels. Values far
// outside the range (or NaN, taken as far below it) are held at a bound
// well off any window, where the conversion to int stays defined.
int Offset(double value, double min, double max, int length) {
    const double scaled = max == min ? length * value : length * (value - min) / (max - min);
    constexpr double kLimit = 1e6;
    if (std::isnan(scaled))
        return static_cast<int>(-kLimit);
    return static_cast<int>(std::trunc(std::clamp(scaled, -kLimit, kLimit)));
}

}  // namespace

bool PolygonEvaluator::Process(uint32_t index, uint32_t, const mv::DoubleValuePair& point) {
    if (m_points.empty() || !m_series)
        return false;
    if (index >= m_points.size())
        return true;
    m_count = index + 1;
    // x max lands on the column right of the rectangle, which the clip of
    // the graph still holds; y runs over the rectangle's rows exactly, so
    // y max lands on its first row and y min on its last.
    const int px = Offset(point.x, m_series->xMin, m_series->xMax, m_rect.width);
    const int py = Offset(point.y, m_series->yMin, m_series->yMax, std::max(m_rect.height - 1, 0));
    m_points[index] = wxPoint(m_rect.x + px, m_rect.y + m_rect.height - 1 - py);
    return true;
}

XYGraphControl::XYGraphControl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name) {
    Create(parent, id, label, position, size, style, name);
}

bool XYGraphControl::Create(wxWindow* parent, wxWindowID, const wxString& label, const wxPoint& position,
                            const wxSize& size, long style, const wxString& name) {
    if (!parent)
        return false;
    m_transparent = (style & wxTRANSPARENT_WINDOW) != 0;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, position, size, style, name))
        return false;
    SetLabel(label);
    return true;
}

void XYGraphControl::ClearSeries() {
    for (XYGraphSeries& s : m_series)
        s.points.Clear();
}

void XYGraphControl::ReserveSeries(unsigned n) {
    for (XYGraphSeries& s : m_series)
        s.points.SetCapacity(n);
}

void XYGraphControl::SetSeriesRange(unsigned index, double xMin, double yMin, double xMax, double yMax) {
    SetSeriesXRange(index, xMin, xMax);
    SetSeriesYRange(index, yMin, yMax);
}

void XYGraphControl::SetSeriesXRange(unsigned index, double min, double max) {
    if (index >= kSeriesCount)
        return;
    m_series[index].xMin = min;
    m_series[index].xMax = max;
}

void XYGraphControl::SetSeriesYRange(unsigned index, double min, double max) {
    if (index >= kSeriesCount)
        return;
    m_series[index].yMin = min;
    m_series[index].yMax = max;
}

void XYGraphControl::SetSeriesColour(unsigned index, const wxColour& colour) {
    if (index < kSeriesCount && m_series[index].colour != colour)
        m_series[index].colour = colour;
}

void XYGraphControl::SetSeriesLineWidth(unsigned index, int width) {
    if (index < kSeriesCount)
        m_series[index].lineWidth = width;
}

void XYGraphControl::AddPoint(unsigned index, double x, double y) {
    if (index < kSeriesCount)
        m_series[index].points.Append(x, y);
}

wxRect XYGraphControl::OnPaint(wxDC& dc) {
    dc.SetFont(GetFont());
    dc.SetPen(wxPen(m_axisColour, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    const wxRect client(GetClientAreaOrigin(), GetClientSize());
    dc.DrawRectangle(client);

    wxRect r = client;
    r.Inflate(-5, -5);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (m_gridDivisions > 0) {
        dc.SetPen(wxPen(m_gridColour, 1, wxPENSTYLE_SOLID));
        DrawGridLines(dc, r, m_gridDivisions, m_gridDivisions);
    }
    dc.SetClippingRegion(r);
    wxRect plot = r;
    DeflateRect(plot, 0, 0, 1, 1);

    // One array for every series, sized by the first one's capacity.
    PolygonEvaluator evaluator(m_series[0].points.GetCapacity());
    evaluator.SetRect(plot);
    for (const XYGraphSeries& series : m_series) {
        evaluator.SetSeries(&series);
        if (!series.points.ForEach(evaluator) || evaluator.GetCount() < 1)
            continue;
        dc.SetPen(wxPen(series.colour, series.lineWidth, wxPENSTYLE_SOLID));
        dc.DrawLines(static_cast<int>(evaluator.GetCount()), evaluator.GetPoints());
        if (m_showEndMarker)
            DrawCrossMarker(dc, evaluator.GetLastPoint());
    }
    return plot;
}

void XYGraphControl::OnPaintEvent(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    OnPaint(dc);
}

void XYGraphControl::OnSize(wxSizeEvent&) { Refresh(true); }

}  // namespace mvx
