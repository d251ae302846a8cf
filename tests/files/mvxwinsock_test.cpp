/*
 * Drives client and server sockets over the loopback interface and checks byte counts, error codes
 * and reconnecting. The fixture supplies a listening server; Accept runs on a second thread while
 * the test thread connects. The tests without the fixture cover a client that has no connection,
 * and the logging of socket start-up.
 */
#include "files/mvxwinsock.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/socket.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

const uint32_t kLoopback = htonl(INADDR_LOOPBACK);

// A server on a free loopback port.
struct ServerFixture : testing::Test {
    void SetUp() override {
        // Tries ports 47100 to 47199 and stops at the first that binds, so a port already in use
        // does not fail the tests.
        for (int port = 47100; port < 47200 && !server; ++port) {
            auto s = std::make_unique<mvWinSockServer>(kLoopback, port);
            // Bound when the socket's own port is the one asked for.
            sockaddr_in sa{};
            socklen_t len = sizeof sa;
            if (s->IsValid() && ::getsockname(s->GetHandle(), reinterpret_cast<sockaddr*>(&sa), &len) == 0 &&
                sa.sin_port == htons(uint16_t(port)))
                server = std::move(s);
        }
        ASSERT_TRUE(server);
    }
    std::unique_ptr<mvWinSockServer> server;
};

}  // namespace

TEST_F(ServerFixture, ClientAndServerExchangeBytes) {
    mvWinSock* accepted = nullptr;
    std::thread t([&] { accepted = server->Accept(); });
    mvWinSockClient client;
    ASSERT_TRUE(client.Connect(kLoopback, server->GetPort()));
    // The join comes before the first read of the accepted pointer, because the other thread
    // writes it without a lock.
    t.join();
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->GetPeerAddress(), kLoopback);
    EXPECT_GT(accepted->GetPeerPort(), 0);
    EXPECT_EQ(accepted->GetPort(), server->GetPort());

    EXPECT_EQ(client.Send("hello", 5), 5);
    EXPECT_EQ(client.GetLastCount(), 5);
    EXPECT_TRUE(client.IsOk());
    // Eight zeroed bytes leave a terminator after the five received, which the string comparison
    // needs.
    char buf[8] = {};
    EXPECT_EQ(accepted->Receive(buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "hello");

    // The peer is gone: sending must fail with an error, not end the program.
    mvWinSock::Destroy(accepted);
    int r = 0;
    // The first send after the peer has closed can still succeed, because the system takes the
    // byte before the peer's reset arrives. Hence up to 50 tries, ending at the first failure.
    for (int i = 0; i < 50 && r >= 0; ++i)
        r = client.Send("x", 1);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(client.HasError());
    EXPECT_EQ(client.GetLastCount(), 0);
}

TEST_F(ServerFixture, ConnectAgainUsesANewSocket) {
    std::thread t([&] {
        // One Accept for each of the two Connect calls below; the caller owns the returned socket
        // and deletes it.
        for (int i = 0; i < 2; ++i)
            delete server->Accept();
    });
    mvWinSockClient client;
    ASSERT_TRUE(client.Connect(kLoopback, server->GetPort()));
    wxIPV4address addr;
    addr.Hostname("127.0.0.1");
    addr.Service(static_cast<unsigned short>(server->GetPort()));
    // A connected TCP socket cannot be connected again, so success here needs a fresh one. The new
    // connection also starts with a byte count of 0.
    ASSERT_TRUE(client.Connect(addr));
    EXPECT_TRUE(client.IsValid());
    EXPECT_EQ(client.GetLastCount(), 0);
    t.join();
}

TEST(WinSock, SendOnClosedSocketSetsTheError) {
    mvWinSockClient client;
    EXPECT_FALSE(client.IsValid());
    client.SetTimeout(1, 0);  // nothing to set
    EXPECT_EQ(client.Send("x", 1), -1);
    EXPECT_EQ(client.GetLastError(), EBADF);
    EXPECT_EQ(client.GetLastCount(), 0);
    EXPECT_FALSE(client.IsOk());
}

TEST(WinSock, RefusedConnectKeepsTheError) {
    mvWinSockClient client;
    // Port 1 on loopback is closed on the build machines.
    EXPECT_FALSE(client.Connect(kLoopback, 1));
    EXPECT_EQ(client.GetLastError(), ECONNREFUSED);
}

TEST(WinSock, OnlyTheFirstSocketInitialises) {
    mvWinSockClient first;  // may already have been initialised by another test
    EXPECT_TRUE(mvWinSockSingleton::Get().IsInitialised());
    struct Counter : wxLog {
        int n = 0;
        void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++n; }
    };
    auto* counter = new Counter;
    wxLog* old = wxLog::SetActiveTarget(counter);
    const bool wasVerbose = wxLog::GetVerbose();
    // Verbose messages are dropped unless this is on, so without it the counter could miss a
    // start-up message of that kind.
    wxLog::SetVerbose(true);
    { mvWinSockClient second; }
    wxLog::SetVerbose(wasVerbose);
    // The old target goes back before the counter is deleted, or the log would keep a dangling
    // pointer.
    wxLog::SetActiveTarget(old);
    EXPECT_EQ(counter->n, 0);
    delete counter;
}
