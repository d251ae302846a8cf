/*
 * Runs a live recording from the settings column: channel choices, options and timing controls
 * become settings of the scope model and commands for the document. A timer polls the model's
 * state, and a change of state relabels the start button, stores the command its next press will
 * send, and locks or frees the controls. The signal list and the entries of the choices share one
 * order, so a selection index is also a list index and the two must be rebuilt together. The model
 * belongs to the document, so the panel drops its pointer once a tick finds the document gone. The
 * user's setup is stored on entering the internal mode and at destruction, and read back in the
 * constructor and on leaving that mode.
 */
#include "scope/oscilloscopecontrolpanelonline.h"

#include "comm/driveids.h"
#include "core/scopedata.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "gui/choicectrl.h"
#include "gui/messagedialog.h"
#include "gui/numberwithunitctrls.h"
#include "gui/spinbutton.h"
#include "gui/windowhelpers.h"
#include "scope/scopetexts.h"
#include "shell/shelltexts.h"
#include "shell/valuestyles.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <cmath>

namespace {

using State = mvx::ScopeData::AcquisitionState;

// The analog-input signals whose units follow the input's type.
constexpr uint32_t kAnalogSignals[] = {SPF::Id::kProcessInput1,      SPF::Id::kProcessInput2,
                                       SPF::Id::kAnalogInput1,       SPF::Id::kAnalogInput2,
                                       SPF::Id::kAnalogInput1Signal, SPF::Id::kAnalogInput2Signal};

// One flag for the whole program: a second scope error while one is shown
// would stack boxes on a recording that goes on failing.
bool g_errorShown = false;

// Cuts off fractions of a millisecond: 0.0259 s gives 25 and 0.0005 s gives 0. Zero, negative
// values and NaN fail the comparison and give 0, so no negative number reaches the unsigned cast.
uint32_t ToMs(double seconds) { return seconds > 0 ? static_cast<uint32_t>(seconds * 1000.0) : 0; }

}  // namespace

// The steps build on each other: the signal list feeds the choices, and both must stand, together
// with the option boxes, before the stored settings are loaded. m_hasDocument lets Tick tell a
// document that has gone from a panel that was made without one.
OscilloscopeControlPanelOnline::OscilloscopeControlPanelOnline(mvx::ScopeData* data, InverterDocument* document,
                                                               wxWindow* parent, const wxString& name)
    : OscilloscopeControlPanel(data, document, parent, name),
      m_liveDocument(document),
      m_hasDocument(document != nullptr),
      m_timer(this, ID_SCOPE_ONLINE_ACQUISITION_TIMER) {
    const auto& channels = GetChannelControls();
    if (!channels.empty())
        channels[0].signalChoice->Enable();
    BuildSignalList();
    FillSignalChoices();

    // The options go behind the sample interval row; the sample count
    // stays the last row.
    wxFlexGridSizer* grid = GetAcquisitionGrid();
    // The option boxes are children of the static box, not of the panel, as wxWidgets asks for
    // controls laid out inside a wxStaticBoxSizer.
    wxWindow* ab = GetAcquisitionBox()->GetStaticBox();
    // An option takes two grid cells, an empty one and the check box. The first option fills cells
    // 4 and 5, the second 6 and 7, the third 8 and 9; the captured index moves on, so the order of
    // the calls is the order of the rows.
    size_t at = 4;
    auto option = [&](int id, const wxString& text, const wxString& tip) {
        auto* box = new wxCheckBox(ab, id, "    " + text);
        box->SetToolTip(tip);
        grid->Insert(at++, 0, 0);
        grid->Insert(at++, box, 0, wxEXPAND);
        return box;
    };
    m_rollMode = option(ID_SCOPE_ONLINE_ROLL_MODE, scopetext::RollMode.GetText(), scopetext::HelpRollMode.GetText());
    m_stopOnError = option(ID_SCOPE_ONLINE_STOP_ON_ERROR, scopetext::StopOnError.GetText(), scopetext::HelpStopOnError.GetText());
    // The box is made just for a drive that has this parameter, so the pointer must be tested
    // wherever it is used.
    if (document && document->HasParameter(SPF::Id::kVirtualOutput1))
        m_stopOnVirtualOutput = option(ID_SCOPE_ONLINE_STOP_ON_VIRTUAL_OUTPUT, scopetext::StopOnVirtualOutput.GetText(),
                                       scopetext::HelpStopOnVirtualOutput.GetText());

    wxSizer* column = GetSizer();
    // In front of the stretch spacer that ends the column.
    size_t end = column->GetItemCount() - 1;
    // The index moves on with the inserts. With five items in the column the spacer is at 4: the
    // check box goes to 4, the button to 5, and the spacer ends up at 6.
    m_autoScale = new wxCheckBox(this, ID_SCOPE_ONLINE_AUTO_SCALE, scopetext::AutoScale.GetText());
    m_autoScale->SetToolTip(scopetext::HelpAutoScale.GetText());
    column->Insert(end++, m_autoScale, 0, wxALL, 10);
    m_start = new wxButton(this, ID_SCOPE_ONLINE_START, scopetext::ButtonStart.GetText());
    m_start->SetToolTip(scopetext::HelpButtonStart.GetText());
    column->Insert(end++, m_start, 0, wxEXPAND | wxALL, 2);
    BuildInternalControls(column);

    // One binding covers a whole range of ids, both ends included. The option ids must therefore
    // lie between these two; the same holds for the button ids in the next binding. An id that the
    // handler's switch doesn't know is skipped.
    Bind(wxEVT_CHECKBOX, &OscilloscopeControlPanelOnline::OnCheckBox, this, ID_SCOPE_ONLINE_ROLL_MODE, ID_SCOPE_ONLINE_AUTO_SCALE);
    Bind(wxEVT_BUTTON, &OscilloscopeControlPanelOnline::OnButton, this, ID_SCOPE_ONLINE_START, ID_SCOPE_ONLINE_INTERNAL_GET_DATA);
    Bind(wxEVT_TIMER, &OscilloscopeControlPanelOnline::OnTimer, this, ID_SCOPE_ONLINE_ACQUISITION_TIMER);
    Bind(wxEVT_COMMAND_ENTER, &OscilloscopeControlPanelOnline::OnScopeListener, this, ID_SCOPE_LISTENER);
    Bind(wxEVT_COMMAND_ENTER, &OscilloscopeControlPanelOnline::OnNotification, this, ID_SCOPE_ONLINE_NOTIFICATION);

    // Selects channels by signal id and writes to the option boxes, so it can't run before the
    // list, the choices and the boxes exist.
    LoadSettings();
    if (!channels.empty() && wxWindow::FindFocus() != channels[0].signalChoice)
        channels[0].signalChoice->SetFocus();
    if (document) {
        document->AddScopeListener(this);
        for (uint32_t id : {SPF::Id::kRulesChanged, SPF::Id::kDeviceScopeStatus, SPF::Id::kDeviceScopeData})
            document->Subscribe(this, ID_SCOPE_ONLINE_NOTIFICATION, id);
    }
    m_timer.Start(kPcTimerMs);
    m_followLatest = false;
    m_internalModeShown = false;
}

// The settings are read from the child controls, which still exist here; the window's base
// destructor removes them later. Unsubscribing ends the document's notifications to a panel that
// is about to go.
OscilloscopeControlPanelOnline::~OscilloscopeControlPanelOnline() {
    m_timer.Stop();
    SaveSettings();
    if (InverterDocument* document = Document())
        document->Unsubscribe(this);
}

bool OscilloscopeControlPanelOnline::IsScopeErrorShown() { return g_errorShown; }

// The mode is nothing but the state of the check box. By the time ApplyScopeMode runs, the box
// already shows the new mode, so this returns the mode being entered, not the one being left.
bool OscilloscopeControlPanelOnline::IsInternalMode() const {
    return GetInternalScopeCheckBox() && GetInternalScopeCheckBox()->GetValue();
}

// Moves the listener and the subscriptions from the old document to the new one. With null the
// panel goes to rest: the timer stops and the model pointer is dropped, after which methods such
// as Tick and SetChannelSignal return early.
void OscilloscopeControlPanelOnline::SetDocument(InverterDocument* document) {
    InverterDocument* old = Document();
    if (old)
        old->Unsubscribe(this);
    m_liveDocument = document;
    m_document = document;
    m_hasDocument = document != nullptr;
    if (!document) {
        m_timer.Stop();
        m_data = nullptr;
        return;
    }
    document->AddScopeListener(this);
    for (uint32_t id : {SPF::Id::kRulesChanged, SPF::Id::kDeviceScopeStatus, SPF::Id::kDeviceScopeData})
        document->Subscribe(this, ID_SCOPE_ONLINE_NOTIFICATION, id);
}

// --- signals

void OscilloscopeControlPanelOnline::BuildSignalList() {
    // Which signals are listed depends on the mode: the drive's internal table, whose ids count up
    // from kFirstScopeSignal in table order, or the document's display values. Without a document
    // the normal mode offers the off entry alone.
    m_signals.clear();
    InverterDocument* document = Document();
    if (IsInternalMode()) {
        const auto table = internalscope::SignalTable();
        for (size_t i = 0; i < table.size(); ++i)
            m_signals.push_back({SPF::Id::kFirstScopeSignal + uint32_t(i), table[i].name, table[i].unit, 1});
    } else if (document) {
        mvx::IdList ids;
        document->GetDisplayActualValueIds(ids);
        for (uint32_t id : ids) {
            ScopeSignalEntry entry;
            entry.id = id;
            entry.name = document->GetParameterLabel(id);
            const wxString kestroId = document->GetParameterString(id, "kestro_id", wxString());
            if (!kestroId.empty())
                entry.name = kestroId + " " + entry.name;
            entry.unit = document->GetDisplayUnit(id, "value");
            entry.precision = document->GetParameterPrecision(id);
            m_signals.push_back(entry);
        }
    }
    // The off entry has id 0 and is the last one; with three signals it has index 3.
    // SetChannelSignal looks for id 0 to switch a channel off, so this entry must be there in both
    // modes.
    m_signals.push_back({0, scopetext::ChannelOff.GetText(), wxString(), 0});
}

// Adds the entries in list order, which is what makes selection index and list index the same.
// Selecting entry 0 changes the choice alone, not the model, so callers follow up with
// LoadSettings or SetChannelSignal to bring the two together.
void OscilloscopeControlPanelOnline::FillSignalChoices() {
    for (const ChannelControlInfo& c : GetChannelControls()) {
        c.signalChoice->ClearChoices();
        for (const ScopeSignalEntry& e : m_signals)
            c.signalChoice->AddChoice(e.name);
        c.signalChoice->SetSelection(0);
    }
}

// Reads the name, unit and precision of one signal again and applies it anew to the channels that
// have it selected, so that their unit texts and the model's channel info follow. Id 0 matches
// nothing here, which keeps the off entry as it is.
void OscilloscopeControlPanelOnline::RefreshSignal(uint32_t id) {
    InverterDocument* document = Document();
    if (!document || !m_data)
        return;
    for (size_t i = 0; i < m_signals.size(); ++i) {
        ScopeSignalEntry& e = m_signals[i];
        if (e.id != id || id == 0)
            continue;
        e.name = document->GetParameterLabel(id);
        const wxString kestroId = document->GetParameterString(id, "kestro_id", wxString());
        if (!kestroId.empty())
            e.name = kestroId + " " + e.name;
        e.unit = document->GetDisplayUnit(id, "value");
        e.precision = document->GetParameterPrecision(id);
        const auto& channels = GetChannelControls();
        for (unsigned c = 0; c < channels.size(); ++c)
            if (channels[c].signalChoice->GetSelection() == int(i))
                SetChannelSignal(c, id);
    }
}

// Writes the selected signals back into the model. The analog inputs come first because their
// units may have changed with the input's type. A selection outside the list, such as -1 for none,
// switches the channel off.
void OscilloscopeControlPanelOnline::RefreshSignals() {
    InverterDocument* document = Document();
    if (!m_data)
        return;
    if (document && document->IsKestroFamily())
        for (uint32_t id : kAnalogSignals)
            RefreshSignal(id);
    const auto& channels = GetChannelControls();
    for (unsigned c = 0; c < channels.size(); ++c) {
        const int selected = channels[c].signalChoice->GetSelection();
        SetChannelSignal(c, selected >= 0 && size_t(selected) < m_signals.size() ? m_signals[size_t(selected)].id : 0);
    }
}

// Goes the other way from RefreshSignals: the model's channel ids set the choices, and nothing in
// the model changes. A choice stays as it is when its channel's id is not in the list.
void OscilloscopeControlPanelOnline::SyncChoicesFromScopeData() {
    if (!m_data)
        return;
    const auto& channels = GetChannelControls();
    for (unsigned c = 0; c < channels.size(); ++c) {
        const uint32_t id = static_cast<uint32_t>(m_data->GetChannelID(c));
        for (size_t i = 0; i < m_signals.size(); ++i)
            if (m_signals[i].id == id) {
                channels[c].signalChoice->SetSelection(int(i));
                break;
            }
    }
}

// The one place where a channel gets its signal; id 0 switches it off. It keeps the model, the
// controls and the channel info in step: the id goes to the model first, then the controls change,
// and the info and the start button come last because they depend on both.
void OscilloscopeControlPanelOnline::SetChannelSignal(unsigned channel, uint32_t id) {
    const auto& channels = GetChannelControls();
    if (!m_data || channel >= channels.size())
        return;
    size_t index = m_signals.size();
    for (size_t i = 0; i < m_signals.size(); ++i)
        if (m_signals[i].id == id) {
            index = i;
            break;
        }
    // A signal the drive does not offer (any more) shows the channel off.
    if (index == m_signals.size()) {
        // The test for id 0 ends the recursion: if the list lacks even the off entry, the call
        // returns and changes nothing.
        if (id != 0)
            SetChannelSignal(channel, 0);
        return;
    }
    const ChannelControlInfo& c = channels[channel];
    const ScopeSignalEntry& entry = m_signals[index];
    m_data->SetChannelID(channel, int32_t(id));
    const wxString div = scopetext::Div.GetText();
    if (id != 0) {
        // Must be read before Enable() below, since the enabled state of the scale control is what
        // tells a channel that was off.
        const bool wasOff = !c.scaleCtrl->IsEnabled();
        c.scaleCtrl->SetUnit(entry.unit + "/" + div);
        c.signalChoice->SetSelection(int(index));
        c.scaleCtrl->Enable();
        c.scaleSpin->Enable();
        // Switching a channel off blanks its scale and position, so a channel that comes back
        // starts at 1 unit per division and position 0. A channel that just changes its signal
        // keeps the values it shows.
        if (c.scaleCtrl->GetLabel().empty() || !std::isfinite(c.scaleCtrl->GetValue()))
            c.scaleCtrl->SetValue(1.0);
        c.positionCtrl->SetUnit(div);
        c.positionCtrl->Enable();
        c.positionSpin->Enable();
        if (c.positionCtrl->GetLabel().empty() || !std::isfinite(c.positionCtrl->GetValue()))
            c.positionCtrl->SetValue(0.0);
        c.showChannelCheckBox->Enable();
        // Choosing or refreshing a signal makes the channel visible again, even if the user had
        // hidden it. RefreshSignals, and with it a start or a reset, has the same effect.
        c.showChannelCheckBox->SetValue(true);
        m_data->ShowChannel(channel, true);
        InverterDocument* document = Document();
        // Without a document the offset is 0 and the gain 1, which leaves values unscaled. These
        // belong to the signal, not to the channel, so they must be set anew whenever the channel
        // takes another signal.
        m_data->SetChannelOffset(document ? document->GetParameterDouble(id, "phys yintercept", 0.0) : 0.0, channel);
        m_data->SetChannelGain(document ? document->GetParameterDouble(id, "phys slop", 1.0) : 1.0, channel);
        // The scale of the model follows what the control shows.
        m_data->SetScalePerDiv(c.scaleCtrl->GetValue(), channel);
        m_data->SetPosition(c.positionCtrl->GetValue(), channel);
        if (wasOff)
            c.signalChoice->SetFocus();
    } else {
        // Must be asked before the control is disabled, because a disabled control can't keep the
        // focus; the focus then moves to the choice, which stays usable.
        const bool hadFocus = wxWindow::FindFocus() == c.scaleCtrl;
        c.scaleCtrl->SetLabelAndUnit(wxString(), wxString());
        c.positionCtrl->SetLabelAndUnit(wxString(), wxString());
        c.scaleCtrl->Disable();
        c.scaleSpin->Disable();
        c.positionCtrl->Disable();
        c.positionSpin->Disable();
        c.signalChoice->SetSelection(int(index));
        // An unused channel shows nothing: its box is cleared, as for a
        // loaded recording's unused channel.
        c.showChannelCheckBox->SetValue(false);
        c.showChannelCheckBox->Disable();
        if (hadFocus)
            c.signalChoice->SetFocus();
    }
    // Built after the controls were changed, because the text per division is taken from the scale
    // control: a label "10" with the unit "Hz/div" gives "10 Hz/div". For an off channel both
    // parts are empty and a single blank is left.
    ScopeChannelInfo info(entry.name, entry.unit, entry.precision, GetChannelColour(int(channel)));
    info.SetPerDivText(c.scaleCtrl->GetLabel() + " " + c.scaleCtrl->GetUnit());
    m_data->SetChannelInfo(channel, info);
    UpdateStartButtonEnable();
}

// Finds the channel by the id of the choice that sent the event and takes the signal at the
// selected index. A selection outside the list leaves the channel unchanged, unlike in
// RefreshSignals, where it switches the channel off.
void OscilloscopeControlPanelOnline::UpdateChannel(wxCommandEvent& event) {
    const auto& channels = GetChannelControls();
    for (unsigned c = 0; c < channels.size(); ++c)
        if (channels[c].signalChoiceId == event.GetId()) {
            const int selected = channels[c].signalChoice->GetSelection();
            if (selected >= 0 && size_t(selected) < m_signals.size())
                SetChannelSignal(c, m_signals[size_t(selected)].id);
            return;
        }
}

void OscilloscopeControlPanelOnline::UpdateStartButtonEnable() {
    // A recording needs at least one channel with a signal. The pointer test covers calls made
    // before the button has been created.
    if (m_start)
        m_start->Enable(m_data && m_data->GetValidChannelCount() > 0);
}

// --- options

void OscilloscopeControlPanelOnline::SetRollMode(bool on) {
    if (!m_data)
        return;
    // The box is set from what the model holds afterwards, not from the argument, so it shows the
    // setting in force even if the model did not take the new one. The other option setters work
    // the same way.
    m_data->SetRollMode(on);
    m_rollMode->SetValue(m_data->GetRollMode());
}

void OscilloscopeControlPanelOnline::SetStopOnError(bool on) {
    if (!m_data)
        return;
    m_data->SetStopOnError(on);
    m_stopOnError->SetValue(m_data->GetStopOnError());
}

void OscilloscopeControlPanelOnline::SetStopOnVirtualOutput(bool on) {
    if (!m_data)
        return;
    // The model gets the flag even when the drive has no such option and the box was never made;
    // LoadSettings relies on this when it sets the default.
    m_data->SetStopOnVirtualOutput(on);
    if (m_stopOnVirtualOutput)
        m_stopOnVirtualOutput->SetValue(m_data->GetStopOnVirtualOutput());
}

void OscilloscopeControlPanelOnline::SetAutoScale(bool on) {
    if (!m_data)
        return;
    m_data->SetAutoScale(on);
    m_autoScale->SetValue(m_data->GetAutoScale());
}

void OscilloscopeControlPanelOnline::OnCheckBox(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_SCOPE_ONLINE_ROLL_MODE: SetRollMode(event.IsChecked()); break;
    case ID_SCOPE_ONLINE_STOP_ON_ERROR: SetStopOnError(event.IsChecked()); break;
    case ID_SCOPE_ONLINE_STOP_ON_VIRTUAL_OUTPUT: SetStopOnVirtualOutput(event.IsChecked()); break;
    case ID_SCOPE_ONLINE_AUTO_SCALE: SetAutoScale(event.IsChecked()); break;
    default: event.Skip(); break;
    }
}

// --- commands

int32_t OscilloscopeControlPanelOnline::SendScopeCommand(int32_t command) {
    // Without a document or a model the command fails with a communication error code, which
    // PressStart hands to ShowScopeError like any other. The times go out in milliseconds, a
    // duration of 60 s as 60000, and the options as 1 or 0.
    InverterDocument* document = Document();
    if (!document || !m_data)
        return InverterDocument::ParamComThreadError;
    return document->RunScopeCommand(command, int32_t(ToMs(GetDurationSeconds())),
                                     int32_t(ToMs(GetSampleIntervalSeconds())), m_data->GetRollMode() ? 1 : 0,
                                     m_data->GetStopOnError() ? 1 : 0, m_data->GetStopOnVirtualOutput() ? 1 : 0);
}

// One button starts, stops and resets; which of these a press does was set by SyncAcquisitionState
// when it last saw a new state. A stop needs no preparation and goes straight to the command.
void OscilloscopeControlPanelOnline::PressStart() {
    if (!m_data)
        return;
    if (m_buttonCommand == InverterDocument::ScopeReset) {
        m_data->Reset();
        RefreshSignals();
    } else if (m_buttonCommand == InverterDocument::ScopeStart) {
        // The signals, the interval and the duration must be in the model before the start command
        // is sent, because the recording runs with them.
        RefreshSignals();
        m_data->SetSampleInterval(GetSampleIntervalSeconds());
        m_data->SetDuration(GetDurationSeconds());
        ResetTimeAxis();
    }
    // Forgetting the last reported code lets the same error be shown again after a new press;
    // otherwise ShowScopeError would swallow it as a repeat.
    m_lastReportedError = 0;
    ShowScopeError(SendScopeCommand(m_buttonCommand));
}

// Reports an error code once: 0 means no error, and a repeat of the last code is dropped until the
// next press of the button. The message box runs its own event loop, so the timer and the listener
// go on while it is open; g_errorShown keeps further errors from opening a second box, and those
// are dropped, not queued.
void OscilloscopeControlPanelOnline::ShowScopeError(int32_t code) {
    if (code == 0 || !m_data || code == m_lastReportedError || g_errorShown)
        return;
    g_errorShown = true;
    wxString text;
    InverterDocument::GetParameterErrorText(text, code, shelltext::OscilloscopeFrameName.GetText() + ":");
    // The state is taken before the box opens. During a recording the user can abort or ignore;
    // otherwise there is nothing to stop and the box has just an OK button.
    const int32_t state = m_data->GetState();
    const bool recording = state == State::StartRequested || state == State::Running;
    const int answer =
        mvx::ShowMessage(this, text, mvx::GetErrorCaption(),
                         recording ? uint32_t(mvx::mvxMD_ABORT | mvx::mvxMD_IGNORE) : uint32_t(mvx::mvxMD_OK));
    if (answer == wxID_ABORT) {
        // The document is asked for again because it may have gone while the box was open. The
        // times and flags are passed as 0 with the stop command.
        if (InverterDocument* document = Document())
            document->RunScopeCommand(InverterDocument::ScopeStop, 0, 0, 0, 0, 0);
    }
    m_lastReportedError = code;
    g_errorShown = false;
}

void OscilloscopeControlPanelOnline::OnScopeListener(wxCommandEvent& event) {
    const int32_t code = static_cast<int32_t>(event.GetExtraLong());
    // A page read that failed on the link ends the read of the drive's
    // memory: no page notification will come to take it further.
    if (m_gettingData && code != 0)
        EndGetData();
    ShowScopeError(code);
}

void OscilloscopeControlPanelOnline::OnNotification(wxCommandEvent& event) {
    const uint32_t id = static_cast<uint32_t>(event.GetInt());
    if (id == SPF::Id::kDeviceScopeStatus) {
        OnDeviceSettings();
    } else if (id == SPF::Id::kDeviceScopeData) {
        OnDevicePage();
    } else if (id == SPF::Id::kRulesChanged) {
        // RefreshSignals sets gain, offset and visibility of the channels again, so it waits for
        // the idle state rather than change the channels under a recording. In the internal mode
        // the channels show the drive's own signals, which these rules don't touch.
        if (!IsInternalMode() && m_data && m_data->GetState() == State::Idle)
            RefreshSignals();
    }
}

void OscilloscopeControlPanelOnline::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_SCOPE_ONLINE_START: PressStart(); break;
    case ID_SCOPE_ONLINE_INTERNAL_START: PressInternalStart(); break;
    case ID_SCOPE_ONLINE_INTERNAL_CONFIGURE: PressConfigure(); break;
    case ID_SCOPE_ONLINE_INTERNAL_PAUSE: PressPause(); break;
    case ID_SCOPE_ONLINE_INTERNAL_GET_DATA: PressGetData(); break;
    default: event.Skip(); break;
    }
}

// --- the timer

void OscilloscopeControlPanelOnline::OnTimer(wxTimerEvent&) { Tick(); }

// The order matters: the state comes first because it sets the button and m_followLatest, which
// the steps below use. As the state is polled, one that comes and goes between two ticks is never
// seen here.
void OscilloscopeControlPanelOnline::Tick() {
    // The model belongs to the document: without it the panel rests.
    if (m_hasDocument && !Document()) {
        m_timer.Stop();
        m_data = nullptr;
        return;
    }
    if (!m_data)
        return;
    if (IsInternalMode()) {
        InternalTick();
        return;
    }
    SyncAcquisitionState();
    SyncScalesFromScopeData();
    if (m_data->GetState() == State::Running) {
        UpdateSampleCount();
        if (m_followLatest)
            FollowLatestSample();
    }
}

// Acts once per change of state and returns at once otherwise, so it can run on every tick without
// resetting labels, tips or the user's time axis.
void OscilloscopeControlPanelOnline::SyncAcquisitionState() {
    if (!m_data)
        return;
    const int32_t state = m_data->GetState();
    if (state == m_lastAcquisitionState)
        return;
    const bool idle = state == State::Idle;
    // Relies on the order of the enumerators: states between Idle and Stopped lock or free the
    // controls, and an unknown value leaves them as they are. What defines a recording can be
    // changed only while idle; the time axis controls work the other way round.
    if (state >= State::Idle && state <= State::Stopped) {
        EnableAcquisitionControls(idle);
        EnableTimeAxisControls(!idle);
        m_rollMode->Enable(idle);
        m_stopOnError->Enable(idle);
        if (m_stopOnVirtualOutput)
            m_stopOnVirtualOutput->Enable(idle);
        GetSampleCountLabel()->SetToolTip(idle ? scopetext::HelpSamplesNew.GetText()
                                               : scopetext::HelpSamples.GetText());
        if (wxCheckBox* internal = GetInternalScopeCheckBox())
            internal->Enable(idle);
    }
    switch (state) {
    case State::Idle:
        m_start->SetLabel(scopetext::ButtonStart.GetText());
        m_start->SetToolTip(scopetext::HelpButtonStart.GetText());
        // While idle the button depends on there being a valid channel. In the states below it is
        // enabled regardless, so that a recording can be stopped or cleared.
        UpdateStartButtonEnable();
        m_buttonCommand = InverterDocument::ScopeStart;
        break;
    case State::StartRequested:
    case State::Running:
        m_start->SetLabel(scopetext::ButtonStop.GetText());
        m_start->SetToolTip(scopetext::HelpButtonStop.GetText());
        m_start->Enable();
        // A new recording starts out following its newest sample, until a step of the position
        // turns that off in OnTimeAxisStepped.
        if (state == State::Running)
            m_followLatest = true;
        m_buttonCommand = InverterDocument::ScopeStop;
        break;
    case State::Stopped:
        m_start->SetLabel(scopetext::ButtonReset.GetText());
        m_start->SetToolTip(scopetext::HelpButtonNew.GetText());
        m_start->Enable();
        // Brings the time axis back from wherever following the newest sample had left it.
        ResetTimeAxis();
        m_buttonCommand = InverterDocument::ScopeReset;
        break;
    default: break;
    }
    UpdateSampleCount();
    SyncScalesFromScopeData();
    m_lastAcquisitionState = state;
}

// Until a recording runs there are no samples to count, so the count expected from the current
// settings is shown. A null model is treated the same way.
void OscilloscopeControlPanelOnline::UpdateSampleCount() {
    const int32_t state = m_data ? m_data->GetState() : 0;
    if (state == State::Running || state == State::Stopped) {
        OscilloscopeControlPanel::UpdateSampleCount();
        return;
    }
    ShowSampleCount(GetExpectedSampleCount());
}

// The model's scale can change without the control, for instance by auto scale, and the control
// then follows. Disabled controls are left out because an off channel must stay blank.
void OscilloscopeControlPanelOnline::SyncScalesFromScopeData() {
    if (!m_data)
        return;
    const auto& channels = GetChannelControls();
    for (unsigned c = 0; c < channels.size(); ++c) {
        const double scale = m_data->GetScalePerDiv(c);
        if (channels[c].scaleCtrl->IsEnabled() && channels[c].scaleCtrl->GetValue() != scale)
            SetChannelScale(scale, c);
    }
}

// Shifts the window until the newest sample lies in its last division. A higher position moves the
// window towards older samples, a lower one towards newer ones.
void OscilloscopeControlPanelOnline::FollowLatestSample() {
    if (!m_data)
        return;
    const double newest = m_data->GetRecordedDuration();
    // Each step moves the window by one division; the loops end when the
    // position stays, at the latest at the ends of the recording.
    for (int step = 0; step < 1000; ++step) {
        const double end = m_data->GetTimeAxisEnd();
        const double lastLine = m_data->GetLastDivisionTime();
        const double before = GetTimePositionCtrl()->GetValue();
        // Both tests are needed for the loop to settle. With 1 s per division, the newest sample
        // at 12.3 and the window's end at 10, three steps of -1 bring the end to 13. If the last
        // line is then at 12, the newest sample is not below it and the loop ends; testing the end
        // alone would step back to 12 and on to 13 again and again.
        if (newest < end && newest < lastLine)
            SetTimePosition(before + 1);
        else if (newest > end + 0.05)
            SetTimePosition(before - 1);
        else
            break;
        if (GetTimePositionCtrl()->GetValue() == before)
            break;
    }
}

// Decides whether the window goes on following the recording. Zooming in shortens the window, so
// the newest sample may drop out of view and is fetched back at once.
void OscilloscopeControlPanelOnline::OnTimeAxisStepped(int spinId, bool up) {
    if (!m_data)
        return;
    const bool running = m_data->GetState() == State::Running;
    if (spinId == ID_SCOPE_TIME_PER_DIV_SPIN) {
        if (!up && running && m_followLatest)
            FollowLatestSample();
    } else if (spinId == ID_SCOPE_TIME_POSITION_SPIN) {
        // Stepping up looks back in time and ends the following. Stepping down picks it up again
        // once the window's end has reached the newest sample, within the same 0.05 margin as in
        // FollowLatestSample, and then just in roll mode.
        if (up)
            m_followLatest = false;
        else if (running && m_data->GetRecordedDuration() < m_data->GetTimeAxisEnd() + 0.05)
            m_followLatest = m_data->GetRollMode();
    }
}

// --- mode switch

void OscilloscopeControlPanelOnline::ApplyScopeMode() {
    if (IsInternalMode()) {
        // The drive's signals take the channels over: the user's own setup
        // is kept in the stored settings, which stay as they are until the
        // mode is left (SaveSettings), and comes back from there.
        WriteSettings();
        // Starting a running wxTimer again restarts it with the new interval, so no Stop is needed
        // here or when the mode is left.
        m_start->Hide();
        m_timer.Start(kInternalTimerMs);
        return;
    }
    m_timer.Start(kPcTimerMs);
    m_buttonCommand = InverterDocument::ScopeReset;
    // The drive's recording goes with its signals.
    if (m_data)
        m_data->Reset();
    SendScopeCommand(InverterDocument::ScopeReset);
    m_internalModeShown = false;
    // The check box is already off, so this lists the document's values again. The recording was
    // reset before, while the old list still matched the choices.
    BuildSignalList();
    FillSignalChoices();
    ShowPcLayout();
    // Blanks the channels left over from the drive's signals, so that a channel for which
    // LoadSettings finds no stored signal stays off and doesn't keep an old scale.
    for (unsigned c = 0; c < GetChannelControls().size(); ++c)
        SetChannelSignal(c, 0);
    LoadSettings();
    m_start->Show();
    // The idle state is shown afresh at the next tick.
    m_lastAcquisitionState = 0;
    Layout();
}

void OscilloscopeControlPanelOnline::ShowPcLayout() {
    // Changes visibility alone; the caller must run Layout() afterwards for the column to close
    // the gaps.
    wxSizer* column = GetSizer();
    column->Show(GetAcquisitionBox(), true);
    column->Show(GetConfigBox(), false);
    column->Show(m_internalControls, false);
}

// --- settings

wxString OscilloscopeControlPanelOnline::MakeSettingsKeyPart(const wxString& text) {
    // A slash would open a group of the configuration, and a registry or
    // file configuration takes few other characters in a key: keep letters,
    // digits and a few plain signs, turn the rest into underscores.
    wxString safe;
    // "AB 12/3" becomes "AB_12_3". The length stays the same, but different texts can end up
    // alike: "A/1" and "A 1" both give "A_1" and so share their settings.
    for (wxUniChar c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        safe += plain ? c : wxUniChar('_');
    }
    return safe;
}

// In the Pendaro family the product text leads the keys, so different products keep separate
// setups. Other drives, and a panel without a document, share the keys without a prefix.
wxString OscilloscopeControlPanelOnline::GetSettingsPrefix() const {
    InverterDocument* document = Document();
    if (!document || !document->IsPendaroFamily())
        return wxString();
    return MakeSettingsKeyPart(document->GetParameterString(SPF::Id::kProductText, "value", wxString()));
}

void OscilloscopeControlPanelOnline::SaveSettings() {
    if (!m_data)
        return;
    if (IsInternalMode()) {
        // The channels show the drive's own signals, which a PC-side
        // recording does not know: the stored setup stays the user's, as
        // it was when the mode was entered.
        mvx::WriteWindowSetting(this, GetSettingsPrefix() + "AutoScale", m_autoScale->GetValue());
        return;
    }
    WriteSettings();
}

void OscilloscopeControlPanelOnline::WriteSettings() {
    if (!m_data)
        return;
    const wxString p = GetSettingsPrefix();
    const auto& channels = GetChannelControls();
    // The count also marks that a setup was stored: LoadSettings takes 0 or a missing value as a
    // first run and uses its defaults.
    mvx::WriteWindowSetting(this, p + "NumberOfChannels", int32_t(channels.size()));
    for (unsigned c = 0; c < channels.size(); ++c) {
        const int selected = channels[c].signalChoice->GetSelection();
        // The signal is stored by id, not by index, because the list can differ from drive to
        // drive. A selection outside the list is stored as 0, which is off.
        const uint32_t id = selected >= 0 && size_t(selected) < m_signals.size() ? m_signals[size_t(selected)].id : 0;
        mvx::WriteWindowSetting(this, p + wxString::Format("ParameterId%u", c), id);
        mvx::WriteWindowSetting(this, p + wxString::Format("Scale%u", c), m_data->GetScalePerDiv(c));
        mvx::WriteWindowSetting(this, p + wxString::Format("Position%u", c), m_data->GetPosition(c));
    }
    mvx::WriteWindowSetting(this, p + "TimeValue", GetTimePerDivCtrl()->GetValue());
    mvx::WriteWindowSetting(this, p + "TimeUnit", GetTimePerDivCtrl()->GetUnit());
    mvx::WriteWindowSetting(this, p + "PositionX", GetTimePositionCtrl()->GetValue());
    mvx::WriteWindowSetting(this, p + "DurationValue", GetDurationCtrl()->GetValue());
    mvx::WriteWindowSetting(this, p + "DurationUnit", GetDurationCtrl()->GetUnit());
    // Despite its name the key holds the interval between samples in seconds, not a rate;
    // LoadSettings reads it as such.
    mvx::WriteWindowSetting(this, p + "SampleRate", GetSampleIntervalSeconds());
    mvx::WriteWindowSetting(this, p + "RollMode", m_rollMode->GetValue());
    mvx::WriteWindowSetting(this, p + "StopOnError", m_stopOnError->GetValue());
    if (m_stopOnVirtualOutput)
        mvx::WriteWindowSetting(this, p + "StopOnVirtualOutput", m_stopOnVirtualOutput->GetValue());
    mvx::WriteWindowSetting(this, p + "AutoScale", m_autoScale->GetValue());
}

// Takes the stored channels, time axis and options only while the model is idle. Otherwise a
// recording already exists and the controls take its signals and options instead. Duration, sample
// interval and auto scale are loaded in both cases.
void OscilloscopeControlPanelOnline::LoadSettings() {
    if (!m_data)
        return;
    const wxString p = GetSettingsPrefix();
    const auto& channels = GetChannelControls();
    InverterDocument* document = Document();
    auto readBool = [&](const wxString& key, bool fallback) {
        bool value = fallback;
        return mvx::ReadWindowSetting(this, p + key, &value) ? value : fallback;
    };
    if (m_data->GetState() == State::Idle) {
        int32_t n = 0;
        mvx::ReadWindowSetting(this, p + "NumberOfChannels", &n);
        if (n > 0) {
            for (unsigned c = 0; c < channels.size(); ++c) {
                // Channels beyond the stored count are switched off: with a count of 2, channels 0
                // and 1 are read and channel 2 onwards go off.
                if (int32_t(c) >= n) {
                    SetChannelSignal(c, 0);
                    continue;
                }
                // Position and scale go in before the signal, because SetChannelSignal copies what
                // the controls show into the model and fills in 1.0 and 0.0 just where they are
                // blank.
                double position = 0;
                if (mvx::ReadWindowSetting(this, p + wxString::Format("Position%u", c), &position))
                    SetChannelPosition(position, c);
                wxString scale;
                if (mvx::ReadWindowSetting(this, p + wxString::Format("Scale%u", c), &scale)) {
                    double value = 1.0;
                    // The scale is read as text and parsed with a decimal point whatever the
                    // user's locale; text that is no number gives 1.0.
                    SetChannelScale(scale.ToCDouble(&value) ? value : 1.0, c);
                }
                long id = 0;
                if (mvx::ReadWindowSetting(this, p + wxString::Format("ParameterId%u", c), &id))
                    SetChannelSignal(c, static_cast<uint32_t>(id));
            }
        } else {
            // Defaults for a first run: a Kestro drive shows the ramp frequency at 10 per division
            // and the motor current at 2 per division, with the other channels off. For other
            // drives every channel is off.
            const bool mainFamily = document && document->IsKestroFamily();
            for (unsigned c = 0; c < channels.size(); ++c) {
                if (mainFamily && c == 0) {
                    SetChannelScale(10, c);
                    SetChannelSignal(c, SPF::Id::kRampFrequency);
                } else if (mainFamily && c == 1) {
                    SetChannelScale(2, c);
                    SetChannelSignal(c, SPF::Id::kMotorCurrent);
                } else {
                    SetChannelSignal(c, 0);
                }
            }
        }
        double timeValue = 0;
        wxString timeUnit;
        const bool hasValue = mvx::ReadWindowSetting(this, p + "TimeValue", &timeValue);
        const bool hasUnit = mvx::ReadWindowSetting(this, p + "TimeUnit", &timeUnit);
        // Value and unit are stored apart and belong together, as in 500 and "ms", so both must be
        // in the control before ApplyTimePerDiv uses them. The position counts in divisions and
        // therefore follows after that.
        if (hasUnit)
            GetTimePerDivCtrl()->SetUnit(timeUnit);
        if (hasValue)
            GetTimePerDivCtrl()->SetValue(timeValue);
        ApplyTimePerDiv();
        double positionX = GetTimePositionCtrl()->GetValue();
        mvx::ReadWindowSetting(this, p + "PositionX", &positionX);
        SetTimePosition(positionX);
        SetRollMode(readBool("RollMode", true));
        SetStopOnError(readBool("StopOnError", true));
        SetStopOnVirtualOutput(readBool("StopOnVirtualOutput", false));
    } else {
        SyncChoicesFromScopeData();
        m_rollMode->SetValue(m_data->GetRollMode());
        m_stopOnError->SetValue(m_data->GetStopOnError());
        if (m_stopOnVirtualOutput)
            m_stopOnVirtualOutput->SetValue(m_data->GetStopOnVirtualOutput());
    }
    // These defaults stay in place when a key is missing: 60 s of recording at the smallest sample
    // interval.
    double duration = 60.0;
    mvx::ReadWindowSetting(this, p + "DurationValue", &duration);
    wxString durationUnit = "s";
    mvx::ReadWindowSetting(this, p + "DurationUnit", &durationUnit);
    GetDurationCtrl()->SetUnit(durationUnit);
    GetDurationCtrl()->SetValue(duration);
    double interval = m_minSampleInterval;
    mvx::ReadWindowSetting(this, p + "SampleRate", &interval);
    GetSampleIntervalCtrl()->SetValue(interval);
    SetAutoScale(readBool("AutoScale", true));
    // Comes last because the expected count depends on the duration and the interval set just
    // above.
    UpdateSampleCount();
}
