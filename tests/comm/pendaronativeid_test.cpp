#include "comm/pendaronativeid.h"

#include <gtest/gtest.h>

namespace {

TEST(PendaroNativeId, ParametersReachFurtherThanOtherGroups) {
    EXPECT_EQ(Pendaro::MakeNativeId(2, 0), 0x20000u);
    EXPECT_EQ(Pendaro::MakeNativeId(2, 3999), 0x20F9Fu);
    EXPECT_EQ(Pendaro::MakeNativeId(2, 4000), 0u);
    EXPECT_EQ(Pendaro::MakeNativeId(6, 4000), 0x60FA0u);
    EXPECT_EQ(Pendaro::MakeNativeId(14, 1024), 0xE0400u);
}

}  // namespace
