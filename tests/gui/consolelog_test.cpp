/*
 * Checks a console log that keeps its lines in one static list, tells listeners about new lines
 * through posted events, and writes to the terminal or to the debug output. The log is shared by
 * the whole process, so lines and the attached state carry over between tests; the test for
 * unattached output has to run before the one that attaches.
 */
#include "gui/consolelog.h"

#include "guifixture.h"
#include "support/fdcapture.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <wx/frame.h>
#include <wx/msgout.h>

#include <memory>

namespace {

class ConsoleLogTest : public GuiTest {};

using Capture = testenv::FdCapture;

struct FrameDestroyer {
    void operator()(wxFrame* f) const { f->Destroy(); }
};

TEST_F(ConsoleLogTest, KeepsAtMostTenThousandAndOneLines) {
    const size_t before = ConsoleLog::GetLines().size();
    ASSERT_LT(before, ConsoleLog::kMaxLines);
    // Earlier tests may have left lines, so the fill starts at their count and stops at exactly
    // 10001.
    for (size_t i = before; i < 10001; ++i)
        ConsoleLog::AddLine(wxString::Format("line %zu", i + 1));
    EXPECT_EQ(ConsoleLog::GetLines().size(), 10001u);
    ConsoleLog::AddLine("line 10002");
    const wxArrayString& lines = ConsoleLog::GetLines();
    ASSERT_EQ(lines.size(), 9902u);
    EXPECT_EQ(lines.back(), "line 10002");
    if (before == 0) {
        EXPECT_EQ(lines.front(), "line 101");
    }
    for (int i = 0; i < 99; ++i)
        ConsoleLog::AddLine("more");
    EXPECT_EQ(ConsoleLog::GetLines().size(), 10001u);
}

TEST_F(ConsoleLogTest, ListenersGetOnePostedEventPerLine) {
    std::unique_ptr<wxFrame, FrameDestroyer> a(new wxFrame(nullptr, wxID_ANY, "a"));
    std::unique_ptr<wxFrame, FrameDestroyer> b(new wxFrame(nullptr, wxID_ANY, "b"));
    int countA = 0, countB = 0;
    bool insideWriter = false;
    a->Bind(wxEVT_COMMAND_ENTER, [&](wxCommandEvent& e) {
        EXPECT_FALSE(insideWriter);
        EXPECT_EQ(e.GetId(), ConsoleLog::kListenerId);
        // The event does not carry the text, so a listener has to fetch it from the log.
        EXPECT_TRUE(e.GetString().empty());
        ++countA;
    });
    b->Bind(wxEVT_COMMAND_ENTER, [&](wxCommandEvent&) { ++countB; });

    int ia = ConsoleLog::AddListener(a.get());
    // Adding a listener again returns its old index, and it still gets one event per line.
    EXPECT_EQ(ConsoleLog::AddListener(a.get()), ia);
    ConsoleLog::AddListener(b.get());
    insideWriter = true;
    ConsoleLog::Write("one");
    ConsoleLog::WriteError("two");
    insideWriter = false;
    EXPECT_EQ(countA, 0);  // posted, not sent
    EXPECT_TRUE(guitest::WaitFor([&] { return countA == 2 && countB == 2; }));

    ConsoleLog::RemoveListener(b.get());
    ConsoleLog::RemoveListener(b.get());  // unknown by now: nothing happens
    ConsoleLog::Write("three");
    EXPECT_TRUE(guitest::WaitFor([&] { return countA == 3; }));
    // Gives a stray event for the removed listener the chance to arrive before the count is
    // checked.
    guitest::Yield();
    EXPECT_EQ(countB, 2);
    ConsoleLog::RemoveListener(a.get());
}

TEST_F(ConsoleLogTest, UnattachedLinesGoToTheDebugOutput) {
    ASSERT_FALSE(ConsoleLog::IsAttached());
    const std::string path = testenv::MakeTempDir() + "/stderr.txt";
    Capture capture(STDERR_FILENO, path);
    ConsoleLog::Write("abc");
    ConsoleLog::Write("");
    std::string text = capture.Stop();
    EXPECT_EQ(text, "Console: abc\nConsole: \n");
    const wxArrayString& lines = ConsoleLog::GetLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "abc");
    EXPECT_EQ(lines.back(), "");
}

TEST_F(ConsoleLogTest, AttachedLinesReachTheTerminalInUtf8) {
    const std::string dir = testenv::MakeTempDir();
    Capture out(STDOUT_FILENO, dir + "/stdout.txt");
    Capture err(STDERR_FILENO, dir + "/stderr.txt");
    ASSERT_TRUE(ConsoleLog::AttachParentConsole());
    EXPECT_TRUE(ConsoleLog::IsAttached());
    ConsoleLog::Write(L"Drehzahl \u00fcberschritten");
    ConsoleLog::WriteError("x");
    // The toolkit's message output now comes through the log too.
    wxMessageOutput::Get()->Output("from the toolkit");
    // The literal is split because the "be" that follows would otherwise be read as part of the
    // hex escape.
    EXPECT_EQ(out.Stop(), "Drehzahl \xc3\xbc" "berschritten\nfrom the toolkit\n");
    // The two spaces are the one that ends the prefix and one more before the text.
    EXPECT_EQ(err.Stop(), "Error:  x\n");
    const wxArrayString& lines = ConsoleLog::GetLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "Error:  x");
    EXPECT_EQ(lines.back(), "from the toolkit");
    EXPECT_EQ(ConsoleLog::GetErrorPrefix(), "Error: ");
}

}  // namespace
