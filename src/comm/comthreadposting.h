#pragma once
// Posting functions of the GUI thread: value reads go into the thread's
// request queues as read keys (one key stands for a whole block); every
// function answers false for a null thread and then does nothing.
#include <cstdint>

class InverterComThread;
class KestroComThread;

bool RequestKestroValue(KestroComThread* thread, uint32_t nativeId);
bool RequestKestroValueUrgent(KestroComThread* thread, uint32_t nativeId);
// The 20 error-history entries.
bool RequestKestroErrorHistory(KestroComThread* thread);
// The 481 parameter records.
bool RequestKestroParameterList(KestroComThread* thread);

bool RequestValue(InverterComThread* thread, uint32_t nativeId);
bool RequestValueUrgent(InverterComThread* thread, uint32_t nativeId);

// New threads, not started; the caller owns them. Null while every copy of
// the protocol library is in use.
KestroComThread* CreateKestroComThread();
KestroComThread* NewKestroComThread();
bool WaitForSpfDriver(int32_t tries, uint32_t ms);
KestroComThread* WaitAndCreateKestroComThread(int32_t tries, uint32_t ms);
