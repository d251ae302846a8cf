#pragma once

// A pie chart: slices of a value, a colour and a label, drawn clockwise
// from twelve o'clock with anti-aliased edges. The data are shared: the
// chart observes them and redraws whenever their slices change. Labels sit
// beside the pie, left or right of it by the slice's side, stacked so that
// no two of them overlap. The drawn picture is kept until the data, the
// size or the colours change, so that a repaint only copies it.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/string.h>
#include <wx/window.h>

#include <memory>
#include <vector>

class wxDC;
class wxGraphicsContext;

class wxChartSliceData {
public:
    wxChartSliceData() = default;
    wxChartSliceData(double value, const wxColour& colour, const wxString& label)
        : m_value(value), m_colour(colour), m_label(label) {}
    double GetValue() const { return m_value; }
    const wxColour& GetColor() const { return m_colour; }
    const wxString& GetLabel() const { return m_label; }

private:
    double m_value = 0.0;
    wxColour m_colour;
    wxString m_label;
};

class wxPieChartData {
public:
    using Ptr = std::shared_ptr<wxPieChartData>;
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnPieDataChanged() = 0;
    };

    static Ptr Make() { return std::make_shared<wxPieChartData>(); }

    void AppendSlice(const wxChartSliceData& slice);
    // All slices replaced at once: the observers redraw once.
    void SetSlices(const std::vector<wxChartSliceData>& slices);
    const std::vector<wxChartSliceData>& GetSlices() const { return m_slices; }

    void AddObserver(Observer* observer);
    void RemoveObserver(Observer* observer);

private:
    void Notify();

    std::vector<wxChartSliceData> m_slices;
    std::vector<Observer*> m_observers;
};

class wxPieChartCtrl : public wxWindow, public wxPieChartData::Observer {
public:
    // Where a slice lies: angles in degrees, clockwise from twelve o'clock.
    struct SliceGeometry {
        double startAngle;
        double endAngle;
    };
    struct Layout {
        wxPoint2DDouble centre;
        double radius = 0;
        std::vector<SliceGeometry> slices;  // one per slice, also for empty ones
        std::vector<wxRect> labels;         // one per slice; empty for an unlabelled one
    };

    wxPieChartCtrl(wxWindow* parent, wxWindowID id, wxPieChartData::Ptr data, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);
    ~wxPieChartCtrl() override;

    const wxPieChartData::Ptr& GetData() const { return m_data; }
    void OnPieDataChanged() override;

    // The geometry for a drawing of this size, text measured on `dc`.
    static Layout ComputeLayout(const std::vector<wxChartSliceData>& slices, const wxSize& size, wxDC& dc);
    // Paints the chart on any device context (a memory bitmap in tests).
    static void Draw(const std::vector<wxChartSliceData>& slices, wxDC& dc, const wxSize& size,
                     const wxColour& background, const wxColour& text);

    // How many times the chart has drawn its picture anew (not counting
    // the repaints that copied it).
    unsigned GetPictureDraws() const { return m_pictureDraws; }

private:
    void OnPaint(wxPaintEvent& event);

    wxPieChartData::Ptr m_data;
    wxBitmap m_picture;
    bool m_pictureValid = false;
    wxColour m_pictureBackground;
    wxColour m_pictureText;
    wxFont m_pictureFont;
    unsigned m_pictureDraws = 0;
};
