#pragma once

// Base of every thread that talks to a device. The GUI thread hands it
// commands, which run once and in order, and request ids, which are served
// between commands, urgent ones first. Each pass of the loop does one piece
// of work and always looks at the commands first.

#include <cstdint>
#include <vector>

#include "files/commandqueue.h"
#include "files/thread.h"

namespace mvx {

class DeviceComThread : public SignalableThread {
public:
    // The list number that selects the urgent request ids; every other
    // number selects the normal ones.
    static constexpr int32_t kPriorityList = 1;

    DeviceComThread() = default;
    // Stops the loop before the queues go: they are in use while it runs.
    ~DeviceComThread() override;

    void Run() override;

    // AddRequest for each id in order, then the event is set; true only when
    // every id was queued (so true for none).
    virtual bool AddRequests(const std::vector<int32_t>& ids, int32_t list, uint32_t ms);
    // Queues the id once; the event is set also when the lock was not got.
    virtual bool AddRequest(int32_t id, int32_t list, uint32_t ms);
    // Takes ownership in every case: a command not queued in time is
    // deleted at once and false returned.
    virtual bool AddCommand(ThreadCommandProcessor* command, uint32_t ms);
    // Runs the command with this thread; false only for a null command.
    virtual bool ExecuteCommand(ThreadCommandProcessor* command);
    // Reads the value the id names; the base ignores every id.
    virtual bool HandleRequest(int32_t id);

    // Keeps only the latest waiting command of its class: it takes the
    // place of a queued command of exactly its dynamic type, else it is
    // appended. Takes ownership; false when it could not be queued.
    bool AddCommandReplacingSameType(ThreadCommandProcessor* command);
    // Empties the commands, then the urgent, then the normal ids (100 ms
    // each for the lock; a queue not got stays as it was).
    void ClearQueues();
    // Empties the urgent (kPriorityList) or the normal ids alone; the
    // number of ids taken out.
    size_t ClearRequests(int32_t list);

    // Single steps for loops of subclasses; true when something was taken,
    // whatever the work itself reported.
    bool ProcessNextCommand();
    bool ProcessNextPriorityRequest();
    bool ProcessNextRequest();
    bool ProcessNext();

private:
    CommandQueue m_commands;
    IdQueue m_priorityRequests;
    IdQueue m_requests;
};

}  // namespace mvx
