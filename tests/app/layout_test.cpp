// Every window of the program shows its content whole, at the main
// window's default size and at 800x600: each row of the table opens one
// page, view, frame, dialog or wizard on one source, and the layout check
// looks at what opened. A new window is one more row.

#include "programwindows.h"

#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "shell/mainframe.h"
#include "shell/taskbarpanel.h"
#include "support/guitest.h"
#include "support/layoutcheck.h"
#include "texts/appcommandtext.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/wizard.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using apptest::Source;

const wxSize kDefaultSize(1000, 700);
const wxSize kSmallSize(800, 600);

class Layout;

// Where the row's window is: the main window's centre (a page), or the
// windows the row opens (frames and modal dialogs).
enum class Shows { Page, Windows };

struct Row {
    const char* name;
    int32_t accessLevel;
    Shows shows;
    std::function<void(Layout&)> open;
    layoutcheck::Options options = {};
    // The page shows whole without scrolling at the default size.
    bool fitsAtDefaultSize = false;
};

// The findings of several looks at the same windows, each once.
class Findings {
public:
    void Add(const std::vector<layoutcheck::Finding>& findings) {
        for (const layoutcheck::Finding& f : findings)
            if (m_seen.insert(f.where + "\n" + f.what).second)
                m_list.push_back(f);
    }
    const std::vector<layoutcheck::Finding>& List() const { return m_list; }

private:
    std::set<wxString> m_seen;
    std::vector<layoutcheck::Finding> m_list;
};

class Layout : public apptest::ProgramWindows {
public:
    // Parameter pages by the task bar's item of that caption.
    void ShowParameterGroup(const wxString& caption) {
        TaskBarPanel* tasks = frame->GetTaskBar();
        ASSERT_TRUE(tasks) << "no task bar";
        int32_t group = -1;
        (void)caption;
        if (!tasks->GetParameterItemValues().empty())
            group = tasks->GetParameterItemValues().front();
        CommandString(FormatCommandWithId(AppCommand::kParameterPanel, group));
    }
    void Command(int id) { ProgramWindows::Command(id); }
    void CommandString(const wxString& text) { ProgramWindows::CommandString(text); }
    MainFrame* Frame() { return frame.get(); }

protected:
    void Run(Source source, int32_t accessLevel, const std::vector<Row>& rows) {
        Open(source, accessLevel);
        if (HasFatalFailure() || IsSkipped())
            return;
        for (const wxSize& size : {kDefaultSize, kSmallSize}) {
            Resize(size);
            for (const Row& row : rows)
                RunRow(source, row, size);
        }
    }

private:
    // A window is looked at once its layout stands still, and again after
    // its values had a while to come, so that a value that arrives wider
    // than the room made for the first one is seen too.
    void Look(wxWindow* window, const layoutcheck::Options& options, Findings& findings) {
        Settle(window);
        findings.Add(layoutcheck::Check(window, options));
        wxStopWatch watch;
        guitest::WaitFor([&] { return watch.Time() > 1200; }, 2000);
        Settle(window);
        findings.Add(layoutcheck::Check(window, options));
    }

    void RunRow(Source source, const Row& row, const wxSize& size) {
        SCOPED_TRACE(std::string(row.name) + " (" + apptest::SourceName(source) + ", " +
                     std::to_string(size.x) + "x" + std::to_string(size.y) + ")");
        if (KESTROpc::GetAccessLevel() != row.accessLevel) {
            KESTROpc::SetAccessLevel(row.accessLevel);
            frame->RecreateFrame(false);
            Settle(frame);
        }
        layoutcheck::Options options = row.options;
        options.noScrolling = row.fitsAtDefaultSize && size == kDefaultSize;
        Findings findings;
        int dialogs = 0;
        {
            apptest::ModalLook look([&](wxDialog* dialog) {
                ++dialogs;
                Look(dialog, options, findings);
                if (auto* wizard = dynamic_cast<wxWizard*>(dialog)) {
                    // Every page of a wizard, in its order.
                    for (wxWizardPage* page = wizard->GetCurrentPage(); page && page->GetNext();) {
                        page = page->GetNext();
                        if (!wizard->ShowPage(page))
                            break;
                        Look(dialog, options, findings);
                    }
                }
            });
            row.open(*this);
        }
        if (HasFatalFailure())
            return;
        if (row.shows == Shows::Page) {
            Look(frame, options, findings);
        } else {
            const std::vector<wxTopLevelWindow*> windows = OtherWindows();
            EXPECT_TRUE(dialogs > 0 || !windows.empty()) << "the row opened no window";
            for (wxTopLevelWindow* window : windows)
                Look(window, options, findings);
        }
        EXPECT_TRUE(findings.List().empty()) << findings.List().size() << " things not whole:\n"
                                             << layoutcheck::Describe(findings.List()).utf8_string();
        CloseOtherWindows();
    }
};

const layoutcheck::Options kParameterGrid{{L"Name", L"Description"}};

void Page(Layout& t, const wchar_t* command) { t.CommandString(MakeTextCommand(command)); }

TEST_F(Layout, WithoutDocument) {
    Run(Source::None, KESTROpc::AccessUser,
        {
            {"welcome page", KESTROpc::AccessUser, Shows::Page, [](Layout&) {}, {}, true},
            {"about box", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(wxID_ABOUT); }},
            {"access level dialog", KESTROpc::AccessUser, Shows::Windows,
             [](Layout& t) { t.Command(ID_ACCESS_LEVEL); }},
            {"port selection", KESTROpc::AccessUser, Shows::Windows, [](Layout& t) { t.Command(ID_CONNECT); }},
        });
}

TEST_F(Layout, Simulator) {
    Run(Source::Simulator, KESTROpc::AccessUser,
        {
            {"cockpit", KESTROpc::AccessUser, Shows::Page, [](Layout& t) { Page(t, AppCommand::kCockpit); }, {},
             true},
            {"parameter page", KESTROpc::AccessUser, Shows::Page,
             [](Layout& t) { t.ShowParameterGroup(L"Inputs"); }, kParameterGrid},
            {"actual values page", KESTROpc::AccessUser, Shows::Page,
             [](Layout& t) { Page(t, AppCommand::kActualValuesPanel); }},
            {"error page", KESTROpc::AccessUser, Shows::Page, [](Layout& t) { Page(t, AppCommand::kErrorPanel); }},
            {"control page", KESTROpc::AccessUser, Shows::Page,
             [](Layout& t) { Page(t, AppCommand::kControlPanel); }},
            {"graphs page", KESTROpc::AccessUser, Shows::Windows,
             [](Layout& t) { t.CommandString(FormatCommandWithText(AppCommand::kSchematic, L"graphs.xml")); }},
        });
}

}  // namespace
