// The device records of the main family that are not parameters: each
// block read (device state, operating data, identification, ...) becomes
// the actual-value objects of its group. Every operation first checks that
// the record covers its layout; a record too short for it sets nothing.

#include "documents/kestroparameterobjectvector.h"

#include "comm/readvaluecommand.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"
#include "comm/spfrecords.h"
#include "documents/propertynames.h"
#include "documents/recordfields.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using RecordBytes = KestroParameterObjectVector::RecordBytes;
using Observer = mvx::ParameterObjectObserver;

constexpr PropertyMap::SetMode kConvert = PropertyMap::ConvertOrAdd;
constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;

using SPF::Group::kErrorHistory;
using SPF::Group::kHistogram;
using SPF::Group::kLutPart;
using SPF::Group::kMultipump;
using SPF::Group::kPulseMap;
using SPF::Group::kSecondProcessor;
using SPF::Group::kSecondProcessorComparison;
using SPF::Group::kUtilisation;

// Board-type masks: bit n stands for board type n.
constexpr uint32_t kTypes012346 = 0x5F;
constexpr uint32_t kTypes0346 = 0x59;
constexpr uint32_t kTypes034 = 0x19;
constexpr uint32_t kTypes3 = 0x08;
constexpr uint32_t kTypes012456 = 0x77;
constexpr uint32_t kTypes1234 = 0x1E;
constexpr uint32_t kTypes01234 = 0x1F;
constexpr uint32_t kTypes024 = 0x15;
constexpr uint32_t kTypes04 = 0x11;
constexpr uint32_t kExtraIoBoard = 3;

constexpr wchar_t kProcessorMcPc[] = L"MC/PC";
constexpr uint32_t kProcessorNameId = 0x5000C;
constexpr uint32_t kMotorRunTimeId = 0x40002;
using prop::kCount;
using prop::kPhysIntercept;
using prop::kPhysSlope;
using prop::kRequestIds;
using prop::kTimestamp;
using prop::kUnscaledValue;
// Entries of the lookup table, the pulse map and the second processor may
// be written from the user level.
constexpr uint8_t kDeviceDataWriteLevel = 2;

// The two raw analog inputs and the process inputs they feed.
constexpr uint32_t kRawInput1 = 0x60090;
constexpr uint32_t kRawInput2 = 0x60091;
constexpr uint32_t kProcessInput1 = 0x90005;
constexpr uint32_t kProcessInput2 = 0x90006;

uint32_t U32(RecordBytes r, size_t offset) { return recordfields::U32(r.data(), offset); }
uint16_t U16(RecordBytes r, size_t offset) { return recordfields::U16(r.data(), offset); }
double F32(RecordBytes r, size_t offset) { return recordfields::F32(r.data(), offset); }
bool Bit(uint32_t word, unsigned bit) { return (word >> bit) & 1; }

uint32_t Id(uint32_t group, uint32_t index) { return SPF::MakeNativeId(group, index); }

SPF::ErrorCode Covers(RecordBytes record, size_t layout) {
    return record.size() >= layout ? SPF::Success : SPF::ErrShortAnswer;
}

uint64_t NowMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Hours, minutes and seconds of a run-time text; 0 when it has not three
// numbers.
uint32_t RunTimeSeconds(const wxString& text) {
    unsigned h = 0, m = 0, s = 0;
    if (std::sscanf(text.utf8_str(), "%u:%u:%u", &h, &m, &s) != 3)
        return 0;
    return h * 3600u + m * 60u + s;
}

// The version text of a byte pair as group 12 stores it: version byte b,
// ".", the BCD digits of byte a.
wxString PairText(uint8_t a, uint8_t b) {
    wxString text;
    SPF::AppendVersionByte(b, a, text);
    return text;
}

}  // namespace

void KestroParameterObjectVector::SetDoubleValueStamped(uint32_t id, double value, Observer* observer) {
    SetDoubleValue(id, value, observer);
    SetProperty(id, kTimestamp, mv::Value(NowMilliseconds()), kSet);
    if (observer)
        observer->ObjectUpdated(id, nullptr);
}

void KestroParameterObjectVector::SetUIntValueStamped(uint32_t id, uint32_t value, Observer* observer) {
    SetUIntValue(id, value, observer);
    SetProperty(id, kTimestamp, mv::Value(NowMilliseconds()), kSet);
    if (observer)
        observer->ObjectUpdated(id, nullptr);
}

bool KestroParameterObjectVector::SetScaledActualValue(double value, uint32_t id, Observer* observer) {
    Create(id, observer);
    SetProperty(id, kUnscaledValue, mv::Value(value), kSet, observer);
    if (!HasProperty(id, kPhysSlope))
        return false;
    SetDoubleValue(id, GetDouble(id, kPhysSlope) * value, observer);
    const uint32_t target = id == kRawInput1 ? kProcessInput1 : id == kRawInput2 ? kProcessInput2 : 0;
    if (target == 0)
        return false;
    double d = GetDouble(target, kPhysSlope) * value + GetDouble(target, kPhysIntercept);
    if (GetDouble(target, prop::kLimitLo) > 0.0 && d < 0.0)
        d = 0.0;
    SetDoubleValue(target, d, observer);
    return true;
}

SPF::ErrorCode KestroParameterObjectVector::SetDeviceStateRecord(RecordBytes record, int32_t firmwareVersion,
                                                                 const wxString& processor, uint32_t boardType,
                                                                 Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, SPF::kDeviceStateSize))
        return e;
    const bool newer = KestroReadValueCommand::UsesNewStateTable(firmwareVersion, processor);
    const uint32_t word = U32(record, 0);
    auto in = [boardType](uint32_t mask) { return SPF::BoardTypeInMask(boardType, mask); };
    struct BitRow {
        uint32_t id;
        unsigned bit;
        bool when;
    };
    const BitRow bits[] = {
        {0x30001, 0, in(kTypes012346)},
        {0x30002, 1, in(kTypes012346)},
        {0x30003, 2, in(kTypes0346)},
        {0x30004, 3, in(kTypes034)},
        {0x3000F, 14, in(kTypes3)},
        {0x30005, 4, in(kTypes012456)},
        {0x30007, 6, newer && in(kTypes012346)},
        {0x30008, 7, newer && in(kTypes034)},
    };
    for (const BitRow& b : bits)
        if (b.when)
            SetBoolValue(b.id, Bit(word, b.bit), observer);
    if (newer && in(kTypes1234))
        SetUIntValue(0x30009, (word >> 8) & 0x3F, observer);
    SetDoubleValue(0x30021, F32(record, 8), observer);
    SetDoubleValue(0x30022, F32(record, 12), observer);
    if (in(kTypes01234))
        SetDoubleValue(0x30023, F32(record, 4), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetOperatingDataRecord(RecordBytes record, uint16_t format,
                                                                   Observer* observer) {
    const bool shortForm = format == 1;
    if (const SPF::ErrorCode e =
            Covers(record, shortForm ? SPF::kOperatingDataShortSize : sizeof(SPF::OperatingDataRecord::bytes)))
        return e;
    SetStringValue(0x40001, SPF::FormatRunTime(U32(record, 0)), observer);
    SetStringValue(0x40002, SPF::FormatRunTime(U32(record, 4)), observer);
    SetUIntValue(0x40003, U32(record, 8), observer);
    SetDoubleValue(0x40004, F32(record, 12), observer);
    SetDoubleValue(0x40005, F32(record, 16), observer);
    SetDoubleValue(0x40006, F32(record, 20) / 1000.0, observer);
    if (!shortForm)
        SetDoubleValue(0x40007, F32(record, 24), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetIdentificationRecord(RecordBytes record, Observer* observer) {
    SPF::IdentificationRecord id;
    if (const SPF::ErrorCode e = Covers(record, sizeof id.bytes))
        return e;
    std::memcpy(id.bytes, record.data(), sizeof id.bytes);
    const uint8_t* b = id.bytes;
    auto version = [b](size_t at) {
        wxString text;
        SPF::AppendVersionByte(b[at], b[at + 1], text);
        return text;
    };
    SetStringValue(0x50001, version(0), observer);
    SetStringValue(0x50002, version(2), observer);
    SetStringValue(0x50003, version(4), observer);
    wxString variant;
    SPF::AppendBcdByte(b[6], variant);
    SetStringValue(0x50004, variant, observer);
    wxString article;
    SPF::AppendBcdBytes4(b + 7, article);
    SetStringValue(0x50005, article, observer);
    SetStringValue(0x50006, SPF::FormatSerialNumber(id), observer);
    SetStringValue(0x5000B, SPF::FormatVersionText(id), observer);
    SetStringValue(kProcessorNameId, SPF::GetBoardTypeName(id.GetBoardType()), observer);
    SetUIntValue(0x50008, SPF::BcdWordToInt(b[29], b[30]), observer);
    SetUIntValue(0x50009, static_cast<uint32_t>(static_cast<uint16_t>(SPF::BcdToInt(b[31]))), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetFlagsRecord(RecordBytes record, int32_t firmwareVersion,
                                                           const wxString& processor, uint32_t boardType,
                                                           Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, SPF::kFlagsSize))
        return e;
    const uint32_t word = U32(record, 0);
    auto in = [boardType](uint32_t mask) { return SPF::BoardTypeInMask(boardType, mask); };
    if (in(kTypes012346))
        SetBoolValue(0x80001, Bit(word, 0), observer);
    if (in(kTypes034))
        SetBoolValue(0x80002, Bit(word, 1), observer);
    if (in(kTypes024))
        SetBoolValue(0x80003, Bit(word, 2), observer);
    if (in(kTypes04))
        SetBoolValue(0x80004, Bit(word, 3), observer);
    if (KestroReadValueCommand::UsesNewStateTable(firmwareVersion, processor))
        SetBoolValue(0x80005, Bit(word, 4), observer);
    if (processor != kProcessorMcPc)
        SetBoolValue(0x80006, Bit(word, 5), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetAnalogInputRecord(RecordBytes record, uint16_t format,
                                                                 uint32_t boardType, Observer* observer) {
    const bool shortForm = format == 1;
    if (const SPF::ErrorCode e =
            Covers(record, shortForm ? SPF::kAnalogInputShortSize : sizeof(SPF::AnalogInputRecord::bytes)))
        return e;
    const bool types034 = SPF::BoardTypeInMask(boardType, kTypes034);
    SetScaledActualValue(F32(record, 0), 0x90001, observer);
    if (types034) {
        SetScaledActualValue(F32(record, 4), 0x90002, observer);
        SetDoubleValue(0x90003, F32(record, 8), observer);
    }
    if (!shortForm)
        SetDoubleValue(0x90004, F32(record, 12), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetGroup10Record(RecordBytes record, Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, sizeof(SPF::Table84Record::bytes)))
        return e;
    SetDoubleValue(0xA0003, F32(record, 8), observer);
    SetDoubleValue(0xA0002, F32(record, 4), observer);
    SetDoubleValue(0xA0001, F32(record, 0), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetErrorHistoryRecord(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kErrorHistory)
        return SPF::ErrNotSupported;
    if (const SPF::ErrorCode e = Covers(record, sizeof(SPF::ErrorHistoryEntry::bytes)))
        return e;
    Create(id, observer);
    SetProperty(id, prop::kValue, mv::Value(U32(record, 0)), kConvert, observer);
    SetProperty(id, prop::kTimeStamp, mv::Value(U32(record, 4)), kConvert, observer);
    SetProperty(id, prop::kDriveActive, mv::Value(U32(record, 8)), kConvert, observer);
    SetProperty(id, prop::kVisibleToCustomer, mv::Value(U32(record, 60)), kConvert, observer);
    for (size_t i = 0; i < std::size(prop::kErrorValues); ++i)
        SetProperty(id, prop::kErrorValues[i], mv::Value(F32(record, 12 + 4 * i)), kConvert, observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetVersionRecord(RecordBytes record, Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, sizeof(SPF::DeviceDataRecord::bytes)))
        return e;
    const wxString t1 = PairText(record[0], record[1]);
    wxString t2 = PairText(record[24], record[25]);
    if (t2.StartsWith(L"X"))
        t2[0] = 'C';
    wxString t3 = PairText(record[8], record[9]);
    const wxString processor = GetString(kProcessorNameId, prop::kValue);
    if ((processor == L"MP" || processor == L"MPM") && t3.Contains(L"X")) {
        // The high nibble of the hardware byte names the board variant.
        const unsigned variant = record[8] >> 4;
        if (variant >= 0xA)
            t3.replace(t3.find('X'), 1, wxString(wxUniChar('A' + (variant - 0xA))));
        t3.erase(0, 3);
    }
    SetStringValue(0xC0001, t1, observer);
    SetStringValue(0xC0002, t2, observer);
    SetStringValue(0xC0003, t3, observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetHistogramRecord(RecordBytes record, Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, SPF::kHistogramSize))
        return e;
    // Word 0 counts nothing: error numbers start at 1.
    for (uint32_t i = 0; i < 63; ++i) {
        const uint32_t id = Id(kHistogram, 1 + i);
        Create(id, observer);
        SetProperty(id, prop::kValue, mv::Value(i), kConvert, observer);
        SetProperty(id, kCount, mv::Value(U16(record, 2 * (i + 1))), kConvert, observer);
    }
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetExtraIoRecord(RecordBytes record, uint32_t boardType,
                                                             Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, SPF::kExtraIoSize))
        return e;
    if (boardType != kExtraIoBoard)
        return SPF::Success;
    const uint32_t word = U32(record, 0);
    SetBoolValue(0x150011, Bit(word, 16), observer);
    SetBoolValue(0x150012, Bit(word, 17), observer);
    return SPF::Success;
}

namespace {

// Creates the object, sets its value and lets the user level write it.
void SetDeviceData(KestroParameterObjectVector& v, uint32_t id, const mv::Value& value, Observer* observer) {
    v.Create(id, observer);
    v.SetProperty(id, prop::kValue, value, kConvert, observer);
    v.SetProperty(id, prop::kPwlWr, mv::Value(kDeviceDataWriteLevel), kConvert, observer);
}

}  // namespace

SPF::ErrorCode KestroParameterObjectVector::SetLookupTableHeader(RecordBytes record, Observer* observer) {
    if (const SPF::ErrorCode e = Covers(record, sizeof(SPF::LutHeader::bytes)))
        return e;
    SetDeviceData(*this, 0x180001, mv::Value(U32(record, 0)), observer);
    // The two counts are 16-bit words; like every integer they go in as ulong.
    SetDeviceData(*this, 0x180002, mv::Value(uint32_t{U16(record, 4)}), observer);
    SetDeviceData(*this, 0x180003, mv::Value(uint32_t{U16(record, 6)}), observer);
    SetDeviceData(*this, 0x180004, mv::Value(U32(record, 8)), observer);
    SetDeviceData(*this, 0x180005, mv::Value(U32(record, 12)), observer);
    SetDeviceData(*this, 0x180006, mv::Value(SPF::BytesToText(record.data() + 16, 16)), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetLookupTableBlock(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kLutPart)
        return SPF::ErrNotSupported;
    const uint32_t index = id & 0xFFFF;
    // Where the block of the index lies in the record, how many values it
    // holds, the first object it fills, and whether they are floats.
    struct Block {
        size_t offset;
        uint32_t count;
        uint32_t firstIndex;
        bool floats;
    };
    Block block;
    if (index == 81)
        block = {0, 1, 81, true};
    else if (index == 82)
        block = {4, 1, 82, true};
    else if (index <= 78)
        block = {8, 8, index + 1, true};
    else if (index == 100)
        block = {264, 256, 101, false};
    else if (index == 400)
        block = {1288, 256, 401, false};
    else
        return SPF::ErrNotSupported;
    if (const SPF::ErrorCode e = Covers(record, block.offset + 4 * block.count))
        return e;
    for (uint32_t i = 0; i < block.count; ++i) {
        const size_t at = block.offset + 4 * i;
        const mv::Value value = block.floats ? mv::Value(F32(record, at)) : mv::Value(U32(record, at));
        SetDeviceData(*this, Id(kLutPart, block.firstIndex + i), value, observer);
    }
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetSecondProcessorRecord(uint32_t id, RecordBytes record,
                                                                     Observer* observer) {
    if (SPF::GroupOf(id) != kSecondProcessor)
        return SPF::ErrNotSupported;
    if ((id & 0xFFFF) != 1)
        return SPF::Success;
    if (const SPF::ErrorCode e = Covers(record, SPF::kSecondProcessorSize))
        return e;
    SetDeviceData(*this, 0x1B0001, mv::Value(U32(record, 0)), observer);
    SetDeviceData(*this, 0x1B0002, mv::Value(F32(record, 4)), observer);
    SetDeviceData(*this, 0x1B0003, mv::Value(F32(record, 8)), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetPulseMap(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kPulseMap)
        return SPF::ErrNotSupported;
    if (const SPF::ErrorCode e = Covers(record, SPF::kPulseMapSize))
        return e;
    for (uint32_t i = 0; i < SPF::kPulseMapSize / 4; ++i)
        SetDeviceData(*this, Id(kPulseMap, 1 + i), mv::Value(U32(record, 4 * i)), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetUtilisationRecord(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kUtilisation)
        return SPF::ErrNotSupported;
    // The three blocks lie one after the other in the record.
    constexpr size_t kLoadBlock1 = SPF::kUtilisationTemperatureSize;
    constexpr size_t kLoadBlock2 = kLoadBlock1 + SPF::kUtilisationLoadSize;
    switch (id & 0xFFFF) {
    case 10: {
        if (const SPF::ErrorCode e = Covers(record, SPF::kUtilisationTemperatureSize))
            return e;
        uint32_t w[9];
        for (size_t i = 0; i < 9; ++i)
            w[i] = U32(record, 4 * i);
        // The time not spent in the upper classes lies in the lowest one;
        // all unsigned 32-bit, as the drive counts.
        const uint32_t t = RunTimeSeconds(GetString(kMotorRunTimeId, prop::kValue));
        const uint32_t internal = w[0] - w[1] - w[2];
        const uint32_t igbt = w[3] - w[5] - w[4];
        SetUIntValue(0x1E000B, internal < t ? t - internal : 0, observer);
        SetUIntValue(0x1E000F, igbt < t ? t - igbt : 0, observer);
        const uint32_t ids[] = {0x1E000C, 0x1E000D, 0x1E000E, 0x1E0010, 0x1E0011, 0x1E0012};
        for (size_t i = 0; i < 6; ++i)
            SetUIntValue(ids[i], w[i], observer);
        SetStringValue(0x1E0013, SPF::FormatRunTime(w[6]), observer);
        SetUIntValue(0x1E0014, w[7], observer);
        SetUIntValue(0x1E0015, w[8], observer);
        // A view that shows these asks for the whole block.
        for (uint32_t shown : {0x1E0013u, 0x1E0014u, 0x1E0015u})
            SetProperty(shown, kRequestIds, mv::Value(0x1E000Au), kSet);
        return SPF::Success;
    }
    case 30:
    case 50: {
        const size_t offset = (id & 0xFFFF) == 30 ? kLoadBlock1 : kLoadBlock2;
        if (const SPF::ErrorCode e = Covers(record, offset + SPF::kUtilisationLoadSize))
            return e;
        const uint32_t first = id & 0xFFFF;
        for (uint32_t i = 0; i < 7; ++i) {
            SetDoubleValue(Id(kUtilisation, first + 1 + i), U32(record, offset + 4 * i), observer);
            SetDoubleValue(Id(kUtilisation, first + 11 + i), U32(record, offset + 28 + 4 * i), observer);
        }
        return SPF::Success;
    }
    default: return SPF::Success;
    }
}

SPF::ErrorCode KestroParameterObjectVector::SetGroup32Record(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kMultipump)
        return SPF::ErrNotSupported;
    if (const SPF::ErrorCode e = Covers(record, SPF::kMultiPumpSize))
        return e;
    for (uint32_t i = 0; i < 6; ++i) {
        SetUIntValue(Id(kMultipump, 1 + i), U32(record, 4 * i), observer);
        SetUIntValue(Id(kMultipump, 11 + i), record[24 + i], observer);
        SetUIntValue(Id(kMultipump, 21 + i), record[30 + i], observer);
        SetUIntValue(Id(kMultipump, 31 + i), record[36 + i], observer);
    }
    SetUIntValue(Id(kMultipump, 41), record[42], observer);
    SetUIntValue(Id(kMultipump, 42), record[43], observer);
    // Bytes 50 and 51 are padding.
    for (uint32_t i = 0; i < 6; ++i) {
        SetUIntValue(Id(kMultipump, 51 + i), record[44 + i], observer);
        SetUIntValue(Id(kMultipump, 61 + i), U32(record, 52 + 4 * i), observer);
        SetUIntValue(Id(kMultipump, 71 + i), U32(record, 76 + 4 * i), observer);
        SetDoubleValue(Id(kMultipump, 81 + i), F32(record, 100 + 4 * i), observer);
    }
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetSecondProcessorCompare(uint32_t id, RecordBytes record,
                                                                      Observer* observer) {
    if (SPF::GroupOf(id) != kSecondProcessorComparison)
        return SPF::ErrNotSupported;
    if (const SPF::ErrorCode e = Covers(record, SPF::kProcessorCompareSize))
        return e;
    for (uint32_t k = 0; k < 16; ++k) {
        const uint16_t index = U16(record, 2 * k);
        const double value = F32(record, 32 + 4 * k);
        SetDeviceData(*this, Id(kSecondProcessorComparison, k + 1), mv::Value(static_cast<uint32_t>(index)), observer);
        SetDeviceData(*this, Id(kSecondProcessorComparison, k + 17), mv::Value(value), observer);
        // The parameter editor compares the drive's two processors.
        const uint32_t parameter = SPF::ParameterIdFromIndex(index);
        if (parameter == 0)
            continue;
        Create(parameter, observer);
        SetProperty(parameter, prop::kCompareValue, mv::Value(value), kConvert, observer);
        SetProperty(parameter, prop::kCompareValue2, mv::Value(value), kConvert, observer);
    }
    return SPF::Success;
}
