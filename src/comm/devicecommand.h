#pragma once
// Commands that operate the drive and run its service functions: each is
// one or a few table writes, answered with its own reply event.
#include "comm/commandprocessor.h"

#include <array>
#include <cstdint>

class KestroErrorAckCommand : public KestroCommandProcessor {
public:
    explicit KestroErrorAckCommand(wxEvtHandler* replyHandler) : KestroCommandProcessor(replyHandler) {}
    int32_t DoExecute(KestroComThread* thread) override;
};

// Mode 1 clears the history through the service table, every other mode
// through its own table.
class KestroDeleteErrorHistoryCommand : public KestroCommandProcessor {
public:
    KestroDeleteErrorHistoryCommand(wxEvtHandler* replyHandler, int32_t mode)
        : KestroCommandProcessor(replyHandler), m_mode(mode) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    int32_t m_mode;
};

class KestroResetEthernetipParameterCommand : public KestroCommandProcessor {
public:
    explicit KestroResetEthernetipParameterCommand(wxEvtHandler* replyHandler)
        : KestroCommandProcessor(replyHandler) {}
    int32_t DoExecute(KestroComThread* thread) override;
};

// A device command byte; an accepted reboot (0x80) leaves the link closed.
class KestroSendCommandCommand : public KestroCommandProcessor {
public:
    KestroSendCommandCommand(int32_t code, int32_t callerTag) : m_code(code), m_callerTag(callerTag) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    int32_t m_code;
    int32_t m_callerTag;
};

// The reboot device command, the report of the lost link, then a wait for
// the drive to come up again before the reply.
class KestroRebootCommand : public KestroCommandProcessor {
public:
    static constexpr int32_t kWaitSteps = 120;  // of 100 ms: 12 s
    static constexpr uint32_t kWaitStepMs = 100;

    KestroRebootCommand(int32_t callerTag, wxEvtHandler* replyHandler)
        : KestroCommandProcessor(replyHandler), m_callerTag(callerTag) {}
    int32_t DoExecute(KestroComThread* thread) override;

protected:
    int32_t m_waitSteps = kWaitSteps;

private:
    int32_t m_callerTag;
};

class KestroSendSetpointCommand : public KestroCommandProcessor {
public:
    KestroSendSetpointCommand(wxEvtHandler* replyHandler, double setpoint)
        : KestroCommandProcessor(replyHandler), m_setpoint(setpoint) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    double m_setpoint;
};

class KestroSendRemoteOnOffCommand : public KestroCommandProcessor {
public:
    KestroSendRemoteOnOffCommand(uint8_t index, uint8_t on, wxEvtHandler* replyHandler)
        : KestroCommandProcessor(replyHandler), m_index(index), m_on(on) {}
    int32_t DoExecute(KestroComThread* thread) override;
    // The word sent: 1118 plus the index when on, 0 when off.
    static uint32_t RemoteWord(uint8_t index, uint8_t on);

private:
    uint8_t m_index;
    uint8_t m_on;
};

class KestroStartSelfComCommand : public KestroCommandProcessor {
public:
    explicit KestroStartSelfComCommand(wxEvtHandler* replyHandler) : KestroCommandProcessor(replyHandler) {}
    int32_t DoExecute(KestroComThread* thread) override;
    // 0xAB from firmware 1.30 on boards other than MC/PC, else 0xAA.
    static uint8_t StartCode(int32_t firmwareVersion, uint8_t boardType);
};

class KestroStopSelfComCommand : public KestroCommandProcessor {
public:
    explicit KestroStopSelfComCommand(wxEvtHandler* replyHandler) : KestroCommandProcessor(replyHandler) {}
    int32_t DoExecute(KestroComThread* thread) override;
};

class KestroContinueSelfComCommand : public KestroCommandProcessor {
public:
    explicit KestroContinueSelfComCommand(wxEvtHandler* replyHandler) : KestroCommandProcessor(replyHandler) {}
    int32_t DoExecute(KestroComThread* thread) override;
};

class KestroAckMultipumpErrorsCommand : public KestroCommandProcessor {
public:
    explicit KestroAckMultipumpErrorsCommand(wxEvtHandler* replyHandler) : KestroCommandProcessor(replyHandler) {}
    int32_t DoExecute(KestroComThread* thread) override;
};

// The two stimulation blocks, then the output word; the first failing
// write ends the sequence.
class KestroWriteIOStimulationCommand : public KestroCommandProcessor {
public:
    using Block24 = std::array<uint8_t, 24>;
    using Block12 = std::array<uint8_t, 12>;

    KestroWriteIOStimulationCommand(uint32_t outputWord, const Block24& block24, const Block12& block12,
                                    wxEvtHandler* replyHandler)
        : KestroCommandProcessor(replyHandler), m_block24(block24), m_block12(block12), m_outputWord(outputWord) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    Block24 m_block24;
    Block12 m_block12;
    uint32_t m_outputWord;
};

// Each answers false for a null thread, else queues its command (50 ms for
// the lock).
bool PostKestroErrorAck(KestroComThread* thread, wxEvtHandler* replyHandler);
bool PostKestroDeleteErrorHistory(KestroComThread* thread, wxEvtHandler* replyHandler, int32_t mode);
bool PostKestroResetEthernetipParameter(KestroComThread* thread, wxEvtHandler* replyHandler);
bool PostKestroSendCommand(KestroComThread* thread, uint8_t code, int32_t callerTag);
bool PostKestroReboot(KestroComThread* thread, int32_t callerTag, wxEvtHandler* replyHandler);
bool PostKestroSendSetpoint(KestroComThread* thread, wxEvtHandler* replyHandler, double setpoint);
bool PostKestroSendRemoteOnOff(KestroComThread* thread, uint8_t index, uint8_t on, wxEvtHandler* replyHandler);
bool PostKestroStartSelfCom(KestroComThread* thread, wxEvtHandler* replyHandler);
bool PostKestroStopSelfCom(KestroComThread* thread, wxEvtHandler* replyHandler);
bool PostKestroContinueSelfCom(KestroComThread* thread, wxEvtHandler* replyHandler);
bool PostKestroAckMultipumpErrors(KestroComThread* thread, wxEvtHandler* replyHandler);
bool PostKestroWriteIOStimulation(KestroComThread* thread, uint32_t outputWord,
                                  const KestroWriteIOStimulationCommand::Block24& block24,
                                  const KestroWriteIOStimulationCommand::Block12& block12,
                                  wxEvtHandler* replyHandler);
