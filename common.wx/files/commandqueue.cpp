/*
 * Keeps the work of a device thread in two guarded lists, one of owned command objects and one of
 * request ids. A successful push hands a command to the queue; it leaves through PopFront, which
 * gives ownership back, or through ExecuteNext, which runs and deletes it. A lock lasts until the
 * method that took it returns. IdQueue holds its ids twice, in a deque for the order and in a set
 * for the lookup, and both must change under the same lock.
 */
#include "files/commandqueue.h"

#include <algorithm>
#include <typeinfo>

#include "files/timedlock.h"

namespace mvx {
namespace {

int32_t DrawCommandId() {
    int32_t id = CommandIdCounter().Increment();
    if (id == 0)  // wrapped around: 0 means "no command"
        id = CommandIdCounter().Increment();
    return id;
}

}  // namespace

ThreadCommandProcessor::ThreadCommandProcessor() : m_id(DrawCommandId()) {}

CommandQueue::~CommandQueue() { Clear(25); }

bool CommandQueue::PushBack(ThreadCommandProcessor* command, uint32_t ms) {
    if (!command)  // would later pop as "empty" and never run
        return false;
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked())
        return false;
    m_commands.emplace_back(command);
    return true;
}

bool CommandQueue::PushFront(ThreadCommandProcessor* command, uint32_t ms) {
    if (!command)  // would later pop as "empty" and never run
        return false;
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked())
        return false;
    m_commands.emplace_front(command);
    return true;
}

ThreadCommandProcessor* CommandQueue::PopFront(uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked() || m_commands.empty())
        return nullptr;
    // Release must come before pop_front, which destroys the list's pointer and would delete the
    // command with it.
    ThreadCommandProcessor* command = m_commands.front().release();
    m_commands.pop_front();
    return command;
}

bool CommandQueue::ReplaceSameType(ThreadCommandProcessor* command) {
    if (!command)
        return false;
    TimedLock lock(&m_guard, 50);
    if (!lock.IsLocked())
        return false;
    // The run-time class decides, and it must match exactly: a queued command of a derived or base
    // class is passed over.
    const std::type_info& type = typeid(*command);
    for (auto& queued : m_commands) {
        const ThreadCommandProcessor& candidate = *queued;  // typeid of a plain reference: no call inside it
        if (typeid(candidate) == type) {
            // The old command is deleted here, so its destructor runs with the guard held.
            queued.reset(command);
            return true;
        }
    }
    return false;
}

bool CommandQueue::ExecuteNext(DeviceComThread* thread, uint32_t ms) {
    // PopFront has given up the lock by the time it returns, so Execute may push to this same
    // queue. Its result code is dropped: true means that a command ran, not that it succeeded.
    std::unique_ptr<ThreadCommandProcessor> command(PopFront(ms));
    if (!command)
        return false;
    command->Execute(thread);
    return true;
}

bool CommandQueue::IsEmpty(uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    return !lock.IsLocked() || m_commands.empty();
}

bool CommandQueue::Clear(uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked())
        return false;
    m_commands.clear();
    return true;
}

bool IdQueue::PushBackUnique(int32_t id, uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked())
        return false;
    // The insertion reports whether the id was new; only then may it enter the deque.
    if (m_members.insert(id).second)
        m_ids.push_back(id);
    return true;
}

bool IdQueue::PushFrontUnique(int32_t id, uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked())
        return false;
    if (m_members.insert(id).second)
        m_ids.push_front(id);
    return true;
}

int32_t IdQueue::PushBackUniqueAll(const std::vector<int32_t>& ids, uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    if (!lock.IsLocked())
        return 0;
    int32_t added = 0;
    // One lock covers the whole batch. Repeats within it count once: with 9 waiting, the ids 4, 4,
    // 9 add only 4 and return 1.
    for (int32_t id : ids) {
        if (m_members.insert(id).second) {
            m_ids.push_back(id);
            ++added;
        }
    }
    return added;
}

bool IdQueue::PopFront(int32_t& id) {
    TimedLock lock(&m_guard, 50);
    if (!lock.IsLocked() || m_ids.empty())
        return false;
    id = m_ids.front();
    m_ids.pop_front();
    // Without this the id would count as waiting for good and could not be queued again.
    m_members.erase(id);
    return true;
}

bool IdQueue::Contains(int32_t id, uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    return lock.IsLocked() && ContainsUnlocked(id);
}

bool IdQueue::ContainsUnlocked(int32_t id) const { return m_members.count(id) != 0; }

bool IdQueue::IsEmpty(uint32_t ms) {
    TimedLock lock(&m_guard, ms);
    return !lock.IsLocked() || m_ids.empty();
}

bool IdQueue::Clear() {
    TimedLock lock(&m_guard, 100);
    if (!lock.IsLocked())
        return false;
    m_ids.clear();
    m_members.clear();
    return true;
}

}  // namespace mvx
