/*
 * Reads one value from the drive by its native id and posts it as a reply event. DoExecute creates
 * the event, lets Read fill the record inside it, then adds the reply id and the result before the
 * event is handed on. Read chooses by the id's group: the helpers fetch a table or a page, check
 * the length of the answer and copy it into the record's data area. They count on that area being
 * cleared beforehand, since several of them write just a part of it. Codes other than 0 travel up
 * unchanged and end in the record.
 */
#include "comm/readvaluecommand.h"

#include "comm/comthread.h"
#include "comm/firmwareversions.h"
#include "comm/hostname.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"
#include "comm/spfrecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using SPF::DataBuffer;
namespace Group = SPF::Group;
namespace Page = SPF::Page;
namespace Table = SPF::Table;

// A fixed-size answer: shorter answers copy nothing and give 4200.
int32_t ReadFixed(SPF::Connection& c, uint16_t table, size_t n, uint8_t* destination) {
    DataBuffer buffer;
    int32_t result = c.ReadTable(table, buffer);
    if (result != 0)
        return result;
    // A longer answer is accepted, and its first n bytes are taken.
    if (buffer.length < n)
        return SPF::ErrShortAnswer;
    std::memcpy(destination, buffer.data, n);
    return 0;
}

// As many bytes as the drive answered, never past the data area. An answer
// shorter than its layout copies nothing and gives 4200: the record
// operations would read its missing fields as zeros of a real answer.
int32_t ReadAsAnswered(SPF::Connection& c, uint16_t table, size_t layout, uint8_t* destination, size_t room) {
    DataBuffer buffer;
    int32_t result = c.ReadTable(table, buffer);
    if (result != 0)
        return result;
    if (buffer.length < layout)
        return SPF::ErrShortAnswer;
    // Between the layout and the room the answer's own length decides, so a drive that sends more
    // than the layout has its extra bytes passed on. The room must be at least the layout size.
    std::memcpy(destination, buffer.data, std::min<size_t>(buffer.length, room));
    return 0;
}

int32_t ReadPageFixed(SPF::Connection& c, uint32_t address, size_t n, uint8_t* destination) {
    DataBuffer buffer;
    // The length goes in as the number of bytes wanted and is compared afterwards as the number
    // received. It is stored in one byte, so n must stay below 256.
    buffer.length = static_cast<uint8_t>(n);
    int32_t result = c.ReadPage(Page::kAreaValues, address, buffer);
    if (result != 0)
        return result;
    if (buffer.length < n)
        return SPF::ErrShortAnswer;
    std::memcpy(destination, buffer.data, n);
    return 0;
}

// Two record lengths: the short one padded with zeros (format 1), the
// long one (format 2); anything else 4200 with format 0.
int32_t ReadTwoLengths(SPF::Connection& c, uint16_t table, size_t shortSize, size_t longSize,
                       KestroValueRecord& record) {
    DataBuffer buffer;
    int32_t result = c.ReadTable(table, buffer);
    if (result != 0)
        return result;
    // The long size is a minimum but the short size must match exactly: an answer between the two
    // is refused, not cut down to the short form.
    if (buffer.length >= longSize) {
        std::memcpy(record.data, buffer.data, longSize);
        record.format = 2;
    } else if (buffer.length == shortSize) {
        std::memcpy(record.data, buffer.data, shortSize);
        std::memset(record.data + shortSize, 0, longSize - shortSize);
        record.format = 1;
    } else {
        record.format = 0;
        return SPF::ErrShortAnswer;
    }
    return 0;
}

// Copies bytes because the destination is a plain byte pointer that need not be aligned for a
// 32-bit access.
void PutDword(uint8_t* destination, uint32_t value) { std::memcpy(destination, &value, 4); }

int32_t ReadErrorHistoryEntry(SPF::Connection& c, uint16_t entry, uint8_t* destination) {
    DataBuffer buffer;
    // The buffer carries the request in and the answer out. Just the low byte of the entry number
    // is sent, so entries must stay below 256.
    buffer.data[0] = static_cast<uint8_t>(entry & 0xFF);
    buffer.length = 1;
    int32_t result = c.TransferTableRead(Table::kErrorHistory, buffer);
    if (result != 0) {
        std::memset(destination, 0, 64);
        return result;
    }
    // Twelve dwords fill bytes 0 to 47; the remaining four, up to byte 63, depend on the board.
    for (size_t i = 0; i < 12; ++i)
        PutDword(destination + 4 * i, buffer.GetDword(i));
    uint8_t board = c.GetBoardType();
    if (board == 2 || board == 3) {
        for (size_t i = 12; i < 16; ++i)
            PutDword(destination + 4 * i, buffer.GetDword(i));
    } else {
        // Boards other than 2 and 3 get fixed values here: bytes 48 to 59 zero and the last dword
        // 1, so the entry has the same 64 bytes for every board.
        std::memset(destination + 48, 0, 12);
        PutDword(destination + 60, 1);
    }
    return 0;
}

// The two pages are joined without a gap. If the second read fails, the first page stays in the
// destination beside the error code.
int32_t ReadPagedWords(SPF::Connection& c, uint8_t* destination) {
    int32_t result = ReadPageFixed(c, Page::kHistogram, Page::kSize, destination);
    if (result != 0)
        return result;
    return ReadPageFixed(c, Page::kHistogramSecond, Page::kSize, destination + Page::kSize);
}

int32_t ReadLutHeader(SPF::Connection& c, uint8_t* destination) {
    DataBuffer buffer;
    buffer.length = 32;
    int32_t result = c.ReadPage(Page::kAreaValues, Page::kLutHeader, buffer);
    if (result != 0) {
        std::memset(destination, 0, 32);
        return result;
    }
    // A short header is accepted here, unlike in ReadFixed; the bytes it lacks keep the zeros of
    // the cleared record.
    std::memcpy(destination, buffer.data, std::min<size_t>(buffer.length, 32));
    uint32_t first = 0;
    std::memcpy(&first, destination, 4);
    // Four bytes of 0xFF at the start are taken as no table present. The header is then replaced
    // by zeros with the text NoLUT at offset 16; five characters are copied and the zeros behind
    // them end the string.
    if (first == 0xFFFFFFFFu) {
        std::memset(destination, 0, 32);
        std::memcpy(destination + 16, "NoLUT", 5);
    }
    return 0;
}

// Each part of the lookup table lands in the data area at its offset
// within the body.
int32_t ReadLutPart(SPF::Connection& c, uint16_t index, uint8_t* destination) {
    uint32_t address = 0;
    size_t count = 0, offset = 0;
    // The coefficients and the two arrays lie in the value record where the
    // body has them; a row goes to the place of the first row.
    namespace L = SPF::LutPartLayout;
    const uint32_t id = SPF::ComposeNativeId(SPF::Group::kLutPart, index);
    if (id == SPF::Id::kLutCoefficient1) {
        address = Page::kLutBody + L::kCoefficient1.offset, count = 4, offset = L::kCoefficient1.offset;
    } else if (id == SPF::Id::kLutCoefficient2) {
        address = Page::kLutBody + L::kCoefficient2.offset, count = 4, offset = L::kCoefficient2.offset;
    } else if (index <= 78) {
        // The division gives the row number, so all indexes within one step read the same row. The
        // address moves on with the row but the offset does not.
        address = Page::kLutBody + L::kFirstRowValue.offset + (index / SPF::Id::kLutRowStep) * L::kRowSize;
        count = L::kRowSize, offset = L::kFirstRowValue.offset;
    } else if (id == SPF::Id::kLutUniversal || id == SPF::Id::kLutTeravon) {
        // Sixteen pages; a failing page clears the area and the rest go on.
        offset = id == SPF::Id::kLutUniversal ? L::kFirstUniversal.offset : L::kFirstTeravon.offset;
        int32_t result = 0;
        for (uint32_t i = 0; i < 16; ++i) {
            // The same offset is added to the drive address and to the destination, so page i lies
            // in the record where the table body has it.
            result = ReadPageFixed(c, Page::kLutBody + static_cast<uint32_t>(offset + Page::kSize * i), Page::kSize,
                                   destination + offset + Page::kSize * i);
            if (result != 0)
                std::memset(destination, 0, KestroValueRecord::kDataSize);
        }
        return result;
    } else {
        // An index that matches no part ends here without a request to the drive.
        return SPF::ErrNothingDone;
    }
    int32_t result = ReadPageFixed(c, address, count, destination + offset);
    if (result != 0)
        std::memset(destination, 0, KestroValueRecord::kDataSize);
    return result;
}

int32_t ReadPulseMap(SPF::Connection& c, uint8_t* destination) {
    // A skipped page keeps the zeros of the cleared record, and the result returned is that of the
    // tail read alone.
    for (uint32_t i = 0; i < Page::kPulseMapPages; ++i)  // a failing page is skipped
        ReadPageFixed(c, Page::kPulseMap + static_cast<uint32_t>(Page::kSize * i), Page::kSize,
                      destination + Page::kSize * i);
    // The tail follows directly on the full pages: a map of 2228 bytes is 34 pages of 64, which
    // make 2176, and 52 more.
    constexpr size_t kTail = Page::kPulseMapPages * Page::kSize;
    return ReadPageFixed(c, Page::kPulseMapTail, 52, destination + kTail);
}

// Eight bytes are read and the first six shown. The text takes 17 characters and its terminator,
// hence 18; on failure a placeholder of the same length is stored along with the error code.
int32_t ReadMac(SPF::Connection& c, uint8_t* destination) {
    uint8_t mac[8] = {};
    int32_t result = ReadPageFixed(c, Page::kMacAddress, 8, mac);
    if (result != 0) {
        std::memcpy(destination, "FF:FF:FF:FF:FF:FF", 18);
        return result;
    }
    std::snprintf(reinterpret_cast<char*>(destination), 18, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2],
                  mac[3], mac[4], mac[5]);
    return 0;
}

}  // namespace

// Ids of a block-read group are answered under the id of their group, since one read brings the
// whole block. A receiver must therefore compare with this id, not with the one it asked for.
uint32_t KestroReadValueCommand::ReplyIdOf(uint32_t nativeId) {
    return SPF::IsBlockReadGroup(SPF::GroupOf(nativeId)) ? SPF::GroupId(SPF::GroupOf(nativeId)) : nativeId;
}

int32_t KestroReadValueCommand::ReadParameterRecord(SPF::Connection& c, uint16_t index, uint8_t* out) {
    DataBuffer buffer;
    // The request is three bytes, the index with its low byte first and then the flags: index 300
    // (0x012C) is sent as 0x2C, 0x01.
    buffer.data[0] = static_cast<uint8_t>(index & 0xFF);
    buffer.data[1] = static_cast<uint8_t>(index >> 8);
    buffer.data[2] = SPF::kRecordReadFlags;
    buffer.length = 3;
    int32_t result = c.TransferTableRead(Table::kParameterRecords, buffer);
    // A short answer is turned into an error before the common failure branch, so it clears the
    // output like a failed transfer does.
    if (result == 0 && buffer.length < SPF::RecordBase::kSize)
        result = SPF::ErrShortAnswer;
    if (result != 0) {
        std::memset(out, 0, SPF::RecordBase::kSize);
        return result;
    }
    std::memcpy(out, buffer.data, SPF::RecordBase::kSize);
    return 0;
}

int32_t KestroReadValueCommand::ReadMmiRecord(SPF::Connection& c, uint16_t index, uint8_t* out) {
    // A bad index is refused before the drive is asked, and the output stays as it was.
    int32_t result = SPF::CheckMmiIndex(index);
    if (result != 0)
        return result;
    SPF::MmiRecord record;
    result = c.ReadMmiRecordRaw(index, record);
    if (result == 0)
        result = SPF::ValidateMmiRecord(record);
    // Copied whatever the result, so after a failed read or validation the output holds the record
    // as it stands; the result must be tested before it is used.
    std::memcpy(out, record.bytes, SPF::RecordBase::kSize);
    return result;
}

// The old table remains for one case: processor MC/PC with firmware below 3.70. A different
// processor name gives true at any version.
bool KestroReadValueCommand::UsesNewStateTable(int32_t firmwareVersion, const wxString& processorName) {
    return firmwareVersion >= SPF::Firmware::kVersion3_70 || processorName != L"MC/PC";
}

int32_t KestroReadValueCommand::DoExecute(KestroComThread* thread) {
    // Built on the heap and queued itself: the reply's record is 2 KiB, and
    // every value of a full read passes here.
    auto event = std::make_unique<KestroValueWxEvent>();
    // Cleared whole by its constructor, so a short answer never carries
    // bytes of another read.
    KestroValueRecord& record = event->Record();
    uint32_t group = SPF::GroupOf(m_nativeId);
    // These two groups are performed with 1, the second processor, and all others with 0.
    bool secondProcessor = group == Group::kSecondProcessor || group == Group::kSecondProcessorComparison;
    const int32_t result =
        Perform(thread, secondProcessor ? 1 : 0, [&](KestroComThread& t) { return Read(t, record); });
    if (!thread)  // nothing was asked, nothing is answered
        return result;
    // The record lives inside the event, so the id and the result must be entered before the event
    // is moved away below.
    record.nativeId = ReplyIdOf(m_nativeId);
    record.result = result;
    // A failure goes at once: its reader takes back what it has queued.
    PostReply(thread, std::move(event), result == 0);
    return result;
}

// Fills the record's data, and its format for groups with several layouts, and returns 0 or an
// error code. Each group has its own layout in the data area, so a change here must be matched
// where the reply is read.
int32_t KestroReadValueCommand::Read(KestroComThread& thread, KestroValueRecord& record) {
    SPF::Connection& c = thread.GetSpfConnection();
    uint32_t group = SPF::GroupOf(m_nativeId);
    uint16_t index = static_cast<uint16_t>(m_nativeId & 0xFFFF);
    uint8_t* data = record.data;
    switch (group) {
    case Group::kState:
        // Of this group just the state word is fetched. Its other ids succeed at once with empty
        // data, which lets them serve as markers in the queue, such as the end of a read-back.
        return index == SPF::IndexOf(SPF::Id::kStateWord) ? ReadFixed(c, Table::kDriveState, 4, data) : 0;
    case Group::kParameter: return ReadParameterRecord(c, index, data);
    case Group::kDeviceState:
        return ReadTwoLengths(c, Table::kDeviceState, SPF::DeviceStateLayout::kShortSize,
                              SPF::DeviceStateLayout::kLongSize, record);
    case Group::kOperatingData:
        return ReadTwoLengths(c, Table::kOperatingData, SPF::OperatingDataLayout::kShortSize,
                              SPF::OperatingDataLayout::kLongSize, record);
    case Group::kIdentification: return ReadFixed(c, Table::kIdentification, SPF::IdentificationLayout::kSize, data);
    case Group::kFloatValue: {
        uint8_t raw[4];
        // For float, word and byte values the index is itself the table number. The drive's 4-byte
        // float is widened, so the data area holds an 8-byte double.
        int32_t result = ReadFixed(c, index, 4, raw);
        if (result == 0) {
            float f;
            std::memcpy(&f, raw, 4);
            double d = f;
            std::memcpy(data, &d, 8);
        }
        return result;
    }
    case Group::kWordValue: return ReadFixed(c, index, 4, data);
    case Group::kFlags: {
        if (UsesNewStateTable(thread.GetFirmwareVersion(), thread.GetProcessorName()))
            return ReadFixed(c, Table::kDigitalOutputBits, SPF::FlagsLayout::kSize, data);
        uint8_t raw[4];
        int32_t result = ReadFixed(c, Table::kDigitalOutputBytes, 4, raw);
        if (result == 0) {
            uint32_t bits = 0;
            // The old table has one byte per output, and these are packed into the bit form: the
            // bytes 1, 0, 5, 0 give bits 0 and 2, the value 5.
            for (int i = 0; i < 4; ++i)
                if (raw[i] != 0)
                    bits |= 1u << i;
            PutDword(data, bits);
        }
        return result;
    }
    case Group::kAnalogInputs:
        return ReadTwoLengths(c, Table::kAnalogInputs, SPF::AnalogInputLayout::kShortSize,
                              SPF::AnalogInputLayout::kLongSize, record);
    case Group::kMainsVoltage: return ReadFixed(c, Table::kGroup10Record, SPF::Group10Layout::kSize, data);
    case Group::kErrorHistory: return ReadErrorHistoryEntry(c, index, data);
    case Group::kVersions: {
        // Set before the read, so the format is 1 even when the read fails.
        record.format = 1;
        return ReadFixed(c, Table::kDeviceData, SPF::VersionsLayout::kSize, data);
    }
    case Group::kMmi: return ReadMmiRecord(c, index, data);
    case Group::kHistogram: return ReadPagedWords(c, data);
    case Group::kByteValue: {
        uint8_t raw = 0;
        int32_t result = ReadFixed(c, index, 1, &raw);
        // The single byte is widened to a dword, so four bytes of the data area are written.
        if (result == 0)
            PutDword(data, raw);
        return result;
    }
    case Group::kBoardFlags: return ReadFixed(c, Table::kBoardFlags, SPF::BoardFlagsLayout::kSize, data);
    case Group::kHostName: {
        char text[SPF::hostname::kTextSize] = {};
        int32_t result = SPF::hostname::ReadHostName(c, thread.GetFirmwareVersion(), thread.GetBoardType(), text);
        // Copied on failure too: the text starts as zeros, and whatever ReadHostName left in it
        // goes along with its result.
        std::memcpy(data, text, sizeof text);
        return result;
    }
    case Group::kLutHeader: return ReadLutHeader(c, data);
    case Group::kLutPart: return ReadLutPart(c, index, data);
    case Group::kSecondProcessor:
        return ReadAsAnswered(c, Table::kSecondProcessorValues, SPF::kSecondProcessorSize, data,
                              KestroValueRecord::kDataSize);
    case Group::kPulseMap: return ReadPulseMap(c, data);
    case Group::kMacAddress: return ReadMac(c, data);
    case Group::kUtilisation:
        // The full id decides here, as each of the three ids has its own table. Each read fills
        // its own part of one common layout and leaves the other parts zero.
        switch (m_nativeId) {
        case SPF::Id::kUtilisationTemperatures:
            return ReadAsAnswered(c, Table::kUtilisation1, SPF::kUtilisationTemperatureSize, data,
                                  SPF::kUtilisationTemperatureSize);
        case SPF::Id::kUtilisationLoad1:
            return ReadAsAnswered(c, Table::kUtilisation2, SPF::kUtilisationLoadSize,
                                  data + SPF::UtilisationLayout::kLoad1Offset, SPF::kUtilisationLoadSize);
        case SPF::Id::kUtilisationLoad2:
            return ReadAsAnswered(c, Table::kUtilisation3, SPF::kUtilisationLoadSize,
                                  data + SPF::UtilisationLayout::kLoad2Offset, SPF::kUtilisationLoadSize);
        default: return SPF::ErrNotSupported;
        }
    case Group::kMultipump:
        return ReadAsAnswered(c, Table::kMultipumpStatus, SPF::kMultiPumpSize, data, KestroValueRecord::kDataSize);
    case Group::kSecondProcessorComparison:
        return ReadAsAnswered(c, Table::kSecondProcessorComparison, SPF::kProcessorCompareSize, data,
                              KestroValueRecord::kDataSize);
    // A group without a case is answered with an error code and no request to the drive.
    default: return SPF::ErrNotSupported;
    }
}
