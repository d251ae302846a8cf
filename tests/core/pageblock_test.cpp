/*
 * Checks that a PageBlock reads as zeros, holds memory only for pages that were written, and can
 * be cleared with Zero, replaced by another Allocate or released with Free.
 */
#include "core/pageblock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using mv::PageBlock;

TEST(PageBlock, ReadsAsZerosAndHoldsMemoryOnlyWhereWritten) {
    constexpr size_t kBytes = 16 << 20;
    PageBlock block;
    ASSERT_TRUE(block.Allocate(kBytes));
    ASSERT_NE(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), kBytes);
    EXPECT_EQ(block.GetResidentBytes(), 0u);
    auto* bytes = static_cast<unsigned char*>(block.Data());
    EXPECT_EQ(bytes[kBytes - 1], 0);
    std::memset(bytes + (1 << 20), 0xA5, 10000);
    EXPECT_GE(block.GetResidentBytes(), 10000u);
    // With 4 KiB pages, 10000 bytes touch three or at most four pages, which gives the upper limit
    // of 4 * 4096 = 16384.
    EXPECT_LE(block.GetResidentBytes(), 16384u);
    const void* where = block.Data();
    block.Zero();
    EXPECT_EQ(block.Data(), where) << "the addresses stay";
    EXPECT_EQ(block.GetResidentBytes(), 0u);
    EXPECT_EQ(bytes[(1 << 20) + 9999], 0);
}

TEST(PageBlock, NoBytesIsNoBlockAndAnotherAllocationReplacesTheOld) {
    PageBlock block;
    EXPECT_TRUE(block.Allocate(0));
    EXPECT_EQ(block.Data(), nullptr);
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(block.GetResidentBytes(), 0u);
    block.Zero();
    ASSERT_TRUE(block.Allocate(100));
    static_cast<char*>(block.Data())[99] = 1;
    ASSERT_TRUE(block.Allocate(200));
    EXPECT_EQ(block.Size(), 200u);
    // The 1 written at index 99 of the old block must not show in its replacement.
    EXPECT_EQ(static_cast<char*>(block.Data())[99], 0);
    block.Free();
    EXPECT_EQ(block.Data(), nullptr);
}
