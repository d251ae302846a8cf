/*
 * Tests the connect and disconnect commands, first without a thread and then on a running thread
 * whose drive is played by a peer. Replies go to the handler given with the command, or to the
 * thread's default handler where none is given. The fixture has already connected through the own
 * sink, so its reply sits at index 0 and the tests look for theirs from index 1.
 */
#include "comm/connectcommand.h"

#include "comm/comthreadposting.h"
#include "commandpeerfixture.h"

#include <gtest/gtest.h>

namespace {

using commtest::kReplyWaitMs;

TEST(ConnectCommand, WithoutThreadNothingIsPostedOrRun) {
    commtest::ReplySink own;
    EXPECT_FALSE(PostKestroConnect(nullptr, L"tcp.spf:COM1?127.0.0.2", &own));
    EXPECT_FALSE(PostKestroDisconnect(nullptr));

    KestroConnectCommand connect(L"tcp.spf:COM1?127.0.0.2", &own);
    // Run through Execute, a missing thread gives 1; DoExecute called directly gives 4205.
    EXPECT_EQ(connect.Execute(nullptr), 1);
    EXPECT_EQ(connect.GetResult(), 1);
    EXPECT_EQ(connect.DoExecute(nullptr), 4205);
    KestroDisconnectCommand disconnect;
    EXPECT_EQ(disconnect.DoExecute(nullptr), 4205);
    EXPECT_EQ(own.Count(), 0u);
}

using ConnectCommandPeerTest = commtest::CommandPeerTest;

TEST_F(ConnectCommandPeerTest, SamePortAgainAnswersAtOnceWithoutTouchingTheLink) {
    ASSERT_TRUE(PostKestroConnect(thread.get(), PortText(), &own));
    const auto* again = own.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetResult(), 0);
    EXPECT_EQ(again->GetId(), 0);
    EXPECT_TRUE(peer->Requests().empty());
    EXPECT_EQ(defaults.Count(), 0u);  // the own handler took the replies
}

TEST_F(ConnectCommandPeerTest, DisconnectAnswersTheDefaultHandlerAndTheNextRequestReconnects) {
    ASSERT_TRUE(PostKestroDisconnect(thread.get()));
    const auto* closed =
        defaults.WaitForType<KestroDisconnectInfoWxEvent>(KestroDisconnectInfoWxEventType, kReplyWaitMs);
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->GetResult(), 0);
    EXPECT_FALSE(thread->GetConnection().connected);

    // The link comes back on demand for the next request, and the thread
    // reports that to the default handler.
    size_t from = defaults.Count();
    ASSERT_TRUE(RequestKestroValue(thread.get(), 0xA0000));
    const auto* back = defaults.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs, from);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetResult(), 0);
    EXPECT_FALSE(TableWrites(0).empty());  // logged in again
}

TEST_F(ConnectCommandPeerTest, AnotherPortWithoutADriveAnswersTheFailure) {
    // Nothing listens on this loopback address: the peers use 127.0.x.y.
    ASSERT_TRUE(PostKestroConnect(thread.get(), L"tcp.spf:COM1?127.255.255.254", &own));
    const auto* failed = own.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs, 1);
    ASSERT_NE(failed, nullptr);
    // Only the fact of the failure is fixed here, not its code. The earlier link is not restored
    // either: the thread ends up disconnected.
    EXPECT_NE(failed->GetResult(), 0);
    EXPECT_FALSE(thread->GetConnection().connected);
}

}  // namespace
