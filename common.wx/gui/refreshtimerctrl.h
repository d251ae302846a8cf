#pragma once

// A check box and a period field in seconds: while the box is ticked and
// the control enabled, a timer posts mvxEVT_REFRESH_TIMER (a command event
// with the control's id) to the window that created the control, once per
// period. Period and box state are kept in the configuration as
// "RefreshTime" and "CheckboxSelected", shared by every such control.

#include <wx/control.h>
#include <wx/timer.h>

class wxCheckBox;

wxDECLARE_EVENT(mvxEVT_REFRESH_TIMER, wxCommandEvent);

namespace mvx {

class DoubleWithUnitCtrl;

class RefreshTimerCtrl : public wxControl {
public:
    RefreshTimerCtrl() = default;
    // Only parent and id are used.
    RefreshTimerCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxControlNameStr);
    ~RefreshTimerCtrl() override;

    void SetMinimumPeriod(double seconds);
    // Stops the timer, clamps the period to the minimum and starts it again
    // when the box is ticked and enabled.
    void UpdateTimer();
    // Enables or disables the children, not the control itself.
    bool Enable(bool enable = true) override;

    double GetPeriod() const { return m_period; }
    double GetMinimumPeriod() const { return m_minimumPeriod; }
    wxCheckBox* GetCheckBox() const { return m_check; }
    DoubleWithUnitCtrl* GetPeriodField() const { return m_field; }
    const wxTimer& GetTimer() const { return m_timer; }

private:
    void OnPeriodChanged(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxWindow* m_target = nullptr;
    DoubleWithUnitCtrl* m_field = nullptr;
    wxCheckBox* m_check = nullptr;
    double m_minimumPeriod = 0.001;
    double m_period = 0.5;
    wxTimer m_timer;

    wxDECLARE_DYNAMIC_CLASS(RefreshTimerCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
