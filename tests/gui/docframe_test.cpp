/*
 * Checks how document frames, the document manager and view frames work together: when a frame
 * closes, how titles are built, where the file history is kept and how Exit runs through the open
 * frames. The fixture makes a manager and a template, and its helpers add frames and documents to
 * them. Frames register in a static list, which TearDown empties before the manager goes.
 * Top-level windows are deleted with a delay, so tests wait for the list to change instead of
 * checking it right after Destroy.
 */
#include "gui/docframe.h"

#include "gui/docmanager.h"
#include "gui/docviewframe.h"
#include "gui/versioninfo.h"
#include "guifixture.h"
#include "support/guitest.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using mvx::DocFrame;

// wxView leaves OnDraw pure virtual, so an empty one is needed to make an instance.
class TestView : public wxView {
public:
    void OnDraw(wxDC*) override {}
    bool OnClose(bool deleteWindow) override {
        closed = true;
        return wxView::OnClose(deleteWindow);
    }
    bool closed = false;
};

class TestViewFrame : public mvx::DocViewFrame {
public:
    using DocViewFrame::DocViewFrame;
};

// Compares addresses without reading through the pointer, so a test can ask about a frame that has
// already been destroyed.
bool Listed(DocFrame* frame) {
    const auto& list = DocFrame::GetFrameList();
    return std::find(list.begin(), list.end(), frame) != list.end();
}

class DocFrames : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        m_manager = std::make_unique<mvx::DocManager>();
        MakeTemplate();
    }
    // Documents find their manager through their template.
    void MakeTemplate() {
        // The manager takes ownership of the template, so a new manager needs a new template. No
        // view class is given; NewDocument attaches its view by hand.
        m_template = new wxDocTemplate(m_manager.get(), "Parameter", "*.kst", "", "kst", "Document", "View",
                                       wxCLASSINFO(mvx::Document), nullptr);
    }
    // The frames are detached first because they outlive the Destroy call and go at idle time. The
    // manager is released once the list has emptied, so that no frame is left with a pointer to
    // it.
    void TearDown() override {
        for (DocFrame* frame : DocFrame::GetFrameList()) {
            frame->DetachDocManager();
            frame->Destroy();
        }
        guitest::WaitFor([] { return DocFrame::GetFrameList().empty(); });
        m_manager.reset();
        GuiTest::TearDown();
    }
    DocFrame* NewFrame() {
        return new DocFrame(m_manager.get(), nullptr, wxID_ANY, "kestro", wxPoint(100, 100), wxSize(300, 200));
    }
    // A document of the manager with one view, made current.
    mvx::Document* NewDocument(const wxString& file, TestView** viewOut = nullptr) {
        auto* document = new mvx::Document;
        // Has to come before the steps that reach the manager through the document. The file name
        // is just set; nothing is read from disk, so the paths used in the tests need not exist.
        document->SetDocumentTemplate(m_template);
        m_manager->AddDocument(document);
        document->SetFilename(file, false);
        auto* view = new TestView;
        view->SetDocument(document);
        m_manager->ActivateView(view, true);
        if (viewOut)
            *viewOut = view;
        return document;
    }

    std::unique_ptr<mvx::DocManager> m_manager;
    wxDocTemplate* m_template = nullptr;
};

TEST_F(DocFrames, LastFrameStaysOpenWithoutDocument) {
    DocFrame* frame = NewFrame();
    frame->SetDocument(nullptr);
    guitest::Yield();
    EXPECT_TRUE(Listed(frame));
    EXPECT_FALSE(frame->IsClosing());
}

TEST_F(DocFrames, FrameLosingItsDocumentClosesOnceAndKeepsTheOthers) {
    DocFrame* first = NewFrame();
    DocFrame* second = NewFrame();
    mvx::Document* kept = NewDocument("/tmp/kept.kst");
    first->SetDocument(kept);
    int closes = 0;
    second->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        ++closes;
        e.Skip();
    });
    second->SetDocument(nullptr);
    // The repeated call arrives while the frame is already closing and must not send a second
    // close event.
    second->SetDocument(nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(guitest::WaitFor([&] { return !Listed(second); }));
    // Closing the empty frame did not close the other frame's document.
    EXPECT_EQ(m_manager->GetDocumentsVector().size(), 1u);
    EXPECT_TRUE(Listed(first));
}

TEST_F(DocFrames, FramesCascadeByThirtyPixelsPerFrame) {
    DocFrame* first = NewFrame();
    wxPoint p1 = first->GetPosition();
    first->CascadePosition();
    EXPECT_EQ(first->GetPosition(), p1);
    NewFrame();
    DocFrame* third = NewFrame();
    wxPoint p3 = third->GetPosition();
    third->CascadePosition();
    // The offset is 30 pixels for each frame opened earlier: the first stays put, and the third
    // moves by 2 * 30 = 60 both ways.
    EXPECT_EQ(third->GetPosition(), p3 + wxPoint(60, 60));
}

TEST_F(DocFrames, FrameWithoutDocumentIsTheEarliestEmptyOne) {
    DocFrame* a = NewFrame();
    DocFrame* b = NewFrame();
    DocFrame* c = NewFrame();
    // With a taken, b is the earliest empty frame; once b is gone the search moves on to c, and
    // with c taken as well it finds none.
    a->SetDocument(NewDocument("/tmp/a.kst"));
    EXPECT_EQ(DocFrame::FindFrameWithoutDocument(), b);
    b->DetachDocManager();
    b->Destroy();
    EXPECT_TRUE(guitest::WaitFor([&] { return !Listed(b); }));
    EXPECT_EQ(DocFrame::FindFrameWithoutDocument(), c);
    c->SetDocument(NewDocument("/tmp/c.kst"));
    EXPECT_EQ(DocFrame::FindFrameWithoutDocument(), nullptr);
}

TEST_F(DocFrames, TitlesCarryNameDisplayNameAndVersion) {
    const wxString program = wxTheApp->GetAppDisplayName();
    EXPECT_EQ(m_manager->MakeFrameTitle(nullptr), program + " " + mvx::GetFileVersionText());
    DocFrame* frame = NewFrame();
    frame->SetDocument(NewDocument("/tmp/pump.kst"));
    EXPECT_EQ(frame->GetTitle(), "pump.kst - " + program + " " + mvx::GetFileVersionText());
}

TEST_F(DocFrames, SaveIsDisabledForADocumentThatForbidsIt) {
    mvx::Document* open = NewDocument("/tmp/open.kst");
    mvx::Document* locked = NewDocument("/tmp/locked.kst");
    locked->SetSaveAllowed(false);
    struct Case {
        int id;
        bool enabled;
    } lockedCases[] = {{wxID_SAVE, false}, {wxID_SAVEAS, true}};
    for (const Case& c : lockedCases) {
        wxUpdateUIEvent update(c.id);
        m_manager->ProcessEvent(update);
        // Shows that a handler really answered; a fresh event counts as enabled, so the next check
        // alone would not prove that for Save As.
        EXPECT_TRUE(update.GetSetEnabled()) << c.id;
        EXPECT_EQ(update.GetEnabled(), c.enabled) << c.id;
    }
    locked->SetSaveAsAllowed(false);
    wxUpdateUIEvent saveAs(wxID_SAVEAS);
    m_manager->ProcessEvent(saveAs);
    EXPECT_FALSE(saveAs.GetEnabled());

    // Another document is left to the toolkit's rule (a new file may be saved).
    m_manager->ActivateView(open->GetFirstView(), true);
    // The rule depends on the current document, so making the other one's view active is enough to
    // get Save back.
    wxUpdateUIEvent save(wxID_SAVE);
    m_manager->ProcessEvent(save);
    EXPECT_TRUE(save.GetEnabled());
}

TEST_F(DocFrames, FileHistoryLivesUnderLastRunFiles) {
    m_manager->AddFileToHistory("/tmp/one.kst");
    // Releasing the manager is what writes the history, so the configuration is read after this.
    m_manager.reset();
    EXPECT_EQ(wxConfigBase::Get()->GetPath(), "/LastRun/Files");
    // The key is relative and is found because the configuration path was left at /LastRun/Files.
    EXPECT_EQ(wxConfigBase::Get()->Read("file1", ""), "/tmp/one.kst");
    m_manager = std::make_unique<mvx::DocManager>();
    MakeTemplate();
    ASSERT_EQ(m_manager->GetHistoryFilesCount(), 1u);
    EXPECT_EQ(m_manager->GetHistoryFile(0), "/tmp/one.kst");
}

TEST_F(DocFrames, ViewFrameLabel) {
    TestView* view = nullptr;
    mvx::Document* document = NewDocument("/tmp/drive.kst", &view);
    document->Modify(true);
    auto* frame = new TestViewFrame(document, view, nullptr, wxID_ANY, "Parameter");
    const wxString program = wxTheApp->GetAppDisplayName();
    EXPECT_EQ(view->GetFrame(), frame);
    EXPECT_EQ(frame->GetTitle(), "drive.kst* - Parameter : " + program);
    frame->SetTitleText("Actual Values");
    EXPECT_EQ(frame->GetTitle(), "drive.kst* - Actual Values : " + program);
    document->Modify(false);
    // Modify alone refreshes the title: the star goes while the label set before it stays.
    EXPECT_EQ(frame->GetTitle(), "drive.kst - Actual Values : " + program);
    frame->Destroy();
    guitest::Yield();
    EXPECT_EQ(view->GetFrame(), nullptr);
    // The document outlives its frame, so a change to it has to cope with a view whose frame is
    // null.
    document->Modify(false);
}

// With a frame per document, Exit ends the program: the frame whose menu
// was used is asked first, then every other one, until one stays.
TEST_F(DocFrames, ExitClosesEveryFrameUntilOneStays) {
    struct Case {
        const char* name;
        bool askedStays;
        bool otherStays;
        bool askedClosed;
        bool otherClosed;
        int otherAsks;
    };
    // The frame whose menu is used is asked first. If it stays, the other is not asked at all,
    // hence 0. If it closes and the other refuses, it remains closed; the refusal does not bring
    // it back.
    const Case cases[] = {
        {"none stays", false, false, true, true, 1},
        {"the other stays", false, true, true, false, 1},
        {"the asked one stays", true, false, false, false, 0},
    };
    for (const Case& c : cases) {
        // Created before the asked frame, so asking the frames simply in order of creation would
        // fail the last case.
        DocFrame* other = NewFrame();
        DocFrame* asked = NewFrame();
        wxWeakRef<DocFrame> askedAlive(asked);
        wxWeakRef<DocFrame> otherAlive(other);
        int otherAsks = 0;
        asked->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
            if (c.askedStays)
                e.Veto();
            else
                e.Skip();
        });
        other->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
            ++otherAsks;
            if (c.otherStays)
                e.Veto();
            else
                e.Skip();
        });
        wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
        asked->ProcessWindowEvent(exit);
        guitest::Yield();
        EXPECT_EQ(otherAsks, c.otherAsks) << c.name;
        // A closed frame may be deleted already, which clears the weak reference, or still be
        // waiting for deletion, so both count as closed.
        EXPECT_EQ(!askedAlive || askedAlive->IsBeingDeleted(), c.askedClosed) << c.name;
        EXPECT_EQ(!otherAlive || otherAlive->IsBeingDeleted(), c.otherClosed) << c.name;
        for (DocFrame* frame : DocFrame::GetFrameList())
            frame->Destroy();
        // The close handlers refer to locals of this round, so the frames must be gone before the
        // next one begins.
        ASSERT_TRUE(guitest::WaitFor([] { return DocFrame::GetFrameList().empty(); })) << c.name;
    }
}

TEST_F(DocFrames, ViewFrameExitWithoutViewCloses) {
    // Without a document or view there is nothing for the manager to close, so Exit has to reach
    // the frame itself.
    auto* frame = new TestViewFrame(nullptr, nullptr, nullptr, wxID_ANY, "Scope");
    bool closed = false;
    frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
        closed = true;
        e.Skip();
    });
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->ProcessWindowEvent(exit);
    EXPECT_TRUE(closed);
}

// The open dialog of the document manager carries the caption the program
// gave it, in the program's language, not the toolkit's English title.
TEST_F(DocFrames, TheOpenDialogIsTitledWithTheOpenCaption) {
    // While registered, the hook is asked before a modal dialog opens. Returning wxID_CANCEL
    // instead of wxID_NONE ends the dialog at once with that result, so the test needs no user.
    struct TitleLook : wxModalDialogHook {
        TitleLook() { Register(); }
        ~TitleLook() override { Unregister(); }
        int Enter(wxDialog* dialog) override {
            // A file dialog's title is its message.
            if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
                titles.push_back(files->GetMessage());
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        std::vector<wxString> titles;
    } look;
    m_manager->SetFileDialogCaptions(wxString::FromUTF8("Datei öffnen"), "Speichern unter");
    wxDocTemplate* templates[] = {m_template};
    // Starts non-empty to show that cancelling clears the path and does not merely leave it alone.
    wxString path = "left over";
    EXPECT_EQ(m_manager->SelectDocumentPath(templates, 1, path, 0), nullptr) << "cancelled";
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(look.titles, std::vector<wxString>{wxString::FromUTF8("Datei öffnen")});
}

}  // namespace
