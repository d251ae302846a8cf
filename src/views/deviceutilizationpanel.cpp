/*
 * Shows the run-time counters held by the document in two tables and in pie or bar charts. The
 * constructor binds the handlers, subscribes, builds and fills the controls, and then requests the
 * counter blocks. When a subscribed block arrives, OnParameterChanged refills the matching table,
 * rebuilds its part of m_series and renews the bar data, while the pie follows through a queued
 * choice event. One series index means the same thing in kSeries, in the choice control, in
 * m_series and in m_barCharts, so their order must stay in step.
 */
#include "views/deviceutilizationpanel.h"

#include "comm/spfdatatypes.h"
#include "documents/inverterdocument.h"
#include "files/restext.h"
#include "gui/barchart.h"
#include "gui/gridcolumnwidths.h"

#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>


wxIMPLEMENT_ABSTRACT_CLASS(DeviceUtilizationPanel, wxPanel);

namespace {

const wchar_t* const kDomain = L"DeviceUtilization";
mvx::ResText PageTabular(kDomain, L"tabular", L"Tabular");
mvx::ResText PageGraphically(kDomain, L"graphically", L"Graphically");
mvx::ResText ColumnInverterCurrent(kDomain, L"col label inv a", L"Inverter current");
mvx::ResText ColumnMotorCurrent(kDomain, L"col label motor a", L"Motor current");
mvx::ResText ColumnNominalPower(kDomain, L"col label nom w", L"Nominal power");
mvx::ResText ColumnNominalFrequency(kDomain, L"col label nom hz", L"Nominal frequency");
mvx::ResText RadioTitle(kDomain, L"RadioBox titel", L"Chart type");
mvx::ResText RadioPie(kDomain, L"RadioBox pie", L"Pie Chart");
mvx::ResText RadioBar(kDomain, L"RadioBox bar", L"Bar Chart");
mvx::ResText ChoiceMotorCurrent(kDomain, L"choiceList motor a", L"Utilization related to the rated motor current");
mvx::ResText ChoiceInverterCurrent(kDomain, L"choiceList inv a", L"Utilization related to the inverter rated current");
mvx::ResText ChoiceMotorPower(kDomain, L"choiceList nom w", L"Utilization related to the rated motor power");
mvx::ResText ChoiceMotorFrequency(kDomain, L"choiceList nom hz", L"Utilization related to the rated motor frequency");
mvx::ResText ChoiceInternalTemperature(kDomain, L"choiceList internal temp",
                                       L"Utilization related to the internal temperature");
mvx::ResText ChoiceIgbtTemperature(kDomain, L"choiceList igbt temp", L"Utilization related to the IGBT temperature");

constexpr uint32_t kGroup = 30;
// The group goes into the upper 16 bits and the index into the lower ones: Id(31) is 30 * 65536 +
// 31 = 1966111. An index must therefore stay below 65536.
constexpr uint32_t Id(uint32_t index) { return kGroup << 16 | index; }
// The block ids serve for requests and notifications; the single values are read under their own
// indexes, such as 11 or 31.
constexpr uint32_t kTemperatureBlock = Id(10);
constexpr uint32_t kLoadBlock1 = Id(30);
constexpr uint32_t kLoadBlock2 = Id(50);
constexpr uint32_t kFirstTemperature = 11;
// The eight rows cover indexes 11 to 18, which the charts split into two series of
// kTemperatureSlices each, 11 to 14 and 15 to 18.
constexpr int kTemperatureRows = 8;
constexpr uint32_t kFirstLoad = 31;
constexpr int kLoadRows = 7;
constexpr int kLoadColumns = 4;
constexpr int kTemperatureSlices = 4;

// Tells where one chart series finds its labels and values. Both are runs of consecutive indexes:
// slice k uses firstLabel + k and firstValue + k.
struct SeriesSource {
    const mvx::ResText* choice;
    // Kept apart from firstValue because the four load series share the labels at 31 to 37, while
    // their values start at 31, 41, 51 and 61.
    uint32_t firstLabel;
    uint32_t firstValue;
    size_t count;
    const wchar_t* datasetName;  // fixed German names, not translated
};

// The order is fixed by its users: BuildUtilizationSeries fills entries 0 to 3 by computing their
// indexes, BuildTemperatureSeries fills 4 and 5, and the choice control lists the entries in this
// order.
const SeriesSource kSeries[DeviceUtilizationPanel::kSeriesCount] = {
    {&ChoiceMotorCurrent, 31, 31, 7, L"Motornennstrom"},
    {&ChoiceInverterCurrent, 31, 41, 7, L"Umrichternennstrom"},
    {&ChoiceMotorPower, 31, 51, 7, L"Motornennleistung"},
    {&ChoiceMotorFrequency, 31, 61, 7, L"Motornennfrequenz"},
    {&ChoiceInternalTemperature, 11, 11, 4, L"Innentemperatur"},
    {&ChoiceIgbtTemperature, 15, 15, 4, L"IGBT Temperatur"},
};

// Column c of the load table shows indexes 31 + 10 c + r; its heading names
// the series of those indexes.
const mvx::ResText* const kLoadHeadings[kLoadColumns] = {&ColumnMotorCurrent, &ColumnInverterCurrent,
                                                         &ColumnNominalPower, &ColumnNominalFrequency};

const wxColour kSliceColours[] = {{247, 70, 74},   {70, 191, 189}, {245, 242, 66}, {148, 159, 177},
                                  {77, 83, 96},    {66, 84, 245},  {245, 144, 66}};

}  // namespace

// The colours repeat after seven, so k = 7 gets the first one again. The longest series has seven
// slices and so shows no colour twice.
wxColour DeviceUtilizationPanel::SliceColour(size_t k) { return kSliceColours[k % std::size(kSliceColours)]; }

DeviceUtilizationPanel::DeviceUtilizationPanel(InverterDocument* document, wxWindow* parent, const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name), m_document(document) {
    // Both subscriptions report under this one id; the handler tells the blocks apart by the
    // event's integer.
    Bind(wxEVT_COMMAND_ENTER, &DeviceUtilizationPanel::OnParameterChanged, this, ID_UTILIZATION_NOTIFICATION);
    Bind(wxEVT_CHOICE, &DeviceUtilizationPanel::OnChartSelection, this, ID_UTILIZATION_CHOICE);
    Bind(wxEVT_RADIOBOX, &DeviceUtilizationPanel::OnChartType, this, ID_UTILIZATION_CHART_TYPE);
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &DeviceUtilizationPanel::OnPageChanged, this, ID_UTILIZATION_NOTEBOOK);
    if (document) {
        // Only these two blocks are followed. The load table and its series are refreshed as a
        // whole when kLoadBlock2 is reported, although their values span more than one block.
        document->Subscribe(this, ID_UTILIZATION_NOTIFICATION, kTemperatureBlock);
        document->Subscribe(this, ID_UTILIZATION_NOTIFICATION, kLoadBlock2);
    }
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    // The controls must exist before the Fill methods, which write to the grids without testing
    // for null.
    CreateControls();
    FillTemperatureTable();
    FillUtilizationTable();
    BuildTemperatureSeries();
    BuildUtilizationSeries();
    // Everything already shows what the document holds at this point; the requests bring newer
    // values in later. kLoadBlock2 stays behind kLoadBlock1 because its notification is the one
    // that refreshes the load values.
    if (document)
        for (uint32_t block : {kTemperatureBlock, kLoadBlock1, kLoadBlock2})
            document->ReadParameter(block);
    // Hides the charts not selected, since CreateControls leaves all seven of them visible.
    UpdateChartVisibility();
}

// The document is held by a weak reference, so if it has been destroyed first GetDocument gives
// null and there is nothing to unsubscribe from.
DeviceUtilizationPanel::~DeviceUtilizationPanel() {
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
}

// Moves the subscriptions from the old document to the new one. Tables and charts are not refilled
// here: they keep their contents until a notification of the new document arrives.
void DeviceUtilizationPanel::SetDocument(InverterDocument* document) {
    // This has to come before m_document is overwritten, as the old document could not be reached
    // afterwards.
    if (InverterDocument* old = GetDocument())
        old->Unsubscribe(this);
    m_document = document;
    // A new document's blocks reach the panel as the old one's did.
    if (document) {
        document->Subscribe(this, ID_UTILIZATION_NOTIFICATION, kTemperatureBlock);
        document->Subscribe(this, ID_UTILIZATION_NOTIFICATION, kLoadBlock2);
    }
}

// Builds both notebook pages and seeds the pie. It works without a document too: labels are then
// empty and values 0. The row labels are read only here, so a later change of document leaves them
// as they are.
void DeviceUtilizationPanel::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(this, ID_UTILIZATION_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    sizer->Add(m_notebook, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    InverterDocument* document = GetDocument();
    auto label = [document](uint32_t index) {
        return document ? document->GetParameterString(Id(index), L"label", wxString()) : wxString();
    };

    // The tables grow to their texts: where the window has no room for
    // them, the page scrolls.
    auto* tabular = new wxScrolledWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    // A scrolled window does not scroll until it has a scroll rate.
    tabular->SetScrollRate(10, 10);
    auto* tabularSizer = new wxBoxSizer(wxVERTICAL);
    m_temperatureGrid =
        new wxGrid(tabular, ID_UTILIZATION_TEMPERATURE_GRID, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    m_temperatureGrid->CreateGrid(kTemperatureRows, 1);
    m_temperatureGrid->EnableEditing(false);
    // The single column needs no heading, so the label row is given no height.
    m_temperatureGrid->SetColLabelSize(0);
    for (int k = 0; k < kTemperatureRows; ++k)
        m_temperatureGrid->SetRowLabelValue(k, label(kFirstTemperature + k));
    // Sized after the labels are set, because the width is taken from their texts.
    m_temperatureGrid->SetRowLabelSize(wxGRID_AUTOSIZE);
    m_utilizationGrid =
        new wxGrid(tabular, ID_UTILIZATION_LOAD_GRID, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    m_utilizationGrid->CreateGrid(kLoadRows, kLoadColumns);
    m_utilizationGrid->EnableEditing(false);
    for (int c = 0; c < kLoadColumns; ++c) {
        m_utilizationGrid->SetColLabelValue(c, kLoadHeadings[c]->GetText());
        m_utilizationGrid->AutoSizeColLabelSize(c);
    }
    for (int r = 0; r < kLoadRows; ++r)
        m_utilizationGrid->SetRowLabelValue(r, label(kFirstLoad + r));
    m_utilizationGrid->SetRowLabelSize(wxGRID_AUTOSIZE);
    tabularSizer->AddSpacer(20);
    tabularSizer->Add(m_temperatureGrid, 0, wxLEFT | wxRIGHT, 10);
    tabularSizer->AddSpacer(20);
    tabularSizer->Add(m_utilizationGrid, 0, wxLEFT | wxRIGHT, 10);
    tabular->SetSizer(tabularSizer);
    m_notebook->AddPage(tabular, PageTabular.GetText(), false);

    auto* graphic = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                                "panel");
    auto* graphicSizer = new wxBoxSizer(wxVERTICAL);
    wxArrayString choices;
    // Adding the texts in kSeries order makes the selected position usable directly as a series
    // index.
    for (const SeriesSource& source : kSeries)
        choices.Add(source.choice->GetText());
    m_chartChoice = new wxChoice(graphic, ID_UTILIZATION_CHOICE, wxDefaultPosition, wxDefaultSize, choices, 0,
                                 wxDefaultValidator, "choice");
    m_chartChoice->SetSelection(0);
    const wxString types[] = {RadioPie.GetText(), RadioBar.GetText()};
    m_chartType = new wxRadioBox(graphic, ID_UTILIZATION_CHART_TYPE, RadioTitle.GetText(), wxDefaultPosition,
                                 wxDefaultSize, 2, types, 1, wxRA_SPECIFY_ROWS, wxDefaultValidator, "radioBox");
    // Position 0 is the pie and 1 the bars; UpdateChartVisibility tests for that 0.
    m_chartType->SetSelection(0);
    graphicSizer->AddSpacer(20);
    graphicSizer->Add(m_chartChoice, 0, wxLEFT | wxRIGHT, 10);
    graphicSizer->AddSpacer(20);
    graphicSizer->Add(m_chartType, 0, wxLEFT | wxRIGHT, 10);
    graphicSizer->AddSpacer(20);

    // The pie starts with series 0 as the document holds it now.
    m_series[0].clear();
    for (size_t k = 0; k < kSeries[0].count; ++k) {
        const uint32_t index = kSeries[0].firstValue + static_cast<uint32_t>(k);
        const double value = document ? document->GetParameterUInt(Id(index), L"value", 0) : 0.0;
        m_series[0].emplace_back(value, SliceColour(k), label(kSeries[0].firstLabel + static_cast<uint32_t>(k)));
    }
    // The control and the panel share this data object, so OnChartSelection can change the pie by
    // replacing the slices in it.
    m_pieData = wxPieChartData::Make();
    for (const wxChartSliceData& slice : m_series[0])
        m_pieData->AppendSlice(slice);
    m_pieChart = new wxPieChartCtrl(graphic, wxID_ANY, m_pieData, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    graphicSizer->Add(m_pieChart, 1, wxEXPAND);
    // One bar chart is made per series and all share the page's sizer. Hidden windows take no room
    // in a sizer, so the chart shown gets the whole area.
    for (size_t i = 0; i < kSeriesCount; ++i) {
        m_barCharts[i] = new wxBarChartCtrl(graphic, wxID_ANY, BarDataOf(i), wxDefaultPosition, wxDefaultSize, 0);
        graphicSizer->Add(m_barCharts[i], 1, wxEXPAND);
    }
    graphic->SetSizer(graphicSizer);
    m_notebook->AddPage(graphic, PageGraphically.GetText(), false);

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    Layout();
}

// Collects labels, values and unit of one series for its bar chart. The values are read from the
// document as doubles and not taken from m_series, whose pie values are read as unsigned integers.
// For series 2 and k = 3 the label comes from index 34 and the value from 54. Without a document
// the chart still gets its full number of bars, all 0 and unlabelled.
wxChartsCategoricalData DeviceUtilizationPanel::BarDataOf(size_t series) const {
    InverterDocument* document = GetDocument();
    const SeriesSource& source = kSeries[series];
    std::vector<wxString> labels;
    std::vector<double> values;
    for (size_t k = 0; k < source.count; ++k) {
        const uint32_t offset = static_cast<uint32_t>(k);
        labels.push_back(document ? document->GetParameterString(Id(source.firstLabel + offset), L"label", wxString())
                                  : wxString());
        values.push_back(document ? document->GetParameterDouble(Id(source.firstValue + offset), L"value", 0.0) : 0.0);
    }
    wxChartsCategoricalData data(labels);
    // The value axis carries the unit of the series' values, when they have one.
    const wxString unit = document ? document->GetDisplayUnit(Id(source.firstValue), L"value") : wxString();
    data.AddDataset(std::make_shared<wxChartsDoubleDataset>(source.datasetName, values, unit));
    return data;
}

// Renews the hidden charts as well, so that switching between series or chart types only has to
// show and hide windows.
void DeviceUtilizationPanel::UpdateBarCharts() {
    for (size_t i = 0; i < kSeriesCount; ++i)
        if (m_barCharts[i])
            m_barCharts[i]->SetData(BarDataOf(i));
}

void DeviceUtilizationPanel::FillTemperatureTable() {
    InverterDocument* document = GetDocument();
    for (int k = 0; k < kTemperatureRows; ++k) {
        // Row k shows index 11 + k, so row 3 reads index 14. The value is taken as seconds and
        // formatted as a run time, with 0 when there is no document.
        const uint32_t seconds = document ? document->GetParameterUInt(Id(kFirstTemperature + k), L"value", 0) : 0;
        m_temperatureGrid->SetCellValue(k, 0, SPF::FormatRunTime(seconds));
    }
    GrowColumnsToTexts(m_temperatureGrid);
}

// A run time grows with the drive's hours: the columns follow, and the
// page scrolls once the tables are wider than the window.
void DeviceUtilizationPanel::GrowColumnsToTexts(wxGrid* grid) {
    // A false result ends the method before the page is laid out again.
    if (!mvx::GrowGridColumnsToTexts(grid))
        return;
    if (wxWindow* page = grid->GetParent()) {
        // Layout places the grids at their new sizes; FitInside then recomputes the scrollable
        // area from the sizer. Without the second call the scroll range would keep its old extent.
        page->Layout();
        page->FitInside();
    }
}

void DeviceUtilizationPanel::FillUtilizationTable() {
    InverterDocument* document = GetDocument();
    for (int c = 0; c < kLoadColumns; ++c)
        for (int r = 0; r < m_utilizationGrid->GetNumberRows(); ++r) {
            // Columns lie ten indexes apart: column 2, row 3 reads 31 + 20 + 3 = 54.
            const uint32_t id = Id(kFirstLoad + 10 * c + r);
            const uint32_t seconds = document ? document->GetParameterUInt(id, L"value", 0) : 0;
            m_utilizationGrid->SetCellValue(r, c, SPF::FormatRunTime(seconds));
        }
    GrowColumnsToTexts(m_utilizationGrid);
}

// Rebuilds the slices of the two temperature series from the document. The pie itself is untouched
// until the event posted at the end is handled.
void DeviceUtilizationPanel::BuildTemperatureSeries() {
    InverterDocument* document = GetDocument();
    // Positions of the two temperature entries in kSeries; they must change together with that
    // table.
    for (size_t s : {size_t{4}, size_t{5}}) {
        m_series[s].clear();
        for (int k = 0; k < kTemperatureSlices; ++k) {
            // Series 4 covers indexes 11 to 14 and series 5 covers 15 to 18.
            const uint32_t id = Id(kSeries[s].firstValue + k);
            const double value = document ? document->GetParameterUInt(id, L"value", 0) : 0.0;
            const wxString label = document ? document->GetParameterString(id, L"label", wxString()) : wxString();
            m_series[s].emplace_back(value, SliceColour(k), label);
        }
    }
    PostChoiceEvent();
}

// Rebuilds the slices of the four load series, the first four entries of kSeries, and then has the
// pie refreshed in the same way as for the temperatures.
void DeviceUtilizationPanel::BuildUtilizationSeries() {
    InverterDocument* document = GetDocument();
    for (size_t s = 0; s < 4; ++s) {
        m_series[s].clear();
        for (int k = 0; k < kLoadRows; ++k) {
            // The value index is computed and not taken from kSeries, so both must agree: series
            // 3, slice 6 reads 31 + 30 + 6 = 67.
            const double value =
                document ? document->GetParameterUInt(Id(kFirstLoad + 10 * static_cast<uint32_t>(s) + k), L"value", 0)
                         : 0.0;
            // The label index leaves out s because all four series name the same load classes.
            const wxString label =
                document ? document->GetParameterString(Id(kFirstLoad + k), L"label", wxString()) : wxString();
            m_series[s].emplace_back(value, SliceColour(k), label);
        }
    }
    PostChoiceEvent();
}

// Sends the panel the event a user's choice would cause, so that OnChartSelection serves both
// cases. Posting it more than once does no harm, since the handler looks at the control's current
// selection and not at the event.
void DeviceUtilizationPanel::PostChoiceEvent() {
    // Queued: the pie follows on a later turn of the event loop, after the
    // tables.
    wxCommandEvent event(wxEVT_CHOICE, ID_UTILIZATION_CHOICE);
    event.SetEventObject(this);
    wxPostEvent(this, event);
}

void DeviceUtilizationPanel::OnChartSelection(wxCommandEvent&) {
    if (!m_chartChoice)
        return;
    const int selection = m_chartChoice->GetSelection();
    // With nothing selected the control reports -1, and the pie then keeps its slices.
    if (selection >= 0 && static_cast<size_t>(selection) < kSeriesCount)
        m_pieData->SetSlices(m_series[static_cast<size_t>(selection)]);
    // Needed for the bars, where a new selection means another chart window has to be shown.
    UpdateChartVisibility();
}

// Shows exactly one chart according to the chart type and, for bars, the selected series.
// Selection 2 with bars shows m_barCharts[2] and hides the pie and the other five.
void DeviceUtilizationPanel::UpdateChartVisibility() {
    // The page-change handler is bound before the controls are built, and the first page is added
    // before the charts are made, so a call may find none.
    if (!m_pieChart || !m_barCharts[0])
        return;
    if (m_chartType->GetSelection() == 0) {
        m_pieChart->Show();
        for (wxBarChartCtrl* bar : m_barCharts)
            bar->Hide();
    } else {
        m_pieChart->Hide();
        const int selection = m_chartChoice->GetSelection();
        if (selection >= 0 && static_cast<size_t>(selection) < kSeriesCount)
            for (size_t i = 0; i < kSeriesCount; ++i)
                m_barCharts[i]->Show(i == static_cast<size_t>(selection));
    }
    // Showing and hiding does not share out the space again, so the page's sizer has to run
    // afterwards.
    if (wxWindow* page = m_pieChart->GetParent())
        page->Layout();
}

// Handles the document's notifications; the event's integer carries the id of the block that
// arrived. The table is filled at once and the series is rebuilt next, which queues the pie's
// refresh. Other ids are ignored.
void DeviceUtilizationPanel::OnParameterChanged(wxCommandEvent& event) {
    // A notification queued before the document was taken away finds none.
    if (!GetDocument())
        return;
    switch (static_cast<uint32_t>(event.GetInt())) {
    case kTemperatureBlock:
        FillTemperatureTable();
        BuildTemperatureSeries();
        // This renews all six bar charts, not just the two temperature ones.
        UpdateBarCharts();
        break;
    case kLoadBlock2:
        FillUtilizationTable();
        BuildUtilizationSeries();
        UpdateBarCharts();
        break;
    default:
        break;
    }
}

// The series data does not depend on the chart type, so changing which window is visible is
// enough.
void DeviceUtilizationPanel::OnChartType(wxCommandEvent&) { UpdateChartVisibility(); }

void DeviceUtilizationPanel::OnPageChanged(wxBookCtrlEvent& event) {
    // Skip lets the notebook's own and other handlers see the page change too.
    event.Skip();
    UpdateChartVisibility();
}
