/*
 * Checks how a host name is written to a simulated drive and read back. A name is split at its
 * dots into up to four parts, each on its own page, and a directory holds a length and CRC per
 * part; an older layout keeps the whole name on one page. Board type and firmware decide whether
 * part CRCs are compared and whether the old page serves as fallback. The tests connect a drive
 * kind first, then fill its memory through Write or SetMemory, and compare the result of Read or
 * the raw bytes.
 */
#include "comm/hostname.h"

#include "comm/driveids.h"
#include "comm/setparametercommand.h"
#include "writecommandfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using drivepeer::Bytes;
using drivepeer::DriveState;
namespace hn = SPF::hostname;

constexpr uint32_t kHostNameId = SPF::GroupId(SPF::Group::kHostName);

uint16_t Crc(const std::string& s) { return hn::Crc16Arc(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

struct Entry {
    uint16_t length;
    uint16_t crc;
};

// Starts from 0xFF so that slots not listed count as unused. Takes at most four entries, as the
// buffer has 16 bytes. Values are stored low byte first: a CRC of 0x1234 becomes 34 12.
Bytes Directory(std::initializer_list<Entry> entries) {
    Bytes b(16, 0xFF);
    size_t i = 0;
    for (const Entry& e : entries) {
        b[i] = e.length & 0xFF, b[i + 1] = e.length >> 8;
        b[i + 2] = e.crc & 0xFF, b[i + 3] = e.crc >> 8;
        i += 4;
    }
    return b;
}

// The length leaves out the terminator here, unlike in the old layout.
Entry Part(const std::string& s) { return {static_cast<uint16_t>(s.size()), Crc(s)}; }
constexpr Entry kUnused{0xFFFF, 0xFFFF};

// The old layout page holding a name; its length counts the terminator.
Bytes OldLayout(const std::string& name, int lengthByte = -1) {
    Bytes b(32, 0);
    // By default "legacy" gets length 7. An explicit value forges a wrong length on a page whose
    // CRC is still valid, so that a test can hit the length check alone.
    b[2] = static_cast<uint8_t>(lengthByte >= 0 ? lengthByte : static_cast<int>(name.size()) + 1);
    std::memcpy(b.data() + 3, name.data(), name.size());
    // Computed last, since it covers the 30 bytes from the length byte to the end of the page, but
    // not itself.
    uint16_t crc = hn::Crc16Arc(b.data() + 2, 30);
    b[0] = crc & 0xFF, b[1] = crc >> 8;
    return b;
}

// 0xBB3D is the standard check value of CRC-16/ARC. On board 1 the part CRCs count from firmware
// 0x30058 and the old layout from 0x3005A; boards 2 and 3 have both even with lower firmware
// values, and board 255 with firmware -1 has neither.
TEST(HostName, CrcAndFirmwareRules) {
    EXPECT_EQ(Crc("123456789"), 0xBB3D);
    uint8_t emptyOldLayout[30] = {1};
    EXPECT_EQ(hn::Crc16Arc(emptyOldLayout, sizeof emptyOldLayout), 0x5001);
    struct Case {
        int32_t firmware;
        uint8_t board;
        bool partsChecked, oldLayout;
    } cases[] = {{0x30057, 1, false, false}, {0x30058, 1, true, false}, {0x30059, 255, true, false},
                 {0x3005A, 1, true, true},   {0x10000, 2, true, true},  {-1, 3, true, true},
                 {-1, 255, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(hn::IsNewDrive(c.firmware, c.board), c.partsChecked) << c.firmware << " " << int(c.board);
        EXPECT_EQ(hn::ReadsOldLayout(c.firmware, c.board), c.oldLayout) << c.firmware << " " << int(c.board);
    }
}

// The minor version is BCD here but binary in the firmware number: 0x88 means 3.88, which is
// 0x30058, and 0x90 means 3.90, which is 0x3005A.
struct DriveKind {
    const char* what;
    uint8_t board;
    uint8_t firmwareMinor;  // BCD, major 3
    // True for the kinds that read the old layout, where a cleared page is a valid empty name.
    bool emptyNameReadsEmpty;
};

class HostNameTest : public commtest::WriteCommandTest {
protected:
    void ConnectDrive(const DriveKind& kind) {
        drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
        drive.boardType = kind.board;
        drive.firmwareMinor = kind.firmwareMinor;
        // The description has to be installed before Connect, so that the drive already has the
        // wanted board and firmware when the connection is made.
        drivepeer::InstallDrive(*peer, drive);
        ASSERT_EQ(Connect(), 0);
    }
    void SetMemory(uint32_t address, const Bytes& bytes) {
        peer->WithState([&](DriveState& s) { drivepeer::PutMemory(s, address, bytes); });
    }
    void SetMemory(uint32_t address, const std::string& text) { SetMemory(address, Bytes(text.begin(), text.end())); }
    Bytes Memory(uint32_t address, size_t n) {
        Bytes b;
        peer->WithState([&](DriveState& s) { b = drivepeer::GetMemory(s, address, n); });
        return b;
    }
    void ClearMemory() {
        peer->WithState([](DriveState& s) { s.memory.clear(); });
    }
    // Returns the reply's result, or -1 if no reply came. EXPECT is used because gtest's ASSERT
    // macros can't be used in a function that returns a value.
    int32_t Write(const wxString& name) {
        const auto* reply = PostAndWait<KestroParameterSetWxEvent>(
            kestroEVT_PARAMETER_SET, [&] { return PostKestroSetName(thread.get(), kHostNameId, name); });
        EXPECT_NE(reply, nullptr);
        if (!reply)
            return -1;
        EXPECT_EQ(reply->GetKind(), 3);
        EXPECT_EQ(reply->GetNativeId(), kHostNameId);
        return reply->GetResult();
    }
    // The name group 22 reads, and its result.
    std::pair<std::string, int32_t> Read() {
        const KestroValueWxEvent* reply = ReadValue(kHostNameId + 3);
        EXPECT_NE(reply, nullptr);
        if (!reply)
            return {"", -1};
        EXPECT_EQ(reply->GetNativeId(), kHostNameId + 3);
        const char* text = reinterpret_cast<const char*>(reply->GetData());
        // The bounded length keeps a text that fills its buffer without a terminator from being
        // read past the end.
        return {std::string(text, strnlen(text, hn::kTextSize)), reply->GetResult()};
    }
};

// WithParamInterface adds the parameter to a fixture that already derives from gtest's Test;
// TestWithParam would bring in a second Test base.
class HostNameRoundTrip : public HostNameTest, public ::testing::WithParamInterface<DriveKind> {};

TEST_P(HostNameRoundTrip, ThreePartsComeBackAsWritten) {
    ConnectDrive(GetParam());
    ASSERT_EQ(Write(L"pump-7.plant.local"), 0);
    EXPECT_EQ(Memory(hn::kPartAddress[0], 6), Bytes({'p', 'u', 'm', 'p', '-', '7'}));
    EXPECT_EQ(Memory(hn::kPartAddress[1], 5), Bytes({'p', 'l', 'a', 'n', 't'}));
    EXPECT_EQ(Memory(hn::kPartAddress[2], 5), Bytes({'l', 'o', 'c', 'a', 'l'}));
    EXPECT_EQ(Memory(hn::kPartAddress[3], 1), Bytes{0});  // not written
    EXPECT_EQ(Memory(hn::kDirectoryAddress, 16), Directory({Part("pump-7"), Part("plant"), Part("local"), kUnused}));
    EXPECT_EQ(Read(), std::make_pair(std::string("pump-7.plant.local"), 0));
}

TEST_P(HostNameRoundTrip, EmptyNameClearsBothLayouts) {
    ConnectDrive(GetParam());
    // A name left from before, so that the clearing can be seen.
    SetMemory(hn::kOldLayoutAddress, OldLayout("previous"));
    ASSERT_EQ(Write(L""), 0);
    Bytes cleared(32, 0);
    // Length 1 stands for the terminator alone, and 01 50 is the CRC 0x5001 of such a page, low
    // byte first.
    cleared[0] = 0x01, cleared[1] = 0x50, cleared[2] = 0x01;
    EXPECT_EQ(Memory(hn::kOldLayoutAddress, 32), cleared);
    EXPECT_EQ(Memory(hn::kDirectoryAddress, 16), Bytes(16, 0xFF));
    EXPECT_EQ(CountRequests(13), 3u);  // old layout, zeroed directory, directory
    // Kinds that ignore the old page find only an unused directory and report the default name.
    std::string expected = GetParam().emptyNameReadsEmpty ? "" : hn::kDefaultHostName;
    EXPECT_EQ(Read(), std::make_pair(expected, 0));
}

TEST_P(HostNameRoundTrip, PartsAreCutToTheirPages) {
    ConnectDrive(GetParam());
    std::string first(70, 'a');
    ASSERT_EQ(Write(wxString(first + ".b." + std::string(60, 'c') + "." + std::string(70, 'd') + ".ignored")), 0);
    // Reads everything from the first part page up to the directory in one piece, so a part that
    // spills into its neighbour or into a gap shows up.
    Bytes pages = Memory(hn::kPartAddress[0], hn::kDirectoryAddress - hn::kPartAddress[0]);
    Bytes expectedPages = Bytes(63, 'a');
    // The second page follows directly after the 63 bytes of the first, and likewise the fourth
    // after the 56 bytes of the third. The fifth part of the name is dropped.
    expectedPages.push_back('b');
    expectedPages.resize(hn::kPartAddress[2] - hn::kPartAddress[0], 0);
    expectedPages.resize(expectedPages.size() + 56, 'c');
    expectedPages.resize(expectedPages.size() + 63, 'd');
    expectedPages.resize(pages.size(), 0);
    EXPECT_EQ(pages, expectedPages);
    std::string expected = std::string(63, 'a') + ".b." + std::string(56, 'c') + "." + std::string(63, 'd');
    EXPECT_EQ(Read(), std::make_pair(expected, 0));
}

INSTANTIATE_TEST_SUITE_P(Drives, HostNameRoundTrip,
                         ::testing::Values(DriveKind{"old", 1, 0x04, false}, DriveKind{"checked", 1, 0x88, false},
                                           DriveKind{"newest", 1, 0x90, true}, DriveKind{"board3", 3, 0x04, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// What the drive's pages hold, and the name read from them.
struct Layout {
    const char* what;
    Bytes directory;
    // Written as given, independently of the directory, so that lengths and CRCs can disagree with
    // the text.
    std::vector<std::string> parts;
    Bytes oldLayout;
    std::string expected;
};

class HostNameReadTest : public HostNameTest {
protected:
    void Check(const std::vector<Layout>& layouts) {
        for (const Layout& l : layouts) {
            SCOPED_TRACE(l.what);
            // The layouts share one connection; without this, bytes of the previous one would
            // remain where the next writes nothing.
            ClearMemory();
            SetMemory(hn::kDirectoryAddress, l.directory);
            for (size_t i = 0; i < l.parts.size(); ++i)
                SetMemory(hn::kPartAddress[i], l.parts[i]);
            SetMemory(hn::kOldLayoutAddress, l.oldLayout);
            EXPECT_EQ(Read(), std::make_pair(l.expected, 0));
        }
    }
};

const std::string kDefault = hn::kDefaultHostName;

// An unused entry ends the name, so "gamma" is never reached, while a length with low byte 0 only
// skips its part. CRC values aren't compared, yet a used entry with CRC 0xFFFF discards the whole
// name. A length of 0x40 on part 2 is cut to 55 characters.
TEST_F(HostNameReadTest, OldDrive) {
    ConnectDrive(DriveKind{"old", 1, 0x04, false});
    std::string longPart(63, 'x');
    Check({
        {"part 2 unused", Directory({Part("alpha"), kUnused, Part("gamma")}), {"alpha", "", "gamma"}, {}, "alpha"},
        {"CRCs not checked", Directory({{5, 0x1234}, {4, 0}}), {"alpha", "beta"}, {}, "alpha.beta"},
        {"part 1 without CRC", Directory({{5, 0xFFFF}, Part("beta")}), {"alpha", "beta"}, {}, kDefault},
        {"part 3 without CRC", Directory({Part("a"), Part("b"), {1, 0xFFFF}}), {"a", "b", "c"}, {}, kDefault},
        {"length low byte 0 skips", Directory({Part("a"), {0x0100, 0}, Part("c")}), {"a", "b", "c"}, {}, "a.c"},
        {"length past the page", Directory({Part("a"), {0x40, 0}}), {"a", longPart}, {}, "a." + longPart.substr(0, 55)},
        {"old layout not read here", Directory({kUnused}), {}, OldLayout("legacy"), kDefault},
    });
}

// One part with a wrong CRC rejects all parts, even a correct first one, and the old page is read
// instead. If that fails its CRC or has length 0 or 30, the default name results; after the length
// byte only 29 bytes are left on the page.
TEST_F(HostNameReadTest, NewestDrive) {
    ConnectDrive(DriveKind{"newest", 1, 0x90, true});
    Check({
        {"all four", Directory({Part("a"), Part("bb"), Part("ccc"), Part("dddd")}), {"a", "bb", "ccc", "dddd"}, {},
         "a.bb.ccc.dddd"},
        {"CRC mismatch reads the old layout", Directory({{5, 0x1234}}), {"alpha"}, OldLayout("legacy"), "legacy"},
        {"bad CRC of part 2", Directory({Part("a"), {1, 0}}), {"a", "b"}, OldLayout("legacy"), "legacy"},
        {"old layout with a bad CRC", Directory({kUnused}), {}, Bytes{0, 0, 5, 'a', 'b', 'c', 'd'}, kDefault},
        {"old layout length 30", Directory({kUnused}), {}, OldLayout("n", 30), kDefault},
        {"old layout length 0", Directory({kUnused}), {}, OldLayout("", 0), kDefault},
        {"first length 64", Directory({{64, 0}}), {}, OldLayout("legacy"), "legacy"},
    });
}

TEST_F(HostNameReadTest, FailedDirectoryReadEndsTheRead) {
    ConnectDrive(DriveKind{"old", 1, 0x04, false});
    // Makes the drive answer the directory read with an error. The reader then reports result 30
    // with an empty text, whereas an unusable directory that was read successfully gives the
    // default name and result 0.
    peer->On(12, {0x01, 0x00, 0x7C, 0xF0}, drivepeer::ErrorAnswer(0x01));
    const KestroValueWxEvent* reply = ReadValue(kHostNameId);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->GetResult(), 30);
    EXPECT_EQ(reply->GetData()[0], 0);
}

// The last character has no single-byte form, so the write fails with 4200 before any request goes
// out.
TEST_F(HostNameReadTest, NonSingleByteNameKeepsTheDrivesName) {
    ConnectDrive(DriveKind{"old", 1, 0x04, false});
    EXPECT_EQ(Write(L"pump中"), 4200);
    EXPECT_TRUE(peer->Requests().empty());
}

}  // namespace
