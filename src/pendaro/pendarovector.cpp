/*
 * Turns the byte blocks, single records and access lists a drive sends into the properties of
 * parameter objects, and turns a parameter's value back into the 16-bit number the drive takes. A
 * record goes first to the handler of the variant (A or B) and falls back to the generic path,
 * which stores the drive's integer, a scaling factor and the value derived from both. Speeds are
 * stored with a base factor in Hz and then rescaled by the motor's speed and frequency, so the
 * stored factor has to match the stored value at every step. Values the user changed but has not
 * written keep their modified mark through generic records and rescaling, while derived properties
 * are marked clean again.
 */
#include "pendaro/pendarovector.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/inverterparametertemplates.h"
#include "documents/propertynames.h"
#include "pendaro/pendaroreplyevents.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;
constexpr PropertyMap::SetMode kConvert = PropertyMap::ConvertOrAdd;
constexpr const wchar_t* kScalingFactor = L"scalingfactor";
constexpr const wchar_t* kRawValue = L"rawvalue";
// The largest finite 32-bit float; used with both signs, it leaves a new parameter practically
// without limits.
constexpr double kLargestFloat = 3.4028234663852886e+38;
// One drive unit of speed is a sixtieth of a hertz, so the drive's 3000 stands for 50 Hz.
constexpr double kHzPerDriveUnit = 1.0 / 60.0;

// Here w counts 16-bit words, not bytes, and the low byte comes first: the bytes 0x34 0x12 give
// 0x1234. Nothing checks the length, so the caller must supply at least 2 * w + 2 bytes.
uint32_t Word16(const uint8_t* data, int w) { return data[2 * w] | static_cast<uint32_t>(data[2 * w + 1]) << 8; }

uint32_t Word32(const uint8_t* data, int w) {
    uint32_t v = 0;
    // Runs from the highest byte down because the low byte comes first in the data: 01 02 00 00
    // gives 0x0201, which is 513. Building the number by shifts keeps the result independent of
    // the host's byte order and of the buffer's alignment.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | data[4 * w + i];
    return v;
}

void Updated(mvx::ParameterObjectObserver* observer, uint32_t id, mvx::ParameterObject* object) {
    if (observer)
        observer->ObjectUpdated(id, object);
}

// The drive's code is the index into the table; a code of 7 or more gives an empty text instead of
// reading past the end.
wxString VoltageClassText(uint32_t w) {
    static const wchar_t* const kTexts[] = {L"115 V/115 V", L"115 V/230 V", L"230 V/230 V",
                                            L"400 V/400 V", L"460 V (400 V)/460 V (400 V)", L"525 V/525 V",
                                            L"600 V/600 V"};
    return w < std::size(kTexts) ? wxString(kTexts[w]) : wxString();
}

}  // namespace

namespace Pendaro {

// Takes 24 bytes as six signed words. As ApplyGenericRecord reads them, word 0 is the value, 1 the
// maximum, 2 the minimum, 3 the number of decimals and 5 the unit code.
ParameterRecord ToParameterRecord(const PendaroValueRecord& record) {
    ParameterRecord r;
    for (int w = 0; w < 6; ++w)
        r.d[w] = static_cast<int32_t>(Word32(record.data, w));
    return r;
}

// An empty result means that the id is no packed word and stands for itself; callers use that as
// their test. The table holds variant A's words only, so variant B must not be looked up here.
std::vector<PackedField> PackedFieldsOf(uint32_t packedId) {
    std::vector<PackedField> fields;
    for (const Id::PackedFieldId& f : Id::kPackedFieldsA)
        if (f.packedId == packedId)
            fields.push_back({f.fieldId, f.mask, f.shift});
    return fields;
}

}  // namespace Pendaro

// Wall-clock time in milliseconds since the epoch, so stamps can jump when the system clock is
// set.
uint64_t PendaroNowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The new vector takes over the variant and no parameters; without the variant, its speed ids,
// factors and list layout would be those of the wrong drive.
std::unique_ptr<InverterParameterObjectVector> PendaroParameterObjectVector::CreateEmpty() const {
    auto vector = std::make_unique<PendaroParameterObjectVector>();
    vector->SetVariantB(m_variantB);
    return vector;
}

void PendaroParameterObjectVector::AfterLoad(mvx::ParameterObjectObserver*) {}

void PendaroParameterObjectVector::CheckLanguageData(wxArrayString&) {}

void PendaroParameterObjectVector::UpdateDerivedProperties(uint32_t id) {
    if (!Contains(id))
        return;
    // A missing label is the sign that the template's properties have not been merged yet. Once
    // the label is there, later calls skip the merge and do not overwrite what has been read
    // since.
    if (!HasProperty(id, prop::kLabel) && GetTemplates()) {
        const mvx::ParameterObjectVector& templates = GetTemplates()->GetTemplateVector();
        // The template vector can be this very object, which must not be copied onto itself.
        if (&templates != this)
            if (const mvx::ParameterObject* t = templates.Find(id))
                SetProperties(id, t->GetProperties(), kSet, nullptr);
    }
    // The filter group mirrors the parameter's group, with -1 for a parameter that has none. It is
    // derived, so it is marked clean at once and does not count as a change.
    if (SPF::GroupOf(id) == SPF::Group::kParameter) {
        const int32_t group = HasProperty(id, prop::kGroup) ? static_cast<int32_t>(GetLong(id, prop::kGroup)) : -1;
        SetProperty(id, prop::kFilterGroup, mv::Value(group), kSet);
        MarkPropertyClean(id, prop::kFilterGroup);
    }
}

// Returns false, changing nothing, for an id that cannot be formed or already exists. The defaults
// come from the constants below, not from the template vector, and only the parameter group gets
// them.
bool PendaroParameterObjectVector::AddFromTemplate(uint32_t group, uint32_t index, bool markModified) {
    const uint32_t id = Pendaro::MakeNativeId(group, index);
    if (id == 0 || Contains(id))
        return false;
    Create(id);
    if (group == SPF::Group::kParameter) {
        SetProperty(id, prop::kUnit, mv::Value(wxString()), kConvert);
        SetProperty(id, prop::kGroup, mv::Value(int32_t{0}), kConvert);
        SetProperty(id, prop::kIndex, mv::Value(static_cast<uint16_t>(index)), kConvert);
        SetProperty(id, prop::kGroupIndex, mv::Value(int32_t{0}), kConvert);
        SetProperty(id, prop::kPwlRd, mv::Value(int32_t{5}), kConvert);
        SetProperty(id, prop::kPwlWr, mv::Value(int32_t{5}), kConvert);
        SetProperty(id, prop::kValue, mv::Value(0.0), kConvert);
        SetProperty(id, prop::kLimitLo, mv::Value(-kLargestFloat), kConvert);
        SetProperty(id, prop::kLimitHi, mv::Value(kLargestFloat), kConvert);
    }
    if (markModified)
        MarkModified(id);
    return true;
}

// Refreshes labels and value tables from the templates, then the derived properties, then the
// speed scaling. An object the templates do not know keeps its own label and table.
void PendaroParameterObjectVector::UpdateValueTables() {
    const mvx::ParameterObjectVector* templates = GetTemplates() ? &GetTemplates()->GetTemplateVector() : nullptr;
    for (size_t n = 0; n < GetCount(); ++n) {
        const uint32_t id = GetAt(n)->GetId();
        if (templates && templates != this && templates->Contains(id)) {
            const PropertyMap& t = templates->GetProperties(id);
            SetPropertyFrom(id, prop::kLabel, t, prop::kLabel, kSet, true, nullptr);
            SetPropertyFrom(id, prop::kValueTable, t, prop::kValueTable, kSet, true, nullptr);
            MarkPropertyClean(id, prop::kValueTable);
        }
        UpdateDerivedProperties(id);
    }
    RescaleAllSpeedParameters(nullptr);
    // Runs as a last pass of its own, so that it also covers labels merged in by
    // UpdateDerivedProperties for objects that had none.
    for (size_t n = 0; n < GetCount(); ++n)
        MarkPropertyClean(GetAt(n)->GetId(), prop::kLabel);
}

// --- block reads

bool PendaroParameterObjectVector::ApplyDriveInfo(const uint8_t* data, mvx::ParameterObjectObserver* observer) {
    // The block is eleven 16-bit words, so data must hold at least 22 bytes.
    uint32_t w[11];
    for (int i = 0; i < 11; ++i)
        w[i] = Word16(data, i);
    SetUIntValue(Pendaro::Id::kDriveNumber, w[0], observer);
    SetStringValue(Pendaro::Id::kVoltageClass, VoltageClassText(w[1]), observer);
    // The power arrives in hundredths: 150 gives 1.5. Word 3 decides the unit, 1 meaning HP and
    // anything else kW.
    SetDoubleValue(Pendaro::Id::kDriveRatedPower, static_cast<double>(static_cast<float>(w[2] * 0.01)), observer);
    SetProperty(Pendaro::Id::kDriveRatedPower, prop::kUnit, mv::Value(wxString(w[3] == 1 ? L"HP" : L"kW")), kSet);
    SetUIntValue(Pendaro::Id::kPhaseCount, w[4], observer);
    SetProperty(Pendaro::Id::kPhaseCount, prop::kUnit, mv::Value(wxString(L"ph")), kSet);
    SetStringValue(Pendaro::Id::kControlBoard, wxString::Format(L"0x%04X", w[6]), observer);
    // Version numbers carry two decimal digits after the point: 213 is shown as "v 2.13" and 1207
    // as "v12.07".
    SetStringValue(Pendaro::Id::kControlFirmware, wxString::Format(L"v%2d.%02d", int(w[7] / 100), int(w[7] % 100)),
                   observer);
    SetStringValue(Pendaro::Id::kPowerBoard, wxString::Format(L"0x%04X", w[8]), observer);
    SetStringValue(Pendaro::Id::kPowerFirmware, wxString::Format(L"v%2d.%02d", int(w[9] / 100), int(w[9] % 100)),
                   observer);
    SetStringValue(Pendaro::Id::kOptionBoard, wxString::Format(L"0x%04X", w[10]), observer);
    return true;
}

bool PendaroParameterObjectVector::ApplyDriveStatus(const uint8_t* data, mvx::ParameterObjectObserver* observer) {
    // Unlike the drive info, this block is read in 32-bit words. The highest one used is word 8,
    // so data must hold at least 36 bytes.
    const uint32_t state = Word32(data, 0);
    SetUIntValue(SPF::Id::kDriveState, state, observer);
    // The error word is taken in state 2 only; in any other state the number is set to 0, so an
    // earlier error does not linger.
    SetUIntValue(Pendaro::Id::kErrorNumber, state == 2 ? Word32(data, 1) : 0, observer);
    const uint32_t speedId = Pendaro::Id::kStatusSpeed;
    SetDoubleValue(speedId, static_cast<double>(static_cast<int32_t>(Word32(data, 8))), observer);
    // The value just stored is the bare drive number, so its factor has to be 1.0 again: the
    // previous status left the rescaled factor here. RescaleSpeedParameter below then multiplies
    // by new factor over 1.0, turning 3000 into 50 Hz at the base factor of 1/60. With the old
    // factor left in place the ratio would be 1 and the value would stay at 3000.
    SetProperty(speedId, kScalingFactor, mv::Value(1.0), kSet);
    Stamp(speedId, PendaroNowMs());
    // Has to exist before the rescaling, which adjusts the slope only where the property is
    // already present.
    SetProperty(speedId, prop::kPhysSlope, mv::Value(1.0), kSet);
    Updated(observer, speedId, Find(speedId));
    UpdateDerivedProperties(speedId);
    RescaleSpeedParameter(speedId, nullptr);
    const uint32_t flags2 = Word32(data, 2);
    SetBoolValue(Pendaro::Id::kDriveEnabled, flags2 & 1, observer);
    SetBoolValue(Pendaro::Id::kDriveHealthy, flags2 & 2, observer);
    SetBoolValue(Pendaro::Id::kAtSpeed, flags2 & 4, observer);
    // The tripped bit is taken for variant A only, and the second relay further down for variant B
    // only.
    if (!m_variantB)
        SetBoolValue(Pendaro::Id::kDriveTripped, flags2 & 8, observer);
    const uint32_t flags3 = Word32(data, 3);
    SetBoolValue(Pendaro::Id::kDriveRelay1, flags3 & 1, observer);
    if (m_variantB)
        SetBoolValue(Pendaro::Id::kDriveRelay2, flags3 & 2, observer);
    return true;
}

bool PendaroParameterObjectVector::ApplyDriveVariables(const uint8_t* data, mvx::ParameterObjectObserver* observer) {
    const uint32_t speedId = Pendaro::Id::kVariablesSpeed;
    // This speed comes in tenths and is signed: 1234 gives 123.4. It is not passed to
    // RescaleSpeedParameter, so it keeps the fixed slope of 0.1.
    SetDoubleValue(speedId, static_cast<int32_t>(Word32(data, 0)) * 0.1, observer);
    Stamp(speedId, PendaroNowMs());
    SetProperty(speedId, prop::kPhysSlope, mv::Value(0.1), kSet);
    Updated(observer, speedId, Find(speedId));
    UpdateDerivedProperties(speedId);
    // Word 0 is used twice: scaled as the speed above, and here unscaled as the first of the drive
    // variables.
    for (int w = 0; w < 5; ++w)
        SetUIntValue(Pendaro::Id::kFirstDriveVariable + w, Word32(data, w), observer);
    // The ids run on without a gap while the data does not: words 5 to 8 are skipped, and the
    // sixth and seventh variables come from words 9 and 10. Data must therefore hold at least 44
    // bytes.
    SetUIntValue(Pendaro::Id::kFirstDriveVariable + 5, Word32(data, 9), observer);
    SetUIntValue(Pendaro::Id::kFirstDriveVariable + 6, Word32(data, 10), observer);
    return true;
}

// --- single reads

bool PendaroParameterObjectVector::ApplyParameterRecord(uint32_t id, Pendaro::ParameterRecord record,
                                                        mvx::ParameterObjectObserver* observer) {
    // The variant's own handler sees the record first; the generic path runs only when that
    // handler returns false, so a record is never applied by both.
    const bool handled =
        m_variantB ? ApplySpecialRecordB(id, record, observer) : ApplySpecialRecordA(id, record, observer);
    if (!handled)
        ApplyGenericRecord(id, record, observer);
    return true;
}

void PendaroParameterObjectVector::ApplyGenericRecord(uint32_t id, const Pendaro::ParameterRecord& record,
                                                      mvx::ParameterObjectObserver* observer) {
    Create(id, observer);
    const int32_t value = record.d[0];
    const int32_t maximum = record.d[1];
    const int32_t minimum = record.d[2];
    int32_t decimals = record.d[3];
    // Two decimals give a factor of 0.01, so a drive integer of 150 becomes 1.5.
    double factor = 1.0 / std::pow(10.0, decimals);
    // With this unit code the number is shown as it comes. Only the decimals are cleared, after
    // the factor was computed; GetDriveValue sees the precision 0 and writes a non-speed value
    // back without dividing by that factor.
    if (m_variantB && record.d[5] == Pendaro::kIntegerUnitCode)
        decimals = 0;
    const bool speed = IsSpeedParameter(id);
    // Speeds start from the base factor whatever decimals the record names; RescaleSpeedParameter
    // at the end converts from exactly this factor to the unit shown.
    if (speed)
        factor = GetBaseSpeedFactor();
    SetProperty(id, kRawValue, mv::Value(value), kSet);
    SetProperty(id, prop::kPrec, mv::Value(decimals), kSet);
    SetProperty(id, kScalingFactor, mv::Value(factor), kSet);
    const bool parameter = SPF::GroupOf(id) == SPF::Group::kParameter;
    if (SPF::GroupOf(id) == SPF::Group::kFloatValue) {
        Stamp(id, PendaroNowMs());
        Updated(observer, id, Find(id));
        SetProperty(id, prop::kPhysSlope, mv::Value(factor), kSet);
    }
    // A speed parameter always holds the drive's integer times its factor,
    // whatever its decimals: the rescaling below relies on it.
    if (decimals == 0 && !speed) {
        // Without decimals the value and its limits stay integers and never pass through floating
        // point.
        SetProperty(id, prop::kValue, mv::Value(value), kConvert, observer);
        if (parameter) {
            SetProperty(id, prop::kLimitLo, mv::Value(minimum), kSet);
            SetProperty(id, prop::kLimitHi, mv::Value(maximum), kSet);
        }
    } else {
        SetProperty(id, prop::kValue, mv::Value(value * factor), kConvert, observer);
        if (parameter) {
            SetProperty(id, prop::kLimitLo, mv::Value(minimum * factor), kSet);
            SetProperty(id, prop::kLimitHi, mv::Value(maximum * factor), kSet);
        }
    }
    UpdateDerivedProperties(id);
    // Has to come after the value, limits and factor are stored, since all of them are converted
    // together. A drive number of 1500 is stored as 25 Hz and, for a motor with two pole pairs,
    // becomes 750 per minute.
    if (speed)
        RescaleSpeedParameter(id, nullptr);
    // What the record brings besides the value (the limits, the decimals,
    // the drive's integer) is the drive's own and nothing to write to it;
    // the value keeps its mark, which the reader of the record settles.
    const bool valueModified = IsPropertyModified(id, prop::kValue);
    MarkClean(id);
    if (valueModified)
        MarkPropertyModified(id, prop::kValue);
}

// --- access levels from the drive's list

namespace {

// Variant B list entries by range: the first entry, the parameter number
// it stands for, the number of entries.
struct ListRange {
    size_t first;
    int32_t number;
    size_t count;
};
// The ranges join without gaps and cover entries 1 to 247; entry 0 is not used. Entry 30, for
// example, lies three after 27 and so stands for parameter 204.
constexpr ListRange kListRangesB[] = {{1, 101, 26},   {27, 201, 41},  {68, 301, 21},
                                      {89, 401, 21},  {110, 501, 21}, {131, 601, 31},
                                      {162, 701, 21}, {183, 801, 21}, {204, 901, 44}};

}  // namespace

// Each list entry is a flag: anything but 0 makes the parameter restricted. A list shorter than
// expected is no error; the parameters beyond its end keep their levels.
bool PendaroParameterObjectVector::ApplyParameterList(const std::vector<int32_t>& list,
                                                      mvx::ParameterObjectObserver* observer) {
    if (!m_variantB) {
        // In variant A the position alone gives the number: entry 0 is parameter 1 and entry 59 is
        // parameter 60. Later entries are ignored.
        for (size_t e = 0; e < list.size() && e < 60; ++e) {
            const uint32_t id = Pendaro::Id::Parameter(1 + static_cast<uint32_t>(e));
            const bool restricted = list[e] != 0;
            const std::vector<Pendaro::PackedField> fields = Pendaro::PackedFieldsOf(id);
            if (fields.empty()) {
                SetParameterAccess(id, observer, restricted);
                continue;
            }
            // The drive has one flag for the whole packed word, so each field held in it gets the
            // same level, and the word itself gets none.
            for (const Pendaro::PackedField& f : fields)
                SetParameterAccess(f.fieldId, observer, restricted);
        }
        return true;
    }
    const mvx::ParameterObjectVector* templates = GetTemplates() ? &GetTemplates()->GetTemplateVector() : nullptr;
    for (const ListRange& r : kListRangesB)
        for (size_t n = 0; n < r.count && r.first + n < list.size(); ++n) {
            const uint32_t id = Pendaro::MakeNativeId(SPF::Group::kParameter, r.number + static_cast<int32_t>(n));
            // Unlike variant A, only parameters known to the templates are touched, so the list
            // creates no objects for unknown numbers. Without templates it changes nothing.
            if (templates && templates->Contains(id))
                SetParameterAccess(id, observer, list[r.first + n] != 0);
        }
    return true;
}

// Creates the parameter if need be and gives reading and writing the same level, 3 when restricted
// and 2 otherwise. This replaces the 5 that AddFromTemplate starts with.
void PendaroParameterObjectVector::SetParameterAccess(uint32_t id, mvx::ParameterObjectObserver* observer,
                                                      bool restricted) {
    Create(id, observer);
    const int32_t level = restricted ? 3 : 2;
    SetProperty(id, prop::kPwlRd, mv::Value(level), kConvert, observer);
    SetProperty(id, prop::kPwlWr, mv::Value(level), kConvert, observer);
    UpdateDerivedProperties(id);
}

// --- speed scaling

const std::vector<uint32_t>& PendaroParameterObjectVector::SpeedIds() const {
    return m_variantB ? Pendaro::kSpeedIdsB : Pendaro::kSpeedIdsA;
}

bool PendaroParameterObjectVector::IsSpeedParameter(uint32_t id) const {
    const std::vector<uint32_t>& ids = SpeedIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Hz per drive unit. It is fixed for variant A; for variant B it grows with the motor's rated
// frequency: 1/60 up to and including 100, 1/30 above 100 and 1/15 above 200. A frequency that is
// not there yet counts as 0 and gives 1/60.
double PendaroParameterObjectVector::GetBaseSpeedFactor() const {
    if (!m_variantB)
        return kHzPerDriveUnit;
    const double f = GetDouble(Pendaro::Id::kMotorFrequencyB, prop::kValue, 0.0);
    // The higher threshold must be tested first, as a frequency above 200 would also pass the test
    // for 100.
    if (f > 200)
        return 1.0 / 15.0;
    if (f > 100)
        return 1.0 / 30.0;
    return kHzPerDriveUnit;
}

// The factor from drive number to the unit shown: revolutions per minute when the motor's speed is
// known, otherwise Hz.
double PendaroParameterObjectVector::GetSpeedFactor() const {
    const uint32_t speedId = m_variantB ? Pendaro::Id::kMotorSpeedB : Pendaro::Id::kMotorSpeedA;
    const uint32_t frequencyId = m_variantB ? Pendaro::Id::kMotorFrequencyB : Pendaro::Id::kMotorFrequencyA;
    const double base = GetBaseSpeedFactor();
    if (GetDouble(speedId, prop::kValue, 0.0) <= 0)
        return base;
    const int64_t speed = GetLong(speedId, prop::kValue, 0);
    const int64_t frequency = GetLong(frequencyId, prop::kValue, 0);
    // A speed above 60 times the frequency (or a fraction of one) gives no
    // whole pole pair: shown in Hz rather than divided by zero.
    if (speed <= 0)
        return base;
    // The integer division absorbs the motor's slip: 50 Hz and 1450 per minute give 3000 / 1450 =
    // 2 pole pairs. With a base of 1/60 the factor is then 1/60 * 60 / 2 = 0.5 per drive unit.
    const int64_t polePairs = frequency * 60 / speed;
    if (polePairs <= 0)
        return base;
    return base * 60.0 / static_cast<double>(polePairs);
}

void PendaroParameterObjectVector::RescaleSpeedParameter(uint32_t id, mvx::ParameterObjectObserver* observer) {
    if (!Contains(id))
        return;
    // The value is the same drive number in other units: a value the user
    // changed and has not written stays marked.
    const bool valueModified = IsPropertyModified(id, prop::kValue);
    // The factor the present value was made with; it has to be read before it is overwritten
    // further down.
    const double old = GetDouble(id, kScalingFactor, 0.0);
    const uint32_t speedId = m_variantB ? Pendaro::Id::kMotorSpeedB : Pendaro::Id::kMotorSpeedA;
    // GetSpeedFactor falls back to the base factor when no pole pairs can be derived, so a
    // difference between the two shows that the value is in revolutions. These are shown without
    // decimals, Hz with one.
    const bool rpm = GetDouble(speedId, prop::kValue, 0.0) > 0 && GetSpeedFactor() != GetBaseSpeedFactor();
    SetProperty(id, prop::kPrec, mv::Value(int32_t{rpm ? 0 : 1}), kSet);
    SetProperty(id, prop::kUnit, mv::Value(wxString(rpm ? L"min\u207B\u00B9" : L"Hz")), kSet);
    const double factor = GetSpeedFactor();
    // Without a factor of its own (never read from the drive) the object
    // holds no drive integer to rescale: its value and limits stay.
    if (old != 0.0) {
        // Going from 1/60 to 0.5 gives a ratio of 30, which turns 25 Hz into 750 per minute. The
        // limits take the same ratio, so they still bound the same drive numbers.
        const double ratio = factor / old;
        SetProperty(id, prop::kValue, mv::Value(GetDouble(id, prop::kValue, 0.0) * ratio), kSet);
        if (HasProperty(id, prop::kLimitLo))
            SetProperty(id, prop::kLimitLo, mv::Value(GetDouble(id, prop::kLimitLo, 0.0) * ratio), kSet);
        if (HasProperty(id, prop::kLimitHi))
            SetProperty(id, prop::kLimitHi, mv::Value(GetDouble(id, prop::kLimitHi, 0.0) * ratio), kSet);
    }
    // Storing the new factor makes a repeated call harmless: the next ratio is 1 until the motor
    // data changes.
    SetProperty(id, kScalingFactor, mv::Value(factor), kSet);
    if (HasProperty(id, prop::kPhysSlope))
        SetProperty(id, prop::kPhysSlope, mv::Value(factor), kSet);
    Updated(observer, id, Find(id));
    // Clears the marks the steps above may have set, which would otherwise pass for changes by the
    // user; only the value's earlier mark is put back.
    MarkClean(id);
    if (valueModified)
        MarkPropertyModified(id, prop::kValue);
}

// The motor's speed and frequency enter every speed factor, so a change to either one concerns the
// whole list and not a single parameter.
void PendaroParameterObjectVector::RescaleAllSpeedParameters(mvx::ParameterObjectObserver* observer) {
    for (uint32_t id : SpeedIds())
        RescaleSpeedParameter(id, observer);
}

void PendaroParameterObjectVector::ApplyFrequencyLimits(mvx::ParameterObjectObserver* observer) {
    if (!m_variantB)
        return;
    const double f = GetDouble(Pendaro::Id::kMaxFrequencyB, prop::kValue, 0.0);
    for (uint32_t id : Pendaro::kFrequencyLimitedIdsB) {
        if (!Contains(id))
            return;
        // The range is symmetric around zero: a maximum frequency of 50 allows -50 to 50.
        SetProperty(id, prop::kLimitLo, mv::Value(-f), kSet);
        SetProperty(id, prop::kLimitHi, mv::Value(f), kSet);
        Updated(observer, id, Find(id));
        // The limits only: a value changed and not yet written stays so.
        MarkPropertyClean(id, prop::kLimitLo);
        MarkPropertyClean(id, prop::kLimitHi);
    }
}

// --- writing

bool PendaroParameterObjectVector::GetDriveValue(uint32_t id, uint16_t& out) const {
    // Set first, so that the caller finds 0 and no stale number when the function returns false.
    out = 0;
    if (SPF::GroupOf(id) != SPF::Group::kParameter)
        return false;
    if (!m_variantB) {
        // A packed word has no value of its own to write; it is put together from its fields, each
        // converted by a recursive call.
        const std::vector<Pendaro::PackedField> fields = Pendaro::PackedFieldsOf(id);
        if (!fields.empty()) {
            uint32_t sum = 0;
            for (const Pendaro::PackedField& f : fields) {
                uint16_t field = 0;
                // A field that is not in the vector contributes 0, but one that is there and
                // cannot be converted fails the whole word, so no partly filled word is handed
                // out.
                if (Contains(f.fieldId) && !GetDriveValue(f.fieldId, field))
                    return false;
                sum += InsertField(field, f.mask, f.shift);
            }
            out = static_cast<uint16_t>(sum);
            return true;
        }
    }
    double number = 0.0;
    // Speeds take the division even with precision 0, because a value in revolutions is still a
    // drive number times a factor: 750 / 0.5 gives 1500.
    if (IsSpeedParameter(id) || GetLong(id, prop::kPrec, 0) != 0) {
        double factor = GetDouble(id, kScalingFactor, 1.0);
        if (!HasProperty(id, kScalingFactor))
            factor = 1.0;
        if (factor == 0.0 || !std::isfinite(factor))
            return false;
        // Adding 0.5 before the floor rounds to the nearest integer, so a quotient such as 14.9999
        // still gives 15; plain truncation would write 14. Exact halves go upward, also for
        // negative numbers: -2.5 gives -2.
        number = std::floor(GetDouble(id, prop::kValue, 0.0) / factor + 0.5);
    } else {
        number = std::floor(GetDouble(id, prop::kValue, 0.0) + 0.5);
    }
    // 16 bits carry -32768 to 65535 (a signed or an unsigned parameter);
    // what lies beyond would arrive as another number.
    if (!std::isfinite(number) || number < -32768.0 || number > 65535.0)
        return false;
    // The detour through a signed integer is needed because converting a negative double directly
    // to an unsigned type is undefined. A value of -1 becomes 0xFFFF.
    out = static_cast<uint16_t>(static_cast<int32_t>(number) & 0xFFFF);
    return true;
}

// The mask describes the bits at their place in the word, so it is applied after the shift: 3 with
// shift 4 and mask 0x30 gives 0x30. Bits that do not fit the field are cut off and do not spill
// into its neighbours.
uint32_t PendaroParameterObjectVector::InsertField(uint32_t fieldValue, uint32_t mask, uint32_t shift) {
    return (fieldValue << shift) & mask;
}

// The reverse of InsertField, applied to the value, the maximum and the minimum alike, since all
// three come packed in the same way: 0x35 with mask 0xF0 and shift 4 gives 3. The cast to unsigned
// keeps the sign bit from being drawn in by the shift.
Pendaro::ParameterRecord PendaroParameterObjectVector::ExtractField(const Pendaro::ParameterRecord& record,
                                                                    uint32_t mask, uint32_t shift) {
    Pendaro::ParameterRecord r = record;
    for (int w = 0; w < 3; ++w)
        r.d[w] = static_cast<int32_t>((static_cast<uint32_t>(record.d[w]) & mask) >> shift);
    // A field is a plain integer, so the decimals of the whole word do not apply to it.
    r.d[3] = 0;
    return r;
}

void PendaroParameterObjectVector::Stamp(uint32_t id, uint64_t now) {
    SetProperty(id, prop::kTimestamp, mv::Value(static_cast<unsigned long long>(now)), kSet);
}
