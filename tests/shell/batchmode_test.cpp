// An unattended batch run (-b -q) has nobody in front of it: no error box
// may wait to be closed and every question takes the answer that changes
// nothing, written to the console together with the question.

#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "gui/consolelog.h"
#include "gui/messagedialog.h"
#include "shell/kestropc.h"

#include "shellfixture.h"

#include <gtest/gtest.h>

namespace {

using namespace mvx;

// The messages that reached the replaced message box. The list is static so that the lambda in
// SetUp can fill it without a capture; it outlives each test and has to be cleared before it is
// compared.
std::vector<wxString>& Asked() {
    static std::vector<wxString> asked;
    return asked;
}

// Puts a recorder in the place of the real message box and lays the unattended answers over it. A
// message in Asked() therefore means that a person would have seen a box.
class BatchMode : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_saved = GetGuiServices();
        Asked().clear();
        // The braces clear every member of the table; showMessage is the one hook these tests
        // provide.
        GuiServices services{};
        services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
            Asked().push_back(message);
            // Yes is deliberately not the careful answer: the question below gets No from an
            // unattended run, so the result alone tells who answered.
            return static_cast<int>(wxID_YES);
        };
        InstallGuiServices(services);
        // This has to follow the installation of the recorder, because attended messages are
        // expected to pass through to it.
        InstallUnattendedAnswers();
    }
    void TearDown() override {
        // Both modes are static state of the program and would carry over into the next test.
        KESTROpc::SetBatchMode(false);
        KESTROpc::SetQuietMode(false);
        InstallGuiServices(m_saved);
        ShellTest::TearDown();
    }

private:
    GuiServices m_saved{};
};

// The style decides the answer, not the text. No goes before Cancel when a box has both, Abort
// goes before Retry and Ignore, and a style of 0 counts as a box with just OK.
TEST(UnattendedAnswer, TheMostCarefulButtonOfTheBox) {
    const struct {
        long style;
        int answer;
    } cases[] = {
        {mvxMD_YES | mvxMD_NO | mvxMD_ICON_QUESTION, wxID_NO},
        {mvxMD_YES | mvxMD_YES_TO_ALL | mvxMD_NO_TO_ALL, wxID_NO},
        {mvxMD_ABORT | mvxMD_RETRY | mvxMD_IGNORE, wxID_ABORT},
        {mvxMD_OK | mvxMD_CANCEL, wxID_CANCEL},
        {mvxMD_YES | mvxMD_NO | mvxMD_CANCEL, wxID_NO},
        {kErrorBoxStyle, wxID_CLOSE},
        {kWarningOkStyle, wxID_OK},
        {0, wxID_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnattendedAnswer(c.style), c.answer) << std::hex << c.style;
}

TEST_F(BatchMode, OnlyAnUnattendedRunAnswersForThePerson) {
    // Stays bound to the log's own list, so its size grows while messages are written. The checks
    // compare it with a count taken just before each call, and earlier lines do not disturb them.
    const wxArrayString& lines = ConsoleLog::GetLines();
    const wxString question = "Firmware in device ('03.04') is newer than firmware file ('01.00')!";
    const struct {
        bool batch;
        bool quiet;
        bool unattended;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "batch " << c.batch << " quiet " << c.quiet);
        KESTROpc::SetBatchMode(c.batch);
        KESTROpc::SetQuietMode(c.quiet);
        // Both lists still hold the boxes of the case before.
        Asked().clear();
        Shown().clear();

        size_t before = lines.size();
        const int answer = ShowMessage(question, nullptr, "Inverter", mvxMD_YES | mvxMD_NO | mvxMD_ICON_QUESTION);
        if (c.unattended) {
            EXPECT_EQ(answer, wxID_NO);
            EXPECT_TRUE(Asked().empty());
            // One entry for the question and one for the answer, so that the console shows what
            // was decided.
            ASSERT_EQ(lines.size(), before + 2);
            EXPECT_EQ(lines[before], question);
            EXPECT_TRUE(lines[before + 1].Contains("No")) << lines[before + 1];
        } else {
            EXPECT_EQ(answer, wxID_YES);
            EXPECT_EQ(Asked(), std::vector<wxString>{question});
            EXPECT_EQ(lines.size(), before);
        }

        // Error boxes, as a lost link, a failed record and a connection
        // without a thread show them: the box only with somebody there (a
        // shown box writes its own error line), else the error line alone.
        const wxString prefix = ConsoleLog::GetErrorPrefix() + " ";
        before = lines.size();
        wxArrayString details;
        details.Add("Line 3: bad value");
        ShowError(nullptr, "E122 Cannot load data from Device!", &details);
        EXPECT_EQ(Shown().size(), c.unattended ? 0u : 1u);
        if (c.unattended) {
            ASSERT_EQ(lines.size(), before + 1);
            // The details are joined to the message by a line break within a single entry, which
            // is why the count rises by one.
            EXPECT_EQ(lines.Last(), prefix + "E122 Cannot load data from Device!\nLine 3: bad value");
        } else {
            EXPECT_EQ(lines.size(), before);
        }
        const struct {
            const char* text;
            wxString caption;
            long style;
        } boxes[] = {
            {"E214 Parameter 257 : ???: No answer from device!", GetErrorCaption(),
             mvxMD_ICON_WARNING | mvxMD_ABORT | mvxMD_RETRY | mvxMD_IGNORE},
            {"Unable to start communication thread", "Error", kWarningOkStyle},
        };
        // Neither box is treated as a question, although the first one offers three buttons. An
        // unattended run writes one prefixed error line and no line for the answer; the caller
        // still gets the careful button, Abort for the first and OK for the second.
        for (const auto& box : boxes) {
            SCOPED_TRACE(box.text);
            Asked().clear();
            before = lines.size();
            const int boxAnswer = ShowMessage(box.text, nullptr, box.caption, box.style);
            if (c.unattended) {
                EXPECT_EQ(boxAnswer, UnattendedAnswer(box.style));
                EXPECT_TRUE(Asked().empty());
                ASSERT_EQ(lines.size(), before + 1);
                EXPECT_EQ(lines.Last(), prefix + box.text);
            } else {
                EXPECT_EQ(Asked(), std::vector<wxString>{box.text});
                EXPECT_EQ(lines.size(), before);
            }
        }
    }
}

}  // namespace
