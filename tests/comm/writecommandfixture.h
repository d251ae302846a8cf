#pragma once
// A communication thread connected to the drive peer over TCP, with a
// reply sink as its default reply handler, for the tests of the write
// commands and the host name.
#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/replyevents.h"
#include "peerfixture.h"
#include "replysink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace commtest {

class WriteCommandTest : public ::testing::Test {
protected:
    static constexpr int kReplyMs = 20000;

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

    // Starts the thread and connects on it, the only user of its
    // connection; the read of 0x10001 answers once the connect has run.
    int32_t StartAndConnect(const wxString& portText) {
        class ConnectNow : public KestroCommandProcessor {
        public:
            ConnectNow(wxString text, int32_t& result) : m_text(std::move(text)), m_out(result) {}
            int32_t DoExecute(KestroComThread* t) override { return m_out = t->Connect(m_text); }

        private:
            wxString m_text;
            int32_t& m_out;
        };
        int32_t result = -1;
        EXPECT_EQ(thread->Start(), 0);
        thread->AddCommand(new ConnectNow(portText, result), 50);
        size_t from = sink.Count();
        RequestKestroValue(thread.get(), 0x10001);
        EXPECT_NE(sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, kReplyMs, from), nullptr);
        peer->ClearRequests();
        return result;
    }
    int32_t StartAndConnect() { return StartAndConnect(PortText()); }

    // Runs post (which queues one command) and waits for its reply.
    template <typename Event, typename Post>
    const Event* PostAndWait(wxEventType type, Post post) {
        size_t from = sink.Count();
        EXPECT_TRUE(post());
        return sink.WaitForType<Event>(type, kReplyMs, from);
    }
    const KestroValueWxEvent* ReadValue(uint32_t id) {
        size_t from = sink.Count();
        EXPECT_TRUE(RequestKestroValue(thread.get(), id));
        return sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, kReplyMs, from);
    }

    // Requests the drive saw of one command (2 read table, 3 write table,
    // 12 read page and 13 write page with four address bytes), and the
    // first data byte (the table) when given.
    size_t CountRequests(uint8_t command, int firstByte = -1) const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == command && (firstByte < 0 || (!r.data.empty() && r.data[0] == firstByte)))
                ++n;
        return n;
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    ReplySink sink;
    std::unique_ptr<KestroComThread> thread;
};

}  // namespace commtest
