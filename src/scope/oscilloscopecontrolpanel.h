#pragma once

// The settings column beside the oscilloscope diagram. Every change goes
// straight into the scope model (per channel the signal, the value per
// division, the vertical position and the visibility; the time per
// division and the horizontal position); the acquisition and device
// settings are shown for the live recording. The offline panel shows a
// recording from a file: its acquisition settings stay disabled. The
// panel follows zoom steps that the diagram makes on the model.

#include "documents/commandids.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <utility>
#include <vector>

class InverterDocument;
class wxCheckBox;
class wxFlexGridSizer;
class wxBoxSizer;
class wxSizer;
class wxSpinEvent;
class wxStaticBoxSizer;
class wxStaticText;
namespace mvx {
class ChoiceCtrl;
class DoubleWithUnitCtrl;
class ScopeData;
class SpinButton;
class UInt32WithUnitCtrl;
}  // namespace mvx

class OscilloscopeControlPanel : public wxPanel {
public:
    enum : int { CONTROLS_PER_CHANNEL = 6 };

    struct ChannelControlInfo {
        int signalChoiceId = 0;
        mvx::ChoiceCtrl* signalChoice = nullptr;
        int scaleCtrlId = 0;
        mvx::DoubleWithUnitCtrl* scaleCtrl = nullptr;
        int scaleSpinId = 0;
        mvx::SpinButton* scaleSpin = nullptr;
        int positionCtrlId = 0;
        mvx::DoubleWithUnitCtrl* positionCtrl = nullptr;
        int positionSpinId = 0;
        mvx::SpinButton* positionSpin = nullptr;
        int showChannelCheckBoxId = 0;
        wxCheckBox* showChannelCheckBox = nullptr;
    };

    OscilloscopeControlPanel(mvx::ScopeData* data, InverterDocument* document, wxWindow* parent,
                             const wxString& name);
    ~OscilloscopeControlPanel() override;

    virtual void ApplyScopeMode() {}
    virtual void UpdateSampleCount();
    // Shows the count, formatted as the panel shows it.
    void ShowSampleCount(uint32_t count);
    // Sizes the count's label for its widest count of that many digits.
    void SizeSampleCountLabel(size_t digits);
    virtual void UpdateChannel(wxCommandEvent&) {}

    void SetChannelScale(double value, unsigned channel);
    void SetChannelPosition(double value, unsigned channel);
    void SetTimePosition(double value);
    void EnableAcquisitionControls(bool enable);
    void ApplyTimePerDiv();
    void ResetTimeAxis();
    void LoadFromScopeData();
    double GetDurationSeconds() const;
    double GetSampleIntervalSeconds() const;
    double GetTimePerDivSeconds() const;
    uint32_t GetExpectedSampleCount() const;
    void FitSampleIntervalToCapacity();
    void FitDurationToCapacity();
    void StepDurationDown();

    // The spin buttons' and value controls' actions, as their events run
    // them.
    void TimePerDivStep(bool up);
    void TimePerDivTyped();
    void DurationStep(bool up);
    void DurationTyped();
    void SampleIntervalStep(bool up);
    void SampleIntervalTyped();
    void SelectTrigger(int index);

    mvx::DoubleWithUnitCtrl* GetTimePerDivCtrl() const { return m_timePerDiv; }
    mvx::DoubleWithUnitCtrl* GetTimePositionCtrl() const { return m_timePosition; }
    mvx::DoubleWithUnitCtrl* GetDurationCtrl() const { return m_duration; }
    mvx::DoubleWithUnitCtrl* GetSampleIntervalCtrl() const { return m_sampleInterval; }
    mvx::DoubleWithUnitCtrl* GetThresholdCtrl() const { return m_threshold; }
    wxStaticText* GetSampleCountLabel() const { return m_sampleCount; }
    const std::vector<ChannelControlInfo>& GetChannelControls() const { return m_channels; }
    mvx::ScopeData* GetScopeData() const { return m_data; }

    // Takes the time axis from the model after someone else changed it.
    void FollowModelTimeAxis();

    // The groups of a box (a channel's signal, its scale, its position; the
    // time axis's scale and position) that stand side by side while the
    // panel is wide enough and flow below each other, in their order, when
    // it is not.
    class FlowBox {
    public:
        FlowBox(wxStaticBoxSizer* box, std::vector<std::pair<wxSizer*, int>> groups);
        // Places the groups on as few lines as the width allows; true when
        // they moved.
        bool Arrange(int width);
        // What the box needs beside its lines (its frame and borders).
        int Frame() const;

    private:
        wxStaticBoxSizer* m_box;
        wxBoxSizer* m_lines;
        std::vector<std::pair<wxSizer*, int>> m_groups;
        std::vector<size_t> m_lineOf;
    };
    // Flows the boxes to the panel's width; true when something moved.
    bool FlowToWidth(int width);

protected:
    // What the live panel needs of the column: the acquisition box and its
    // grid (its rows are inserted in front of the sample count), the two
    // boxes of the internal oscilloscope and the time axis controls.
    wxCheckBox* GetInternalScopeCheckBox() const { return m_internalScope; }
    wxStaticBoxSizer* GetAcquisitionBox() const { return m_acquisitionBox; }
    wxFlexGridSizer* GetAcquisitionGrid() const { return m_acquisitionGrid; }
    wxStaticBoxSizer* GetConfigBox() const { return m_configBox; }
    void EnableTimeAxisControls(bool enable);
    // Called after a spin step of the time per division (6050) or of the
    // time position (6052) was applied.
    virtual void OnTimeAxisStepped(int /*spinId*/, bool /*up*/) {}

    mvx::ScopeData* m_data;
    InverterDocument* m_document;
    double m_minSampleInterval = 0.02;
    double m_maxSampleInterval = 30.0;

private:
    void CreateChannelControls(unsigned channelIndex, wxSizer* sizer);
    void ShowTimePerDivRow(size_t row);
    void KeepTimeWindow(double oldStart, double oldEnd);
    void ShowDuration(double shown, const wchar_t* unit);
    void SetTimePerDivShown(double shown, const wxString& prefix);
    int ChannelOfId(int id, int offset) const;

    void OnValueChanged(wxCommandEvent& event);
    void OnSpin(wxSpinEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSize(wxSizeEvent& event);
    wxSize DoGetBestSize() const override;
    // The least width: every box's groups below each other.
    void UpdateLeastWidth();

    mvx::DoubleWithUnitCtrl* m_timePerDiv = nullptr;
    mvx::DoubleWithUnitCtrl* m_timePosition = nullptr;
    mvx::DoubleWithUnitCtrl* m_duration = nullptr;
    mvx::DoubleWithUnitCtrl* m_sampleInterval = nullptr;
    wxStaticText* m_sampleCount = nullptr;
    // The digits of the widest count the label is sized for.
    size_t m_sampleCountDigits = 0;
    wxCheckBox* m_internalScope = nullptr;
    mvx::UInt32WithUnitCtrl* m_prescaler = nullptr;
    mvx::ChoiceCtrl* m_trigger = nullptr;
    mvx::DoubleWithUnitCtrl* m_threshold = nullptr;
    std::vector<mvx::SpinButton*> m_acquisitionSpins;
    mvx::SpinButton* m_thresholdSpin = nullptr;
    std::vector<ChannelControlInfo> m_channels;
    std::vector<FlowBox> m_flowBoxes;
    int m_flowWidth = -1;
    int m_sideBySideWidth = 0;
    wxStaticBoxSizer* m_internalBox = nullptr;
    wxStaticBoxSizer* m_configBox = nullptr;
    wxStaticBoxSizer* m_acquisitionBox = nullptr;
    wxFlexGridSizer* m_acquisitionGrid = nullptr;
    mvx::SpinButton* m_timePerDivSpin = nullptr;
    mvx::SpinButton* m_timePositionSpin = nullptr;
    double m_shownPerDiv = 0;
    double m_shownPosition = 0;
};

class OscilloscopeControlPanelOffline : public OscilloscopeControlPanel {
public:
    using OscilloscopeControlPanel::OscilloscopeControlPanel;
};
