// The online panel as the control of the drive's own oscilloscope: its
// configuration and state, start, stop and pause, and the read of its
// sample memory page by page into the scope model.

#include "core/filetime.h"
#include "core/scopedata.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "gui/numberwithunitctrls.h"
#include "gui/statusbar.h"
#include "scope/oscilloscopecontrolpanelonline.h"
#include "scope/scopetexts.h"

#include <wx/activityindicator.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

namespace {

using internalscope::kBufferPages;
using internalscope::kBufferValues;
using internalscope::kChannels;
using internalscope::kPageValues;

// The commands of the drive's oscilloscope, as the document numbers them.
constexpr int32_t kCommandStart = InverterDocument::ScopeStart;
// The names here follow the buttons: PressPause sends ScopeDeviceStart and PressConfigure sends
// ScopeDeviceStop. Look up the document's name before matching a command against the document's
// side.
constexpr int32_t kCommandPause = InverterDocument::ScopeDeviceStart;
constexpr int32_t kCommandConfigure = InverterDocument::ScopeDeviceStop;
constexpr int32_t kCommandReadStatus = InverterDocument::ScopeDeviceStatus;

// The position in this table is the state number, so state 3 shows as "eScopeRunning".
// OnDeviceSettings also uses the table's length as its test for a known state, so a new state has
// to be added at the position of its number.
const wchar_t* const kStateNames[] = {L"eScopeOff",     L"eScopeWaitForMotor", L"eScopeWaitForTrigger",
                                      L"eScopeRunning", L"eScopePaused",       L"eScopeDataAvailable"};

// Words 2 to 5 of the settings block: the channels' signal indexes.
uint32_t SignalIndex(const std::array<uint32_t, 9>& settings, uint32_t channel) {
    // Only the low 16 bits are the index. For channel 1 the word is settings[3]; a value of
    // 0x00020007 gives 7, and 0x00020000 gives 0, which the callers take as an unused channel.
    return settings[2 + channel] & 0xFFFF;
}

}  // namespace

// Builds the group once and leaves it hidden; OnDeviceSettings shows it when the first settings
// arrive in internal mode. That method uses the fields set here without testing them, so the group
// must exist before then.
void OscilloscopeControlPanelOnline::BuildInternalControls(wxSizer* column) {
    m_internalControls = new wxStaticBoxSizer(wxVERTICAL, this, scopetext::InternalControlsTitle.GetText());
    wxWindow* box = m_internalControls->GetStaticBox();
    auto* stateRow = new wxBoxSizer(wxHORIZONTAL);
    stateRow->Add(new wxStaticText(box, wxID_ANY, "Scope Sate:"), 0, wxALIGN_CENTRE_VERTICAL | wxALL, 2);
    m_stateField = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    stateRow->Add(m_stateField, 1, wxEXPAND | wxALL, 2);
    m_internalControls->Add(stateRow, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_configure = new wxButton(box, ID_SCOPE_ONLINE_INTERNAL_CONFIGURE, scopetext::InternalConfigure.GetText());
    m_internalStart = new wxButton(box, ID_SCOPE_ONLINE_INTERNAL_START, scopetext::ButtonStart.GetText());
    m_internalStart->SetToolTip(scopetext::HelpButtonStart.GetText());
    m_pause = new wxButton(box, ID_SCOPE_ONLINE_INTERNAL_PAUSE, scopetext::InternalPause.GetText());
    m_getData = new wxButton(box, ID_SCOPE_ONLINE_INTERNAL_GET_DATA, scopetext::InternalGetData.GetText());
    m_activity = new wxActivityIndicator(box, ID_SCOPE_ONLINE_INTERNAL_ACTIVITY);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_configure, m_internalStart, m_pause, m_getData})
        buttons->Add(w, 1, wxEXPAND | wxALL, 1);
    buttons->Add(m_activity, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 1);
    m_internalControls->Add(buttons, 0, wxEXPAND);
    m_activity->Hide();
    // The group goes in just above the column's last item, so the column must already hold at
    // least one. With five items it is inserted at index 4 and the old last item moves to 5.
    column->Insert(column->GetItemCount() - 1, m_internalControls, 0, wxEXPAND | wxALL, 2);
    column->Show(m_internalControls, false);
}

// Each command, the status read included, carries the model's current trigger source, threshold
// and prescaler. Without a document or a model nothing is sent and the caller gets an error code
// to show.
int32_t OscilloscopeControlPanelOnline::SendInternalCommand(int32_t command, uint32_t pauseFlag) {
    InverterDocument* document = Document();
    if (!document || !m_data)
        return InverterDocument::ParamComThreadError;
    return document->RunInternalScopeCommand(command, pauseFlag, uint32_t(m_data->GetTriggerSource()),
                                             m_data->GetTriggerThreshold(), uint32_t(m_data->GetPrescaler()));
}

void OscilloscopeControlPanelOnline::InternalTick() {
    InverterDocument* document = Document();
    if (!document)
        return;
    // Showing the group's sizer shows the indicator inside it as well, so its visibility is tied
    // again here to whether it runs.
    if (m_activity)
        m_activity->Show(m_activity->IsRunning());
    const uint32_t driveState = document->GetParameterUInt(SPF::Id::kDriveState, "value", 0);
    // The connection state is read from the status bar of the first view's frame. If there is no
    // view, no such frame or no such bar, it stays at NoDevice and no status is requested.
    int connection = mvx::StatusBar::NoDevice;
    if (wxView* view = document->GetFirstView())
        if (auto* frame = dynamic_cast<wxFrame*>(view->GetFrame()))
            if (auto* status = dynamic_cast<mvx::StatusBar*>(frame->GetStatusBar()))
                connection = status->GetConnectionState();
    const bool connected = connection == mvx::StatusBar::Connected || connection == mvx::StatusBar::Active;
    const bool answering = driveState == 2 || driveState == 3 || driveState == 5;
    if (document->IsConnectionOpen() && connected && answering)
        ShowScopeError(SendInternalCommand(kCommandReadStatus, m_data->GetDeviceSettings()[1]));
}

// The button has two meanings: m_buttonCommand holds start or stop, as OnDeviceSettings last chose
// from the drive's settings.
void OscilloscopeControlPanelOnline::PressInternalStart() {
    if (!m_data)
        return;
    ShowScopeError(SendInternalCommand(m_buttonCommand, m_data->GetDeviceSettings()[1]));
}

void OscilloscopeControlPanelOnline::PressConfigure() {
    if (!m_data)
        return;
    ShowScopeError(SendInternalCommand(kCommandConfigure, m_data->GetDeviceSettings()[1]));
}

void OscilloscopeControlPanelOnline::PressPause() {
    if (!m_data)
        return;
    // The new flag is the opposite of the one the model last received: 0 sends 1, and any other
    // value sends 0.
    const uint32_t paused = m_data->GetDeviceSettings()[1];
    ShowScopeError(SendInternalCommand(kCommandPause, paused == 0 ? 1 : 0));
}

// Starts the read of the sample memory, or stops one that is running. Only the first page is
// requested here; OnDevicePage stores each page and asks for the next, and EndGetData restores the
// controls. After a stop the timer stays off and the indicator on until that last page arrives.
void OscilloscopeControlPanelOnline::PressGetData() {
    InverterDocument* document = Document();
    if (!m_data || !document)
        return;
    if (m_gettingData) {
        // The read ends with the page that is on its way.
        m_gettingData = false;
        m_getData->SetLabel(scopetext::InternalGetData.GetText());
        return;
    }
    SetRollMode(false);
    m_gettingData = true;
    m_data->Reset();
    // The timer rests for the whole read; EndGetData starts it again, so each way out of a read
    // has to pass through there.
    m_timer.Stop();
    // Taken before the first request and kept for FinishGetData, where ReorderRing receives it
    // along with the buffers.
    m_dataStartTime = mv::GetFileTimeNow();
    m_bufferIndex = 0;
    m_pageIndex = 0;
    // Buffers of unused channels are never stored to during a read, so without this they would
    // keep values of an earlier one.
    for (internalscope::Buffer& b : m_buffers)
        b.fill(0.0f);
    m_activity->Show();
    m_activity->Start();
    m_getData->SetLabel(scopetext::InternalGetDataStop.GetText());
    Layout();
    // The state word holds two numbers: the upper half selects the memory to read, the lower half
    // is the scope state. 0x0000000500000003 means memory 5 in state 3.
    const uint32_t memory = static_cast<uint32_t>(m_data->GetDeviceState().word >> 32);
    const int32_t result = document->InternalScopeRequest(memory, 0, 0);
    if (result != 0) {
        EndGetData();
        ShowScopeError(result);
    }
}

// Copies the drive's settings and state out of the model and sets the controls by them. The copy
// of the settings also decides, in OnDevicePage and FinishGetData, which channels count as used.
void OscilloscopeControlPanelOnline::OnDeviceSettings() {
    if (!IsInternalMode() || !m_data)
        return;
    m_deviceSettings = m_data->GetDeviceSettings();
    const mv::ScopeRawData::StateBlock state = m_data->GetDeviceState();
    m_deviceState[0] = static_cast<uint32_t>(state.word);
    m_deviceState[1] = static_cast<uint32_t>(state.word >> 32);
    m_deviceState[2] = state.extra;
    wxSizer* column = GetSizer();
    // Done for the first settings only, so that later ones leave the signals selected in the
    // channel controls alone.
    if (!m_internalModeShown) {
        m_internalModeShown = true;
        BuildSignalList();
        FillSignalChoices();
        column->Show(GetAcquisitionBox(), false);
        column->Show(GetConfigBox(), true);
        column->Show(m_internalControls, true);
        for (uint32_t c = 0; c < kChannels && c < GetChannelControls().size(); ++c)
            SetChannelSignal(c, SPF::Id::kFirstScopeSignal + SignalIndex(m_deviceSettings, c));
    }
    bool anySignal = false;
    for (uint32_t c = 0; c < kChannels; ++c)
        anySignal = anySignal || SignalIndex(m_deviceSettings, c) != 0;
    // Start needs at least one channel with a signal index other than 0.
    m_internalStart->Enable(anySignal);
    const uint32_t scopeState = m_deviceState[0];
    // A state beyond the table leaves the text and the check box as they were. The mode can be
    // switched only while the scope is off or has its data ready.
    if (scopeState < std::size(kStateNames)) {
        m_stateField->ChangeValue(kStateNames[scopeState]);
        GetInternalScopeCheckBox()->Enable(scopeState == mvx::ScopeData::eScopeOff ||
                                           scopeState == mvx::ScopeData::eScopeDataAvailable);
    }
    // Word 0 equal to 1 turns the button into Stop and allows a pause; with any other value it is
    // Start and there is nothing to pause.
    if (m_deviceSettings[0] == 1) {
        m_internalStart->SetLabel(scopetext::ButtonStop.GetText());
        m_internalStart->SetToolTip(scopetext::HelpButtonStop.GetText());
        m_buttonCommand = InverterDocument::ScopeStop;
        m_pause->Enable();
    } else {
        m_internalStart->SetLabel(scopetext::ButtonStart.GetText());
        m_internalStart->SetToolTip(scopetext::HelpButtonStart.GetText());
        m_buttonCommand = kCommandStart;
        m_pause->Disable();
    }
    m_pause->SetLabel(m_deviceSettings[1] == 1 && scopeState != 0 ? scopetext::InternalPlay.GetText()
                                                                  : scopetext::InternalPause.GetText());
    // The time axis and the read of the memory are open only in the states off, paused and data
    // available, not while the scope waits or runs.
    const bool still = scopeState == mvx::ScopeData::eScopeOff || scopeState == mvx::ScopeData::eScopePaused ||
                       scopeState == mvx::ScopeData::eScopeDataAvailable;
    EnableTimeAxisControls(still);
    m_getData->Enable(still);
    Layout();
}

// Places the page at its offset in the buffer: page 3 begins at value 3 * kPageValues. The bits
// are copied, not converted, because the words already hold floats: 0x3F800000 becomes 1.0, where
// a cast would give 1065353216.
void OscilloscopeControlPanelOnline::StoreDevicePage(uint32_t buffer) {
    const mv::ScopeRawData::InfoBlock info = m_data->GetDeviceInfo();
    float* target = m_buffers[buffer].data() + uint32_t(m_pageIndex) * kPageValues;
    for (uint32_t i = 0; i < kPageValues; ++i)
        std::memcpy(target + i, &info[i], sizeof(float));
}

// Takes one page and requests the next, so a single request is under way at a time. Buffer 0 is
// read first and always; channel c follows in buffer c + 1, hence the b - 1 in the tests below.
void OscilloscopeControlPanelOnline::OnDevicePage() {
    if (!IsInternalMode() || !m_data)
        return;
    InverterDocument* document = Document();
    if (m_gettingData) {
        bool complete = false;
        auto advance = [this] {
            if (++m_pageIndex >= kBufferPages) {
                m_pageIndex = 0;
                ++m_bufferIndex;
            }
        };
        const uint32_t b = m_bufferIndex;
        if (b == 0) {
            StoreDevicePage(0);
            advance();
        } else if (b < kChannels) {
            if (SignalIndex(m_deviceSettings, b - 1) != 0) {
                StoreDevicePage(b);
                advance();
            } else {
                // The page of an unused channel is dropped and the read moves on after that one
                // page instead of all kBufferPages. The page index is already 0 here.
                ++m_bufferIndex;
            }
        } else if (b == kChannels) {
            if (SignalIndex(m_deviceSettings, b - 1) != 0) {
                StoreDevicePage(b);
                complete = ++m_pageIndex >= kBufferPages;
            } else {
                // With the last channel unused there is nothing left to fetch, so the read is
                // complete without storing this page.
                complete = true;
            }
        }
        if (complete)
            FinishGetData();
    }
    if (m_gettingData && document && document->IsCommunicationActive()) {
        const uint32_t memory = static_cast<uint32_t>(m_data->GetDeviceState().word >> 32);
        const int32_t result = document->InternalScopeRequest(memory, m_bufferIndex, m_pageIndex);
        // A request that was not sent ends the read: no page will come to
        // take it further.
        if (result != 0)
            EndGetData();
        ShowScopeError(result);
    }
    // Reached after the last page and also when Get Data was pressed again during the read, since
    // that press only clears the flag.
    if (!m_gettingData)
        EndGetData();
}

// Turns the filled buffers into rows in time order and adds them to the model. OnDevicePage calls
// EndGetData afterwards, also when this returns early, because the flag is cleared first.
void OscilloscopeControlPanelOnline::FinishGetData() {
    m_gettingData = false;
    m_getData->SetLabel(scopetext::InternalGetData.GetText());
    // The low 16 bits of the extra word give the ring position from which ReorderRing finds the
    // order of the values.
    const uint32_t ring = m_data->GetDeviceState().extra & 0xFFFF;
    std::array<bool, kChannels> used{};
    for (uint32_t c = 0; c < kChannels; ++c)
        used[c] = SignalIndex(m_deviceSettings, c) != 0;
    std::vector<internalscope::Row> rows;
    if (!internalscope::ReorderRing(m_buffers, ring, used, m_dataStartTime, rows)) {
        // Outside its 2000 values the ring has no start: nothing is added.
        ShowScopeError(InverterDocument::ParamDataSizeError);
        return;
    }
    // The rows carry the used channels only; a channel the drive left
    // unused goes off, so that each value lands in its own channel.
    for (uint32_t c = 0; c < kChannels && c < GetChannelControls().size(); ++c)
        if (!used[c])
            SetChannelSignal(c, 0);
    mv::ScopeRawData* raw = m_data->GetRawData();
    for (internalscope::Row& row : rows)
        raw->AddSamplesWithStamp(row.values, row.stamp);
    // The model is updated once, after all rows are in, not per row.
    m_data->Update();
    if (InverterDocument* document = Document())
        document->SetScopeState(mvx::ScopeData::Running);
}

// The common end of a read, whether finished, stopped or refused by a failed request: it restores
// the button, restarts the timer and puts the indicator away.
void OscilloscopeControlPanelOnline::EndGetData() {
    m_gettingData = false;
    m_getData->SetLabel(scopetext::InternalGetData.GetText());
    m_buttonCommand = InverterDocument::ScopeStop;
    m_timer.Start(kInternalTimerMs);
    m_activity->Stop();
    m_activity->Hide();
    Layout();
}
