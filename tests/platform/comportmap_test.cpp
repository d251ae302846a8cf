/*
 * Checks how serial devices become numbered COM ports, using a temporary folder tree in place of
 * the real device and system folders. The fixture fills the tree with usable, placeholder and
 * misnamed entries; the tests list it, then lay environment variables over the result. Those
 * variables belong to the whole process, so each test has to end without them.
 */
#include "platform/comportmap.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class ComPortMap : public ::testing::Test {
protected:
    void SetUp() override {
        root = testenv::MakeTempDir();
        dev = root + "/dev";
        sys = root + "/sys";
        std::filesystem::create_directories(dev);
        // Created out of order on purpose. The last four names lack a decimal index or a listed
        // kind and must not appear.
        for (const char* name : {"ttyS1", "ttyS0", "ttyS10", "ttyUSB10", "ttyUSB2", "ttyACM0", "rfcomm0", "ttyS",
                                 "ttyUSBx", "tty1", "ptmx"})
            testenv::WriteFileBytes(dev + "/" + name, "");
        // ttyS0 and ttyS10 have a UART behind them, ttyS1 is a placeholder line
        for (auto [name, type] : {std::pair{"ttyS0", "4\n"}, {"ttyS1", "0\n"}, {"ttyS10", "14\n"}}) {
            std::filesystem::create_directories(sys + "/" + name);
            testenv::WriteFileBytes(sys + "/" + name + "/type", type);
        }
    }
    void TearDown() override {
        unsetenv("KESTRO_COM2");
        unsetenv("KESTRO_COM9");
        unsetenv("KESTRO_COM07");
    }
    std::string root, dev, sys;
};

TEST_F(ComPortMap, NumbersRealDevicesByKindThenIndex) {
    auto ports = comportmap::ListPortsUnder(dev, sys);
    // Indexes sort as numbers, so ttyUSB2 comes before ttyUSB10, and the skipped ttyS1 leaves no
    // gap in the numbering.
    std::vector<std::string> expected = {"ttyS0", "ttyS10", "ttyUSB2", "ttyUSB10", "ttyACM0", "rfcomm0"};
    ASSERT_EQ(ports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ports[i].number, i + 1);
        EXPECT_EQ(ports[i].path, dev + "/" + expected[i]);
    }
}

TEST_F(ComPortMap, EnvironmentOverridesAndExtendsNumbers) {
    setenv("KESTRO_COM2", "/dev/pts/3", 1);
    setenv("KESTRO_COM9", "/tmp/x", 1);
    setenv("KESTRO_COM07", "/tmp/ignored", 1);  // not the spelling of COM7
    auto ports = comportmap::ListPortsUnder(dev, sys);
    // Six devices plus the new COM9 make seven. COM2 replaces the path of ttyS10 in place, so
    // ttyUSB2 stays third.
    ASSERT_EQ(ports.size(), 7u);
    EXPECT_EQ(ports[1].number, 2u);
    EXPECT_EQ(ports[1].path, "/dev/pts/3");
    EXPECT_EQ(ports[2].path, dev + "/ttyUSB2");
    EXPECT_EQ(ports.back().number, 9u);
    EXPECT_EQ(ports.back().path, "/tmp/x");
    EXPECT_EQ(comportmap::DevicePath(9), "/tmp/x");
}

TEST_F(ComPortMap, UnknownNumbersHaveNoPath) {
    EXPECT_EQ(comportmap::DevicePath(0), "");
    EXPECT_EQ(comportmap::DevicePath(60000), "");
    EXPECT_TRUE(comportmap::ListPortsUnder(root + "/missing", sys).empty());
}

TEST(ComPortName, IsComAndDecimalNumber) { EXPECT_EQ(comportmap::PortName(12), "COM12"); }

}  // namespace
