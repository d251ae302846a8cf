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
#include "texts/defaultcase.h"
#include "comm/devicecommand.h"
#include "comm/kestrosimulator.h"
#include "comm/lookuptablecommand.h"
#include "comm/oscilloscopecommand.h"
#include "comm/replyevents.h"
#include "texts/reporterror.h"
#include "comm/setparametercommand.h"
#include "comm/spfnativeid.h"
#include "comm/spfrecords.h"
#include "core/scopedata.h"
#include "core/value.h"
#include "documents/controlitemproperties.h"
#include "documents/drivestatedisplay.h"
#include "documents/idgroups.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kPosted = 0;
constexpr int32_t kControlMissing = 3;
constexpr int32_t kNotPosted = 4;
constexpr uint32_t kControlGroup = 13;
constexpr uint32_t kHostNameGroup = 22;
constexpr uint32_t kGroupNameGroup = 31;
constexpr uint32_t kSetpoint1Id = 0xD005B;
constexpr uint32_t kSetpoint2Id = 0xD005D;
constexpr uint32_t kRemoteOnOffId = 0xD005E;
constexpr uint32_t kResetManualControlId = 0xD005C;
constexpr uint32_t kStimulationReplyId = 0xD0000;
constexpr uint32_t kAnalogStimulation1Id = 0xD0001;
constexpr uint32_t kUserNameRecordId = 0x200BD;
constexpr uint32_t kDeviceNameRecordId = 0x20101;
constexpr uint32_t kHostNameId = 0x160001;
constexpr uint32_t kSetpointSourceId = 0x20007;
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
    {0xD000B, 0x30001, true},  {0xD000C, 0x30002, true},  {0xD000D, 0x30003, true},  {0xD000E, 0x30004, true},
    {0xD001F, 0x80001, true},  {0xD0020, 0x80002, true},  {0xD0029, 0x80003, true},  {0xD002A, 0x80004, true},
    {0xD0001, 0x90001, false}, {0xD0002, 0x90002, false}, {0xD0015, 0x90003, false},
};
constexpr uint32_t kRulesAfterControlCreation[] = {0x20000, 0x20001, 0x20019, 0x20022};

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
    if (GetParameterUInt(kSetpointSourceId, prop::kLimitHi, 0) >= kSetpointSourcesWithRemote) {
        SetVirtualValue(0, kSetpoint2Id, mv::Value(0.0));
        SetVirtualValue(0, kRemoteOnOffId, mv::Value(false));
    } else {
        SetVirtualValue(0, kSetpoint1Id, mv::Value(0.0));
        // The setpoint control starts and stops the drive through it; off
        // until the user starts.
        m_parameters->SetProperty(kSetpoint1Id, ctrlprop::kSpcIsStarted, mv::Value(false), PropertyMap::AddIfMissing);
    }
    SetVirtualValue(0, kResetManualControlId, mv::Value(false));
    for (uint32_t id : kRulesAfterControlCreation)
        ApplyDependencyRules(id);
}

uint32_t KestroDocument::GetSetpointParameterId() const {
    return HasParameter(kSetpoint2Id) ? kSetpoint2Id : kSetpoint1Id;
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
    if (!HasParameter(kSetpoint1Id))
        return kControlMissing;
    const bool running = GetParameterBool(kSetpoint1Id, ctrlprop::kSpcIsStarted, false);
    const bool manual = IsUnderManualControl(kSetpoint1Id);
    const double setpoint = SetpointPercent(kSetpoint1Id, running);
    if (IsSimulator()) {
        KestroSimulator::Instance().SetRelease(manual);
        KestroSimulator::Instance().SetRun(running);
    }
    return PendingUnlessPosted(kSetpoint1Id, PostKestroSendSetpoint(m_comThread, replyHandler, setpoint));
}

int32_t KestroDocument::SendSetpoint2(wxEvtHandler* replyHandler) {
    if (!HasParameter(kSetpoint2Id))
        return kControlMissing;
    return PendingUnlessPosted(kSetpoint2Id,
                               PostKestroSendSetpoint(m_comThread, replyHandler, SetpointPercent(kSetpoint2Id, true)));
}

int32_t KestroDocument::SendRemoteOnOff(wxEvtHandler* replyHandler) {
    if (!HasParameter(kRemoteOnOffId))
        return kControlMissing;
    const bool on = GetParameterBool(kRemoteOnOffId, prop::kValue, false);
    const bool manual = IsUnderManualControl(kRemoteOnOffId);
    if (IsSimulator()) {
        KestroSimulator::Instance().SetRelease(manual);
        KestroSimulator::Instance().SetRun(on);
    }
    return PendingUnlessPosted(kRemoteOnOffId,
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
        if (idgroup::Of(id) != kControlGroup)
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
        const Send sends[] = {{kSetpoint1Id, &KestroDocument::SendSetpoint},
                              {kSetpoint2Id, &KestroDocument::SendSetpoint2},
                              {kRemoteOnOffId, &KestroDocument::SendRemoteOnOff}};
        for (const Send& s : sends)
            if (HasParameter(s.id) && (this->*s.send)(nullptr) == kPosted)
                AddReplyListener(panel, windowId, s.id);
        if (WriteIOStimulation(nullptr) == kPosted)
            AddReplyListener(panel, windowId, kAnalogStimulation1Id);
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
    const bool sentAsRecord = (idgroup::Of(id) == idgroup::kParameter && IsValueProperty(name) && m_autoWrite) ||
                              (id == kUserNameRecordId && name == prop::kUsrName);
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
    case kSetpoint1Id: result = SendSetpoint(nullptr); break;
    case kSetpoint2Id: result = SendSetpoint2(nullptr); break;
    case kRemoteOnOffId: result = SendRemoteOnOff(nullptr); break;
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
    const uint32_t group = idgroup::Of(id);
    const bool valueProperty = IsValueProperty(name);
    if (group == idgroup::kParameter && valueProperty) {
        if (!m_autoWrite)
            return kPosted;
        return PostParameterRecord(id, KestroWriteMode::kValuesOnly, window, windowId);
    }
    if (!m_comThread)
        return kNotPosted;
    if (id == kUserNameRecordId && name == prop::kUsrName)
        return PostParameterRecord(id, KestroWriteMode::kAsGiven, window, windowId);
    if (id == kResetManualControlId) {
        ResetManualControl(nullptr, -1);
        return kPosted;
    }
    if (group == kControlGroup)
        return WriteControlParameter(id, name, window, windowId);
    if (group == kHostNameGroup && valueProperty) {
        if (!PostKestroSetName(m_comThread, kHostNameId, GetParameterString(id, name, wxString())))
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
    if (id == kStimulationReplyId)
        SPF::AddControlIds(concerned);
    else
        concerned.push_back(id);
    const uint32_t group = idgroup::Of(id);
    if (result == 0 && group == idgroup::kParameter) {
        SPF::ParameterRecord record;
        std::memcpy(record.bytes, event.GetData(), sizeof record.bytes);
        // The drive's answer replaces what was written only when it is
        // the record of this parameter.
        if (SPF::MakeNativeId(idgroup::kParameter, record.GetIndex()) != id) {
            result = SPF::ErrOtherRecordIndex;
        } else {
            m_typedVector->SetFromParameterRecord(record, nullptr);
            if (id == kDeviceNameRecordId && m_parameters->IsPropertyModified(id, prop::kDefName)) {
                NotifyParameterSubscribers();
                NotifyParameterChanged(kCaptionsChangedId);
                Modify(true);
            }
            if (GetParameterInt(id, prop::kGroup, -1) == static_cast<int32_t>(kGroupNameGroup) &&
                m_parameters->IsPropertyModified(id, prop::kLabel)) {
                NotifyParameterChanged(kCaptionsChangedId);
                Modify(true);
            }
            m_parameters->MarkPropertyClean(id, prop::kLabel);
            m_parameters->MarkClean(id);
            ApplyDependencyRules(id);
        }
    } else if (result == 0 && group == idgroup::kMmi) {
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
        NotifyReplyError(concernedId, result);
    }
}

void KestroDocument::OnControlReply(uint32_t id, int32_t result) {
    if (result == 0) {
        m_parameters->MarkClean(id);
        NotifyParameterChanged(id);
    }
    NotifyReplyError(id, result);
}

void KestroDocument::OnSendSetpointReply(KestroSendSetpointReplyWxEvent& event) {
    OnControlReply(GetSetpointParameterId(), event.GetResult());
}

void KestroDocument::OnSendRemoteOnOffReply(KestroSendRemoteOnOffReplyWxEvent& event) {
    OnControlReply(kRemoteOnOffId, event.GetResult());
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

// The drive has taken control back: the PC's manual control of the
// quantity ends.
void KestroDocument::ClearManualOverride(uint32_t id) {
    if (!HasParameter(id))
        return;
    m_parameters->SetProperty(id, ctrlprop::kManualOverride, mv::Value(false));
    NotifyParameterChanged(id);
}
