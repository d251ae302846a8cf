// The device commands of the main-family document: service and motor
// commands, the PC's manual control of the drive through the virtual
// control parameters of group 13, single parameter writes and the write
// replies. The oscilloscope commands are here too; the state display and
// the feature flags are the shared ones of the drive state display.
//
// Manual control is a safety matter: a setpoint, a start or an I/O
// stimulation goes to the drive only while the user has switched the
// quantity to manual control after confirming the warning in this
// document; everything else sends the release (setpoint 0, off).

#include "documents/kestrodocument.h"

#include "comm/comthread.h"
#include "comm/driveids.h"
#include "texts/defaultcase.h"
#include "comm/devicecommand.h"
#include "comm/kestrosimulator.h"
#include "comm/lookuptablecommand.h"
#include "comm/oscilloscopecommand.h"
#include "comm/replyevents.h"
#include "texts/reporterror.h"
#include "comm/setparametercommand.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "comm/spfrecords.h"
#include "core/scopedata.h"
#include "core/value.h"
#include "documents/controlitemproperties.h"
#include "documents/drivestatedisplay.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"

#include <algorithm>
#include <cstring>

namespace {

// A write that found the link to the drive lost, or could not make it
// again, is told to its listeners as the link being down: from here a
// drive that has gone looks like silence or a port that no longer opens,
// and neither is what the user needs to read.
int32_t ReplyResultOfWrite(int32_t result) {
    switch (result) {
    case SPF::ErrCannotOpen:
    case SPF::ErrNotOnline:
    case SPF::ErrCannotSend:
    case SPF::ErrNoAnswer: return SPF::ErrNotOnline;
    default: return result;
    }
}

constexpr int32_t kPosted = 0;
constexpr int32_t kControlMissing = 3;
constexpr int32_t kNotPosted = 4;
constexpr uint32_t kGroupNameGroup = 31;
// From this many setpoint sources on, the drive has the second setpoint
// and the remote on/off of the PC.
constexpr uint32_t kSetpointSourcesWithRemote = 14;
constexpr double kFullSetpointPercent = 100.0;

struct VirtualControl {
    uint32_t id;
    uint32_t conditionId;
    bool isBool;
};
// The stimulations of the digital inputs, the outputs and the analog
// inputs, each present when its I/O value is.
constexpr VirtualControl kStimulations[] = {
    {SPF::Id::kSetDigitalInput1, SPF::Id::kDigitalInput1, true},
    {SPF::Id::kSetDigitalInput2, SPF::Id::kDigitalInput2, true},
    {SPF::Id::kSetDigitalInput3, SPF::Id::kDigitalInput3, true},
    {SPF::Id::kSetDigitalInput4, SPF::Id::kDigitalInput4, true},
    {SPF::Id::kSetDigitalOutput1, SPF::Id::kRelay1, true},
    {SPF::Id::kSetDigitalOutput2, SPF::Id::kRelay2, true},
    {SPF::Id::kSetRelay1, SPF::Id::kDigitalOutput1, true},
    {SPF::Id::kSetRelay2, SPF::Id::kDigitalOutput2, true},
    {SPF::Id::kSetAnalogInput1, SPF::Id::kAnalogInput1, false},
    {SPF::Id::kSetAnalogInput2, SPF::Id::kAnalogInput2, false},
    {SPF::Id::kSetAnalogOutput1, SPF::Id::kPotentiometerInput, false},
};
constexpr uint32_t kRulesAfterControlCreation[] = {SPF::Id::kFirstParameter, SPF::Id::kMaxFrequency,
                                                   SPF::Id::kAnalogInput1Type, SPF::Id::kAnalogInput2Type};

bool IsValueProperty(const wxString& name) { return name == prop::kValue || name == prop::kValue2; }

}  // namespace

// --- service and motor commands

bool KestroDocument::SendLookupTable(const KestroSetSendLUTCommand::Table& table,
                                     const KestroSetSendLUTCommand::Header& header, wxEvtHandler* replyHandler) {
    return PostKestroSendLUT(m_comThread, table, header, replyHandler);
}
bool KestroDocument::SendPulseMap(const KestroSetSendPulsMapCommand::PulsMap& pulsMap, wxEvtHandler* replyHandler) {
    return PostKestroSendPulsMap(m_comThread, pulsMap, replyHandler);
}
bool KestroDocument::AcknowledgeError(wxEvtHandler* replyHandler) {
    return PostKestroErrorAck(m_comThread, replyHandler);
}
bool KestroDocument::DeleteErrorHistory(wxEvtHandler* replyHandler, int32_t mode) {
    return PostKestroDeleteErrorHistory(m_comThread, replyHandler, mode);
}
bool KestroDocument::ResetEthernetipParameters(wxEvtHandler* replyHandler) {
    return PostKestroResetEthernetipParameter(m_comThread, replyHandler);
}
bool KestroDocument::Reboot(int32_t callerTag, wxEvtHandler* replyHandler) {
    return PostKestroReboot(m_comThread, callerTag, replyHandler);
}
bool KestroDocument::StartSelfCommissioning(wxEvtHandler* replyHandler) {
    return PostKestroStartSelfCom(m_comThread, replyHandler);
}
bool KestroDocument::StopSelfCommissioning(wxEvtHandler* replyHandler) {
    return PostKestroStopSelfCom(m_comThread, replyHandler);
}
bool KestroDocument::ContinueSelfCommissioning(wxEvtHandler* replyHandler) {
    return PostKestroContinueSelfCom(m_comThread, replyHandler);
}
bool KestroDocument::AcknowledgeMultipumpErrors(wxEvtHandler* replyHandler) {
    return PostKestroAckMultipumpErrors(m_comThread, replyHandler);
}

// --- manual control

void KestroDocument::CreateControlParameters() {
    for (const VirtualControl& control : kStimulations)
        SetVirtualValue(control.conditionId, control.id, control.isBool ? mv::Value(false) : mv::Value(0.0));
    if (GetParameterUInt(SPF::Id::kSetpointSource, prop::kLimitHi, 0) >= kSetpointSourcesWithRemote) {
        SetVirtualValue(0, SPF::Id::kSecondSetpoint, mv::Value(0.0));
        SetVirtualValue(0, SPF::Id::kRemoteOnOff, mv::Value(false));
    } else {
        SetVirtualValue(0, SPF::Id::kSetpoint, mv::Value(0.0));
        // The setpoint control starts and stops the drive through it; off
        // until the user starts.
        m_parameters->SetProperty(SPF::Id::kSetpoint, ctrlprop::kSpcIsStarted, mv::Value(false),
                                  PropertyMap::AddIfMissing);
    }
    SetVirtualValue(0, SPF::Id::kResetManualControl, mv::Value(false));
    for (uint32_t id : kRulesAfterControlCreation)
        ApplyDependencyRules(id);
}

uint32_t KestroDocument::GetSetpointParameterId() const {
    return HasParameter(SPF::Id::kSecondSetpoint) ? SPF::Id::kSecondSetpoint : SPF::Id::kSetpoint;
}

bool KestroDocument::IsUnderManualControl(uint32_t id) const {
    // A "manual override" that was not switched on through the warning in
    // this document (one stored in a file, say) controls nothing.
    return m_manualControlConfirmed && GetParameterBool(id, ctrlprop::kManualOverride, false);
}

double KestroDocument::SetpointPercent(uint32_t id, bool running) const {
    if (!running || !IsUnderManualControl(id))
        return 0.0;
    const double high = GetParameterDouble(id, prop::kLimitHi, 0.0);
    if (high == 0.0)
        return 0.0;
    const double percent = GetParameterDouble(id, prop::kValue, 0.0) * kFullSetpointPercent / high;
    return std::clamp(percent, -kFullSetpointPercent, kFullSetpointPercent);
}

int32_t KestroDocument::PendingUnlessPosted(uint32_t id, bool posted) {
    if (posted)
        return kPosted;
    // The change stays visible as not sent.
    m_parameters->MarkPropertyModified(id, prop::kValue);
    return kNotPosted;
}

int32_t KestroDocument::SendSetpoint(wxEvtHandler* replyHandler) {
    if (!HasParameter(SPF::Id::kSetpoint))
        return kControlMissing;
    const bool running = GetParameterBool(SPF::Id::kSetpoint, ctrlprop::kSpcIsStarted, false);
    const bool manual = IsUnderManualControl(SPF::Id::kSetpoint);
    const double setpoint = SetpointPercent(SPF::Id::kSetpoint, running);
    if (IsSimulator()) {
        KestroSimulator::Instance().SetRelease(manual);
        KestroSimulator::Instance().SetRun(running);
    }
    return PendingUnlessPosted(SPF::Id::kSetpoint, PostKestroSendSetpoint(m_comThread, replyHandler, setpoint));
}

int32_t KestroDocument::SendSetpoint2(wxEvtHandler* replyHandler) {
    if (!HasParameter(SPF::Id::kSecondSetpoint))
        return kControlMissing;
    return PendingUnlessPosted(
        SPF::Id::kSecondSetpoint,
        PostKestroSendSetpoint(m_comThread, replyHandler, SetpointPercent(SPF::Id::kSecondSetpoint, true)));
}

int32_t KestroDocument::SendRemoteOnOff(wxEvtHandler* replyHandler) {
    if (!HasParameter(SPF::Id::kRemoteOnOff))
        return kControlMissing;
    const bool on = GetParameterBool(SPF::Id::kRemoteOnOff, prop::kValue, false);
    const bool manual = IsUnderManualControl(SPF::Id::kRemoteOnOff);
    if (IsSimulator()) {
        KestroSimulator::Instance().SetRelease(manual);
        KestroSimulator::Instance().SetRun(on);
    }
    return PendingUnlessPosted(SPF::Id::kRemoteOnOff,
                               PostKestroSendRemoteOnOff(m_comThread, on ? 1 : 0, manual ? 1 : 0, replyHandler));
}

int32_t KestroDocument::WriteIOStimulation(wxEvtHandler* replyHandler) {
    uint32_t outputWord = 0;
    KestroParameterObjectVector::Stimulation24 block24{};
    KestroParameterObjectVector::Stimulation12 block12{};
    m_typedVector->MakeIOStimulation(outputWord, block24, block12);
    return PostKestroWriteIOStimulation(m_comThread, outputWord, block24, block12, replyHandler) ? kPosted : kNotPosted;
}

int32_t KestroDocument::ResetManualControl(wxEvtHandler* panel, int32_t windowId) {
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const uint32_t id = m_parameters->GetIdAt(i);
        if (SPF::GroupOf(id) != SPF::Group::kControl)
            continue;
        m_parameters->SetProperty(id, ctrlprop::kManualOverride, mv::Value(false), PropertyMap::ConvertExisting);
        if (m_parameters->IsPropertyModified(id, ctrlprop::kManualOverride))
            m_parameters->MarkPropertyModified(id, prop::kValue);
        NotifyParameterChanged(id);
    }
    if (m_manualControlConfirmed) {
        struct Send {
            uint32_t id;
            int32_t (KestroDocument::*send)(wxEvtHandler*);
        };
        const Send sends[] = {{SPF::Id::kSetpoint, &KestroDocument::SendSetpoint},
                              {SPF::Id::kSecondSetpoint, &KestroDocument::SendSetpoint2},
                              {SPF::Id::kRemoteOnOff, &KestroDocument::SendRemoteOnOff}};
        for (const Send& s : sends)
            if (HasParameter(s.id) && (this->*s.send)(nullptr) == kPosted)
                AddReplyListener(panel, windowId, s.id);
        if (WriteIOStimulation(nullptr) == kPosted)
            AddReplyListener(panel, windowId, SPF::Id::kSetAnalogInput1);
    }
    UpdateAllViews();
    return kPosted;
}

// --- parameter writes

void KestroDocument::RefuseWrite(uint32_t id) {
    wxString text;
    FormatParameterError(text, ParamNotWriteable, id);
    ReportError(GetDialogParent(), text);
    NotifyParameterChanged(id);
}

// The writes PostParameterRecord would refuse, told before anything is
// stored.
bool KestroDocument::RefusesWrite(uint32_t id, const wxString& name) {
    if (!m_comThread || CanWriteParameter(id))
        return false;
    const bool sentAsRecord = (SPF::GroupOf(id) == SPF::Group::kParameter && IsValueProperty(name) && m_autoWrite) ||
                              (id == SPF::Id::kBluetoothName && name == prop::kUsrName);
    if (!sentAsRecord)
        return false;
    RefuseWrite(id);
    return true;
}

int32_t KestroDocument::WriteControlParameter(uint32_t id, const wxString& name, wxEvtHandler* window,
                                              int32_t windowId) {
    const bool switching = name == ctrlprop::kManualOverride;
    const bool manual = GetParameterBool(id, ctrlprop::kManualOverride, false);
    // Off, a value change stays in the document; on without the user's
    // confirmation in this document, nothing goes out at all.
    if ((!switching && !manual) || (manual && !m_manualControlConfirmed))
        return kPosted;
    int32_t result;
    switch (id) {
    case SPF::Id::kSetpoint: result = SendSetpoint(nullptr); break;
    case SPF::Id::kSecondSetpoint: result = SendSetpoint2(nullptr); break;
    case SPF::Id::kRemoteOnOff: result = SendRemoteOnOff(nullptr); break;
    default: result = WriteIOStimulation(nullptr); break;
    }
    if (result == kPosted)
        AddReplyListener(window, windowId, id);
    if (switching)
        UpdateAllViews();
    return result;
}

int32_t KestroDocument::PostParameterRecord(uint32_t id, int32_t mode, wxEvtHandler* window, int32_t windowId) {
    if (!m_comThread)
        return kNotPosted;
    if (!CanWriteParameter(id)) {
        RefuseWrite(id);
        return kNotPosted;
    }
    SPF::ParameterRecord record;
    if (!m_typedVector->MakeSPFParameter(id, record) ||
        !PostKestroSetParameter(m_comThread, record, static_cast<uint32_t>(KESTROpc::GetAccessLevel()), mode))
        return kNotPosted;
    AddReplyListener(window, windowId, id);
    return kPosted;
}

int32_t KestroDocument::WriteParameter(uint32_t id, const wxString& name, wxEvtHandler* window, int32_t windowId) {
    const uint32_t group = SPF::GroupOf(id);
    const bool valueProperty = IsValueProperty(name);
    if (group == SPF::Group::kParameter && valueProperty) {
        if (!m_autoWrite)
            return kPosted;
        return PostParameterRecord(id, KestroWriteMode::kValuesOnly, window, windowId);
    }
    if (!m_comThread)
        return kNotPosted;
    // Only the name changes: the rest of the record stays as the drive has it.
    if (id == SPF::Id::kBluetoothName && name == prop::kUsrName)
        return PostParameterRecord(id, KestroWriteMode::kUserText, window, windowId);
    if (id == SPF::Id::kResetManualControl) {
        ResetManualControl(nullptr, -1);
        return kPosted;
    }
    if (group == SPF::Group::kControl)
        return WriteControlParameter(id, name, window, windowId);
    if (group == SPF::Group::kHostName && valueProperty) {
        if (!PostKestroSetName(m_comThread, SPF::Id::kHostName, GetParameterString(id, name, wxString())))
            return kNotPosted;
        AddReplyListener(window, windowId, id);
        return kPosted;
    }
    return kPosted;
}

// --- write replies

void KestroDocument::OnParameterSetReply(KestroParameterSetWxEvent& event) {
    static_assert(KestroValueRecord::kDataSize >= SPF::RecordBase::kSize);
    const uint32_t id = event.GetNativeId();
    int32_t result = event.GetResult();
    mvx::IdList concerned;
    if (id == SPF::Id::kStimulationReply)
        SPF::AddControlIds(concerned);
    else
        concerned.push_back(id);
    const uint32_t group = SPF::GroupOf(id);
    if (result == 0 && group == SPF::Group::kParameter) {
        SPF::ParameterRecord record;
        std::memcpy(record.bytes, event.GetData(), sizeof record.bytes);
        // The drive's answer replaces what was written only when it is
        // the record of this parameter.
        if (SPF::MakeNativeId(SPF::Group::kParameter, record.GetIndex()) != id) {
            result = SPF::ErrOtherRecordIndex;
        } else {
            m_typedVector->SetFromParameterRecord(record, nullptr);
            if (id == SPF::Id::kDeviceDefaultName && m_parameters->IsPropertyModified(id, prop::kDefName)) {
                NotifyParameterSubscribers();
                NotifyParameterChanged(SPF::Id::kCaptionsChanged);
                Modify(true);
            }
            if (GetParameterInt(id, prop::kGroup, -1) == static_cast<int32_t>(kGroupNameGroup) &&
                m_parameters->IsPropertyModified(id, prop::kLabel)) {
                NotifyParameterChanged(SPF::Id::kCaptionsChanged);
                Modify(true);
            }
            m_parameters->MarkPropertyClean(id, prop::kLabel);
            m_parameters->MarkClean(id);
            ApplyDependencyRules(id);
        }
    } else if (result == 0 && group == SPF::Group::kMmi) {
        SPF::MmiRecord record;
        std::memcpy(record.bytes, event.GetData(), sizeof record.bytes);
        if (record.GetNativeId() != id)
            result = SPF::ErrOtherRecordIndex;
        else
            m_typedVector->SetFromMMIRecord(record, nullptr);
    }
    for (uint32_t concernedId : concerned) {
        if (result == 0) {
            m_parameters->MarkClean(concernedId);
            NotifyParameterChanged(concernedId);
        }
        NotifyReplyError(concernedId, ReplyResultOfWrite(result));
    }
}

void KestroDocument::OnControlReply(uint32_t id, int32_t result) {
    if (result == 0) {
        m_parameters->MarkClean(id);
        NotifyParameterChanged(id);
    }
    NotifyReplyError(id, ReplyResultOfWrite(result));
}

void KestroDocument::OnSendSetpointReply(KestroSendSetpointReplyWxEvent& event) {
    OnControlReply(GetSetpointParameterId(), event.GetResult());
}

void KestroDocument::OnSendRemoteOnOffReply(KestroSendRemoteOnOffReplyWxEvent& event) {
    OnControlReply(SPF::Id::kRemoteOnOff, event.GetResult());
}

// --- oscilloscope

int32_t KestroDocument::RunScopeCommand(int32_t command, int32_t durationMs, int32_t samplePeriodMs, int32_t rollMode,
                                        int32_t stopOnError, int32_t stopOnVirtualOutput) {
    switch (command) {
    case ScopeNone: return kPosted;
    case ScopeStart:
        if (!PostKestroStartScope(m_comThread, static_cast<uint32_t>(durationMs), static_cast<uint32_t>(samplePeriodMs),
                                  rollMode != 0, stopOnError != 0, stopOnVirtualOutput != 0))
            return kNotPosted;
        SetScopeState(mvx::ScopeData::StartRequested);
        return kPosted;
    case ScopeStop: return PostKestroStopScope(m_comThread) ? kPosted : kNotPosted;
    case ScopeReset: SetScopeState(mvx::ScopeData::Idle); return kPosted;
    default: ShowDefaultCaseError(command, __FILE__, __LINE__); return kPosted;
    }
}

int32_t KestroDocument::RunInternalScopeCommand(int32_t command, uint32_t controlWord, uint32_t triggerSource,
                                                double threshold, uint32_t prescaler) {
    bool posted;
    switch (command) {
    case ScopeNone: return kPosted;
    case ScopeStart:
    case ScopeDeviceStart:
        posted = PostKestroInternalScopeSetup(m_comThread, controlWord, triggerSource, threshold, prescaler, 1);
        break;
    case ScopeStop:
        posted = PostKestroInternalScopeSetup(m_comThread, controlWord, triggerSource, threshold, prescaler, 0);
        break;
    case ScopeReset: SetScopeState(mvx::ScopeData::Idle); return kPosted;
    case ScopeDeviceStop:
        posted = PostKestroInternalScopeStop(m_comThread, controlWord, triggerSource, threshold, prescaler);
        break;
    case ScopeDeviceStatus:
        posted = PostKestroInternalScopeReadStatus(m_comThread, controlWord, triggerSource, threshold, prescaler);
        break;
    default: ShowDefaultCaseError(command, __FILE__, __LINE__); return kPosted;
    }
    return posted ? kPosted : kNotPosted;
}

int32_t KestroDocument::InternalScopeRequest(uint32_t pageOffset, uint8_t block, uint8_t page) {
    return PostKestroInternalScopeReadBlock(m_comThread, pageOffset, block, page) ? kPosted : kNotPosted;
}

// --- not built yet: the document answers as one without it

bool KestroDocument::ExportEtherCATFile(const wxString&) { return false; }

// --- state display

void KestroDocument::UpdateStateDisplay(wxWindow* display) { UpdateDriveStateDisplay(*this, display); }
void KestroDocument::UpdateFeatures() { UpdateDriveFeatures(*this); }

// A tripped drive has switched its output off and starts again only on a
// new start: the PC's start is spent, so that the start button is there
// to press once the error is reset.
void KestroDocument::EndRunRequests() {
    struct Request {
        uint32_t id;
        const wchar_t* name;
    };
    for (const Request& r : {Request{SPF::Id::kSetpoint, ctrlprop::kSpcIsStarted},
                             Request{SPF::Id::kSecondSetpoint, ctrlprop::kSpcIsStarted},
                             Request{SPF::Id::kRemoteOnOff, prop::kValue}}) {
        if (!HasParameter(r.id) || !GetParameterBool(r.id, r.name, false))
            continue;
        m_parameters->SetProperty(r.id, r.name, mv::Value(false), PropertyMap::ConvertExisting);
        NotifyParameterChanged(r.id);
    }
}

// The drive has taken control back: the PC's manual control of the
// quantity ends.
void KestroDocument::ClearManualOverride(uint32_t id) {
    if (!HasParameter(id))
        return;
    m_parameters->SetProperty(id, ctrlprop::kManualOverride, mv::Value(false));
    NotifyParameterChanged(id);
}
