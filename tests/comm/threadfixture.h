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
    // Connects the thread and starts it; answers the connect's result. The
    // connect and a read of 0x10001 (answered at once) are queued before
    // the start, so the connect runs first and its reports are in when the
    // read's reply comes.
    int32_t StartAndConnect() { return StartAndConnect(PortText()); }
    int32_t StartAndConnect(const wxString& portText) {
        size_t from = sink.Count();
        size_t connectFrom = connectReplies.Count();
        EXPECT_TRUE(PostKestroConnect(thread.get(), portText, &connectReplies));
        EXPECT_TRUE(RequestKestroValue(thread.get(), 0x10001));
        if (thread->Start() != 0)
            return -1;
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
