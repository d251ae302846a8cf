/*
 * Checks the id arithmetic of the Pendaro drives against literal tables, with no peer or thread.
 * An id keeps its group from bit 16 up and its index below, so MakeNativeId builds what the
 * address and read key functions take apart again. The status keys and RemoveId work on plain
 * lists of such ids.
 */
#include "comm/pendaronativeid.h"

#include "comm/spfnativeid.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(PendaroNativeId, ParametersReachFurtherThanOtherGroups) {
    // Group 2 still takes index 3999 (0xF9F) but answers 0 for 4000, while group 6 turns 4000 into
    // 0x60FA0.
    const std::tuple<uint32_t, uint32_t, uint32_t> table[] = {
        {2, 0, 0x20000},      {2, 3999, 0x20F9F}, {2, 4000, 0},          {6, 4000, 0x60FA0},
        {14, 1024, 0xE0400},  {6, 21, 0x60015},   {23, 1, 0x170001},
    };
    for (const auto& [group, index, id] : table)
        EXPECT_EQ(Pendaro::MakeNativeId(group, index), id) << group << " " << index;
}

TEST(PendaroNativeId, TheVariantsAreTellApartByTheirIdBits) {
    const std::tuple<int32_t, bool, bool> table[] = {
        {0x0002, true, false},  {0x0302, true, false},  {0x10002, true, false}, {0x1002, false, true},
        {0x0012, false, false}, {0x1000, false, true},  {0x1FFF, false, true},  {0x21000, false, true},
        {0x0FFF, false, false}, {0x2000, false, false}, {-1, false, false},
    };
    for (const auto& [type, a, b] : table) {
        EXPECT_EQ(Pendaro::IsDriveTypeA(type), a) << std::hex << type;
        EXPECT_EQ(Pendaro::IsDriveTypeB(type), b) << std::hex << type;
    }
}

TEST(PendaroNativeId, AddressesAndReadKeysFollowTheIndexDigits) {
    // The decimal digits of the index carry the address. 0x2012D is index 301: B splits it into 3
    // and 1, A keeps only the 1. 0x603FD is index 1021, thousand 1 and number 21, and its read key
    // drops the thousand (0x60015), while 1013 keeps its own key.
    struct Case {
        uint32_t id;
        std::tuple<int32_t, int32_t, int32_t> a, b;  // -9: left as it was
        uint32_t readKey;
    } cases[] = {
        {0x2000A, {10, 0, 0}, {0, 10, 0}, 0x2000A},
        {0x2012D, {1, 0, 0}, {3, 1, 0}, 0x2012D},
        {0x20406, {30, 0, 0}, {0, 30, 0}, 0x2001E},
        {0x603F5, {0, 13, 1}, {0, 13, 1}, 0x603F5},
        {0x603FD, {0, 21, 1}, {0, 21, 1}, 0x60015},
        {0x607DD, {0, 13, 2}, {0, 13, 2}, 0x607DD},
        {0x607E5, {0, 21, 2}, {0, 21, 2}, 0x60015},
        {0x30101, {-9, -9, -9}, {-9, -9, -9}, 0x70058},
        {0x30103, {-9, -9, -9}, {-9, -9, -9}, 0x70058},
        {0x70102, {-9, -9, -9}, {-9, -9, -9}, 0x170000},
        {0x70101, {-9, -9, -9}, {-9, -9, -9}, 0x70058},
        {0x80100, {-9, -9, -9}, {-9, -9, -9}, 0x70058},
        {0x50037, {-9, -9, -9}, {-9, -9, -9}, 0x50000},
        {0x10002, {-9, -9, -9}, {-9, -9, -9}, 0x10002},
        {0x40005, {-9, -9, -9}, {-9, -9, -9}, 0x40005},
        {0x90001, {-9, -9, -9}, {-9, -9, -9}, 0x90001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        int32_t a = -9, b = -9, k = -9;
        Pendaro::GetParameterAddressA(c.id, a, b, k);
        EXPECT_EQ(std::make_tuple(a, b, k), c.a);
        // Set back to -9, or the results of A could pass for outputs that B left untouched.
        a = b = k = -9;
        Pendaro::GetParameterAddressB(c.id, a, b, k);
        EXPECT_EQ(std::make_tuple(a, b, k), c.b);
        EXPECT_EQ(Pendaro::GetReadKey(c.id), c.readKey);
    }
}

TEST(PendaroNativeId, EveryDocumentStartsWithTheStatusReads) {
    // The key put in first shows that the call appends. The last five keys are index 13 with the
    // thousands 0 to 4.
    std::vector<uint32_t> keys{0x1234};
    Pendaro::AddStatusReadKeys(keys);
    EXPECT_EQ(keys, (std::vector<uint32_t>{0x1234, 0x50000, 0x70058, 0x170000, 0x6000D, 0x603F5, 0x607DD, 0x60BC5,
                                           0x60FAD}));
}

TEST(PendaroNativeId, RemovingAnIdKeepsTheOthersInOrder) {
    // The 7 stands first, doubled and between others, so an erase that skips the next element
    // would show.
    SPF::IdList ids{7, 1, 7, 7, 2, 7, 3};
    SPF::RemoveId(ids, 7);
    EXPECT_EQ(ids, (SPF::IdList{1, 2, 3}));
    SPF::RemoveId(ids, 9);
    EXPECT_EQ(ids, (SPF::IdList{1, 2, 3}));
}

}  // namespace
