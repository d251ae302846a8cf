/*
 * Builds the program's windows inside the test process, drives them, and takes them down again.
 * SetUp installs services, folders and the drive-support library before it makes the document
 * manager; Open then takes an unused main window, creates a document from a path and waits until
 * it is read and the layout stands still. The main window and the document are held by weak
 * references that go null when the toolkit deletes the object, and several waits watch for just
 * that. Changing the access level or the language replaces the main window, so those methods point
 * `frame` at the new one before they return.
 */
#include "programwindows.h"

#include "app/registerprogram.h"
#include "comm/peerfixture.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/commandids.h"
#include "documents/kestrodocument.h"
#include "documents/shellservices.h"
#include "files/commandevent.h"
#include "files/languagetexts.h"
#include "gui/docmanager.h"
#include "gui/menuhelpers.h"
#include "gui/windowhelpers.h"
#include "gui/toolkitenvironment.h"
#include "pendaro/drivesupportwrapper.h"
#include "shell/doctemplates.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shell/programfolders.h"
#include "support/guitest.h"
#include "support/testenv.h"
#include "tools/drivetables.h"
#include "tools/drivevalues.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/choicdlg.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace apptest {

namespace {

constexpr int kReadTimeoutMs = 90000;
// The layout has stood still this long: the toolkit's size events and the
// windows' own relayouts after their first values have run.
constexpr int kSettleTimeoutMs = 8000;

// Every layer's makers, as the program registers them; once per process,
// like there.
void RegisterProgramOnce() {
    // The initialiser of a function-local static runs at its first pass, so SetUp may call this
    // for each test while the makers are registered a single time.
    static const bool registered = [] {
        RegisterProgram();
        return true;
    }();
    (void)registered;
}

// Where every window of the tree lies, and how wide each grid column is.
void AddGeometry(wxWindow* window, std::vector<int>& into) {
    // Five numbers a window, then the column widths of a grid. Settle compares the whole vector,
    // so a window that appears, vanishes or is merely hidden counts as a change just like a moved
    // one.
    const wxRect r = window->GetScreenRect();
    into.insert(into.end(), {r.x, r.y, r.width, r.height, window->IsShown() ? 1 : 0});
    if (auto* grid = dynamic_cast<wxGrid*>(window))
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            into.push_back(grid->GetColSize(col));
    // A dialog can be a child of the main window; its own moves must not keep the main window from
    // counting as still.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            AddGeometry(child, into);
}

// A busy window manager may leave a new window at the toolkit's placeholder
// (a few pixels above the screen's corner) for a while: it is looked at once
// it stands on a display, or when the wait ends.
bool IsOnADisplay(wxWindow* window) {
    // A child window lies wherever its top-level window does, so there is nothing to wait for.
    if (!window->IsTopLevel())
        return true;
    const wxRect framed = mvx::GetFramedRect(window);
    // The middle of the window decides, not its corner: a frame whose border hangs slightly over
    // the screen's edge still passes.
    return wxDisplay::GetFromPoint(framed.GetPosition() + framed.GetSize() / 2) != wxNOT_FOUND;
}

}  // namespace

const char* SourceName(Source source) {
    switch (source) {
    case Source::None: return "no document";
    case Source::Simulator: return "simulator";
    case Source::Drive: return "drive";
    case Source::TwoProcessorDrive: return "two-processor drive";
    case Source::SecondFamily: return "second family, variant A";
    case Source::SecondFamilyB: return "second family, variant B";
    case Source::Recording: return "recording";
    }
    // Reached with a value outside the enumeration. With no default label in the switch, a
    // compiler can warn about an enumerator that has no case.
    return "?";
}

// From Register on, the toolkit calls Enter at the start of each ShowModal, so the object must
// live just as long as dialogs are to be caught.
ModalLook::ModalLook(std::function<void(wxDialog*)> look) : m_look(std::move(look)) { Register(); }

ModalLook::~ModalLook() { Unregister(); }

// Any result other than wxID_NONE makes ShowModal return it at once instead of running the
// dialog's loop. The look therefore runs inside the ShowModal call of the code under test, with
// the dialog really on screen.
int ModalLook::Enter(wxDialog* dialog) {
    // A box of the program's message dialog has its own tests; it is
    // answered here like any other dialog.
    dialog->Show();
    if (m_look)
        m_look(dialog);
    dialog->Hide();
    return wxID_CANCEL;
}

// googletest calls TearDown even after a fatal failure in here, so TearDown has to cope with a
// fixture that is half set up.
void ProgramWindows::SetUp() {
    DocumentTest::SetUp();
    RegisterProgramOnce();
    // As the program's first statics set it, before any window.
    mvx::SetToolkitEnvironment();
    MakerRegistry::ServeWindowsFromGuiLibrary();
    mvx::SendUpdateUiOnlyWhereAsked();
    mvx::SendIdleEventsOnlyWhereAsked();
    // Questions are answered as the test chose (the error boxes are caught
    // by the base).
    QuestionAnswer() = wxID_NO;
    // Starts from the services already installed and replaces one entry, so the error catching of
    // the base class stays in force.
    mvx::GuiServices services = mvx::GetGuiServices();
    // The answer is looked up when the question comes, so a test can change QuestionAnswer at any
    // time after SetUp.
    services.showMessage = [](const wxString& message, wxWindow*, const wxString&, long) {
        Shown().push_back({message, wxArrayString()});
        return QuestionAnswer();
    };
    mvx::InstallGuiServices(services);
    mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
    SetProgramDirOverride(KESTRO_BIN_DIR);
    SetDeveloperDirOverride(KESTRO_BIN_DIR "/developer");
    SetManualsDirOverride(KESTRO_BIN_DIR "/manuals");
    mvx::LoadDefaultBrandTexts();
    mvx::InitLanguage(nullptr);
    commtest::UseProgramFolderLibrary();
    folder = testenv::MakeTempDir();
    // The control file exists, empty, and the variable names it before the library is loaded
    // below, so the library can find both from its first call on.
    const std::string control = folder + "/drivesupport-control";
    std::ofstream(control, std::ios::trunc).flush();
    setenv("KESTRO_DRIVESUPPORT_CONTROL", control.c_str(), 1);
    ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(KESTRO_BIN_DIR "/DriveSupportWrapper.so")));
    manager = std::make_unique<mvx::DocManager>();
    m_templates.Create(manager.get());
    // Stays false when the assertion on the library leaves SetUp early; TearDown then does not put
    // back a template that was never made.
    m_templatesMade = true;
}

void ProgramWindows::TearDown() {
    // Dialogs and other windows go first, while the document and the manager they may refer to
    // still exist.
    CloseOtherWindows();
    if (document) {
        // Both marks of a change, the document's own and that of its parameters, are cleared
        // before the forced close.
        document->Modify(false);
        if (document->GetParameterVector())
            document->GetParameterVector()->MarkClean(nullptr);
        manager->CloseDocument(document.get(), true);
        // The weak reference turns null once the document is deleted, which may happen some time
        // after CloseDocument has returned.
        guitest::WaitFor([this] { return !document; }, 20000);
    }
    // Destroy merely schedules a frame for deletion, so the frames are cut off from the manager
    // first and waited for below, before the manager itself is deleted.
    for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList()) {
        f->DetachDocManager();
        f->Destroy();
    }
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
    if (manager && m_templatesMade)
        m_templates.PutBackDownloadTemplate();
    m_templatesMade = false;
    manager.reset();
    peer.reset();
    unsetenv("KESTRO_DRIVESUPPORT_CONTROL");
    SetManualsDirOverride(wxString());
    SetProgramDirOverride(wxString());
    mvx::ClearTranslations();
    DocumentTest::TearDown();
}

// An assertion that fails in here returns from Open alone; the calling test goes on unless it
// checks for the failure itself.
void ProgramWindows::Open(Source source, int32_t accessLevel) {
    KESTROpc::SetAccessLevel(accessLevel);
    frame = MainFrame::GetUnusedFrame(manager.get());
    ASSERT_TRUE(frame);
    frame->Show();
    Resize(wxSize(1000, 700));
    wxString path;
    switch (source) {
    case Source::None:
        frame->ShowWelcomePage();
        Settle(frame);
        return;
    case Source::Simulator: {
        // The document is opened from a copy in the temporary folder, so whatever a test saves
        // does not reach the shipped file.
        path = wxString::FromUTF8(folder + "/@SIMULATOR@demo.kst");
        ASSERT_TRUE(wxCopyFile(KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst", path));
        break;
    }
    case Source::Recording: {
        path = wxString::FromUTF8(folder + "/simulated-drive.kstscope");
        ASSERT_TRUE(wxCopyFile(KESTRO_BIN_DIR "/resources/simulated-drive.kstscope", path));
        break;
    }
    case Source::Drive:
    case Source::TwoProcessorDrive: {
        START_PEER_OR_SKIP(peer, peerAddress);
        const drivepeer::DriveDescription drive =
            source == Source::Drive ? drivepeer::SmallestDrive() : drivepeer::TwoProcessorDrive();
        // The peer must know its drive before the document is created, because reading it begins
        // then.
        drivepeer::InstallDrive(*peer, drive);
        drivepeer::InstallValueData(*peer, drive);
        path = wxString(L"tcp.spf:COM1?") + peerAddress;
        break;
    }
    case Source::SecondFamily: path = L"serial.drivesupport:COM11[1]"; break;
    case Source::SecondFamilyB: path = L"serial.drivesupport:COM11[2]"; break;
    }
    wxDocument* created = manager->CreateDocument(path, wxDOC_SILENT);
    // The program may explain a refused path in a message box only, so the first message caught is
    // added to the failure text.
    ASSERT_NE(created, nullptr) << path << (Shown().empty() ? wxString() : ": " + Shown()[0].message);
    document = dynamic_cast<InverterDocument*>(created);
    ASSERT_TRUE(document);
    // The document must have taken the window sized above and not opened one of its own, or the
    // tests would look at the wrong frame.
    ASSERT_EQ(frame->GetDocument(), created);
    WaitUntilRead();
    Settle(frame);
}

void ProgramWindows::ChangeAccessLevel(int32_t level) {
    CloseOtherWindows();
    KESTROpc::SetAccessLevel(level);
    frame->RecreateFrame(false);
    // The new frame holds the document; the old one goes when the toolkit
    // idles.
    ASSERT_TRUE(guitest::WaitFor([&] {
        // Takes over another main window that holds the same document, or any other one when there
        // is no document. If `frame` pointed at the window that was deleted, it is null by now and
        // the next pass picks up the one that is left.
        for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList())
            if (auto* main = dynamic_cast<MainFrame*>(f); main && main != frame.get() &&
                                                           (!document || main->GetDocument() == document.get()))
                frame = main;
        // Two frames in the list mean that the old one still awaits its deletion.
        return frame && mvx::DocFrame::GetFrameList().size() == 1;
    }));
    Settle(frame);
}

namespace {

// Picks the line of the language dialog that names the language.
class LanguagePick : public wxModalDialogHook {
public:
    explicit LanguagePick(const wxString& name) : m_name(name) { Register(); }
    ~LanguagePick() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        // Other dialogs that come up during the command are cancelled.
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice)
            return wxID_CANCEL;
        // Looks at the dialog's direct children and takes the first line that contains the name.
        for (wxWindow* child : dialog->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child))
                for (unsigned line = 0; line < list->GetCount(); ++line)
                    if (list->GetString(line).Contains(m_name)) {
                        // The handler of the OK button does not run here, so the choice is set on
                        // the dialog itself, where its caller reads it after wxID_OK.
                        choice->SetSelection(static_cast<int>(line));
                        return wxID_OK;
                    }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    wxString m_name;
};

}  // namespace

void ProgramWindows::ChangeLanguage(const wxString& languageId) {
    CloseOtherWindows();
    {
        // The hook is gone again before the waits below. An identifier other than "de_DE" picks
        // the English line.
        LanguagePick pick(languageId == L"de_DE" ? L"Deutsch" : L"English");
        Command(ID_SELECT_LANGUAGE);
    }
    ASSERT_EQ(mvx::ReadLanguageId(), languageId);
    ASSERT_TRUE(guitest::WaitFor([&] {
        // A closing window is passed over: without a document, the old window would otherwise
        // count as "another one" on the next pass and `frame` would swing back to it.
        for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList())
            if (auto* main = dynamic_cast<MainFrame*>(f); main && main != frame.get() && !main->IsClosing() &&
                                                           (!document || main->GetDocument() == document.get()))
                frame = main;
        return frame && mvx::DocFrame::GetFrameList().size() == 1;
    }, 20000));
    Settle(frame);
}

void ProgramWindows::WaitUntilRead() {
    ASSERT_TRUE(guitest::WaitFor(
        [this] {
            // A document that could not be read may be deleted meanwhile. Ending the wait then
            // saves the rest of the 90 seconds, and the assertion below reports the loss with the
            // first message shown.
            if (!document)
                return true;
            auto* kestro = dynamic_cast<KestroDocument*>(document.get());
            // For a KestroDocument the ready state is not enough, since its MMI data may still be
            // on the way.
            return document->GetState() == InverterDocument::StateReady && !(kestro && kestro->IsReadingMMIData());
        },
        kReadTimeoutMs));
    ASSERT_TRUE(document) << (Shown().empty() ? wxString() : Shown()[0].message);
}

void ProgramWindows::Resize(const wxSize& size) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    // GetRight is the last column inside the area, hence the + 1: with a right edge of 1919 and a
    // width of 1000 the window starts at 920 and covers 920 to 1919.
    frame->SetSize(wxRect(area.GetRight() + 1 - size.x, area.GetBottom() + 1 - size.y, size.x, size.y));
    Settle(frame);
    // The window manager may add its frame below the position asked for.
    // Where it framed the window, as the X server has it: the toolkit may
    // read a new frame at its inner corner.
    const wxRect rect = frame->GetFramedRect();
    // How far the framed window sticks out on the right and below, zero where it fits. A framed
    // right edge of 1924 against 1919 gives 5, and the window moves 5 to the left.
    const wxPoint over(std::max(0, rect.GetRight() - area.GetRight()), std::max(0, rect.GetBottom() - area.GetBottom()));
    if (over != wxPoint(0, 0)) {
        frame->Move(rect.GetPosition() - over);
        Settle(frame);
    }
}

// Gives up silently after kSettleTimeoutMs: a layout that keeps moving costs the test that time
// but does not fail it.
void ProgramWindows::Settle(wxWindow* window, long stillMs) {
    wxWeakRef<wxWindow> watched(window);
    std::vector<int> last;
    wxStopWatch still;
    guitest::WaitFor(
        [&] {
            if (!watched)
                return true;
            std::vector<int> now;
            AddGeometry(watched, now);
            // The first pass differs from the empty `last` and starts the clock; each later change
            // starts it again, so the time measured is that since the last change.
            if (now != last) {
                last = std::move(now);
                still.Start();
                return false;
            }
            return watched->IsShownOnScreen() && IsOnADisplay(watched) && still.Time() >= stillMs;
        },
        kSettleTimeoutMs);
}

std::vector<wxTopLevelWindow*> ProgramWindows::OtherWindows() const {
    std::vector<wxTopLevelWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        // A destroyed window stays in the toolkit's list until it idles, so those awaiting
        // deletion are left out.
        if (top && top != frame.get() && top->IsShown() && !wxPendingDelete.Member(top))
            windows.push_back(top);
    }
    return windows;
}

void ProgramWindows::CloseOtherWindows() {
    for (wxTopLevelWindow* window : OtherWindows()) {
        // Close returns false when no handler took the event, too; the window is then destroyed
        // directly.
        if (!window->Close(true))
            window->Destroy();
    }
    guitest::WaitFor([this] { return OtherWindows().empty(); });
    guitest::Yield();
}

int& ProgramWindows::QuestionAnswer() {
    // One value for the whole process, which outlives a test; that is why SetUp sets it back to
    // No.
    static int answer = wxID_NO;
    return answer;
}

void ProgramWindows::Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame.get());
    // The handlers run before this returns, including any dialog they open, so a ModalLook has to
    // be in place beforehand.
    frame->ProcessWindowEvent(event);
}

void ProgramWindows::CommandString(const wxString& text) {
    mvxCommandEvent event(text);
    frame->ProcessWindowEvent(event);
}

}  // namespace apptest
