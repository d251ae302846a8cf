// A connected drive of the running program that goes on answering, but
// nothing valid (every answer with a wrong checksum, or cut short): once no
// valid answer has come for as long as a silent drive is given, the
// program counts the drive as lost and says why on its error output, as it
// does for a silent one.

#include "e2e/programfixture.h"

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;

constexpr uint8_t kReadTable = 2;
constexpr uint8_t kMmiTable = 90;

class GarbledDrive : public e2etest::ProgramTest {
protected:
    // The MMI records are read from the first on once the document has
    // read its parameters: the drive is the program's.
    bool MmiRead() const {
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kReadTable && r.data.size() >= 3 && r.data[0] == kMmiTable && r.data[1] == 0 &&
                r.data[2] == 0)
                return true;
        return false;
    }
};

struct GarbledCase {
    const char* name;
    drivepeer::Outage kind;
};

TEST_F(GarbledDrive, ADriveAnsweringOnlyInvalidFramesIsShownLostWithTheReason) {
    const GarbledCase cases[] = {
        {"wrong checksums", drivepeer::Outage::Garbled},
        {"frames cut short", drivepeer::Outage::Truncated},
    };
    for (const GarbledCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (!StartPeer())
            GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
        const wxString link = wxString::FromUTF8(peerAddress);
        programtest::Program& program = Start({wxString(L"tcp.spf:COM1?") + link});
        ASSERT_NE(WaitForMainWindow(program), 0u) << "no main window";
        ASSERT_TRUE(guitest::WaitFor([&] { return MmiRead() || program.HasEnded(); }, kReadMs))
            << "the drive was not read; " << Describe(program);
        // The document polls its values now; a while of that answered well.
        const size_t before = peer->Requests().size();
        ASSERT_TRUE(peer->WaitForRequests(before + 20, kStepMs)) << "the program does not poll the drive";
        const wxString reason = link + L": ";
        EXPECT_FALSE(program.Errors().Contains(reason)) << program.Errors();

        peer->ScheduleOutage(c.kind, 0);
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                const wxString errors = program.Errors();
                return errors.Contains(reason + L"CKS error!") || errors.Contains(reason + L"Invalid frame!");
            },
            kStepMs))
            << "the drive answering nothing valid is not reported lost; " << Describe(program);
        Screenshot(std::string("lost, ") + c.name);
        EXPECT_FALSE(program.HasEnded());
        ASSERT_TRUE(program.Stop());
        peer.reset();
    }
}

}  // namespace
