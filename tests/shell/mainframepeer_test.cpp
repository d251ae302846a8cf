// The main window against the drive peer over TCP, opened as the program
// opens a port text: its page and status bar follow the connect, the ready
// drive, the drive going away and the drive coming back. The peer listens
// on port 80, so these tests need root and are skipped without it.

#include "controls/registercontrolitems.h"
#include "comm/peerfixture.h"
#include "documents/kestrodocument.h"
#include "documents/readparametersdialog.h"
#include "documents/shellservices.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "shell/mainframe.h"
#include "shell/mainpanel.h"
#include "shell/mainstatusbar.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "tools/drivetables.h"
#include "tools/drivevalues.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the main window showed at each update of its document.
struct Seen {
    int32_t state;
    wxString pane;
    int connection;
};

// A view after the main view: it looks at the main window once the main
// view has handled the update.
class WatchingView : public wxView {
public:
    explicit WatchingView(MainFrame* frame) : m_frame(frame) {}
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView*, wxObject*) override {
        auto* document = dynamic_cast<InverterDocument*>(GetDocument());
        if (!m_frame || !document)
            return;
        MainPanel* page = m_frame->GetCentrePanel();
        seen.push_back({document->GetState(),
                        page ? m_frame->GetDockingManager().GetPane(page->GetWindow()).name : wxString(),
                        mainstatus::GetConnectionState(m_frame)});
    }
    bool Saw(int32_t state, const wxString& pane) const {
        for (const Seen& s : seen)
            if (s.state == state && s.pane == pane)
                return true;
        return false;
    }
    std::vector<Seen> seen;

private:
    wxWeakRef<MainFrame> m_frame;
};

class MainFramePeer : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        SetProgramDirOverride(KESTRO_BIN_DIR);
        // The program folder's cockpit page shows the drive with the
        // program's item kinds, as in the program.
        RegisterControlItems();
        commtest::UseProgramFolderLibrary();
        START_PEER_OR_SKIP(peer, address);
        InstallDrive();
        manager = std::make_unique<mvx::DocManager>();
        templates.Create(manager.get());
    }
    void TearDown() override {
        if (document) {
            document->Modify(false);
            manager->CloseDocument(document.get(), true);
            guitest::WaitFor([this] { return !document; }, 10000);
        }
        shelltest::DestroyFrames();
        if (manager)
            templates.PutBackDownloadTemplate();
        manager.reset();
        peer.reset();
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    void InstallDrive() {
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
    }
    // The port text opened as the program opens it, with a watcher behind
    // the main view.
    void Connect() {
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        wxDocument* created = manager->CreateDocument(wxString(L"tcp.spf:COM1?") + address, wxDOC_SILENT);
        ASSERT_NE(created, nullptr);
        document = dynamic_cast<KestroDocument*>(created);
        ASSERT_TRUE(document);
        ASSERT_EQ(frame->GetDocument(), created);
        // The port is open and the drive asked for: the connecting page.
        EXPECT_EQ(document->GetState(), InverterDocument::StatePortOpened);
        ASSERT_NE(frame->GetCentrePanel(), nullptr);
        EXPECT_EQ(frame->GetDockingManager().GetPane(frame->GetCentrePanel()->GetWindow()).name, "Connect");
        watcher = new WatchingView(frame);
        watcher->SetDocument(created);
    }
    bool WaitUntilRead() {
        return guitest::WaitFor(
                   [this] {
                       return !document || (document->GetState() == InverterDocument::StateReady &&
                                            !document->IsReadingMMIData());
                   },
                   60000) &&
               document;
    }
    wxTextCtrl* StateField() const { return mainstatus::Get(frame)->FindTextField(ID_STATUS_DRIVE_STATE); }
    // The field as the document itself would show the drive's state now.
    wxTextCtrl* Expected() {
        if (!expected)
            expected = new wxTextCtrl(frame, wxID_ANY);
        document->UpdateStateDisplay(expected);
        return expected;
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    std::unique_ptr<mvx::DocManager> manager;
    DocumentTemplates templates;
    wxWeakRef<MainFrame> frame;
    wxWeakRef<KestroDocument> document;
    WatchingView* watcher = nullptr;
    wxTextCtrl* expected = nullptr;
};

TEST_F(MainFramePeer, StateFollowsConnectReadyLostAndRecovered) {
    Connect();
    ASSERT_TRUE(WaitUntilRead());
    mvx::StatusBar* bar = mainstatus::Get(frame);
    ASSERT_NE(bar, nullptr);

    // Identified and read under a blank page, then built.
    EXPECT_TRUE(watcher->Saw(InverterDocument::StateReading, "Schematic"));
    EXPECT_TRUE(watcher->Saw(InverterDocument::StateReady, "Schematic"));

    // Ready: the drive's own state in its colours, the link up.
    ASSERT_NE(StateField(), nullptr);
    EXPECT_TRUE(guitest::WaitFor([&] { return StateField()->GetValue() == Expected()->GetValue(); }));
    EXPECT_FALSE(StateField()->GetValue().empty());
    EXPECT_NE(StateField()->GetForegroundColour(), *wxLIGHT_GREY);
    EXPECT_EQ(StateField()->GetBackgroundColour(), Expected()->GetBackgroundColour());
    // Each reply blinks the icon "active" for a moment; the side bar's
    // values keep the link busy, so the steady state is waited for.
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetConnectionState() == mainstatus::Connected; }))
        << bar->GetConnectionState();
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), document.get());
    EXPECT_EQ(frame->GetDockingManager().GetPane(frame->GetCentrePanel()->GetWindow()).name, "Schematic");
    EXPECT_NE(frame->GetDockingManager().GetPane("TaskBar").window, nullptr);
    EXPECT_NE(frame->GetDockingManager().GetPane("SideBar").window, nullptr);
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;

    // The drive goes away: the window's once-a-second read finds it gone.
    peer.reset();
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetConnectionState() == mainstatus::Disconnected; }, 30000));
    EXPECT_TRUE(guitest::WaitFor([&] { return StateField()->GetForegroundColour() == *wxLIGHT_GREY; }));
    EXPECT_EQ(StateField()->GetToolTipText(), mvx::GetDeviceDisconnectedText());
    EXPECT_EQ(document->GetState(), InverterDocument::StateReady);

    // Back again on the same address: the next read reconnects.
    int error = 0;
    peer = drivepeer::Peer::StartTcp(80, address, &error);
    ASSERT_TRUE(peer) << error;
    InstallDrive();
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetConnectionState() == mainstatus::Connected; }, 30000));
    EXPECT_TRUE(guitest::WaitFor([&] { return StateField()->GetForegroundColour() != *wxLIGHT_GREY; }, 10000));
    EXPECT_EQ(StateField()->GetValue(), Expected()->GetValue());
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
}

TEST_F(MainFramePeer, ReadingEverythingKeepsTheDriveShownAsThere) {
    Connect();
    ASSERT_TRUE(WaitUntilRead());
    mvx::StatusBar* bar = mainstatus::Get(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(StateField(), nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return bar->GetConnectionState() == mainstatus::Connected; }));
    const wxColour background = StateField()->GetBackgroundColour();

    // The read dialog borrows the document's thread; while it runs, the
    // main window is looked at from within the dialog's loop.
    std::vector<int> connection;
    std::vector<wxColour> foreground;
    std::vector<wxColour> backgrounds;
    wxTimer sample;
    sample.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!frame || document->IsCommunicationActive())
            return;
        // A blink of the icon on a reply is the link at work.
        const int state = bar->GetConnectionState();
        connection.push_back(state == mainstatus::Active ? int(mainstatus::Connected) : state);
        foreground.push_back(StateField()->GetForegroundColour());
        backgrounds.push_back(StateField()->GetBackgroundColour());
    });
    // Often enough for a read that ends within a few tens of milliseconds
    // (an optimised build on the peer).
    sample.Start(2);
    RunDeviceReadCommand(frame, document.get());
    sample.Stop();
    ASSERT_TRUE(document);

    ASSERT_FALSE(connection.empty());
    for (size_t n = 0; n < connection.size(); ++n) {
        EXPECT_EQ(connection[n], mainstatus::Connected) << n;
        EXPECT_NE(foreground[n], *wxLIGHT_GREY) << n;
        EXPECT_EQ(backgrounds[n], background) << n;
    }
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetConnectionState() == mainstatus::Connected; }));
    EXPECT_NE(StateField()->GetForegroundColour(), *wxLIGHT_GREY);
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
}

}  // namespace
