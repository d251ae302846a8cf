// What only the COM port does: speeds, draining stale input, exclusive
// use, the short set-up form.

#include "linkfixture.h"

#include "support/testenv.h"

#include <chrono>
#include <filesystem>

using drivepeer::Bytes;
namespace dp = drivepeer;

namespace {

class SerialLine : public LinkFixture, public ::testing::Test {
protected:
    void SetUp() override { StartLink(Link::Pty); }
};

TEST_F(SerialLine, OpensWithTheRequestedOrTheDefaultSpeed) {
    struct Case {
        int32_t requested;
        int32_t expected;
    };
    // 14400, 56000, 128000 and 256000 have no termios constant.
    const Case cases[] = {{14400, 14400}, {56000, 56000}, {128000, 128000}, {256000, 256000},
                          {38400, 38400}, {110, 110},     {4000, 9600},     {0, 9600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        // Each round ends with Offline, so the next Online opens the port again and applies the
        // new speed. Speeds that are not offered, such as 4000 and 0, become 9600.
        ASSERT_EQ(lib->SetCOMPort(kTestComPort, c.requested), 0);
        ASSERT_EQ(lib->Online(), 0);
        EXPECT_EQ(peer->LineSpeed(), c.expected);
        lib->Offline();
    }
}

TEST_F(SerialLine, OnlineDropsWhatWaitedInTheInput) {
    // Without draining, these bytes would run into the first answer.
    peer->Send(Bytes(100, 0x5A));
    GoOnline();
    unsigned char length = 0;
    unsigned char buffer[251];
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 0);
    // The seven bytes are the data format in table 0; leftover input would have spoiled the answer
    // or its length.
    EXPECT_EQ(length, 7);
}

TEST_F(SerialLine, UnmappedPortCannotBeOpened) {
    // Makes sure the number has no mapping. Setting the port still succeeds, and only opening it
    // fails.
    unsetenv("KESTRO_COM999");
    ASSERT_EQ(lib->SetCOMPort(999, 38400), 0);
    EXPECT_EQ(lib->Online(), 2);
}

TEST_F(SerialLine, PortIsUsedExclusively) {
    std::string dir = testenv::MakeTempDir();
    // A separate file gives a second library with its own state, as a second program would have.
    std::filesystem::copy_file(KESTRO_BIN_DIR "/Spf_QD.so", dir + "/Spf_QD.1.so");
    SpfLibrary second(dir + "/Spf_QD.1.so");
    ASSERT_TRUE(second.Complete());
    GoOnline();
    ASSERT_EQ(second.SetCOMPort(kTestComPort, 38400), 0);
    EXPECT_EQ(second.Online(), 2);
    lib->Offline();
    EXPECT_EQ(second.Online(), 0) << "free again once the first copy closed it";
}

TEST_F(SerialLine, OpenComPortUsesTheLongBusAddress) {
    // Sets port and address and goes online in one call. With 0 as second argument the line runs
    // at 19200, whereas SetCOMPort turns 0 into 9600.
    ASSERT_EQ(lib->OpenCOMport(kTestComPort, 0, 0x3C), 0);
    EXPECT_EQ(peer->LineSpeed(), 19200);
    auto requests = peer->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Code 3 announces four address bytes, the last of which is the 0x3C passed in.
    EXPECT_EQ(requests[0].addressCode, 3);
    EXPECT_EQ(requests[0].address, (Bytes{0xEC, 0x04, 0xFF, 0x3C}));
    unsigned char length = 0;
    unsigned char buffer[251];
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 0) << "the answer carries the same address";
    lib->CloseCOMport();
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 3);
}

TEST_F(SerialLine, SetComPortWaits1300MsForAnAnswer) {
    ASSERT_EQ(lib->SetCOMPort(kTestComPort, 38400), 0);
    ASSERT_EQ(lib->Online(), 0);
    // Silenced only after Online, so that the format read is still answered and the wait below
    // belongs to RD_Table alone.
    peer->Override(dp::Silence());
    unsigned char length = 0;
    unsigned char buffer[251];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lib->RD_Table(4, &length, buffer), 7);
    // Only the lower limit is checked, since a loaded machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1300));
}

}  // namespace
