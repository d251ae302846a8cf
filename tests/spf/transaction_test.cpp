// The transaction against a drive that answers, errs and misbehaves, over
// TCP loopback and over a pseudo-terminal.

#include "linkfixture.h"

#include <chrono>
#include <functional>

using drivepeer::Bytes;
using drivepeer::Handler;
namespace dp = drivepeer;

namespace {

constexpr uint16_t kTable = 88;
// Has to be defined before kCases, which copies it into expectedData during start-up; within one
// source file such objects are initialised in order of definition.
const Bytes kContent{0x10, 0x00, 0x20, 0x30};

struct Misbehaviour {
    const char* name;
    // A factory rather than a finished handler: each test run builds its own, so whatever a
    // handler remembers is not carried from the TCP run into the serial one.
    std::function<Handler()> make;
    int32_t timeoutMs;
    int32_t busLength;
    int expectedTcp;     // -1: not run over TCP
    int expectedSerial;  // -1: not run over the COM port
    Bytes expectedData;  // on success
    // False where the drive's late bytes would meet the next request: the
    // protocol cannot tell an old answer from a new one.
    bool followUp = true;
};

// Frames that arrive back to back are one receive on a socket but stay
// apart on a serial line, so cases that send two frames run on the line only.
const Misbehaviour kCases[] = {
    {"normal", [] { return dp::Answer(kContent); }, 5000, 0, 0, 0, kContent},
    {"silence", [] { return dp::Silence(); }, 100, 0, 7, 7, {}},
    {"wrong_checksum", [] { return dp::WrongChecksum(dp::Answer(kContent)); }, 5000, 0, 10, 10, {}},
    {"error_login_required", [] { return dp::ErrorAnswer(0x0B); }, 5000, 0, 40, 40, {}},
    // The wire example of an error answer with error byte 0x0B.
    {"error_wire_example", [] { return dp::Raw({0x02, 0x9F, 0x03, 0x0B, 0x56, 0x00}); }, 5000, 0, 40, 40, {}},
    {"error_unknown", [] { return dp::ErrorAnswer(0x0C); }, 5000, 0, 1, 1, {}},
    {"split_in_two", [] { return dp::SplitInTwo(dp::Answer(kContent), 400); }, 5000, 0, 9, 0, kContent, false},
    {"echo_first", [] { return dp::EchoFirst(dp::Answer(kContent)); }, 5000, 0, -1, 0, kContent},
    {"echo_only", [] { return dp::EchoFirst(dp::Silence()); }, 150, 0, 7, 7, {}},
    {"other_address_first", [] { return dp::OtherAddressFirst(dp::Answer(kContent)); }, 5000, 1, -1, 0, kContent},
    {"other_address_only", [] { return dp::ForOtherAddress(dp::Answer(kContent)); }, 150, 1, 7, 7, {}},
    {"address_code_for_no_address", [] { return dp::ForOtherAddress(dp::Answer(kContent)); }, 150, 0, 7, 7, {}},
    {"slow_in_time", [] { return dp::Slow(dp::Answer(kContent), 40); }, 5000, 0, 0, 0, kContent},
    {"slow_too_late", [] { return dp::Slow(dp::Answer(kContent), 500); }, 100, 0, 7, 7, {}, false},
    {"stray_zeros_first",
     [] { return dp::Sequence({dp::Raw({0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0x00}), dp::Answer(kContent)}); }, 5000,
     0, -1, 0, kContent},
    {"garbage_swallows_next_frame",
     [] { return dp::GarbageFirst(300, dp::Sequence({dp::Answer({0xEE}), dp::Answer(kContent)})); }, 5000, 0, -1, 0,
     kContent},
};

// SetUp only starts the link. Going online is left to the test body, because the time-out and the
// bus address length come from the case.
class Misbehaving : public LinkFixture, public ::testing::TestWithParam<std::tuple<Link, Misbehaviour>> {
protected:
    void SetUp() override { StartLink(std::get<0>(GetParam())); }
};

TEST_P(Misbehaving, TableReadGivesTheExpectedResult) {
    const auto& [link, c] = GetParam();
    int expected = link == Link::Tcp ? c.expectedTcp : c.expectedSerial;
    const unsigned char bus[4] = {0x05, 0, 0, 0};
    GoOnline(c.timeoutMs, c.busLength, bus);
    // Table 88 is registered under code 2 with the single index byte 0x58. The cast keeps one byte
    // only (300 would become 44), so kTable has to stay below 256.
    peer->On(kTable < 256 ? 2 : 6, {static_cast<uint8_t>(kTable)}, c.make());

    // 0xAA marks untouched memory. It differs from the expected length 4 and from the first
    // content byte 0x10, so a write on a failed request shows up below.
    unsigned char length = 0xAA;
    unsigned char buffer[251];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    EXPECT_EQ(lib->RD_Table(kTable, &length, buffer), expected);
    if (expected == 0) {
        // Stops the test on a wrong length, before that length is used to read from the buffer.
        ASSERT_EQ(length, c.expectedData.size());
        EXPECT_EQ(Bytes(buffer, buffer + length), c.expectedData);
    } else {
        EXPECT_EQ(length, 0xAA) << "a failed request leaves the caller's buffers alone";
        EXPECT_EQ(buffer[0], 0xAA);
    }
    // (Only with a time-out that a loaded machine keeps.)
    if (!c.followUp || c.timeoutMs < 5000) return;
    // The link stays open after every outcome: the next request runs.
    peer->Override(dp::Answer({0x42}));
    EXPECT_EQ(lib->RD_Table(1, &length, buffer), 0) << "after " << c.name;
}

// Pairs each link with the cases that have a result for it; -1 drops the pair. Of the sixteen
// cases four are not run over TCP, which gives 12 tests there and 16 on the pseudo-terminal.
std::vector<std::tuple<Link, Misbehaviour>> CasesFor(std::initializer_list<Link> links) {
    std::vector<std::tuple<Link, Misbehaviour>> all;
    for (Link link : links)
        for (const Misbehaviour& c : kCases)
            if ((link == Link::Tcp ? c.expectedTcp : c.expectedSerial) >= 0) all.emplace_back(link, c);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, Misbehaving, ::testing::ValuesIn(CasesFor({Link::Tcp, Link::Pty})),
                         [](const auto& info) {
                             // The case name becomes part of the test name, so it must be unique
                             // in the table and hold only letters, digits and underscores.
                             return std::string(LinkName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

TEST_P(OverLink, EveryDeviceErrorByteMapsToItsResult) {
    GoOnline();
    for (int b = 0; b < 256; ++b) {
        peer->Override(dp::ErrorAnswer(static_cast<uint8_t>(b)));
        unsigned char length = 0;
        unsigned char buffer[251] = {};
        // Bytes 0x01 to 0x0B give 30 to 40 and 0x81 to 0x89 give 41 to 49; other non-zero bytes
        // give 1. So 0x0B is 29 + 11 = 40, 0x0C is 1, and 0x89 is 41 + 137 - 129 = 49.
        int expected = b == 0 ? 0 : (b <= 0x0B ? 29 + b : (b >= 0x81 && b <= 0x89 ? 41 + b - 0x81 : 1));
        ASSERT_EQ(lib->RD_Table(5, &length, buffer), expected) << "error byte " << b;
        if (b == 0) {
            // No error: the error answer comes back as a normal answer.
            EXPECT_EQ(length, 2);
            EXPECT_EQ(buffer[0], 0);
            EXPECT_EQ(buffer[1], 0);
        }
    }
}

TEST_P(OverLink, LongestAnswerArrivesWhole) {
    Bytes content(251);
    // Every third byte is zero and the others equal their position (0, 1, 2, 0, 4, 5, 0), so zeros
    // are spread through the whole answer and a lost or shifted byte breaks the comparison.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : i);
    peer->WithState([&](dp::DriveState& s) { s.tables[300] = content; });
    GoOnline();
    unsigned char length = 0;
    unsigned char buffer[251];
    ASSERT_EQ(lib->RD_Table(300, &length, buffer), 0);
    ASSERT_EQ(length, 251);
    EXPECT_EQ(Bytes(buffer, buffer + 251), content);
}

TEST_P(OverLink, DataBytesMustFitBesideTheBusAddress) {
    struct Case {
        int32_t busLength;
        size_t tableBytes;  // after the one-byte index
        int expected;
    };
    // Address bytes, the index byte and the table bytes may come to 251 together: 4 + 1 + 246
    // passes, 4 + 1 + 247 = 252 is refused with 6. Each pair sits on both sides of that limit.
    const Case cases[] = {{0, 250, 0}, {0, 251, 6}, {1, 249, 0}, {1, 250, 6}, {4, 246, 0}, {4, 247, 6}};
    const unsigned char bus[4] = {1, 2, 3, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.busLength << " address bytes, " << c.tableBytes + 1 << " data bytes");
        GoOnline(5000, c.busLength, bus);
        Bytes data(c.tableBytes, 0x33);
        EXPECT_EQ(lib->WR_Table(7, static_cast<unsigned char>(data.size()), data.data()), c.expected);
        // A refused write must not reach the drive at all. The count is per case, so this relies
        // on GoOnline starting it afresh in each round.
        EXPECT_EQ(RequestCount(), c.expected == 0 ? 1u : 0u);
    }
}

TEST_P(OverLink, NoAnswerTimesOutAfterTheAnswerTimeOut) {
    GoOnline(1000);
    peer->Override(dp::Silence());
    auto start = std::chrono::steady_clock::now();
    unsigned char length = 0;
    unsigned char buffer[251];
    EXPECT_EQ(lib->RD_Table(3, &length, buffer), 7);
    // Only the lower bound is checked: a busy machine may return late, but returning before the
    // 1000 ms are over is wrong on any machine.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The link stayed open: no open on demand after a port was set.
    peer->Override(nullptr);
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 0);
}

TEST_P(OverLink, SetBusAddressWithAutomaticFormatClosesTheLink) {
    GoOnline();
    const unsigned char bus[4] = {0x05, 0, 0, 0};
    ASSERT_EQ(lib->SetBusAdr(1, bus), 0);
    unsigned char length = 0;
    unsigned char buffer[251];
    // Result 3 is what a request gets while the link is closed; here SetBusAdr closed it, so
    // Online has to come before the next read.
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 3);
    ASSERT_EQ(lib->Online(), 0);
    // Online asked the newly addressed drive for its data format.
    auto requests = peer->Requests();
    // Exactly one request also shows that the refused read above sent nothing. The check must stop
    // the test, since the next line reads the first element.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].wire, (Bytes{0x03, 0x22, 0x05, 0x02, 0xD9, 0x00}));
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 0);
    EXPECT_EQ(length, 7);
}

TEST_P(OverLink, FixedDataFormatKeepsTheLinkAndSkipsTheFormatRead) {
    // Sets the port without going online, because the format has to be fixed before Online for the
    // format read to be skipped. The refused value 3 does not prevent the valid one after it.
    SetPort(5000);
    EXPECT_EQ(lib->SetContrDataFormat(3), 8);
    EXPECT_EQ(lib->SetContrDataFormat(2), 0);
    ASSERT_EQ(lib->Online(), 0);
    EXPECT_EQ(RequestCount(), 0u);
    const unsigned char bus[4] = {0x07, 0, 0, 0};
    ASSERT_EQ(lib->SetBusAdr(1, bus), 0);
    unsigned char length = 0;
    unsigned char buffer[251];
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 0);
    ASSERT_EQ(RequestCount(), 1u);
    // The read succeeded without a second Online and already carries the new address. Only the
    // first of the four bytes is sent, as SetBusAdr was given length 1.
    EXPECT_EQ(peer->Requests()[0].address, Bytes{0x07});
}

TEST_P(OverLink, OfflineClosesAndOnlineReopens) {
    GoOnline();
    lib->Offline();
    unsigned char length = 0;
    unsigned char buffer[251];
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 3);
    // Online alone is enough to reopen: the port is not set again after Offline.
    ASSERT_EQ(lib->Online(), 0);
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 0);
}

// Runs the seven OverLink tests above once per link, fourteen in all; a new one written with
// TEST_P(OverLink, ...) joins both links without further registration.
INSTANTIATE_TEST_SUITE_P(Links, OverLink, ::testing::Values(Link::Tcp, Link::Pty),
                         [](const auto& info) { return std::string(LinkName(info.param)); });

}  // namespace
