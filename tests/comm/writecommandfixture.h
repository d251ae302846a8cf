#pragma once
// The thread fixture with what the tests of the write commands and the
// host name add: a connect to any port text, a wait for one command's
// reply, and a count of the requests the drive saw.
#include "threadfixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace commtest {

class WriteCommandTest : public ThreadPeerTest {
protected:
    static constexpr int kReplyMs = 20000;

    // Connects to the peer; the requests of the connect are forgotten.
    int32_t Connect() { return ConnectTo(PortText()); }
    // The connect and the read of 0x10001 (which answers at once) are
    // queued before the thread starts, so the connect runs first and its
    // end is the read's reply. The result lives as long as the command.
    int32_t ConnectTo(const wxString& portText) {
        class ConnectNow : public KestroCommandProcessor {
        public:
            ConnectNow(wxString text, std::shared_ptr<std::atomic<int32_t>> result)
                : m_text(std::move(text)), m_out(std::move(result)) {}
            int32_t DoExecute(KestroComThread* t) override { return *m_out = t->Connect(m_text); }

        private:
            wxString m_text;
            std::shared_ptr<std::atomic<int32_t>> m_out;
        };
        auto result = std::make_shared<std::atomic<int32_t>>(-1);
        size_t from = sink.Count();
        thread->AddCommand(new ConnectNow(portText, result), 50);
        RequestKestroValue(thread.get(), 0x10001);
        if (thread->Start() != 0)
            return -1;
        EXPECT_NE(sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, kReplyMs, from), nullptr);
        peer->ClearRequests();
        return result->load();
    }

    // Runs post (which queues one command) and waits for its reply.
    template <typename Event, typename Post>
    const Event* PostAndWait(wxEventType type, Post post) {
        size_t from = sink.Count();
        EXPECT_TRUE(post());
        return sink.WaitForType<Event>(type, kReplyMs, from);
    }

    // Requests of one command the drive saw (2 read table, 3 write table,
    // 12 read page and 13 write page with four address bytes), with this
    // first data byte (the table) when one is given.
    size_t CountRequests(uint8_t command, int firstByte = -1) const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == command && (firstByte < 0 || (!r.data.empty() && r.data[0] == firstByte)))
                ++n;
        return n;
    }
};

}  // namespace commtest
