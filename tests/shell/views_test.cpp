/*
 * Exercises the views and frames of a device document: the name, title and frame a view gets for
 * its kind, how a registered maker supplies the frame, what closing leaves behind, and when a
 * frame is raised. The first tests create views directly on a document that the fixture keeps
 * alive through an extra view. The MainViews tests instead build documents with a main view under
 * a document manager and follow which main frame they land in. Frames are kept in a program-wide
 * list that teardown has to empty, and registered makers are program-wide too, so a test that
 * registers one also withdraws it.
 */
#include "documents/testdocument.h"
#include "gui/docmanager.h"
#include "shell/inverterdocviewframe.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/inverterviewparameter.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

using doctest::TestDocument;

// The smallest view that can be created: OnDraw is pure virtual in wxView, so it needs a body even
// though nothing is drawn.
class AnchorView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

class Views : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The toolkit deletes a document with its last view; this one keeps
        // it while the test's views come and go.
        documentPtr = new TestDocument;
        anchor = new AnchorView;
        // SetDocument also enters the view in the document's view list, and that entry is what
        // keeps the document alive.
        anchor->SetDocument(documentPtr);
    }
    void TearDown() override {
        // With the test's own views gone this is the last view, so the document is deleted here
        // and documentPtr must not be used afterwards.
        delete anchor;
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
            // MainViews destroys its manager after this teardown, so the frames have to let go of
            // it first.
            frame->DetachDocManager();
            frame->Destroy();
        }
        // Destroy only queues a top-level window for deletion. The events must run until the list
        // is empty, or frames would leak into the next test.
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        guitest::Yield();
        ShellTest::TearDown();
    }
    TestDocument* documentPtr = nullptr;
    wxView* anchor = nullptr;
};

TEST_F(Views, EachKindHasItsViewNameAndTitle) {
    const char* names[] = {"control",     "actValues",         "deviceInfo", "errState",
                           "oscilOnline", "Developer",         "DeviceUtilization", "multipump"};
    // Each view has one name: the frames are titled as the task bar and
    // the tool bar name them.
    const char* titles[] = {"Control",      "Actual Values",     "Device Info", "Error",
                            "Oscilloscope", "Developer",         "Device Utilization", "Multipump"};
    // The kind is the index into both arrays, so a new kind needs an entry in each, at its own
    // position.
    for (int32_t kind = 0; kind < InverterView::kFrameTypeCount; ++kind) {
        InverterView* view = InverterView::Create(documentPtr, kind);
        EXPECT_EQ(view->GetViewName(), names[kind]);
        ASSERT_NE(view->GetFrame(), nullptr) << kind;
        EXPECT_EQ(static_cast<mvx::DocViewFrame*>(view->GetFrame())->GetTitleText(), titles[kind]);
        // The window name is the same for each kind; the view name and the title tell the frames
        // apart.
        EXPECT_EQ(view->GetFrame()->GetName(), "frame");
        EXPECT_EQ(documentPtr->FindView(names[kind]), view);
        // Close(true) takes the window along but leaves the view object to the test. Doing both in
        // each round lets the next kind start with only the anchor on the document.
        view->Close(true);
        delete view;
    }
}

TEST_F(Views, KindOutsideTheTableReportsTheDefaultCase) {
    // Kinds run from 0 to 7, so 8 is the first one outside. Create still returns a view, but
    // without a frame and with the class name as its view name, and a single message carries the
    // value.
    InverterView* view = InverterView::Create(documentPtr, 8);
    EXPECT_EQ(view->GetFrame(), nullptr);
    EXPECT_EQ(view->GetViewName(), "InverterView");
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998")) << Shown()[0].message.utf8_string();
    EXPECT_TRUE(Shown()[0].message.Contains("value=8"));
    delete view;
}

TEST_F(Views, OnlyDeviceDocumentsGetToolFrames) {
    auto* plain = new mvx::Document;  // goes with its last view
    InverterView* view = InverterView::Create(plain, InverterView::FrameControl);
    // Unlike an unknown kind, a document of the wrong type is no error: the view has no frame and
    // no message is shown.
    EXPECT_EQ(view->GetFrame(), nullptr);
    EXPECT_TRUE(Shown().empty());
    delete view;
}

TEST_F(Views, RegisteredMakerBuildsTheFrameOfItsKind) {
    // Static, so that the lambda can set it without a capture.
    static bool online = false;
    MakerRegistry::RegisterToolFrame(
        InverterView::FrameOscilloscope,
        [](InverterDocument* doc, InverterView* view, wxWindow* parent, const wxString& title,
           const wxString& name) -> InverterDocViewFrame* {
            online = doc->HasDevicePort();
            return new InverterDocViewFrame(doc, view, parent, title, wxDefaultPosition, wxDefaultSize,
                                            wxDEFAULT_FRAME_STYLE, name);
        });
    // The port has to be set before Create, because the maker asks for it while the view is being
    // built. The flag turns true only if the maker ran and got a document with a port.
    documentPtr->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
    InverterView* view = InverterView::Create(documentPtr, InverterView::FrameOscilloscope);
    // Withdraws the maker before the first check that can leave the test early, since the
    // registration would outlive the test.
    MakerRegistry::RegisterToolFrame(InverterView::FrameOscilloscope, nullptr);
    EXPECT_TRUE(online);
    ASSERT_NE(view->GetFrame(), nullptr);
    EXPECT_EQ(view->GetViewName(), "oscilOnline");
    view->Close(true);
    delete view;
}

TEST_F(Views, ClosingAToolFrameDeletesItsViewAndItsSubscriptions) {
    InverterView* view = InverterView::Create(documentPtr, InverterView::FrameErrorState);
    auto* frame = static_cast<InverterDocViewFrame*>(view->GetFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetInverterDocument(), documentPtr);
    // Gives the document a subscription that points at the frame, so that the loop below can tell
    // whether closing removed it.
    documentPtr->Subscribe(frame, 7000, 0x70058);
    // Closing the frame also deletes the view, so this test must not delete it again. The frame
    // pointer is only compared from here on, not followed.
    frame->Close();
    EXPECT_EQ(documentPtr->FindView("errState"), nullptr);
    ASSERT_EQ(documentPtr->GetViewsVector().size(), 1u);
    EXPECT_EQ(documentPtr->GetViewsVector()[0], anchor);
    for (const auto& s : documentPtr->GetSubscriptions())
        EXPECT_NE(s.handler.get(), frame);
    guitest::Yield();
}

TEST_F(Views, ParameterViewsAreNamedByTheirKind) {
    // Kinds 0, 1 and 3 have names of their own; 2 falls back to the class name.
    EXPECT_EQ(InverterViewParameter::GetViewNameOf(0), "para");
    EXPECT_EQ(InverterViewParameter::GetViewNameOf(1), "paraAdmin");
    EXPECT_EQ(InverterViewParameter::GetViewNameOf(2), "InverterViewParameter");
    EXPECT_EQ(InverterViewParameter::GetViewNameOf(3), "MMIAdmin");
    InverterViewParameter* view = InverterViewParameter::Create(documentPtr, 1);
    EXPECT_EQ(view->GetValue(), -1);
    EXPECT_EQ(documentPtr->FindView("paraAdmin"), view);
    delete view;
}

// A tool frame that counts the requests to bring it to the front.
class CountingFrame : public InverterDocViewFrame {
public:
    using InverterDocViewFrame::InverterDocViewFrame;
    // Passes the call on after counting, because the test also waits for the window to become
    // active.
    void Raise() override {
        ++raises;
        InverterDocViewFrame::Raise();
    }
    int raises = 0;
};

// Runs a tool view and a parameter view through the same steps, as each gets its frame from a
// different kind of maker.
TEST_F(Views, FrameComesToTheFrontOnActivationAndStaysBackOnDeactivation) {
    MakerRegistry::RegisterToolFrame(InverterView::FrameControl,
                                [](InverterDocument* doc, InverterView* view, wxWindow* parent, const wxString& title,
                                   const wxString& name) -> InverterDocViewFrame* {
                                    return new CountingFrame(doc, view, parent, title, wxDefaultPosition,
                                                             wxDefaultSize, wxDEFAULT_FRAME_STYLE, name);
                                });
    MakerRegistry::RegisterParameterFrame([](int32_t, int32_t, wxDocument* doc, InverterViewParameter* view,
                                            wxWindow* parent, const wxString& title,
                                            const wxString& name) -> wxWindow* {
        auto* frame = new CountingFrame(doc, view, parent, title, wxDefaultPosition, wxDefaultSize,
                                        wxDEFAULT_FRAME_STYLE, name);
        // Unlike the tool frame's maker, this one shows the frame itself; a hidden frame could not
        // become active later in the test.
        frame->Show();
        return frame;
    });
    wxView* views[] = {InverterView::Create(documentPtr, InverterView::FrameControl),
                       InverterViewParameter::Create(documentPtr, 0)};
    MakerRegistry::RegisterToolFrame(InverterView::FrameControl, nullptr);
    MakerRegistry::RegisterParameterFrame(nullptr);
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(300, 300), wxSize(200, 100));
    other->Show();
    for (wxView* view : views) {
        // The cast gives null if the frame did not come from the registered maker, so the check
        // below covers that as well.
        auto* frame = dynamic_cast<CountingFrame*>(view->GetFrame());
        ASSERT_NE(frame, nullptr) << view->GetViewName();
        // Another window takes the activation: the view loses it and its
        // frame stays behind.
        other->Raise();
        // The window system hands over the activation some time after Raise. Going on earlier
        // could mix a late activation into the counts.
        ASSERT_TRUE(guitest::WaitFor([&] { return other->IsActive(); }, 10000)) << view->GetViewName();
        // Creating and showing may already have raised the frame. Counting restarts here so that
        // the 0 and the 1 below belong to the OnActivateView calls alone.
        frame->raises = 0;
        view->OnActivateView(false, view, view);
        EXPECT_EQ(frame->raises, 0) << view->GetViewName();
        // Lets queued events run first, so that a delayed change of activation would show in the
        // next check.
        guitest::Yield();
        EXPECT_TRUE(other->IsActive()) << view->GetViewName();
        // The program activates the view of a frame in the back: it comes
        // to the front.
        view->OnActivateView(true, view, view);
        EXPECT_EQ(frame->raises, 1) << view->GetViewName();
        EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsActive(); }, 10000)) << view->GetViewName();
    }
    other->Destroy();
    for (wxView* view : views) {
        view->Close(true);
        delete view;
    }
    guitest::Yield();
}

class MainViews : public Views {
protected:
    void SetUp() override {
        Views::SetUp();
        manager = std::make_unique<mvx::DocManager>();
        // The template enters itself in the manager, which also deletes it, hence the plain
        // pointer. It has no document class, so Open creates the document itself.
        docTemplate = new wxDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                                        nullptr, wxCLASSINFO(InverterViewMain));
    }
    void TearDown() override {
        // The frames have to be gone before the manager is, so the order of SetUp is reversed.
        Views::TearDown();
        manager.reset();
    }
    // The toolkit's creation of a document with its main view.
    TestDocument* Open(const wxString& name) {
        auto* doc = new TestDocument;
        doc->SetDocumentTemplate(docTemplate);
        manager->AddDocument(doc);
        // The false suppresses the notice to the views, as there are none yet.
        doc->SetFilename(name, false);
        auto* view = new InverterViewMain;
        // OnCreate is where the view gets its main frame. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(view->OnCreate(doc, 0));
        return doc;
    }
    std::unique_ptr<mvx::DocManager> manager;
    wxDocTemplate* docTemplate = nullptr;
};

TEST_F(MainViews, DocumentTakesTheFreeFrameAndLeavesItForTheNext) {
    // The frame has no document yet, so the view created by Open must take it over instead of
    // getting another one.
    MainFrame* first = MainFrame::GetUnusedFrame(manager.get());
    TestDocument* doc = Open("/data/a.kst");
    EXPECT_EQ(first->GetDocument(), doc);
    ASSERT_NE(first->GetAttachedWindow(), nullptr);
    EXPECT_EQ(first->GetAttachedWindow()->GetViewName(), "InverterViewMain");
    EXPECT_EQ(first->GetTitle(), manager->MakeFrameTitle(doc));

    ASSERT_TRUE(manager->CloseDocument(doc, true));
    // The last frame stays open and waits for the next documentPtr->
    EXPECT_FALSE(first->HasDocument());
    EXPECT_FALSE(first->IsClosing());
    EXPECT_EQ(MainFrame::GetUnusedFrame(manager.get()), first);
}

TEST_F(MainViews, SecondDocumentGetsACascadedFrameOfItsOwn) {
    TestDocument* a = Open("/data/a.kst");
    MainFrame* first = static_cast<MainFrame*>(a->GetFirstView()->GetFrame());
    TestDocument* b = Open("/data/b.kst");
    MainFrame* second = static_cast<MainFrame*>(b->GetFirstView()->GetFrame());
    ASSERT_NE(first, second);
    // The step is 30 pixels each way: a first frame at (100, 100) puts the second at (130, 130).
    EXPECT_EQ(second->GetPosition(), first->GetPosition() + wxPoint(30, 30));

    // With two frames the one whose document closes goes with it.
    ASSERT_TRUE(manager->CloseDocument(b, true));
    EXPECT_TRUE(second->IsClosing());
    // IsClosing is true at once, but the frame leaves the list only when events run. A time-out
    // here is caught by the size check that follows.
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().size() == 1; });
    EXPECT_EQ(mvx::DocFrame::GetFrameList().size(), 1u);
    ASSERT_TRUE(manager->CloseDocument(a, true));
}

}  // namespace
