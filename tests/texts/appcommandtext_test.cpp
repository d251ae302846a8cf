/*
 * Checks the text form of application commands, name(argument), and that posting one delivers
 * exactly that text as a string command event to the given handler.
 */
#include "texts/appcommandtext.h"

#include "files/commandevent.h"
#include "comm/replysink.h"

#include <gtest/gtest.h>

namespace {

TEST(AppCommandText, Formats) {
    EXPECT_EQ(MakeTextCommand(AppCommand::kCockpit), L"cockpit()");
    EXPECT_EQ(FormatCommandWithId(AppCommand::kParameterPanel, 7), L"parameterpanel(7)");
    EXPECT_EQ(FormatCommandWithId(AppCommand::kAddToSidebar, -5), L"add2sidebar(-5)");
    // The smallest 32-bit value has no positive counterpart, so formatting that negates first
    // would break here.
    EXPECT_EQ(FormatCommandWithId(L"x", INT32_MIN), L"x(-2147483648)");
    EXPECT_EQ(FormatCommandWithText(AppCommand::kDeviceConnect, L"tcp.spf:COM1?10.0.0.5"),
              L"deviceconnect(tcp.spf:COM1?10.0.0.5)");
    EXPECT_EQ(FormatCommandWithText(L"a%sb", L"%d"), L"a%sb(%d)");  // no format letters are interpreted
}

TEST(AppCommandText, PostsTheTextUnchangedAndNothingWithoutAHandler) {
    commtest::ReplySink sink;
    PostTextCommand(&sink, AppCommand::kErrorWindow);
    PostAddToSidebarCommand(&sink, 0x30001);
    PostTextCommandWithArg(&sink, AppCommand::kSetSidebarName, L"Motor (left), 2");
    // The three posts to a null handler must neither crash nor reach the sink, so its count stays
    // at 3.
    PostTextCommand(nullptr, AppCommand::kErrorWindow);
    PostAddToSidebarCommand(nullptr, 1);
    PostTextCommandWithArg(nullptr, AppCommand::kSetSidebarName, L"x");
    ASSERT_EQ(sink.Count(), 3u);
    // 0x30001 is 3 * 65536 + 1 = 196609: the id is written in decimal and not cut to 16 bits. The
    // brackets and comma inside the name arrive unescaped.
    const wchar_t* texts[] = {L"errorwindow()", L"add2sidebar(196609)", L"setsidebarname(Motor (left), 2)"};
    for (size_t i = 0; i < 3; ++i) {
        const wxEvent* e = sink.At(i);
        ASSERT_EQ(e->GetEventType(), mvxEVT_COMMAND_STRING);
        EXPECT_EQ(static_cast<const wxCommandEvent*>(e)->GetString(), texts[i]);
    }
}

}  // namespace
