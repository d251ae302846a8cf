#pragma once

// Native ids of the main family (group << 16 | index), the read keys under
// which reads are queued, and the id lists of whole value sets.

#include "comm/driveids.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SPF {

using IdList = std::vector<uint32_t>;

uint32_t MakeNativeId(uint32_t group, uint32_t index);
uint32_t ParameterIdFromIndex(uint32_t index);
uint32_t MmiIdFromIndex(uint32_t index);
uint32_t ParameterIdFromIndex16(uint32_t index);
// Groups read as one block, whatever index was asked: 3, 4, 5, 8, 9, 10,
// 12 and 21.
bool IsBlockReadGroup(uint32_t group);
// A block group collapses into its group id, a group-16 id into its
// parameter id; every other id is its own key.
uint32_t GetReadKey(uint32_t id);

bool IsParameterIndex(uint32_t index);
bool IsMmiIndex(uint32_t index);
bool IsProcessValueId(uint32_t id);
bool IsRecordGroupId(uint32_t id);
bool HasWritableTexts(uint32_t id);
bool IsErrorListId(uint32_t id);

bool ContainsId(const IdList& list, uint32_t id);
bool AddUniqueId(IdList& list, uint32_t id);
// The number of ids really appended.
size_t AddUniqueIds(IdList& list, const IdList& other);
// Removes every element equal to the id; the others keep their order.
void RemoveId(IdList& list, uint32_t id);

void AddStandardIds(IdList& list);
void AddErrorHistoryIds(IdList& list);
void AddAllParameterIds(IdList& list);
void AddStandardAndParameterIds(IdList& list);
void AddDeviceInfoIds(IdList& list);
void AddErrorListIds(IdList& list);
void AddKeyParameterIds(IdList& list);
void AddIoIds(IdList& list);
void AddControlIds(IdList& list);
void AddLutIds(IdList& list);
void AddGroupIds(IdList& list, uint32_t group);
void AddIdsOfGroups(IdList& list, const std::vector<uint32_t>& groups);

}  // namespace SPF
