#include "comm/devicecommand.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"
#include "comm/spfnumbers.h"
#include "files/thread.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

namespace Table = SPF::Table;
namespace ServiceCode = SPF::ServiceCode;

constexpr uint32_t kQueueMs = 50;
constexpr int32_t kSelfComFirmware = 0x1001E;  // 1.30
constexpr uint32_t kRemoteOnBase = 1118;

enum class Write { Table, Transfer };

SPF::DataBuffer Payload(const uint8_t* bytes, size_t n) {
    SPF::DataBuffer buffer;
    buffer.CopyIn(bytes, n);
    buffer.length = static_cast<uint8_t>(n);
    return buffer;
}

SPF::DataBuffer Payload(std::initializer_list<uint8_t> bytes) { return Payload(bytes.begin(), bytes.size()); }

SPF::DataBuffer Payload(uint32_t word) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return Payload(bytes, sizeof bytes);
}

int32_t Send(KestroComThread& thread, Write how, uint16_t table, SPF::DataBuffer buffer) {
    SPF::Connection& c = thread.GetSpfConnection();
    return how == Write::Table ? c.WriteTable(table, buffer) : c.TransferTableWrite(table, buffer);
}

// The pattern of the one-write commands: bus address 0, the write, the
// reply with its result.
template <typename Reply>
int32_t WriteAndReply(const KestroCommandProcessor& command, KestroComThread* thread, Write how, uint16_t table,
                      SPF::DataBuffer buffer) {
    if (!thread)
        return SPF::ErrNoComThread;
    thread->SelectBusAddress(0);
    int32_t result = Send(*thread, how, table, std::move(buffer));
    Reply reply(result);
    command.PostReply(thread, reply);
    return result;
}

template <typename Command, typename... Args>
bool Post(KestroComThread* thread, Args&&... args) {
    if (!thread)
        return false;
    return thread->AddCommand(new Command(std::forward<Args>(args)...), kQueueMs);
}

}  // namespace

int32_t KestroErrorAckCommand::DoExecute(KestroComThread* thread) {
    return WriteAndReply<KestroErrorAckReplyWxEvent>(*this, thread, Write::Table, Table::kErrorAcknowledge,
                                                     Payload({1}));
}

int32_t KestroDeleteErrorHistoryCommand::DoExecute(KestroComThread* thread) {
    if (m_mode == 1)
        return WriteAndReply<KestroDeleteErrorHistoryReplyWxEvent>(*this, thread, Write::Table, Table::kService,
                                                                    Payload(ServiceCode::kClearErrorHistory));
    return WriteAndReply<KestroDeleteErrorHistoryReplyWxEvent>(*this, thread, Write::Table, Table::kErrorHistoryClear,
                                                                Payload({1}));
}

int32_t KestroResetEthernetipParameterCommand::DoExecute(KestroComThread* thread) {
    return WriteAndReply<KestroResetEthernetipParameterReplyWxEvent>(*this, thread, Write::Table,
                                                                     Table::kEthernetIpReset, Payload({1}));
}

int32_t KestroSendCommandCommand::DoExecute(KestroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    thread->SelectBusAddress(0);
    int32_t result = thread->GetSpfConnection().SendDeviceCommand(static_cast<uint8_t>(m_code & 0xFF));
    KestroCommandReplyWxEvent reply(result, m_callerTag, m_code);
    PostReply(thread, reply);
    return result;
}

int32_t KestroRebootCommand::DoExecute(KestroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    thread->SelectBusAddress(0);
    int32_t result = thread->GetSpfConnection().SendDeviceCommand(SPF::DeviceCommand::kReboot);
    // The drive is gone for a while whatever it answered.
    thread->PostConnectionState(false);
    for (int32_t step = 0; step < m_waitSteps; ++step) {
        mvx::Thread::Sleep(kWaitStepMs);
        if (thread->IsStopRequested())
            return SPF::ErrNoComThread;
    }
    KestroCommandReplyWxEvent reply(result, m_callerTag, SPF::DeviceCommand::kReboot);
    PostReply(thread, reply);
    return result;
}

int32_t KestroSendSetpointCommand::DoExecute(KestroComThread* thread) {
    float setpoint = static_cast<float>(m_setpoint);
    uint32_t bits = 0;
    std::memcpy(&bits, &setpoint, sizeof bits);
    return WriteAndReply<KestroSendSetpointReplyWxEvent>(*this, thread, Write::Table, Table::kSetpoint, Payload(bits));
}

uint32_t KestroSendRemoteOnOffCommand::RemoteWord(uint8_t index, uint8_t on) {
    return on ? kRemoteOnBase + index : 0;
}

int32_t KestroSendRemoteOnOffCommand::DoExecute(KestroComThread* thread) {
    return WriteAndReply<KestroSendRemoteOnOffReplyWxEvent>(*this, thread, Write::Table, Table::kRemoteOnOff,
                                                            Payload(RemoteWord(m_index, m_on)));
}

uint8_t KestroStartSelfComCommand::StartCode(int32_t firmwareVersion, uint8_t boardType) {
    bool newStart = static_cast<uint32_t>(firmwareVersion) >= static_cast<uint32_t>(kSelfComFirmware) &&
                    boardType != 1 && boardType != 255;
    return newStart ? SPF::SelfCommissioning::kStartNew : SPF::SelfCommissioning::kStart;
}

int32_t KestroStartSelfComCommand::DoExecute(KestroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    uint8_t code = StartCode(thread->GetFirmwareVersion(), thread->GetBoardType());
    return WriteAndReply<KestroStartSelfComReplyWxEvent>(*this, thread, Write::Transfer, Table::kSelfCommissioningStart,
                                                         Payload({code}));
}

int32_t KestroStopSelfComCommand::DoExecute(KestroComThread* thread) {
    return WriteAndReply<KestroStopSelfComReplyWxEvent>(*this, thread, Write::Transfer, Table::kService,
                                                        Payload(ServiceCode::kStopSelfCommissioning));
}

int32_t KestroContinueSelfComCommand::DoExecute(KestroComThread* thread) {
    return WriteAndReply<KestroContinueSelfComReplyWxEvent>(*this, thread, Write::Transfer, Table::kService,
                                                            Payload(ServiceCode::kContinueSelfCommissioning));
}

int32_t KestroAckMultipumpErrorsCommand::DoExecute(KestroComThread* thread) {
    return WriteAndReply<KestroAckMultipumpErrorsReplyWxEvent>(*this, thread, Write::Transfer, Table::kService,
                                                               Payload(ServiceCode::kAcknowledgeMultipumpErrors));
}

int32_t KestroWriteIOStimulationCommand::DoExecute(KestroComThread* thread) {
    if (!thread)
        return SPF::ErrNoComThread;
    thread->SelectBusAddress(0);
    int32_t result = Send(*thread, Write::Table, Table::kIoStimulation24, Payload(m_block24.data(), m_block24.size()));
    if (result == 0)
        result = Send(*thread, Write::Table, Table::kIoStimulation12, Payload(m_block12.data(), m_block12.size()));
    if (result == 0)
        result = Send(*thread, Write::Transfer, Table::kIoStimulationOutputs, Payload(m_outputWord));
    KestroParameterSetWxEvent reply(result);
    PostReply(thread, reply);
    return result;
}

bool PostKestroErrorAck(KestroComThread* thread, wxEvtHandler* replyHandler) {
    return Post<KestroErrorAckCommand>(thread, replyHandler);
}
bool PostKestroDeleteErrorHistory(KestroComThread* thread, wxEvtHandler* replyHandler, int32_t mode) {
    return Post<KestroDeleteErrorHistoryCommand>(thread, replyHandler, mode);
}
bool PostKestroResetEthernetipParameter(KestroComThread* thread, wxEvtHandler* replyHandler) {
    return Post<KestroResetEthernetipParameterCommand>(thread, replyHandler);
}
bool PostKestroSendCommand(KestroComThread* thread, uint8_t code, int32_t callerTag) {
    return Post<KestroSendCommandCommand>(thread, static_cast<int32_t>(code), callerTag);
}
bool PostKestroReboot(KestroComThread* thread, int32_t callerTag, wxEvtHandler* replyHandler) {
    return Post<KestroRebootCommand>(thread, callerTag, replyHandler);
}
bool PostKestroSendSetpoint(KestroComThread* thread, wxEvtHandler* replyHandler, double setpoint) {
    return Post<KestroSendSetpointCommand>(thread, replyHandler, setpoint);
}
bool PostKestroSendRemoteOnOff(KestroComThread* thread, uint8_t index, uint8_t on, wxEvtHandler* replyHandler) {
    return Post<KestroSendRemoteOnOffCommand>(thread, index, on, replyHandler);
}
bool PostKestroStartSelfCom(KestroComThread* thread, wxEvtHandler* replyHandler) {
    return Post<KestroStartSelfComCommand>(thread, replyHandler);
}
bool PostKestroStopSelfCom(KestroComThread* thread, wxEvtHandler* replyHandler) {
    return Post<KestroStopSelfComCommand>(thread, replyHandler);
}
bool PostKestroContinueSelfCom(KestroComThread* thread, wxEvtHandler* replyHandler) {
    return Post<KestroContinueSelfComCommand>(thread, replyHandler);
}
bool PostKestroAckMultipumpErrors(KestroComThread* thread, wxEvtHandler* replyHandler) {
    return Post<KestroAckMultipumpErrorsCommand>(thread, replyHandler);
}
bool PostKestroWriteIOStimulation(KestroComThread* thread, uint32_t outputWord,
                                  const KestroWriteIOStimulationCommand::Block24& block24,
                                  const KestroWriteIOStimulationCommand::Block12& block12,
                                  wxEvtHandler* replyHandler) {
    return Post<KestroWriteIOStimulationCommand>(thread, outputWord, block24, block12, replyHandler);
}
