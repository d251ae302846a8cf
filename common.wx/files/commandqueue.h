#pragma once

// Work for a device communication thread: command objects, which run once,
// and request ids, which name values to read. Both queues take their guard
// only through TimedLock, so every operation fails after its time-out
// instead of blocking; a failed operation leaves the list as it was.

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "files/timedlock.h"

namespace mvx {

class DeviceComThread;

class ThreadCommandProcessor {
public:
    // Draws a unique, non-zero id (1, 2, 3... across all threads).
    ThreadCommandProcessor();
    virtual ~ThreadCommandProcessor() = default;
    ThreadCommandProcessor(const ThreadCommandProcessor&) = delete;
    ThreadCommandProcessor& operator=(const ThreadCommandProcessor&) = delete;

    // Runs on the device thread; the result code is the command family's.
    virtual int32_t Execute(DeviceComThread* thread) = 0;

    int32_t GetId() const { return m_id; }

private:
    const int32_t m_id;
};

// First in, first out; owns what it holds. A push that fails leaves the
// command with the caller.
class CommandQueue {
public:
    CommandQueue() = default;
    // Deletes what is still queued (25 ms for the lock: by then no other
    // thread may use the queue).
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    bool PushBack(ThreadCommandProcessor* command, uint32_t ms);
    bool PushFront(ThreadCommandProcessor* command, uint32_t ms);
    // The oldest command, now the caller's; null when empty or not locked.
    ThreadCommandProcessor* PopFront(uint32_t ms);
    // Puts the command in the place of the oldest queued command of the
    // same dynamic type, which is deleted; false (the command stays the
    // caller's) when there is none or the lock was not got in 50 ms.
    bool ReplaceSameType(ThreadCommandProcessor* command);
    // Pops, runs outside the lock, deletes; false when nothing was popped.
    bool ExecuteNext(DeviceComThread* thread, uint32_t ms);
    // True also when the lock was not got.
    bool IsEmpty(uint32_t ms);
    bool Clear(uint32_t ms);

protected:
    TimedMutex m_guard;

private:
    std::list<std::unique_ptr<ThreadCommandProcessor>> m_commands;
};

// Request ids in order, each at most once.
class IdQueue {
public:
    IdQueue() = default;
    IdQueue(const IdQueue&) = delete;
    IdQueue& operator=(const IdQueue&) = delete;

    // True whenever the lock was got, also when the id was queued already
    // (it then keeps its place).
    bool PushBackUnique(int32_t id, uint32_t ms);
    bool PushFrontUnique(int32_t id, uint32_t ms);
    // Number of ids added; 0 when the lock was not got.
    int32_t PushBackUniqueAll(const std::vector<int32_t>& ids, uint32_t ms);
    // 50 ms for the lock; id is left alone when nothing was removed.
    bool PopFront(int32_t& id);
    bool Contains(int32_t id, uint32_t ms);
    // Only for use while the guard is held.
    bool ContainsUnlocked(int32_t id) const;
    bool IsEmpty(uint32_t ms);
    // 100 ms for the lock.
    bool Clear();

protected:
    TimedMutex m_guard;

private:
    std::deque<int32_t> m_ids;
    // The ids of m_ids: a full read queues hundreds, each checked against
    // all that wait.
    std::unordered_set<int32_t> m_members;
};

}  // namespace mvx
