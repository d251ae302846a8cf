// The main frame's commands of the multi-pump view and the developer
// window: each opens its view once for a ready document, the developer
// window only above the OEM level and for a drive with lookup tables.

#include "documents/testdocument.h"
#include "gui/docmanager.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/kestropc.h"
#include "shell/mainframe.h"
#include "shell/makerregistry.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>

namespace {

// Here the manager owns the documents and a real view makes the frame, so commands take the path
// they take in the program.
class MainFrameToolCommands : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        UseShippedPictures();
        manager = std::make_unique<mvx::DocManager>();
        // The template registers itself with the manager, which also deletes it; the fixture keeps
        // a plain pointer. It has no document class because Open creates the documents itself.
        docTemplate = new wxDocTemplate(manager.get(), "kst files", "*.kst", "", "kst", "Inverter", "Inverter View",
                                        nullptr, wxCLASSINFO(InverterViewMain));
    }
    void TearDown() override {
        // The list is a copy, so closing documents while walking it is fine. The flag forces the
        // close without asking to save.
        for (wxDocument* open : manager->GetDocumentsVector())
            manager->CloseDocument(open, true);
        shelltest::DestroyFrames();
        manager.reset();
        // The level is static and would otherwise carry over into later tests.
        KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
        ShellTest::TearDown();
    }
    // A ready drive document with parameters and, when asked, lookup tables.
    doctest::TestDocument* Open(bool lookupTables) {
        auto* doc = new doctest::TestDocument;
        // Template and manager come first, since the view's OnCreate works with a document that
        // already belongs to both. The document becomes ready once the view exists, and
        // UpdateAllViews then lets the view follow.
        doc->SetDocumentTemplate(docTemplate);
        manager->AddDocument(doc);
        doc->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        doctest::AddCleanObject(*doc->GetParameterVector(), 0x20001, {});
        if (lookupTables) {
            doctest::AddCleanObject(*doc->GetParameterVector(), 0x180001, {});
            doctest::AddCleanObject(*doc->GetParameterVector(), 0x190001, {});
        }
        auto* view = new InverterViewMain;
        EXPECT_TRUE(view->OnCreate(doc, 0));
        doc->EnterState(InverterDocument::StateReady);
        doc->UpdateAllViews();
        return doc;
    }
    // Holds for documents from Open, whose first view is the main one with a MainFrame; the cast
    // itself checks nothing.
    static MainFrame* FrameOf(wxDocument* doc) { return static_cast<MainFrame*>(doc->GetFirstView()->GetFrame()); }
    static void Command(MainFrame* frame, int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        // Handled before the call returns, so a test can look at the views directly afterwards.
        frame->ProcessWindowEvent(command);
    }

    std::unique_ptr<mvx::DocManager> manager;
    wxDocTemplate* docTemplate = nullptr;
};

TEST_F(MainFrameToolCommands, TheDeveloperWindowOpensAboveTheOemLevelForLookupTables) {
    const struct {
        int32_t level;
        bool lookupTables;
        bool opens;
    } cases[] = {
        {KESTROpc::AccessUser, true, false},
        {KESTROpc::AccessOEM, true, false},
        {KESTROpc::AccessApplication, true, true},
        {KESTROpc::AccessDeveloper, true, true},
        {KESTROpc::AccessDeveloper, false, false},
    };
    for (const auto& c : cases) {
        KESTROpc::SetAccessLevel(c.level);
        doctest::TestDocument* doc = Open(c.lookupTables);
        MainFrame* frame = FrameOf(doc);
        Command(frame, MainFrame::ID_SHOW_DEVELOPER);
        // The repeated command must not add another view: 2 views are the main one and the
        // developer's, 1 is the main one alone.
        Command(frame, MainFrame::ID_SHOW_DEVELOPER);
        EXPECT_EQ(doc->FindView(L"Developer") != nullptr, c.opens) << "level " << c.level;
        EXPECT_EQ(doc->GetViewsVector().size(), c.opens ? 2u : 1u) << "level " << c.level;
        manager->CloseDocument(doc, true);
        // Destroyed within the loop, so the next level starts with a new frame.
        shelltest::DestroyFrames();
    }
}

TEST_F(MainFrameToolCommands, TheMultiPumpViewOpensOnceForADocumentWithParameters) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    doctest::TestDocument* doc = Open(false);
    MainFrame* frame = FrameOf(doc);
    Command(frame, MainFrame::ID_SHOW_MULTI_PUMP);
    wxView* view = doc->FindView(L"multipump");
    ASSERT_NE(view, nullptr);
    Command(frame, MainFrame::ID_SHOW_MULTI_PUMP);
    // The same pointer shows that the second command kept the view rather than replacing it, which
    // the count alone would not reveal.
    EXPECT_EQ(doc->FindView(L"multipump"), view);
    EXPECT_EQ(doc->GetViewsVector().size(), 2u);
    // Lets pending events of the new view run while its document is still open.
    guitest::Yield();
}

// The registered dialog is a plain function and cannot carry state, so it leaves its arguments in
// globals.
InverterDocument* g_commissioned = nullptr;
wxWindow* g_commissioningParent = nullptr;
int32_t RecordCommissioning(InverterDocument* document, wxWindow* parent) {
    g_commissioned = document;
    g_commissioningParent = parent;
    // Answers as a cancelled dialog would, so the command has no finished commissioning to act on.
    return wxID_CANCEL;
}

// The Device menu's self-commissioning runs the wizard for the frame's
// document over the frame.
TEST_F(MainFrameToolCommands, SelfCommissioningRunsTheWizardForTheFramesDocument) {
    doctest::TestDocument* doc = Open(false);
    MainFrame* frame = FrameOf(doc);
    MakerRegistry::RegisterServiceDialog(MakerRegistry::ServiceDialog::SelfCommissioning, &RecordCommissioning);
    Command(frame, MainFrame::ID_SELF_COMMISSIONING);
    // Taken out before the checks, so the recorder does not stay registered for later tests.
    MakerRegistry::RegisterServiceDialog(MakerRegistry::ServiceDialog::SelfCommissioning, nullptr);
    EXPECT_EQ(g_commissioned, doc);
    EXPECT_EQ(g_commissioningParent, frame);
}

}  // namespace
