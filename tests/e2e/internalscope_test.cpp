// The drive's own oscilloscope as a developer meets it on a two-processor
// drive: ticked, the oscilloscope asks the drive for its state; unticked,
// and also after the frame was closed while it was ticked and opened
// again, the channels show the user's own signals and scales again.

#include "e2e/programfixture.h"
#include "tools/drivetables.h"

#include <wx/stopwatch.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using e2etest::kReadMs;
using e2etest::kStepMs;
using e2etest::Window;

// The status of the drive's oscilloscope is read from these tables.
constexpr uint8_t kTableRead = 2;
constexpr uint8_t kInternalScopeTables[] = {80, 197};

// "Internal oscilloscope active" has no key of its own: it is clicked on
// its label, where an oscilloscope frame shows it, 118 pixels right of the
// frame's left edge and 57 below its top.
constexpr int kInternalBoxX = 118;
constexpr int kInternalBoxY = 57;

class InternalScopeRoad : public e2etest::ProgramTest {
protected:
    Window OpenScope(const programtest::Program& program, Window main) {
        const std::vector<Window> before = x.ShownClientsOf(program.Pid());
        Window opened = 0;
        wxStopWatch watch;
        ::testing::AssertionResult command = ::testing::AssertionSuccess();
        while (!opened && watch.Time() < kReadMs && !program.HasEnded()) {
            command = MenuCommand(main, "s", "o", kReadMs);
            opened = WaitForNewWindow(
                program, before, [&](Window w) { return x.NameOf(w).Contains(" - Oscilloscope : "); }, 3000);
        }
        EXPECT_NE(opened, 0u) << "no oscilloscope opened; the last command: " << command.message() << "; "
                              << Describe(program);
        return opened;
    }
    size_t StatusReads() const {
        size_t n = 0;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kTableRead && !r.data.empty() &&
                std::find(std::begin(kInternalScopeTables), std::end(kInternalScopeTables), r.data[0]) !=
                    std::end(kInternalScopeTables))
                ++n;
        return n;
    }
    // The box clicked; ticked, the drive is asked for its oscilloscope's
    // state.
    ::testing::AssertionResult TickInternal(const programtest::Program& program, Window scope, bool on) {
        if (auto clicked = ClickAt(scope, kInternalBoxX, kInternalBoxY); !clicked)
            return clicked;
        if (!on)
            return ::testing::AssertionSuccess();
        const size_t before = StatusReads();
        if (!guitest::WaitFor([&] { return StatusReads() >= before + 2; }, kStepMs))
            return ::testing::AssertionFailure() << "the drive was not asked for its oscilloscope's state; "
                                                 << Describe(program);
        return ::testing::AssertionSuccess();
    }
    // The user's channels: the first shows 10 per division, the second 2
    // (the fields of an unused channel are empty and out of the focus
    // chain). The second's field is looked for first: the focus is on a
    // channel's signal, the first's or the second's.
    ::testing::AssertionResult ShowsTheUsersChannels(const programtest::Program& program, Window scope) {
        const FieldReader throughPopup = [&](Window w, wxString& text) { return CopyThroughPopup(w, text, 1500); };
        for (const auto& [shown, key] : {std::pair{"2", "Tab"}, std::pair{"10", "shift+Tab"}})
            if (auto found = MoveFocusTo(scope, shown, key, 40, throughPopup); !found)
                return found << " (looking for '" << shown << "'); " << Describe(program);
        return ::testing::AssertionSuccess();
    }
};

TEST_F(InternalScopeRoad, TheUsersChannelsComeBackWhenTheInternalScopeIsLeftOrItsFrameClosed) {
    if (!StartPeer())
        GTEST_SKIP() << "the drive peer cannot listen on TCP port 80 (needs root)";
    const drivepeer::DriveDescription drive = drivepeer::TwoProcessorDrive();
    drivepeer::InstallDrive(*peer, drive);
    drivepeer::InstallValueData(*peer, drive);
    // The developer's level offers the drive's own oscilloscope.
    PresetSettings(0, "[LastRun/App]\nAccessLevel=5\n");
    programtest::Program& program = Start({"tcp.spf:COM1?" + wxString::FromUTF8(peerAddress)});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));
    Window scope = OpenScope(program, main);
    ASSERT_NE(scope, 0u);
    ASSERT_TRUE(ShowsTheUsersChannels(program, scope)) << "a first start shows two channels";

    // Ticked and unticked again.
    ASSERT_TRUE(TickInternal(program, scope, true));
    ASSERT_TRUE(TickInternal(program, scope, false));
    EXPECT_TRUE(ShowsTheUsersChannels(program, scope)) << "after the internal oscilloscope was left";
    Screenshot("internal scope left");

    // Ticked, the frame closed and opened again.
    ASSERT_TRUE(TickInternal(program, scope, true));
    ASSERT_TRUE(Focus(scope));
    // The window manager's key: the frame is gone before it could answer.
    ASSERT_TRUE(programtest::Keys({"alt+F4"}));
    ASSERT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(scope); }, kStepMs)) << "the frame stayed open";
    ASSERT_TRUE(Focus(main));
    scope = OpenScope(program, main);
    ASSERT_NE(scope, 0u);
    EXPECT_TRUE(ShowsTheUsersChannels(program, scope)) << "after the frame was closed and opened again";
    Screenshot("scope opened again");
}

}  // namespace
