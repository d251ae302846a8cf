#pragma once
// The commands of the second family. A command is made on the GUI thread,
// posted to the document's communication thread, executed there once and
// deleted; it answers with its reply event, to its own reply handler or,
// without one, to the thread's default handler. Value reads are no
// commands of the documents: their read keys are queued, and the thread
// makes a read command for each key it takes.
#include "comm/commandprocessor.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

class PendaroComThread;

namespace Pendaro {
// Program result codes of the commands.
constexpr int32_t kNotExecuted = 1;
constexpr int32_t kUnsupportedRead = 8;
// The parameter set a restore of factory settings names.
constexpr int32_t kFactorySet = 1;
}  // namespace Pendaro

class PendaroCommandProcessor : public InverterCommandProcessor {
public:
    using InverterCommandProcessor::InverterCommandProcessor;

    // 1 without a second-family thread, else what DoExecute answers; the
    // result is stored.
    int32_t Execute(mvx::DeviceComThread* thread) override;
    virtual int32_t DoExecute(PendaroComThread* thread);

    int32_t GetResult() const { return m_result; }

protected:
    int32_t m_result = Pendaro::kNotExecuted;
};

class PendaroConnectCommand : public PendaroCommandProcessor {
public:
    explicit PendaroConnectCommand(const wxString& portText) : m_portText(portText) {}
    int32_t DoExecute(PendaroComThread* thread) override;

private:
    wxString m_portText;
};

class PendaroDisconnectCommand : public PendaroCommandProcessor {
public:
    explicit PendaroDisconnectCommand(wxEvtHandler* replyHandler = nullptr)
        : PendaroCommandProcessor(replyHandler) {}
    int32_t DoExecute(PendaroComThread* thread) override;
};

class PendaroReadValueCommand : public PendaroCommandProcessor {
public:
    explicit PendaroReadValueCommand(uint32_t readKey = 0) : m_readKey(readKey) {}
    int32_t DoExecute(PendaroComThread* thread) override;

private:
    uint32_t m_readKey;
};

class PendaroSetParameterCommand : public PendaroCommandProcessor {
public:
    PendaroSetParameterCommand(uint32_t nativeId, uint16_t value, wxEvtHandler* replyHandler)
        : PendaroCommandProcessor(replyHandler), m_nativeId(nativeId), m_value(value) {}
    int32_t DoExecute(PendaroComThread* thread) override;

private:
    uint32_t m_nativeId;
    uint16_t m_value;
};

class PendaroReadParameterListCommand : public PendaroCommandProcessor {
public:
    explicit PendaroReadParameterListCommand(wxEvtHandler* replyHandler) : PendaroCommandProcessor(replyHandler) {}
    int32_t DoExecute(PendaroComThread* thread) override;
};

class PendaroSendSetpointCommand : public PendaroCommandProcessor {
public:
    PendaroSendSetpointCommand(double setpoint, wxEvtHandler* replyHandler)
        : PendaroCommandProcessor(replyHandler), m_setpoint(setpoint) {}
    int32_t DoExecute(PendaroComThread* thread) override;
    // The speed reference the library is given: through a 32-bit float,
    // then truncated toward zero; out of range it is held at the limits.
    static int32_t SpeedReferenceOf(double setpoint);

private:
    double m_setpoint;
};

class PendaroSendRemoteOnOffCommand : public PendaroCommandProcessor {
public:
    PendaroSendRemoteOnOffCommand(bool on, wxEvtHandler* replyHandler)
        : PendaroCommandProcessor(replyHandler), m_on(on) {}
    int32_t DoExecute(PendaroComThread* thread) override;
    bool IsOn() const { return m_on; }

private:
    bool m_on;
};

class PendaroRestoreDefaultParamSetCommand : public PendaroCommandProcessor {
public:
    explicit PendaroRestoreDefaultParamSetCommand(wxEvtHandler* replyHandler)
        : PendaroCommandProcessor(replyHandler) {}
    int32_t DoExecute(PendaroComThread* thread) override;

private:
    int32_t m_set = Pendaro::kFactorySet;
};

class PendaroResetDriveCommand : public PendaroCommandProcessor {
public:
    explicit PendaroResetDriveCommand(wxEvtHandler* replyHandler) : PendaroCommandProcessor(replyHandler) {}
    int32_t DoExecute(PendaroComThread* thread) override;
};

class PendaroOscilloscopeCommand : public PendaroCommandProcessor {
public:
    enum Mode : int32_t { ModeStart = 0, ModeStop = 1 };

    explicit PendaroOscilloscopeCommand(int32_t mode, uint32_t durationMs = 0, uint32_t intervalMs = 0,
                                        bool rollMode = false, bool stopOnError = false,
                                        bool stopOnVirtualOutput = false)
        : m_mode(mode),
          m_durationMs(durationMs),
          m_intervalMs(intervalMs),
          m_rollMode(rollMode),
          m_stopOnError(stopOnError),
          m_stopOnVirtualOutput(stopOnVirtualOutput) {}
    int32_t DoExecute(PendaroComThread* thread) override;

private:
    int32_t m_mode;
    uint32_t m_durationMs;
    uint32_t m_intervalMs;
    bool m_rollMode;
    bool m_stopOnError;
    bool m_stopOnVirtualOutput;
};

// Posting helpers of the GUI thread: false without a thread, else what the
// thread's queue operation answers (50 ms for its lock).
bool PostPendaroConnect(PendaroComThread* thread, const wxString& portText);
bool PostPendaroDisconnect(PendaroComThread* thread, wxEvtHandler* replyHandler);
// The read key of the id, normal or urgent queue.
bool RequestPendaroValue(PendaroComThread* thread, uint32_t nativeId);
bool RequestPendaroValueUrgent(PendaroComThread* thread, uint32_t nativeId);
// The read keys of the ids, in their order, urgent queue; false when one
// could not be queued.
bool RequestPendaroValuesUrgent(PendaroComThread* thread, const std::vector<uint32_t>& nativeIds);
// The ids as they are, normal queue.
bool PostPendaroReadValues(PendaroComThread* thread, const std::vector<uint32_t>& ids);
// The parameters 0x20000 to 0x201E0, normal queue.
bool RequestPendaroParameterList(PendaroComThread* thread);
bool PostPendaroReadParameterList(PendaroComThread* thread, wxEvtHandler* replyHandler);
bool PostPendaroSetParameter(PendaroComThread* thread, uint32_t nativeId, uint16_t value, wxEvtHandler* replyHandler);
// Takes the place of a setpoint still waiting in the queue.
bool PostPendaroSendSetpoint(PendaroComThread* thread, wxEvtHandler* replyHandler, double setpoint);
bool PostPendaroSendRemoteOnOff(PendaroComThread* thread, bool on, wxEvtHandler* replyHandler);
bool PostPendaroRestoreDefaultParamSet(PendaroComThread* thread, wxEvtHandler* replyHandler);
bool PostPendaroResetDrive(PendaroComThread* thread, wxEvtHandler* replyHandler);
bool PostPendaroStartScope(PendaroComThread* thread, uint32_t durationMs, uint32_t intervalMs, bool rollMode,
                           bool stopOnError, bool stopOnVirtualOutput);
bool PostPendaroStopScope(PendaroComThread* thread);
