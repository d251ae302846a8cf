// The actual values view: its column split, its refresh that follows the
// refresh control, and its panel form, on a document connected to the
// drive peer.

#include "controls/registercontrolitems.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "gui/refreshtimerctrl.h"
#include "views/actualvaluesframe.h"
#include "views/actualvaluesmainpanel.h"

#include <wx/checkbox.h>
#include <wx/scrolwin.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

namespace {

// One row of the column tests: the number of items and the sizes the columns should have, from
// left to right.
struct Split {
    size_t count;
    std::vector<size_t> columns;
};

// Up to 30 items the cases give two columns, from 31 on three. The leading columns take the
// rounded-up share and the last takes the rest: 31 gives 11, 11 and 9. No items still give two
// columns of size 0.
TEST(ActualValuesColumns, FrameSplitsIntoTwoOrThreeColumns) {
    const Split cases[] = {
        {20, {10, 10}}, {31, {11, 11, 9}}, {32, {11, 11, 10}}, {0, {0, 0}}, {30, {15, 15}}, {1, {1, 0}},
    };
    for (const Split& c : cases)
        EXPECT_EQ(actualvalues::FrameColumnSizes(c.count), c.columns) << c.count;
}

// A column is filled to 500 before the next begins, so 1234 gives 500, 500 and 234. Unlike the
// frame, no items give no column.
TEST(ActualValuesColumns, PanelTakesAtMost500PerColumn) {
    const Split cases[] = {{0, {}}, {1, {1}}, {500, {500}}, {501, {500, 1}}, {1234, {500, 500, 234}}};
    for (const Split& c : cases)
        EXPECT_EQ(actualvalues::PanelColumnSizes(c.count), c.columns) << c.count;
}

class ActualValuesViewPeer : public doctest::KestroPeerTest {
protected:
    // A skip in the base's SetUp only returns from that function, so IsSkipped must be asked
    // before the rest touches a document or peer that was not set up.
    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        RegisterControlItems();
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
        toolView = new doctest::DeviceView;
        toolView->SetDocument(document.get());
    }
    // Destroy only schedules a top-level window for deletion. The wait lets the event loop delete
    // it, so that the frame is gone before the base takes down the document it shows.
    void TearDown() override {
        if (valuesFrame)
            valuesFrame->Destroy();
        guitest::WaitFor([this] { return !valuesFrame; });
        KestroPeerTest::TearDown();
    }
    ActualValuesFrame* OpenFrame() {
        auto* opened = new ActualValuesFrame(document.get(), toolView, frame, L"Actual Values");
        valuesFrame = opened;
        opened->Show();
        return opened;
    }

    doctest::DeviceView* toolView = nullptr;
    // Becomes null by itself when the frame is deleted, which is what TearDown waits for.
    wxWeakRef<wxFrame> valuesFrame;
};

TEST_F(ActualValuesViewPeer, RefreshFollowsTheRefreshControl) {
    ActualValuesFrame* view = OpenFrame();
    EXPECT_FALSE(view->GetItems().empty());
    EXPECT_GE(view->GetMinSize().GetWidth(), 400);
    EXPECT_GE(view->GetMinSize().GetHeight(), 300);
    auto* refresh = wxDynamicCast(view->GetToolBar()->FindWindow(ID_ACTUAL_VALUES_REFRESH), mvx::RefreshTimerCtrl);
    ASSERT_NE(refresh, nullptr) << "no refresh control in the tool bar";
    EXPECT_DOUBLE_EQ(refresh->GetMinimumPeriod(), 0.2);

    // Each pass ends with the notification of the pass-end id.
    doctest::Subscriber passes;
    document->Subscribe(&passes, 1, SPF::Id::kActualValuesBatchEnd);
    ASSERT_TRUE(guitest::WaitFor([&] { return passes.count >= 1; }, 10000)) << "the first idle pass read nothing";

    wxCheckBox* box = refresh->GetCheckBox();
    // SetValue sends no event, so the test sends the click's event itself.
    box->SetValue(true);
    wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
    tick.SetEventObject(box);
    tick.SetInt(1);
    box->ProcessWindowEvent(tick);
    EXPECT_TRUE(refresh->GetTimer().IsRunning());
    // One further pass could already have been under way when the box was ticked; two show that
    // the timer repeats them.
    const int before = passes.count;
    EXPECT_TRUE(guitest::WaitFor([&] { return passes.count >= before + 2; }, 30000))
        << "the refresh control does not drive the reads, passes " << passes.count - before;

    box->SetValue(false);
    wxCommandEvent untick(wxEVT_CHECKBOX, box->GetId());
    untick.SetEventObject(box);
    untick.SetInt(0);
    box->ProcessWindowEvent(untick);
    EXPECT_FALSE(refresh->GetTimer().IsRunning());
    // The subscriber is a local, so it must leave the document before the test returns.
    document->Unsubscribe(&passes);
}

TEST_F(ActualValuesViewPeer, PanelFormHasTheSameColumnsAndAsksForValues) {
    ActualValuesFrame* view = OpenFrame();
    auto* panel = new ActualValuesMainPanel(document.get(), frame, L"panel");
    EXPECT_TRUE(panel->HasValueItems());
    EXPECT_EQ(panel->GetItems().size(), view->GetItems().size());
    panel->Destroy();
}

}  // namespace
