/*
 * Builds and classifies native ids and fills the lists that say which values to read. An id can be
 * asked for singly, but GetReadKey folds ids that one read answers together into a common key. The
 * list builders only append to the caller's list and never clear it, so several can be combined.
 * Some of them skip ids already present and others append regardless, so calling one of the latter
 * twice leaves duplicates.
 */
#include "comm/spfnativeid.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace SPF {
namespace {

void Append(IdList& list, std::initializer_list<uint32_t> ids) { list.insert(list.end(), ids); }
void Append(IdList& list, const uint32_t* first, const uint32_t* last) { list.insert(list.end(), first, last); }
void AppendUnique(IdList& list, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids)
        AddUniqueId(list, id);
}
// Both ends are included, so the ids from first to last must be consecutive. The last id must be
// below 0xFFFFFFFF, as the counter would otherwise wrap to 0 and the loop would not end.
void AppendRangeUnique(IdList& list, uint32_t first, uint32_t last) {
    for (uint32_t id = first; id <= last; ++id)
        AddUniqueId(list, id);
}

}  // namespace

// Parameter and MMI indexes are limited to 1023 and give 0 beyond that. Other groups, the
// parameter alias included, only have the index cut to 16 bits: 0x12345 becomes 0x2345.
uint32_t MakeNativeId(uint32_t group, uint32_t index) {
    if (group == Group::kParameter)
        return ParameterIdFromIndex(index);
    if (group == Group::kMmi)
        return MmiIdFromIndex(index);
    return GroupId(group) | (index & 0xFFFF);
}

// Only the low 16 bits of the index count, so a full id can be passed as well as a bare index. 0
// means that there is no such id.
uint32_t ParameterIdFromIndex(uint32_t index) {
    return (index & 0xFFFF) < 1024 ? GroupId(Group::kParameter) + (index & 0xFFFF) : 0;
}
uint32_t MmiIdFromIndex(uint32_t index) {
    return (index & 0xFFFF) < 1024 ? GroupId(Group::kMmi) + (index & 0xFFFF) : 0;
}
uint32_t ParameterIdFromIndex16(uint32_t index) {
    return (index & 0xFFFF) < 1024 ? GroupId(Group::kParameterAlias) + (index & 0xFFFF) : 0;
}

bool IsBlockReadGroup(uint32_t group) {
    switch (group) {
    case Group::kDeviceState:
    case Group::kOperatingData:
    case Group::kIdentification:
    case Group::kFlags:
    case Group::kAnalogInputs:
    case Group::kMainsVoltage:
    case Group::kVersions:
    case Group::kBoardFlags: return true;
    default: return false;
    }
}

// Ids with the same key can share one read: 0x30001 and 0x30005 both give 0x30000. An alias id and
// its parameter id also meet in one key, while an alias index of 1024 or more gives 0.
uint32_t GetReadKey(uint32_t id) {
    // Only ids from the first block group (3) to the last (21) collapse.
    if (id < GroupId(Group::kDeviceState) || id >= GroupId(Group::kBoardFlags + 1))
        return id;
    uint32_t group = GroupOf(id);
    if (IsBlockReadGroup(group))
        return GroupId(group);
    return group == Group::kParameterAlias ? ParameterIdFromIndex(id & 0xFFFF) : id;
}

// Narrower than the 1024 indexes for which ParameterIdFromIndex makes an id; 480 is also the last
// index that AddAllParameterIds lists. The upper half is ignored here, whereas IsMmiIndex tests
// the whole number.
bool IsParameterIndex(uint32_t index) { return (index & 0xFFFF) <= 480; }
bool IsMmiIndex(uint32_t index) { return index < 1024; }

bool IsProcessValueId(uint32_t id) {
    // Numbers without a group in their upper half are no native ids of a value.
    if (id <= 0xFFFF)
        return false;
    uint32_t group = GroupOf(id);
    return group != Group::kState && group != Group::kParameter && group != Group::kMmi &&
           group != Group::kDocument && group != Group::kParameterAlias;
}

bool IsRecordGroupId(uint32_t id) {
    uint32_t group = GroupOf(id);
    return group == Group::kParameter || group == Group::kMmi || group == Group::kLutHeader ||
           group == Group::kLutPart || group == Group::kPulseMap;
}

bool HasWritableTexts(uint32_t id) {
    // Two separate ranges, so that an id lying between them would not be accepted.
    return (id >= Id::kDeviceNameCharacter0 && id <= Id::kDeviceNameCharacter9) ||
           (id >= Id::kDeviceNameCharacter10 && id <= Id::kDeviceNameCharacter19);
}

// The same four ids that AddErrorListIds appends; a change to one set belongs in the other too.
bool IsErrorListId(uint32_t id) {
    return id == Id::kErrorWord1 || id == Id::kStateWord2 || id == Id::kErrorWord2 || id == Id::kStateWord1;
}

bool ContainsId(const IdList& list, uint32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Searches the whole list for each id, so the cost of building a list this way grows with the
// square of its length.
bool AddUniqueId(IdList& list, uint32_t id) {
    if (ContainsId(list, id))
        return false;
    list.push_back(id);
    return true;
}

size_t AddUniqueIds(IdList& list, const IdList& other) {
    size_t added = 0;
    // Appending can move the elements of the list, which would break a loop running over that same
    // list. An id that occurs twice in other is appended and counted once.
    for (uint32_t id : IdList(other))  // a copy: other may be list itself
        added += AddUniqueId(list, id);
    return added;
}

// Block groups are entered by their group id, which is already their read key, so one entry covers
// the whole block. The error words and the history entries are listed one by one.
void AddStandardIds(IdList& list) {
    for (uint32_t group : {Group::kBoardFlags, Group::kDeviceState, Group::kOperatingData, Group::kIdentification,
                           Group::kFlags, Group::kAnalogInputs, Group::kMainsVoltage, Group::kVersions})
        list.push_back(GroupId(group));
    list.push_back(Id::kDriveState);
    AddErrorListIds(list);
    AddErrorHistoryIds(list);
    list.push_back(Id::kHistogram);
}

void AddErrorHistoryIds(IdList& list) {
    for (uint32_t i = 0; i < Id::kErrorHistoryEntries; ++i)
        list.push_back(MakeNativeId(Group::kErrorHistory, i));
}

// Appends 481 ids, index 0 to 480, without looking for ones already present.
void AddAllParameterIds(IdList& list) {
    for (uint32_t i = 0; i <= 480; ++i)
        list.push_back(ParameterIdFromIndex(i));
}

void AddStandardAndParameterIds(IdList& list) {
    AddStandardIds(list);
    AddAllParameterIds(list);
}

void AddDeviceInfoIds(IdList& list) {
    Append(list, {GroupId(Group::kOperatingData), GroupId(Group::kIdentification), GroupId(Group::kVersions)});
}
void AddErrorListIds(IdList& list) {
    Append(list, {Id::kStateWord1, Id::kErrorWord1, Id::kStateWord2, Id::kErrorWord2});
}
void AddKeyParameterIds(IdList& list) { Append(list, std::begin(Id::kKeyParameters), std::end(Id::kKeyParameters)); }

void AddIoIds(IdList& list) {
    Append(list, {Id::kDigitalInput1, Id::kDigitalInput2, Id::kDigitalInput3, Id::kDigitalInput4, Id::kDigitalInput5,
                  Id::kAnalogInput1, Id::kAnalogInput2, Id::kSafeTorqueOff1, Id::kSafeTorqueOff2});
}

// Holds the stimulations alone; AddGroupIds for the control group adds the setpoints, the manual
// control reset and the remote on/off as well.
void AddControlIds(IdList& list) { Append(list, std::begin(Id::kStimulations), std::end(Id::kStimulations)); }

void AddLutIds(IdList& list) {
    AppendUnique(list, {Id::kLutCoefficient1, Id::kLutCoefficient2});
    // The rows lie kLutRowStep apart, so row i has the id kLutRows + i * kLutRowStep.
    for (uint32_t i = 0; i < Id::kLutRowCount; ++i)
        AddUniqueId(list, Id::kLutRows + Id::kLutRowStep * i);
    AppendUnique(list, {Id::kLutUniversal, Id::kLutTeravon});
}

// Lists the single values of a group, where AddStandardIds enters only the group id of a block.
// Ids already present are skipped, except for the parameter group, whose ids are appended as they
// are. A group without a case leaves the list unchanged.
void AddGroupIds(IdList& list, uint32_t group) {
    switch (group) {
    case Group::kParameter:
        AddAllParameterIds(list);
        break;
    case Group::kDeviceState:
        AppendUnique(list, {Id::kDigitalInput1, Id::kDigitalInput2, Id::kDigitalInput3, Id::kDigitalInput4,
                            Id::kDigitalInput5, Id::kHardwareEnable, Id::kKeypadSetpoint, Id::kBusSetpoint,
                            Id::kPotentiometer, Id::kMotorThermistor, Id::kExternalFault, Id::kDipSwitches});
        break;
    case Group::kOperatingData: AppendRangeUnique(list, Id::kOperatingTime, Id::kMeanPower); break;
    case Group::kIdentification:
        AppendUnique(list, {Id::kHardwareVersion, Id::kFirmwareVersion, Id::kBootLoaderVersion, Id::kHardwareVariant,
                            Id::kArticleNumber, Id::kDeviceType, Id::kSerialNumber, Id::kProcessorName, Id::kTestCode,
                            Id::kProductionYear, Id::kProductionWeek, Id::kVersionText});
        break;
    case Group::kFlags: AppendRangeUnique(list, Id::kRelay1, Id::kVirtualOutput2); break;
    case Group::kAnalogInputs: AppendRangeUnique(list, Id::kAnalogInput1, Id::kProcessInput2); break;
    case Group::kMainsVoltage: AppendRangeUnique(list, Id::kMainsVoltageL1L2, Id::kMainsVoltageL3L1); break;
    case Group::kErrorHistory: AppendRangeUnique(list, Id::kErrorHistoryFirst, Id::kErrorHistoryLast); break;
    case Group::kVersions: AppendRangeUnique(list, Id::kApplicationFirmware, Id::kCommunicationFirmware); break;
    case Group::kControl:
        for (uint32_t id : Id::kStimulations)
            AddUniqueId(list, id);
        AppendUnique(list, {Id::kSetpoint, Id::kResetManualControl, Id::kSecondSetpoint, Id::kRemoteOnOff});
        break;
    case Group::kBoardFlags: AppendUnique(list, {Id::kSafeTorqueOff1, Id::kSafeTorqueOff2}); break;
    case Group::kHostName: AddUniqueId(list, Id::kHostName); break;
    default:
        break;
    }
}

void AddIdsOfGroups(IdList& list, const std::vector<uint32_t>& groups) {
    for (uint32_t group : groups)
        AddGroupIds(list, group);
}

// std::remove only moves the kept elements forward and returns their new end; erase then shortens
// the list. An id that is not in the list changes nothing.
void RemoveId(IdList& list, uint32_t id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }

}  // namespace SPF
