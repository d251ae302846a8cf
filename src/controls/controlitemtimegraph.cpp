/*
 * Plots up to four document parameters over a sliding time window, with optional dashed mean
 * lines, and writes the means back to the document. RequestSeriesValues asks for the series and
 * then for a batch-end parameter, whose change notification leads to Sample. That takes the points
 * at once or after a short delay through SampleNow, which moves the window and renews the means
 * before the graph is repainted. Pausing, by a control parameter or the context menu, holds back
 * both requests and samples.
 */
#include "controls/controlitemtimegraph.h"

#include "core/clocaleguard.h"
#include "documents/inverterdocument.h"
#include "gui/popupmenu.h"
#include "gui/textwrapper.h"
#include "texts/apptexts.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Air between the note and the plot's sides.
constexpr int kNoteMargin = 4;

}  // namespace

namespace timegraphtext {
mvx::ResTextMenu Pause(L"TimeGraph", L"Pause", L"&Pause");
mvx::ResTextMenu PauseHelp(L"TimeGraph", L"Pause.help", L"Pause sampling");
mvx::ResText Paused(L"TimeGraph", L"Paused", L"Paused");
mvx::ResText PausedByMenu(L"TimeGraph", L"Paused.menu", L"Paused: untick Pause in the context menu to start");
}  // namespace timegraphtext

wxIMPLEMENT_DYNAMIC_CLASS(XYGraphWithMeanValue, mvx::XYGraphControl);
wxIMPLEMENT_DYNAMIC_CLASS(ControlItemTimeGraph, ControlItem);

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A steady clock does not jump when the system time is set, so the time axis cannot run backwards.
wxLongLong SteadyMilliseconds() {
    using namespace std::chrono;
    return wxLongLong(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A pixel coordinate from a double that may lie far outside the window:
// the cast of a value beyond int's range would be undefined.
int ToPixel(double value) { return static_cast<int>(std::trunc(std::clamp(value, -1e6, 1e6))); }

}  // namespace

// --- the graph

XYGraphWithMeanValue::XYGraphWithMeanValue(wxWindow* parent, const wxString& label, const wxPoint& pos,
                                           const wxSize& size, long style, const wxString& name)
    : mvx::XYGraphControl(parent, wxID_ANY, label, pos, size, style, name) {}

void XYGraphWithMeanValue::EnableMeanValue(unsigned series) {
    if (series < kSeriesCount)
        m_meanEnabled[series] = true;
}

// Holds point indexes, not times; the mean itself is computed afresh from them in GetMeanValue.
void XYGraphWithMeanValue::SetMeanRange(unsigned series, uint32_t first, uint32_t last) {
    if (series >= kSeriesCount)
        return;
    m_meanFirst[series] = first;
    m_meanLast[series] = last;
}

// An unknown series gives NaN whatever def is; def is handed on to the point list for the known
// ones.
double XYGraphWithMeanValue::GetMeanValue(unsigned series, double def) const {
    if (series >= kSeriesCount)
        return kNaN;
    return GetSeries(series)->points.GetMeanY(m_meanFirst[series], m_meanLast[series], def);
}

// Gives def for an index without a point. SampleNow passes NaN, which ends its search at the end
// of the curve.
double XYGraphWithMeanValue::GetFirstSeriesX(uint32_t index, double def) const {
    double x = 0.0;
    double y = 0.0;
    return GetSeries(0)->points.GetXY(index, x, y) ? x : def;
}

void XYGraphWithMeanValue::SetNote(const wxString& note) {
    // The same note again would cost a needless repaint.
    if (note == m_note)
        return;
    m_note = note;
    Refresh(true);
}

namespace {

// Gathers the wrapped lines instead of drawing them, because OnPaint needs their number before it
// can centre the block.
class LineCollector : public mvx::TextWrapper {
public:
    std::vector<wxString> lines;

protected:
    void OnOutputLine(const wxString& line) override { lines.push_back(line); }
};

}  // namespace

// A German note is wider than a small plot: in one line its ends were cut
// off at both sides.
std::vector<wxString> XYGraphWithMeanValue::GetNoteLines(int width) const {
    LineCollector collector;
    // Wrap wants a non-const window, hence the cast. A plot narrower than both margins gives a
    // negative width, which is raised to 0: 5 pixels less 8 would be -3.
    collector.Wrap(const_cast<XYGraphWithMeanValue*>(this), m_note, std::max(width, 0));
    return collector.lines;
}

wxRect XYGraphWithMeanValue::OnPaint(wxDC& dc) {
    // The base draws first and returns the plot area, on which the note and the mean lines are
    // then placed.
    const wxRect plot = mvx::XYGraphControl::OnPaint(dc);
    if (!m_note.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const std::vector<wxString> lines = GetNoteLines(plot.GetWidth() - 2 * kNoteMargin);
        const int lineHeight = dc.GetCharHeight();
        // Centres the whole block: in a plot 100 high from top 0, two lines of 16 start at 34.
        int y = plot.GetTop() + (plot.GetHeight() - lineHeight * static_cast<int>(lines.size())) / 2;
        dc.SetClippingRegion(plot);
        for (const wxString& line : lines) {
            dc.DrawText(line, plot.GetLeft() + (plot.GetWidth() - dc.GetTextExtent(line).GetWidth()) / 2, y);
            y += lineHeight;
        }
        dc.DestroyClippingRegion();
    }
    for (unsigned i = 0; i < kSeriesCount; ++i) {
        if (!m_meanEnabled[i])
            continue;
        const double mean = GetMeanValue(i, kNaN);
        const mvx::XYGraphSeries& s = *GetSeries(i);
        // An empty range has no scale to draw the line on.
        if (std::isnan(mean) || !(s.yMax != s.yMin) || !(s.xMax != s.xMin))
            continue;
        wxPen pen(s.colour, s.lineWidth, wxPENSTYLE_SOLID);
        pen.SetStyle(wxPENSTYLE_SHORT_DASH);
        dc.SetPen(pen);
        // The line ends at the newest point, not at the plot's right side, so it grows with the
        // curve while the window fills.
        const double maxX = s.points.GetMaxX(0.0);
        // Pixels count downwards, so the value is taken off the bottom row: with top 0, height 100
        // and a range of 0 to 50, a mean of 25 lies at 99 - 50 = 49.
        const int y = ToPixel(plot.GetTop() + plot.GetHeight() - 1 -
                              (mean - s.yMin) * plot.GetHeight() / (s.yMax - s.yMin));
        const int x2 = ToPixel(plot.GetLeft() + (maxX - s.xMin) * plot.GetWidth() / (s.xMax - s.xMin));
        dc.SetClippingRegion(plot);
        dc.DrawLine(plot.GetLeft(), y, x2, y);
        dc.DestroyClippingRegion();
    }
    return plot;
}

// --- the item

ControlItemTimeGraph::ControlItemTimeGraph(const PropertyMap& attributes, InverterDocument* document,
                                           wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style, const wxString& name)
    : ControlItem(attributes, document, parent, id, attributes.GetScaledPoint(pos), attributes.GetScaledSize(size),
                  style, name),
      m_timer(this, ID_TIME_GRAPH_TIMER),
      m_delayTimer(this, ID_TIME_GRAPH_DELAY_TIMER),
      m_clock(&SteadyMilliseconds) {
    const char* seriesIds[] = {"id1", "id2", "id3", "id4"};
    const char* meanIds[] = {"idmean1", "idmean2", "idmean3", "idmean4"};
    // An id of 0 marks an unused slot, which the later loops skip.
    for (int i = 0; i < 4; ++i) {
        m_ids[i] = attributes.GetULong(seriesIds[i], 0);
        m_idMean[i] = attributes.GetULong(meanIds[i], 0);
    }
    m_idTime = attributes.GetULong("idTime", 0);
    m_idControl = attributes.GetULong("idControl", 0);
    if (!document) {
        SetErrorText(apptext::ErrorE1007.GetText());
        return;
    }
    mv::CLocaleGuard locale(LC_ALL);
    m_samplingRate = attributes.GetDouble("samplingRate", 0.05);
    // A period that is no number, not positive or below a millisecond
    // would divide the window by nothing or make a timer of 0 ms.
    if (!std::isfinite(m_samplingRate) || m_samplingRate < 0.001) {
        SetErrorText(apptext::ErrorE1009.GetText(L"samplingRate"));
        return;
    }
    // The time frame is read before the graph is made, because the capacity reserved below depends
    // on it.
    if (m_idTime != 0) {
        ApplyTimeFrame(document->GetParameterDouble(m_idTime, L"value", m_timeframe));
        document->Subscribe(this, ID_TIME_GRAPH_AXIS_NOTIFICATION, m_idTime);
    }
    if (m_idControl != 0) {
        // The parameter says whether to run, so its value is inverted. If it cannot be read as a
        // bool, the default passed in is the current state, not its inverse.
        m_paused = !document->GetParameterBool(m_idControl, L"value", m_paused);
        document->Subscribe(this, ID_TIME_GRAPH_AXIS_NOTIFICATION, m_idControl);
    }
    m_graph = new XYGraphWithMeanValue(this, wxString(), wxPoint(0, 0), GetClientSize(),
                                       IsTransparent() ? wxTRANSPARENT_WINDOW : 0, L"XYGraphControl");
    m_graph->ReserveSeries(SeriesCapacity());
    for (unsigned i = 0; i < 4; ++i)
        if (m_idMean[i] != 0)
            m_graph->EnableMeanValue(i);
    if (GetBackgroundColour().IsOk())
        m_graph->SetBackgroundColour(GetBackgroundColour());
    const wxColour colours[] = {*wxRED, *wxBLUE, *wxGREEN, *wxBLACK};
    for (unsigned i = 0; i < 4; ++i) {
        m_graph->SetSeriesColour(i, attributes.GetColour(wxString::Format("color%u", i + 1), colours[i]));
        m_graph->SetSeriesLineWidth(i, attributes.GetLong(wxString::Format("width%u", i + 1), 1));
    }
    m_graph->SetAxisColour(attributes.GetColour("bordercolor", *wxBLACK));
    ShowPausedState();

    Bind(wxEVT_COMMAND_ENTER, &ControlItemTimeGraph::OnSample, this, ID_ITEM_CHANGE_NOTIFICATION);
    Bind(wxEVT_COMMAND_ENTER, &ControlItemTimeGraph::OnTimeOrControlChanged, this, ID_TIME_GRAPH_AXIS_NOTIFICATION);
    Bind(wxEVT_TIMER, &ControlItemTimeGraph::OnTimer, this, ID_TIME_GRAPH_TIMER);
    Bind(wxEVT_TIMER, &ControlItemTimeGraph::OnDelayTimer, this, ID_TIME_GRAPH_DELAY_TIMER);
    Bind(wxEVT_CONTEXT_MENU, &ControlItemTimeGraph::OnContextMenu, this);
    Bind(wxEVT_MENU, &ControlItemTimeGraph::OnPause, this, ID_TIME_GRAPH_PAUSE);
    // The item listens to the batch end and not to the single series, so one round of reads gives
    // one sample with a common time.
    document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, SPF::Id::kTimeGraphBatchEnd);
    // The default period serves the capacity alone: without the attribute no timer runs, and reads
    // come through RequestValue. A period of 0.05 gives 50 ms.
    if (attributes.Has("samplingRate"))
        m_timer.Start(static_cast<int>(m_samplingRate * 1000), wxTIMER_CONTINUOUS);
    SetValid();
}

ControlItemTimeGraph::~ControlItemTimeGraph() {
    m_timer.Stop();
    m_delayTimer.Stop();
}

// Points that fit into one window: 10 s at 0.05 s make 200. The limit is applied before the cast
// to an integer.
uint32_t ControlItemTimeGraph::SeriesCapacity() const {
    // Both are finite and positive here, so the quotient is too.
    return static_cast<uint32_t>(std::min(m_timeframe / m_samplingRate, kMaxPoints));
}

void ControlItemTimeGraph::ApplyTimeFrame(double timeframe) {
    // A window that is no number or not positive is refused; the old one
    // stays.
    if (std::isfinite(timeframe) && timeframe > 0.0)
        m_timeframe = timeframe;
}

// While the timer runs it asks by itself, and a request from outside would add reads between its
// ticks.
void ControlItemTimeGraph::RequestValue() {
    if (!m_timer.IsRunning())
        RequestSeriesValues();
}

void ControlItemTimeGraph::RequestSeriesValues() {
    InverterDocument* document = GetDocument();
    if (!document || m_paused)
        return;
    for (uint32_t id : m_ids)
        if (id != 0)
            document->ReadParameter(id);
    // Has to come last: its notification triggers the sample, so the series must have been asked
    // for before it.
    document->ReadParameter(SPF::Id::kTimeGraphBatchEnd);
}

void ControlItemTimeGraph::Sample() {
    if (!GetDocument() || m_paused)
        return;
    // A slow period gives the drive's answers a moment more before they are
    // taken; the GUI thread goes on meanwhile.
    if (m_timer.IsRunning() && m_timer.GetInterval() > kSlowPeriodMs) {
        // A notification during the wait does not restart the delay, so several of them lead to
        // one sample.
        if (!m_delayTimer.IsRunning())
            m_delayTimer.StartOnce(kSlowSampleDelayMs);
        return;
    }
    SampleNow();
}

void ControlItemTimeGraph::SampleNow() {
    InverterDocument* document = GetDocument();
    // Checked again because a pause may have come between the start of the delay and its end.
    if (!document || m_paused || !m_graph)
        return;
    const wxLongLong now = m_clock();
    // The first sample after a restart becomes time 0 and resets the ranges to one whole window.
    if (!m_started) {
        m_start = now;
        m_started = true;
        for (unsigned i = 0; i < 4; ++i)
            m_graph->SetSeriesRange(i, 0.0, 0.0, 1.0, 1.0);
        m_firstVisible = 0;
    }
    // Time is counted in windows, not seconds: with a window of 10 s, 2.5 s after the start is
    // 0.25. At 12 s x is 1.2, and the visible range becomes 0.2 to 1.2.
    const double x = (now - m_start).ToDouble() * 0.001 / m_timeframe;
    for (unsigned i = 0; i < 4; ++i) {
        const uint32_t id = m_ids[i];
        if (id == 0 || !document->HasParameter(id))
            continue;
        m_graph->AddPoint(i, x, document->GetParameterDouble(id, L"value", 0.0));
        m_graph->SetSeriesYRange(i, document->GetParameterDouble(id, L"scale_lo", 0.0),
                                 document->GetParameterDouble(id, L"scale_hi", 0.0));
        if (x > 1.0)
            m_graph->SetSeriesXRange(i, x - 1.0, x);
    }
    // The search resumes one point before the last result instead of at the start of the curve. It
    // passes points older than one window; beyond the last point NaN makes the comparison false
    // and ends the loop.
    uint32_t n = m_firstVisible;
    if (n > 0)
        --n;
    while (m_graph->GetFirstSeriesX(n, kNaN) < x - 1.0)
        ++n;
    m_firstVisible = n;
    // Must follow the search, since the means computed below cover the points from this index to
    // the end.
    for (unsigned i = 0; i < 4; ++i)
        m_graph->SetMeanRange(i, m_firstVisible, XYGraphWithMeanValue::kToLastPoint);
    for (unsigned i = 0; i < 4; ++i) {
        if (m_idMean[i] == 0)
            continue;
        // A window without samples has no mean: writing 0 would show a
        // value the drive never had.
        const double mean = m_graph->GetMeanValue(i, kNaN);
        if (!std::isnan(mean))
            document->SetParameterProperty(m_idMean[i], L"value", mv::Value(mean), true, nullptr, -1);
    }
    m_graph->Refresh(true);
}

void ControlItemTimeGraph::OnSample(wxCommandEvent&) { Sample(); }

void ControlItemTimeGraph::OnDelayTimer(wxTimerEvent&) { SampleNow(); }

void ControlItemTimeGraph::OnTimeOrControlChanged(wxCommandEvent& event) {
    InverterDocument* document = GetDocument();
    if (!document || !m_graph)
        return;
    // The event's integer is the id of the changed parameter, which tells the two subscriptions
    // apart as they share one handler.
    const uint32_t id = static_cast<uint32_t>(event.GetInt());
    if (m_idTime != 0 && id == m_idTime) {
        ApplyTimeFrame(document->GetParameterDouble(m_idTime, L"value", m_timeframe));
        m_graph->ReserveSeries(SeriesCapacity());
        // A new window length changes the unit of x, so the next sample counts from 0 again.
        m_started = false;
    }
    if (m_idControl != 0 && id == m_idControl) {
        m_paused = !document->GetParameterBool(m_idControl, L"value", m_paused);
        m_graph->SetShowEndMarker(!m_paused);
        // Going on after a pause starts a fresh curve at time 0; going into a pause leaves the old
        // curve to be looked at.
        if (!m_paused) {
            m_graph->ClearSeries();
            m_started = false;
        }
        ShowPausedState();
        m_graph->Refresh(true);
    }
    Sample();
}

// Asks for values only; the points are added later, when the batch end is reported.
void ControlItemTimeGraph::OnTimer(wxTimerEvent&) { RequestSeriesValues(); }

void ControlItemTimeGraph::OnContextMenu(wxContextMenuEvent&) {
    // With a control parameter the pause belongs to that parameter, so the menu does not offer a
    // second switch.
    if (m_idControl != 0)
        return;
    mvx::PopupMenu menu(this);
    menu.AppendCheckItem(ID_TIME_GRAPH_PAUSE, timegraphtext::Pause.GetText(), timegraphtext::PauseHelp.GetText());
    menu.Check(ID_TIME_GRAPH_PAUSE, m_paused);
    menu.Popup();
}

// Unlike a restart by the control parameter, this leaves m_started alone: time goes on during the
// pause, and the new points begin at the later x.
void ControlItemTimeGraph::TogglePause() {
    m_paused = !m_paused;
    if (!m_paused && m_graph) {
        m_graph->ClearSeries();
        // The index pointed into the points just dropped; kept, it would
        // leave the window's mean empty until the curve grew back to it.
        m_firstVisible = 0;
    }
    ShowPausedState();
}

void ControlItemTimeGraph::ShowPausedState() {
    if (!m_graph)
        return;
    // An empty note removes the text. The hint about the menu appears only without a control
    // parameter, as the menu is not available otherwise.
    if (!m_paused)
        m_graph->SetNote(wxString());
    else
        m_graph->SetNote(m_idControl != 0 ? timegraphtext::Paused.GetText() : timegraphtext::PausedByMenu.GetText());
}

void ControlItemTimeGraph::OnPause(wxCommandEvent&) { TogglePause(); }

void ControlItemTimeGraph::SetZoom(double zoom, int originX, int originY) {
    // The base goes first, so that the client size read below is the zoomed one and the graph
    // fills the item.
    ControlItem::SetZoom(zoom, originX, originY);
    if (!m_graph)
        return;
    m_graph->SetSize(GetClientSize());
    m_graph->Move(0, 0);
    m_graph->Refresh(true);
}
