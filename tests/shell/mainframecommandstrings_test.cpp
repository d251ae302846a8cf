// The main frame's command words, the developer's external tools and the
// manuals: what each word does to a frame with a document, where a
// command's file argument may lead, when a connection a page asks for is
// opened, and exactly how a tool's program is started.

#include "controls/registercontrolitems.h"
#include "documents/testdocument.h"
#include "files/commandevent.h"
#include "files/languagetexts.h"
#include "gui/docmanager.h"
#include "shell/kestropc.h"
#include "shell/controlitem.h"
#include "shell/mainframe.h"
#include "shell/mainpanel.h"
#include "shell/makerregistry.h"
#include "shell/programfolders.h"
#include "shell/schematicdialog.h"
#include "shell/schematicmainpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textfile.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using doctest::TestDocument;

// Records the documents it is asked to create and creates none.
class RecordingManager : public mvx::DocManager {
public:
    // A null result stands for no document created, so the frame goes on with the one it has while
    // path and flags stay here to be checked.
    wxDocument* CreateDocument(const wxString& path, long flags) override {
        created.push_back(path);
        lastFlags = flags;
        return nullptr;
    }
    std::vector<wxString> created;
    // Unlike the list of paths, this is not reset between cases, so it means something only after
    // the list has shown a call.
    long lastFlags = -1;
};

// Answers every modal dialog without showing it, after noting its class.
class DialogAnswers : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so the scope of the object decides which
    // dialogs are answered. Whatever the answer function captures by reference has to live at
    // least as long.
    explicit DialogAnswers(std::function<int(wxDialog*)> answer) : m_answer(std::move(answer)) { Register(); }
    ~DialogAnswers() override { Unregister(); }
    // wxWidgets calls this from ShowModal. A result other than wxID_NONE keeps the dialog from
    // being shown and becomes the result of ShowModal, so an answer of wxID_NONE would let a real
    // dialog block the test.
    int Enter(wxDialog* dialog) override {
        shown.push_back(dynamic_cast<SchematicDialog*>(dialog) ? wxString("SchematicDialog")
                                                               : wxString(dialog->GetClassInfo()->GetClassName()));
        return m_answer(dialog);
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> shown;

private:
    std::function<int(wxDialog*)> m_answer;
};

struct ParameterDialogCall {
    InverterDocument* document = nullptr;
    int32_t group = 0;
    wxWindow* parent = nullptr;
    wxString name;
};

// The factory registered in SetUp captures nothing and reaches the list through this function. The
// list lives as long as the process, so it has to be cleared before each test and each case.
std::vector<ParameterDialogCall>& ParameterDialogCalls() {
    static std::vector<ParameterDialogCall> calls;
    return calls;
}

class MainFrameCommandStrings : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        manager = std::make_unique<RecordingManager>();
        document = std::make_unique<TestDocument>();
        // This port matters later: a page that asks for exactly this connection is not questioned,
        // while one that asks for another port is.
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        doctest::AddCleanObject(*document->GetParameterVector(), 0x20001, {});
        doctest::AddCleanObject(*document->GetParameterVector(), 0x60001, {});
        document->EnterState(InverterDocument::StateReady);
        ParameterDialogCalls().clear();
        // Notes the call and returns null, so no parameter dialog is ever built.
        MakerRegistry::RegisterParameterDialog([](InverterDocument* shown, int32_t group, wxWindow* parent,
                                                  const wxString&, const wxString& name) -> wxDialog* {
            ParameterDialogCalls().push_back({shown, group, parent, name});
            return nullptr;
        });
    }
    void TearDown() override {
        MakerRegistry::RegisterParameterDialog(nullptr);
        // Frames go first, since they point to the document and were made with the manager. Quiet
        // mode and the program folder are settings of the whole process and are put back for the
        // tests that follow.
        shelltest::DestroyFrames();
        document.reset();
        manager.reset();
        KESTROpc::SetQuietMode(false);
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    MainFrame* NewFrame(wxDocument* shown) {
        MainFrame* frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        frame->SetDocument(shown);
        return frame;
    }
    // As the program itself posts it to the frame.
    static void Send(MainFrame* frame, const wxString& text) {
        // ProcessEvent runs the handlers before it returns, so a test can look at the results
        // right after Send, except for work that the frame itself puts off.
        mvxCommandEvent event(text);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // As an item of the centre page sends it: it comes up from inside.
    static void SendFromPage(MainFrame* frame, const wxString& text) {
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_NE(frame->GetCentrePanel(), nullptr);
        mvxCommandEvent event(text);
        // The event starts at the page's window and travels up through its parents. This path is
        // what tells a page's wish from a command of the program in the connection test.
        frame->GetCentrePanel()->GetWindow()->ProcessWindowEvent(event);
    }
    static void Menu(MainFrame* frame, int id) {
        // Sends the id straight to the frame without opening a menu, which also serves tools and
        // manuals, whose ids are counted up from a first one.
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }

    std::unique_ptr<RecordingManager> manager;
    std::unique_ptr<TestDocument> document;
};

TEST_F(MainFrameCommandStrings, EachWordDoesItsOwnWorkAndNoOther) {
    SetProgramDirOverride(KESTRO_TEST_DATA_DIR "/with-cockpit");
    MainFrame* frame = NewFrame(document.get());
    frame->ShowEmptyPage();
    // Every modal dialog is cancelled at once, so a word that opens one still returns to the loop.
    DialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    struct Case {
        const char* text;
        int parameterGroup;        // the parameter dialog's group; 0: no dialog
        const char* created;       // the connection asked for; null: none
        const char* modal;         // the dialog shown; null: none
        bool sideBar;              // the side bar is there afterwards
        const char* error;         // the start of the error shown; null: none
    };
    // An argument may be negative or hexadecimal, so 0x10 gives group 16; none or two arguments
    // open nothing, and neither does a word in other letter case. A path may leave the page folder
    // if it comes back into it, as ../schematics/cockpit.xml does. serial.auto is asked for as
    // serial.spf. The cases share one frame, so setsidebarname stands last: the side bar it makes
    // would still be there for a case after it.
    const Case cases[] = {
        {"parameter(3)", 3, nullptr, nullptr, false, nullptr},
        {"parameter(-1)", -1, nullptr, nullptr, false, nullptr},
        {"parameter(0x10)", 16, nullptr, nullptr, false, nullptr},
        {"parameter()", 0, nullptr, nullptr, false, nullptr},
        {"parameter(1,2)", 0, nullptr, nullptr, false, nullptr},
        {"Parameter(3)", 0, nullptr, nullptr, false, nullptr},
        {"schematic(cockpit.xml)", 0, nullptr, "SchematicDialog", false, nullptr},
        {"schematic()", 0, nullptr, nullptr, false, nullptr},
        {"schematic(../schematics/cockpit.xml)", 0, nullptr, "SchematicDialog", false, nullptr},
        {"schematic(../developer/tools.csv)", 0, nullptr, nullptr, false, "E1003 Can not open '../developer/tools.csv'"},
        {"schematic(/etc/passwd)", 0, nullptr, nullptr, false, "E1003"},
        {"schematic(.)", 0, nullptr, nullptr, false, "E1003"},
        {"deviceconnect(serial.auto:ttyS0)", 0, "serial.spf:ttyS0", nullptr, false, nullptr},
        {"deviceconnect(tcp.spf:COM1?10.0.0.5)", 0, "tcp.spf:COM1?10.0.0.5", nullptr, false, nullptr},
        {"deviceconnect()", 0, nullptr, nullptr, false, nullptr},
        {"DeviceConnect(serial.spf:ttyS0)", 0, nullptr, nullptr, false, nullptr},
        {"unknownword(1)", 0, nullptr, nullptr, false, nullptr},
        {"setsidebarname(Pumps)", 0, nullptr, nullptr, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All records are emptied for each case, so a count of one below belongs to this word
        // alone.
        ParameterDialogCalls().clear();
        manager->created.clear();
        answers.shown.clear();
        Shown().clear();
        const wxString lastPage = frame->GetLastPageCommand();
        Send(frame, c.text);
        // Group 0 means that no dialog is expected, so the table cannot describe a dialog that is
        // opened for group 0.
        if (c.parameterGroup != 0) {
            ASSERT_EQ(ParameterDialogCalls().size(), 1u);
            EXPECT_EQ(ParameterDialogCalls()[0].group, c.parameterGroup);
            EXPECT_EQ(ParameterDialogCalls()[0].document, document.get());
            EXPECT_EQ(ParameterDialogCalls()[0].parent, frame);
            EXPECT_EQ(ParameterDialogCalls()[0].name, "frame");
        } else {
            EXPECT_TRUE(ParameterDialogCalls().empty());
        }
        if (c.created) {
            ASSERT_EQ(manager->created.size(), 1u);
            EXPECT_EQ(manager->created[0], c.created);
            EXPECT_EQ(manager->lastFlags, wxDOC_SILENT);
        } else {
            EXPECT_TRUE(manager->created.empty());
        }
        // The whole list is compared, so a second dialog would fail the case as well as a missing
        // one.
        EXPECT_EQ(answers.shown, c.modal ? std::vector<wxString>{c.modal} : std::vector<wxString>{});
        EXPECT_EQ(frame->GetSideBar() != nullptr, c.sideBar);
        if (c.error) {
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_TRUE(Shown()[0].message.StartsWith(c.error)) << Shown()[0].message.utf8_string();
        } else {
            // The text after the check is evaluated only when the check fails, and then the list
            // has a first entry.
            EXPECT_TRUE(Shown().empty()) << Shown()[0].message.utf8_string();
        }
        // None of these words chooses a page.
        EXPECT_EQ(frame->GetLastPageCommand(), lastPage);
    }
}

TEST_F(MainFrameCommandStrings, AFrameWithoutDocumentTakesNoWord) {
    // With a null document, words of the kinds that act in the test above must open nothing and
    // make no side bar.
    MainFrame* frame = NewFrame(nullptr);
    DialogAnswers answers([](wxDialog*) { return wxID_CANCEL; });
    for (const char* text : {"parameter(3)", "deviceconnect(serial.spf:ttyS0)", "schematic(cockpit.xml)",
                             "setsidebarname(x)"})
        Send(frame, text);
    EXPECT_TRUE(ParameterDialogCalls().empty());
    EXPECT_TRUE(manager->created.empty());
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_EQ(frame->GetSideBar(), nullptr);
}

TEST_F(MainFrameCommandStrings, AConnectionAPageAsksForIsOpenedOnlyWhenTheUserAgrees) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowEmptyPage();
    struct Case {
        const char* text;
        bool fromPage;
        bool quiet;
        int answer;            // the question's answer
        bool asked;
        bool created;
    };
    // The answers are chosen to give a wrong question away. In the last three rows the answer is
    // No and the connection is still made, so nobody was asked. In the third the answer is Yes and
    // nothing is made, because quiet mode does not ask and the page's wish is refused. That row
    // alone is both quiet and from a page, so it alone expects a message.
    const Case cases[] = {
        {"deviceconnect(serial.spf:ttyS3)", true, false, wxID_NO, true, false},
        {"deviceconnect(serial.spf:ttyS3)", true, false, wxID_YES, true, true},
        {"deviceconnect(serial.spf:ttyS3)", true, true, wxID_YES, false, false},
        // The document's own port, as the document gives way to another
        // drive; and the same named by a page.
        {"deviceconnect(tcp.spf:COM1?127.0.0.1)", false, false, wxID_NO, false, true},
        {"deviceconnect(tcp.spf:COM1?127.0.0.1)", true, false, wxID_NO, false, true},
        {"deviceconnect(serial.spf:ttyS3)", false, true, wxID_NO, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%s page=%d quiet=%d answer=%d", c.text, c.fromPage, c.quiet, c.answer)
                         .utf8_string());
        manager->created.clear();
        Shown().clear();
        KESTROpc::SetQuietMode(c.quiet);
        // A new hook for each row, gone at the end of it, as it refers to the row's own answer.
        DialogAnswers answers([&](wxDialog*) { return c.answer; });
        if (c.fromPage)
            SendFromPage(frame, c.text);
        else
            Send(frame, c.text);
        EXPECT_EQ(answers.shown.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(manager->created.size(), c.created ? 1u : 0u);
        // Refused without a person to ask: it is told, not left silent.
        EXPECT_EQ(Shown().size(), c.quiet && c.fromPage ? 1u : 0u);
    }
}

TEST_F(MainFrameCommandStrings, AConnectionLeavesNoConnectionAmongTheRecentFiles) {
    MainFrame* frame = NewFrame(document.get());
    const wxString file = wxString::FromUTF8(testenv::MakeTempDir()) + "/drive.kst";
    wxFileHistory* history = manager->GetFileHistory();
    ASSERT_NE(history, nullptr);
    // The file stands between connections, and two connections stand side by side, so a clean-up
    // that skipped the neighbour of a removed entry would leave one behind. The file is never
    // created on disk; the history only holds its name.
    for (const wxString& entry : {wxString("serial.spf:ttyS1"), file, wxString("tcp.spf:COM1?10.0.0.9"),
                                  wxString("simulator.spf:1")})
        history->AddFileToHistory(entry);
    // The manager creates no document here, so the connections have to leave the list even when no
    // new one comes of the command.
    Send(frame, "deviceconnect(serial.auto:ttyS0)");
    ASSERT_EQ(history->GetCount(), 1u);
    EXPECT_EQ(history->GetHistoryFile(0), file);
}

// Pages named by command strings, in a program folder of the test's own:
// beside the pages lie a sub-folder, a language variant, links out of the
// folder and files just outside it.
class PageNames : public MainFrameCommandStrings {
protected:
    void SetUp() override {
        MainFrameCommandStrings::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it is looked for
        // here before the folders are built on top of it.
        ASSERT_FALSE(HasFatalFailure());
        // Lets a page turn its control elements into items; without the Rect item there would be
        // nothing to click.
        RegisterControlItems();
        root = wxString::FromUTF8(testenv::MakeTempDir());
        program = root + "/program";
        pages = program + "/schematics";
        // Makes the program folder, the page folder and the sub-folder in one call.
        std::filesystem::create_directories((pages + "/sub").utf8_string());
        wxImage picture(200, 100);
        ASSERT_TRUE(picture.SaveFile(pages + "/picture.png", wxBITMAP_TYPE_PNG));
        for (const wxString& name : {pages + "/good.xml", pages + "/sub/inner.xml", pages + "/lang.xml",
                                     pages + "/lang." + mvx::GetLanguageCode() + ".xml", pages + "/varlink.xml",
                                     program + "/other.xml", root + "/outside.xml"})
            WritePage(name, "");
        Link(root + "/outside.xml", pages + "/link.xml");
        Link(root, pages + "/linkdir");
        // varlink.xml itself is an ordinary page and only its variant for the current language
        // leads out of the folder. A check of the plain name alone would let it pass, so the name
        // has to be checked after the variant is chosen.
        Link(root + "/outside.xml", pages + "/varlink." + mvx::GetLanguageCode() + ".xml");
        SetProgramDirOverride(program);
    }
    static void WritePage(const wxString& path, const wxString& controls) {
        // Opening for writing empties a file that is there, which lets the same host page be
        // written again for each case.
        wxFile file(path, wxFile::write);
        ASSERT_TRUE(file.IsOpened()) << path;
        // Pages beside the picture show it and their items.
        file.Write("<schematic>\n <description name=\"Page\"/>\n <background src=\"picture\"/>\n" + controls +
                   "</schematic>\n");
    }
    static void Link(const wxString& target, const wxString& link) {
        // Throws if the link already exists, so it relies on the fresh temporary folder of each
        // test.
        std::filesystem::create_symlink(target.utf8_string(), link.utf8_string());
    }
    // The page of the main window or of a page dialog with one item that
    // sends the command string when it is clicked.
    void WriteHostPage(const wxString& command) {
        // The command goes into the attribute as it stands, so the names in the cases must hold no
        // quote, ampersand or angle bracket. The item ends at x 50 and y 40, well inside the
        // picture of 200 by 100.
        WritePage(pages + "/host.xml",
                  " <control type=\"Rect\" x=\"10\" y=\"10\" width=\"40\" height=\"30\" command=\"" + command +
                      "\"/>\n");
    }
    // Sends what a real click brings, in order: the pointer enters, the button goes down, the
    // button comes up. A null page, as from a centre panel of another kind, fails here instead of
    // crashing.
    static void Click(SchematicMainPanel* page) {
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->GetItems().size(), 1u) << "the page has no item to click";
        ControlItem* item = page->GetItems()[0];
        for (const wxEventType type : {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent event(type);
            event.SetEventObject(item);
            item->ProcessWindowEvent(event);
        }
    }

    wxString root;
    wxString program;
    wxString pages;
};

TEST_F(PageNames, EveryPlaceThatOpensAPageChecksItsNameAlike) {
    MainFrame* frame = NewFrame(document.get());
    frame->ShowEmptyPage();
    std::vector<wxString> read;  // the page file each opened dialog read
    // The dialog is complete when the hook is asked, so the file it has read can be noted although
    // it is never shown. The list is declared before the hook and so outlives it.
    DialogAnswers answers([&](wxDialog* dialog) {
        if (auto* page = dynamic_cast<SchematicDialog*>(dialog))
            read.push_back(page->GetPagePanel()->GetResolvedPageFile());
        return wxID_CANCEL;
    });
    const wxString variant = "schematics/lang." + mvx::GetLanguageCode() + ".xml";
    struct Case {
        wxString name;
        wxString reads;    // the file read, below the program folder; empty: refused
        wxString error;    // the start of the one message; empty: none
    };
    const Case cases[] = {
        {"good.xml", "schematics/good.xml", ""},
        {"sub/inner.xml", "schematics/sub/inner.xml", ""},
        {"sub/../good.xml", "schematics/good.xml", ""},
        {"../schematics/good.xml", "schematics/good.xml", ""},
        {"lang.xml", variant, ""},
        // A page that is not there opens as an empty page that says so.
        {"missing.xml", "schematics/missing.xml", "E1001 Error in line 0, column 0 in XML-File '" + pages +
                                                      "/missing.xml':\n'File not found'!"},
        {"sub", "", ""},
        {"sub/", "", ""},
        {".", "", ""},
        {"nosuch/..", "", ""},
        {"sub/..", "", ""},
        {"../other.xml", "", ""},
        {"nosuch/../../other.xml", "", ""},
        {root + "/outside.xml", "", ""},
        {pages + "/good.xml", "", ""},
        {"link.xml", "", ""},
        {"linkdir/outside.xml", "", ""},
        {"varlink.xml", "", ""},
    };
    enum Place { MainWindow, PageDialog, ItemInMainWindow, ItemInPageDialog };
    // Indexed by the value of Place, so the names must stay in the order of the enumerators.
    const char* const placeNames[] = {"main window", "page dialog", "item in the main window", "item in a page dialog"};
    for (const Place place : {MainWindow, PageDialog, ItemInMainWindow, ItemInPageDialog}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(wxString(placeNames[place]) + ": " + c.name);
            const wxString command = "schematic(" + c.name + ")";
            // Only the two places with an item need the command inside the page. For the others
            // the host page is written without items, so nothing of the last case stays in it.
            if (place == ItemInMainWindow || place == ItemInPageDialog)
                WriteHostPage(command);
            else
                WritePage(pages + "/host.xml", "");
            // The host dialog is built but never shown, so the hook does not note it. It lives to
            // the end of the case, past the events that an item in it has posted.
            std::unique_ptr<SchematicDialog> host;
            if (place == PageDialog || place == ItemInPageDialog)
                host = std::make_unique<SchematicDialog>(document.get(), "host.xml", frame);
            if (place == ItemInMainWindow) {
                // This name starts at the program folder, whereas the dialog above takes its page
                // name from the page folder.
                document->SetSchematicFile("schematics/host.xml");
                frame->ShowSchematicPane();
            }
            // The host page itself must open without a message, or that message would be counted
            // as the answer of the case.
            ASSERT_TRUE(Shown().empty()) << Shown()[0].message.utf8_string();
            read.clear();
            switch (place) {
                case MainWindow: Send(frame, command); break;
                case PageDialog: {
                    mvxCommandEvent event(command);
                    host->GetPagePanel()->ProcessWindowEvent(event);
                    break;
                }
                case ItemInMainWindow: Click(dynamic_cast<SchematicMainPanel*>(frame->GetCentrePanel())); break;
                case ItemInPageDialog: Click(host->GetPagePanel()); break;
            }
            // An item posts its command: the answer comes with the events.
            guitest::WaitFor([&] { return !read.empty() || !Shown().empty(); });
            // Lets further events run while the host still exists, so that a second answer shows
            // up in this case and not in the next one.
            guitest::Yield();
            if (c.reads.empty()) {
                EXPECT_TRUE(read.empty()) << "opened " << read[0].utf8_string();
                ASSERT_EQ(Shown().size(), 1u);
                // The message repeats the name as the page gave it, not the path it leads to.
                EXPECT_EQ(Shown()[0].message, "E1003 Can not open '" + c.name + "'!");
            } else {
                // Exactly one page is read and its path is the folded one: sub/../good.xml must
                // arrive as schematics/good.xml below the program folder.
                EXPECT_EQ(read, std::vector<wxString>{program + "/" + c.reads});
                if (c.error.empty()) {
                    EXPECT_TRUE(Shown().empty()) << Shown()[0].message.utf8_string();
                } else {
                    ASSERT_EQ(Shown().size(), 1u);
                    EXPECT_EQ(Shown()[0].message, c.error);
                }
            }
            // The next case starts by demanding an empty list.
            Shown().clear();
        }
    }
}

// A tool's program and the folders it runs in, under a temporary folder
// whose names hold blanks, quotes and a dollar sign.
class ExternalTools : public MainFrameCommandStrings {
protected:
    void SetUp() override {
        MainFrameCommandStrings::SetUp();
        root = wxString::FromUTF8(testenv::MakeTempDir());
        out = root + "/argv.txt";
        // A started tool inherits the environment of the test, which is how the recorder learns
        // where to write.
        wxSetEnv("ARGV_RECORDER_OUT", out);
        wxUnsetEnv("ARGV_RECORDER_HOLD");
        SetProgramDirOverride(root + "/program");
        SetDeveloperDirOverride(root + "/program/developer");
        // Tools are listed at this level, so it has to be set before a test makes its frame.
        KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    }
    void TearDown() override {
        wxUnsetEnv("ARGV_RECORDER_OUT");
        wxUnsetEnv("ARGV_RECORDER_HOLD");
        MainFrameCommandStrings::TearDown();
    }
    // The recorder copied to that path (folders made).
    static void PutRecorder(const wxString& path) {
        std::filesystem::create_directories(std::filesystem::path(path.utf8_string()).parent_path());
        // Throws if the target exists, so each path can be filled once per test. The rights set
        // next make the copy executable.
        std::filesystem::copy_file(KESTRO_ARGV_RECORDER, path.utf8_string());
        std::filesystem::permissions(path.utf8_string(), std::filesystem::perms::owner_all);
    }
    void PutToolFile(const std::vector<wxString>& lines) {
        std::filesystem::create_directories((root + "/program/developer").utf8_string());
        wxTextFile file(root + "/program/developer/tools.csv");
        ASSERT_TRUE(file.Create());
        file.AddLine("name;type;command");
        for (const wxString& line : lines)
            file.AddLine(line);
        ASSERT_TRUE(file.Write());
    }
    // The recorder's lines: its current folder, then its arguments.
    std::vector<wxString> Recorded() {
        EXPECT_TRUE(guitest::WaitFor([this] { return wxFileExists(out); }, 20000)) << "the tool did not run";
        std::vector<wxString> lines;
        wxTextFile file(out);
        if (file.Open())
            for (size_t i = 0; i < file.GetLineCount(); ++i)
                lines.push_back(file.GetLine(i));
        // Removing the file makes the next call wait for a new run, and lets a test tell from its
        // absence that no further run took place.
        wxRemoveFile(out);
        return lines;
    }

    wxString root;
    wxString out;
};

TEST_F(ExternalTools, AToolRunsExactlyItsProgramWithNoArgumentsInItsOwnFolder) {
    const wxString quotedFolder = root + "/tool \"dir\" it's $HOME";
    const wxString quoted = quotedFolder + "/run me \"now\" $(true)";
    PutRecorder(quoted);
    PutRecorder(root + "/program/tools dir/rec");
    // Inside a quoted field of the tool file each quote is written twice, so "now" becomes ""now""
    // and the whole field is put in quotes once more.
    wxString field = quoted;
    field.Replace("\"", "\"\"");
    PutToolFile({"Quoted;nowait;\"" + field + "\"", "Relative;nowait;tools dir/../tools dir/rec"});
    MainFrame* frame = NewFrame(nullptr);
    ASSERT_EQ(frame->GetToolList().size(), 2u);

    const wxString before = wxGetCwd();
    Menu(frame, MainFrame::ID_FIRST_TOOL);
    // Two lines, the folder and the program, mean that there were no arguments. $HOME and $(true)
    // arrive unchanged, so no shell has read the command. The second tool's path starts at the
    // program folder and arrives folded, without the step through "..".
    EXPECT_EQ(Recorded(), (std::vector<wxString>{quotedFolder, quoted}));
    Menu(frame, MainFrame::ID_FIRST_TOOL + 1);
    EXPECT_EQ(Recorded(), (std::vector<wxString>{root + "/program/tools dir", root + "/program/tools dir/rec"}));
    // The program's own current folder is never changed.
    EXPECT_EQ(wxGetCwd(), before);
}

TEST_F(ExternalTools, AWaitingToolRunsWithTheLinkClosedAndTheWindowAtWork) {
    PutRecorder(root + "/program/flash");
    PutToolFile({"Flash;wait;flash"});
    const wxString release = root + "/release";
    // The recorder writes its lines first and then stays until a file of this name appears, which
    // gives the test time to look at the frame while the tool runs.
    wxSetEnv("ARGV_RECORDER_HOLD", release);
    document->threadOpen = true;
    MainFrame* frame = NewFrame(document.get());
    frame->ShowEmptyPage();

    Menu(frame, MainFrame::ID_FIRST_TOOL);
    // Proves that the tool is running, and removes the output file so that a second run would
    // leave a new one.
    ASSERT_EQ(Recorded().size(), 2u);
    // The tool holds on; the frame meanwhile has closed the link and still
    // does what it is asked.
    EXPECT_FALSE(document->threadOpen);
    // The link was closed once and not yet opened again, as the tool is still at work.
    EXPECT_EQ(document->destroyed, 1);
    EXPECT_EQ(document->opened, 0);
    Send(frame, "errorpanel()");
    EXPECT_EQ(frame->GetLastPageCommand(), "errorpanel()");
    // A second start while the first runs is not taken.
    Menu(frame, MainFrame::ID_FIRST_TOOL);
    // Creating the file lets the tool end, and only then may the link open again.
    wxFile(release, wxFile::write);
    ASSERT_TRUE(guitest::WaitFor([this] { return document->opened == 1; }, 20000))
        << "the link was not opened again after the tool ended";
    EXPECT_TRUE(document->threadOpen);
    EXPECT_FALSE(wxFileExists(out)) << "the second start ran the tool";
}

TEST_F(ExternalTools, AWaitingToolReopensTheLinkInTheFrameThatTookTheDocumentMeanwhile) {
    PutRecorder(root + "/program/flash");
    PutToolFile({"Flash;wait;flash"});
    const wxString release = root + "/release";
    wxSetEnv("ARGV_RECORDER_HOLD", release);
    document->threadOpen = true;
    // The weak reference turns null when the frame is deleted, so the test can wait for that
    // without holding a dangling pointer.
    wxWeakRef<MainFrame> frame = NewFrame(document.get());
    Menu(frame, MainFrame::ID_FIRST_TOOL);
    ASSERT_EQ(Recorded().size(), 2u);
    // The document moves on to a new frame while the tool still runs. The tool is released only
    // after the old frame is gone, so opening the link again cannot depend on the frame that
    // started it.
    frame->RecreateFrame(false);
    ASSERT_TRUE(guitest::WaitFor([&] { return !frame; }, 10000)) << "the old frame stayed";
    wxFile(release, wxFile::write);
    ASSERT_TRUE(guitest::WaitFor([this] { return document->opened == 1; }, 20000))
        << "the link was not opened again after the tool ended";
}

TEST_F(ExternalTools, AWaitingToolThatCannotStartStillReopensTheLink) {
    PutToolFile({"Missing;wait;no such tool"});
    document->threadOpen = true;
    MainFrame* frame = NewFrame(document.get());
    Menu(frame, MainFrame::ID_FIRST_TOOL);
    ASSERT_TRUE(guitest::WaitFor([this] { return document->opened == 1; }, 20000))
        << "the link was not opened again";
    // The link had already been closed when the start failed, so the failure has to take the same
    // way back as a tool that ended.
    EXPECT_EQ(document->destroyed, 1);
}

TEST_F(ExternalTools, AManualOpensWithTheDesktopApplicationAsOneArgument) {
    const wxString bin = root + "/bin";
    // The recorder takes the name of the desktop's opener, and its folder goes to the front of
    // PATH, so it is found before an installed one.
    PutRecorder(bin + "/xdg-open");
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", bin + ":" + path);
    const wxString manuals = root + "/manuals; rm \"x\"";
    std::filesystem::create_directories(manuals.utf8_string());
    wxFile(manuals + "/Guide $1 'a'.pdf", wxFile::write).Write("%PDF");
    SetManualsDirOverride(manuals);
    MainFrame* frame = NewFrame(nullptr);
    ASSERT_EQ(frame->GetManualList().size(), 1u);
    Menu(frame, MainFrame::ID_FIRST_MANUAL);
    const std::vector<wxString> recorded = Recorded();
    // PATH is put back before the first ASSERT on the result, since a failed one would leave the
    // test and keep the changed path for those that follow.
    wxSetEnv("PATH", path);
    // Folder, program and one argument: the blanks, quotes, semicolon and $1 in the manual's path
    // have neither split it nor been replaced.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[1], bin + "/xdg-open");
    EXPECT_EQ(recorded[2], manuals + "/Guide $1 'a'.pdf");
}

}  // namespace
