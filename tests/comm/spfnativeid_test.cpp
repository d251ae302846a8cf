/*
 * Checks the 32-bit native ids, which carry a group in the upper 16 bits and an index in the lower
 * 16, and the id lists built from them for polling. The first checks run at compile time and the
 * rest cover ids that are refused, keys for reading, classification and the order and size of the
 * lists.
 */
#include "comm/spfnativeid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace SPF;

static_assert(ComposeNativeId(2, 7) == 0x20007);
static_assert(ComposeNativeId(2, 0x12345) == 0x22345);  // the index keeps its low 16 bits
// Group 16 becomes group 2 with the same index, 0x100007 to 0x20007; an id of group 3 passes
// unchanged.
static_assert(Value2IdToNativeId(ComposeNativeId(16, 7)) == 0x20007);
static_assert(Value2IdToNativeId(0x30007) == 0x30007);
static_assert(ChangeNativeIdGroup(0x50001, 5, 6) == 0x60001);

TEST(NativeId, Composition) {
    // Unlike ComposeNativeId, MakeNativeId checks the index: in groups 2 and 14 an index of 1024
    // gives 0.
    EXPECT_EQ(MakeNativeId(2, 1024), 0u);
    EXPECT_EQ(MakeNativeId(2, 5), 0x20005u);
    EXPECT_EQ(MakeNativeId(14, 35), 0xE0023u);
    EXPECT_EQ(MakeNativeId(14, 1024), 0u);
    EXPECT_EQ(MakeNativeId(7, 0x58), 0x70058u);
    EXPECT_EQ(MakeNativeId(7, 0x10058), 0x70058u);  // only the low 16 bits of the index
    EXPECT_EQ(ParameterIdFromIndex16(1023), 0x1003FFu);
    EXPECT_EQ(ParameterIdFromIndex16(1024), 0u);
    EXPECT_EQ(ParameterIdFromIndex(0x10005), 0x20005u);
}

// Some groups drop the index, so 0x30007 and its neighbours share one key; group 16 is keyed as
// group 2, and its index 1024 gives 0.
TEST(NativeId, ReadKeys) {
    struct {
        uint32_t id, key;
    } cases[] = {{0x30007, 0x30000}, {0x100005, 0x20005}, {0x10002, 0x10002}, {0x20005, 0x20005},
                 {0x60049, 0x60049}, {0x150011, 0x150000}, {0xC0003, 0xC0000}, {0x1003FF, 0x203FF},
                 {0x100400, 0},      {0x160001, 0x160001}, {0x70058, 0x70058}, {0xB0003, 0xB0003}};
    for (const auto& c : cases)
        EXPECT_EQ(GetReadKey(c.id), c.key) << std::hex << c.id;
}

TEST(NativeId, Classification) {
    EXPECT_FALSE(IsProcessValueId(0x10002));
    EXPECT_TRUE(IsProcessValueId(0x30001));
    EXPECT_FALSE(IsProcessValueId(0xF0001));
    EXPECT_FALSE(IsProcessValueId(0x5));
    EXPECT_TRUE(IsRecordGroupId(0x1C0000));
    EXPECT_FALSE(IsRecordGroupId(0x30000));
    EXPECT_TRUE(HasWritableTexts(0x20046));
    EXPECT_TRUE(HasWritableTexts(0x20099));
    EXPECT_FALSE(HasWritableTexts(0x20050));
    EXPECT_TRUE(IsErrorListId(0x7008D));
    EXPECT_FALSE(IsErrorListId(0x70078));
    EXPECT_TRUE(IsParameterIndex(480));
    EXPECT_FALSE(IsParameterIndex(481));
    EXPECT_TRUE(IsMmiIndex(1023));
    EXPECT_FALSE(IsMmiIndex(1024));
}

TEST(IdList, UniqueAdds) {
    IdList list{1, 2};
    EXPECT_FALSE(AddUniqueId(list, 2));
    EXPECT_TRUE(AddUniqueId(list, 3));
    // The answer counts what was really added: 3 is there already and the second 4 repeats,
    // leaving 4 and 5.
    EXPECT_EQ(AddUniqueIds(list, {3, 4, 4, 5}), 2u);
    EXPECT_EQ(list, (IdList{1, 2, 3, 4, 5}));
    EXPECT_EQ(AddUniqueIds(list, list), 0u);
    EXPECT_TRUE(ContainsId(list, 5));
}

TEST(PollingSets, GroupsAndStandardSets) {
    IdList params;
    AddGroupIds(params, 2);
    AddGroupIds(params, 2);
    // Group 2 is appended without a look for duplicates, so two calls give 962 entries.
    EXPECT_EQ(params.size(), 2u * 481);
    IdList g3;
    AddGroupIds(g3, 3);
    AddGroupIds(g3, 3);
    EXPECT_EQ(g3.size(), 12u);
    IdList all;
    AddStandardAndParameterIds(all);
    // 34 standard ids come first, then the 481 parameters 0x20000 to 0x201E0.
    ASSERT_EQ(all.size(), 515u);
    EXPECT_EQ(all[0], 0x150000u);
    EXPECT_EQ(all[13], 0xB0000u);
    EXPECT_EQ(all[32], 0xB0013u);
    EXPECT_EQ(all[33], 0x130000u);
    EXPECT_EQ(all[34], 0x20000u);
    EXPECT_EQ(all.back(), 0x201E0u);
    IdList lut;
    AddLutIds(lut);
    AddLutIds(lut);
    EXPECT_EQ(lut, (IdList{0x190051, 0x190052, 0x190000, 0x19000A, 0x190014, 0x19001E, 0x190028, 0x190032, 0x19003C,
                           0x190046, 0x190064, 0x190190}));
    IdList groups;
    // Group 99 has no ids and is skipped without disturbing the groups around it.
    AddIdsOfGroups(groups, {4, 12, 99, 22});
    EXPECT_EQ(groups, (IdList{0x40001, 0x40002, 0x40003, 0x40004, 0x40005, 0x40006, 0x40007, 0xC0001, 0xC0002, 0xC0003,
                              0x160001}));
    struct {
        void (*add)(IdList&);
        size_t count;
    } sets[] = {{AddDeviceInfoIds, 3}, {AddErrorListIds, 4}, {AddKeyParameterIds, 4},
                {AddIoIds, 9},         {AddControlIds, 11},  {AddErrorHistoryIds, 20}};
    for (const auto& s : sets) {
        // The id 7 stands for earlier content that must stay: AddIoIds gives 1 + 2 * 9 = 19.
        IdList l{7};
        s.add(l);
        s.add(l);  // these append without looking
        EXPECT_EQ(l.size(), 1 + 2 * s.count);
    }
    IdList g13;
    AddGroupIds(g13, 13);
    EXPECT_EQ(g13.size(), 15u);
    // A set drops repeats, so 15 here means that all ids differ.
    EXPECT_EQ(std::set<uint32_t>(g13.begin(), g13.end()).size(), 15u);
}

}  // namespace
