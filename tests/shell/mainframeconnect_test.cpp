/*
 * Drives the main frame's connect, disconnect and reconnect commands and checks what comes out of
 * them. A test scripts the answer of a fake port dialog, sends a menu event through the frame or
 * calls it directly, then looks at the paths asked of a recording document manager, the stored
 * port setting, the file history or the test document's counters. The recorder creates no
 * document, so tests that need one build it by hand. The dialog script and its record are shared
 * variables that the fixture resets before a test runs.
 */
#include "documents/portselection.h"
#include "documents/testdocument.h"
#include "gui/docmanager.h"
#include "gui/windowhelpers.h"
#include "shell/inverterviewmain.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "texts/apptexts.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <utility>
#include <vector>

namespace {

using doctest::TestDocument;

// The document manager's side of opening a path: what was asked for.
class RecordingManager : public mvx::DocManager {
public:
    // Returning null means no document comes of the request, so the frame's code has to cope with
    // an open that yields nothing. Requests are kept in call order, with their flags.
    wxDocument* CreateDocument(const wxString& path, long flags) override {
        created.emplace_back(path, flags);
        return nullptr;
    }
    std::vector<std::pair<wxString, long>> created;
};

// The defaults of fixedType and noTcp are the reverse of what the connect test expects (0 and
// false), so those checks cannot pass on a record that was not filled in.
struct DialogCall {
    wxString title, message, preset, extraPort;
    int32_t fixedType = -1;
    bool noTcp = true;
    int calls = 0;
};
DialogCall g_dialog;
int g_dialogAnswer = wxID_OK;
wxString g_dialogChoice;

// The port text goes both ways: it comes in as the preset and goes out as the choice, so it has to
// be recorded before it is overwritten.
int FakePortDialog(wxWindow*, const wxString& title, const wxString& message, wxString& portText, int32_t fixedType,
                   const wxString& extraPort, bool noTcp) {
    // The right side is built from the old record first, so the count goes on from call to call
    // while the other fields are replaced.
    g_dialog = {title, message, portText, extraPort, fixedType, noTcp, g_dialog.calls + 1};
    // Written on a cancel too, which lets the cancel test show that the frame ignores the text
    // unless the answer is OK.
    portText = g_dialogChoice;
    return g_dialogAnswer;
}

class ConnectCommands : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A port stored by an earlier test would turn up as the preset, which the first connect
        // test expects to be empty.
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/MainFrame");
        g_dialog = {};
        g_dialogAnswer = wxID_OK;
        g_dialogChoice.clear();
        MakerRegistry::RegisterSelectComPortDialog(FakePortDialog);
        manager = std::make_unique<RecordingManager>();
        manager->FileHistoryUseMenu(new wxMenu);
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
    }
    void TearDown() override {
        MakerRegistry::RegisterSelectComPortDialog(nullptr);
        // Destroy on a top-level window defers the deletion, so the frames are first cut off from
        // the manager and then waited for. The manager is released after that, when no frame is
        // left in the list.
        for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList()) {
            f->DetachDocManager();
            f->Destroy();
        }
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        manager.reset();
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/MainFrame");
        ShellTest::TearDown();
    }
    // ProcessEvent runs the handler before it returns, so a test can check results right after the
    // call, apart from work the frame puts on a timer. The event's int carries the check state, as
    // it does for a real check item.
    void Command(int id, int checked = 0) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // The frame keeps its last port under this key: a value the cancel test writes here comes back
    // as the dialog's preset.
    wxString StoredPort() const {
        wxString port;
        mvx::ReadWindowSetting(frame, "FilterSelect", &port);
        return port;
    }
    std::vector<wxString> History() const {
        std::vector<wxString> files;
        for (size_t i = 0; i < manager->GetFileHistory()->GetCount(); ++i)
            files.push_back(manager->GetFileHistory()->GetHistoryFile(i));
        return files;
    }
    // The disconnect menu item comes with the frame's menus at this level.
    void NewFrameAtOemLevel() {
        // The level has to be set before the new frame is built. The old frame must be gone as
        // well, so that the request below cannot hand it out again with its old menus.
        KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
        frame->Destroy();
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
    }
    // A connection document on the frame, with the disconnect tool the
    // document tool bar gives at the OEM level.
    TestDocument* ConnectedDocument() {
        auto* document = new TestDocument;
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        // The link counts as up, so the first disconnect step has something to stop.
        document->threadOpen = true;
        owned.reset(document);
        frame->SetDocument(document);
        wxToolBar* bar = frame->CreateToolBar();
        bar->AddCheckTool(MainFrame::ID_DISCONNECT_TOOL, "Disconnect", wxBitmap(16, 16));
        bar->Realize();
        return document;
    }

    std::unique_ptr<RecordingManager> manager;
    MainFrame* frame = nullptr;
    // Holds documents that were not added to the manager, which therefore does not delete them.
    // The frame has to let go of such a document before it is freed, hence the
    // SetDocument(nullptr) calls in the tests.
    std::unique_ptr<TestDocument> owned;
};

TEST_F(ConnectCommands, ConnectOpensTheChosenPortSilentlyAndPresetsTheNextDialogWithIt) {
    g_dialogChoice = "serial.spf:COM3";
    Command(MainFrame::ID_CONNECT);
    EXPECT_EQ(g_dialog.calls, 1);
    EXPECT_EQ(g_dialog.title, apptext::TextConnectDlgTitle.GetText());
    EXPECT_EQ(g_dialog.message, apptext::TextConnectDlgComPort.GetText());
    EXPECT_EQ(g_dialog.preset, "");
    EXPECT_EQ(g_dialog.fixedType, 0);
    EXPECT_EQ(g_dialog.extraPort, "");
    EXPECT_FALSE(g_dialog.noTcp);
    ASSERT_EQ(manager->created.size(), 1u);
    EXPECT_EQ(manager->created[0].first, "serial.spf:COM3");
    EXPECT_EQ(manager->created[0].second, long(wxDOC_SILENT));
    EXPECT_EQ(StoredPort(), "serial.spf:COM3");

    // The first open returned null and its port was stored nevertheless, so the second dialog
    // starts from COM3.
    g_dialogChoice = "tcp.spf:COM3?192.168.0.20";
    Command(MainFrame::ID_CONNECT);
    EXPECT_EQ(g_dialog.preset, "serial.spf:COM3");
    EXPECT_EQ(StoredPort(), "tcp.spf:COM3?192.168.0.20");
}

TEST_F(ConnectCommands, CancelledDialogOpensNothingAndKeepsTheLastPort) {
    mvx::WriteWindowSetting(frame, "FilterSelect", "serial.spf:COM2");
    g_dialogAnswer = wxID_CANCEL;
    g_dialogChoice = "serial.spf:";
    Command(MainFrame::ID_CONNECT);
    EXPECT_EQ(g_dialog.preset, "serial.spf:COM2");
    EXPECT_TRUE(manager->created.empty());
    EXPECT_EQ(StoredPort(), "serial.spf:COM2");
}

TEST_F(ConnectCommands, ConnectionsOfTheSameSchemeLeaveTheRecentFiles) {
    // After the two serial entries are next to each other in the list, removing COM1 moves COM2
    // into its index; a forward loop that stepped on would skip it.
    for (const char* file : {"/data/a.kst", "tcp.spf:COM1?10.0.0.1", "serial.spf:COM2", "serial.spf:COM1", "/data/b.kst"})
        manager->GetFileHistory()->AddFileToHistory(file);
    // The history lists the newest first: b.kst, COM1, COM2 (adjacent), ...
    frame->OpenPortDocument("serial.spf:COM7");
    // COM7 is not listed itself, because the recorder stands in for the step that would add it.
    EXPECT_EQ(History(), (std::vector<wxString>{"/data/b.kst", "tcp.spf:COM1?10.0.0.1", "/data/a.kst"}));
    // A text without a scheme is its own prefix; no template takes it, and
    // the setting is written all the same.
    frame->OpenPortDocument("tcp.spf");
    EXPECT_EQ(History(), (std::vector<wxString>{"/data/b.kst", "/data/a.kst"}));
    EXPECT_EQ(StoredPort(), "tcp.spf");
}

TEST_F(ConnectCommands, PortAlreadyOpenIsBroughtUpInsteadOfOpenedTwice) {
    // Connection documents keep no file name; the manager alone would
    // open the port a second time.
    auto* open = new TestDocument;
    open->SetDevicePort(DevicePort::FromString("serial.spf:COM3"));
    manager->AddDocument(open);
    frame->OpenPortDocument("serial.spf:COM3");
    EXPECT_TRUE(manager->created.empty());
    EXPECT_EQ(StoredPort(), "serial.spf:COM3");
    // Another port of the same name is another connection.
    frame->OpenPortDocument("tcp.spf:COM3?10.0.0.2");
    ASSERT_EQ(manager->created.size(), 1u);
    EXPECT_EQ(manager->created[0].first, "tcp.spf:COM3?10.0.0.2");
    // The manager's list holds a bare pointer, so the document leaves it before being deleted.
    manager->RemoveDocument(open);
    delete open;
}

TEST_F(ConnectCommands, DisconnectToolAndMenuItemStayInStep) {
    NewFrameAtOemLevel();
    TestDocument* document = ConnectedDocument();
    wxToolBar* bar = frame->GetToolBar();
    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_NE(menus->FindItem(MainFrame::ID_DISCONNECT_MENU), nullptr);

    // The offline flag is the check state after the click, and the help texts name the opposite
    // action: offline offers Reconnect. The counters are running totals, so going offline and back
    // by tool gives 1/0 then 1/1, and by menu 2/1 then 2/2.
    struct Step {
        bool byTool;
        bool offline;
        const wxString& shortHelp;
        const wxString& longHelp;
        int stopped, opened;
    };
    const Step steps[] = {
        {true, true, apptext::MenuHelpToolReconnect.GetText(), apptext::MenuHelpFileReconnect.GetText(), 1, 0},
        {true, false, apptext::MenuHelpToolDisconnect.GetText(), apptext::MenuHelpDeviceDisconnect.GetText(), 1, 1},
        {false, true, apptext::MenuHelpToolReconnect.GetText(), apptext::MenuHelpFileReconnect.GetText(), 2, 1},
        {false, false, apptext::MenuHelpToolDisconnect.GetText(), apptext::MenuHelpDeviceDisconnect.GetText(), 2, 2},
    };
    for (const Step& step : steps) {
        // The toolkit toggles the tool or the check mark before the command.
        if (step.byTool) {
            // ToggleTool and Check change the state without sending an event, so the command is
            // sent separately.
            bar->ToggleTool(MainFrame::ID_DISCONNECT_TOOL, step.offline);
            Command(MainFrame::ID_DISCONNECT_TOOL, step.offline);
        } else {
            menus->Check(MainFrame::ID_DISCONNECT_MENU, step.offline);
            Command(MainFrame::ID_DISCONNECT_MENU, step.offline);
        }
        // One of these two was set by the test; the other can match only if the frame carried the
        // state across.
        EXPECT_EQ(bar->GetToolState(MainFrame::ID_DISCONNECT_TOOL), step.offline);
        EXPECT_EQ(menus->IsChecked(MainFrame::ID_DISCONNECT_MENU), step.offline);
        EXPECT_EQ(bar->GetToolShortHelp(MainFrame::ID_DISCONNECT_TOOL), step.shortHelp);
        EXPECT_EQ(bar->GetToolLongHelp(MainFrame::ID_DISCONNECT_TOOL), step.longHelp);
        EXPECT_EQ(document->destroyed, step.stopped) << step.byTool << step.offline;
        EXPECT_EQ(document->opened, step.opened) << step.byTool << step.offline;
    }
    frame->SetDocument(nullptr);
}

TEST_F(ConnectCommands, DisconnectDoesNothingWithoutAConnectionOrItsTool) {
    NewFrameAtOemLevel();
    // A connection, but no tool bar yet (the document is not ready).
    auto* document = new TestDocument;
    document->SetDevicePort(DevicePort::FromString("serial.spf:COM1"));
    owned.reset(document);
    frame->SetDocument(document);
    frame->GetMenuBar()->Check(MainFrame::ID_DISCONNECT_MENU, true);
    Command(MainFrame::ID_DISCONNECT_MENU, 1);
    EXPECT_EQ(document->destroyed, 0);
    // A file document with the tool.
    frame->SetDocument(nullptr);
    // Without a device port the document counts as a file, so the tool alone must not stop or open
    // anything.
    auto* file = new TestDocument;
    // This frees the first document, which the frame has already let go of.
    owned.reset(file);
    frame->SetDocument(file);
    wxToolBar* bar = frame->CreateToolBar();
    bar->AddCheckTool(MainFrame::ID_DISCONNECT_TOOL, "Disconnect", wxBitmap(16, 16));
    bar->Realize();
    bar->ToggleTool(MainFrame::ID_DISCONNECT_TOOL, true);
    Command(MainFrame::ID_DISCONNECT_TOOL, 1);
    EXPECT_EQ(file->destroyed, 0);
    EXPECT_EQ(file->opened, 0);
    frame->SetDocument(nullptr);
}

// The retry as a second-family connection, with the frame's main view.
class ReconnectAsSecondFamily : public ConnectCommands {
protected:
    // Builds the document, template and view by hand, since the recorder would create none. The
    // template registers itself with the manager, which owns it from then on. The view takes the
    // fixture's unused frame, so commands sent to that frame reach this document.
    TestDocument* Open(const wxString& portText) {
        auto* docTemplate = new wxDocTemplate(manager.get(), "ports", "*.none", "", "none", "Inverter",
                                              "Inverter View", nullptr, wxCLASSINFO(InverterViewMain));
        auto* document = new TestDocument;
        document->SetDocumentTemplate(docTemplate);
        manager->AddDocument(document);
        document->SetDevicePort(DevicePort::FromString(portText));
        auto* view = new InverterViewMain;
        EXPECT_TRUE(view->OnCreate(document, 0));
        return document;
    }
};

TEST_F(ReconnectAsSecondFamily, SerialPortReopensAtOnceAsADriveSupportPort) {
    // The weak reference turns null when the document is deleted, which makes the closing visible
    // without touching a dead pointer.
    wxWeakRef<TestDocument> document = Open("serial.auto:COM4");
    EXPECT_EQ(frame->GetDocument(), document.get());
    Command(MainFrame::ID_RECONNECT_AS_PENDARO);
    EXPECT_FALSE(document);
    EXPECT_FALSE(frame->HasDocument());
    // The frame outlives its document, ready for the port that is opened next.
    EXPECT_FALSE(frame->IsClosing());
    ASSERT_EQ(manager->created.size(), 1u);
    EXPECT_EQ(manager->created[0].first, "serial.drivesupport:COM4");
    EXPECT_EQ(StoredPort(), "serial.drivesupport:COM4");
}

TEST_F(ReconnectAsSecondFamily, BluetoothPortWaitsOnATimerWhileTheWindowGoesOn) {
    wxWeakRef<TestDocument> document = Open("serial.auto:COM5#bluetooth");
    Command(MainFrame::ID_RECONNECT_AS_PENDARO);
    // The command returned without waiting: nothing has happened yet.
    EXPECT_TRUE(document);
    EXPECT_TRUE(manager->created.empty());
    // Stops the test on a timeout, because created[0] is read below.
    ASSERT_TRUE(guitest::WaitFor([&] { return !manager->created.empty(); }));
    EXPECT_FALSE(document);
    EXPECT_EQ(manager->created[0].first, "serial.drivesupport:COM5#bluetooth");
}

TEST_F(ReconnectAsSecondFamily, BluetoothRetryIsDroppedWhenTheDocumentWentMeanwhile) {
    wxWeakRef<TestDocument> document = Open("serial.auto:COM6#bluetooth");
    Command(MainFrame::ID_RECONNECT_AS_PENDARO);
    ASSERT_TRUE(document);
    ASSERT_TRUE(manager->CloseDocument(document.get(), true));
    // Longer than the retry wait, which then finds no document.
    wxTimer later;
    bool passed = false;
    later.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { passed = true; });
    // At twice the delay the retry would have run already, so an empty list means it was dropped
    // and is not merely late.
    later.StartOnce(MainFrame::kBluetoothRetryDelayMs * 2);
    guitest::WaitFor([&] { return passed; });
    EXPECT_TRUE(manager->created.empty());
}

}  // namespace
