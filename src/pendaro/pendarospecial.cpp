// The reads of the second family that carry something else than one value
// with its limits: packed fields, times, four instances, the error history,
// a serial text.
#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/propertynames.h"
#include "pendaro/pendarovector.h"

namespace {

constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;
constexpr PropertyMap::SetMode kConvert = PropertyMap::ConvertOrAdd;
using namespace Pendaro::Id;

// Joins three fields of the record into one number: d[4] = 1, d[3] = 2 and d[5] = 3 give 4096 +
// 512 + 3 = 4611. For the records that use it, d[3] is therefore part of the value and not a
// number of decimals.
int32_t MixedWord(const Pendaro::ParameterRecord& r) { return r.d[4] * 4096 + r.d[3] * 256 + r.d[5]; }

template <size_t N>
bool IsOneOf(uint32_t id, const uint32_t (&ids)[N]) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

bool IsErrorTime(uint32_t id) { return IsOneOf(id, kErrorTimes); }

// Takes the record by value, so the caller's copy stays unchanged and can feed a second item with
// other decimals.
Pendaro::ParameterRecord WithDecimals(Pendaro::ParameterRecord r, int32_t decimals) {
    r.d[3] = decimals;
    return r;
}

// Moves the second value to d[0], the place of the value, so that a record carrying two values can
// go through ApplyGenericRecord twice.
Pendaro::ParameterRecord SecondAsValue(Pendaro::ParameterRecord r) {
    r.d[0] = r.d[1];
    return r;
}

}  // namespace

// Two words carry four error numbers, the low byte before the high one: d[0] = 773 (hex 0305)
// gives 5 for the first entry and 3 for the second. The high part is shifted but not masked, so
// each word must lie between 0 and 65535.
void PendaroParameterObjectVector::SetErrorHistory(const Pendaro::ParameterRecord& r,
                                                   mvx::ParameterObjectObserver* observer) {
    for (uint32_t n = 0; n < 4; ++n)
        Create(SPF::Id::kErrorHistoryFirst + n, observer);
    const int32_t values[4] = {r.d[0] & 0xFF, r.d[0] >> 8, r.d[1] & 0xFF, r.d[1] >> 8};
    for (uint32_t n = 0; n < 4; ++n)
        SetProperty(SPF::Id::kErrorHistoryFirst + n, prop::kValue, mv::Value(values[n]), kConvert, observer);
}

bool PendaroParameterObjectVector::SetErrorTime(uint32_t id, const Pendaro::ParameterRecord& r,
                                                mvx::ParameterObjectObserver* observer) {
    // The ids of the error times lie 1000 apart, so an id 2000 above the first one belongs to
    // history entry 2. The time becomes a property of that entry, not an object of its own.
    const uint32_t n = (id - kErrorTimes[0]) / 1000;
    Create(SPF::Id::kErrorHistoryFirst + n, observer);
    // Hours and seconds are joined into seconds: 2 and 30 give 7230.
    SetProperty(SPF::Id::kErrorHistoryFirst + n, prop::kTimeStamp, mv::Value(r.d[0] * 3600 + r.d[1]), kConvert,
                observer);
    return true;
}

void PendaroParameterObjectVector::SetTimeText(uint32_t id, int32_t hours, int32_t secondsInHour, uint64_t now,
                                               mvx::ParameterObjectObserver* observer) {
    Create(id, observer);
    // The second argument counts the seconds within the hour and should stay below 3600: 5 and 754
    // give "5:12:34". The hours are not padded and may grow beyond two digits.
    const wxString text = wxString::Format(L"%d:%02d:%02d", hours, secondsInHour / 60, secondsInHour % 60);
    SetProperty(id, prop::kValue, mv::Value(text), kConvert, observer);
    Stamp(id, now);
    if (observer)
        observer->ObjectUpdated(id, Find(id));
    UpdateDerivedProperties(id);
}

// Spreads one record over the ids id + 1000 to id + 4000, the fourth value coming from MixedWord.
// The work is done in separate passes, so that ObjectUpdated goes out only when all four instances
// have their values, derived properties and time stamps.
void PendaroParameterObjectVector::SetFourInstances(uint32_t id, const Pendaro::ParameterRecord& r, uint64_t now,
                                                    mvx::ParameterObjectObserver* observer) {
    const int32_t values[4] = {r.d[0], r.d[1], r.d[2], MixedWord(r)};
    for (uint32_t k = 1; k <= 4; ++k)
        Create(id + 1000 * k, observer);
    for (uint32_t k = 1; k <= 4; ++k)
        SetProperty(id + 1000 * k, prop::kValue, mv::Value(values[k - 1]), kConvert, observer);
    for (uint32_t k = 1; k <= 4; ++k)
        UpdateDerivedProperties(id + 1000 * k);
    for (uint32_t k = 1; k <= 4; ++k)
        Stamp(id + 1000 * k, now);
    if (observer)
        for (uint32_t k = 1; k <= 4; ++k)
            observer->ObjectUpdated(id + 1000 * k, Find(id + 1000 * k));
}

void PendaroParameterObjectVector::SetSerialText(uint32_t id, const Pendaro::ParameterRecord& r,
                                                 mvx::ParameterObjectObserver* observer) {
    Create(id, observer);
    // The widths are minimum widths, and the leading zeros keep the parts in their places: 5, 123,
    // 7 and a mixed word of 42 give "05012307042".
    const wxString text = wxString::Format(L"%02d%04d%02d%03d", r.d[0], r.d[1], r.d[2], MixedWord(r));
    SetProperty(id, prop::kValue, mv::Value(text), kConvert, observer);
    UpdateDerivedProperties(id);
}

// Returns true when the record has been dealt with here. False means that the id is none of the
// special ones and that nothing was changed.
bool PendaroParameterObjectVector::ApplySpecialRecordA(uint32_t id, const Pendaro::ParameterRecord& record,
                                                       mvx::ParameterObjectObserver* observer) {
    const uint64_t now = PendaroNowMs();
    if (id == kErrorHistory) {
        SetErrorHistory(record, observer);
        return true;
    }
    if (IsErrorTime(id))
        return SetErrorTime(id, record, observer);
    // A packed record has no value of its own: each field is cut out by its mask and shift and
    // applied under its own id. An empty list means that the id is not packed.
    const std::vector<Pendaro::PackedField> fields = Pendaro::PackedFieldsOf(id);
    if (!fields.empty()) {
        for (const Pendaro::PackedField& f : fields)
            ApplyGenericRecord(f.fieldId, ExtractField(record, f.mask, f.shift), observer);
        return true;
    }
    if (id == kOutputFrequencyA || id == kSpeedReferenceA) {
        Pendaro::ParameterRecord r = record;
        // Scales by 125/512, so 2048 becomes 500. The product is formed in 64 bits, since it would
        // leave the 32-bit range from 17179870 on; the quotient fits again. The division cuts
        // toward zero.
        r.d[0] = static_cast<int32_t>(static_cast<int64_t>(r.d[0]) * 125 / 512);
        ApplyGenericRecord(id, r, observer);
        return true;
    }
    if (IsOneOf(id, kTimeVariablesA)) {
        SetTimeText(id, record.d[0], record.d[1], now, observer);
        return true;
    }
    if (IsOneOf(id, kFourInstanceVariablesA)) {
        SetFourInstances(id, record, now, observer);
        return true;
    }
    // One record feeds two items: d[0] with one decimal and d[1] with none. The record itself has
    // no object here; only the two items are stamped and reported.
    if (id == kEnergyA) {
        ApplyGenericRecord(kEnergyKwhA, WithDecimals(record, 1), observer);
        ApplyGenericRecord(kEnergyMwhA, WithDecimals(SecondAsValue(record), 0), observer);
        for (uint32_t pair : {kEnergyKwhA, kEnergyMwhA}) {
            Stamp(pair, now);
            if (observer)
                observer->ObjectUpdated(pair, Find(pair));
        }
        return true;
    }
    if (id == kDriveSerial) {
        SetSerialText(id, record, observer);
        return true;
    }
    if (id == kLoadA) {
        ApplyGenericRecord(kMotorLoadA, WithDecimals(record, 1), observer);
        ApplyGenericRecord(kDriveLoadA, WithDecimals(SecondAsValue(record), 1), observer);
        return true;
    }
    return false;
}

// The counterpart of ApplySpecialRecordA for variant B, with the same meaning of the result but
// its own id lists and scalings.
bool PendaroParameterObjectVector::ApplySpecialRecordB(uint32_t id, const Pendaro::ParameterRecord& record,
                                                       mvx::ParameterObjectObserver* observer) {
    const uint64_t now = PendaroNowMs();
    // Returning true without storing anything marks the record as handled, so it creates no object
    // here.
    if (id == kUnusedVariableB)
        return true;
    if (IsOneOf(id, kScaledVariablesB)) {
        Pendaro::ParameterRecord r = record;
        // Only the low 32 bits of the product are kept and then shifted without a sign, so the
        // result lies between 0 and 1048575. A raw value of 4096 gives 4096000 >> 12 = 1000.
        const uint32_t low = static_cast<uint32_t>(static_cast<int64_t>(r.d[0]) * 1000);
        r.d[0] = static_cast<int32_t>(low >> 12);
        ApplyGenericRecord(id, r, observer);
        return true;
    }
    if (id == kErrorHistory) {
        SetErrorHistory(record, observer);
        return true;
    }
    if (IsErrorTime(id))
        return SetErrorTime(id, record, observer);
    if (IsOneOf(id, kTimeVariablesB)) {
        SetTimeText(id, record.d[0], record.d[1], now, observer);
        return true;
    }
    // The two values of the record go to id + 1000 and id + 2000; the id itself receives nothing.
    if (IsOneOf(id, kPairVariablesB)) {
        ApplyGenericRecord(id + 1000, record, observer);
        ApplyGenericRecord(id + 2000, SecondAsValue(record), observer);
        return true;
    }
    if (id == kDriveSerial) {
        SetSerialText(id, record, observer);
        return true;
    }
    if (IsOneOf(id, kFourInstanceVariablesB)) {
        SetFourInstances(id, record, now, observer);
        return true;
    }
    if (id == kMinutesB) {
        Create(id, observer);
        // The value counts minutes, so 135 is shown as "02:15".
        SetProperty(id, prop::kValue, mv::Value(wxString::Format(L"%02d:%02d", record.d[0] / 60, record.d[0] % 60)),
                    kConvert, observer);
        Stamp(id, now);
        if (observer)
            observer->ObjectUpdated(id, Find(id));
        UpdateDerivedProperties(id);
        return true;
    }
    // One record serves two items, the first from d[0] and the second from d[1]. Both have their
    // text before the derived properties of either are updated.
    if (id == kTemperaturesB) {
        const uint32_t first = kAmbientTemperatureB;
        const uint32_t second = kBoardTemperatureB;
        Create(first, observer);
        Create(second, observer);
        SetStringValue(first, wxString::Format(L"%d.%02d", record.d[0] / 100, record.d[0] % 100), observer);
        SetStringValue(second, wxString::Format(L"%d.%02d", record.d[1] / 100, record.d[1] % 100), observer);
        UpdateDerivedProperties(first);
        UpdateDerivedProperties(second);
        return true;
    }
    return false;
}
