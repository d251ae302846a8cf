#pragma once
// A running communication thread connected to the drive peer over TCP, with
// a reply sink as its default reply handler.
#include "comm/comthread.h"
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
    // Starts the thread and connects on it, the only user of its connection.
    int32_t StartAndConnect() {
        class ConnectNow : public KestroCommandProcessor {
        public:
            ConnectNow(wxString text, int32_t& result) : m_text(std::move(text)), m_out(result) {}
            int32_t DoExecute(KestroComThread* t) override { return m_out = t->Connect(m_text); }

        private:
            wxString m_text;
            int32_t& m_out;
        };
        if (thread->Start() != 0)
            return -1;
        int32_t result = -1;
        size_t from = sink.Count();
        thread->AddCommand(new ConnectNow(PortText(), result), 50);
        RequestKestroValue(thread.get(), 0x10001);  // answered after the connect
        EXPECT_NE(sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, 20000, from), nullptr);
        return result;
    }
    const KestroValueWxEvent* ReadValue(uint32_t id) {
        size_t from = sink.Count();
        EXPECT_TRUE(RequestKestroValue(thread.get(), id));
        return sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, 20000, from);
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    ReplySink sink;
    std::unique_ptr<KestroComThread> thread;
};

}  // namespace commtest
