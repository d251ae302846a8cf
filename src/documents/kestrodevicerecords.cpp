// The device records of the main family that are not parameters: each
// block read (device state, operating data, identification, ...) becomes
// the actual-value objects of its group. Every operation first checks that
// the record covers its layout; a record too short for it sets nothing.

#include "documents/kestroparameterobjectvector.h"

#include "comm/readvaluecommand.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"
#include "comm/recordlayouts.h"
#include "comm/spfrecords.h"
#include "documents/propertynames.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using RecordBytes = KestroParameterObjectVector::RecordBytes;
using Observer = mvx::ParameterObjectObserver;

// kConvert keeps the type that a property already has, as a template may have set it; kSet serves
// the bookkeeping properties written here, such as the time stamp and the unscaled value.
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
// 0x59 is 0x40 + 0x10 + 0x08 + 0x01, that is bits 6, 4, 3 and 0. The digits in a mask's name list
// the board types, so name and value have to change together.
constexpr uint32_t kTypes0346 = 0x59;
constexpr uint32_t kTypes034 = 0x19;
constexpr uint32_t kTypes3 = 0x08;
constexpr uint32_t kTypes012456 = 0x77;
constexpr uint32_t kTypes1234 = 0x1E;
constexpr uint32_t kTypes01234 = 0x1F;
constexpr uint32_t kTypes024 = 0x15;
constexpr uint32_t kTypes04 = 0x11;
// This is a board type number, compared directly with boardType, not a mask like the constants
// above.
constexpr uint32_t kExtraIoBoard = 3;

constexpr wchar_t kProcessorMcPc[] = L"MC/PC";
using prop::kCount;
using prop::kPhysIntercept;
using prop::kPhysSlope;
using prop::kRequestIds;
using prop::kTimestamp;
using prop::kUnscaledValue;
// Entries of the lookup table, the pulse map and the second processor may
// be written from the user level.
constexpr uint8_t kDeviceDataWriteLevel = 2;

using SPF::Field;
using SPF::Nth;

uint32_t U32(RecordBytes r, Field f) { return SPF::GetU32(r.data(), f); }
uint16_t U16(RecordBytes r, Field f) { return SPF::GetU16(r.data(), f); }
double F32(RecordBytes r, Field f) { return SPF::GetF32(r.data(), f); }
// The offset is used as it is, so Covers must have accepted the record for the layout before a
// field is read.
uint8_t U8(RecordBytes r, Field f) { return r[f.offset]; }
bool Bit(uint32_t word, unsigned bit) { return (word >> bit) & 1; }

uint32_t Id(uint32_t group, uint32_t index) { return SPF::MakeNativeId(group, index); }

// A longer record passes as well, and its extra bytes stay unread.
SPF::ErrorCode Covers(RecordBytes record, size_t layout) {
    return record.size() >= layout ? SPF::Success : SPF::ErrShortAnswer;
}

// This is the computer's wall clock, not the drive's time; it can jump when the clock is set.
uint64_t NowMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Hours, minutes and seconds of a run-time text; 0 when it has not three
// numbers.
uint32_t RunTimeSeconds(const wxString& text) {
    // Reads back the text that FormatRunTime made: "12:34:56" gives 43200 + 2040 + 56 = 45296
    // seconds. Hours may exceed 23.
    unsigned h = 0, m = 0, s = 0;
    if (std::sscanf(text.utf8_str(), "%u:%u:%u", &h, &m, &s) != 3)
        return 0;
    return h * 3600u + m * 60u + s;
}

// The version text of a byte pair as group 12 stores it: version byte b,
// ".", the BCD digits of byte a.
wxString PairText(uint8_t a, uint8_t b) {
    // The arguments change places here: in the record the digit byte comes first and the version
    // byte second, while AppendVersionByte takes the version byte first.
    wxString text;
    SPF::AppendVersionByte(b, a, text);
    return text;
}

}  // namespace

void KestroParameterObjectVector::SetDoubleValueStamped(uint32_t id, double value, Observer* observer) {
    SetDoubleValue(id, value, observer);
    SetProperty(id, kTimestamp, mv::Value(NowMilliseconds()), kSet);
    // The stamp is written without an observer and after the value's own report, so this extra
    // call lets the observer see the object with its new stamp.
    if (observer)
        observer->ObjectUpdated(id, nullptr);
}

void KestroParameterObjectVector::SetUIntValueStamped(uint32_t id, uint32_t value, Observer* observer) {
    SetUIntValue(id, value, observer);
    SetProperty(id, kTimestamp, mv::Value(NowMilliseconds()), kSet);
    if (observer)
        observer->ObjectUpdated(id, nullptr);
}

// Stores the raw value, derives the scaled one from the object's slope and, for the two analog
// signals, also sets the process input fed by them. True means that a process input was set; false
// is no error, as the raw value is stored in either case.
bool KestroParameterObjectVector::SetScaledActualValue(double value, uint32_t id, Observer* observer) {
    Create(id, observer);
    SetProperty(id, kUnscaledValue, mv::Value(value), kSet, observer);
    // The slope comes with the object's properties, often from its template; without one there is
    // nothing to scale by and "value" stays untouched.
    if (!HasProperty(id, kPhysSlope))
        return false;
    SetDoubleValue(id, GetDouble(id, kPhysSlope) * value, observer);
    const uint32_t target = id == SPF::Id::kAnalogInput1Signal   ? SPF::Id::kProcessInput1
                            : id == SPF::Id::kAnalogInput2Signal ? SPF::Id::kProcessInput2
                                                                 : 0;
    if (target == 0)
        return false;
    // The process input is computed from the raw value with its own slope and intercept, not from
    // the scaled value above. Slope 2.5 and intercept -1 turn 4 into 9 and 0.2 into -0.5.
    double d = GetDouble(target, kPhysSlope) * value + GetDouble(target, kPhysIntercept);
    // An input whose lower limit is positive does not show a negative number: the -0.5 becomes 0,
    // not the lower limit.
    if (GetDouble(target, prop::kLimitLo) > 0.0 && d < 0.0)
        d = 0.0;
    SetDoubleValue(target, d, observer);
    return true;
}

SPF::ErrorCode KestroParameterObjectVector::SetDeviceStateRecord(RecordBytes record, int32_t firmwareVersion,
                                                                 const wxString& processor, uint32_t boardType,
                                                                 Observer* observer) {
    namespace L = SPF::DeviceStateLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kShortSize))
        return e;
    // The newer state table has the thermistor, external fault and DIP switch bits; for older
    // firmware these bits must not be read as such.
    const bool newer = KestroReadValueCommand::UsesNewStateTable(firmwareVersion, processor);
    const uint32_t word = U32(record, L::kBits);
    auto in = [boardType](uint32_t mask) { return SPF::BoardTypeInMask(boardType, mask); };
    struct BitRow {
        uint32_t id;
        unsigned bit;
        bool when;
    };
    // Digital inputs 1 to 4 lie in consecutive bits, while input 5 has a position of its own. The
    // last column says whether the board, and for two rows the firmware, has the signal at all.
    const BitRow bits[] = {
        {SPF::Id::kDigitalInput1, L::kDigitalInput1Bit, in(kTypes012346)},
        {SPF::Id::kDigitalInput2, L::kDigitalInput1Bit + 1, in(kTypes012346)},
        {SPF::Id::kDigitalInput3, L::kDigitalInput1Bit + 2, in(kTypes0346)},
        {SPF::Id::kDigitalInput4, L::kDigitalInput1Bit + 3, in(kTypes034)},
        {SPF::Id::kDigitalInput5, L::kDigitalInput5Bit, in(kTypes3)},
        {SPF::Id::kHardwareEnable, L::kHardwareEnableBit, in(kTypes012456)},
        {SPF::Id::kMotorThermistor, L::kMotorThermistorBit, newer && in(kTypes012346)},
        {SPF::Id::kExternalFault, L::kExternalFaultBit, newer && in(kTypes034)},
    };
    // A signal that the board lacks is skipped, not set to false, so no object is created for it
    // and one that exists keeps its value.
    for (const BitRow& b : bits)
        if (b.when)
            SetBoolValue(b.id, Bit(word, b.bit), observer);
    // The word is shifted before it is masked, so the mask applies to the lowest bits: with a
    // shift of 4 and a mask of 0xF, 0x2A0 would give 0xA.
    if (newer && in(kTypes1234))
        SetUIntValue(SPF::Id::kDipSwitches, (word >> L::kDipSwitchesShift) & L::kDipSwitchesMask, observer);
    SetDoubleValue(SPF::Id::kKeypadSetpoint, F32(record, L::kKeypadSetpoint), observer);
    SetDoubleValue(SPF::Id::kBusSetpoint, F32(record, L::kBusSetpoint), observer);
    if (in(kTypes01234))
        SetDoubleValue(SPF::Id::kPotentiometer, F32(record, L::kPotentiometer), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetOperatingDataRecord(RecordBytes record, uint16_t format,
                                                                   Observer* observer) {
    namespace L = SPF::OperatingDataLayout;
    // Format 1 is the short form without the mean power; other formats are read as the long form
    // and must have its full size.
    const bool shortForm = format == 1;
    if (const SPF::ErrorCode e = Covers(record, shortForm ? L::kShortSize : L::kLongSize))
        return e;
    // Run times are stored as text, the form that ConvertRunTimeToText also gives to values from
    // files. SetUtilisationRecord later parses the motor running time out of this text.
    SetStringValue(SPF::Id::kOperatingTime, SPF::FormatRunTime(U32(record, L::kOperatingTime)), observer);
    SetStringValue(SPF::Id::kMotorRunningTime, SPF::FormatRunTime(U32(record, L::kMotorRunningTime)), observer);
    SetUIntValue(SPF::Id::kMotorStarts, U32(record, L::kMotorStarts), observer);
    SetDoubleValue(SPF::Id::kPeakCurrent, F32(record, L::kPeakCurrent), observer);
    SetDoubleValue(SPF::Id::kPeakDcLinkVoltage, F32(record, L::kPeakDcLinkVoltage), observer);
    // The stored energy is a thousandth of the record's number: 2500 becomes 2.5.
    SetDoubleValue(SPF::Id::kEnergy, F32(record, L::kEnergy) / 1000.0, observer);
    if (!shortForm)
        SetDoubleValue(SPF::Id::kMeanPower, F32(record, L::kMeanPower), observer);
    return SPF::Success;
}

// Turns the packed identification bytes into one text or number object per item. The processor
// name set here is read again by SetVersionRecord, so this record has to be processed before the
// version record.
SPF::ErrorCode KestroParameterObjectVector::SetIdentificationRecord(RecordBytes record, Observer* observer) {
    SPF::IdentificationRecord id;
    if (const SPF::ErrorCode e = Covers(record, sizeof id.bytes))
        return e;
    // The formatting helpers take the whole structure, hence the copy. It reads exactly sizeof
    // id.bytes bytes, which is the size checked above.
    std::memcpy(id.bytes, record.data(), sizeof id.bytes);
    namespace L = SPF::IdentificationLayout;
    const uint8_t* b = id.bytes;
    // In this record the version byte comes first and the digit byte second, the reverse of the
    // pairs that PairText handles.
    auto version = [b](Field f) {
        wxString text;
        SPF::AppendVersionByte(b[f.offset], b[f.offset + 1], text);
        return text;
    };
    SetStringValue(SPF::Id::kHardwareVersion, version(L::kHardwareVersion), observer);
    SetStringValue(SPF::Id::kFirmwareVersion, version(L::kFirmwareVersion), observer);
    SetStringValue(SPF::Id::kBootLoaderVersion, version(L::kBootLoaderVersion), observer);
    wxString variant;
    // In BCD each half of a byte is one decimal digit, so 0x42 stands for 42 and not for 66.
    SPF::AppendBcdByte(b[L::kHardwareVariant.offset], variant);
    SetStringValue(SPF::Id::kHardwareVariant, variant, observer);
    wxString article;
    SPF::AppendBcdBytes4(b + L::kArticleNumber.offset, article);
    SetStringValue(SPF::Id::kArticleNumber, article, observer);
    SetStringValue(SPF::Id::kSerialNumber, SPF::FormatSerialNumber(id), observer);
    SetStringValue(SPF::Id::kVersionText, SPF::FormatVersionText(id), observer);
    SetStringValue(SPF::Id::kProcessorName, SPF::GetBoardTypeName(id.GetBoardType()), observer);
    const size_t year = L::kProductionYear.offset;
    SetUIntValue(SPF::Id::kProductionYear, SPF::BcdWordToInt(b[year], b[year + 1]), observer);
    // The cast through 16 bits limits what a failed conversion can leave behind: -1 would be
    // stored as 65535 instead of 4294967295.
    SetUIntValue(SPF::Id::kProductionWeek,
                 static_cast<uint32_t>(static_cast<uint16_t>(SPF::BcdToInt(b[L::kProductionWeek.offset]))), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetFlagsRecord(RecordBytes record, int32_t firmwareVersion,
                                                           const wxString& processor, uint32_t boardType,
                                                           Observer* observer) {
    namespace L = SPF::FlagsLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    const uint32_t word = U32(record, L::kBits);
    // As in SetDeviceStateRecord, outputs that the board type lacks are left out rather than set
    // to false.
    auto in = [boardType](uint32_t mask) { return SPF::BoardTypeInMask(boardType, mask); };
    if (in(kTypes012346))
        SetBoolValue(SPF::Id::kRelay1, Bit(word, L::kRelay1Bit), observer);
    if (in(kTypes034))
        SetBoolValue(SPF::Id::kRelay2, Bit(word, L::kRelay2Bit), observer);
    if (in(kTypes024))
        SetBoolValue(SPF::Id::kDigitalOutput1, Bit(word, L::kDigitalOutput1Bit), observer);
    if (in(kTypes04))
        SetBoolValue(SPF::Id::kDigitalOutput2, Bit(word, L::kDigitalOutput2Bit), observer);
    if (KestroReadValueCommand::UsesNewStateTable(firmwareVersion, processor))
        SetBoolValue(SPF::Id::kVirtualOutput1, Bit(word, L::kVirtualOutput1Bit), observer);
    // The second virtual output depends on the processor name alone, the first one on the firmware
    // version as well. A caller therefore has to pass the name exactly as kProcessorMcPc spells
    // it.
    if (processor != kProcessorMcPc)
        SetBoolValue(SPF::Id::kVirtualOutput2, Bit(word, L::kVirtualOutput2Bit), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetAnalogInputRecord(RecordBytes record, uint16_t format,
                                                                 uint32_t boardType, Observer* observer) {
    namespace L = SPF::AnalogInputLayout;
    // The short form ends before the motor temperature sensor, so that value is read only after
    // the long size was checked.
    const bool shortForm = format == 1;
    if (const SPF::ErrorCode e = Covers(record, shortForm ? L::kShortSize : L::kLongSize))
        return e;
    const bool types034 = SPF::BoardTypeInMask(boardType, kTypes034);
    // The analog inputs go through the scaling, which also keeps the raw value; the potentiometer
    // and the temperature sensor are stored as they come.
    SetScaledActualValue(F32(record, L::kAnalogInput1), SPF::Id::kAnalogInput1, observer);
    if (types034) {
        SetScaledActualValue(F32(record, L::kAnalogInput2), SPF::Id::kAnalogInput2, observer);
        SetDoubleValue(SPF::Id::kPotentiometerInput, F32(record, L::kPotentiometerInput), observer);
    }
    if (!shortForm)
        SetDoubleValue(SPF::Id::kMotorTemperatureSensor, F32(record, L::kMotorTemperatureSensor), observer);
    return SPF::Success;
}

// The three voltages do not depend on board type or format, so one fixed size covers this record.
SPF::ErrorCode KestroParameterObjectVector::SetGroup10Record(RecordBytes record, Observer* observer) {
    namespace L = SPF::Group10Layout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    SetDoubleValue(SPF::Id::kMainsVoltageL3L1, F32(record, L::kMainsVoltageL3L1), observer);
    SetDoubleValue(SPF::Id::kMainsVoltageL2L3, F32(record, L::kMainsVoltageL2L3), observer);
    SetDoubleValue(SPF::Id::kMainsVoltageL1L2, F32(record, L::kMainsVoltageL1L2), observer);
    return SPF::Success;
}

// One record fills one object: `id` names the history entry, and the error number, time, flags and
// measured values become properties of that object.
SPF::ErrorCode KestroParameterObjectVector::SetErrorHistoryRecord(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kErrorHistory)
        return SPF::ErrNotSupported;
    namespace L = SPF::ErrorHistoryLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    Create(id, observer);
    SetProperty(id, prop::kValue, mv::Value(U32(record, L::kErrorNumber)), kConvert, observer);
    // kTimeStamp takes the time from the drive's record. It is a different constant from
    // kTimestamp, which the stamped setters fill from the computer's clock.
    SetProperty(id, prop::kTimeStamp, mv::Value(U32(record, L::kTimeStamp)), kConvert, observer);
    SetProperty(id, prop::kDriveActive, mv::Value(U32(record, L::kDriveActive)), kConvert, observer);
    SetProperty(id, prop::kVisibleToCustomer, mv::Value(U32(record, L::kVisibleToCustomer)), kConvert, observer);
    // The loop below pairs property names with record fields by position. If the two counts
    // differed, it would read beyond the checked record or drop values, so a mismatch stops the
    // build.
    static_assert(std::size(prop::kErrorValues) == L::kValueCount);
    for (size_t i = 0; i < std::size(prop::kErrorValues); ++i)
        SetProperty(id, prop::kErrorValues[i], mv::Value(F32(record, Nth(L::kFirstValue, i))), kConvert, observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetVersionRecord(RecordBytes record, Observer* observer) {
    namespace L = SPF::VersionsLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    auto pair = [record](Field f) { return PairText(record[f.offset], record[f.offset + 1]); };
    const wxString t1 = pair(L::kApplicationFirmware);
    wxString t2 = pair(L::kPowerStageFirmware);
    // A leading X is shown as C: "X3.07" becomes "C3.07". An X further back stays.
    if (t2.StartsWith(L"X"))
        t2[0] = 'C';
    wxString t3 = pair(L::kCommunicationFirmware);
    // The processor name comes from the vector, not from this record. If the identification has
    // not been stored yet, the MP and MPM rule below does not apply.
    const wxString processor = GetString(SPF::Id::kProcessorName, prop::kValue);
    if ((processor == L"MP" || processor == L"MPM") && t3.Contains(L"X")) {
        // The high nibble of the hardware byte names the board variant.
        const unsigned variant = record[L::kCommunicationFirmware.offset] >> 4;
        // Nibble 0xB gives 'A' + 1 = 'B', so "01.X2" becomes "01.B2". A nibble below 0xA leaves
        // the X in place.
        if (variant >= 0xA)
            t3.replace(t3.find('X'), 1, wxString(wxUniChar('A' + (variant - 0xA))));
        // The first three characters are cut in either case, which leaves "B2" of "01.B2".
        t3.erase(0, 3);
    }
    SetStringValue(SPF::Id::kApplicationFirmware, t1, observer);
    SetStringValue(SPF::Id::kPowerStageFirmware, t2, observer);
    SetStringValue(SPF::Id::kCommunicationFirmware, t3, observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetHistogramRecord(RecordBytes record, Observer* observer) {
    namespace L = SPF::HistogramLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    // Object indexes start at 1 but the class numbers stored as values start at 0: the first count
    // goes to object 1 with value 0.
    for (uint32_t i = 0; i < L::kCounts; ++i) {
        const uint32_t id = Id(kHistogram, 1 + i);
        Create(id, observer);
        SetProperty(id, prop::kValue, mv::Value(i), kConvert, observer);
        SetProperty(id, kCount, mv::Value(U16(record, Nth(L::kFirstCount, i))), kConvert, observer);
    }
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetExtraIoRecord(RecordBytes record, uint32_t boardType,
                                                             Observer* observer) {
    namespace L = SPF::BoardFlagsLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    // Other boards have no such inputs, so their record is accepted and nothing is set. A short
    // record is refused before this, whatever the board.
    if (boardType != kExtraIoBoard)
        return SPF::Success;
    const uint32_t word = U32(record, L::kBits);
    SetBoolValue(SPF::Id::kSafeTorqueOff1, Bit(word, L::kSafeTorqueOff1Bit), observer);
    SetBoolValue(SPF::Id::kSafeTorqueOff2, Bit(word, L::kSafeTorqueOff2Bit), observer);
    return SPF::Success;
}

namespace {

// Creates the object, sets its value and lets the user level write it.
void SetDeviceData(KestroParameterObjectVector& v, uint32_t id, const mv::Value& value, Observer* observer) {
    // The result is ignored on purpose of reuse: an object that exists is simply updated. A new
    // one first takes its template's properties, and the write level set last replaces the
    // template's, so CollectIds lists the object from level 2 up.
    v.Create(id, observer);
    v.SetProperty(id, prop::kValue, value, kConvert, observer);
    v.SetProperty(id, prop::kPwlWr, mv::Value(kDeviceDataWriteLevel), kConvert, observer);
}

}  // namespace

// Spreads the header over six objects, which the user level may write like the table's entries.
SPF::ErrorCode KestroParameterObjectVector::SetLookupTableHeader(RecordBytes record, Observer* observer) {
    namespace L = SPF::LutHeaderLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    SetDeviceData(*this, SPF::Id::kLutTableNumber, mv::Value(U32(record, L::kTableNumber)), observer);
    // The two counts are 16-bit words; like every integer they go in as ulong.
    SetDeviceData(*this, SPF::Id::kLutUniversalCount, mv::Value(uint32_t{U16(record, L::kUniversalCount)}), observer);
    SetDeviceData(*this, SPF::Id::kLutTeravonCount, mv::Value(uint32_t{U16(record, L::kTeravonCount)}), observer);
    SetDeviceData(*this, SPF::Id::kLutTableVersion, mv::Value(U32(record, L::kTableVersion)), observer);
    SetDeviceData(*this, SPF::Id::kLutFlags, mv::Value(U32(record, L::kFlags)), observer);
    // The name sits in a field of fixed size; passing that size keeps the conversion within the
    // field.
    SetDeviceData(*this, SPF::Id::kLutTableName,
                  mv::Value(SPF::BytesToText(record.data() + L::kTableName.offset, L::kTableName.size)), observer);
    return SPF::Success;
}

// One call stores one block of the table. The id chooses the block, which fixes the fields to
// read, their number and the objects they go to.
SPF::ErrorCode KestroParameterObjectVector::SetLookupTableBlock(uint32_t id, RecordBytes record, Observer* observer) {
    namespace L = SPF::LutPartLayout;
    if (SPF::GroupOf(id) != kLutPart)
        return SPF::ErrNotSupported;
    const uint32_t index = SPF::IndexOf(id);
    // Where the block of the index lies in the record, how many values it
    // holds and the first object it fills.
    struct Block {
        Field first;
        uint32_t count;
        uint32_t firstIndex;
    };
    Block block;
    // A coefficient is stored under the block's own id. Rows and arrays start one index behind it,
    // so a row block with index 20 fills 21, 22 and so on. Both coefficients are compared by id
    // before the range test, so that test cannot claim them. With 10 rows and a step of 10, the
    // last row index accepted would be 98.
    if (id == SPF::Id::kLutCoefficient1)
        block = {L::kCoefficient1, 1, index};
    else if (id == SPF::Id::kLutCoefficient2)
        block = {L::kCoefficient2, 1, index};
    else if (index < SPF::Id::kLutRowCount * SPF::Id::kLutRowStep - 1)
        block = {L::kFirstRowValue, L::kRowValues, index + 1};
    else if (id == SPF::Id::kLutUniversal)
        block = {L::kFirstUniversal, L::kArrayValues, index + 1};
    else if (id == SPF::Id::kLutTeravon)
        block = {L::kFirstTeravon, L::kArrayValues, index + 1};
    else
        return SPF::ErrNotSupported;
    // The field one past the last value begins where the block ends, so its offset is the size
    // needed: three four-byte values from offset 8 need 20 bytes.
    if (const SPF::ErrorCode e = Covers(record, Nth(block.first, block.count).offset))
        return e;
    for (uint32_t i = 0; i < block.count; ++i) {
        const Field f = Nth(block.first, i);
        // The layout decides the type: float fields are stored as double, the others as unsigned
        // 32-bit.
        const mv::Value value = f.type == SPF::FieldType::F32 ? mv::Value(F32(record, f)) : mv::Value(U32(record, f));
        SetDeviceData(*this, Id(kLutPart, block.firstIndex + i), value, observer);
    }
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetSecondProcessorRecord(uint32_t id, RecordBytes record,
                                                                     Observer* observer) {
    namespace L = SPF::SecondProcessorLayout;
    if (SPF::GroupOf(id) != kSecondProcessor)
        return SPF::ErrNotSupported;
    // The group's other ids are accepted without storing anything, before the size is looked at.
    // The one record handled here fills three objects: a word and two floats.
    if (id != SPF::Id::kCommissioningScore)
        return SPF::Success;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    SetDeviceData(*this, SPF::Id::kCommissioningScore, mv::Value(U32(record, L::kWord)), observer);
    SetDeviceData(*this, SPF::Id::kSaliencyRatio, mv::Value(F32(record, L::kValue1)), observer);
    SetDeviceData(*this, SPF::Id::kHarmonics, mv::Value(F32(record, L::kValue2)), observer);
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetPulseMap(uint32_t id, RecordBytes record, Observer* observer) {
    namespace L = SPF::PulseMapLayout;
    if (SPF::GroupOf(id) != kPulseMap)
        return SPF::ErrNotSupported;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    // The id serves only for the group test; the words go to objects 1, 2 and so on, whatever its
    // index is.
    for (uint32_t i = 0; i < L::kWords; ++i)
        SetDeviceData(*this, Id(kPulseMap, 1 + i), mv::Value(U32(record, Nth(L::kFirstWord, i))), observer);
    return SPF::Success;
}

// The id chooses between the temperature block and two load blocks, each with its own size check.
// The temperature block also needs the motor running time from the vector, so the operating data
// should be read before it.
SPF::ErrorCode KestroParameterObjectVector::SetUtilisationRecord(uint32_t id, RecordBytes record, Observer* observer) {
    namespace L = SPF::UtilisationLayout;
    if (SPF::GroupOf(id) != kUtilisation)
        return SPF::ErrNotSupported;
    switch (id) {
    case SPF::Id::kUtilisationTemperatures: {
        if (const SPF::ErrorCode e = Covers(record, L::kTemperatureSize))
            return e;
        uint32_t w[L::kTemperatureWords];
        for (size_t i = 0; i < L::kTemperatureWords; ++i)
            w[i] = U32(record, Nth(L::kFirstTemperatureWord, i));
        // The time not spent in the upper classes lies in the lowest one;
        // all unsigned 32-bit, as the drive counts.
        const uint32_t t = RunTimeSeconds(GetString(SPF::Id::kMotorRunningTime, prop::kValue));
        const uint32_t internal = w[0] - w[1] - w[2];
        const uint32_t igbt = w[3] - w[5] - w[4];
        SetUIntValue(SPF::Id::kInternalTemperatureClass1, internal < t ? t - internal : 0, observer);
        SetUIntValue(SPF::Id::kIgbtTemperatureClass1, igbt < t ? t - igbt : 0, observer);
        // The order of this list is the order of words 0 to 5 in the record: word 2 goes to
        // internal class 4, word 3 to IGBT class 2. Moving an entry would put a time into the
        // wrong class.
        const uint32_t ids[] = {SPF::Id::kInternalTemperatureClass2, SPF::Id::kInternalTemperatureClass3,
                                SPF::Id::kInternalTemperatureClass4, SPF::Id::kIgbtTemperatureClass2,
                                SPF::Id::kIgbtTemperatureClass3,     SPF::Id::kIgbtTemperatureClass4};
        for (size_t i = 0; i < std::size(ids); ++i)
            SetUIntValue(ids[i], w[i], observer);
        SetStringValue(SPF::Id::kRecordedTime, SPF::FormatRunTime(w[6]), observer);
        SetUIntValue(SPF::Id::kHighestInternalTemperature, w[7], observer);
        SetUIntValue(SPF::Id::kHighestIgbtTemperature, w[8], observer);
        // A view that shows these asks for the whole block.
        for (uint32_t shown :
             {SPF::Id::kRecordedTime, SPF::Id::kHighestInternalTemperature, SPF::Id::kHighestIgbtTemperature})
            SetProperty(shown, kRequestIds, mv::Value(SPF::Id::kUtilisationTemperatures), kSet);
        return SPF::Success;
    }
    case SPF::Id::kUtilisationLoad1:
    case SPF::Id::kUtilisationLoad2: {
        // Both load blocks share one record, so the second needs a longer record than its own size
        // alone.
        const size_t offset = id == SPF::Id::kUtilisationLoad1 ? L::kLoad1Offset : L::kLoad2Offset;
        if (const SPF::ErrorCode e = Covers(record, offset + L::kLoadSize))
            return e;
        // Two series of seven words; their objects follow the block's index
        // from 1 and from 11 on.
        const uint32_t first = SPF::IndexOf(id);
        const Field series1 = SPF::U32Field(offset);
        // The second series begins right behind the seven words of the first, 28 bytes further on.
        const Field series2 = Nth(series1, L::kLoadWords);
        for (uint32_t i = 0; i < L::kLoadWords; ++i) {
            // With a block index of 20, the first series fills objects 21 to 27 and the second 31
            // to 37. A double holds these 32-bit counts exactly.
            SetDoubleValue(Id(kUtilisation, first + 1 + i), U32(record, Nth(series1, i)), observer);
            SetDoubleValue(Id(kUtilisation, first + 11 + i), U32(record, Nth(series2, i)), observer);
        }
        return SPF::Success;
    }
    // Other ids of the group count as handled, with nothing stored.
    default: return SPF::Success;
    }
}

SPF::ErrorCode KestroParameterObjectVector::SetGroup32Record(uint32_t id, RecordBytes record, Observer* observer) {
    if (SPF::GroupOf(id) != kMultipump)
        return SPF::ErrNotSupported;
    namespace L = SPF::MultipumpLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    // The record holds one array per quantity, and the objects are numbered in tens: the third
    // pump (i = 2) fills 3, 13, 23 and 33 here and 53, 63, 73 and 83 in the second loop. This
    // leaves room for at most ten pumps, as an eleventh would write into the next ten.
    for (uint32_t i = 0; i < L::kPumps; ++i) {
        SetUIntValue(Id(kMultipump, 1 + i), U32(record, Nth(L::kFirstWordA, i)), observer);
        SetUIntValue(Id(kMultipump, 11 + i), U8(record, Nth(L::kFirstByteA, i)), observer);
        SetUIntValue(Id(kMultipump, 21 + i), U8(record, Nth(L::kFirstByteB, i)), observer);
        SetUIntValue(Id(kMultipump, 31 + i), U8(record, Nth(L::kFirstByteC, i)), observer);
    }
    // Objects 41 and 42 hold single bytes for the whole record, not one per pump, so they stay
    // outside the loops.
    SetUIntValue(Id(kMultipump, 41), U8(record, L::kByteD1), observer);
    SetUIntValue(Id(kMultipump, 42), U8(record, L::kByteD2), observer);
    for (uint32_t i = 0; i < L::kPumps; ++i) {
        SetUIntValue(Id(kMultipump, 51 + i), U8(record, Nth(L::kFirstByteE, i)), observer);
        SetUIntValue(Id(kMultipump, 61 + i), U32(record, Nth(L::kFirstWordB, i)), observer);
        SetUIntValue(Id(kMultipump, 71 + i), U32(record, Nth(L::kFirstWordC, i)), observer);
        SetDoubleValue(Id(kMultipump, 81 + i), F32(record, Nth(L::kFirstFloat, i)), observer);
    }
    return SPF::Success;
}

SPF::ErrorCode KestroParameterObjectVector::SetSecondProcessorCompare(uint32_t id, RecordBytes record,
                                                                      Observer* observer) {
    if (SPF::GroupOf(id) != kSecondProcessorComparison)
        return SPF::ErrNotSupported;
    namespace L = SPF::ProcessorCompareLayout;
    if (const SPF::ErrorCode e = Covers(record, L::kSize))
        return e;
    // Each entry pairs a parameter index with a value. They are stored in two runs, first the
    // indexes and then the values: with 20 entries, the first pair would go to objects 1 and 21.
    for (uint32_t k = 0; k < L::kEntries; ++k) {
        const uint16_t index = U16(record, Nth(L::kFirstIndex, k));
        const double value = F32(record, Nth(L::kFirstValue, k));
        SetDeviceData(*this, Id(kSecondProcessorComparison, k + 1), mv::Value(static_cast<uint32_t>(index)), observer);
        SetDeviceData(*this, Id(kSecondProcessorComparison, k + 1 + L::kEntries), mv::Value(value), observer);
        // The parameter editor compares the drive's two processors.
        const uint32_t parameter = SPF::ParameterIdFromIndex(index);
        // An index that yields no parameter id is skipped here, though its pair was already stored
        // above.
        if (parameter == 0)
            continue;
        Create(parameter, observer);
        // The record has one value per parameter, so both compare properties get the same number.
        // HasCompareValues looks for the first of them.
        SetProperty(parameter, prop::kCompareValue, mv::Value(value), kConvert, observer);
        SetProperty(parameter, prop::kCompareValue2, mv::Value(value), kConvert, observer);
    }
    return SPF::Success;
}
