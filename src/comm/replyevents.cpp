/*
 * Gives the reply events their types, the pooled memory of the value events and the constructor of
 * the stimulation reply. A new value event takes a block from a free list and a deleted one gives
 * it back, commonly on another thread, so one mutex guards the list. The pool is made on first use
 * and turns to the heap when it is empty, full or asked for another size.
 */
#include "comm/replyevents.h"

#include "comm/driveids.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

// Blocks of one size, kept for reuse up to a bound; other sizes (a class
// derived from the event) go to the heap as usual.
class BlockPool {
public:
    // Room for all kept blocks is reserved up front, so the push_back in Give never has to
    // allocate, which could throw out of an operator delete.
    explicit BlockPool(std::size_t size) : m_size(size) { m_free.reserve(kKept); }

    void* Take(std::size_t size) {
        if (size == m_size) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_free.empty()) {
                void* block = m_free.back();
                m_free.pop_back();
                return block;
            }
        }
        // Reached with the lock already released, so a slow heap call holds up no other thread.
        return ::operator new(size);
    }

    void Give(void* block, std::size_t size) {
        // A null kept in the list would later be handed out by Take as memory.
        if (!block)
            return;
        if (size == m_size) {
            std::lock_guard<std::mutex> lock(m_lock);
            // With 256 blocks kept, the next one given back goes to the heap, again outside the
            // lock.
            if (m_free.size() < kKept) {
                m_free.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    // Enough for the replies a full read has under way at once; some
    // 600 KiB at most stay with the pool.
    static constexpr std::size_t kKept = 256;

    const std::size_t m_size;
    std::mutex m_lock;
    std::vector<void*> m_free;
};

BlockPool& ValueEventPool() {
    // Never destroyed: an event may still be freed during the program's end.
    static BlockPool* pool = new BlockPool(sizeof(KestroValueWxEvent));
    return *pool;
}

}  // namespace

void* KestroValueWxEvent::operator new(std::size_t size) { return ValueEventPool().Take(size); }

void KestroValueWxEvent::operator delete(void* block, std::size_t size) { ValueEventPool().Give(block, size); }

// Each type declared in the header needs its one definition here. wxWidgets assigns the numbers at
// start-up, so they must not be stored or compared across runs.
wxDEFINE_EVENT(kestroEVT_VALUE, KestroValueWxEvent);
wxDEFINE_EVENT(kestroEVT_PARAMETER_SET, KestroParameterSetWxEvent);
wxDEFINE_EVENT(kestroEVT_CONNECT_INFO, KestroConnectInfoWxEvent);
wxDEFINE_EVENT(kestroEVT_COMMAND_REPLY, KestroCommandReplyWxEvent);
wxDEFINE_EVENT(kestroEVT_WRITE_FLASH_RECORD_REPLY, KestroWriteFlashRecordReplyWxEvent);
wxDEFINE_EVENT(kestroEVT_OSCILLOSCOPE, KestroOscilloscopeWxEvent);
wxDEFINE_EVENT(KestroDisconnectInfoWxEventType, KestroDisconnectInfoWxEvent);
wxDEFINE_EVENT(KestroErrorAckReplyWxEventType, KestroErrorAckReplyWxEvent);
wxDEFINE_EVENT(KestroSendLUTDataReplyWxEventType, KestroSendLUTDataReplyWxEvent);
wxDEFINE_EVENT(KestroSendPulsMapDataReplyWxEventType, KestroSendPulsMapDataReplyWxEvent);
wxDEFINE_EVENT(KestroDeleteErrorHistoryReplyWxEventType, KestroDeleteErrorHistoryReplyWxEvent);
wxDEFINE_EVENT(KestroResetEthernetipParameterReplyWxEventType, KestroResetEthernetipParameterReplyWxEvent);
wxDEFINE_EVENT(KestroStartSelfComReplyWxEventType, KestroStartSelfComReplyWxEvent);
wxDEFINE_EVENT(KestroStopSelfComReplyWxEventType, KestroStopSelfComReplyWxEvent);
wxDEFINE_EVENT(KestroContinueSelfComReplyWxEventType, KestroContinueSelfComReplyWxEvent);
wxDEFINE_EVENT(KestroAckMultipumpErrorsReplyWxEventType, KestroAckMultipumpErrorsReplyWxEvent);
wxDEFINE_EVENT(KestroSendSetpointReplyWxEventType, KestroSendSetpointReplyWxEvent);
wxDEFINE_EVENT(KestroSendRemoteOnOffReplyWxEventType, KestroSendRemoteOnOffReplyWxEvent);

wxIMPLEMENT_CLASS(KestroConnectInfoWxEvent, wxCommandEvent);

// The kind stays 0, and the record's own constructor has already cleared data and format.
KestroParameterSetWxEvent::KestroParameterSetWxEvent(int32_t result) : wxCommandEvent(kestroEVT_PARAMETER_SET, 0) {
    m_record.result = result;
    m_record.nativeId = SPF::Id::kStimulationReply;
}
