#pragma once

// A drive peer on TCP port 80 of a loopback address of the test's own
// (all of 127/8 is loopback on Linux), and the protocol library from the
// program folder. Port 80 needs root; without it the tests are skipped.

#include "comm/spf_qd.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <unistd.h>

namespace commtest {

inline void UseProgramFolderLibrary() { SPF::SetLibraryFile(wxFileName(KESTRO_BIN_DIR "/Spf_QD.so")); }

// A peer on port 80 of the first free address from 127.0.x.y; tests run
// side by side in separate processes, so the search starts at a place of
// this process's own. errno EACCES: not allowed to bind port 80.
inline std::unique_ptr<drivepeer::Peer> StartPeerOnPort80(std::string& address, int& error) {
    unsigned start = static_cast<unsigned>(::getpid()) % 5000;
    for (unsigned i = 0; i < 5000; ++i) {
        unsigned n = (start + i) % 5000 + 2;  // 127.0.0.2 and up
        address = "127." + std::to_string(n / 65536 % 256) + "." + std::to_string(n / 256 % 256) + "." +
                  std::to_string(n % 256);
        if (n % 256 == 0 || n % 256 == 255)
            continue;
        error = 0;
        auto peer = drivepeer::Peer::StartTcp(80, address, &error);
        if (peer || error != EADDRINUSE)
            return peer;
    }
    return nullptr;
}

#define START_PEER_OR_SKIP(peerVar, addressVar)                                                              \
    do {                                                                                                      \
        int startError_ = 0;                                                                                  \
        peerVar = commtest::StartPeerOnPort80(addressVar, startError_);                                       \
        if (!peerVar && (startError_ == EACCES || startError_ == EPERM))                                      \
            GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root); connection tests skipped"; \
        ASSERT_TRUE(peerVar) << "no loopback address free for the drive peer, errno " << startError_;       \
    } while (0)

}  // namespace commtest
