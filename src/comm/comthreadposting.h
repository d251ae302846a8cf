#pragma once
// Posting functions of the GUI thread: value reads go into the thread's
// request queues as read keys (one key stands for a whole block); every
// function answers false for a null thread and then does nothing.
#include <wx/string.h>

#include <cstdint>

class InverterComThread;
class KestroComThread;

bool RequestKestroValue(KestroComThread* thread, uint32_t nativeId);
bool RequestKestroValueUrgent(KestroComThread* thread, uint32_t nativeId);
// The 20 error-history entries.
bool RequestKestroErrorHistory(KestroComThread* thread);
// The 481 parameter records.
bool RequestKestroParameterList(KestroComThread* thread);

// Family-neutral: the connect or disconnect command of the thread's own
// family, without a reply handler; false for a null thread or a thread of
// neither family.
bool PostConnectCommand(InverterComThread* thread, const wxString& portText);
bool PostDisconnectCommand(InverterComThread* thread);
bool RequestValue(InverterComThread* thread, uint32_t nativeId);
bool RequestValueUrgent(InverterComThread* thread, uint32_t nativeId);

// New threads, not started; the caller owns them. A drive-support port gets
// the second family's thread, null while its library is not loaded; any
// other port a main-family thread.
InverterComThread* CreateComThread(const wxString& portText);
// Null while every copy of the protocol library is in use.
KestroComThread* CreateKestroComThread();
KestroComThread* NewKestroComThread();
bool WaitForSpfDriver(int32_t tries, uint32_t ms);
KestroComThread* WaitAndCreateKestroComThread(int32_t tries, uint32_t ms);
