#pragma once

// The control panel of a live recording: the signals the drive offers for
// each channel, the start / stop / reset button, the recording options, a
// timer that follows the model's acquisition state, the recording's error
// messages and the settings that outlive the program. The samples reach
// the scope model from the communication thread without passing here.
// Checked "Internal oscilloscope active" turns the same panel into the
// control of the drive's own oscilloscope, which records by itself and is
// read out page by page (oscilloscopeinternal.cpp).

#include "scope/internalscopetables.h"
#include "scope/oscilloscopecontrolpanel.h"

#include <wx/weakref.h>

#include <cstdint>
#include <vector>

class wxActivityIndicator;
class wxButton;
class wxTextCtrl;

class OscilloscopeControlPanelOnline : public OscilloscopeControlPanel {
public:
    static constexpr int kPcTimerMs = 200;
    static constexpr int kInternalTimerMs = 1000;

    struct ScopeSignalEntry {
        uint32_t id = 0;  // 0 = "Off"
        wxString name;
        wxString unit;
        int32_t precision = 0;
    };

    OscilloscopeControlPanelOnline(mvx::ScopeData* data, InverterDocument* document, wxWindow* parent,
                                   const wxString& name);
    ~OscilloscopeControlPanelOnline() override;

    void ApplyScopeMode() override;
    void UpdateSampleCount() override;
    void UpdateChannel(wxCommandEvent& event) override;

    void SetDocument(InverterDocument* document);
    void SaveSettings();
    void LoadSettings();

    void BuildSignalList();
    void FillSignalChoices();
    void RefreshSignal(uint32_t id);
    void RefreshSignals();
    void SyncChoicesFromScopeData();
    void SetChannelSignal(unsigned channel, uint32_t id);
    void SetRollMode(bool on);
    void SetStopOnError(bool on);
    void SetStopOnVirtualOutput(bool on);
    void SetAutoScale(bool on);
    void PressStart();
    void ShowScopeError(int32_t code);
    // One tick of the acquisition timer, as the timer runs it.
    void Tick();
    void SyncAcquisitionState();
    void SyncScalesFromScopeData();
    void FollowLatestSample();

    // The device-internal buttons and notifications.
    void PressInternalStart();
    void PressConfigure();
    void PressPause();
    void PressGetData();
    void OnDeviceSettings();
    void OnDevicePage();

    // The prefix of every settings key: empty for the main family, the
    // product name for the second one, made fit for a configuration key.
    wxString GetSettingsPrefix() const;
    static wxString MakeSettingsKeyPart(const wxString& text);

    const std::vector<ScopeSignalEntry>& GetSignals() const { return m_signals; }
    wxButton* GetStartButton() const { return m_start; }
    wxCheckBox* GetRollModeCheckBox() const { return m_rollMode; }
    wxCheckBox* GetStopOnErrorCheckBox() const { return m_stopOnError; }
    wxCheckBox* GetStopOnVirtualOutputCheckBox() const { return m_stopOnVirtualOutput; }
    wxCheckBox* GetAutoScaleCheckBox() const { return m_autoScale; }
    int32_t GetButtonCommand() const { return m_buttonCommand; }
    bool IsFollowingLatest() const { return m_followLatest; }
    const wxTimer& GetAcquisitionTimer() const { return m_timer; }
    bool IsGettingData() const { return m_gettingData; }
    wxButton* GetInternalStartButton() const { return m_internalStart; }
    wxButton* GetConfigureButton() const { return m_configure; }
    wxButton* GetPauseButton() const { return m_pause; }
    wxButton* GetGetDataButton() const { return m_getData; }
    wxTextCtrl* GetStateField() const { return m_stateField; }
    // The scope error box is open somewhere in the program.
    static bool IsScopeErrorShown();

protected:
    void OnTimeAxisStepped(int spinId, bool up) override;

private:
    bool IsInternalMode() const;
    InverterDocument* Document() const { return m_liveDocument.get(); }
    // The settings keys written from what the column shows.
    void WriteSettings();
    int32_t SendScopeCommand(int32_t command);
    int32_t SendInternalCommand(int32_t command, uint32_t pauseFlag);
    void UpdateStartButtonEnable();
    void ShowPcLayout();
    void BuildInternalControls(wxSizer* column);
    void InternalTick();
    void FinishGetData();
    void EndGetData();
    void StoreDevicePage(uint32_t buffer);

    void OnCheckBox(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnScopeListener(wxCommandEvent& event);
    void OnNotification(wxCommandEvent& event);

    wxWeakRef<InverterDocument> m_liveDocument;
    // A document was given: when it is gone, so is its model.
    bool m_hasDocument = false;
    std::vector<ScopeSignalEntry> m_signals;
    wxButton* m_start = nullptr;
    int32_t m_buttonCommand = 0;
    wxCheckBox* m_rollMode = nullptr;
    wxCheckBox* m_stopOnError = nullptr;
    wxCheckBox* m_stopOnVirtualOutput = nullptr;
    wxCheckBox* m_autoScale = nullptr;
    wxTimer m_timer;
    int32_t m_lastAcquisitionState = 0;
    int32_t m_lastReportedError = 0;
    bool m_followLatest = false;

    // The device-internal mode.
    wxStaticBoxSizer* m_internalControls = nullptr;
    wxTextCtrl* m_stateField = nullptr;
    wxButton* m_internalStart = nullptr;
    wxButton* m_configure = nullptr;
    wxButton* m_pause = nullptr;
    wxButton* m_getData = nullptr;
    wxActivityIndicator* m_activity = nullptr;
    bool m_internalModeShown = false;
    bool m_gettingData = false;
    std::array<uint32_t, 9> m_deviceSettings{};
    uint32_t m_deviceState[3] = {0, 0, 0};
    uint64_t m_dataStartTime = 0;
    uint8_t m_bufferIndex = 0;
    uint8_t m_pageIndex = 0;
    internalscope::Buffers m_buffers{};
};
