/*
 * Runs SPF::Connection with the driver library against a scripted drive peer reached by its IP
 * address. The fixture starts the peer, a test installs a drive description and opens the
 * connection, then changes how the peer answers and watches the results and the connection's
 * flags. The peer records the requests it receives, so tests can also tell what was sent, such as
 * how often the connection logged in or identified the drive. The drive has to be installed before
 * the connection is opened, because connecting already logs in and reads tables.
 */
#include "comm/spfconnection.h"

#include "comm/spf_qd.h"
#include "comm/passphrase.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnumbers.h"
#include "peerfixture.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using drivepeer::Bytes;
using drivepeer::DriveDescription;
using drivepeer::Request;

// Command numbers as the peer sees them in a request, used to pick requests from its record and to
// script answers.
constexpr uint8_t kReadTable = 2;
constexpr uint8_t kWriteTable = 3;

// Members are destroyed in reverse order, so the connection goes first and can still reach its
// peer while it closes.
class SpfConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection member already exists at this point. It takes its library copy when it
        // opens, so choosing the library here is early enough.
        commtest::UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
    }
    // Dereferences the peer, so it may be called only once SetUp has started one.
    void Install(const DriveDescription& drive) { drivepeer::InstallDrive(*peer, drive); }
    wxString PortText() const { return wxString(L"tcp.spf:COM1?") + address; }
    int32_t OpenConnection() { return connection.Open(DevicePort::FromString(PortText())); }
    // Requests of a command whose data begin with the table index.
    size_t CountTableRequests(uint8_t command, uint8_t table) const {
        size_t n = 0;
        for (const Request& r : peer->Requests())
            if (r.command == command && !r.data.empty() && r.data[0] == table)
                ++n;
        return n;
    }
    // A log-in is a write to table 0, so counting those writes counts the log-ins, refused ones
    // included.
    size_t CountLogins() const { return CountTableRequests(kWriteTable, 0); }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    SPF::Connection connection;
};

// A board and firmware version, given as BCD bytes, and the extra tables that the connect is
// expected to read for them.
struct BoardCase {
    const char* name;
    uint8_t boardType;
    uint8_t major, minor;
    bool readsApplBoardType;
    bool readsCapabilities;
};

class SpfConnectionBoard : public SpfConnectionTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(SpfConnectionBoard, ConnectsLogsInAndIdentifies) {
    const BoardCase& c = GetParam();
    // The description supplies the rest of the drive; board type and version are then overwritten
    // by the case, so board 3 runs on the smallest drive's data.
    DriveDescription drive = c.boardType == 2 ? drivepeer::TwoProcessorDrive() : drivepeer::SmallestDrive();
    drive.boardType = c.boardType;
    drive.firmwareMajor = c.major;
    drive.firmwareMinor = c.minor;
    Install(drive);
    ASSERT_EQ(OpenConnection(), 0);
    EXPECT_TRUE(connection.connected);
    EXPECT_EQ(CountLogins(), 1u);
    EXPECT_EQ(connection.GetBoardType(), c.boardType);
    // The version bytes are joined with the major one on top: 0x02 and 0x10 give 0x0210.
    EXPECT_EQ(connection.GetFirmwareVersion(), SPF::VersionFromBcd(uint16_t(c.major << 8 | c.minor)));
    EXPECT_STREQ(connection.GetDeviceName(), drive.name.c_str());
    EXPECT_EQ(SPF::FormatSerialNumber(connection.GetIdentification()), L"ABCDE12345678");
    EXPECT_EQ(CountTableRequests(kReadTable, 179), c.readsApplBoardType ? 1u : 0u);
    // Without the read the type stays 0; a value left from elsewhere would show here.
    EXPECT_EQ(connection.GetApplBoardType(), c.readsApplBoardType ? drive.applBoardType : 0u);
    EXPECT_EQ(CountTableRequests(kReadTable, 199), c.readsCapabilities ? 1u : 0u);
    const auto& caps = connection.GetCapabilities();
    // If table 199 is not read, the bits stay clear. This differs from a read that was tried and
    // refused, which leaves all of them set.
    EXPECT_EQ(caps[0].Test(2), c.readsCapabilities);
    EXPECT_EQ(caps[1].Test(0), c.readsCapabilities);
    EXPECT_EQ(caps[2].Test(15), c.readsCapabilities);
    EXPECT_FALSE(caps[0].Test(1));
}

// For board 1 the step from 3.04 to 3.05 decides whether table 179 is read. Boards 2 and 3 read
// both tables, even with versions 3.04 and 2.10.
const BoardCase kBoards[] = {
    {"McPc_3_04", 1, 0x03, 0x04, false, false},   {"McPc255_3_04", 255, 0x03, 0x04, false, false},
    {"McPc_3_05", 1, 0x03, 0x05, true, false},    {"Mp_3_04", 2, 0x03, 0x04, true, true},
    {"Mpm_2_10", 3, 0x02, 0x10, true, true},
};
// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Boards, SpfConnectionBoard, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

TEST_F(SpfConnectionTest, WrongPassPhraseIsRefused) {
    Install(drivepeer::SmallestDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.passPhrase = "OTHER"; });
    EXPECT_EQ(OpenConnection(), SPF::ErrInvalidLogin);
    EXPECT_FALSE(connection.connected);
    // The connect stops at the refused log-in: the identification in table 2 is never asked for.
    EXPECT_EQ(CountTableRequests(kReadTable, 2), 0u);
}

TEST_F(SpfConnectionTest, PassPhraseComesFromTheConfiguration) {
    Install(drivepeer::SmallestDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.passPhrase = "MINE"; });
    auto* config = new wxFileConfig(L"kestro-test", wxEmptyString, wxEmptyString, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE);
    // Set returns the former configuration object and leaves it to the caller, hence the delete.
    // The new one belongs to wxWidgets until the last line of the test takes it back in the same
    // way.
    delete wxConfigBase::Set(config);
    config->Write(SPF::kPassPhraseKey, L"MINE");
    // The connection was made before the key was written, so it has to be told to fetch the phrase
    // again.
    connection.ResetPassPhrase();
    // EXPECT, not ASSERT: a failure here must still reach the line that removes the test's
    // configuration.
    EXPECT_EQ(OpenConnection(), 0);
    delete wxConfigBase::Set(nullptr);
}

TEST_F(SpfConnectionTest, WriteIsRepeatedOnceAfterAFreshLogin) {
    Install(drivepeer::SmallestDrive());
    ASSERT_EQ(OpenConnection(), 0);
    peer->WithState([](drivepeer::DriveState& s) {
        s.loginRequired = true;
        s.loggedIn = false;  // the drive forgot the log-in
    });
    SPF::DataBuffer buffer;
    buffer.length = 2;
    buffer.data[0] = 0x11;
    buffer.data[1] = 0x22;
    size_t loginsBefore = CountLogins();
    // The caller sees a plain success. Underneath, the first write is refused, the connection logs
    // in and sends the same write again, which makes one more log-in and two writes of table 20.
    EXPECT_EQ(connection.WriteTable(20, buffer), 0);
    EXPECT_EQ(CountLogins(), loginsBefore + 1);
    EXPECT_EQ(CountTableRequests(kWriteTable, 20), 2u);

    // A drive that keeps asking gets one log-in and one repeat, no more.
    peer->On(kWriteTable, {21}, drivepeer::ErrorAnswer(0x0B));
    loginsBefore = CountLogins();
    // The scripted 0x0B of the drive reaches the caller as ErrLoginRequired once the single repeat
    // has failed too.
    EXPECT_EQ(connection.WriteTable(21, buffer), SPF::ErrLoginRequired);
    EXPECT_EQ(CountLogins(), loginsBefore + 1);
    EXPECT_EQ(CountTableRequests(kWriteTable, 21), 2u);

    // A read answering 40 is returned as it is.
    peer->On(kReadTable, {22}, drivepeer::ErrorAnswer(0x0B));
    loginsBefore = CountLogins();
    EXPECT_EQ(connection.ReadTable(22, buffer), SPF::ErrLoginRequired);
    EXPECT_EQ(CountLogins(), loginsBefore);
    // Being asked for a log-in is an answer, so the link counts as alive.
    EXPECT_TRUE(connection.connected);
}

TEST_F(SpfConnectionTest, LostLinkClosesAndTheNextRequestReconnects) {
    Install(drivepeer::SmallestDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.tables[5] = {1, 2, 3}; });
    ASSERT_EQ(OpenConnection(), 0);
    // Replaces the answers to all requests, not just to one table, until it is taken back with
    // nullptr.
    peer->Override(drivepeer::Silence());
    SPF::DataBuffer buffer;
    EXPECT_EQ(connection.ReadTable(5, buffer), SPF::ErrNoAnswer);
    EXPECT_FALSE(connection.connected);
    EXPECT_TRUE(connection.stateChanged);
    peer->Override(nullptr);
    size_t identificationsBefore = CountTableRequests(kReadTable, 2);
    // The read itself opens the link again, logs in and identifies the drive before it asks for
    // table 5. The single extra read of table 2 below proves the identification.
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_TRUE(connection.connected);
    EXPECT_TRUE(connection.stateChanged);
    EXPECT_EQ(CountTableRequests(kReadTable, 2), identificationsBefore + 1);
    EXPECT_EQ(buffer.length, 3);
    EXPECT_EQ(buffer.data[2], 3);
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    // The flag describes the latest request: it was set by the loss and by the reconnect, and an
    // ordinary read clears it.
    EXPECT_FALSE(connection.stateChanged);
}

TEST_F(SpfConnectionTest, DroppedLineIsALostLinkAndTheNextRequestReconnects) {
    Install(drivepeer::SmallestDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.tables[5] = {1, 2, 3}; });
    // The second read of table 5 pulls the cable; the drive is there again
    // for the next connect.
    peer->On(kReadTable, {5}, drivepeer::OnceAt(2, drivepeer::DropLink(), drivepeer::Answer({4, 5, 6})));
    ASSERT_EQ(OpenConnection(), 0);
    SPF::DataBuffer buffer;
    // The scripted answer takes the place of the table set above, which is why 4, 5, 6 is expected
    // at the end and not 1, 2, 3.
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    // Which error a dropped line gives is left open; what counts is that the read fails and the
    // connection closes.
    EXPECT_NE(connection.ReadTable(5, buffer), 0);
    EXPECT_FALSE(connection.connected);
    EXPECT_TRUE(connection.stateChanged);
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_TRUE(connection.connected);
    EXPECT_EQ(buffer.data[0], 4);
    // One log-in from the first connect and one from the reconnect.
    EXPECT_EQ(CountLogins(), 2u);
}

struct OutageCase {
    const char* name;
    drivepeer::Outage kind;
    int durationMs;  // -1: until the test ends the outage
};

// Two fixtures with the same parameter type, so that each kind of outage can be given to its own
// test.
class SpfConnectionOutage : public SpfConnectionTest, public ::testing::WithParamInterface<OutageCase> {};
class SpfConnectionGarbled : public SpfConnectionTest, public ::testing::WithParamInterface<OutageCase> {};

// The drive answers its first requests, is lost (no answer, no new
// connect) and then comes back: the connection fails while it is gone and
// reconnects once it answers again.
TEST_P(SpfConnectionOutage, DriveLostAfterItsRequestsAndBackAgain) {
    const OutageCase& c = GetParam();
    Install(drivepeer::SmallestDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.tables[5] = {1, 2, 3}; });
    ASSERT_EQ(OpenConnection(), 0);
    // Scheduled after the connect, so the two requests still answered are the next two reads and
    // not part of the log-in.
    peer->ScheduleOutage(c.kind, 2, c.durationMs);
    SPF::DataBuffer buffer;
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_NE(connection.ReadTable(5, buffer), 0);
    EXPECT_FALSE(connection.connected);
    if (c.durationMs < 0) {
        // Lost for good: reconnecting reaches nobody either.
        EXPECT_TRUE(peer->InOutage());
        EXPECT_NE(connection.ReadTable(5, buffer), 0);
        EXPECT_FALSE(connection.connected);
        peer->EndOutage();
    } else {
        // The wait is bounded so that a peer which never comes back fails the test instead of
        // hanging it. If the failed read already took longer than the 300 ms, the loop does not
        // run at all.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (peer->InOutage() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(peer->InOutage());
    }
    // No explicit open is needed: the next request finds the link closed and reconnects first.
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_TRUE(connection.connected);
    EXPECT_EQ(buffer.length, 3);
}

const OutageCase kOutages[] = {
    {"SilentUntilBack", drivepeer::Outage::Silent, -1},
    {"SilentForAWhile", drivepeer::Outage::Silent, 300},
    {"DroppedUntilBack", drivepeer::Outage::DroppedLine, -1},
    {"DroppedForAWhile", drivepeer::Outage::DroppedLine, 300},
};
INSTANTIATE_TEST_SUITE_P(Outages, SpfConnectionOutage, ::testing::ValuesIn(kOutages),
                         [](const ::testing::TestParamInfo<OutageCase>& info) { return std::string(info.param.name); });

// A drive that goes on answering, but nothing that decodes: a bad answer
// now and then loses no link, only answers of that kind for the limit do,
// with the reason kept; the drive answering well again reconnects.
TEST_P(SpfConnectionGarbled, OnlyInvalidAnswersForTheLimitLoseTheLink) {
    Install(drivepeer::SmallestDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.tables[5] = {1, 2, 3}; });
    ASSERT_EQ(OpenConnection(), 0);
    // A count of 0 starts the outage with the very next request.
    peer->ScheduleOutage(GetParam().kind, 0);
    SPF::DataBuffer buffer;
    const auto start = std::chrono::steady_clock::now();
    int32_t result = connection.ReadTable(5, buffer);
    // Which of the two errors comes depends on the kind of damage, so either is accepted.
    EXPECT_TRUE(result == SPF::ErrChecksum || result == SPF::ErrMalformedAnswer) << result;
    EXPECT_TRUE(connection.connected) << "one bad answer lost the link";
    // Well inside the limit the drive answers again: the time starts anew.
    peer->EndOutage();
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    peer->ScheduleOutage(GetParam().kind, 0);
    // Taken before the first bad answer of the second run. If the good read had not restarted the
    // time, the link would be lost sooner than the limit after this point and the check of
    // lostAfter would fail.
    const auto bad = std::chrono::steady_clock::now();
    while (connection.connected && std::chrono::steady_clock::now() - bad < std::chrono::seconds(10)) {
        result = connection.ReadTable(5, buffer);
        // Spaces the reads out. The pause also runs after the read that lost the link, so
        // lostAfter can be about 50 ms too long but not too short.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto lostAfter = std::chrono::steady_clock::now() - bad;
    EXPECT_FALSE(connection.connected) << "still connected after 10 s of invalid answers";
    EXPECT_TRUE(connection.stateChanged);
    EXPECT_GE(lostAfter, std::chrono::milliseconds(SPF::Connection::kInvalidAnswersLimitMs));
    // The reason kept is the error of the read that ended the link, which is the last result of
    // the loop.
    EXPECT_EQ(connection.GetLossReason(), result);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Reconnecting meets the same answers.
    EXPECT_NE(connection.ReadTable(5, buffer), 0);
    EXPECT_FALSE(connection.connected);
    peer->EndOutage();
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_TRUE(connection.connected);
    // A successful reconnect clears the reason, so a value other than 0 belongs to a link that is
    // still lost.
    EXPECT_EQ(connection.GetLossReason(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, SpfConnectionGarbled,
                         ::testing::Values(OutageCase{"WrongChecksums", drivepeer::Outage::Garbled, -1},
                                           OutageCase{"CutShort", drivepeer::Outage::Truncated, -1}),
                         [](const ::testing::TestParamInfo<OutageCase>& info) { return std::string(info.param.name); });

TEST_F(SpfConnectionTest, LinkLostInsideTheConnectFailsIt) {
    Install(drivepeer::SmallestDrive());
    peer->On(kReadTable, {90}, drivepeer::Silence());  // the name record never comes
    // A drive that falls silent halfway through the identification fails the whole connect; the
    // successful log-in before it does not leave the connection open.
    EXPECT_EQ(OpenConnection(), SPF::ErrNoAnswer);
    EXPECT_FALSE(connection.connected);
}

TEST_F(SpfConnectionTest, TwoProcessorDriveLostInTheCapabilitiesEndsTheConnect) {
    Install(drivepeer::TwoProcessorDrive());
    peer->On(kReadTable, {199}, drivepeer::Silence());
    EXPECT_EQ(OpenConnection(), SPF::ErrNoAnswer);
    EXPECT_FALSE(connection.connected);
    EXPECT_EQ(CountTableRequests(kReadTable, 199), 1u);  // no connect from within the connect
    EXPECT_EQ(CountLogins(), 1u);
}

TEST_F(SpfConnectionTest, FailingCapabilityReadLeavesAllBitsSet) {
    Install(drivepeer::TwoProcessorDrive());
    // An error answer, unlike silence, is no lost link: the connect goes on.
    peer->On(kReadTable, {199}, drivepeer::ErrorAnswer(0x01));
    ASSERT_EQ(OpenConnection(), 0);
    // When the drive refuses to tell its capabilities, none is ruled out. The check looks at bits
    // 0 and 199 of every set.
    for (const auto& set : connection.GetCapabilities())
        EXPECT_TRUE(set.Test(199) && set.Test(0));
}

TEST_F(SpfConnectionTest, TwoProcessorDriveSwitchesBusAddresses) {
    Install(drivepeer::TwoProcessorDrive());
    peer->WithState([](drivepeer::DriveState& s) { s.tables[5] = {9}; });
    ASSERT_EQ(OpenConnection(), 0);
    // Drops the requests of the connect, so that just the three reads below are examined.
    peer->ClearRequests();
    SPF::DataBuffer buffer;
    connection.SetBusAddressIndex(0);
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    connection.SetBusAddressIndex(1);
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    EXPECT_EQ(connection.ReadTable(5, buffer), 0);
    std::vector<Bytes> addresses;
    // Reads of table 5 carry that one byte as data, so any other request sent in between is passed
    // over.
    for (const Request& r : peer->Requests())
        if (r.command == kReadTable && r.data.size() == 1 && r.data[0] == 5)
            addresses.push_back(r.address);
    // Index 0 stands for bus address 1 and index 1 for address 2. The third read sets no index and
    // still goes to 2: the choice lasts until it is changed.
    EXPECT_EQ(addresses, (std::vector<Bytes>{{1}, {2}, {2}}));
    EXPECT_EQ(connection.GetCurrentBusAddress(), 2);
}

TEST_F(SpfConnectionTest, SingleProcessorDriveNeverAddresses) {
    Install(drivepeer::SmallestDrive());
    ASSERT_EQ(OpenConnection(), 0);
    SPF::DataBuffer buffer;
    // Index 1 would mean address 2 on a drive with two processors; here it must have no effect.
    // The record still includes the connect, so its requests are checked too.
    connection.SetBusAddressIndex(1);
    connection.ReadTable(2, buffer);
    for (const Request& r : peer->Requests())
        EXPECT_TRUE(r.address.empty());
}

TEST_F(SpfConnectionTest, WithoutIdentificationOnlyLogsIn) {
    Install(drivepeer::SmallestDrive());
    // Has to be set before the open, which is where it is looked at.
    connection.identifyOnConnect = false;
    ASSERT_EQ(OpenConnection(), 0);
    EXPECT_EQ(CountLogins(), 1u);
    EXPECT_EQ(CountTableRequests(kReadTable, 2), 0u);
    EXPECT_EQ(connection.OpenPort(), 0);  // already open: nothing sent
    EXPECT_EQ(CountLogins(), 1u);
}

TEST_F(SpfConnectionTest, AnswerLargerThanTheBufferIsRefused) {
    Install(drivepeer::SmallestDrive());
    // One byte more than the buffer takes: 251 is refused and 250 below is accepted.
    peer->WithState([](drivepeer::DriveState& s) { s.tables[6] = Bytes(251, 0xAB); });
    ASSERT_EQ(OpenConnection(), 0);
    SPF::DataBuffer buffer;
    buffer.Fill(0x11);
    EXPECT_EQ(connection.ReadTable(6, buffer), SPF::ErrMalformedAnswer);
    EXPECT_EQ(buffer.length, 0);
    // The last byte of the buffer still has the filler, so the refused answer was not copied in
    // part. The length of 0 keeps a caller from using old bytes.
    EXPECT_EQ(buffer.data[249], 0x11);
    peer->WithState([](drivepeer::DriveState& s) { s.tables[6] = Bytes(250, 0xAB); });
    EXPECT_EQ(connection.ReadTable(6, buffer), 0);
    EXPECT_EQ(buffer.length, 250);
}

TEST_F(SpfConnectionTest, RebootCommandClosesOnlyWhenAccepted) {
    Install(drivepeer::SmallestDrive());
    ASSERT_EQ(OpenConnection(), 0);
    // The script matches on the table and the command byte together, so other writes to table 3
    // are unaffected.
    peer->On(kWriteTable, {3, 0x80}, drivepeer::ErrorAnswer(0x01));
    EXPECT_EQ(connection.SendDeviceCommand(0x80), SPF::ErrAddressNotAccessible);
    EXPECT_TRUE(connection.connected);
    peer->On(kWriteTable, {3, 0x80}, drivepeer::Answer({}));
    EXPECT_EQ(connection.SendDeviceCommand(0x80), 0);
    // An accepted restart means that the drive is about to go away, so the connection closes at
    // once instead of waiting for a request to fail.
    EXPECT_FALSE(connection.connected);
}

TEST_F(SpfConnectionTest, FlashPageWriteIsVerified) {
    Install(drivepeer::SmallestDrive());
    ASSERT_EQ(OpenConnection(), 0);
    SPF::DataBuffer page;
    page.length = 8;
    for (int i = 0; i < 8; ++i)
        page.data[i] = uint8_t(i + 1);
    EXPECT_EQ(connection.WriteAndVerifyPage(0x7300, page, true), 0);
    // From here the drive reads back zeros where 1 to 8 were written. The address 0x7300 fits in
    // two bytes, so this is the read command that the verification uses.
    peer->On(0 | 4, {}, drivepeer::Answer(Bytes(8, 0)));  // read-back of two-byte addresses differs
    EXPECT_EQ(connection.WriteAndVerifyPage(0x7300, page, true), SPF::ErrMalformedAnswer);
    // With the last argument false the same write succeeds against the same wrong read-back, so no
    // comparison is made.
    EXPECT_EQ(connection.WriteAndVerifyPage(0x7300, page, false), 0);
}

// A flash record carries up to 240 bytes, more than one page request
// moves: it goes out in pieces, each read back, and lands whole.
TEST_F(SpfConnectionTest, FlashRecordLongerThanOnePageIsWrittenInPieces) {
    Install(drivepeer::SmallestDrive());
    ASSERT_EQ(OpenConnection(), 0);
    SPF::DataBuffer record;
    record.length = 240;
    // Truncated to a byte, the pattern has no repeats within 240 bytes, so a piece stored at the
    // wrong place would show.
    for (int i = 0; i < 240; ++i)
        record.data[i] = uint8_t(i * 3 + 1);
    EXPECT_EQ(connection.WriteAndVerifyPage(0x12340, record, true), 0);
    peer->WithState([&](drivepeer::DriveState& s) {
        // The peer's memory is keyed by the area in the upper 32 bits and the address in the lower
        // ones, so equal addresses in different areas do not collide.
        for (uint32_t i = 0; i < 240; ++i)
            EXPECT_EQ(s.memory[(uint64_t(SPF::Page::kAreaFlash) << 32) | (0x12340 + i)], record.data[i]) << i;
    });
    // A piece that reads back wrong stops the record there.
    peer->On(0 | 8, {}, drivepeer::OnceAt(3, drivepeer::Answer(Bytes(64, 0)), [](const drivepeer::Request& r,
                                                                                    drivepeer::DriveState& s) {
        // The low six bits of the last request byte hold the count less one: 63 asks for 64 bytes,
        // 47 for 48. A record of 240 bytes is 3 * 64 + 48, so the scripted third read is not yet
        // the last piece.
        Bytes data(r.data.back() % 64 + 1);
        // Three address bytes, highest first: 01 23 40 gives 0x12340. This address does not fit in
        // two bytes, hence the other read command than in the test above.
        uint32_t address = r.data[0] << 16 | r.data[1] << 8 | r.data[2];
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = s.memory[(uint64_t(SPF::Page::kAreaFlash) << 32) | (address + i)];
        return drivepeer::Reply{{drivepeer::AnswerTo(r, r.command, data), 0}};
    }));
    EXPECT_EQ(connection.WriteAndVerifyPage(0x12340, record, true), SPF::ErrMalformedAnswer);
}

TEST_F(SpfConnectionTest, TwoConnectionsUseTwoLibraryCopies) {
    Install(drivepeer::SmallestDrive());
    // Declared before the second connection, so it outlives it.
    std::unique_ptr<drivepeer::Peer> second;
    std::string secondAddress;
    START_PEER_OR_SKIP(second, secondAddress);
    drivepeer::InstallDrive(*second, drivepeer::TwoProcessorDrive());
    // Counted while neither connection is open. The first one exists already, so the drop by two
    // below shows that its copy is taken on opening.
    size_t freeBefore = SPF::GetFreeLibraryCopies();
    ASSERT_GE(freeBefore, 2u) << "the build places numbered copies of the library beside it";
    SPF::Connection other;
    ASSERT_EQ(OpenConnection(), 0);
    ASSERT_EQ(other.Open(DevicePort::FromString(wxString(L"tcp.spf:COM2?") + secondAddress)), 0);
    EXPECT_EQ(SPF::GetFreeLibraryCopies(), freeBefore - 2);
    EXPECT_EQ(connection.GetBoardType(), 1);
    EXPECT_EQ(other.GetBoardType(), 2);
    SPF::DataBuffer buffer;
    // The reads alternate between the two links; byte 28 of table 2 holds the board type, so a
    // shared link would give the wrong drive away.
    EXPECT_EQ(connection.ReadTable(2, buffer), 0);
    EXPECT_EQ(buffer.data[28], 1);
    EXPECT_EQ(other.ReadTable(2, buffer), 0);
    EXPECT_EQ(buffer.data[28], 2);
}

TEST_F(SpfConnectionTest, NoFreeCopyMeansNoConnection) {
    Install(drivepeer::SmallestDrive());
    std::vector<std::unique_ptr<SPF::SPF_QD>> taken;
    // Uses up whatever number of copies the folder holds. The drivers stay in the vector because
    // destroying one would free its copy again.
    while (IsSpfDriverAvailable())
        taken.push_back(std::make_unique<SPF::SPF_QD>());
    EXPECT_FALSE(taken.empty());
    EXPECT_EQ(OpenConnection(), SPF::ErrMissingFunction);
    EXPECT_FALSE(connection.connected);
    // The text names the size of the whole pool, not the number of free copies, so it is taken
    // from the pool here and not written as a fixed number.
    EXPECT_EQ(SPF::ConnectionErrorText(SPF::ErrMissingFunction, PortText()),
              wxString(L"E109 Unknown error 112 at IP address '") + address + L"'!\n" +
                  wxString::Format(L"All %zu copies of the library 'Spf_QD.so' in the program folder are in use; "
                                   L"close a connection to free one.",
                                   SPF::GetLibraryPool().GetCount()));
    // Destroying one driver gives its copy back, and that is enough for a new connection to open.
    taken.pop_back();
    EXPECT_TRUE(IsSpfDriverAvailable());
    SPF::Connection late;
    EXPECT_EQ(late.Open(DevicePort::FromString(PortText())), 0);
}

}  // namespace
