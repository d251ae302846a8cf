#pragma once
// Reads one value, record or block from the drive, chosen by the native
// id's group (high 16 bits) and index (low 16 bits), and answers with a
// value reply to the thread's default reply handler.
#include "comm/commandprocessor.h"

#include <cstdint>

struct KestroValueRecord;
namespace SPF {
class Connection;
}

class KestroReadValueCommand : public KestroCommandProcessor {
public:
    explicit KestroReadValueCommand(uint32_t nativeId) : m_nativeId(nativeId) {}
    int32_t DoExecute(KestroComThread* thread) override;
    uint32_t GetNativeId() const { return m_nativeId; }

    // Block groups answer with the group id alone, like their read key.
    static uint32_t ReplyIdOf(uint32_t nativeId);
    // Firmware 3.70 or later, or a board other than "MC/PC".
    static bool UsesNewStateTable(int32_t firmwareVersion, const wxString& processorName);

    // The 60-byte parameter record of an index (table 9); cleared when the
    // read fails. The write commands read the drive's record the same way.
    static int32_t ReadParameterRecord(SPF::Connection& c, uint16_t index, uint8_t* out);
    // The 60-byte MMI record of an index (table 90): indices 31 and 32 give
    // 4204 and 1024 on 4203 without a request (out untouched); a failed read
    // leaves the empty record; an empty record or one of index 31 or 32 is
    // refused.
    static int32_t ReadMmiRecord(SPF::Connection& c, uint16_t index, uint8_t* out);

private:
    int32_t Read(KestroComThread& thread, KestroValueRecord& record);

    uint32_t m_nativeId;
};
