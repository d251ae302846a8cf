/*
 * Checks a container that wraps a real check box and passes value, id, enabling, focus and tool
 * tip on to it. The tests act on the container and look at the inner box, or the other way round.
 * Focus is the one state the container shows itself, as a frame drawn around a box without a
 * label.
 */
#include "gui/checkbox.h"

#include "editfixture.h"

#include <wx/dcmemory.h>
#include <wx/tooltip.h>

namespace {

using mvx::CheckBox;

class CheckBoxTest : public EditTest {
protected:
    // Pixels of the container's top row that its own drawing covers.
    static int FramePixels(CheckBox* box) {
        // Draws straight into a bitmap, so the result does not wait for a paint event. The white
        // ground makes every pixel of another colour count as drawn.
        wxBitmap picture(box->GetClientSize(), 24);
        wxMemoryDC dc(picture);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        box->DrawContents(dc);
        int drawn = 0;
        for (int x = 0; x < box->GetClientSize().x; ++x) {
            wxColour c;
            dc.GetPixel(x, 0, &c);
            drawn += c != *wxWHITE;
        }
        return drawn;
    }

    void SetUp() override {
        EditTest::SetUp();
        bare = new CheckBox(frame->panel, 4720, "", wxPoint(10, 10));
        labelled = new CheckBox(frame->panel, 4721, "&Labelled", wxPoint(10, 60));
        other = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(10, 120), wxSize(100, -1));
    }

    CheckBox* bare = nullptr;
    CheckBox* labelled = nullptr;
    wxTextCtrl* other = nullptr;
};

TEST_F(CheckBoxTest, TheValueAndTheIdBelongToTheInnerBox) {
    ASSERT_NE(bare->GetCheckBox(), nullptr);
    EXPECT_EQ(bare->GetCheckBox()->GetId(), 4720);
    EXPECT_NE(bare->GetId(), 4720);
    EXPECT_EQ(bare->GetName(), "mvxCheckBox");
    EXPECT_FALSE(bare->GetValue());
    bare->SetValue(true);
    EXPECT_TRUE(bare->GetCheckBox()->GetValue());
    EXPECT_TRUE(bare->GetValue());
    EXPECT_EQ(bare->GetBestSize(), bare->GetCheckBox()->GetSize() + wxSize(6, 6));

    // A default-constructed container was never created: it must ignore SetValue, read as
    // unchecked and refuse the focus.
    CheckBox empty;
    EXPECT_FALSE(empty.GetValue());
    empty.SetValue(true);
    EXPECT_FALSE(empty.GetValue());
    EXPECT_FALSE(empty.AcceptsFocus());
}

TEST_F(CheckBoxTest, DisablingReachesOnlyTheInnerBox) {
    EXPECT_TRUE(labelled->Enable(false));
    EXPECT_FALSE(labelled->GetCheckBox()->IsEnabled());
    // The container itself stays enabled, so a caller asking it for IsEnabled does not learn the
    // state of the box.
    EXPECT_TRUE(labelled->IsEnabled());
    labelled->Enable(true);
    EXPECT_TRUE(labelled->GetCheckBox()->IsEnabled());
}

TEST_F(CheckBoxTest, ABareBoxShowsItsFocusAndALabelledOneLeavesItToTheBox) {
    ASSERT_TRUE(Focus(bare->GetCheckBox()));
    EXPECT_TRUE(bare->HasChildFocus());
    EXPECT_GT(FramePixels(bare), 0);
    ASSERT_TRUE(Focus(other));
    EXPECT_FALSE(bare->HasChildFocus());
    EXPECT_EQ(FramePixels(bare), 0);

    // Focusing the container hands the focus to the box.
    bare->SetFocus();
    // The focus may arrive later than the call, so it is waited for.
    EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == bare->GetCheckBox(); }));
    ASSERT_TRUE(Focus(labelled->GetCheckBox()));
    EXPECT_TRUE(labelled->HasChildFocus());
    EXPECT_EQ(FramePixels(labelled), 0);
}

TEST_F(CheckBoxTest, TheToolTipGoesToTheInnerBox) {
    // The tip is a local variable, so the control must not delete it.
    wxToolTip tip("what it does");
    labelled->SetChildToolTip(&tip);
    EXPECT_EQ(labelled->GetCheckBox()->GetToolTipText(), "what it does");
    EXPECT_EQ(labelled->GetToolTip(), nullptr);
    labelled->SetChildToolTip(nullptr);
    EXPECT_EQ(labelled->GetCheckBox()->GetToolTip(), nullptr);
}

}  // namespace
