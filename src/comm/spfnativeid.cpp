#include "comm/spfnativeid.h"

#include <algorithm>
#include <initializer_list>

namespace SPF {
namespace {

void Append(IdList& list, std::initializer_list<uint32_t> ids) { list.insert(list.end(), ids); }
void AppendUnique(IdList& list, std::initializer_list<uint32_t> ids) {
    for (uint32_t id : ids)
        AddUniqueId(list, id);
}
void AppendRangeUnique(IdList& list, uint32_t first, uint32_t last) {
    for (uint32_t id = first; id <= last; ++id)
        AddUniqueId(list, id);
}

}  // namespace

uint32_t MakeNativeId(uint32_t group, uint32_t index) {
    if (group == Group::kParameter)
        return ParameterIdFromIndex(index);
    if (group == Group::kMmi)
        return MmiIdFromIndex(index);
    return GroupId(group) | (index & 0xFFFF);
}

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
    case Group::kGroup10:
    case Group::kVersions:
    case Group::kBoardFlags: return true;
    default: return false;
    }
}

uint32_t GetReadKey(uint32_t id) {
    // Only ids from the first block group (3) to the last (21) collapse.
    if (id < GroupId(Group::kDeviceState) || id >= GroupId(Group::kBoardFlags + 1))
        return id;
    uint32_t group = GroupOf(id);
    if (IsBlockReadGroup(group))
        return GroupId(group);
    return group == Group::kParameterAlias ? ParameterIdFromIndex(id & 0xFFFF) : id;
}

bool IsParameterIndex(uint32_t index) { return (index & 0xFFFF) <= 480; }
bool IsMmiIndex(uint32_t index) { return index < 1024; }

bool IsProcessValueId(uint32_t id) {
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

bool HasWritableTexts(uint32_t id) { return (id >= 0x20046 && id <= 0x2004F) || (id >= 0x20090 && id <= 0x20099); }

bool IsErrorListId(uint32_t id) { return id == 0x70075 || id == 0x70076 || id == 0x70077 || id == 0x7008D; }

bool ContainsId(const IdList& list, uint32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

bool AddUniqueId(IdList& list, uint32_t id) {
    if (ContainsId(list, id))
        return false;
    list.push_back(id);
    return true;
}

size_t AddUniqueIds(IdList& list, const IdList& other) {
    size_t added = 0;
    for (uint32_t id : IdList(other))  // a copy: other may be list itself
        added += AddUniqueId(list, id);
    return added;
}

void AddStandardIds(IdList& list) {
    Append(list, {0x150000, 0x30000, 0x40000, 0x50000, 0x80000, 0x90000, 0xA0000, 0xC0000, 0x70058, 0x7008D,
                  0x70075, 0x70076, 0x70077});
    AddErrorHistoryIds(list);
    list.push_back(0x130000);
}

void AddErrorHistoryIds(IdList& list) {
    for (uint32_t i = 0; i < 20; ++i)
        list.push_back(MakeNativeId(Group::kErrorHistory, i));
}

void AddAllParameterIds(IdList& list) {
    for (uint32_t i = 0; i <= 480; ++i)
        list.push_back(ParameterIdFromIndex(i));
}

void AddStandardAndParameterIds(IdList& list) {
    AddStandardIds(list);
    AddAllParameterIds(list);
}

void AddDeviceInfoIds(IdList& list) { Append(list, {0x40000, 0x50000, 0xC0000}); }
void AddErrorListIds(IdList& list) { Append(list, {0x7008D, 0x70075, 0x70076, 0x70077}); }
void AddKeyParameterIds(IdList& list) { Append(list, {0x20005, 0x20007, 0x20029, 0x20035}); }

void AddIoIds(IdList& list) {
    Append(list, {0x30001, 0x30002, 0x30003, 0x30004, 0x3000F, 0x90001, 0x90002, 0x150011, 0x150012});
}

void AddControlIds(IdList& list) {
    Append(list, {0xD0001, 0xD0002, 0xD000B, 0xD000C, 0xD000D, 0xD000E, 0xD0015, 0xD001F, 0xD0020, 0xD0029, 0xD002A});
}

void AddLutIds(IdList& list) {
    AppendUnique(list, {0x190051, 0x190052});
    for (uint32_t i = 0; i < 8; ++i)
        AddUniqueId(list, GroupId(Group::kLutPart) + 10 * i);
    AppendUnique(list, {0x190064, 0x190190});
}

void AddGroupIds(IdList& list, uint32_t group) {
    switch (group) {
    case Group::kParameter:
        AddAllParameterIds(list);
        break;
    case Group::kDeviceState:
        AppendUnique(list, {0x30001, 0x30002, 0x30003, 0x30004, 0x3000F, 0x30005, 0x30021, 0x30022, 0x30023, 0x30007,
                            0x30008, 0x30009});
        break;
    case Group::kOperatingData:
        AppendRangeUnique(list, 0x40001, 0x40007);
        break;
    case Group::kIdentification:
        AppendUnique(list, {0x50001, 0x50002, 0x50003, 0x50004, 0x50005, 0x5000A, 0x50006, 0x5000C, 0x50007, 0x50008,
                            0x50009, 0x5000B});
        break;
    case Group::kFlags:
        AppendRangeUnique(list, 0x80001, 0x80006);
        break;
    case Group::kAnalogInputs:
        AppendRangeUnique(list, 0x90001, 0x90006);
        break;
    case Group::kGroup10:
        AppendRangeUnique(list, 0xA0001, 0xA0003);
        break;
    case Group::kErrorHistory:
        AppendRangeUnique(list, 0xB0000, 0xB0013);
        break;
    case Group::kVersions:
        AppendRangeUnique(list, 0xC0001, 0xC0003);
        break;
    case Group::kControl:
        AppendUnique(list, {0xD0001, 0xD0002, 0xD000B, 0xD000C, 0xD000D, 0xD000E, 0xD0015, 0xD001F, 0xD0020, 0xD0029,
                            0xD002A, 0xD005B, 0xD005C, 0xD005D, 0xD005E});
        break;
    case Group::kBoardFlags:
        AppendUnique(list, {0x150011, 0x150012});
        break;
    case Group::kHostName:
        AddUniqueId(list, 0x160001);
        break;
    default:
        break;
    }
}

void AddIdsOfGroups(IdList& list, const std::vector<uint32_t>& groups) {
    for (uint32_t group : groups)
        AddGroupIds(list, group);
}

}  // namespace SPF
