/*
 * Carries out the drive operations as commands: a Post function creates one and queues it on the
 * thread, and DoExecute later does the work there. Most DoExecute methods give Perform a request
 * closure and a function that turns the result code into the reply event; KestroRebootCommand goes
 * through these stages by hand. Payload packs the bytes to send and Send chooses the write call.
 */
#include "comm/devicecommand.h"

#include "comm/comthread.h"
#include "comm/firmwareversions.h"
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
constexpr uint32_t kRemoteOnBase = 1118;

// The path belongs to the command, not to the table: the service table is written with Table to
// clear the error history but with Transfer for self-commissioning.
enum class Write { Table, Transfer };

// The length is cast to 8 bits, so n must not exceed 255; the callers here pass 1, 4, 12 or 24
// bytes.
SPF::DataBuffer Payload(const uint8_t* bytes, size_t n) {
    SPF::DataBuffer buffer;
    buffer.CopyIn(bytes, n);
    buffer.length = static_cast<uint8_t>(n);
    return buffer;
}

// Braces at the call select this form: Payload({1}) is a single byte, whereas a plain number
// becomes a four-byte word.
SPF::DataBuffer Payload(std::initializer_list<uint8_t> bytes) { return Payload(bytes.begin(), bytes.size()); }

// Packs the least significant byte first, whatever the host's byte order: 1118 is 0x45E and
// becomes 5E 04 00 00.
SPF::DataBuffer Payload(uint32_t word) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                              static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)};
    return Payload(bytes, sizeof bytes);
}

int32_t Send(KestroComThread& thread, Write how, uint16_t table, SPF::DataBuffer buffer) {
    SPF::Connection& c = thread.GetSpfConnection();
    return how == Write::Table ? c.WriteTable(table, buffer) : c.TransferTableWrite(table, buffer);
}

// One write as the requests of a command.
auto OneWrite(Write how, uint16_t table, SPF::DataBuffer buffer) {
    // The closure runs after OneWrite has returned, so it holds copies; references to the
    // parameters would dangle.
    return [how, table, buffer](KestroComThread& thread) { return Send(thread, how, table, buffer); };
}

// The reply of a command that carries its result alone.
template <typename Reply>
Reply ResultReply(int32_t result) {
    return Reply(result);
}

// The arguments go straight to the command's constructor, so their order at each call must match
// it: most commands take the handler first, but the reboot takes the caller tag first. The null
// test precedes the allocation, so no command is left without an owner.
template <typename Command, typename... Args>
bool Post(KestroComThread* thread, Args&&... args) {
    if (!thread)
        return false;
    return thread->AddCommand(new Command(std::forward<Args>(args)...), kQueueMs);
}

}  // namespace

int32_t KestroErrorAckCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0, OneWrite(Write::Table, Table::kErrorAcknowledge, Payload({1})),
                   ResultReply<KestroErrorAckReplyWxEvent>);
}

int32_t KestroDeleteErrorHistoryCommand::DoExecute(KestroComThread* thread) {
    // Both arms call OneWrite and so have the same closure type, which the conditional operator
    // needs; two separate capturing lambdas would not compile here. The service table gets a
    // four-byte code, the history's own table a single byte.
    auto write = m_mode == 1 ? OneWrite(Write::Table, Table::kService, Payload(ServiceCode::kClearErrorHistory))
                             : OneWrite(Write::Table, Table::kErrorHistoryClear, Payload({1}));
    return Perform(thread, 0, write, ResultReply<KestroDeleteErrorHistoryReplyWxEvent>);
}

int32_t KestroResetEthernetipParameterCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0, OneWrite(Write::Table, Table::kEthernetIpReset, Payload({1})),
                   ResultReply<KestroResetEthernetipParameterReplyWxEvent>);
}

int32_t KestroSendCommandCommand::DoExecute(KestroComThread* thread) {
    return Perform(
        thread, 0,
        [this](KestroComThread& t) {
            // Just the low byte goes to the drive, while the reply carries m_code unmasked. The
            // two agree for commands from PostKestroSendCommand, whose code is a uint8_t.
            return t.GetSpfConnection().SendDeviceCommand(static_cast<uint8_t>(m_code & 0xFF));
        },
        [this](int32_t result) { return KestroCommandReplyWxEvent(result, m_callerTag, m_code); });
}

// Does not use Perform, because the report of the lost link and the wait must come between the
// request and the reply. If the address cannot be selected, it returns before anything is sent and
// posts no reply.
int32_t KestroRebootCommand::DoExecute(KestroComThread* thread) {
    if (!SelectBusAddress(thread, 0))
        return SPF::ErrNoComThread;
    int32_t result = thread->GetSpfConnection().SendDeviceCommand(SPF::DeviceCommand::kReboot);
    // The drive is gone for a while whatever it answered.
    thread->PostConnectionState(false);
    // The wait is cut into short steps so that a stop request is noticed after about 100 ms
    // instead of the full time. A stop ends the command without a reply.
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
    // The drive gets the bit pattern of a single-precision value, so the double is narrowed first.
    // The memcpy reads the bits without breaking the aliasing rules: 1.5 is 0x3FC00000 and is
    // packed as 00 00 C0 3F.
    float setpoint = static_cast<float>(m_setpoint);
    uint32_t bits = 0;
    std::memcpy(&bits, &setpoint, sizeof bits);
    return Perform(thread, 0, OneWrite(Write::Table, Table::kSetpoint, Payload(bits)),
                   ResultReply<KestroSendSetpointReplyWxEvent>);
}

// Any nonzero value of on counts as on: index 2 gives 1118 + 2 = 1120. Off drops the index, so the
// word is the same for every index.
uint32_t KestroSendRemoteOnOffCommand::RemoteWord(uint8_t index, uint8_t on) {
    return on ? kRemoteOnBase + index : 0;
}

int32_t KestroSendRemoteOnOffCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0, OneWrite(Write::Table, Table::kRemoteOnOff, Payload(RemoteWord(m_index, m_on))),
                   ResultReply<KestroSendRemoteOnOffReplyWxEvent>);
}

uint8_t KestroStartSelfComCommand::StartCode(int32_t firmwareVersion, uint8_t boardType) {
    // The versions are compared as unsigned, so a value with the top bit set ranks high instead of
    // negative. Board types 1 and 255 get kStart whatever the version.
    bool newStart = static_cast<uint32_t>(firmwareVersion) >= static_cast<uint32_t>(SPF::Firmware::kVersion1_30) &&
                    boardType != 1 && boardType != 255;
    return newStart ? SPF::SelfCommissioning::kStartNew : SPF::SelfCommissioning::kStart;
}

int32_t KestroStartSelfComCommand::DoExecute(KestroComThread* thread) {
    return Perform(
        thread, 0,
        [](KestroComThread& t) {
            // Version and board type are read when the command runs, not when it is posted, so the
            // code follows what the thread knows at that moment.
            uint8_t code = StartCode(t.GetFirmwareVersion(), t.GetBoardType());
            return Send(t, Write::Transfer, Table::kSelfCommissioningStart, Payload({code}));
        },
        ResultReply<KestroStartSelfComReplyWxEvent>);
}

// Stop, continue and the multipump acknowledgement differ only in service code and reply event;
// all three send a four-byte word to the service table by Transfer.
int32_t KestroStopSelfComCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0, OneWrite(Write::Transfer, Table::kService, Payload(ServiceCode::kStopSelfCommissioning)),
                   ResultReply<KestroStopSelfComReplyWxEvent>);
}

int32_t KestroContinueSelfComCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0,
                   OneWrite(Write::Transfer, Table::kService, Payload(ServiceCode::kContinueSelfCommissioning)),
                   ResultReply<KestroContinueSelfComReplyWxEvent>);
}

int32_t KestroAckMultipumpErrorsCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0,
                   OneWrite(Write::Transfer, Table::kService, Payload(ServiceCode::kAcknowledgeMultipumpErrors)),
                   ResultReply<KestroAckMultipumpErrorsReplyWxEvent>);
}

int32_t KestroWriteIOStimulationCommand::DoExecute(KestroComThread* thread) {
    return Perform(
        thread, 0,
        [this](KestroComThread& t) {
            SPF::DataBuffer block24 = Payload(m_block24.data(), m_block24.size());
            // The output word goes last, after both blocks have been accepted. Nothing is rolled
            // back: if the 12-byte block fails, the 24-byte block stays written and the reply
            // carries the failing result.
            int32_t result = Send(t, Write::Table, Table::kIoStimulation24, block24);
            if (result == 0)
                result = Send(t, Write::Table, Table::kIoStimulation12, Payload(m_block12.data(), m_block12.size()));
            if (result == 0)
                result = Send(t, Write::Transfer, Table::kIoStimulationOutputs, Payload(m_outputWord));
            return result;
        },
        ResultReply<KestroParameterSetWxEvent>);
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
// The command's constructor copies both blocks, so the caller's arrays need not outlive this call.
bool PostKestroWriteIOStimulation(KestroComThread* thread, uint32_t outputWord,
                                  const KestroWriteIOStimulationCommand::Block24& block24,
                                  const KestroWriteIOStimulationCommand::Block12& block12,
                                  wxEvtHandler* replyHandler) {
    return Post<KestroWriteIOStimulationCommand>(thread, outputWord, block24, block12, replyHandler);
}
