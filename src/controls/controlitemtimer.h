#pragma once

// A switch with an optional countdown: it shows a duration in seconds from
// its parameter and three toggle buttons. "start" sets the listener
// parameter to 1, "start timer" does the same and counts the duration down
// once a second, stopping by itself at zero, and "stop" sets the listener
// to 0. Editing the duration writes it to the parameter. The item never
// asks for values; it follows the document's change notifications.

#include "documents/commandids.h"
#include "shell/controlitem.h"

#include <wx/timer.h>

namespace mvx {
class DoubleWithUnitCtrl;
class TransparentStaticText;
}  // namespace mvx
class wxToggleButton;

class ControlItemTimer : public ControlItem {
public:
    static constexpr int kTickMilliseconds = 1000;

    ControlItemTimer() = default;
    ControlItemTimer(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxString& name = L"ControlItem");
    ~ControlItemTimer() override;

    mv::Value GetValue() const override;
    void SetValue(const mv::Value&) override {}
    void RequestValue() override {}
    void SetZoom(double zoom, int originX, int originY) override;

    // One countdown step, as the timer runs it.
    void Tick();
    bool IsCounting() const { return m_timer.IsRunning(); }
    mvx::DoubleWithUnitCtrl* GetDurationField() const { return m_field; }
    wxToggleButton* GetStartButton() const { return m_start; }
    wxToggleButton* GetStartTimerButton() const { return m_startTimer; }
    wxToggleButton* GetStopButton() const { return m_stop; }
    const wxString& GetCaption() const { return m_caption; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void UpdateFromDocument();
    void ShowDuration();
    void WriteDuration();
    void WriteListener(bool on);
    void ShowWriteFailure(uint32_t id, int32_t result);
    void Start();
    void StartTimer();
    void Stop();
    bool HasWidgets() const { return m_field && m_start && m_startTimer && m_stop; }
    void OnParameterChanged(wxCommandEvent& event);
    void OnDurationEdited(wxCommandEvent& event);
    void OnWriteReply(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxString m_caption;
    mvx::TransparentStaticText* m_captionControl = nullptr;
    mvx::DoubleWithUnitCtrl* m_field = nullptr;
    wxToggleButton* m_start = nullptr;
    wxToggleButton* m_startTimer = nullptr;
    wxToggleButton* m_stop = nullptr;
    uint32_t m_listenerId = 0;
    wxTimer m_timer;
    double m_duration = 30.0;
    int m_baseFontSize = 0;
    wxSize m_designSizes[5];

    wxDECLARE_DYNAMIC_CLASS(ControlItemTimer);
};
