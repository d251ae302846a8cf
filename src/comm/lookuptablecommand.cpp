#include "comm/lookuptablecommand.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr uint32_t kQueueMs = 50;
constexpr int32_t kTableWritten = 1;

// Whole pages, then the rest; the first failure ends the write with its
// code and leaves the pages before it written.
int32_t WritePages(SPF::Connection& connection, uint32_t base, const uint8_t* bytes, size_t size) {
    int32_t result = 0;
    for (size_t offset = 0; offset < size; offset += SPF::Page::kSize) {
        SPF::DataBuffer page;
        size_t n = std::min(SPF::Page::kSize, size - offset);
        page.CopyIn(bytes + offset, n);
        page.length = static_cast<uint8_t>(n);
        result = connection.WritePage(SPF::Page::kAreaSettings, base + static_cast<uint32_t>(offset), page);
        if (result != 0)
            return result;
    }
    return result;
}

auto PageWrite(uint32_t base, const uint8_t* bytes, size_t size) {
    return [=](KestroComThread& thread) { return WritePages(thread.GetSpfConnection(), base, bytes, size); };
}

// The own reply, then the parameter-set reply for the table.
template <typename Reply>
auto OwnAndWrittenReplies(uint32_t nativeId) {
    return [nativeId](int32_t result) {
        KestroParameterSetWxEvent written;
        written.SetKind(kTableWritten);
        written.SetNativeId(nativeId);
        written.SetResult(result);
        return std::make_tuple(Reply(result), written);
    };
}

}  // namespace

KestroSetSendLUTCommand::KestroSetSendLUTCommand(const Table& table, const Header& header, wxEvtHandler* replyHandler)
    : KestroCommandProcessor(replyHandler) {
    std::copy(header.begin(), header.end(), m_image.begin());
    std::copy(table.begin(), table.end(), m_image.begin() + kHeaderSize);
}

int32_t KestroSetSendLUTCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0, PageWrite(SPF::Page::kLutHeader, m_image.data(), m_image.size()),
                   OwnAndWrittenReplies<KestroSendLUTDataReplyWxEvent>(kNativeId));
}

int32_t KestroSetSendPulsMapCommand::DoExecute(KestroComThread* thread) {
    return Perform(thread, 0, PageWrite(SPF::Page::kPulseMap, m_pulsMap.data(), m_pulsMap.size()),
                   OwnAndWrittenReplies<KestroSendPulsMapDataReplyWxEvent>(kNativeId));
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
