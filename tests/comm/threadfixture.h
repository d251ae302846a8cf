#pragma once
// A running communication thread connected to the drive peer over TCP, with
// a reply sink as its default reply handler.
#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/comthreadposting.h"
#include "comm/replyevents.h"
#include "peerfixture.h"
#include "replysink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace commtest {

class ThreadPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        thread = std::make_unique<KestroComThread>();
        thread->ExchangeDefaultReplyHandler(&sink);
    }
    void TearDown() override {
        if (thread) {
            thread->RequestStop();
            EXPECT_TRUE(thread->WaitUntilStopped(50, 100));
        }
    }
    wxString PortText() const { return wxString(L"tcp.spf:COM1?") + address; }
    void SetTable(uint16_t table, drivepeer::Bytes bytes) {
        peer->WithState([&](drivepeer::DriveState& s) { s.tables[table] = std::move(bytes); });
    }
    // Starts the thread and connects it; answers the connect's result.
    int32_t StartAndConnect() {
        if (thread->Start() != 0)
            return -1;
        size_t from = sink.Count();
        size_t connectFrom = connectReplies.Count();
        EXPECT_TRUE(PostKestroConnect(thread.get(), PortText(), &connectReplies));
        RequestKestroValue(thread.get(), 0x10001);  // answered after the connect and its reports
        EXPECT_NE(sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, 20000, from), nullptr);
        const auto* reply = connectReplies.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 0, connectFrom);
        return reply ? reply->GetResult() : -1;
    }
    const KestroValueWxEvent* ReadValue(uint32_t id) {
        size_t from = sink.Count();
        EXPECT_TRUE(RequestKestroValue(thread.get(), id));
        return sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, 20000, from);
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    ReplySink sink;
    ReplySink connectReplies;  // outlives the thread: declared before it
    std::unique_ptr<KestroComThread> thread;
};

}  // namespace commtest
