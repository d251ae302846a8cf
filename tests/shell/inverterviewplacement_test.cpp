// Where a view's frame opens: inside the work area of the display however
// large it made itself, and wide enough for its title unless the user left
// it at a size of their own.

#include "documents/testdocument.h"
#include "gui/docframe.h"
#include "gui/windowhelpers.h"
#include "shell/inverterdocviewframe.h"
#include "shell/inverterview.h"
#include "shell/makerregistry.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/display.h>

namespace {

using doctest::TestDocument;

class AnchorView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

// The size the next frame makes itself, and whether it takes its stored
// size or only its stored position (and sizes itself to its content).
wxSize g_ownSize;
bool g_positionOnly = false;

class InverterViewPlacement : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        document = new TestDocument;
        anchor = new AnchorView;
        anchor->SetDocument(document);
        MakerRegistry::RegisterToolFrame(
            InverterView::FrameMultiPump,
            [](InverterDocument* doc, InverterView* view, wxWindow* parent, const wxString& title,
               const wxString& name) -> InverterDocViewFrame* {
                auto* frame = new InverterDocViewFrame(doc, view, parent, title, wxDefaultPosition,
                                                       wxDefaultSize, wxDEFAULT_FRAME_STYLE, name);
                frame->SetSize(wxRect(wxPoint(200, 200), g_ownSize));
                // As the view frames do, with the geometry stored last time.
                if (g_positionOnly)
                    mvx::RestoreWindowPosition(frame);
                else
                    mvx::RestoreWindowGeometry(frame);
                return frame;
            });
    }
    void TearDown() override {
        g_positionOnly = false;
        MakerRegistry::RegisterToolFrame(InverterView::FrameMultiPump, nullptr);
        delete anchor;
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList()) {
            frame->DetachDocManager();
            frame->Destroy();
        }
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        guitest::Yield();
        ShellTest::TearDown();
    }
    wxFrame* Open() {
        InverterView* view = InverterView::Create(document, InverterView::FrameMultiPump);
        return view ? dynamic_cast<wxFrame*>(view->GetFrame()) : nullptr;
    }

    TestDocument* document = nullptr;
    wxView* anchor = nullptr;
};

TEST_F(InverterViewPlacement, AFrameLargerThanTheScreenOpensInsideItsWorkArea) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    g_ownSize = wxSize(area.width + 300, area.height + 200);
    wxFrame* frame = Open();
    ASSERT_TRUE(frame);
    const wxRect rect = frame->GetRect();
    EXPECT_TRUE(area.Contains(rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

TEST_F(InverterViewPlacement, ANarrowFrameGrowsToItsTitleUnlessTheUserChoseItsWidth) {
    g_ownSize = wxSize(120, 200);
    wxFrame* frame = Open();
    ASSERT_TRUE(frame);
    const int title = mvx::GetTextExtent(frame, frame->GetTitle()).x;
    EXPECT_GE(frame->GetSize().x, title + 150) << frame->GetTitle();
    // Closed at a width of the user's, it keeps it next time.
    frame->SetSize(wxSize(180, 200));
    mvx::SaveWindowGeometry(frame);
    frame->Close(true);
    guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
    frame = Open();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetSize().x, 180);
}

// A frame that takes only its stored position sizes itself to its content
// every time: the width stored when it closed is not what it opens at, and
// it grows to its title again.
TEST_F(InverterViewPlacement, AFrameThatSizesItselfToItsContentGrowsToItsTitleEveryTime) {
    g_positionOnly = true;
    g_ownSize = wxSize(120, 200);
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        wxFrame* frame = Open();
        ASSERT_TRUE(frame);
        const int title = mvx::GetTextExtent(frame, frame->GetTitle()).x;
        EXPECT_GE(frame->GetSize().x, title + 150) << frame->GetTitle();
        mvx::SaveWindowGeometry(frame);
        frame->Close(true);
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
    }
}

}  // namespace
