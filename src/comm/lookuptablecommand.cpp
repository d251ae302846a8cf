#include "comm/lookuptablecommand.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr uint32_t kQueueMs = 50;
constexpr int32_t kTableWritten = 1;

// Where a write stopped: the page that failed (counted from 0, so also
// the number of pages written before it) and its address.
struct FailedPage {
    int index = 0;
    uint32_t address = 0;
};

// Whole pages, then the rest; the first failure ends the write with its
// code and leaves the pages before it written.
int32_t WritePages(SPF::Connection& connection, uint32_t base, const uint8_t* bytes, size_t size, FailedPage& failed) {
    int32_t result = 0;
    for (size_t offset = 0; offset < size; offset += SPF::Page::kSize) {
        SPF::DataBuffer page;
        size_t n = std::min(SPF::Page::kSize, size - offset);
        page.CopyIn(bytes + offset, n);
        page.length = static_cast<uint8_t>(n);
        const uint32_t address = base + static_cast<uint32_t>(offset);
        result = connection.WritePage(SPF::Page::kAreaSettings, address, page);
        if (result != 0) {
            failed = {static_cast<int>(offset / SPF::Page::kSize), address};
            return result;
        }
    }
    return result;
}

auto PageWrite(uint32_t base, const uint8_t* bytes, size_t size, FailedPage& failed) {
    return [=, &failed](KestroComThread& thread) {
        return WritePages(thread.GetSpfConnection(), base, bytes, size, failed);
    };
}

// The own reply, then the parameter-set reply for the table. A failed
// reply names the failing page in its integer and that page's address in
// its extra long, so that the user learns how much of the table the drive
// took.
template <typename Reply>
auto OwnAndWrittenReplies(uint32_t nativeId, const FailedPage& failed) {
    return [nativeId, &failed](int32_t result) {
        KestroParameterSetWxEvent written;
        written.SetKind(kTableWritten);
        written.SetNativeId(nativeId);
        written.SetResult(result);
        Reply own(result);
        if (result != 0) {
            own.SetInt(failed.index);
            own.SetExtraLong(static_cast<long>(failed.address));
        }
        return std::make_tuple(own, written);
    };
}

}  // namespace

KestroSetSendLUTCommand::KestroSetSendLUTCommand(const Table& table, const Header& header, wxEvtHandler* replyHandler)
    : KestroCommandProcessor(replyHandler) {
    std::copy(header.begin(), header.end(), m_image.begin());
    std::copy(table.begin(), table.end(), m_image.begin() + kHeaderSize);
}

int32_t KestroSetSendLUTCommand::DoExecute(KestroComThread* thread) {
    FailedPage failed;
    return Perform(thread, 0, PageWrite(SPF::Page::kLutHeader, m_image.data(), m_image.size(), failed),
                   OwnAndWrittenReplies<KestroSendLUTDataReplyWxEvent>(SPF::Id::kLutTableNumber, failed));
}

int32_t KestroSetSendPulsMapCommand::DoExecute(KestroComThread* thread) {
    FailedPage failed;
    return Perform(thread, 0, PageWrite(SPF::Page::kPulseMap, m_pulsMap.data(), m_pulsMap.size(), failed),
                   OwnAndWrittenReplies<KestroSendPulsMapDataReplyWxEvent>(SPF::Id::kPulseMapTable, failed));
}

bool PostKestroSendLUT(KestroComThread* thread, const KestroSetSendLUTCommand::Table& table,
                       const KestroSetSendLUTCommand::Header& header, wxEvtHandler* replyHandler) {
    if (!thread)
        return false;
    return thread->AddCommand(new KestroSetSendLUTCommand(table, header, replyHandler), kQueueMs);
}

bool PostKestroSendPulsMap(KestroComThread* thread, const KestroSetSendPulsMapCommand::PulsMap& pulsMap,
                           wxEvtHandler* replyHandler) {
    if (!thread)
        return false;
    return thread->AddCommand(new KestroSetSendPulsMapCommand(pulsMap, replyHandler), kQueueMs);
}
