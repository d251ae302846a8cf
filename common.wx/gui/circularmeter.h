#pragma once

// The gauge of a parameter: its scale follows from the parameter limits
// "limit_lo" and "limit_hi" and the window size, and its pointer glides to
// a new value on a 50 ms timer while the number jumps at once.

#include "gui/circulargauge.h"

#include <wx/timer.h>

namespace mvx {

class CircularMeter : public CircularGaugeControl {
public:
    CircularMeter();
    // Always created with wxID_ANY, style 0 and the name "CircularMeter".
    CircularMeter(const PropertyMap& properties, wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                  const wxString& name = L"CircularMeter");

    bool Create(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = L"CircularMeter") override;
    // Keeps the current "value" and "display value" unless the new list
    // brings its own, and recomputes the scale.
    void SetProperties(const PropertyMap& properties) override;
    void SetValue(double value) override;

    // Writes the scale keys ("start value", "end value", "marker increment",
    // the marker and text factors, "scale text precision") into the list.
    void AutoScale(PropertyMap& properties);
    bool IsPointerMoving() const { return m_timer.IsRunning(); }

    static constexpr int kTimerId = 6001;
    static constexpr int kTickMilliseconds = 50;

private:
    void OnSize(wxSizeEvent& event);
    void OnTimer(wxTimerEvent& event);
    void StepPointer();
    bool HasSettled() const;

    wxTimer m_timer;
    double m_target = 0.0;
    double m_current = 0.0;
    double m_step = 0.0;

    wxDECLARE_DYNAMIC_CLASS(CircularMeter);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
