#pragma once

// A line chart of up to four series of (x, y) points, each with its own
// ranges, colour and line width, over a frame and an optional square grid.
// It draws whatever points it holds; the caller fills the series, sets the
// ranges and refreshes. A full series drops its oldest point, so a series
// is a sliding window over the latest values.

#include "core/pointlist.h"

#include "gui/paintedwindow.h"

#include <wx/colour.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <vector>

class wxDC;

namespace mvx {

struct XYGraphSeries {
    mv::PointList points;
    wxColour colour = *wxBLACK;
    int lineWidth = 1;
    double xMin = -1.0, xMax = 1.0;
    double yMin = -1.0, yMax = 1.0;
};

// Maps the points of one series into a plot rectangle: x grows to the
// right over the rectangle's width, y upward from its last row to its
// first. Holds at most `capacity` points; later ones are skipped.
class PolygonEvaluator : public mv::DoubleValuePairProcessor {
public:
    explicit PolygonEvaluator(uint32_t capacity) : m_points(capacity) {}

    void SetSeries(const XYGraphSeries* series) {
        m_series = series;
        m_count = 0;
    }
    void SetRect(const wxRect& rect) { m_rect = rect; }
    bool Process(uint32_t index, uint32_t count, const mv::DoubleValuePair& point) override;
    // The whole list at once, as its ForEach with this evaluator would
    // map it, without a call per point: a paint maps tens of thousands.
    bool Evaluate(const mv::PointList& points);

    uint32_t GetCount() const { return m_count; }
    const wxPoint* GetPoints() const { return m_points.data(); }
    // (0, 0) before the first point.
    wxPoint GetLastPoint() const { return m_count < 1 ? wxPoint(0, 0) : m_points[m_count - 1]; }

private:
    const XYGraphSeries* m_series = nullptr;
    uint32_t m_count = 0;
    std::vector<wxPoint> m_points;
    wxRect m_rect;
};

class XYGraphControl : public PaintedWindow {
public:
    static constexpr unsigned kSeriesCount = 4;

    XYGraphControl() = default;
    XYGraphControl(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                   const wxString& name = L"XYGraphControl");
    // The id is not used: the window takes wxID_ANY.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = L"XYGraphControl");

    // None of the setters refreshes; a series index of 4 or more is ignored.
    virtual void SetShowEndMarker(bool show) { m_showEndMarker = show; }
    virtual void ClearSeries();
    // Sets the capacity of every series; their points are dropped.
    virtual void ReserveSeries(unsigned n);
    virtual void SetAxisColour(const wxColour& colour) { m_axisColour = colour; }
    virtual void SetGridColour(const wxColour& colour) { m_gridColour = colour; }
    // 0: no grid.
    virtual void SetGridDivisions(unsigned divisions) { m_gridDivisions = divisions; }
    // The lower-left corner, then the upper-right one.
    virtual void SetSeriesRange(unsigned index, double xMin, double yMin, double xMax, double yMax);
    virtual void SetSeriesXRange(unsigned index, double min, double max);
    virtual void SetSeriesYRange(unsigned index, double min, double max);
    virtual void SetSeriesColour(unsigned index, const wxColour& colour);
    virtual void SetSeriesLineWidth(unsigned index, int width);
    virtual void AddPoint(unsigned index, double x, double y);
    // Draws frame, grid and curves; returns the plot rectangle, into which
    // derived graphs draw after calling this.
    virtual wxRect OnPaint(wxDC& dc);

    const XYGraphSeries* GetSeries(unsigned index) const { return index < kSeriesCount ? &m_series[index] : nullptr; }

private:
    struct BackgroundKey {
        wxSize size;
        wxColour background, axis, grid;
        unsigned divisions;
        bool operator==(const BackgroundKey&) const = default;
    };
    const wxImage& GetBackground(const wxSize& size);
    // Draws the curves into the canvas unless it holds them already.
    void DrawCurves(const wxRect& client, const wxRect& r, const wxRect& plot);
    // After every change of the series: the curves are drawn anew.
    void ForgetCurves() { m_curvesValid = false; }
    void OnPaintEvent(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnSize(wxSizeEvent& event);

    XYGraphSeries m_series[kSeriesCount];
    wxColour m_axisColour = *wxBLACK;
    wxColour m_gridColour = *wxLIGHT_GREY;
    unsigned m_gridDivisions = 10;
    bool m_showEndMarker = true;
    wxImage m_background;
    BackgroundKey m_backgroundKey;
    wxImage m_canvas;
    // What the canvas holds: the curves over the background of this key,
    // with the series' last points; the picture made of it for the last
    // graphics renderer drawn with.
    bool m_curvesValid = false;
    BackgroundKey m_curvesKey;
    wxRect m_curvesClient;
    struct EndPoint {
        wxPoint at;
        unsigned series;
    };
    std::vector<EndPoint> m_endPoints;
    wxGraphicsBitmap m_picture;
    wxGraphicsRenderer* m_pictureRenderer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(XYGraphControl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
