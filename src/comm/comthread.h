#pragma once
// The communication thread of a connected document: the only thread that
// talks to its drive. Each pass of the loop does one unit of work: a queued
// command, else a due oscilloscope poll, else one urgent read, else one
// normal read; an idle pass sleeps on the thread's signal.
#include "comm/spfconnection.h"
#include "files/devicecomthread.h"

#include <wx/event.h>
#include <wx/object.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mv {
class ScopeRawData;
}
class InverterScopeEventNotifier;

class InverterComThread : public mvx::DeviceComThread, public wxObject {
public:
    static constexpr uint64_t kNever = ~uint64_t{0};
    static constexpr uint64_t kDefaultPollInterval = 20000;  // 2 ms in 100 ns units

    InverterComThread();
    ~InverterComThread() override;

    // The owning document swaps itself in and out; the thread reads it
    // whenever it posts. Replies still waiting for the old handler are
    // queued to it first, and once this returns the thread posts nothing
    // more to the old one.
    wxEvtHandler* ExchangeDefaultReplyHandler(wxEvtHandler* handler);
    wxEvtHandler* GetDefaultReplyHandler() const { return m_defaultReplyHandler.load(); }

    // Queues the event to the default reply handler, after the replies that
    // wait; false (the event dropped) without a handler. With mayWait, a
    // reply of one of this thread's own value reads waits to go with the
    // next ones: the GUI thread then wakes once for several. A reply waits
    // at most about a millisecond beyond its read, never past the moment
    // the thread runs out of reads or turns to a command.
    bool PostToDefaultHandler(std::unique_ptr<wxEvent> event, bool mayWait = false);
    // Queues the replies that wait to the default reply handler.
    void FlushReplies();

    uint32_t GetActivityCounter() const { return m_activity.load(); }
    void CountActivity() { m_activity.fetch_add(1); }

    // Takes effect between two scope operations of the thread: once it
    // returns, the thread no longer uses the old store and observer, so
    // their owner may free them even while the thread runs on.
    void SetScopeTargets(mv::ScopeRawData* store, InverterScopeEventNotifier* observer);
    // Every thread still alive that holds the store or the observer lets go
    // of both; their owner calls it before it frees them. A thread that did
    // not stop in time is given up and never deleted, and it may still run
    // a scope operation: this is what keeps it away from freed memory.
    static void ForgetScopeTargets(const mv::ScopeRawData* store, const InverterScopeEventNotifier* observer);

    virtual int32_t Connect(const wxString& portText) = 0;
    virtual Connection& GetConnection() = 0;
    virtual const Connection& GetConnection() const = 0;
    virtual bool GetSerialNumber(wxString& text) const = 0;

    // The PC-side oscilloscope recording.
    virtual int32_t StartScope(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode, bool stopOnError,
                               bool stopOnVirtualOutput) = 0;
    virtual int32_t StopScope() = 0;
    bool IsScopePolling() const { return m_polling.load(); }

    void SetIdentifyOnConnect(bool flag) { GetConnection().identifyOnConnect = flag; }

    // For a reader that keeps its whole list queued as urgent reads yet
    // wants the drive to see what a reader of one read at a time makes it
    // see: while set, each urgent read that fails holds back the urgent
    // reads after it until the reader, having judged that reply (and
    // queued a retry first if it wants one), releases them. A release may
    // come before its hold: each failed read holds once and each release
    // lets one hold go. Clearing it lets every hold go. A failure that
    // `passes` accepts (for the key read and its result code) holds
    // nothing: the reader passes over it; it runs on the thread, so it may
    // use only what it holds itself.
    using ReadPasses = std::function<bool(int32_t key, int32_t code)>;
    void SetHoldUrgentReadsAfterFailure(bool hold, ReadPasses passes = {});
    void ReleaseUrgentReads();

    // The system clock in 100 ns units.
    static uint64_t Now();
    // How long an idle pass sleeps, in 100 ns units (0 not at all): while
    // recording until just past the next poll's time, at most 50 ms.
    static uint64_t IdleWait(bool polling, uint64_t now, uint64_t nextPollTime);

protected:
    // Held by the thread around every use of the store and the observer.
    std::mutex m_scopeTargetsLock;
    std::atomic<wxEvtHandler*> m_defaultReplyHandler{nullptr};
    std::atomic<uint32_t> m_activity{0};
    mv::ScopeRawData* m_sampleStore = nullptr;
    InverterScopeEventNotifier* m_scopeObserver = nullptr;
    std::atomic<uint64_t> m_nextPollTime{kNever};
    uint64_t m_pollInterval = kDefaultPollInterval;
    uint64_t m_recordingDuration = 0;
    uint64_t m_recordingEndTime = 0;
    uint64_t m_recordingStartTime = 0;
    std::atomic<bool> m_polling{false};
    uint32_t m_consecutiveTimeouts = 0;
    bool m_stopOnError = false;
    bool m_stopOnVirtualOutput = false;
    int32_t m_leadingRequestEntries = 0;
    std::atomic<bool> m_holdAfterFailure{false};
    // Failed urgent reads less releases; urgent reads wait while above 0.
    std::atomic<int32_t> m_urgentHolds{0};
    // Set by the loop while it runs an urgent read.
    bool m_inUrgentRead = false;
    std::mutex m_passesLock;
    ReadPasses m_passes;

    // Runs one value read whose reply may wait (PostToDefaultHandler), and
    // sends what waits once it is due.
    void RunRequest(mvx::ThreadCommandProcessor& read);
    // Runs the next urgent read unless a failed one holds them back; true
    // when one ran.
    bool RunUrgentRead();

    // The PC-side recording, with the targets' lock held. The start:
    // ErrNoScopeStore without a store, else 0 with the store emptied and the
    // run's stop conditions set.
    int32_t PrepareScopeLocked(bool stopOnError, bool stopOnVirtualOutput);
    // Polls from now on at the sample period, for the run's length or, in
    // roll mode, until stopped.
    void BeginPollingLocked(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode);
    // True with a store; without one the observer hears ErrNoScopeStore and
    // the recording ends.
    bool HasScopeStoreLocked();
    // A stop condition met: the recording keeps a tenth of its length after
    // the event, and no condition ends it again.
    void KeepTenthAfterLocked(uint64_t now);
    // Ends the recording and tells the observer; 0.
    int32_t StopScopeLocked();

private:
    static void ForgetThread(InverterComThread* thread);
    void QueueWaitingRepliesLocked();

    // Replies waiting for the default reply handler, and since when the
    // first of them waits; the lock also orders each post against an
    // exchange of the handler.
    std::mutex m_outboxLock;
    std::vector<std::unique_ptr<wxEvent>> m_waitingReplies;
    std::chrono::steady_clock::time_point m_firstWaiting;

    wxDECLARE_ABSTRACT_CLASS(InverterComThread);
};

class KestroComThread : public InverterComThread {
public:
    KestroComThread() = default;
    // Stops the loop and waits for its end before the connection goes.
    ~KestroComThread() override;

    void Signal() override { InverterComThread::Signal(); }
    void Run() override;
    bool ExecuteCommand(mvx::ThreadCommandProcessor* command) override;
    bool HandleRequest(int32_t key) override;

    int32_t Connect(const wxString& portText) override;
    Connection& GetConnection() override { return m_connection; }
    const Connection& GetConnection() const override { return m_connection; }
    SPF::Connection& GetSpfConnection() { return m_connection; }
    const SPF::Connection& GetSpfConnection() const { return m_connection; }
    bool GetSerialNumber(wxString& text) const override;
    int32_t CloseConnection() { return m_connection.Close(); }

    void PostConnectionState(bool connected);
    void SelectBusAddress(int index) { m_connection.SetBusAddressIndex(index); }

    void GetIdentification(SPF::IdentificationRecord& record) const { record = m_connection.GetIdentification(); }
    void GetDeviceData(SPF::DeviceDataRecord& record) const { record = m_connection.GetDeviceData(); }
    int32_t GetFirmwareVersion() const;
    wxString GetProcessorName() const;
    static wxString ProcessorNameOf(uint8_t boardType);
    wxString GetDeviceName() const { return wxString::FromUTF8(m_connection.GetDeviceName()); }
    uint8_t GetBoardType() const { return m_connection.GetBoardType(); }
    bool IsBootMode() const;
    void DisableIdentification() { m_connection.identifyOnConnect = false; }

    int32_t StartScope(uint32_t durationMs, uint32_t samplePeriodMs, bool rollMode, bool stopOnError,
                       bool stopOnVirtualOutput) override;
    int32_t StopScope() override;
    // The drive's internal recording, on the second processor.
    int32_t SetupInternalScope(bool start, uint32_t controlWord, uint32_t triggerSource, double threshold,
                               uint32_t prescaler);
    int32_t ReadInternalScopeStatus();
    int32_t ReadInternalScopePage(uint32_t pageOffset, uint8_t block, uint8_t page);

protected:
    // One poll of a running recording: one request/answer pair, one row.
    virtual void PollScope();

private:
    void ReportStateChange();
    // One poll with the targets' lock held.
    bool PollScopeLocked();

    SPF::Connection m_connection;

    wxDECLARE_ABSTRACT_CLASS(KestroComThread);
};
