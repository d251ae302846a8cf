#include "gui/xygraph.h"

#include "gui/drawutils.h"
#include "gui/polylineraster.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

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
inline int Offset(double value, double min, double max, int length) {
    const double scaled = max == min ? length * value : length * (value - min) / (max - min);
    constexpr double kLimit = 1e6;
    if (std::isnan(scaled))
        return static_cast<int>(-kLimit);
    // The conversion truncates toward zero.
    return static_cast<int>(std::clamp(scaled, -kLimit, kLimit));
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

bool PolygonEvaluator::Evaluate(const mv::PointList& points) {
    const uint32_t count = points.GetCount();
    const mv::DoubleValuePair* first = count > 0 ? points.GetPoint(0) : nullptr;
    if (!first || m_points.empty() || !m_series)
        return false;
    const uint32_t mapped = std::min(count, static_cast<uint32_t>(m_points.size()));
    const double xMin = m_series->xMin, xMax = m_series->xMax;
    const double yMin = m_series->yMin, yMax = m_series->yMax;
    const int width = m_rect.width, height = std::max(m_rect.height - 1, 0);
    const int left = m_rect.x, bottom = m_rect.y + m_rect.height - 1;
    wxPoint* out = m_points.data();
    for (uint32_t i = 0; i < mapped; ++i) {
        const mv::DoubleValuePair& point = first[i];
        out[i] = wxPoint(left + Offset(point.x, xMin, xMax, width), bottom - Offset(point.y, yMin, yMax, height));
    }
    m_count = mapped;
    return true;
}

XYGraphControl::XYGraphControl(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name) {
    Create(parent, id, label, position, size, style, name);
}

bool XYGraphControl::Create(wxWindow* parent, wxWindowID, const wxString& label, const wxPoint& position,
                            const wxSize& size, long style, const wxString& name) {
    if (!CreatePainted(parent, position, size, style, name))
        return false;
    SetLabel(label);
    return true;
}

void XYGraphControl::ClearSeries() {
    ForgetCurves();
    for (XYGraphSeries& s : m_series)
        s.points.Clear();
}

void XYGraphControl::ReserveSeries(unsigned n) {
    ForgetCurves();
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
    ForgetCurves();
    m_series[index].xMin = min;
    m_series[index].xMax = max;
}

void XYGraphControl::SetSeriesYRange(unsigned index, double min, double max) {
    if (index >= kSeriesCount)
        return;
    ForgetCurves();
    m_series[index].yMin = min;
    m_series[index].yMax = max;
}

void XYGraphControl::SetSeriesColour(unsigned index, const wxColour& colour) {
    if (index < kSeriesCount && m_series[index].colour != colour) {
        ForgetCurves();
        m_series[index].colour = colour;
    }
}

void XYGraphControl::SetSeriesLineWidth(unsigned index, int width) {
    if (index < kSeriesCount) {
        ForgetCurves();
        m_series[index].lineWidth = width;
    }
}

void XYGraphControl::AddPoint(unsigned index, double x, double y) {
    if (index < kSeriesCount) {
        ForgetCurves();
        m_series[index].points.Append(x, y);
    }
}

// Frame and grid change only with the size and the colours: they are drawn
// once into an image, onto which every paint writes the curves.
const wxImage& XYGraphControl::GetBackground(const wxSize& size) {
    const BackgroundKey key{size, GetBackgroundColour(), m_axisColour, m_gridColour, m_gridDivisions};
    if (m_background.IsOk() && key == m_backgroundKey)
        return m_background;
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetPen(wxPen(m_axisColour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(key.background, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(wxRect(size));
        wxRect r(size);
        r.Inflate(-5, -5);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        if (m_gridDivisions > 0) {
            dc.SetPen(wxPen(m_gridColour, 1, wxPENSTYLE_SOLID));
            DrawGridLines(dc, r, m_gridDivisions, m_gridDivisions);
        }
    }
    m_background = bitmap.ConvertToImage();
    m_backgroundKey = key;
    return m_background;
}

wxRect XYGraphControl::OnPaint(wxDC& dc) {
    dc.SetFont(GetFont());
    const wxRect client(GetClientAreaOrigin(), GetClientSize());
    wxRect r = client;
    r.Inflate(-5, -5);
    wxRect plot = r;
    DeflateRect(plot, 0, 0, 1, 1);
    if (client.IsEmpty())
        return plot;

    DrawCurves(client, r, plot);
    // Straight into the graphics context where the DC has one: that saves
    // the detour through a toolkit bitmap. The picture is made again only
    // with the curves.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        if (m_picture.IsNull() || m_pictureRenderer != gc->GetRenderer()) {
            m_picture = gc->CreateBitmapFromImage(m_canvas);
            m_pictureRenderer = gc->GetRenderer();
        }
        gc->DrawBitmap(m_picture, client.x, client.y, client.width, client.height);
    } else {
        dc.DrawBitmap(wxBitmap(m_canvas), client.x, client.y);
    }

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetClippingRegion(r);
    if (m_showEndMarker)
        for (const EndPoint& end : m_endPoints) {
            const XYGraphSeries& series = m_series[end.series];
            dc.SetPen(wxPen(series.colour, series.lineWidth, wxPENSTYLE_SOLID));
            DrawCrossMarker(dc, end.at + client.GetTopLeft());
        }
    return plot;
}

// The curves go into a copy of the background in image coordinates,
// clipped to the grid's rectangle; a repaint of unchanged series in an
// unchanged window finds them there. The cross markers are drawn onto the
// DC afterwards, at the series' last points kept with them.
void XYGraphControl::DrawCurves(const wxRect& client, const wxRect& r, const wxRect& plot) {
    const wxImage& background = GetBackground(client.GetSize());
    if (m_curvesValid && m_curvesKey == m_backgroundKey && m_curvesClient == client && m_canvas.IsOk())
        return;
    if (!m_canvas.IsOk() || m_canvas.GetSize() != background.GetSize())
        m_canvas = background.Copy();
    else
        std::copy(background.GetData(), background.GetData() + size_t(client.width) * client.height * 3,
                  m_canvas.GetData());
    wxRect clip = r;
    clip.Offset(-client.x, -client.y);
    wxRect imagePlot = plot;
    imagePlot.Offset(-client.x, -client.y);
    PolylineRaster raster(m_canvas, clip);

    m_endPoints.clear();
    // One array for every series, sized by the first one's capacity.
    PolygonEvaluator evaluator(m_series[0].points.GetCapacity());
    evaluator.SetRect(imagePlot);
    for (unsigned s = 0; s < kSeriesCount; ++s) {
        const XYGraphSeries& series = m_series[s];
        evaluator.SetSeries(&series);
        if (!evaluator.Evaluate(series.points) || evaluator.GetCount() < 1)
            continue;
        raster.DrawPolyline(evaluator.GetPoints(), evaluator.GetCount(), series.colour, series.lineWidth);
        m_endPoints.push_back({evaluator.GetLastPoint(), s});
    }
    m_curvesValid = true;
    m_curvesKey = m_backgroundKey;
    m_curvesClient = client;
    m_picture = wxGraphicsBitmap();
    m_pictureRenderer = nullptr;
}

void XYGraphControl::OnPaintEvent(wxPaintEvent&) {
    // Frame, grid and curves reach the window as one picture; only the end
    // markers are drawn onto it.
    wxPaintDC dc(this);
    OnPaint(dc);
}

void XYGraphControl::OnSize(wxSizeEvent&) { Refresh(true); }

}  // namespace mvx
