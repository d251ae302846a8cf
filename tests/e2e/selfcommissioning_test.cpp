// The self-commissioning wizard of the running program when its drive is
// killed: during the measurement ("Measurement active ... Please stand
// by.") the wizard says that the connection is lost, as it does on the
// motor-data page, and within the connection's own time for a lost link.
// The page the user sees is read as the X server holds it: the upper part
// of the wizard, above its buttons, compared with the error page that a
// drive killed on the motor-data page brings.

#include "e2e/programfixture.h"

#include "tools/drivetables.h"
#include "tools/peerselfcom.h"

#include <wx/filefn.h>
#include <wx/stopwatch.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;

// The connection finds a drive lost when a request goes unanswered for the
// protocol library's TCP answer time-out (its SetTCPPort default).
constexpr int kTcpLostLinkMs = 2000;
// What a loaded machine and the pictures taken meanwhile may add.
constexpr int kLoadSlackMs = 2000;
// Without a word for this long, the wizard has not noticed the loss.
constexpr int kSilentLimitMs = 20000;

class SelfCommissioningE2e : public e2etest::ProgramTest {
protected:
    // The drive released and at rest, its measurement outlasting the test.
    void PrepareDrive() {
        drivepeer::SelfCommissioningRun run;
        run.measuringMs = 10 * kSilentLimitMs;
        drivepeer::InstallSelfCommissioning(*peer, run);
        drivepeer::ReleaseAtRest(*peer);
    }
    // The killed drive back at its address.
    ::testing::AssertionResult RestartDrive() {
        int error = 0;
        peer = drivepeer::Peer::StartTcp(80, peerAddress, &error);
        if (!peer)
            return ::testing::AssertionFailure() << "the drive could not come back, errno " << error;
        const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
        drivepeer::InstallDrive(*peer, drive);
        drivepeer::InstallValueData(*peer, drive);
        PrepareDrive();
        return ::testing::AssertionSuccess();
    }

    // Device, Commissioning, once the drive has been read and the command
    // is offered; the wizard on its first page.
    Window OpenWizard(const programtest::Program& program, Window main) {
        EXPECT_TRUE(Focus(main));
        const std::vector<Window> before = x.ShownClientsOf(program.Pid());
        Window wizard = 0;
        wxStopWatch watch;
        ::testing::AssertionResult command = ::testing::AssertionSuccess();
        while (!wizard && watch.Time() < kReadMs && !program.HasEnded()) {
            command = MenuCommand(main, "d", "m", kReadMs);
            wizard = WaitForNewWindow(
                program, before, [&](Window w) { return x.NameOf(w).Contains("Self Commissioning"); }, 3000);
        }
        EXPECT_NE(wizard, 0u) << "the wizard did not open; the last command: " << command.message() << "; "
                              << Describe(program);
        if (wizard) {
            EXPECT_TRUE(HasKeyboard(wizard)) << "the wizard has no keyboard focus";
        }
        return wizard;
    }

    // From the first page to the motor-data page, whose first field takes
    // the keyboard; its picture. A button pressed by its key shows itself
    // pressed for a moment before it acts: the page is waited for.
    std::vector<uint8_t> ToMotorData(Window wizard) {
        const std::vector<uint8_t> intro = SteadyPage(wizard);
        EXPECT_TRUE(KeysTo(wizard, {"alt+n"}));
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                const std::vector<uint8_t> now = Page(wizard);
                return !now.empty() && now != intro;
            },
            kStepMs))
            << "Next did not leave the first page";
        return SteadyPage(wizard);
    }

    // From the motor-data page on until the drive is told to start: the
    // keyboard leaves the fields for the buttons first. Next is pressed
    // again while the release and standstill pages wait for the drive.
    ::testing::AssertionResult ToMeasurement(Window wizard) {
        if (auto sent = KeysTo(wizard, {"shift+Tab"}); !sent)
            return sent;
        wxStopWatch watch;
        while (drivepeer::CountStarts(peer->Requests()) == 0) {
            if (watch.Time() > kStepMs)
                return ::testing::AssertionFailure() << "the drive was never told to start";
            if (auto sent = KeysTo(wizard, {"alt+n"}); !sent)
                return sent;
            guitest::WaitFor([this] { return drivepeer::CountStarts(peer->Requests()) > 0; }, 700);
        }
        // Answered at once: once the drive is asked for its state again,
        // the answer is with the program, and the page shows the
        // measurement.
        const size_t asked = peer->Requests().size();
        if (!guitest::WaitFor([&] { return peer->Requests().size() > asked; }, kStepMs))
            return ::testing::AssertionFailure() << "nothing asked after the start";
        return ::testing::AssertionSuccess();
    }

    // The upper part of the window, the page above the buttons, as the X
    // server holds it (rows of RGB pixels); empty when it cannot be read.
    std::vector<uint8_t> Page(Window window) {
        std::vector<uint8_t> pixels;
        if (!x.Sync(window, kStepMs))
            return pixels;
        const wxString file = wxString::FromUTF8(home + "/page.ppm");
        if (wxFileExists(file))
            wxRemoveFile(file);
        const wxString tool = "import";
        const wxString id = wxString::Format("0x%lx", window);
        const wxString target = "ppm:" + file;
        const wchar_t* argv[] = {tool.wc_str(), L"-window", id.wc_str(), target.wc_str(), nullptr};
        if (wxExecute(const_cast<wchar_t**>(argv), wxEXEC_SYNC | wxEXEC_NOEVENTS) != 0)
            return pixels;
        std::ifstream in(file.utf8_string(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // P6, width, height, maximum, one blank, then the pixels.
        size_t at = 0;
        auto number = [&] {
            while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
                if (data[at] == '#')
                    while (at < data.size() && data[at] != '\n')
                        ++at;
                else
                    ++at;
            }
            long value = 0;
            while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
                value = value * 10 + (data[at++] - '0');
            return value;
        };
        if (data.compare(0, 2, "P6") != 0)
            return pixels;
        at = 2;
        const long width = number();
        const long height = number();
        const long maximum = number();
        ++at;
        const size_t rowBytes = static_cast<size_t>(width) * (maximum > 255 ? 6 : 3);
        // The line above the buttons and the buttons lie lower down.
        const size_t rows = static_cast<size_t>(height) * 55 / 100;
        if (width <= 0 || at + rowBytes * rows > data.size())
            return pixels;
        pixels.assign(data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + rowBytes * rows));
        return pixels;
    }

    // The page once two pictures in a row agree.
    std::vector<uint8_t> SteadyPage(Window window) {
        std::vector<uint8_t> last = Page(window);
        std::vector<uint8_t> now;
        guitest::WaitFor(
            [&] {
                now = Page(window);
                const bool same = !now.empty() && now == last;
                last = now;
                return same;
            },
            kStepMs);
        return now;
    }

    // Cancel on the error page ends the wizard.
    ::testing::AssertionResult Cancel(Window wizard) {
        if (auto sent = KeysTo(wizard, {"alt+c"}); !sent)
            return sent;
        if (!guitest::WaitFor([&] { return !x.IsMapped(wizard); }, kStepMs))
            return ::testing::AssertionFailure() << "the wizard stayed open after Cancel";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(SelfCommissioningE2e, ADriveKilledDuringTheMeasurementIsReportedAsALostConnection) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    PrepareDrive();
    programtest::Program& program = Start({wxString::FromUTF8("tcp.spf:COM1?" + peerAddress)});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";

    // Killed on the motor-data page: the error page the user is to see.
    Window wizard = OpenWizard(program, main);
    ASSERT_NE(wizard, 0u);
    const std::vector<uint8_t> motorData = ToMotorData(wizard);
    ASSERT_FALSE(motorData.empty()) << "no picture of the wizard";
    peer.reset();
    std::vector<uint8_t> lost;
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            lost = Page(wizard);
            return !lost.empty() && lost != motorData;
        },
        kSilentLimitMs))
        << "the motor-data page stayed when its drive was killed";
    lost = SteadyPage(wizard);
    Screenshot("lost-on-motor-data");
    ASSERT_TRUE(Cancel(wizard));

    // The drive back, and killed while it measures.
    ASSERT_TRUE(RestartDrive());
    wizard = OpenWizard(program, main);
    ASSERT_NE(wizard, 0u);
    ASSERT_FALSE(ToMotorData(wizard).empty()) << "no picture of the wizard";
    ASSERT_TRUE(ToMeasurement(wizard));
    const std::vector<uint8_t> measuring = SteadyPage(wizard);
    ASSERT_FALSE(measuring.empty()) << "no picture of the wizard";
    EXPECT_TRUE(measuring != lost) << "the measurement page looks like the error page";
    Screenshot("measuring");
    peer.reset();
    wxStopWatch sinceKilled;
    std::vector<uint8_t> now;
    const bool changed = guitest::WaitFor(
        [&] {
            now = Page(wizard);
            return !now.empty() && now != measuring;
        },
        kSilentLimitMs);
    const long shownMs = sinceKilled.Time();
    ASSERT_TRUE(changed) << "the wizard waited " << kSilentLimitMs / 1000 << " s without a word";
    EXPECT_LE(shownMs, kTcpLostLinkMs + kLoadSlackMs) << "the loss was shown " << shownMs << " ms after the kill";
    now = SteadyPage(wizard);
    Screenshot("lost-while-measuring");
    EXPECT_TRUE(now == lost) << "the page after the kill is not the error page of a lost connection";
    EXPECT_TRUE(Cancel(wizard));
}

}  // namespace
