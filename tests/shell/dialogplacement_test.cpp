// Where a dialog opened from the main window lies: near the window as the
// user sees it, also after the window was rebuilt (an access level or
// language change), when the toolkit reads the new window's place wrong.

#include "documents/testdocument.h"
#include "gui/docmanager.h"
#include "gui/windowhelpers.h"
#include "shell/mainframe.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using doctest::TestDocument;

std::string Text(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class DialogPlacement : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        manager = std::make_unique<mvx::DocManager>();
        document = std::make_unique<TestDocument>();
        doctest::AddCleanObject(*document->GetParameterVector(), 0x20001, {});
        document->EnterState(InverterDocument::StateReady);
    }
    void TearDown() override {
        shelltest::DestroyFrames();
        document.reset();
        manager.reset();
        ShellTest::TearDown();
    }
    MainFrame* DocumentFrame() {
        for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList())
            if (auto* main = dynamic_cast<MainFrame*>(f);
                main && !main->IsBeingDeleted() && !main->IsClosing() && main->GetDocument() == document.get())
                return main;
        return nullptr;
    }
    // Puts the frame at the rectangle, moved back into the work area where
    // the window manager's frame pushed it out, and waits until it is
    // framed there. Returns where it is framed.
    static wxRect Place(MainFrame* frame, const wxRect& rect) {
        const wxRect area = wxDisplay(0u).GetClientArea();
        frame->SetSize(rect);
        wxRect before;
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                const wxRect framed = mvx::GetFramedRect(frame);
                const wxPoint over(std::max(0, framed.GetRight() - area.GetRight()),
                                   std::max(0, framed.GetBottom() - area.GetBottom()));
                if (over != wxPoint(0, 0)) {
                    frame->Move(framed.GetPosition() - over);
                    before = wxRect();
                    return false;
                }
                const bool settled = framed == before;
                before = framed;
                return settled;
            },
            5000))
            << "the window manager did not place the window";
        return before;
    }
    // Waits until the window is framed at the same place twice in a row.
    static wxRect Framed(wxWindow* window) {
        wxRect last;
        guitest::WaitFor(
            [&] {
                const wxRect framed = mvx::GetFramedRect(window);
                const bool settled = window->IsShownOnScreen() && framed == last && framed.width > 0;
                last = framed;
                return settled;
            },
            5000);
        return last;
    }

    std::unique_ptr<mvx::DocManager> manager;
    std::unique_ptr<TestDocument> document;
};

// 100 pixels up and left of the window's middle as the user sees it, at
// least 20 pixels inside its corner.
wxPoint NearMiddle(const wxRect& framed) {
    return wxPoint(std::max(framed.x + framed.width / 2 - 100, framed.x + 20),
                   std::max(framed.y + framed.height / 2 - 100, framed.y + 20));
}

TEST_F(DialogPlacement, ADialogOpensNearTheRebuiltMainWindow) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto corner = [&](const wxSize& size) {
        return wxRect(wxPoint(area.GetRight() + 1 - size.x, area.GetBottom() + 1 - size.y), size);
    };
    struct Case {
        const char* name;
        wxRect rect;
    };
    const Case cases[] = {
        {"inside the work area", wxRect(170, 130, 840, 610)},
        {"in the bottom right corner", corner(wxSize(1000, 700))},
        {"small, in the bottom right corner", corner(wxSize(800, 600))},
    };
    wxWeakRef<MainFrame> old = MainFrame::GetUnusedFrame(manager.get());
    ASSERT_TRUE(old);
    old->Show();
    old->SetDocument(document.get());
    old->RefreshDocumentView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(old, c.rect);
        // As an access level change does.
        old->RecreateFrame(true);
        ASSERT_TRUE(guitest::WaitFor([&] { return !old; }, 10000)) << "the old frame stayed";
        MainFrame* renewed = DocumentFrame();
        ASSERT_NE(renewed, nullptr);
        const wxRect frame = Framed(renewed);
        ASSERT_FALSE(frame.IsEmpty());

        // A dialog's own size, then placed as every dialog places itself.
        auto* dialog = new wxDialog(renewed, wxID_ANY, "Access Level", wxDefaultPosition, wxSize(320, 180));
        mvx::PlaceNearParent(dialog);
        const wxPoint wanted = NearMiddle(frame);
        EXPECT_EQ(Text(wxRect(dialog->GetPosition(), wxSize())), Text(wxRect(wanted, wxSize())))
            << "main window framed at " << Text(frame);
        // Where the window manager shows it.
        dialog->Show();
        wxRect shown;
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                shown = mvx::GetFramedRect(dialog);
                return dialog->IsShownOnScreen() && shown.GetPosition() == wanted;
            },
            5000))
            << "the dialog at " << Text(shown) << ", the main window at " << Text(frame);
        dialog->Destroy();
        guitest::Yield();
        old = renewed;
    }
}

}  // namespace
