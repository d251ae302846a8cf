/*
 * Runs a worker loop over three queues: commands, urgent ids and normal ids. AddCommand and
 * AddRequest fill them and set the signal the idle loop waits for; ProcessNext takes out one item
 * and passes it to ExecuteCommand or HandleRequest, which subclasses can override. A queued
 * command belongs to the queue until it is popped, then to the step that runs it.
 */
#include "files/devicecomthread.h"

#include <memory>

namespace mvx {

DeviceComThread::~DeviceComThread() { StopAndWaitForDestruction(); }

void DeviceComThread::Run() {
    while (!IsStopRequested()) {
        // Waits only when no queue gave anything, so a backlog is worked off without pauses, and a
        // stop request is noticed between two pieces of work.
        if (!ProcessNext())
            WaitForSignal(100);
    }
}

bool DeviceComThread::AddRequests(const std::vector<int32_t>& ids, int32_t list, uint32_t ms) {
    bool all = true;
    // AddRequest stands to the left of && so that the remaining ids are still queued after one has
    // failed.
    for (int32_t id : ids)
        all = AddRequest(id, list, ms) && all;
    SetSignal();
    return all;
}

bool DeviceComThread::AddRequest(int32_t id, int32_t list, uint32_t ms) {
    IdQueue& queue = list == kPriorityList ? m_priorityRequests : m_requests;
    const bool queued = queue.PushBackUnique(id, ms);
    SetSignal();
    return queued;
}

bool DeviceComThread::AddCommand(ThreadCommandProcessor* command, uint32_t ms) {
    const bool queued = m_commands.PushBack(command, ms);
    if (!queued)
        delete command;
    SetSignal();
    return queued;
}

bool DeviceComThread::ExecuteCommand(ThreadCommandProcessor* command) {
    if (!command)
        return false;
    command->Execute(this);
    return true;
}

bool DeviceComThread::HandleRequest(int32_t) { return false; }

bool DeviceComThread::AddCommandReplacingSameType(ThreadCommandProcessor* command) {
    if (m_commands.ReplaceSameType(command))
        return true;  // the worker was woken for the one it replaced
    return AddCommand(command, 50);
}

void DeviceComThread::ClearQueues() {
    m_commands.Clear(100);
    m_priorityRequests.Clear();
    m_requests.Clear();
}

size_t DeviceComThread::ClearRequests(int32_t list) {
    IdQueue& queue = list == kPriorityList ? m_priorityRequests : m_requests;
    size_t taken = 0;
    int32_t id = 0;
    while (queue.PopFront(id))
        ++taken;
    return taken;
}

bool DeviceComThread::ProcessNextCommand() {
    // Owns the popped command and deletes it after its single run, on every way out of the
    // function.
    std::unique_ptr<ThreadCommandProcessor> command(m_commands.PopFront(50));
    if (!command)
        return false;
    ExecuteCommand(command.get());
    return true;
}

bool DeviceComThread::ProcessNextPriorityRequest() {
    int32_t id = 0;
    if (!m_priorityRequests.PopFront(id))
        return false;
    HandleRequest(id);
    return true;
}

bool DeviceComThread::ProcessNextRequest() {
    int32_t id = 0;
    if (!m_requests.PopFront(id))
        return false;
    HandleRequest(id);
    return true;
}

bool DeviceComThread::ProcessNext() {
    // The order of the calls is the priority: || stops at the first step that took something.
    return ProcessNextCommand() || ProcessNextPriorityRequest() || ProcessNextRequest();
}

}  // namespace mvx
