// Parameter and MMI records, the derived display properties and the I/O
// test of the main-family vector.

#include "documents/kestroparameterobjectvector.h"

#include "comm/driveids.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"
#include "comm/spfrecords.h"
#include "documents/controlitemproperties.h"
#include "documents/inverterparametertemplates.h"
#include "documents/propertynames.h"
#include "files/languagetexts.h"
#include "texts/apptexts.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr PropertyMap::SetMode kConvert = PropertyMap::ConvertOrAdd;
constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;

// The device's default name; its "def_name" names the language of the
// drive's own texts.
// A record of this group names parameter group `value` of its ucsel.
constexpr int32_t kGroupNameGroup = 31;
// Two ucsel halves of 32 groups each.
constexpr int32_t kGroupsPerUcsel = 32;
constexpr size_t kFilterGroupCount = 2 * kGroupsPerUcsel;
constexpr int32_t kDefaultUcsel = 2;
constexpr int32_t kDefaultGroup = -1;
constexpr wchar_t kIpv4Unit[] = L"ipv4";
constexpr wchar_t kMissingText[] = L"???";
// Groups whose objects need no language data: the error history, the
// document's own objects and the error counters.
constexpr uint32_t kUntranslatedGroups[] = {SPF::Group::kErrorHistory, SPF::Group::kDocument, SPF::Group::kHistogram};
constexpr int32_t kHiddenLevel = 5;

namespace Layout = SPF::ParameterRecordLayout;
using SPF::Field;

constexpr double kIpv4High = 4294967295.0;
// The four numbers of an MMI record lie where a parameter record has its
// limits and values.
constexpr const wchar_t* kMmiNumbers[] = {prop::kMmiLimitLo, prop::kMmiLimitHi, prop::kMmiValueDef, prop::kMmiValue};
// Paired with the names above by position, so both arrays must keep the same order and length.
constexpr Field kMmiNumberFields[] = {Layout::kLimitLo, Layout::kLimitHi, Layout::kValue2, Layout::kValue};

// A 32-bit number of the record, as an IPv4 address or a float.
double RecordNumber(const uint8_t* bytes, Field field, bool ipv4) {
    // An address needs all 32 bits, and a float holds only 24 significant ones: 4294967295 would
    // come back as 4294967296. A double holds the whole number exactly.
    return ipv4 ? SPF::UIntToDouble(SPF::GetU32(bytes, field)) : static_cast<double>(SPF::GetF32(bytes, field));
}

// The drive keeps one byte per character.
bool IsSingleByte(const wxString& text) {
    for (wxUniChar c : text)
        if (c.GetValue() > 0xFF)
            return false;
    return true;
}

bool CopyText(const wxString& text, uint8_t* bytes, Field field) {
    if (!IsSingleByte(text))
        return false;
    SPF::CopyTextToBuffer(text, reinterpret_cast<char*>(bytes + field.offset), field.size);
    return true;
}

bool IsUntranslatedGroup(uint32_t group) {
    for (uint32_t g : kUntranslatedGroups)
        if (g == group)
            return true;
    return false;
}

// The fields both record kinds share: the packed word and byte 2, byte 3
// and the texts.
struct RecordHead {
    int32_t index, group, ucsel, groupIndex, readLevel, writeLevel, status;
};

RecordHead ReadHead(const SPF::RecordBase& r) {
    return {r.GetIndex(),     r.GetGroup(),      r.GetFlag() ? 1 : 0, r.GetGroupIndex(),
            r.GetReadLevel(), r.GetWriteLevel(), r.GetStatus()};
}

// The properties both record kinds set first, in their fixed order.
void SetHead(InverterParameterObjectVector& v, uint32_t id, const SPF::RecordBase& record,
             mvx::ParameterObjectObserver* observer) {
    const RecordHead h = ReadHead(record);
    v.SetProperty(id, prop::kUnit, mv::Value(record.GetUnit()), kConvert, observer);
    v.SetProperty(id, prop::kGroup, mv::Value(h.group), kConvert, observer);
    v.SetProperty(id, prop::kIndex, mv::Value(h.index), kConvert, observer);
    v.SetProperty(id, prop::kGroupIndex, mv::Value(h.groupIndex), kConvert, observer);
    v.SetProperty(id, prop::kUcsel, mv::Value(h.ucsel), kConvert, observer);
    v.SetProperty(id, prop::kPwlRd, mv::Value(h.readLevel), kConvert, observer);
    v.SetProperty(id, prop::kPwlWr, mv::Value(h.writeLevel), kConvert, observer);
    v.SetProperty(id, prop::kStatus, mv::Value(h.status), kConvert, observer);
    v.SetProperty(id, prop::kDefName, mv::Value(record.GetName()), kConvert, observer);
    v.SetProperty(id, prop::kUsrName, mv::Value(record.GetText2()), kConvert, observer);
}

// Bytes 0-3 and the texts from the object; false when a text does not fit
// the drive's character set.
bool PutHead(const InverterParameterObjectVector& v, uint32_t id, SPF::RecordBase& record) {
    const uint16_t word =
        static_cast<uint16_t>((v.GetLong(id, prop::kIndex) & Layout::kIndexMask) |
                              (v.GetLong(id, prop::kGroup) & Layout::kGroupMask) << Layout::kGroupShift |
                              ((v.GetLong(id, prop::kUcsel) & 1) != 0 ? Layout::kFlagBit : 0));
    SPF::PutU16(record.bytes, Layout::kRecordWord, word);
    record.bytes[Layout::kLevels.offset] =
        static_cast<uint8_t>((v.GetLong(id, prop::kPwlRd) & Layout::kLevelMask) |
                             (v.GetLong(id, prop::kPwlWr) & Layout::kLevelMask) << Layout::kWriteLevelShift |
                             (v.GetLong(id, prop::kStatus) & Layout::kStatusMask) << Layout::kStatusShift);
    record.bytes[Layout::kGroupIndex.offset] = static_cast<uint8_t>(v.GetLong(id, prop::kGroupIndex));
    return CopyText(v.GetString(id, prop::kUnit), record.bytes, Layout::kUnit) &&
           CopyText(v.GetString(id, prop::kDefName), record.bytes, Layout::kName) &&
           CopyText(v.GetString(id, prop::kUsrName), record.bytes, Layout::kText2);
}

}  // namespace

// The id comes from the index inside the record, not from the caller. The unit decides how the
// numbers are read, and the derived properties come last because they are built from the names,
// groups and value set before. The observer is passed along for the record's own properties; the
// derived ones are set without it.
bool KestroParameterObjectVector::SetFromParameterRecord(const SPF::ParameterRecord& record,
                                                         mvx::ParameterObjectObserver* observer) {
    const uint32_t id = SPF::ParameterIdFromIndex(record.GetIndex());
    Create(id, observer);
    const bool ipv4 = record.GetUnit() == kIpv4Unit;
    SetHead(*this, id, record, observer);
    const double value = RecordNumber(record.bytes, Layout::kValue, ipv4);
    SetProperty(id, prop::kValue, mv::Value(value), kConvert, observer);
    SetProperty(id, prop::kLimitLo, mv::Value(ipv4 ? 0.0 : RecordNumber(record.bytes, Layout::kLimitLo, false)),
                kConvert, observer);
    SetProperty(id, prop::kLimitHi, mv::Value(ipv4 ? kIpv4High : RecordNumber(record.bytes, Layout::kLimitHi, false)),
                kConvert, observer);
    // A parameter without data sets has one value, so the second is kept equal to the first
    // whatever the record holds.
    const double value2 = GetBool(id, prop::kNoDataSet) ? value : RecordNumber(record.bytes, Layout::kValue2, ipv4);
    SetProperty(id, prop::kValue2, mv::Value(value2), kConvert, observer);
    // The device name helps decide which text becomes a label, so a new one makes labels
    // throughout the vector stale. The comparison keeps a repeated read of the same name from
    // rebuilding them.
    if (id == SPF::Id::kDeviceDefaultName && record.GetName() != GetDeviceName()) {
        SetDeviceName(record.GetName());
        UpdateValueTables();
    }
    UpdateDerivedProperties(id);
    return true;
}

bool KestroParameterObjectVector::SetFromMMIRecord(const SPF::MmiRecord& record,
                                                   mvx::ParameterObjectObserver* observer) {
    const uint32_t id = SPF::MakeNativeId(SPF::Group::kMmi, record.GetIndex());
    Create(id, observer);
    SetHead(*this, id, record, observer);
    for (size_t i = 0; i < std::size(kMmiNumbers); ++i)
        SetProperty(id, kMmiNumbers[i], mv::Value(SPF::GetU32(record.bytes, kMmiNumberFields[i])), kConvert, observer);
    UpdateDerivedProperties(id);
    return true;
}

// The reverse of SetFromParameterRecord. On false the record is left cleared: for an id of another
// group and for a text with characters the drive cannot hold.
bool KestroParameterObjectVector::MakeSPFParameter(uint32_t id, SPF::ParameterRecord& record) const {
    record.Clear();
    if (SPF::GroupOf(id) != SPF::Group::kParameter)
        return false;
    if (!PutHead(*this, id, record)) {
        record.Clear();
        return false;
    }
    SPF::PutF32(record.bytes, Layout::kLimitLo, GetFloat(id, prop::kLimitLo));
    SPF::PutF32(record.bytes, Layout::kLimitHi, GetFloat(id, prop::kLimitHi));
    const bool ipv4 = GetString(id, prop::kUnit) == kIpv4Unit;
    auto put = [&](Field field, const wchar_t* name) {
        if (ipv4)
            SPF::PutU32(record.bytes, field, SPF::DoubleToUInt(GetDouble(id, name)));
        else
            SPF::PutF32(record.bytes, field, GetFloat(id, name));
    };
    put(Layout::kValue, prop::kValue);
    // Copies the bytes just written for the first value, so that both are equal bit for bit; this
    // must stay after the first put.
    if (GetBool(id, prop::kNoDataSet))
        std::memcpy(record.bytes + Layout::kValue2.offset, record.bytes + Layout::kValue.offset, Layout::kValue.size);
    else
        put(Layout::kValue2, prop::kValue2);
    return true;
}

// The caller's record is invalidated first and overwritten only at the end. On false it is
// therefore marked invalid, not half filled, since PutHead works on the local one.
bool KestroParameterObjectVector::MakeSPFMMIData(uint32_t id, SPF::MmiRecord& record) const {
    SPF::InvalidateRecord(record);
    if (SPF::GroupOf(id) != SPF::Group::kMmi)
        return false;
    SPF::MmiRecord made;
    if (!PutHead(*this, id, made))
        return false;
    for (size_t i = 0; i < std::size(kMmiNumbers); ++i)
        SPF::PutU32(made.bytes, kMmiNumberFields[i], GetULong(id, kMmiNumbers[i]));
    record = made;
    return true;
}

// Has to run again when a record, the device name or the templates change, since the results are
// stored as properties. Parameters and MMI records get a label; only parameters go on to the
// filter group, the display id, the help text and, for a naming record, the name of a group.
void KestroParameterObjectVector::UpdateDerivedProperties(uint32_t id) {
    const uint32_t group = SPF::GroupOf(id);
    if (group != SPF::Group::kParameter && group != SPF::Group::kMmi)
        return;
    InverterParameterTemplates* templates = GetTemplates();
    const wxString templateLabel = templates ? templates->GetTemplateVector().GetString(id, prop::kLabel) : wxString();
    const wxString lang = mvx::GetLanguageCode().Left(2);
    wxString label;
    // English takes the record's second name. Otherwise the first name is used if the drive's own
    // texts are in the program's language (device name "DE" and language "de" match), then the
    // template's label, and the second name again as the last resort. The question marks stand in
    // for a missing name.
    if (lang == L"en")
        label = GetString(id, prop::kUsrName, kMissingText);
    else if (GetDeviceName().Lower() == lang.Lower())
        label = GetString(id, prop::kDefName, kMissingText);
    else if (!templateLabel.empty())
        label = templateLabel;
    else
        label = GetString(id, prop::kUsrName, kMissingText);
    // The label's modified mark is not cleared here, unlike those of the properties below:
    // StoreParameterRecord tests it to see whether captions changed and clears it afterwards.
    SetProperty(id, prop::kLabel, mv::Value(label), kSet);
    if (group != SPF::Group::kParameter)
        return;

    const int32_t ucsel = GetLong(id, prop::kUcsel, kDefaultUcsel);
    const int32_t recordGroup = GetLong(id, prop::kGroup, kDefaultGroup);
    // The ucsel picks the half of the 64 groups: ucsel 1 and group 5 give 37. If both properties
    // are missing, the defaults give 2 * 32 - 1 = 63, the last group.
    const int32_t filterGroup = ucsel * kGroupsPerUcsel + recordGroup;
    SetProperty(id, prop::kFilterGroup, mv::Value(filterGroup), kSet);
    MarkPropertyClean(id, prop::kFilterGroup);
    // Filter group 5 with group index 12 gives " 5.012", 37 with 4 gives "37.004"; the padding
    // keeps such ids in numeric order when they are sorted as text.
    const wxString kestroId = wxString::Format(L"%2d.%03d", filterGroup, GetLong(id, prop::kGroupIndex, -1));
    SetProperty(id, prop::kKestroId, mv::Value(kestroId), kSet);
    MarkPropertyClean(id, prop::kKestroId);
    SetProperty(id, prop::kHelpText, mv::Value(kestroId + L" " + label), kSet);
    MarkPropertyClean(id, prop::kHelpText);

    if (recordGroup != kGroupNameGroup)
        return;
    // The drive's number of a group: a value outside the 64 filter groups
    // would grow the table without bound, so such a record names nothing.
    const double number = GetDouble(id, prop::kValue, 0.0) + 0.5;
    // Half was added above, so cutting off the fraction rounds to the nearest number: 4.9999
    // becomes 5. Written as a negation because a NaN fails both comparisons and so is turned away
    // too, before the cast.
    if (!(number >= 0.0 && number < static_cast<double>(kFilterGroupCount)))
        return;
    // Value 5 with ucsel 1 names place 37. The value alone may reach 63, so with the second half
    // added it can pass the end: 40 gives 72, which the check below turns away.
    const int64_t pos = static_cast<int64_t>(number) + int64_t{ucsel} * kGroupsPerUcsel;
    if (pos >= 0 && pos < static_cast<int64_t>(kFilterGroupCount))
        SetFilterGroupName(static_cast<size_t>(pos), GetString(id, prop::kLabel));
}

std::unique_ptr<InverterParameterObjectVector> KestroParameterObjectVector::CreateEmpty() const {
    return std::make_unique<KestroParameterObjectVector>();
}

// Without a list, the ids of the source are noted before the base class takes the objects, as the
// source may no longer list them afterwards. The derived properties are then worked out anew,
// because they depend on this vector's device name and templates, not on those of the source.
void KestroParameterObjectVector::TakeObjects(mvx::ParameterObjectVector& source, const mvx::IdList* ids) {
    mvx::IdList taken;
    if (ids)
        taken = *ids;
    else
        source.CollectIds(taken);
    InverterParameterObjectVector::TakeObjects(source, ids);
    for (uint32_t id : taken)
        UpdateDerivedProperties(id);
}

// For parameters and MMI records the template's label is only a first step:
// UpdateDerivedProperties chooses again and overwrites it, while objects of other groups keep it.
// The marks of label and value table are cleared, so a change of texts does not count as a change
// of data.
void KestroParameterObjectVector::UpdateValueTables() {
    InverterParameterTemplates* templates = GetTemplates();
    for (size_t i = 0; i < GetCount(); ++i) {
        const uint32_t id = GetIdAt(i);
        if (templates) {
            const mvx::ParameterObjectVector& t = templates->GetTemplateVector();
            if (t.Contains(id)) {
                SetPropertyFrom(id, prop::kLabel, t.GetProperties(id));
                SetPropertyFrom(id, prop::kValueTable, t.GetProperties(id));
                MarkPropertyClean(id, prop::kValueTable);
            }
        }
        UpdateDerivedProperties(id);
        MarkPropertyClean(id, prop::kLabel);
    }
}

bool KestroParameterObjectVector::AddFromTemplate(uint32_t group, uint32_t index, bool markModified) {
    if (group == SPF::Group::kMmi)
        return AddMMIFromTemplate(index, markModified);
    if (group == SPF::Group::kParameter)
        return AddParameterFromTemplate(index, markModified);
    return false;
}

// An object that exists is left alone, and an index without an id adds nothing; both return false.
// The new one takes the same path as a record from the drive, with only the index filled in, so it
// gets the same set of properties.
bool KestroParameterObjectVector::AddParameterFromTemplate(uint32_t index, bool markModified) {
    const uint32_t id = SPF::ParameterIdFromIndex(index);
    if (id == 0 || Contains(id))
        return false;
    SPF::ParameterRecord record;
    SPF::PutU16(record.bytes, Layout::kRecordWord, static_cast<uint16_t>(index & Layout::kIndexMask));
    SetFromParameterRecord(record, nullptr);
    if (markModified)
        MarkModified(id);
    return true;
}

bool KestroParameterObjectVector::AddMMIFromTemplate(uint32_t index, bool markModified) {
    const uint32_t id = SPF::MmiIdFromIndex(index);
    if (id == 0 || Contains(id))
        return false;
    SPF::MmiRecord record;
    SPF::InvalidateRecord(record);
    // The empty record's marker fills the other bits: "group" 31, "ucsel" 1.
    SPF::PutU16(record.bytes, Layout::kRecordWord,
                static_cast<uint16_t>((SPF::GetU16(record.bytes, Layout::kRecordWord) & ~Layout::kIndexMask) |
                                      (index & Layout::kIndexMask)));
    SetFromMMIRecord(record, nullptr);
    if (markModified)
        MarkModified(id);
    return true;
}

// Asks the templates, not the object's own label, because UpdateDerivedProperties fills that with
// a fallback and a gap would not show. Objects with a read level of 5 or more are passed over.
// Without templates no error is reported.
void KestroParameterObjectVector::CheckLanguageData(wxArrayString& errors) {
    InverterParameterTemplates* templates = GetTemplates();
    if (!templates)
        return;
    const mvx::ParameterObjectVector& t = templates->GetTemplateVector();
    for (size_t i = 0; i < GetCount(); ++i) {
        const uint32_t id = GetIdAt(i);
        if (GetLong(id, prop::kPwlRd) >= kHiddenLevel || IsUntranslatedGroup(SPF::GroupOf(id)))
            continue;
        if (!t.HasProperty(id, prop::kLabel))
            errors.Add(apptext::ErrorE541.GetText(GetParameterCaption(id)));
    }
}

void KestroParameterObjectVector::AfterLoad(mvx::ParameterObjectObserver* observer) { UpdateIoInfoTexts(observer); }

// Tells for each input or output which key parameters use it: a key parameter whose present value
// reads, in its value table, exactly like the label of the input or output is listed by name. Two
// matches give a text such as "P1, P2".
void KestroParameterObjectVector::UpdateIoInfoTexts(mvx::ParameterObjectObserver* observer) {
    SPF::IdList keys;
    SPF::AddKeyParameterIds(keys);
    SPF::IdList inputs;
    SPF::AddIoIds(inputs);
    for (uint32_t io : inputs) {
        const wxString label = GetString(io, prop::kLabel);
        if (!Contains(io) || label.empty())
            continue;
        wxString info;
        for (uint32_t key : keys) {
            const wxString name = GetString(key, prop::kDefName);
            const wxString text = GetValueTableText(key, prop::kValue, wxString());
            if (name.empty() || text.empty() || text != label)
                continue;
            if (!info.empty())
                info += L", ";
            info += name;
        }
        // Written even if nothing matched, so a text from an earlier assignment is emptied.
        SetProperty(io, prop::kInfoText, mv::Value(info), kSet, observer);
    }
}

wxString KestroParameterObjectVector::GetEtherCATDataTypeText(uint32_t id, const wxString& def) const {
    return GetValueTableText(id, prop::kValue, def, prop::kEthercatDataTypes);
}

// A falling line over the range from -h to h: with h = 10, -10 gives 5, 0 gives 2.5 and 10 gives
// 0. Input type 2 widens h to 20, so 4 gives (4 - 20) * 5 / -40 = 2. Values beyond the range are
// not limited.
float KestroParameterObjectVector::AnalogStimulationValue(int32_t inputType, float value) {
    const float h = inputType == 2 ? 20.0f : 10.0f;
    return (value - h) * 5.0f / (-h - h);
}

// The results are zeroed first, so an item the vector does not contain leaves zeros and no
// override bit. Values are written whether or not the item is overridden; outputWord alone tells
// which of them are.
void KestroParameterObjectVector::MakeIOStimulation(uint32_t& outputWord, Stimulation24& block24,
                                                    Stimulation12& block12) const {
    outputWord = 0;
    block24.fill(0);
    block12.fill(0);
    // Where each item of the I/O test goes, in the order they are taken.
    enum class Place { AnalogIn, DigitalIn, AnalogOut, DigitalOut, Relay };
    struct Item {
        uint32_t id;
        Place place;
        size_t at;  // the field's offset, or the bit of the inputs or relays byte
        uint32_t overrideBit;
    };
    namespace In = SPF::InputStimulationLayout;
    namespace Out = SPF::OutputStimulationLayout;
    static constexpr Item kItems[] = {
        {SPF::Id::kSetAnalogInput1, Place::AnalogIn, In::kAnalogInput1.offset, 5},
        {SPF::Id::kSetAnalogInput2, Place::AnalogIn, In::kAnalogInput2.offset, 6},
        {SPF::Id::kSetDigitalInput1, Place::DigitalIn, 0, 0},
        {SPF::Id::kSetDigitalInput2, Place::DigitalIn, 1, 1},
        {SPF::Id::kSetDigitalInput3, Place::DigitalIn, 2, 2},
        {SPF::Id::kSetDigitalInput4, Place::DigitalIn, 3, 3},
        {SPF::Id::kSetAnalogOutput1, Place::AnalogOut, Out::kAnalogOutput1.offset, 20},
        {SPF::Id::kSetDigitalOutput1, Place::DigitalOut, Out::kDigitalOutput1.offset, 18},
        {SPF::Id::kSetDigitalOutput2, Place::DigitalOut, Out::kDigitalOutput2.offset, 19},
        {SPF::Id::kSetRelay1, Place::Relay, 0, 16},
        {SPF::Id::kSetRelay2, Place::Relay, 1, 17},
    };
    for (const Item& item : kItems) {
        if (!Contains(item.id))
            continue;
        const bool on = GetBool(item.id, prop::kValue);
        switch (item.place) {
        case Place::AnalogIn:
            SPF::PutF32(block24.data(), item.at,
                        AnalogStimulationValue(GetLong(item.id, ctrlprop::kAnalogInputType, 1),
                                               GetFloat(item.id, prop::kValue)));
            break;
        case Place::DigitalIn:
            if (on)
                block24[In::kDigitalInputs.offset] |= static_cast<uint8_t>(1u << item.at);
            break;
        case Place::AnalogOut: SPF::PutF32(block12.data(), item.at, GetFloat(item.id, prop::kValue)); break;
        // Each digital output has a byte of its own, while the digital inputs and the relays share
        // one byte per kind, with one bit per item: inputs 1 and 3 on give 5.
        case Place::DigitalOut: block12[item.at] = on ? 1 : 0; break;
        case Place::Relay:
            if (on)
                block12[Out::kRelays.offset] |= static_cast<uint8_t>(1u << item.at);
            break;
        }
        if (GetBool(item.id, ctrlprop::kManualOverride))
            outputWord |= 1u << item.overrideBit;
    }
}
