#pragma once

// A fresh copy of the protocol library and a fresh drive peer, on TCP
// loopback or on a pseudo-terminal that a COM number points at.

#include "spflibrary.h"
#include "tools/drivepeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

enum class Link { Tcp, Pty };

inline const char* LinkName(Link link) { return link == Link::Tcp ? "tcp" : "pty"; }

// The COM number the tests map to the peer's pseudo-terminal.
constexpr int32_t kTestComPort = 41;

class LinkFixture {
protected:
    void StartLink(Link link) {
        link_ = link;
        peer = link == Link::Tcp ? drivepeer::Peer::StartTcp() : drivepeer::Peer::StartPty();
        ASSERT_TRUE(peer);
        if (link == Link::Pty) setenv("KESTRO_COM41", peer->SlavePath().c_str(), 1);
        lib = std::make_unique<SpfLibrary>();
        ASSERT_TRUE(lib->Complete()) << dlerror();
    }
    // Sets the port with the given answer time-out.
    void SetPort(int32_t timeoutMs) {
        if (link_ == Link::Tcp)
            ASSERT_EQ(lib->SetTCPPortEx(peer->Port(), "127.0.0.1", timeoutMs), 0);
        else
            ASSERT_EQ(lib->SetCOMPortEx(kTestComPort, 115200, timeoutMs), 0);
    }
    // Port, bus address, Online, as the program does; forgets the requests
    // this made. With a short answer time-out the data format is fixed, so
    // that Online sends nothing whose answer a loaded machine could deliver
    // late, into the test's own request.
    void GoOnline(int32_t timeoutMs = 5000, int32_t busLength = 0, const unsigned char* bus = nullptr) {
        static const unsigned char kNone[4] = {};
        SetPort(timeoutMs);
        if (timeoutMs < 5000) {
            ASSERT_EQ(lib->SetContrDataFormat(1), 0);
        }
        ASSERT_EQ(lib->SetBusAdr(busLength, bus ? bus : kNone), 0);
        ASSERT_EQ(lib->Online(), 0);
        peer->ClearRequests();
    }
    size_t RequestCount() const { return peer->Requests().size(); }

    Link link_ = Link::Tcp;
    std::unique_ptr<drivepeer::Peer> peer;  // outlives the library's link
    std::unique_ptr<SpfLibrary> lib;
};

class OverLink : public LinkFixture, public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override { StartLink(GetParam()); }
};
