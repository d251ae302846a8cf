#pragma once
// The thread fixture with what the tests of the write commands and the
// host name add: a connect to any port text, a wait for one command's
// reply, and a count of the requests the drive saw.
#include "threadfixture.h"

#include <gtest/gtest.h>


namespace commtest {

class WriteCommandTest : public ThreadPeerTest {
protected:
    static constexpr int kReplyMs = 20000;

    // Connects to the peer; the requests of the connect are forgotten.
    int32_t Connect() { return ConnectTo(PortText()); }
    int32_t ConnectTo(const wxString& portText) {
        int32_t result = StartAndConnect(portText);
        peer->ClearRequests();
        return result;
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
