/*
 * Gives scope tests a connected thread, a sample store and an observer that writes down its
 * notifications. StartConnected wires these together; a test then acts on the thread, waits on the
 * observer or on the reply sink, and reads samples through Rows and Value or the peer's requests
 * through RequestsOf. The observer's notes are guarded by a mutex, since they may be added on one
 * thread and read on another.
 */
#pragma once
// A communication thread connected to the drive peer, with a sample store
// and an observer that records every scope notification.
#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/replyevents.h"
#include "comm/scopeeventnotifier.h"
#include "core/scoperawdata.h"
#include "threadfixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace commtest {

// The value is the result or the connected flag of the notification, and 0 for the two kinds that
// carry none. Settings are noted as DeviceState and info as DeviceData.
struct ScopeNote {
    enum Kind { Started, Stopped, Error, ConnectionState, DeviceState, DeviceData } kind;
    int32_t value;
    bool operator==(const ScopeNote& o) const { return kind == o.kind && value == o.value; }
};

class RecordingScopeObserver : public InverterScopeEventNotifier {
public:
    void OnScopeStarted(int32_t result) override { Note({ScopeNote::Started, result}); }
    void OnScopeStopped(int32_t result) override { Note({ScopeNote::Stopped, result}); }
    void OnScopeError(int32_t result) override { Note({ScopeNote::Error, result}); }
    void OnConnectionStateChanged(int32_t connected) override { Note({ScopeNote::ConnectionState, connected}); }
    void OnScopeSettingsRead() override { Note({ScopeNote::DeviceState, 0}); }
    void OnScopeInfoRead() override { Note({ScopeNote::DeviceData, 0}); }

    bool WaitForCount(size_t count, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_notes.size() >= count; });
    }
    // Waits until a note of this kind has come; false after the time-out.
    bool WaitFor(ScopeNote::Kind kind, int timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            // Looks through all notes from the start, and none is ever removed. A note that came
            // before the call therefore ends the wait at once; to wait for a further one, compare
            // counts.
            for (const ScopeNote& n : m_notes)
                if (n.kind == kind)
                    return true;
            return false;
        });
    }
    std::vector<ScopeNote> Notes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Returns a copy, which stays valid while more notes arrive.
        return m_notes;
    }
    size_t Count(ScopeNote::Kind kind) {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const ScopeNote& note : m_notes)
            n += note.kind == kind ? 1 : 0;
        return n;
    }

private:
    void Note(ScopeNote note) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notes.push_back(note);
        m_changed.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ScopeNote> m_notes;
};

// Puts the low byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
// FloatBytes sends the bits of the float the same way, so 1.0f gives 00 00 80 3F.
inline drivepeer::Bytes WordBytes(uint32_t word) {
    return {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
}
inline drivepeer::Bytes FloatBytes(float f) {
    uint32_t word;
    std::memcpy(&word, &f, sizeof word);
    return WordBytes(word);
}

class ScopePeerTest : public ThreadPeerTest {
protected:
    static constexpr int kWaitMs = 20000;

    // Installs the drive, gives the thread the store and the observer,
    // starts it and connects on it.
    void StartConnected(const drivepeer::DriveDescription& drive = drivepeer::SmallestDrive(), bool withStore = true) {
        drivepeer::InstallDrive(*peer, drive);
        thread->SetScopeTargets(withStore ? &store : nullptr, &observer);
        ASSERT_EQ(StartAndConnect(), 0);
    }
    // Channels beyond the given ids get the invalid id, which clears what an earlier call set; ids
    // beyond the channel count are ignored.
    void SetChannels(std::vector<int32_t> ids) {
        for (uint32_t i = 0; i < store.GetChannelCount(); ++i)
            store.SetChannelID(i, i < ids.size() ? ids[i] : store.GetInvalidID());
    }
    // Rows that reached the store so far.
    uint32_t Rows() {
        store.Transfer(false);
        return store.GetRecordedCount();
    }
    // Row 0 is the store's first index, not index 0. Value does no Transfer itself, so call Rows
    // first to bring new samples in.
    double Value(uint32_t channel, uint32_t row) { return store.GetValue(channel, store.GetFirstIndex() + row, -1.0); }
    std::vector<drivepeer::Request> RequestsOf(uint8_t command, uint8_t firstByte) {
        std::vector<drivepeer::Request> found;
        // Tests for empty data before looking at the first byte, and keeps the requests in their
        // order.
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == command && !r.data.empty() && r.data[0] == firstByte)
                found.push_back(r);
        return found;
    }
    // Pass the sink's count taken before the action, or an older scope reply satisfies the wait.
    // Answers null after the time-out.
    const KestroOscilloscopeWxEvent* WaitForScopeReply(size_t from) {
        return sink.WaitForType<KestroOscilloscopeWxEvent>(kestroEVT_OSCILLOSCOPE, kWaitMs, from);
    }
    // The thread is given pointers to these two members, which are destroyed before those of the
    // base class, so it must be done with them by then.
    RecordingScopeObserver observer;
    mv::ScopeRawData store{4096, 4, true};
};

}  // namespace commtest
