#pragma once
// Reads one value, record or block from the drive, chosen by the native
// id's group (high 16 bits) and index (low 16 bits), and answers with a
// value reply to the thread's default reply handler.
#include "comm/commandprocessor.h"

#include <cstdint>

struct KestroValueRecord;

class KestroReadValueCommand : public KestroCommandProcessor {
public:
    explicit KestroReadValueCommand(uint32_t nativeId) : m_nativeId(nativeId) {}
    int32_t DoExecute(KestroComThread* thread) override;
    uint32_t GetNativeId() const { return m_nativeId; }

    // Block groups answer with the group id alone, like their read key.
    static uint32_t ReplyIdOf(uint32_t nativeId);
    // Firmware 3.70 or later, or a board other than "MC/PC".
    static bool UsesNewStateTable(int32_t firmwareVersion, const wxString& processorName);

private:
    int32_t Read(KestroComThread& thread, KestroValueRecord& record);

    uint32_t m_nativeId;
};
