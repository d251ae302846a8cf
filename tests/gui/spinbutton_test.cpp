/*
 * Checks that mvx::SpinButton ignores the position given to it, landing where a plain wxSpinButton
 * built without one does, while it keeps its id and a range of 0 to 100.
 */
#include "gui/spinbutton.h"

#include "guifixture.h"

#include <wx/frame.h>

namespace {

class SpinButtonTest : public GuiTest {};

TEST_F(SpinButtonTest, TheGivenPositionIsNotUsedAndTheRangeIsTheDefault) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "spin");
    auto* at = new mvx::SpinButton(frame, 4730, wxPoint(40, 50));
    auto* plain = new wxSpinButton(frame, wxID_ANY);
    EXPECT_EQ(at->GetPosition(), plain->GetPosition());
    EXPECT_EQ(at->GetId(), 4730);
    EXPECT_EQ(at->GetMin(), 0);
    EXPECT_EQ(at->GetMax(), 100);
    EXPECT_STREQ(at->GetClassInfo()->GetClassName(), L"SpinButton");
    frame->Destroy();
}

}  // namespace
