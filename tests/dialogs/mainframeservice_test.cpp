// The main window's service commands against the drive peer: reset, the
// factory settings without their file, the device-text check and the
// dialogs they open through the program's registered runners.

#include "comm/peerfixture.h"
#include "controls/registercontrolitems.h"
#include "dialogs/registerdialogs.h"
#include "documents/kestrodocument.h"
#include "documents/kestrofileformats.h"
#include "documents/shellservices.h"
#include "gui/docmanager.h"
#include "gui/messagedialog.h"
#include "shell/doctemplates.h"
#include "shell/mainframe.h"
#include "shell/shellfixture.h"
#include "support/guitest.h"
#include "support/testenv.h"
#include "tools/drivetables.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Gives each test a main window with one document that has been read completely from a drive peer
// over TCP. Tests send menu commands to the window and then look at what the peer received or what
// the dialogs showed.
class MainFrameService : public shelltest::ShellTest {
protected:
    // The folders, control items and dialogs are set up before the window and the document that
    // use them, and the peer runs before the document connects to it. If the peer cannot start,
    // the test is skipped here with manager, frame and document still null.
    void SetUp() override {
        ShellTest::SetUp();
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SetProgramDirOverride(KESTRO_BIN_DIR);
        RegisterControlItems();
        RegisterDialogs();
        commtest::UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        manager = std::make_unique<mvx::DocManager>();
        templates.Create(manager.get());
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        wxDocument* created = manager->CreateDocument(wxString(L"tcp.spf:COM1?") + address, wxDOC_SILENT);
        document = dynamic_cast<KestroDocument*>(created);
        ASSERT_TRUE(document);
        // The wait also ends when the document disappears, so a failed connection does not use up
        // the whole time limit. The second check of document, after the wait, turns that case into
        // a failure.
        ASSERT_TRUE(guitest::WaitFor(
            [this] {
                return !document ||
                       (document->GetState() == InverterDocument::StateReady && !document->IsReadingMMIData());
            },
            60000) &&
                    document)
            << "the drive was not read";
    }
    // Runs after a skipped or failed SetUp too, hence the null checks. The document goes first,
    // while its manager and the peer it talks to still exist; the peer is released after the
    // manager.
    void TearDown() override {
        if (document) {
            // Clears the modified mark so that closing does not ask whether to save.
            document->Modify(false);
            manager->CloseDocument(document.get(), true);
            // The weak reference turns null once the document is really destroyed, which may come
            // later than the return of CloseDocument.
            guitest::WaitFor([this] { return !document; }, 10000);
        }
        shelltest::DestroyFrames();
        // Has to come before the manager is released, as the templates were created for that
        // manager.
        if (manager)
            templates.PutBackDownloadTemplate();
        manager.reset();
        peer.reset();
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    // The factory settings looked for in a program folder of the test's
    // own: the build's ships some for this firmware version.
    void UseOwnFactoryFolder() {
        // The document keeps the path it worked out earlier, so it must look again after the
        // folder has changed.
        SetProgramDirOverride(wxString::FromUTF8(testenv::MakeTempDir()));
        document->UpdateFactorySettingsFile();
    }
    // The handler runs inside this call. If it opens a modal dialog, the call returns only once
    // that dialog is closed, so whatever answers the dialog must be started beforehand.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }
    // Looks for a table write (command 3) whose first byte is the table and whose remaining bytes
    // equal data exactly. Sent(3, {0x80}) thus matches a request carrying 03 80, but not one
    // carrying 03 80 00.
    bool Sent(uint8_t table, const drivepeer::Bytes& data) {
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == 3 && !r.data.empty() && r.data[0] == table &&
                drivepeer::Bytes(r.data.begin() + 1, r.data.end()) == data)
                return true;
        return false;
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    std::unique_ptr<mvx::DocManager> manager;
    DocumentTemplates templates;
    // Weak, because the window and the document are destroyed elsewhere; both references become
    // null by themselves when that happens.
    wxWeakRef<MainFrame> frame;
    wxWeakRef<KestroDocument> document;
};

// Runs `step` inside the modal loop of the dialog that opens next.
void DuringModal(std::function<void(wxDialog*)> step) {
    // On the heap because the timer must outlive this function, which returns before the dialog
    // opens. Locals that step captures by reference must live until the dialog has been handled.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, step](wxTimerEvent&) {
        wxDialog* modal = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                modal = d;
        if (!modal)
            return;  // not open yet: the next tick looks again
        // Stopped before step runs, so that an event loop started inside step cannot lead to a
        // second call.
        timer->Stop();
        step(modal);
        // The timer cannot be deleted inside its own event handler, so this is left to the event
        // loop.
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(30);
}

// Answers every message box that opens with its first button and keeps its
// text, for as long as it lives.
class MessageAnswerer {
public:
    // The modal loop of a box delivers the timer's events, which lets the answer come while the
    // code that opened the box is still blocked. Each tick answers one box at most.
    MessageAnswerer() {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* box = dynamic_cast<mvx::MessageDialog*>(w); box && box->IsModal()) {
                    messages.push_back(box->GetMessage());
                    box->EndModal(wxID_OK);
                    return;
                }
        });
        m_timer.Start(30);
    }
    std::vector<wxString> messages;

private:
    // As a member the timer ends together with the object, so no tick can reach a destroyed
    // messages list.
    wxTimer m_timer;
};

TEST_F(MainFrameService, ResetRebootsTheDrive) {
    // Forgets the requests made while the document was read, so that only the command's own
    // traffic counts.
    peer->ClearRequests();
    Command(MainFrame::ID_RESET_DEVICE);
    EXPECT_TRUE(guitest::WaitFor([&] { return Sent(3, {0x80}); }, 10000)) << "no reboot command reached the drive";
}

TEST_F(MainFrameService, FactorySettingsWithoutTheirFileSayWhyAndWriteNothing) {
    UseOwnFactoryFolder();
    ASSERT_FALSE(document->GetFactorySettingsFile().empty());
    ASSERT_FALSE(wxFileExists(document->GetFactorySettingsFile()));
    Shown().clear();
    peer->ClearRequests();
    wxString question;
    // Confirms the question, since cancelling would end the command before it needs the file. If
    // no dialog opens, question stays empty and the title check fails.
    DuringModal([&](wxDialog* dialog) {
        question = dialog->GetTitle();
        dialog->EndModal(wxID_OK);
    });
    Command(MainFrame::ID_FACTORY_SETTINGS);
    EXPECT_EQ(question, "Factory Settings : " + wxTheApp->GetAppDisplayName());
    ASSERT_FALSE(Shown().empty()) << "a missing factory file was not reported";
    EXPECT_NE(Shown().back().message.Find(document->GetFactorySettingsFile()), wxNOT_FOUND) << Shown().back().message;
    // The condition is never true, so this simply keeps events running for the full time and gives
    // a late write the chance to arrive before the requests are checked.
    guitest::WaitFor([] { return false; }, 300);
    for (const drivepeer::Request& r : peer->Requests())
        EXPECT_FALSE(r.command == 3 && !r.data.empty() && r.data[0] == 9) << "a parameter was written";
}

TEST_F(MainFrameService, FactorySettingsWriteTheFactoryFilesValuesToTheDrive) {
    UseOwnFactoryFolder();
    const wxString path = document->GetFactorySettingsFile();
    // Creates the missing parent folders as well, since the test's own program folder starts out
    // empty.
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // The drive as read now is the factory state; then it is changed.
    ASSERT_TRUE(document->SaveDocumentFile(path, MakeKestroFileFormat()));
    // Removes the file when the test ends, also when an ASSERT leaves it early.
    struct Removed {
        wxString path;
        ~Removed() { wxRemoveFile(path); }
    } removed{path};
    drivepeer::Bytes before;
    // Keeps the original record, then flips bits in one byte of its value. XOR with a nonzero
    // number changes any byte, for example 0x00 to 0x5A, so the drive is sure to differ from the
    // saved file.
    peer->WithState([&](drivepeer::DriveState& s) {
        before = s.parameterRecords[0x009];
        s.parameterRecords[0x009][56] ^= 0x5A;  // the value field
    });
    peer->ClearRequests();
    MessageAnswerer answers;
    Command(MainFrame::ID_FACTORY_SETTINGS);
    // Compares the four value bytes 56 to 59 with the original. The size is checked first so that
    // a shorter record is not read past its end.
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            drivepeer::Bytes now;
            peer->WithState([&](drivepeer::DriveState& s) { now = s.parameterRecords[0x009]; });
            return now.size() >= 60 && std::equal(before.begin() + 56, before.begin() + 60, now.begin() + 56);
        },
        30000))
        << "the factory value did not reach the drive";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
    // The question, then the word that the reset has been done.
    ASSERT_TRUE(guitest::WaitFor([&] { return answers.messages.size() >= 2; }, 30000))
        << "the end of the factory reset was not told";
    EXPECT_EQ(answers.messages.back(), L"The factory settings have been written to the device.");
}

// The dialog is cancelled, as only its opening and title matter here. Without a dialog the title
// stays empty and the comparison fails.
TEST_F(MainFrameService, DeleteErrorHistoryOpensItsDialogOverTheWindow) {
    wxString title;
    DuringModal([&](wxDialog* dialog) {
        title = dialog->GetTitle();
        dialog->EndModal(wxID_CANCEL);
    });
    Command(MainFrame::ID_DELETE_ERROR_HISTORY);
    EXPECT_EQ(title, "Delete error history : " + wxTheApp->GetAppDisplayName());
}

TEST_F(MainFrameService, AccessLevelChangeFollowsInTheWindow) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    frame->RecreateFrame(false);
    // The document moved to a new window, which is rebuilt for the level.
    const auto documentFrame = [this] { return dynamic_cast<MainFrame*>(document->GetFirstView()->GetFrame()); };
    // The fixture's reference still belongs to the old window, so it is taken anew from the
    // document's view before the menu is examined.
    frame = documentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_DISCONNECT_MENU), nullptr);
    DuringModal([&](wxDialog* dialog) {
        auto* box = dynamic_cast<wxComboBox*>(dialog->FindWindow("comboBox"));
        ASSERT_TRUE(box);
        box->SetSelection(1);  // 3 : OEM
        // SetSelection sends no event of its own; the choice takes effect through this OK click,
        // which travels from the button up to the dialog.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->FindWindow(wxID_OK)->ProcessWindowEvent(ok);
    });
    Command(MainFrame::ID_ACCESS_LEVEL);
    EXPECT_EQ(KESTROpc::GetAccessLevel(), KESTROpc::AccessOEM);
    // The new level may have rebuilt the window once more, so the reference is fetched again
    // before the menu is checked.
    frame = documentFrame();
    ASSERT_TRUE(frame);
    EXPECT_NE(frame->GetMenuBar()->FindItem(MainFrame::ID_DISCONNECT_MENU), nullptr)
        << "the OEM level's Disconnect entry is missing";
}

}  // namespace
