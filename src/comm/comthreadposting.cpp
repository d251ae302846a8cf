/*
 * Turns native ids into read keys and queues them on a device thread, picks the connect or
 * disconnect command that fits the thread's family, and creates the threads themselves. Single
 * reads pass through QueueKey and lists through QueueIds, which differ in how many keys they hand
 * over at once. The second family's commands and threads come from the entries of GetSecondFamily,
 * each tested before it is called.
 */
#include "comm/comthreadposting.h"

#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/deviceport.h"
#include "comm/secondfamily.h"
#include "comm/spf_qd.h"
#include "comm/spfnativeid.h"

#include <vector>

namespace {
constexpr uint32_t kQueueMs = 50;
constexpr int32_t kNormalList = 0;
constexpr int32_t kUrgentList = mvx::DeviceComThread::kPriorityList;

bool QueueKey(mvx::DeviceComThread* thread, uint32_t nativeId, int32_t list) {
    if (!thread)
        return false;
    return thread->AddRequest(static_cast<int32_t>(SPF::GetReadKey(nativeId)), list, kQueueMs);
}

bool QueueIds(mvx::DeviceComThread* thread, const SPF::IdList& ids) {
    if (!thread)
        return false;
    // One key goes in per id, in list order; ids that share a block give equal keys, which are not
    // merged here.
    std::vector<int32_t> keys;
    keys.reserve(ids.size());
    for (uint32_t id : ids)
        keys.push_back(static_cast<int32_t>(SPF::GetReadKey(id)));
    return thread->AddRequests(keys, kNormalList, kQueueMs);
}
}  // namespace

bool RequestKestroValue(KestroComThread* thread, uint32_t nativeId) { return QueueKey(thread, nativeId, kNormalList); }
bool RequestKestroValueUrgent(KestroComThread* thread, uint32_t nativeId) {
    return QueueKey(thread, nativeId, kUrgentList);
}
bool PostConnectCommand(InverterComThread* thread, const wxString& portText) {
    if (!thread)
        return false;
    if (thread->IsKindOf(wxCLASSINFO(KestroComThread)))
        return thread->AddCommand(new KestroConnectCommand(portText, nullptr), kQueueMs);
    const SecondFamilyServices& second = GetSecondFamily();
    // Both tests come before the factory call, so no command is created for a thread that cannot
    // take it.
    if (second.newConnectCommand && IsSecondFamilyThread(thread))
        return thread->AddCommand(second.newConnectCommand(portText), kQueueMs);
    return false;
}

bool PostDisconnectCommand(InverterComThread* thread) {
    if (!thread)
        return false;
    if (thread->IsKindOf(wxCLASSINFO(KestroComThread)))
        return thread->AddCommand(new KestroDisconnectCommand, kQueueMs);
    const SecondFamilyServices& second = GetSecondFamily();
    if (second.newDisconnectCommand && IsSecondFamilyThread(thread))
        return thread->AddCommand(second.newDisconnectCommand(), kQueueMs);
    return false;
}

bool RequestValue(InverterComThread* thread, uint32_t nativeId) { return QueueKey(thread, nativeId, kNormalList); }
bool RequestValueUrgent(InverterComThread* thread, uint32_t nativeId) {
    return QueueKey(thread, nativeId, kUrgentList);
}

bool RequestKestroErrorHistory(KestroComThread* thread) {
    if (!thread)
        return false;
    SPF::IdList ids;
    SPF::AddErrorHistoryIds(ids);
    return QueueIds(thread, ids);
}

bool RequestKestroParameterList(KestroComThread* thread) {
    if (!thread)
        return false;
    SPF::IdList ids;
    SPF::AddAllParameterIds(ids);
    return QueueIds(thread, ids);
}

InverterComThread* CreateComThread(const wxString& portText) {
    // For example, serial.drivesupport:COM3 enters this branch, while serial.spf:COM3 and a plain
    // file path go on to the main family.
    if (DevicePort::FromString(portText).IsDriveSupport()) {
        const SecondFamilyServices& second = GetSecondFamily();
        if (second.newThread && second.isDriveSupportAvailable && second.isDriveSupportAvailable())
            return second.newThread();
        return nullptr;
    }
    return CreateKestroComThread();
}

// Skips the driver check that CreateKestroComThread makes, so this one does not answer null.
KestroComThread* NewKestroComThread() { return new KestroComThread; }

KestroComThread* CreateKestroComThread() { return IsSpfDriverAvailable() ? new KestroComThread : nullptr; }

// Blocks the caller and sleeps after every failed test, the last one included: 10 tries of 200 ms
// give up after about 2 s. With zero or negative tries it answers false without testing.
bool WaitForSpfDriver(int32_t tries, uint32_t ms) {
    for (int32_t i = 0; i < tries; ++i) {
        if (IsSpfDriverAvailable())
            return true;
        mvx::Thread::Sleep(ms);
    }
    return false;
}

KestroComThread* WaitAndCreateKestroComThread(int32_t tries, uint32_t ms) {
    // The result can be dropped because CreateKestroComThread tests again, which also catches a
    // driver that became free during the last sleep.
    WaitForSpfDriver(tries, ms);
    return CreateKestroComThread();
}
