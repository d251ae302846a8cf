#pragma once
// A running communication thread connected to the drive peer over TCP,
// for tests of the commands: replies without a handler of their own go to
// `defaults`, replies to the tests' own handler to `own`.
#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/replyevents.h"
#include "peerfixture.h"
#include "replysink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace commtest {

constexpr int kReplyWaitMs = 20000;

class CommandPeerTest : public ::testing::Test {
protected:
    void SetUp() override { StartWith(drivepeer::SmallestDrive()); }
    void TearDown() override { StopThread(); }

    // Peer with this drive, thread started and connected.
    void StartWith(const drivepeer::DriveDescription& drive) {
        UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drive);
        thread = std::make_unique<KestroComThread>();
        thread->ExchangeDefaultReplyHandler(&defaults);
        ASSERT_EQ(thread->Start(), 0);
        ASSERT_TRUE(PostKestroConnect(thread.get(), PortText(), &own));
        const auto* connected = own.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs);
        ASSERT_NE(connected, nullptr);
        ASSERT_EQ(connected->GetResult(), 0);
        peer->ClearRequests();
    }
    void StopThread() {
        if (!thread)
            return;
        thread->RequestStop();
        EXPECT_TRUE(thread->WaitUntilStopped(50, 100));
        thread.reset();
    }
    wxString PortText() const { return wxString(L"tcp.spf:COM1?") + address; }

    // The data of the table writes (commands 3 and 7) the drive received
    // for this table, index bytes removed, in order.
    std::vector<drivepeer::Bytes> TableWrites(uint16_t table) const {
        std::vector<drivepeer::Bytes> writes;
        for (const drivepeer::Request& r : peer->Requests()) {
            bool shortIndex = r.command == 3 && !r.data.empty() && r.data[0] == table;
            bool longIndex = r.command == 7 && r.data.size() >= 2 && (r.data[0] << 8 | r.data[1]) == table;
            if (shortIndex || longIndex)
                writes.emplace_back(r.data.begin() + (shortIndex ? 1 : 2), r.data.end());
        }
        return writes;
    }
    size_t TableWriteCount() const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            n += r.command == 3 || r.command == 7;
        return n;
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    ReplySink defaults;
    ReplySink own;
    std::unique_ptr<KestroComThread> thread;
};

}  // namespace commtest
