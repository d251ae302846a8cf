#pragma once

#include <vector>

// Up to four parameter values of a connected drive against time. The
// newest samples stay in a window of fixed length (30 s unless a parameter
// says otherwise) that slides once it is full. For each series the item
// can draw the mean of the samples inside the window as a dashed line and
// write it into a parameter, where other items show it. Sampling runs from
// the item's timer or, without one, from the host's value requests; a
// run-control parameter or the context menu pauses it.

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "files/restext.h"
#include "gui/xygraph.h"
#include "shell/controlitem.h"

#include <wx/longlong.h>
#include <wx/timer.h>

#include <functional>

// The pause entry of the graphs' context menus, and the notes a paused
// graph shows.
namespace timegraphtext {
extern mvx::ResTextMenu Pause;
extern mvx::ResTextMenu PauseHelp;
extern mvx::ResText Paused;
extern mvx::ResText PausedByMenu;
}  // namespace timegraphtext

// The line graph with a dashed mean line per series over a range of point
// indexes.
class XYGraphWithMeanValue : public mvx::XYGraphControl {
public:
    static constexpr uint32_t kToLastPoint = 0xFFFFFFFF;

    XYGraphWithMeanValue() = default;
    XYGraphWithMeanValue(wxWindow* parent, const wxString& label, const wxPoint& pos, const wxSize& size,
                         long style, const wxString& name);

    void EnableMeanValue(unsigned series);
    bool IsMeanValueEnabled(unsigned series) const { return series < kSeriesCount && m_meanEnabled[series]; }
    void SetMeanRange(unsigned series, uint32_t first, uint32_t last);
    // The mean of the y values over the range; `def` for an empty range,
    // NaN for a series above 3.
    double GetMeanValue(unsigned series, double def) const;
    double GetFirstSeriesX(uint32_t index, double def) const;
    // A note written in the middle of the plot, for a state the curves
    // cannot show; empty shows none.
    void SetNote(const wxString& note);
    const wxString& GetNote() const { return m_note; }
    // The note in lines no wider than `width` where its words allow.
    std::vector<wxString> GetNoteLines(int width) const;
    wxRect OnPaint(wxDC& dc) override;

private:
    wxString m_note;
    bool m_meanEnabled[kSeriesCount] = {};
    uint32_t m_meanFirst[kSeriesCount] = {};
    uint32_t m_meanLast[kSeriesCount] = {kToLastPoint, kToLastPoint, kToLastPoint, kToLastPoint};

    wxDECLARE_DYNAMIC_CLASS(XYGraphWithMeanValue);
};

class ControlItemTimeGraph : public ControlItem {
public:
    // A group-1 id read after the series: its read asks the drive nothing
    // and completes after the reads queued before it, so its notification
    // ends a request cycle.
    // Periods above this give the drive time to answer before sampling.
    static constexpr int kSlowPeriodMs = 1000;
    static constexpr int kSlowSampleDelayMs = 200;
    // A window of more points than this is cut to it; a day at 20 samples
    // a second stays below.
    static constexpr double kMaxPoints = 2e6;

    // Milliseconds of a steady time line.
    using Clock = std::function<wxLongLong()>;

    ControlItemTimeGraph() = default;
    ControlItemTimeGraph(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                         const wxString& name = L"ControlItem");
    ~ControlItemTimeGraph() override;

    bool AcceptsFocus() const override { return false; }
    void RequestValue() override;
    void SetZoom(double zoom, int originX, int originY) override;

    void RequestSeriesValues();
    // One sampling step, as the end of a request cycle runs it.
    void Sample();
    void TogglePause();
    bool IsPaused() const { return m_paused; }
    double GetTimeFrame() const { return m_timeframe; }
    double GetSamplingRate() const { return m_samplingRate; }
    uint32_t GetFirstVisible() const { return m_firstVisible; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    XYGraphWithMeanValue* GetGraph() const { return m_graph; }
    // The clock of the time axis (tests give their own).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

private:
    uint32_t SeriesCapacity() const;
    void ApplyTimeFrame(double timeframe);
    void SampleNow();
    void OnSample(wxCommandEvent& event);
    void OnTimeOrControlChanged(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnDelayTimer(wxTimerEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPause(wxCommandEvent& event);
    // A paused graph says so: it starts paused, and an empty plot alone
    // does not tell the user why nothing comes.
    void ShowPausedState();

    XYGraphWithMeanValue* m_graph = nullptr;
    uint32_t m_ids[4] = {};
    uint32_t m_idTime = 0;
    uint32_t m_idControl = 0;
    uint32_t m_idMean[4] = {};
    double m_samplingRate = -1.0;
    double m_timeframe = 30.0;
    bool m_started = false;
    wxLongLong m_start;
    uint32_t m_firstVisible = 0;
    wxTimer m_timer;
    wxTimer m_delayTimer;
    bool m_paused = true;
    Clock m_clock;

    wxDECLARE_DYNAMIC_CLASS(ControlItemTimeGraph);
};
