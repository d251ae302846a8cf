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

namespace commtest {

inline void UseProgramFolderLibrary() { SPF::SetLibraryFile(wxFileName(KESTRO_BIN_DIR "/Spf_QD.so")); }

inline std::unique_ptr<drivepeer::Peer> StartPeerOnPort80(std::string& address, int& error) {
    return drivepeer::Peer::StartTcpOnPort80(address, &error);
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
