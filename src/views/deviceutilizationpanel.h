#pragma once

// The drive's operating-time counters per load class and per temperature
// class: two read-only tables ("Tabular") and one of six counter series,
// chosen by the user, as a pie or a bar chart ("Graphically"). The panel
// reads the counters when it is built and follows the document whenever a
// block of them arrives.

#include "documents/commandids.h"
#include "gui/piechart.h"

#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <array>
#include <cstdint>
#include <vector>

class InverterDocument;
class wxBarChartCtrl;
class wxChartsCategoricalData;
class wxChoice;
class wxGrid;
class wxNotebook;
class wxRadioBox;

class DeviceUtilizationPanel : public wxPanel {
public:
    static constexpr size_t kSeriesCount = 6;

    DeviceUtilizationPanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");
    ~DeviceUtilizationPanel() override;

    // Leaves the old document's notifications and keeps the new one (may be
    // null), whose block notifications it then follows; requests nothing.
    virtual void SetDocument(InverterDocument* document);

    InverterDocument* GetDocument() const { return m_document.get(); }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxGrid* GetTemperatureGrid() const { return m_temperatureGrid; }
    wxGrid* GetUtilizationGrid() const { return m_utilizationGrid; }
    wxChoice* GetChartChoice() const { return m_chartChoice; }
    wxRadioBox* GetChartType() const { return m_chartType; }
    wxPieChartCtrl* GetPieChart() const { return m_pieChart; }
    wxBarChartCtrl* GetBarChart(size_t i) const { return i < kSeriesCount ? m_barCharts[i] : nullptr; }
    const wxPieChartData::Ptr& GetPieData() const { return m_pieData; }
    const std::vector<wxChartSliceData>& GetSeries(size_t i) const { return m_series[i]; }

    static wxColour SliceColour(size_t k);

private:
    void CreateControls();
    void FillTemperatureTable();
    void GrowColumnsToTexts(wxGrid* grid);
    void FillUtilizationTable();
    void BuildTemperatureSeries();
    void BuildUtilizationSeries();
    void UpdateBarCharts();
    wxChartsCategoricalData BarDataOf(size_t series) const;
    void PostChoiceEvent();
    void UpdateChartVisibility();
    void OnParameterChanged(wxCommandEvent& event);
    void OnChartSelection(wxCommandEvent& event);
    void OnChartType(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    wxWeakRef<InverterDocument> m_document;
    wxNotebook* m_notebook = nullptr;
    wxGrid* m_temperatureGrid = nullptr;
    wxGrid* m_utilizationGrid = nullptr;
    wxChoice* m_chartChoice = nullptr;
    wxRadioBox* m_chartType = nullptr;
    wxPieChartCtrl* m_pieChart = nullptr;
    std::array<wxBarChartCtrl*, kSeriesCount> m_barCharts{};
    wxPieChartData::Ptr m_pieData;
    std::array<std::vector<wxChartSliceData>, kSeriesCount> m_series;

    wxDECLARE_ABSTRACT_CLASS(DeviceUtilizationPanel);
};
