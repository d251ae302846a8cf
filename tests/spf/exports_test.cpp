// The library's exports: what each request puts on the wire, what it
// refuses before sending, and what the shared object offers the program.

#include "linkfixture.h"

#include "support/testenv.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

using drivepeer::Bytes;
namespace dp = drivepeer;

namespace {

// One request and its expected form at the peer. The call returns the library's result code; data
// is the part after header and address, without the checksum.
struct Encoding {
    const char* name;
    std::function<int(SpfLibrary&)> call;
    uint8_t command;
    Bytes data;
};

// Shared by the table's lambdas, which capture nothing and so need storage that outlives them. 251
// bytes is the longest data part a message can have.
unsigned char g_buffer[251];
unsigned char g_length;

// Numbers go out high byte first in as few bytes as they need, and the command tells the width:
// table 88 is 0x58 with command 2, table 300 is 0x01 0x2C with command 6. Page addresses of one,
// two, three and four bytes use commands 0, 4, 8 and 12. The last byte of a page read holds the
// count less one, so 64 becomes 0x3F, and area 0x40 appears as a bit above it: count 1 in that
// area gives 0x40.
const Encoding kEncodings[] = {
    {"table 88", [](SpfLibrary& l) { return l.RD_Table(88, &g_length, g_buffer); }, 2, {0x58}},
    {"table 300", [](SpfLibrary& l) { return l.RD_Table(300, &g_length, g_buffer); }, 6, {0x01, 0x2C}},
    {"page 0x1007300 count 64 area 1",
     [](SpfLibrary& l) { return l.RD_Page(1, 0x1007300, 64, g_buffer); }, 12, {0x01, 0x00, 0x73, 0x00, 0x3F}},
    {"page 0x7300", [](SpfLibrary& l) { return l.RD_Page(1, 0x7300, 64, g_buffer); }, 4, {0x73, 0x00, 0x3F}},
    {"page 0x12 count 1 area 0x40", [](SpfLibrary& l) { return l.RD_Page(0x40, 0x12, 1, g_buffer); }, 0, {0x12, 0x40}},
    {"page 0x123456", [](SpfLibrary& l) { return l.RD_Page(0, 0x123456, 2, g_buffer); }, 8, {0x12, 0x34, 0x56, 0x01}},
    {"write page 0x10000",
     [](SpfLibrary& l) {
         // The address needs three bytes, then comes the count less one (2 gives 0x01), then the
         // data. Command 9 is one above the read command 8 for the same width.
         const unsigned char d[2] = {0xAB, 0x00};
         return l.WR_Page(0, 0x10000, 2, d);
     },
     9, {0x01, 0x00, 0x00, 0x01, 0xAB, 0x00}},
    {"login abc", [](SpfLibrary& l) { return l.Login("abc"); }, 3, {0x00, 'a', 'b', 'c', 0, 0, 0, 0}},
    {"login of seven", [](SpfLibrary& l) { return l.Login("QUINTA7"); }, 3, {0x00, 'Q', 'U', 'I', 'N', 'T', 'A', '7'}},
    {"write table 5", [](SpfLibrary& l) {
         // A write puts the table number before the data: one byte with command 3 here, two bytes
         // with command 7 for 0x1234 below. The logins above have the same form, with table 0 and
         // the password filled up to seven bytes with zeros.
         const unsigned char d[3] = {1, 2, 3};
         return l.WR_Table(5, 3, d);
     }, 3, {0x05, 1, 2, 3}},
    {"write table 0x1234", [](SpfLibrary& l) {
         const unsigned char d[1] = {9};
         return l.WR_Table(0x1234, 1, d);
     }, 7, {0x12, 0x34, 9}},
    {"write-read table 90 mode 0", [](SpfLibrary& l) {
         // Length and buffer are input as well as output, and an earlier entry's answer may have
         // changed them, so they are set inside the call.
         g_length = 2;
         g_buffer[0] = 0x11;
         g_buffer[1] = 0x22;
         return l.WR_RD_Table(90, 0, &g_length, g_buffer);
     }, 3, {0x5A, 0x11, 0x22}},
    {"write-read table 90 mode 1", [](SpfLibrary& l) {
         // Mode 1 lays out table and data like mode 0 but goes out as the read command 2 instead
         // of the write command 3.
         g_length = 1;
         g_buffer[0] = 0x07;
         return l.WR_RD_Table(90, 1, &g_length, g_buffer);
     }, 2, {0x5A, 0x07}},
};

// LinkFixture is not a gtest class itself, so it can be joined with the parameterised base here
// and with the plain one in Exports.
class RequestEncoding : public LinkFixture, public ::testing::TestWithParam<Encoding> {
protected:
    void SetUp() override { StartLink(Link::Tcp); }
};

TEST_P(RequestEncoding, SendsCommandAndData) {
    GoOnline();
    // Set after GoOnline, so that the format read still gets the peer's normal answer. An empty
    // answer without an error counts as success for each request in the table.
    peer->Override(dp::Answer({}));
    EXPECT_EQ(GetParam().call(*lib), 0);
    auto requests = peer->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, GetParam().command);
    // GoOnline sets a bus address of length 0, so the header announces no address bytes.
    EXPECT_EQ(requests[0].addressCode, 0);
    EXPECT_EQ(requests[0].data, GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Exports, RequestEncoding, ::testing::ValuesIn(kEncodings), [](const auto& info) {
    std::string name = info.param.name;
    // A gtest name may hold only letters, digits and underscores and must be unique, so two
    // entries must not differ in punctuation alone. "table 88" becomes "table_88".
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

class Exports : public LinkFixture, public ::testing::Test {
protected:
    void SetUp() override { StartLink(Link::Tcp); }
};

TEST_F(Exports, RefusedRequestsSendNothing) {
    GoOnline();
    // Holds 64 bytes, so the calls with count 65 depend on the count being refused before the
    // buffer is touched.
    unsigned char data[64] = {};
    struct Case {
        const char* name;
        std::function<int()> call;
        int expected;
    };
    // Counts run from 1 to 64 and anything else gives 6. A password may have seven characters, as
    // in the encoding table; the eighth gives 13.
    const Case cases[] = {
        {"read page count 0", [&] { return lib->RD_Page(0, 1, 0, data); }, 6},
        {"read page count 65", [&] { return lib->RD_Page(0, 1, 65, data); }, 6},
        {"write page count 0", [&] { return lib->WR_Page(0, 1, 0, data); }, 6},
        {"write page count 65", [&] { return lib->WR_Page(0, 1, 65, data); }, 6},
        {"login of eight", [&] { return lib->Login("QUINTA78"); }, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expected);
    }
    EXPECT_EQ(RequestCount(), 0u);
}

TEST_F(Exports, PortStateDecidesBeforeAnythingIsSent) {
    unsigned char length = 0;
    unsigned char buffer[251];
    // The codes follow the state of the link: 14 without a port, 3 with a port that is not online,
    // 2 when Online cannot open it.
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 14) << "no port set";
    EXPECT_EQ(lib->Online(), 14);
    ASSERT_EQ(lib->SetCOMPort(kTestComPort, 38400), 0);
    EXPECT_EQ(lib->RD_Table(0, &length, buffer), 3) << "port set, not online";
    // Setting a port only records it, so even a text that is no address is accepted here and fails
    // later in Online.
    ASSERT_EQ(lib->SetTCPPort(peer->Port(), "not-an-address"), 0);
    EXPECT_EQ(lib->Online(), 2);
    ASSERT_EQ(lib->SetTCPPort(peer->Port(), "127.0.0.1"), 0);
    EXPECT_EQ(lib->Online(), 0);
    EXPECT_EQ(RequestCount(), 1u) << "only the data-format read";
}

TEST_F(Exports, ConnectToAClosedPortFails) {
    // Read before the peer goes away, since the number is needed after the reset.
    uint16_t port = peer->Port();
    peer.reset();  // nobody listens there any more
    ASSERT_EQ(lib->SetTCPPortEx(port, "127.0.0.1", 500), 0);
    EXPECT_EQ(lib->Online(), 2);
}

TEST_F(Exports, DriveThatHungUpDoesNotKillTheProgram) {
    // A time-out below 5000 makes the fixture fix the data format, so Online sends no format read
    // here.
    GoOnline(300);
    peer.reset();
    unsigned char length = 0;
    unsigned char buffer[251];
    // The first send still goes out and meets a reset; later ones fail
    // with a broken pipe, which must be a result code, not a signal.
    int last = 0;
    for (int i = 0; i < 3; ++i) {
        last = lib->RD_Table(1, &length, buffer);
        // Timing decides the first code: 7 if the request went out and no answer came, 4 if the
        // link already failed. By the third call only 4 is accepted.
        EXPECT_TRUE(last == 7 || last == 4) << last;
    }
    EXPECT_EQ(last, 4);
}

TEST_F(Exports, OnlineReadsTheDataFormatOnceItIsKnown) {
    // Goes through the steps by hand, because GoOnline would forget the very request that is
    // checked here.
    SetPort(5000);
    const unsigned char none[4] = {};
    ASSERT_EQ(lib->SetBusAdr(0, none), 0);
    ASSERT_EQ(lib->Online(), 0);
    auto requests = peer->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Without stuffing this is 0x02 (read), 0x00 (table 0) and the checksum 0xFE, which brings the
    // sum to 0x100. The first 0x02 replaces the zero's place by a distance, and the final 0x00
    // ends the frame.
    EXPECT_EQ(requests[0].wire, (Bytes{0x02, 0x02, 0x02, 0xFE, 0x00}));
    ASSERT_EQ(lib->Online(), 0);
    EXPECT_EQ(RequestCount(), 1u) << "format known: no second read";
}

TEST_F(Exports, FailedFormatReadLeavesTheFormatUnknown) {
    // A well-formed answer of the wrong length. Online still succeeds, but the format stays
    // unknown, so the second call has to read it again.
    peer->On(2, {0x00}, dp::Answer({1, 2, 3}));  // not seven bytes
    SetPort(5000);
    EXPECT_EQ(lib->Online(), 0);
    EXPECT_EQ(lib->Online(), 0);
    EXPECT_EQ(RequestCount(), 2u) << "each Online asks again";
}

TEST_F(Exports, LoginResultIsTheDrivesAnswer) {
    GoOnline();
    // 35 is the result for device error 0x06: 29 + 6.
    EXPECT_EQ(lib->Login("WRONG"), 35);
    EXPECT_EQ(lib->Login("QUINTA"), 0);
    bool loggedIn = false;
    peer->WithState([&](dp::DriveState& s) { loggedIn = s.loggedIn; });
    EXPECT_TRUE(loggedIn);
}

TEST_F(Exports, TablesAndPagesRoundTrip) {
    GoOnline();
    const unsigned char table[5] = {5, 4, 3, 2, 1};
    ASSERT_EQ(lib->WR_Table(17, 5, table), 0);
    unsigned char length = 0;
    unsigned char buffer[251] = {};
    ASSERT_EQ(lib->RD_Table(17, &length, buffer), 0);
    EXPECT_EQ(Bytes(buffer, buffer + length), Bytes(table, table + 5));

    unsigned char page[64];
    // The values run from 0 to 189 without repeating, so a shifted or doubled byte would show.
    for (int i = 0; i < 64; ++i) page[i] = static_cast<unsigned char>(i * 3);
    ASSERT_EQ(lib->WR_Page(0x40, 0x1007300, 64, page), 0);
    unsigned char back[64] = {};
    ASSERT_EQ(lib->RD_Page(0x40, 0x1007300, 64, back), 0);
    EXPECT_EQ(Bytes(back, back + 64), Bytes(page, page + 64));

    // WR_RD_Table: the answer replaces length and data.
    unsigned char selector[251] = {0x01};
    unsigned char selLength = 1;
    // Mode 1 sends the table number followed by the selector byte; {17} matches the beginning of
    // that request.
    peer->On(2, {17}, dp::Answer({0xCA, 0xFE, 0x00}));
    ASSERT_EQ(lib->WR_RD_Table(17, 1, &selLength, selector), 0);
    EXPECT_EQ(selLength, 3);
    EXPECT_EQ(Bytes(selector, selector + 3), (Bytes{0xCA, 0xFE, 0x00}));
    // Device error 0x01 becomes 29 + 1 = 30. On an error the caller's length and data must stay as
    // they were, which the checks below compare.
    peer->On(2, {17}, dp::ErrorAnswer(0x01));
    selLength = 1;
    selector[0] = 0x09;
    EXPECT_EQ(lib->WR_RD_Table(17, 1, &selLength, selector), 30);
    EXPECT_EQ(selLength, 1);
    EXPECT_EQ(selector[0], 0x09);
}

TEST_F(Exports, PageReadCopiesNoMoreThanTheCount) {
    GoOnline();
    // The answer has 20 bytes where 4 were asked for. The call succeeds, copies 4 and leaves the
    // 0x11 filling after them untouched.
    peer->Override(dp::Answer(Bytes(20, 0x77)));
    unsigned char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), 0x11);
    EXPECT_EQ(lib->RD_Page(0, 0x10, 4, buffer), 0);
    EXPECT_EQ(Bytes(buffer, buffer + 8), (Bytes{0x77, 0x77, 0x77, 0x77, 0x11, 0x11, 0x11, 0x11}));
}

TEST_F(Exports, ValidatesPointersInsteadOfCrashing) {
    GoOnline();
    unsigned char length = 0;
    // A null pointer gives 8, and the check comes before sending, so the peer sees no request at
    // all.
    EXPECT_EQ(lib->RD_Table(1, nullptr, g_buffer), 8);
    EXPECT_EQ(lib->RD_Table(1, &length, nullptr), 8);
    EXPECT_EQ(lib->WR_Table(1, 3, nullptr), 8);
    EXPECT_EQ(lib->WR_RD_Table(1, 0, nullptr, g_buffer), 8);
    EXPECT_EQ(lib->RD_Page(0, 1, 1, nullptr), 8);
    EXPECT_EQ(RequestCount(), 0u);
}

// Returns what the command prints. A command that cannot be started gives an empty string and the
// exit status is dropped, so callers have to check the text.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

TEST(SpfSharedObject, ExportsExactlyTheSixteenFunctions) {
    std::string out = RunCommand("nm -D --defined-only '" KESTRO_BIN_DIR "/Spf_QD.so' 2>/dev/null");
    ASSERT_FALSE(out.empty()) << "nm not available or library missing";
    std::set<std::string> names;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        // Without a final newline end is npos, and substr then takes the rest of the text.
        std::string line = out.substr(pos, end - pos);
        pos = end == std::string::npos ? out.size() : end + 1;
        // nm prints address, type and name, so the name follows the last space: a line ending in
        // "T Login" gives "Login".
        size_t sp = line.rfind(' ');
        if (sp != std::string::npos) names.insert(line.substr(sp + 1));
    }
    const std::set<std::string> expected = {"OpenCOMport", "CloseCOMport", "SetCOMPort", "SetCOMPortEx",
                                            "SetTCPPort",  "SetTCPPortEx", "SetBusAdr",  "SetContrDataFormat",
                                            "Login",       "Online",       "Offline",    "RD_Page",
                                            "WR_Page",     "RD_Table",     "WR_Table",   "WR_RD_Table"};
    // Comparing whole sets makes an additional export fail just as a missing one does.
    EXPECT_EQ(names, expected);
}

TEST(SpfSharedObject, NeedsNothingButTheSystem) {
    std::string out = RunCommand("readelf -d '" KESTRO_BIN_DIR "/Spf_QD.so' 2>/dev/null");
    // Makes sure readelf printed a dependency list; with empty output the loop below would check
    // nothing and pass.
    ASSERT_NE(out.find("NEEDED"), std::string::npos);
    size_t pos = 0;
    while ((pos = out.find("Shared library: [", pos)) != std::string::npos) {
        // 17 is the length of the search text, so pos now stands on the first character of the
        // library name.
        pos += 17;
        std::string lib = out.substr(pos, out.find(']', pos) - pos);
        // rfind with position 0 tests for a prefix, so "libc.so.6" passes whatever its version.
        // The sanitizer libraries are allowed for builds that use them.
        bool system = lib.rfind("libc.so", 0) == 0 || lib.rfind("libstdc++.so", 0) == 0 ||
                      lib.rfind("libm.so", 0) == 0 || lib.rfind("libgcc_s.so", 0) == 0 ||
                      lib.rfind("libasan.so", 0) == 0 || lib.rfind("libubsan.so", 0) == 0;
        EXPECT_TRUE(system) << lib;
    }
}

TEST(SpfLibraryCopies, EachCopyHasItsOwnLink) {
    std::string dir = testenv::MakeTempDir();
    // Loading the same file twice would give the same handle and shared state, so a second link
    // needs a second file.
    std::filesystem::copy_file(KESTRO_BIN_DIR "/Spf_QD.so", dir + "/Spf_QD.1.so");
    auto peerA = dp::Peer::StartTcp();
    auto peerB = dp::Peer::StartTcp();
    SpfLibrary a;
    SpfLibrary b(dir + "/Spf_QD.1.so");
    ASSERT_TRUE(a.Complete() && b.Complete());
    ASSERT_NE(a.handle, b.handle);
    // The same table number holds different bytes on the two peers, so the value read tells which
    // one answered.
    peerA->WithState([](dp::DriveState& s) { s.tables[9] = {0xA}; });
    peerB->WithState([](dp::DriveState& s) { s.tables[9] = {0xB}; });
    ASSERT_EQ(a.SetTCPPort(peerA->Port(), "127.0.0.1"), 0);
    ASSERT_EQ(b.SetTCPPort(peerB->Port(), "127.0.0.1"), 0);
    ASSERT_EQ(a.Online(), 0);
    ASSERT_EQ(b.Online(), 0);
    unsigned char length = 0;
    unsigned char buffer[251];
    ASSERT_EQ(a.RD_Table(9, &length, buffer), 0);
    EXPECT_EQ(buffer[0], 0xA);
    ASSERT_EQ(b.RD_Table(9, &length, buffer), 0);
    EXPECT_EQ(buffer[0], 0xB);
    a.Offline();
    EXPECT_EQ(a.RD_Table(9, &length, buffer), 3);
    EXPECT_EQ(b.RD_Table(9, &length, buffer), 0) << "closing one copy leaves the other";
}

}  // namespace
