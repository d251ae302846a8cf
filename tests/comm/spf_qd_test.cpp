#include "comm/spf_qd.h"

#include "comm/spfdatatypes.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

TEST(SpfBinding, WithoutTheLibraryEveryOperationAnswers112) {
    mvx::LibraryPool pool(wxFileName(testenv::MakeTempDir() + "/Spf_QD.so"));
    SPF::SPF_QD driver(pool);
    EXPECT_FALSE(driver.IsBound());
    uint8_t bytes[251] = {};
    uint8_t length = 0;
    char phrase[8] = "QUINTA";
    EXPECT_EQ(driver.SetCOMPort(1, 38400), 112);
    EXPECT_EQ(driver.SetCOMPortEx(1, 38400, 10), 112);
    EXPECT_EQ(driver.SetTCPPort(80, "127.0.0.1"), 112);
    EXPECT_EQ(driver.SetTCPPortEx(80, "127.0.0.1", 10), 112);
    EXPECT_EQ(driver.SetContrDataFormat(0), 112);
    EXPECT_EQ(driver.SetBusAdr(0, bytes), 112);
    EXPECT_EQ(driver.Online(), 112);
    driver.Offline();
    EXPECT_EQ(driver.Login(phrase), 112);
    EXPECT_EQ(driver.RD_Table(2, &length, bytes), 112);
    EXPECT_EQ(driver.WR_Table(2, 0, bytes), 112);
    EXPECT_EQ(driver.RD_Page(0, 0x7300, 1, bytes), 112);
    EXPECT_EQ(driver.WR_Page(0, 0x7300, 1, bytes), 112);
    EXPECT_EQ(driver.WR_RD_Table(90, 1, &length, bytes), 112);
}

TEST(SpfBinding, EachDriverTakesItsOwnCopyAndGivesItBack) {
    std::string dir = testenv::MakeTempDir();
    for (const char* name : {"Spf_QD.so", "Spf_QD.1.so", "Spf_QD.2.so"})
        std::filesystem::copy_file(KESTRO_BIN_DIR "/Spf_QD.so", dir + "/" + name);
    mvx::LibraryPool pool(wxFileName(dir + "/Spf_QD.so"));
    ASSERT_EQ(pool.GetCount(), 3u);
    std::vector<std::unique_ptr<SPF::SPF_QD>> drivers;
    for (int i = 0; i < 3; ++i) {
        drivers.push_back(std::make_unique<SPF::SPF_QD>(pool));
        EXPECT_TRUE(drivers.back()->IsBound());
        for (int slot = 0; slot < SPF::SPF_QD::SlotCount; ++slot)
            EXPECT_TRUE(drivers.back()->IsBound(SPF::SPF_QD::Slot(slot))) << slot;
    }
    EXPECT_EQ(pool.GetFreeCount(), 0u);
    SPF::SPF_QD fourth(pool);
    EXPECT_FALSE(fourth.IsBound());
    EXPECT_EQ(fourth.SetCOMPort(1, 38400), 112);
    // Copies do not share their link: a port set on one leaves the others
    // without one (14: no port set; 3: set but not online).
    uint8_t length = 0, bytes[251];
    EXPECT_EQ(drivers[0]->SetCOMPort(99, 38400), 0);
    EXPECT_EQ(drivers[0]->RD_Table(0, &length, bytes), 3);
    EXPECT_EQ(drivers[1]->RD_Table(0, &length, bytes), 14);
    drivers.erase(drivers.begin() + 1);
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    SPF::SPF_QD again(pool);
    EXPECT_TRUE(again.IsBound());
    EXPECT_EQ(pool.GetFreeCount(), 0u);
}

// A test program points the pool at the program folder whenever it needs
// the library, also after something else made the pool first.
TEST(SpfBinding, TheLibraryFileCanBeChangedWhileNoCopyIsInUse) {
    const wxFileName elsewhere(testenv::MakeTempDir() + "/Spf_QD.so");
    const wxFileName program(KESTRO_BIN_DIR "/Spf_QD.so");
    ASSERT_TRUE(SPF::SetLibraryFile(elsewhere));
    EXPECT_EQ(SPF::GetLibraryPool().GetCount(), 0u);
    EXPECT_FALSE(IsSpfDriverAvailable());
    ASSERT_TRUE(SPF::SetLibraryFile(program));
    const size_t copies = SPF::GetLibraryPool().GetCount();
    EXPECT_GE(copies, 5u);
    {
        SPF::SPF_QD held;
        ASSERT_TRUE(held.IsBound());
        // The copy in use stays where it was loaded from.
        EXPECT_FALSE(SPF::SetLibraryFile(elsewhere));
        EXPECT_EQ(SPF::GetFreeLibraryCopies(), copies - 1);
    }
    EXPECT_EQ(SPF::GetFreeLibraryCopies(), copies);
    EXPECT_TRUE(SPF::SetLibraryFile(elsewhere));
    EXPECT_EQ(SPF::GetFreeLibraryCopies(), 0u);
    EXPECT_TRUE(SPF::SetLibraryFile(program));
    EXPECT_EQ(SPF::GetFreeLibraryCopies(), copies);
}

// The library and four numbered copies: the five connections at once
// that the README promises, and the number the limit's box names.
TEST(SpfBinding, TheProgramFolderHoldsNumberedCopies) {
    SPF::SetLibraryFile(wxFileName(KESTRO_BIN_DIR "/Spf_QD.so"));
    EXPECT_EQ(SPF::GetLibraryPool().GetCount(), 5u);
    EXPECT_TRUE(IsSpfDriverAvailable());
}

}  // namespace
