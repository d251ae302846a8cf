#pragma once
// A running communication thread connected to the drive peer over TCP,
// for tests of the commands: replies without a handler of their own go to
// `defaults`, replies to the tests' own handler to `own`.
#include "comm/connectcommand.h"
#include "threadfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace commtest {

constexpr int kReplyWaitMs = 20000;

// The result of a reply of a result-only event class.
template <typename Event>
int32_t ResultOf(const wxEvent& event) {
    return static_cast<const Event&>(event).GetResult();
}

// Event types are assigned during static initialisation, in another file:
// a case table made at the same time can only name them.
#define REPLY_OF(Event) [] { return wxEventType(Event##Type); }, commtest::ResultOf<Event>

class CommandPeerTest : public ThreadPeerTest {
protected:
    void SetUp() override { StartWith(drivepeer::SmallestDrive()); }

    // Peer with this drive, thread started and connected; the connect's
    // reply goes to the own handler.
    void StartWith(const drivepeer::DriveDescription& drive) {
        ThreadPeerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        drivepeer::InstallDrive(*peer, drive);
        ASSERT_EQ(thread->Start(), 0);
        ASSERT_TRUE(PostKestroConnect(thread.get(), PortText(), &own));
        const auto* connected = own.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, kReplyWaitMs);
        ASSERT_NE(connected, nullptr);
        ASSERT_EQ(connected->GetResult(), 0);
        peer->ClearRequests();
    }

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

    ReplySink& defaults = sink;
    ReplySink own;  // the thread is stopped in TearDown, before this goes
};

}  // namespace commtest
