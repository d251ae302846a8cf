#pragma once

// The status bar of the program's frames: the ordinary text field, fields
// made on demand that hold a read-only text or a progress gauge (found by
// window id), and in the rightmost field an icon of the connection state
// that blinks briefly each time the caller signals activity.

#include <wx/icon.h>
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <utility>
#include <vector>

class wxGauge;
class wxStaticBitmap;
class wxTextCtrl;

namespace mvx {

class StatusBar : public wxStatusBar {
public:
    enum ConnectionState { NoDevice = 0, Disconnected = 1, Connected = 2, Active = 3 };
    static constexpr int kGaugeFieldId = 6043;
    static constexpr int kStateFieldWidth = 72;
    // Each half of a blink.
    static constexpr int kBlinkMilliseconds = 200;

    explicit StatusBar(wxWindow* parent);
    ~StatusBar() override;

    // A state outside 0..3 is kept but changes neither picture nor tool tip.
    void SetConnectionState(int state);
    int GetConnectionState() const { return m_connectionState; }
    void ShowConnectionState(int state);
    int GetShownState() const { return m_shownState; }
    // While connected: the active picture for 200 ms, then the connected
    // one for at least 200 ms, during which further signals are ignored.
    void SignalActivity();

    // The field control of that id, made when no window has the id yet;
    // null when a window of another kind has it.
    wxTextCtrl* GetTextField(int id);
    wxGauge* GetGaugeField();
    wxTextCtrl* FindTextField(int id);
    wxGauge* FindGaugeField(int id);
    void ClearField(int id);
    void RemoveField(int id);
    // The new field goes directly right of the text field.
    void AddField(int id, int width);
    // Makes the field of that id and its window at least this wide (the
    // window 2 pixels less, as when it was made); nothing for an id
    // without a field.
    void WidenField(int id, int width);
    void UpdateFieldWidths();
    void Relayout();

    wxStaticBitmap* GetStateIcon() const { return m_stateIcon; }

protected:
    // The one place the blink timer is started, so that a test can drive
    // the blink itself.
    virtual void StartBlinkTimer(int milliseconds);
    void OnBlinkTimer(wxTimerEvent& event);

private:
    void OnSize(wxSizeEvent& event);
    void PlaceInField(wxWindow* window, int field);
    // The picture of a known connection state.
    const wxIcon& StatePicture(int state);

    wxTimer m_blinkTimer;
    wxStaticBitmap* m_stateIcon = nullptr;
    int m_connectionState = NoDevice;
    int m_shownState = NoDevice;
    bool m_blinking = false;
    wxIcon m_statePictures[4];
    std::vector<std::pair<int, int>> m_fields;  // (id, width), left to right

    wxDECLARE_EVENT_TABLE();
};

// The current-language text of the "disconnected" tool tip.
wxString GetDeviceDisconnectedText();

}  // namespace mvx
