// The drive lost in the middle of the connect read of the running program:
// back before the user answers Retry in the box, the read goes on, every
// parameter record is read before the document counts as read, and the
// box's text is on the error output once; still away when the user answers
// Ignore, the read ends with one report of what stayed unread.

#include "dialogs/linkloss.h"
#include "e2e/programfixture.h"

#include <set>

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;
using transfertest::LinkLoss;

constexpr uint8_t kMmiTable = 90;

class TransferRetry : public e2etest::ProgramTest {
protected:
    // The MMI records are read from the first on once the document has its
    // parameters (the connect itself reads only the drive's name record).
    bool MmiRead() const {
        for (const drivepeer::Request& r : peer->Requests())
            if (r.data.size() >= 3 && r.data[0] == kMmiTable && r.data[1] == 0 && r.data[2] == 0)
                return true;
        return false;
    }
    static size_t Occurrences(const wxString& text, const wxString& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
            ++n;
        return n;
    }
};

TEST_F(TransferRetry, TheConnectReadLostAndRetriedReadsEveryRecord) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    // Well inside the drive's records, past the requests queued first.
    LinkLoss loss(*peer, transfertest::kTableRead, 120, LinkLoss::Kind::Silent);
    programtest::Program& program = Start({wxString(L"tcp.spf:COM1?") + wxString::FromUTF8(peerAddress)});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";

    // The box after the fourth failure of one record.
    const Window box = WaitForNewWindow(
        program, {main}, [&](Window w) { return x.NameOf(w).StartsWith(L"Error"); }, kReadMs);
    ASSERT_NE(box, 0u) << "no Abort/Retry/Ignore box; " << Describe(program);
    EXPECT_TRUE(loss.IsDown());
    const wxString failed = L"Reading parameter failed!";
    EXPECT_TRUE(guitest::WaitFor([&] { return program.Errors().Contains(failed); }, kStepMs))
        << "the box's text is not on the error output; " << Describe(program);
    EXPECT_FALSE(MmiRead()) << "the document counted as read while the drive was away";
    Screenshot("box");

    // The drive is back; Retry.
    loss.Back();
    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(x.Sync(box, kStepMs));
    ASSERT_TRUE(programtest::Keys({"alt+r"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, kStepMs)) << "the box stayed open";
    ASSERT_TRUE(guitest::WaitFor([&] { return MmiRead() || program.HasEnded(); }, kReadMs))
        << "the read did not end; " << Describe(program);
    ASSERT_FALSE(program.HasEnded());

    const std::set<uint16_t> asked = transfertest::RecordsAsked(peer->Requests(), transfertest::kTableRead);
    EXPECT_GT(asked.size(), 400u);
    EXPECT_TRUE(loss.Unanswered(asked).empty())
        << loss.Unanswered(asked).size() << " records never read, the first " << *loss.Unanswered(asked).begin();
    EXPECT_EQ(Occurrences(program.Errors(), failed), 1u) << program.Errors();
}

// The drive lost for good in the middle of the connect read: Ignore in the
// first box ends the read, and one report names what stayed unread; no box
// follows for the next record, and the next.
TEST_F(TransferRetry, IgnoreOnALostLinkEndsTheReadWithOneReport) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    LinkLoss loss(*peer, transfertest::kTableRead, 120, LinkLoss::Kind::Dropped);
    programtest::Program& program = Start({wxString(L"tcp.spf:COM1?") + wxString::FromUTF8(peerAddress)});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    const auto isError = [&](Window w) { return x.NameOf(w).StartsWith(L"Error"); };
    const Window box = WaitForNewWindow(program, {main}, isError, kReadMs);
    ASSERT_NE(box, 0u) << "no Abort/Retry/Ignore box; " << Describe(program);
    const wxString failed = L"Reading parameter failed!";
    ASSERT_TRUE(guitest::WaitFor([&] { return program.Errors().Contains(failed); }, kStepMs)) << Describe(program);
    ASSERT_TRUE(Focus(box));
    ASSERT_TRUE(x.Sync(box, kStepMs));
    ASSERT_TRUE(programtest::Keys({"alt+i"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(box); }, kStepMs)) << "the box stayed open";

    const wxString unread = L"These parameters were not read:";
    ASSERT_TRUE(guitest::WaitFor([&] { return program.Errors().Contains(unread); }, kStepMs))
        << "no report of the unread parameters; " << Describe(program);
    Screenshot("report");
    const wxString errors = program.Errors();
    const wxString report = errors.Mid(errors.find(unread));
    // The first record never answered heads the list, the rest are counted.
    const std::set<uint16_t> asked = transfertest::RecordsAsked(peer->Requests(), transfertest::kTableRead);
    ASSERT_FALSE(loss.Unanswered(asked).empty());
    EXPECT_TRUE(report.Contains(wxString::Format(L"Parameter %d :", *loss.Unanswered(asked).begin()))) << report;
    EXPECT_TRUE(report.Contains(L"more")) << report;
    // A while for a box that should not come.
    guitest::WaitFor([] { return false; }, 3000);
    EXPECT_EQ(Occurrences(program.Errors(), failed), 1u) << program.Errors();
    EXPECT_EQ(Occurrences(program.Errors(), unread), 1u) << program.Errors();
}

}  // namespace
