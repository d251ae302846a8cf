#pragma once

// A bar chart of categories with one named data set: a bar per category on
// a value axis from 0, anti-aliased. Category labels wrap at their words
// onto up to three lines under their bar and are shortened only past that,
// and value ticks are spaced by the text height, so that no label
// overlaps its neighbour. The drawn picture is kept until the data, the
// size or the colours change, so that a repaint only copies it.

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>
#include <wx/window.h>

#include <memory>
#include <vector>

class wxDC;

class wxChartsDoubleDataset {
public:
    using ptr = std::shared_ptr<wxChartsDoubleDataset>;
    // The unit, when the values have one, follows each value tick.
    wxChartsDoubleDataset(const wxString& name, const std::vector<double>& data, const wxString& unit = wxString())
        : m_name(name), m_data(data), m_unit(unit) {}
    const wxString& GetName() const { return m_name; }
    const std::vector<double>& GetData() const { return m_data; }
    const wxString& GetUnit() const { return m_unit; }

private:
    wxString m_name;
    std::vector<double> m_data;
    wxString m_unit;
};

class wxChartsCategoricalData {
public:
    using ptr = std::shared_ptr<wxChartsCategoricalData>;
    explicit wxChartsCategoricalData(const std::vector<wxString>& labels) : m_labels(labels) {}
    void AddDataset(wxChartsDoubleDataset::ptr dataset) { m_datasets.push_back(std::move(dataset)); }
    const std::vector<wxString>& GetCategories() const { return m_labels; }
    const std::vector<wxChartsDoubleDataset::ptr>& GetDatasets() const { return m_datasets; }

private:
    std::vector<wxString> m_labels;
    std::vector<wxChartsDoubleDataset::ptr> m_datasets;
};

class wxBarChartCtrl : public wxWindow {
public:
    static const wxColour kBarColour;

    struct Layout {
        wxRect plot;                     // the area of the bars
        double axisMax = 1;              // the value at the top of the plot
        std::vector<double> ticks;       // values of the labelled ticks
        std::vector<wxRect> bars;        // one per category (height 0 for 0 or less)
        std::vector<wxString> labels;    // the category labels as drawn, lines parted by '\n'
        std::vector<wxRect> labelRects;  // where they are drawn
    };

    wxBarChartCtrl(wxWindow* parent, wxWindowID id, const wxChartsCategoricalData& data,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // New values (and labels): the chart redraws.
    void SetData(const wxChartsCategoricalData& data);
    const wxChartsCategoricalData& GetData() const { return m_data; }

    // The values shown: those of the first data set, one per category.
    static std::vector<double> ValuesOf(const wxChartsCategoricalData& data);
    static Layout ComputeLayout(const wxChartsCategoricalData& data, const wxSize& size, wxDC& dc);
    // A value tick as the user reads numbers: the locale's decimal and
    // thousands separators, as many decimals as the step needs, never an
    // exponent, and the data set's unit behind it; seconds as the time
    // "h:mm:ss" that the tables show.
    static wxString TickText(double value, double step, const wxString& unit);
    static void Draw(const wxChartsCategoricalData& data, wxDC& dc, const wxSize& size, const wxColour& background,
                     const wxColour& text);

    // How many times the chart has drawn its picture anew (not counting
    // the repaints that copied it).
    unsigned GetPictureDraws() const { return m_pictureDraws; }

private:
    void OnPaint(wxPaintEvent& event);

    wxChartsCategoricalData m_data;
    wxBitmap m_picture;
    bool m_pictureValid = false;
    wxColour m_pictureBackground;
    wxColour m_pictureText;
    wxFont m_pictureFont;
    unsigned m_pictureDraws = 0;
};
