#pragma once
// The communication thread of one second-family document: the only thread
// that uses its connection. Each pass of the loop does one unit of work: a
// queued command, else a due oscilloscope poll, else one urgent read
// (unless a reader holds them back after a failed one), else one normal
// read. A pass without work sleeps on the thread's signal, which new work
// gives, and at most until the next scope poll is due.
#include "comm/comthread.h"
#include "pendaro/pendaroconnection.h"

#include <cstdint>
#include <vector>

// One channel of a PC-side recording.
struct PendaroScopeChannel {
    uint32_t channelId = 0;
    uint32_t readKey = 0;
    // The library's address; for read keys of groups 2 and 6 only.
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

class PendaroComThread : public InverterComThread {
public:
    static constexpr int32_t kIdleWaitMs = 50;

    PendaroComThread() = default;
    // Stops the loop and waits for its end before the connection goes.
    ~PendaroComThread() override;

    void Signal() override { InverterComThread::Signal(); }
    void Run() override;
    bool ExecuteCommand(mvx::ThreadCommandProcessor* command) override;
    // Reads the value of the read key; the reply goes to the default handler.
    bool HandleRequest(int32_t key) override;

    // The port of the document's drive, where the link goes when it comes
    // up before a connect named one (a connect dropped from the queue when
    // the thread changed hands). Before Start only.
    void AssignPort(const DevicePort& port) { m_connection.SetAssignedPort(port); }
    // With the text of the port in use already: 0, and nothing done.
    int32_t Connect(const wxString& portText) override;
    Connection& GetConnection() override { return m_connection; }
    const Connection& GetConnection() const override { return m_connection; }
    Pendaro::Connection& GetPendaroConnection() { return m_connection; }
    bool GetSerialNumber(wxString& text) const override;
    // The drive id; -1 until the drive was identified.
    int32_t GetDriveType() const { return m_connection.GetDriveId(); }
    int32_t CloseConnection() { return m_connection.Close(); }

    int32_t StartScope(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode, bool stopOnError,
                       bool stopOnVirtualOutput) override;
    int32_t StopScope() override;

    // To the thread's default handler: result 0 when connected, else 3.
    static void PostConnectionState(PendaroComThread* thread, bool connected);

    // How long an idle pass sleeps: 50 ms, or less when a scope poll falls
    // due sooner, but never 0 ms, so that the loop never spins.
    static uint32_t IdleWaitMs(bool polling, uint64_t now, uint64_t nextPollTime);

    const std::vector<PendaroScopeChannel>& GetScopeChannels() const { return m_channels; }

protected:
    // One row of samples of a running recording.
    virtual void PollScope();

private:
    void ReportStateChange();
    // Runs the remote-off commands still queued when the loop ends, so
    // that a drive the PC switched on is switched off before the link
    // closes; every other command still queued is dropped.
    void RunQueuedRemoteOffs();

    Pendaro::Connection m_connection;
    std::vector<PendaroScopeChannel> m_channels;
    bool m_closing = false;

    wxDECLARE_ABSTRACT_CLASS(PendaroComThread);
};

// A new thread when a copy of the library is free, else null.
PendaroComThread* CreatePendaroComThread();
PendaroComThread* NewPendaroComThread();
