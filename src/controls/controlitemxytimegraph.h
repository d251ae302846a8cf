#pragma once

// The path of pairs of parameter values: at a fixed period the item reads
// an x and a y parameter and appends the point (x, y) to a curve, so the
// curve shows how the two moved together over the last samples (an
// operating point moving through a characteristic field, say). It always
// samples from its own timer; its context menu pauses it.

#include "documents/commandids.h"
#include "shell/controlitem.h"

#include <wx/timer.h>

namespace mvx {
class XYGraphControl;
}

class ControlItemXYTimeGraph : public ControlItem {
public:
    // Periods above this give the drive time to answer before sampling.
    static constexpr int kSlowPeriodMs = 150;
    static constexpr int kSlowSampleDelayMs = 100;
    static constexpr double kLeastSamplingRate = 0.001;

    ControlItemXYTimeGraph() = default;
    ControlItemXYTimeGraph(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                           wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = 0,
                           const wxString& name = L"ControlItem");
    ~ControlItemXYTimeGraph() override;

    bool AcceptsFocus() const override { return false; }
    void SetZoom(double zoom, int originX, int originY) override;

    // One timer step: the reads, then the points (at once, or after the
    // short delay of a slow period).
    void Step();
    void TogglePause();
    bool IsPaused() const { return m_paused; }
    bool IsTimerRunning() const { return m_timer.IsRunning(); }
    int GetPeriodMs() const { return m_timer.GetInterval(); }
    bool IsSampleDelayed() const { return m_delayTimer.IsRunning(); }
    mvx::XYGraphControl* GetGraph() const { return m_graph; }

private:
    void AddPoints();
    void OnTimer(wxTimerEvent& event);
    void OnDelayTimer(wxTimerEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnPause(wxCommandEvent& event);

    mvx::XYGraphControl* m_graph = nullptr;
    uint32_t m_xIds[4] = {};
    uint32_t m_yIds[4] = {};
    wxTimer m_timer;
    wxTimer m_delayTimer;
    bool m_paused = false;

    wxDECLARE_DYNAMIC_CLASS(ControlItemXYTimeGraph);
};
