/*
 * Turns each requested change into a command for the communication thread, which writes to the
 * drive and answers with a reply event. The Post functions only queue; the writing happens later,
 * in DoExecute. Unless a record goes out as given, a record write first reads the drive's own
 * record, checks its index, overlays the fields that the mode or name changes and sends the whole
 * record back. The record is built in the reply event's data area, so the reply shows what was
 * sent. The commands for many records select the bus address once and end at the first failure.
 */
#include "comm/setparametercommand.h"

#include "comm/comthread.h"
#include "comm/hostname.h"
#include "comm/readvaluecommand.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using SPF::DataBuffer;
using SPF::RecordBase;

constexpr uint32_t kQueueMs = 50;
// Replies of a many-record write that go to the GUI thread together, and
// how long the first of them waits at most: a write takes some 60 us on a
// fast link, so the gauge still moves smoothly.
constexpr size_t kRepliesTogether = 8;
constexpr auto kLongestReplyWait = std::chrono::milliseconds(1);
constexpr uint8_t kNameValueFlag = 5;
constexpr uint16_t kBothTextsMmiIndex = 35;

namespace Layout = SPF::ParameterRecordLayout;

constexpr size_t kFlagByte = Layout::kLevels.offset;
constexpr size_t kFirstText = Layout::kName.offset;
constexpr size_t kSecondText = Layout::kText2.offset;
constexpr size_t kTextSize = Layout::kName.size;
// The two texts must be equally long and back to back, because a merge copies both with one memcpy
// that starts at the first.
static_assert(Layout::kText2.size == kTextSize && kSecondText == Layout::kName.End());
// The value fields that travel with a text parameter's texts, the value
// fields every write carries: two back-to-back numbers each.
constexpr size_t kLimits = Layout::kLimitLo.offset;
constexpr size_t kValues = Layout::kValue2.offset;
constexpr size_t kFieldSize = Layout::kLimitHi.End() - Layout::kLimitLo.offset;
// Both number pairs must have the same length, since kFieldSize is the copy size for the limits as
// well as the values.
static_assert(Layout::kValue.End() - Layout::kValue2.offset == kFieldSize);
// The read and write levels (bits 0-5); the status bits stay as the drive sent them.
constexpr uint8_t kLevelBits = Layout::kLevelMask | Layout::kLevelMask << Layout::kWriteLevelShift;

// The record word holds other bits beside the index; without the mask they would make the
// comparison with a requested index fail.
uint16_t IndexOf(const uint8_t* record) { return SPF::GetU16(record, Layout::kRecordWord) & Layout::kIndexMask; }

// The record and the value flag byte (61 bytes) with the table 9 write form.
int32_t SendParameterRecord(SPF::Connection& c, const uint8_t* record, uint8_t valueFlag) {
    DataBuffer buffer;
    std::memcpy(buffer.data, record, RecordBase::kSize);
    // The flag follows the record directly: behind 60 record bytes it is byte 60, and the length
    // becomes 61.
    buffer.data[RecordBase::kSize] = valueFlag;
    buffer.length = RecordBase::kSize + 1;
    return c.TransferTableWrite(SPF::Table::kParameterRecords, buffer);
}

int32_t SendMmiRecord(SPF::Connection& c, const uint8_t* out) {
    SPF::MmiRecord record;
    std::memcpy(record.bytes, out, RecordBase::kSize);
    // A record that fails the check is never sent; the caller gets the check's result instead.
    // This holds for records sent as given too.
    int32_t result = SPF::ValidateMmiRecord(record);
    if (result != 0)
        return result;
    DataBuffer buffer;
    std::memcpy(buffer.data, out, RecordBase::kSize);
    buffer.length = RecordBase::kSize;
    return c.TransferTableWrite(SPF::Table::kMmiRecords, buffer);
}

bool IsSimulatorPort(const SPF::Connection& c) { return c.GetPort().IsSimulator(); }

// A name the drive's single-byte texts cannot hold, or longer than a
// record's text, is refused before any request.
bool ToRecordText(const wxString& name, char (&text)[kTextSize]) {
    if (name.length() > KestroSetNameCommand::kMaxRecordName)
        return false;
    SPF::CopyTextToBuffer(name, text, kTextSize);
    // An empty name is allowed and clears the text. An empty result from a name that was not empty
    // means that the name could not be converted.
    return name.empty() || text[0] != 0;
}

int32_t WriteParameterName(SPF::Connection& c, uint16_t index, const wxString& name, uint8_t* out) {
    char text[kTextSize];
    if (!ToRecordText(name, text))
        return SPF::ErrShortAnswer;
    int32_t result = KestroReadValueCommand::ReadParameterRecord(c, index, out);
    if (result != 0)
        return result;
    // The whole record goes back to the drive, so continuing with another record than the one
    // asked for would rename that one.
    if (IndexOf(out) != index)
        return SPF::ErrOtherRecordIndex;
    // Replaces the full text field, so that no tail of a longer old name stays. The other fields
    // return as they were just read.
    std::memcpy(out + kFirstText, text, kTextSize);
    return SendParameterRecord(c, out, kNameValueFlag);
}

int32_t WriteMmiName(SPF::Connection& c, uint16_t index, const wxString& name, uint8_t* out) {
    char text[kTextSize];
    if (!ToRecordText(name, text))
        return SPF::ErrShortAnswer;
    int32_t result = KestroReadValueCommand::ReadMmiRecord(c, index, out);
    if (result != 0)
        return result;
    if (IndexOf(out) != index)
        return SPF::ErrOtherRecordIndex;
    std::memcpy(out + kFirstText, text, kTextSize);
    // This record carries its name twice; in any other record the second text goes back as the
    // drive sent it.
    if (index == kBothTextsMmiIndex)
        std::memcpy(out + kSecondText, text, kTextSize);
    return SendMmiRecord(c, out);
}

int32_t WriteHostName(SPF::Connection& c, const wxString& name) {
    char text[SPF::hostname::kTextSize] = {};
    // The last byte is kept out of the copy and stays zero from the initialiser, so the text is
    // terminated even when the name fills the rest.
    SPF::CopyTextToBuffer(name, text, sizeof text - 1);
    if (!name.empty() && text[0] == 0)
        return SPF::ErrShortAnswer;  // not a single-byte text: keep the drive's name
    return SPF::hostname::WriteHostName(c, text);
}

// The reply of a record or name write: what was written (filled by the
// write), under the id and the kind of the write.
auto WrittenReply(KestroParameterSetWxEvent& event, uint32_t nativeId, int32_t kind) {
    // The event is captured by reference and must outlive the returned function; the callers keep
    // it in their own scope until the reply is made.
    return [&event, nativeId, kind](int32_t result) -> KestroParameterSetWxEvent& {
        event.SetNativeId(nativeId);
        event.SetKind(kind);
        event.SetResult(result);
        return event;
    };
}

}  // namespace

bool KestroSetParameterCommand::IsTextParameter(uint32_t nativeId) { return SPF::HasWritableTexts(nativeId); }

// Builds the record in out, then sends it. As given takes the caller's record whole; every other
// mode starts from the drive's record and replaces parts of it: the user text alone, or the value
// pair, to which a merge adds the levels and, for a text parameter, both texts and the limits.
// After an early error return nothing has been written to the drive.
int32_t KestroSetParameterCommand::WriteRecord(SPF::Connection& c, const SPF::ParameterRecord& record,
                                               uint8_t valueFlag, int32_t mode, uint8_t* out) {
    // Spares the simulator the read before the write. Only the local mode changes, so the reply
    // still names the mode that was asked for.
    if (IsSimulatorPort(c))
        mode = KestroWriteMode::kAsGiven;
    const uint8_t* given = record.bytes;
    if (mode == KestroWriteMode::kAsGiven) {
        std::memcpy(out, given, RecordBase::kSize);
    } else {
        uint16_t index = record.GetIndex();
        int32_t result = KestroReadValueCommand::ReadParameterRecord(c, index, out);
        if (result != 0)
            return result;
        if (IndexOf(out) != index)
            return SPF::ErrOtherRecordIndex;
        // Returns before the value pair is copied, so that the drive keeps its present value when
        // only the text is meant to change.
        if (mode == KestroWriteMode::kUserText) {
            std::memcpy(out + kSecondText, given + kSecondText, kTextSize);
            return SendParameterRecord(c, out, valueFlag);
        }
        // Reached by every mode except as given and user text, so a mode number without a case of
        // its own writes the values only.
        std::memcpy(out + kValues, given + kValues, kFieldSize);
        if (mode == KestroWriteMode::kMerge) {
            // Bits 0-5 come from the given record, bits 6 and 7 from the drive: 0xC9 on the drive
            // and 0x12 given make 0xD2.
            out[kFlagByte] = static_cast<uint8_t>((out[kFlagByte] & ~kLevelBits) | (given[kFlagByte] & kLevelBits));
            // The lookup goes by native id, so the group has to be added to the bare record index.
            if (IsTextParameter(SPF::GroupId(SPF::Group::kParameter) + index)) {
                std::memcpy(out + kFirstText, given + kFirstText, 2 * kTextSize);
                std::memcpy(out + kLimits, given + kLimits, kFieldSize);
            }
        }
    }
    return SendParameterRecord(c, out, valueFlag);
}

int32_t KestroSetParameterCommand::DoExecute(KestroComThread* thread) {
    // Created before the write, because WriteRecord uses its data area as the out buffer.
    KestroParameterSetWxEvent event;
    return Perform(
        thread, 0,
        [&](KestroComThread& t) {
            // Only the low byte of the flag reaches the drive: 0x105 is sent as 5.
            return WriteRecord(t.GetSpfConnection(), m_record, static_cast<uint8_t>(m_valueFlag & 0xFF), m_mode,
                               event.GetData());
        },
        WrittenReply(event, SPF::GroupId(SPF::Group::kParameter) + m_record.GetIndex(), m_mode));
}

int32_t KestroSetParametersCommand::DoExecute(KestroComThread* thread) {
    if (!SelectBusAddress(thread, 0))
        return SPF::ErrNoComThread;
    m_result = 0;
    // Replies go in groups: waking the GUI thread for each record slowed
    // the writes themselves. A failure and the command's end send what
    // waits at once, so the drive sees nothing new while its answer waits.
    std::vector<std::unique_ptr<wxEvent>> waiting;
    // This first value is never used for timing: the clock is set again whenever a reply enters
    // the empty queue.
    auto firstWaiting = std::chrono::steady_clock::now();
    // Posts the replies in the order of their writes and empties the queue; with nothing waiting
    // it does nothing.
    const auto send = [&] {
        for (std::unique_ptr<wxEvent>& reply : waiting)
            PostReply(thread, std::move(reply));
        waiting.clear();
    };
    for (size_t i = 0; i < m_records.size(); ++i) {
        // The stop flag is skipped for the first record, so it cannot keep a command from writing
        // at least one; a stop of the thread can. A null flag means that the caller never stops
        // the run.
        if (thread->IsStopRequested() || (i > 0 && m_stop && m_stop->load(std::memory_order_acquire)))
            break;
        const SPF::ParameterRecord& record = m_records[i].record;
        // Built where it is queued: no copy of its record area.
        auto event = std::make_unique<KestroParameterSetWxEvent>();
        m_result = KestroSetParameterCommand::WriteRecord(thread->GetSpfConnection(), record,
                                                          static_cast<uint8_t>(m_valueFlag & 0xFF), m_mode,
                                                          event->GetData());
        const uint32_t replyId = SPF::GroupId(SPF::Group::kParameter) + record.GetIndex();
        WrittenReply(*event, replyId, m_mode)(m_result);
        if (waiting.empty())
            firstWaiting = std::chrono::steady_clock::now();
        waiting.push_back(std::move(event));
        // The reply is already queued here, so the record that ends the run is reported too. On an
        // id mismatch the write has been made and m_result stays 0; only the reply's id shows the
        // difference.
        if (m_result != 0 || replyId != m_records[i].nativeId)
            break;
        // The age is looked at only after a write. At 60 us a write, the eighth reply comes some
        // 0.42 ms after the first and the count sends the group; at 0.5 ms a write, the time does
        // so with the third.
        if (waiting.size() >= kRepliesTogether || std::chrono::steady_clock::now() - firstWaiting >= kLongestReplyWait)
            send();
    }
    send();
    return m_result;
}

// A merge takes only the level under kLevelMask from the given record and keeps everything else of
// the drive's. Unlike a parameter write, a mode other than merge or as given is refused before any
// request; on a simulator port the mode is not looked at.
int32_t KestroSetMMIDataCommand::WriteRecord(SPF::Connection& c, const SPF::MmiRecord& record, int32_t mode,
                                             uint8_t* out) {
    if (IsSimulatorPort(c) || mode == KestroWriteMode::kAsGiven) {
        std::memcpy(out, record.bytes, RecordBase::kSize);
    } else {
        if (mode != KestroWriteMode::kMerge)
            return SPF::ErrInvalidMmiWriteMode;
        uint16_t index = record.GetIndex();
        int32_t result = KestroReadValueCommand::ReadMmiRecord(c, index, out);
        if (result != 0)
            return result;
        if (IndexOf(out) != index)
            return SPF::ErrOtherRecordIndex;
        // Narrower than the parameter merge, which also takes the write level: here that level
        // stays as the drive has it.
        out[kFlagByte] = static_cast<uint8_t>((out[kFlagByte] & ~Layout::kLevelMask) |
                                              (record.bytes[kFlagByte] & Layout::kLevelMask));
    }
    return SendMmiRecord(c, out);
}

int32_t KestroSetMMIDataCommand::DoExecute(KestroComThread* thread) {
    KestroParameterSetWxEvent event;
    return Perform(
        thread, 0,
        [&](KestroComThread& t) { return WriteRecord(t.GetSpfConnection(), m_record, m_mode, event.GetData()); },
        WrittenReply(event, SPF::GroupId(SPF::Group::kMmi) + m_record.GetIndex(), m_mode));
}

int32_t KestroSetNameCommand::DoExecute(KestroComThread* thread) {
    KestroParameterSetWxEvent event;
    auto write = [&](KestroComThread& t) {
        SPF::Connection& c = t.GetSpfConnection();
        // The low ten bits are the record index, 0 to 1023: an id of 0x823 gives 0x23, record 35.
        // The group decides separately which write is made.
        uint16_t index = static_cast<uint16_t>(m_nativeId & 0x3FF);
        switch (SPF::GroupOf(m_nativeId)) {
        case SPF::Group::kParameter: return WriteParameterName(c, index, m_name, event.GetData());
        case SPF::Group::kMmi: return WriteMmiName(c, index, m_name, event.GetData());
        // Fills no record, so the event's data area is left alone and the reply tells only id,
        // kind and result.
        case SPF::Group::kHostName: return WriteHostName(c, m_name);
        // The braces give this return the type of the others; a lambda without a stated return
        // type cannot mix them.
        default: return int32_t{SPF::ErrNotSupported};
        }
    };
    return Perform(thread, 0, write, WrittenReply(event, m_nativeId, KestroWriteMode::kName));
}

int32_t KestroWriteFlashRecordCommand::DoExecute(KestroComThread* thread) {
    return Perform(
        thread, 0,
        [this](KestroComThread& t) {
            // Any verify value other than 0 asks for the verification.
            return t.GetSpfConnection().WriteAndVerifyPage(m_pageAddress, m_record, m_verify != 0);
        },
        [this](int32_t result) { return KestroWriteFlashRecordReplyWxEvent(result, m_pageAddress); });
}

int32_t KestroWriteFlashRecordsCommand::DoExecute(KestroComThread* thread) {
    if (!SelectBusAddress(thread, 0))
        return SPF::ErrNoComThread;
    m_result = 0;
    for (const Record& record : m_records) {
        // Checked before the first record as well. Records left over after a stop get no reply.
        if (thread->IsStopRequested())
            break;
        m_result = thread->GetSpfConnection().WriteAndVerifyPage(record.pageAddress, record.data, m_verify != 0);
        // Posted before the result is tested, so the page that failed is reported with its
        // address. Each reply goes out at once, without the grouping of the parameter writes.
        KestroWriteFlashRecordReplyWxEvent reply(m_result, record.pageAddress);
        PostReply(thread, reply);
        if (m_result != 0)
            break;
    }
    return m_result;
}

// True means only that the command was queued; the drive's result comes later with the reply
// event. A null thread answers false and no command is created.
bool PostKestroSetParameter(KestroComThread* thread, const SPF::ParameterRecord& record, uint32_t valueFlag,
                            int32_t mode) {
    return thread && thread->AddCommand(new KestroSetParameterCommand(record, valueFlag, mode), kQueueMs);
}

bool PostKestroSetParameters(KestroComThread* thread, std::vector<KestroSetParametersCommand::Record> records,
                             uint32_t valueFlag, int32_t mode, std::shared_ptr<const std::atomic<bool>> stop) {
    // An empty list is refused here, since its command would end without posting a reply for the
    // caller to wait on.
    return thread && !records.empty() &&
           thread->AddCommand(new KestroSetParametersCommand(std::move(records), valueFlag, mode, std::move(stop)),
                              kQueueMs);
}

bool PostKestroSetMMIData(KestroComThread* thread, const SPF::MmiRecord& record, int32_t mode) {
    return thread && thread->AddCommand(new KestroSetMMIDataCommand(record, mode), kQueueMs);
}

bool PostKestroSetName(KestroComThread* thread, uint32_t nativeId, const wxString& name) {
    return thread && thread->AddCommand(new KestroSetNameCommand(nativeId, name), kQueueMs);
}

bool PostKestroWriteFlashRecord(KestroComThread* thread, uint32_t pageAddress, const SPF::DataBuffer& record,
                                uint8_t verify) {
    return thread && thread->AddCommand(new KestroWriteFlashRecordCommand(pageAddress, record, verify), kQueueMs);
}

bool PostKestroWriteFlashRecords(KestroComThread* thread, std::vector<KestroWriteFlashRecordsCommand::Record> records,
                                 uint8_t verify) {
    return thread &&
           thread->AddCommand(new KestroWriteFlashRecordsCommand(std::move(records), verify), kQueueMs);
}
