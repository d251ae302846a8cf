#pragma once
// Writes of the drive's lookup table and pulse map into its page memory,
// in pages of 64 bytes and a shorter last page. Each answers twice, to the
// same target: its own reply, then a parameter-set reply for the table.
#include "comm/commandprocessor.h"
#include "comm/driveids.h"
#include "comm/spfnumbers.h"

#include <array>
#include <cstdint>

class KestroSetSendLUTCommand : public KestroCommandProcessor {
public:
    static constexpr size_t kTableSize = 2312;
    static constexpr size_t kHeaderSize = 32;
    using Table = std::array<uint8_t, kTableSize>;
    using Header = std::array<uint8_t, kHeaderSize>;

    KestroSetSendLUTCommand(const Table& table, const Header& header, wxEvtHandler* replyHandler);
    int32_t DoExecute(KestroComThread* thread) override;

private:
    // The header followed by the table, as the drive keeps them.
    std::array<uint8_t, kHeaderSize + kTableSize> m_image;
};

class KestroSetSendPulsMapCommand : public KestroCommandProcessor {
public:
    static constexpr size_t kMapSize = 2228;
    using PulsMap = std::array<uint8_t, kMapSize>;

    KestroSetSendPulsMapCommand(const PulsMap& pulsMap, wxEvtHandler* replyHandler)
        : KestroCommandProcessor(replyHandler), m_pulsMap(pulsMap) {}
    int32_t DoExecute(KestroComThread* thread) override;

private:
    PulsMap m_pulsMap;
};

// False for a null thread, else the command is queued (50 ms for the lock).
bool PostKestroSendLUT(KestroComThread* thread, const KestroSetSendLUTCommand::Table& table,
                       const KestroSetSendLUTCommand::Header& header, wxEvtHandler* replyHandler);
bool PostKestroSendPulsMap(KestroComThread* thread, const KestroSetSendPulsMapCommand::PulsMap& pulsMap,
                           wxEvtHandler* replyHandler);
