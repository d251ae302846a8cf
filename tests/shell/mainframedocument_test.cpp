// How the main frame follows its document: the page of each document
// state, the ready sequence once, the status bar's connection state and
// drive-state field, a failed connection, the retry of an automatic serial
// port as the second family, and one frame going from document to
// document.

#include "documents/controlitemproperties.h"
#include "documents/testdocument.h"
#include "gui/docmanager.h"
#include "gui/versioninfo.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/mainframe.h"
#include "shell/mainpanel.h"
#include "shell/mainstatusbar.h"
#include "shell/sidebarpanel.h"
#include "shell/taskbarpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

// A document that counts how often the frame lets it show its state.
class StateDocument : public doctest::TestDocument {
public:
    void UpdateStateDisplay(wxWindow* display) override {
        ++stateShown;
        lastDisplay = display;
    }
    int stateShown = 0;
    wxWindow* lastDisplay = nullptr;
};

class MainFrameDocument : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseShippedPictures();
        manager = std::make_unique<mvx::DocManager>();
        docTemplate = new wxDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                                        nullptr, wxCLASSINFO(InverterViewMain));
    }
    void TearDown() override {
        for (wxDocument* open : manager->GetDocumentsVector())
            manager->CloseDocument(open, true);
        shelltest::DestroyFrames();
        manager.reset();
        ShellTest::TearDown();
    }
    // A connection document with its main view, as the toolkit opens it.
    StateDocument* Open(const wxString& portText = "tcp.spf:COM1?127.0.0.1") {
        auto* doc = new StateDocument;
        doc->SetDocumentTemplate(docTemplate);
        manager->AddDocument(doc);
        doc->SetDevicePort(DevicePort::FromString(portText));
        // Parameters and actual values: once ready, the Window menu offers
        // both bars.
        doctest::AddCleanObject(*doc->GetParameterVector(), 0x20001, {});
        doctest::AddCleanObject(*doc->GetParameterVector(), 0x60001, {});
        auto* view = new InverterViewMain;
        EXPECT_TRUE(view->OnCreate(doc, 0));
        return doc;
    }
    static MainFrame* FrameOf(wxDocument* doc) { return static_cast<MainFrame*>(doc->GetFirstView()->GetFrame()); }
    static void Enter(StateDocument* doc, int32_t state) {
        doc->EnterState(state);
        doc->UpdateAllViews();
    }
    static wxString CentrePaneName(MainFrame* frame) {
        if (!frame->GetCentrePanel())
            return wxString();
        return frame->GetDockingManager().GetPane(frame->GetCentrePanel()->GetWindow()).name;
    }
    static bool Subscribed(InverterDocument* doc, wxEvtHandler* handler, uint32_t id) {
        for (const auto& s : doc->GetSubscriptions())
            if (s.handler.get() == handler && s.windowId == MainFrame::ID_VALUE_NOTIFICATION && s.id == id)
                return true;
        return false;
    }
    // Counts the frame's commands of one id, which then go no further.
    struct CommandCounter {
        CommandCounter(MainFrame* frame, int id) : frame(frame), id(id) {
            frame->Bind(wxEVT_MENU, &CommandCounter::OnCommand, this, id);
        }
        ~CommandCounter() { frame->Unbind(wxEVT_MENU, &CommandCounter::OnCommand, this, id); }
        void OnCommand(wxCommandEvent&) { ++count; }
        MainFrame* frame;
        int id;
        int count = 0;
    };

    std::unique_ptr<mvx::DocManager> manager;
    wxDocTemplate* docTemplate = nullptr;
};

TEST_F(MainFrameDocument, EachStateShowsItsPageOnceAndReadyBuildsTheFrame) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    mvx::StatusBar* bar = mainstatus::Get(frame);
    ASSERT_NE(bar, nullptr);

    struct Step {
        int32_t state;
        const char* pane;
        bool withDocument;
    };
    const Step steps[] = {
        {InverterDocument::StateOpening, "Schematic", false},
        {InverterDocument::StatePortOpened, "Connect", true},
        {InverterDocument::StateReading, "Schematic", false},
    };
    for (const Step& step : steps) {
        Enter(doc, step.state);
        EXPECT_EQ(CentrePaneName(frame), step.pane) << step.state;
        ASSERT_NE(frame->GetCentrePanel(), nullptr);
        EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), step.withDocument ? doc : nullptr) << step.state;
        // The same state again builds nothing new.
        MainPanel* page = frame->GetCentrePanel();
        doc->UpdateAllViews();
        EXPECT_EQ(frame->GetCentrePanel(), page) << step.state;
    }
    // Identified and reading: the link counts as up.
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::Connected);
    EXPECT_EQ(frame->GetSideBar(), nullptr);

    doc->threadOpen = true;
    Enter(doc, InverterDocument::StateReady);
    EXPECT_EQ(CentrePaneName(frame), "Schematic");
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), doc);
    ASSERT_NE(frame->GetSideBar(), nullptr);
    ASSERT_NE(frame->GetTaskBar(), nullptr);
    EXPECT_EQ(frame->GetTaskBar()->GetConfigName(), "Taskbar");
    EXPECT_TRUE(frame->GetDockingManager().GetPane("SideBar").IsShown());
    EXPECT_TRUE(frame->GetDockingManager().GetPane("TaskBar").IsShown());
    EXPECT_TRUE(Subscribed(doc, frame, 0x10002));
    EXPECT_TRUE(Subscribed(doc, frame, 0x70058));
    // The drive's state has its field, filled by the document, beside the
    // access level.
    wxTextCtrl* stateField = bar->FindTextField(ID_STATUS_DRIVE_STATE);
    ASSERT_NE(stateField, nullptr);
    EXPECT_EQ(doc->lastDisplay, stateField);
    EXPECT_NE(bar->FindTextField(ID_STATUS_ACCESS_LEVEL), nullptr);
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::Connected);

    // Further updates of a ready document rebuild nothing.
    MainPanel* page = frame->GetCentrePanel();
    SideBarPanel* sideBar = frame->GetSideBar();
    doc->UpdateAllViews();
    EXPECT_EQ(frame->GetCentrePanel(), page);
    EXPECT_EQ(frame->GetSideBar(), sideBar);
    EXPECT_TRUE(Shown().empty()) << Shown()[0].message;
}

TEST_F(MainFrameDocument, DriveStateFieldFollowsTheLinkAndTheDrive) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    mvx::StatusBar* bar = mainstatus::Get(frame);
    doc->threadOpen = true;
    Enter(doc, InverterDocument::StateReady);
    const int shownAtReady = doc->stateShown;
    EXPECT_GE(shownAtReady, 1);

    // Each drive state the document reports reaches the field.
    doc->NotifyParameterChanged(0x70058);
    EXPECT_TRUE(guitest::WaitFor([&] { return doc->stateShown == shownAtReady + 1; }));
    // Activity blinks the connection icon while the link is up.
    doc->NotifyParameterChanged(0x10002);
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetShownState() == mainstatus::Active; }));

    // Link lost: disconnected, and the field shows the last state known.
    doc->threadOpen = false;
    doc->UpdateAllViews();
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::Disconnected);
    EXPECT_EQ(doc->stateShown, shownAtReady + 2);
    EXPECT_EQ(doc->lastDisplay, bar->FindTextField(ID_STATUS_DRIVE_STATE));
    // Back again.
    doc->threadOpen = true;
    doc->UpdateAllViews();
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::Connected);
}

TEST_F(MainFrameDocument, ReadyDocumentAttachedToAFrameIsBuiltByTheNextUpdate) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    doc->threadOpen = true;
    Enter(doc, InverterDocument::StateReady);
    frame->SetDocument(nullptr);
    ASSERT_EQ(frame->GetSideBar(), nullptr);
    frame->SetDocument(doc);
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), nullptr) << "the welcome page stays";
    doc->UpdateAllViews();
    EXPECT_NE(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), doc);
}

TEST_F(MainFrameDocument, FailedConnectionShowsE122AndClosesTheDocument) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    wxWeakRef<wxDocument> alive(doc);
    KESTROpc::SetQuietMode(true);
    Enter(doc, InverterDocument::StateNotConnected);
    KESTROpc::SetQuietMode(false);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E122 Cannot load data from Device!");
    EXPECT_TRUE(guitest::WaitFor([&] { return !alive; }));
    // The last frame stays for the next document, showing the welcome page.
    EXPECT_FALSE(frame->HasDocument());
    EXPECT_EQ(mainstatus::Get(frame)->GetConnectionState(), mainstatus::NoDevice);
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), nullptr);
}

// With a frame per drive the document manager's current document is the
// other drive's, or none while the box has the keyboard: the failed
// connection closes its own document and its frame, the other drive stays.
TEST_F(MainFrameDocument, FailedConnectionAmongSeveralClosesItsOwnDocument) {
    for (const bool otherIsCurrent : {true, false}) {
        Shown().clear();
        StateDocument* good = Open("tcp.spf:COM1?127.0.0.1");
        StateDocument* silent = Open("tcp.spf:COM2?127.0.0.2");
        ASSERT_NE(FrameOf(good), FrameOf(silent));
        wxWeakRef<wxDocument> goodAlive(good);
        wxWeakRef<wxDocument> silentAlive(silent);
        wxWeakRef<MainFrame> silentFrame(FrameOf(silent));
        // The window manager activates the frame shown last; once it has,
        // the current view is the test's to set.
        guitest::WaitFor([&] { return silentFrame->IsActive(); });
        guitest::Yield();
        manager->ActivateView(silent->GetFirstView(), true);
        if (otherIsCurrent)
            manager->ActivateView(good->GetFirstView(), true);
        else
            manager->ActivateView(silent->GetFirstView(), false);
        KESTROpc::SetQuietMode(true);
        Enter(silent, InverterDocument::StateNotConnected);
        KESTROpc::SetQuietMode(false);
        ASSERT_EQ(Shown().size(), 1u) << otherIsCurrent;
        EXPECT_EQ(Shown()[0].message, "E122 Cannot load data from Device!");
        EXPECT_TRUE(guitest::WaitFor([&] { return !silentAlive && !silentFrame; })) << otherIsCurrent;
        EXPECT_TRUE(goodAlive) << otherIsCurrent;
        if (goodAlive) {
            EXPECT_TRUE(FrameOf(good)->HasDocument());
        }
        for (wxDocument* open : manager->GetDocumentsVector())
            manager->CloseDocument(open, true);
        shelltest::DestroyFrames();
    }
}

TEST_F(MainFrameDocument, UnansweredPortOfTheMainFamilyOnlyEndsTheConnection) {
    // The second family is not offered here: an automatic port fails as
    // any other.
    for (const char* port : {"serial.auto:COM3", "serial.spf:COM3#bluetooth"}) {
        Shown().clear();
        StateDocument* doc = Open(port);
        MainFrame* frame = FrameOf(doc);
        wxWeakRef<wxDocument> alive(doc);
        CommandCounter retry(frame, MainFrame::ID_RECONNECT_AS_PENDARO);
        Enter(doc, InverterDocument::StateRetry);
        ASSERT_EQ(Shown().size(), 1u) << port;
        EXPECT_EQ(Shown()[0].message, "E122 Cannot load data from Device!");
        EXPECT_TRUE(guitest::WaitFor([&] { return !alive; })) << port;
        EXPECT_EQ(retry.count, 0) << port;
    }
}

TEST_F(MainFrameDocument, OneFrameGoesFromDocumentToDocument) {
    StateDocument* first = Open("tcp.spf:COM1?127.0.0.1");
    MainFrame* frame = FrameOf(first);
    first->threadOpen = true;
    Enter(first, InverterDocument::StateReady);
    mvx::StatusBar* bar = mainstatus::Get(frame);
    ASSERT_NE(bar->FindTextField(ID_STATUS_DRIVE_STATE), nullptr);

    ASSERT_TRUE(manager->CloseDocument(first, true));
    EXPECT_FALSE(frame->HasDocument());
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::NoDevice);
    EXPECT_EQ(bar->FindTextField(ID_STATUS_DRIVE_STATE), nullptr);
    EXPECT_EQ(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetTaskBar(), nullptr);
    EXPECT_EQ(frame->GetTitle(), wxTheApp->GetAppDisplayName() + " " + mvx::GetFileVersionText());

    // The next document takes the same frame and is built from the start.
    StateDocument* second = Open("tcp.spf:COM2?127.0.0.2");
    EXPECT_EQ(FrameOf(second), frame);
    Enter(second, InverterDocument::StatePortOpened);
    EXPECT_EQ(CentrePaneName(frame), "Connect");
    second->threadOpen = true;
    Enter(second, InverterDocument::StateReady);
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), second);
    ASSERT_NE(frame->GetSideBar(), nullptr);
    EXPECT_EQ(frame->GetSideBar()->GetDocument(), second);
    EXPECT_TRUE(Subscribed(second, frame, 0x70058));
    EXPECT_EQ(bar->GetConnectionState(), mainstatus::Connected);

    // A second document opened beside it gets a frame of its own.
    StateDocument* third = Open("tcp.spf:COM3?127.0.0.3");
    EXPECT_NE(FrameOf(third), frame);
    EXPECT_EQ(frame->GetDocument(), second);
}

TEST_F(MainFrameDocument, ManualControlFieldOpensTheControlPageOnDoubleClick) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    doc->threadOpen = true;
    Enter(doc, InverterDocument::StateReady);
    doc->GetParameterVector()->Create(0xD0001);
    doc->GetParameterVector()->SetProperty(0xD0001, ctrlprop::kManualOverride, mv::Value(true));
    doc->UpdateAllViews();
    doc->UpdateAllViews();  // bound once, however often shown
    wxTextCtrl* field = mainstatus::Get(frame)->FindTextField(ID_STATUS_REMOTE_CONTROL);
    ASSERT_NE(field, nullptr);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(CentrePaneName(frame), "Control");
    EXPECT_EQ(frame->GetCentrePanel()->GetDocument(), doc);
}

TEST_F(MainFrameDocument, ToolViewsOpenOnceAndCloseAllKeepsTheMainWindow) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    frame->ShowDocumentView("errState", InverterView::FrameErrorState);
    wxView* errors = doc->FindView("errState");
    ASSERT_NE(errors, nullptr);
    ASSERT_NE(errors->GetFrame(), nullptr);
    // Asked again, the open view is raised instead of a second one made.
    frame->ShowDocumentView("errState", InverterView::FrameErrorState);
    frame->ShowDocumentView("control", InverterView::FrameControl);
    EXPECT_EQ(doc->GetViewsVector().size(), 3u);
    EXPECT_EQ(doc->FindView("errState"), errors);

    frame->CloseViewFrames();
    EXPECT_EQ(doc->FindView("errState"), nullptr);
    EXPECT_EQ(doc->FindView("control"), nullptr);
    ASSERT_EQ(doc->GetViewsVector().size(), 1u);
    EXPECT_EQ(frame->GetDocument(), doc);
    guitest::Yield();
}

TEST_F(MainFrameDocument, AutoWriteBoxSetsTheDocumentsFlag) {
    StateDocument* doc = Open();
    MainFrame* frame = FrameOf(doc);
    doc->SetAutoWrite(true);
    wxCommandEvent box(wxEVT_CHECKBOX, MainFrame::ID_AUTO_WRITE_CHECK_BOX);
    box.SetInt(0);
    frame->GetEventHandler()->ProcessEvent(box);
    EXPECT_FALSE(doc->GetAutoWrite());
    EXPECT_TRUE(doc->writes.empty());
}

}  // namespace
