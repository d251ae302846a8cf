// The main window's Connect command through the real port dialog, driven
// like a user would, against the drive peer over TCP; then the drive taken
// offline and back online. The peer listens on port 80, so these tests need
// root and are skipped without it.

#include "portfixture.h"

#include "dialogs/registerdialogs.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/portselection.h"
#include "gui/docmanager.h"
#include "gui/windowhelpers.h"
#include "shell/doctemplates.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "tools/drivetables.h"
#include "tools/drivevalues.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

// A click at the middle of the window, as the user's mouse gives it.
void ClickOn(wxWindow* window) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    guitest::Yield();
    mouse.MouseClick();
}

class ConnectCommand : public porttest::PortDialogTest {
protected:
    void SetUp() override {
        PortDialogTest::SetUp();
        mvx::SetResourcesDirOverride(KESTRO_BIN_DIR "/resources");
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        drivepeer::InstallValueData(*peer, drivepeer::SmallestDrive());
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/MainFrame");
        RegisterDialogs();
        // The disconnect item exists from the OEM level on.
        KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
        manager = std::make_unique<mvx::DocManager>();
        manager->FileHistoryUseMenu(new wxMenu);
        templates.Create(manager.get());
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        guitest::WaitFor([this] { return frame->IsShownOnScreen(); });
    }
    void TearDown() override {
        if (manager) {
            for (wxDocument* document : manager->GetDocumentsVector()) {
                document->Modify(false);
                if (auto* inverter = dynamic_cast<InverterDocument*>(document))
                    inverter->GetParameterVector()->MarkClean(nullptr);
            }
            manager->CloseDocuments(true);
            guitest::WaitFor([this] { return manager->GetDocumentsVector().empty(); }, 10000);
            templates.PutBackDownloadTemplate();
        }
        for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList()) {
            f->DetachDocManager();
            f->Destroy();
        }
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        manager.reset();
        MakerRegistry::RegisterSelectComPortDialog(nullptr);
        wxConfigBase::Get()->DeleteGroup("/LastRun/Wnd/MainFrame");
        PortDialogTest::TearDown();
    }
    void Command(int id, int checked = 0) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        event.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    KestroDocument* OnlyDocument() const {
        const wxDocVector documents = manager->GetDocumentsVector();
        return documents.size() == 1 ? dynamic_cast<KestroDocument*>(documents[0]) : nullptr;
    }
    size_t Requests() const { return peer->Requests().size(); }
    // The user picks TCP, types the peer's address and presses OK.
    void ConnectByTyping() {
        porttest::DialogDriver driver([this](SelectComPortDialog& dialog) {
            porttest::Choose(dialog, ID_SELECT_PORT_INTERFACE, 1);
            auto* ip = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_SELECT_PORT_IP_ADDRESS));
            ip->SetFocus();
            guitest::WaitFor([ip] { return wxWindow::FindFocus() == ip; });
            wxUIActionSimulator keys;
            keys.Text(address.c_str());
            wxWindow* ok = dialog.FindWindow(wxID_OK);
            ASSERT_TRUE(guitest::WaitFor([ok] { return ok->IsEnabled(); })) << ip->GetValue();
            ClickOn(ok);
            guitest::WaitFor([&dialog] { return !dialog.IsModal(); });
        });
        Command(MainFrame::ID_CONNECT);
        EXPECT_EQ(driver.shown, 1);
    }

    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    std::unique_ptr<mvx::DocManager> manager;
    DocumentTemplates templates;
    MainFrame* frame = nullptr;
};

TEST_F(ConnectCommand, ConnectThroughTheDialogReachesTheDriveAndRemembersThePort) {
    ConnectByTyping();
    KestroDocument* document = OnlyDocument();
    ASSERT_NE(document, nullptr);
    const wxString portText = "tcp.spf:?" + wxString(address);
    EXPECT_EQ(document->GetDevicePort().ToString(), portText);
    ASSERT_TRUE(guitest::WaitFor([&] { return document->GetState() == InverterDocument::StateReady; }, 60000));
    EXPECT_TRUE(document->IsConnectionOpen());
    EXPECT_GT(Requests(), 0u);
    EXPECT_EQ(frame->GetDocument(), document);
    wxString stored;
    mvx::ReadWindowSetting(frame, "FilterSelect", &stored);
    EXPECT_EQ(stored, portText);
    for (size_t i = 0; i < manager->GetFileHistory()->GetCount(); ++i)
        EXPECT_FALSE(manager->GetFileHistory()->GetHistoryFile(i).StartsWith("tcp.spf"));

    // The next Connect starts from the same choices: OK alone connects to
    // the same port, whose document is activated, not opened twice.
    porttest::DialogDriver again([](SelectComPortDialog& dialog) {
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    });
    Command(MainFrame::ID_CONNECT);
    EXPECT_EQ(again.shown, 1);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(OnlyDocument(), document);
}

TEST_F(ConnectCommand, DisconnectDropsTheLinkAndReconnectTalksToTheDriveAgain) {
    ConnectByTyping();
    KestroDocument* document = OnlyDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return document->GetState() == InverterDocument::StateReady; }, 60000));
    // The document tool bar holds the disconnect tool once the drive is
    // ready; it is made here where the tool bar is not built.
    wxToolBar* bar = frame->GetToolBar();
    if (!bar)
        bar = frame->CreateToolBar();
    if (!bar->FindById(MainFrame::ID_DISCONNECT_TOOL)) {
        bar->AddCheckTool(MainFrame::ID_DISCONNECT_TOOL, "Disconnect", wxBitmap(16, 16));
        bar->Realize();
    }
    const size_t requestsBefore = Requests();

    frame->GetMenuBar()->Check(MainFrame::ID_DISCONNECT_MENU, true);
    Command(MainFrame::ID_DISCONNECT_MENU, 1);
    EXPECT_TRUE(bar->GetToolState(MainFrame::ID_DISCONNECT_TOOL));
    EXPECT_TRUE(guitest::WaitFor([&] { return !document->IsConnectionOpen(); }, 10000));
    EXPECT_FALSE(document->IsCommunicationActive());
    // Offline, the document keeps its port and its values.
    EXPECT_EQ(OnlyDocument(), document);
    EXPECT_EQ(document->GetDevicePort().GetIpAddress(), wxString(address));

    bar->ToggleTool(MainFrame::ID_DISCONNECT_TOOL, false);
    Command(MainFrame::ID_DISCONNECT_TOOL, 0);
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(MainFrame::ID_DISCONNECT_MENU));
    EXPECT_TRUE(guitest::WaitFor([&] { return document->IsConnectionOpen() && Requests() > requestsBefore; }, 30000));
}

}  // namespace
