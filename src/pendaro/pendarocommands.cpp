/*
 * Turns requests of the GUI thread into work on the drive. The posting functions at the end queue
 * either a command object or a bare read key. The communication thread later takes these one at a
 * time and enters through Execute, which checks the kind of thread and hands over to the DoExecute
 * of the command. That calls the thread or its connection, posts a reply event carrying the result
 * code, failed or not, and returns the same code. The connection is touched only within DoExecute,
 * so the posting functions never wait for the drive.
 */
#include "pendaro/pendarocommands.h"

#include "comm/pendaronativeid.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendaroreplyevents.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The posting functions run on the GUI thread, so their wait for the queue's lock is kept short.
constexpr uint32_t kQueueMs = 50;
constexpr int32_t kNormalList = 0;
// Taken from the base thread, so that these keys land in the list it serves ahead of the normal
// reads.
constexpr int32_t kUrgentList = mvx::DeviceComThread::kPriorityList;

// The library's address of a parameter or actual value for the thread's
// drive; false for a drive of neither known variant.
bool AddressFor(const PendaroComThread& thread, uint32_t id, int32_t& a, int32_t& b, int32_t& c) {
    // Read anew at each call, since the drive id is known only once the drive was identified. On
    // false, a, b and c stay as the caller set them and must not be used.
    const int32_t type = thread.GetDriveType();
    if (Pendaro::IsDriveTypeA(type))
        Pendaro::GetParameterAddressA(id, a, b, c);
    else if (Pendaro::IsDriveTypeB(type))
        Pendaro::GetParameterAddressB(id, a, b, c);
    else
        return false;
    return true;
}

}  // namespace

int32_t PendaroCommandProcessor::Execute(mvx::DeviceComThread* thread) {
    // The cast also gives null for a null thread, so both cases end in kNotExecuted and no reply
    // is posted.
    auto* pendaro = dynamic_cast<PendaroComThread*>(thread);
    // Kept as well as returned: HandleRequest asks GetResult afterwards to decide whether a failed
    // urgent read holds back the next ones.
    m_result = pendaro ? DoExecute(pendaro) : Pendaro::kNotExecuted;
    return m_result;
}

// The answer of a command that does not override this: nothing is done and no reply is posted.
int32_t PendaroCommandProcessor::DoExecute(PendaroComThread*) { return Pendaro::kNotExecuted; }

int32_t PendaroConnectCommand::DoExecute(PendaroComThread* thread) {
    // A connect to the port already in use does nothing and gives 0, yet the reply is still
    // posted, so the sender gets its answer either way.
    const int32_t result = thread->Connect(m_portText);
    PendaroConnectInfoWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

int32_t PendaroDisconnectCommand::DoExecute(PendaroComThread* thread) {
    const int32_t result = thread->CloseConnection();
    PendaroDisconnectInfoWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

// Picks the library call from the group of the read key and lets it write straight into the record
// of the reply event, which saves a copy. A key of a group not listed here is answered with
// kUnsupportedRead.
int32_t PendaroReadValueCommand::DoExecute(PendaroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    auto event = std::make_unique<PendaroValueWxEvent>();
    PendaroValueRecord& record = event->Record();
    Pendaro::Connection& connection = thread->GetPendaroConnection();
    // Groups read as one block replace this with a fixed id, so their receiver must look for the
    // block's id and not for the key it queued.
    uint32_t replyId = m_readKey;
    int32_t result = Pendaro::kUnsupportedRead;
    switch (SPF::GroupOf(m_readKey)) {
    case SPF::Group::kState:
        // Only the drive id causes a read here; other keys of this group are answered with 0
        // without asking the drive.
        result = m_readKey == Pendaro::Id::kDriveId ? connection.ReadDriveID() : 0;
        break;
    case SPF::Group::kParameter:
    case SPF::Group::kFloatValue: {
        int32_t a = 0, b = 0, c = 0;
        result = AddressFor(*thread, m_readKey, a, b, c) ? connection.ReadSingleParameter(a, b, c, record.data)
                                                         : SPF::ErrSecondFamilyCommand1;
        break;
    }
    case SPF::Group::kIdentification:
        result = connection.ReadDriveInfo(record.data);
        replyId = Pendaro::Id::kDriveInfo;
        break;
    case SPF::Group::kWordValue:
        result = connection.ReadDriveStatus(record.data);
        replyId = SPF::Id::kDriveState;
        break;
    case Pendaro::Id::kVariablesGroup:
        result = connection.ReadDriveVariables(record.data);
        replyId = Pendaro::Id::kDriveVariables;
        break;
    default: break;
    }
    record.id = replyId;
    record.result = result;
    PostReply(thread, std::move(event), true);
    return result;
}

int32_t PendaroSetParameterCommand::DoExecute(PendaroComThread* thread) {
    int32_t a = 0, b = 0, c = 0;
    // The write takes only a and b; c matters to reads alone. For a drive of unknown variant
    // nothing is sent and the reply carries the error.
    const int32_t result = AddressFor(*thread, m_nativeId, a, b, c)
                               ? thread->GetPendaroConnection().WriteSingleParameter(a, b, m_value)
                               : SPF::ErrSecondFamilyCommand1;
    PendaroParameterSetWxEvent reply;
    reply.Record().id = m_nativeId;
    reply.Record().result = result;
    PostReply(thread, reply);
    return result;
}

int32_t PendaroReadParameterListCommand::DoExecute(PendaroComThread* thread) {
    std::vector<int32_t> values;
    const int32_t result = thread->GetPendaroConnection().ReadParameterList(values);
    PendaroValueListWxEvent reply(std::move(values), result);
    PostReply(thread, reply);
    return result;
}

// For example 1499.9 gives 1499 and -1499.9 gives -1499. Above 2^24 the float drops odd numbers:
// 16777217 becomes 16777216.
int32_t PendaroSendSetpointCommand::SpeedReferenceOf(double setpoint) {
    const float single = static_cast<float>(setpoint);
    // Must come first: NaN fails both range checks below, and converting it to an integer is
    // undefined.
    if (std::isnan(single))
        return 0;
    // float cannot hold INT32_MAX itself: its nearest value is 2^31.
    if (single >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    // -2^31 is exact in a float, so this limit itself is a valid result; the check keeps smaller
    // values from the undefined conversion.
    if (single <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(single);
}

int32_t PendaroSendSetpointCommand::DoExecute(PendaroComThread* thread) {
    const int32_t result = thread->GetPendaroConnection().SetDriveSpeedRef(SpeedReferenceOf(m_setpoint));
    PendaroSendSetpointReplyWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

int32_t PendaroSendRemoteOnOffCommand::DoExecute(PendaroComThread* thread) {
    // While the thread is closing, a queued off command still reaches this line; a queued on
    // command is dropped before it.
    const int32_t result = thread->GetPendaroConnection().RunStopDrive(m_on);
    PendaroSendRemoteOnOffReplyWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

int32_t PendaroRestoreDefaultParamSetCommand::DoExecute(PendaroComThread* thread) {
    Pendaro::Connection& connection = thread->GetPendaroConnection();
    const int32_t result = connection.RestoreDefaultParamSet(m_set);
    // The drive takes the factory values over at its restart.
    if (result == 0)
        connection.ResetDrive();
    // Reports the restore alone; the answer of the reset is not passed on.
    PendaroRestoreDefaultParamSetReplyWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

int32_t PendaroResetDriveCommand::DoExecute(PendaroComThread* thread) {
    const int32_t result = thread->GetPendaroConnection().ResetDrive();
    PendaroResetDriveReplyWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

int32_t PendaroOscilloscopeCommand::DoExecute(PendaroComThread* thread) {
    int32_t result = 0;
    // A mode other than start or stop touches nothing and replies StateNone with 0.
    auto state = PendaroOscilloscopeWxEvent::StateNone;
    if (m_mode == ModeStart) {
        result = thread->StartScope(m_durationMs, m_intervalMs, m_rollMode, m_stopOnError, m_stopOnVirtualOutput);
        // Set even when the start failed, so a receiver must look at the result too before it
        // takes the recording as running.
        state = PendaroOscilloscopeWxEvent::StateStarted;
    } else if (m_mode == ModeStop) {
        result = thread->StopScope();
        state = PendaroOscilloscopeWxEvent::StateStopped;
    }
    PendaroOscilloscopeWxEvent reply(state, result);
    PostReply(thread, reply);
    return result;
}

bool PostPendaroConnect(PendaroComThread* thread, const wxString& portText) {
    // Without a thread the right side is not evaluated, so no command is allocated. The same holds
    // for the other functions of this form.
    return thread && thread->AddCommand(new PendaroConnectCommand(portText), kQueueMs);
}

bool PostPendaroDisconnect(PendaroComThread* thread, wxEvtHandler* replyHandler) {
    return thread && thread->AddCommand(new PendaroDisconnectCommand(replyHandler), kQueueMs);
}

bool RequestPendaroValue(PendaroComThread* thread, uint32_t nativeId) {
    // The queue holds signed keys; HandleRequest casts back to unsigned, so the bits survive the
    // round trip.
    return thread && thread->AddRequest(static_cast<int32_t>(Pendaro::GetReadKey(nativeId)), kNormalList, kQueueMs);
}

bool RequestPendaroValueUrgent(PendaroComThread* thread, uint32_t nativeId) {
    return thread && thread->AddRequest(static_cast<int32_t>(Pendaro::GetReadKey(nativeId)), kUrgentList, kQueueMs);
}

bool RequestPendaroValuesUrgent(PendaroComThread* thread, const std::vector<uint32_t>& nativeIds) {
    if (!thread)
        return false;
    std::vector<int32_t> keys;
    keys.reserve(nativeIds.size());
    for (uint32_t id : nativeIds)
        keys.push_back(static_cast<int32_t>(Pendaro::GetReadKey(id)));
    return thread->AddRequests(keys, kUrgentList, kQueueMs);
}

bool PostPendaroReadValues(PendaroComThread* thread, const std::vector<uint32_t>& ids) {
    if (!thread)
        return false;
    // No GetReadKey here, unlike the Request functions: the ids must already be read keys, as each
    // is executed as one.
    return thread->AddRequests(std::vector<int32_t>(ids.begin(), ids.end()), kNormalList, kQueueMs);
}

bool RequestPendaroParameterList(PendaroComThread* thread) {
    if (!thread)
        return false;
    std::vector<int32_t> ids;
    // Both ends are included: 0x20000 to 0x201E0 makes 481 requests, each read singly, so that
    // commands and urgent reads get their turn in between.
    for (uint32_t id = SPF::Id::kFirstParameter; id <= SPF::Id::kLastListedParameter; ++id)
        ids.push_back(static_cast<int32_t>(id));
    return thread->AddRequests(ids, kNormalList, kQueueMs);
}

bool PostPendaroReadParameterList(PendaroComThread* thread, wxEvtHandler* replyHandler) {
    return thread && thread->AddCommand(new PendaroReadParameterListCommand(replyHandler), kQueueMs);
}

bool PostPendaroSetParameter(PendaroComThread* thread, uint32_t nativeId, uint16_t value, wxEvtHandler* replyHandler) {
    return thread && thread->AddCommand(new PendaroSetParameterCommand(nativeId, value, replyHandler), kQueueMs);
}

bool PostPendaroSendSetpoint(PendaroComThread* thread, wxEvtHandler* replyHandler, double setpoint) {
    // Replacing keeps a quickly moved setpoint from piling up old values that the drive would run
    // through one after another.
    return thread && thread->AddCommandReplacingSameType(new PendaroSendSetpointCommand(setpoint, replyHandler));
}

bool PostPendaroSendRemoteOnOff(PendaroComThread* thread, bool on, wxEvtHandler* replyHandler) {
    return thread && thread->AddCommand(new PendaroSendRemoteOnOffCommand(on, replyHandler), kQueueMs);
}

bool PostPendaroRestoreDefaultParamSet(PendaroComThread* thread, wxEvtHandler* replyHandler) {
    return thread && thread->AddCommand(new PendaroRestoreDefaultParamSetCommand(replyHandler), kQueueMs);
}

bool PostPendaroResetDrive(PendaroComThread* thread, wxEvtHandler* replyHandler) {
    return thread && thread->AddCommand(new PendaroResetDriveCommand(replyHandler), kQueueMs);
}

bool PostPendaroStartScope(PendaroComThread* thread, uint32_t durationMs, uint32_t intervalMs, bool rollMode,
                           bool stopOnError, bool stopOnVirtualOutput) {
    return thread && thread->AddCommand(new PendaroOscilloscopeCommand(PendaroOscilloscopeCommand::ModeStart,
                                                                       durationMs, intervalMs, rollMode, stopOnError,
                                                                       stopOnVirtualOutput),
                                        kQueueMs);
}

bool PostPendaroStopScope(PendaroComThread* thread) {
    return thread && thread->AddCommand(new PendaroOscilloscopeCommand(PendaroOscilloscopeCommand::ModeStop), kQueueMs);
}
