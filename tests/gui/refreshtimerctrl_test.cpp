/*
 * Checks a control that joins a checkbox, a period field and a timer, and that posts refresh
 * events while the timer runs. The control reads its period and tick from the configuration when
 * it is built and writes them back when it is destroyed, so a test must store its values before it
 * calls Make. The tests then compare the period in seconds with the timer's interval in
 * milliseconds, and drive the mouse and keyboard where the real input path matters.
 */
#include "gui/refreshtimerctrl.h"

#include "editfixture.h"
#include "gui/numberwithunitctrls.h"

#include <wx/checkbox.h>
#include <wx/config.h>

namespace {

using mvx::RefreshTimerCtrl;

class RefreshTimerTest : public EditTest {
protected:
    // The panel owns the control, as wxWidgets parents own their children, so a test need not
    // delete it. The id 321 is the one that the refresh events must carry.
    RefreshTimerCtrl* Make() { return new RefreshTimerCtrl(frame->panel, 321, wxPoint(10, 10)); }

    // Has an effect only on controls built afterwards, because the settings are read at
    // construction.
    static void Store(double period, bool selected) {
        Config()->Write("/LastRun/Wndcontrol/RefreshTime", period);
        Config()->Write("/LastRun/Wndcontrol/CheckboxSelected", selected);
    }

    int Refreshes() const { return (*frame)[mvxEVT_REFRESH_TIMER]; }
};

TEST_F(RefreshTimerTest, TheFirstRunRefreshesEveryHalfSecond) {
    RefreshTimerCtrl* ctrl = Make();
    EXPECT_EQ(ctrl->GetName(), "control");
    EXPECT_TRUE(ctrl->GetCheckBox()->IsChecked());
    EXPECT_EQ(ctrl->GetCheckBox()->GetLabel(), "Refresh ");
    EXPECT_EQ(ctrl->GetCheckBox()->GetToolTipText(), "Refresh values periodically");
    EXPECT_EQ(ctrl->GetPeriod(), 0.5);
    EXPECT_EQ(ctrl->GetPeriodField()->GetLabel(), "0.5");
    EXPECT_EQ(ctrl->GetPeriodField()->GetUnit(), "s");
    EXPECT_TRUE(ctrl->GetTimer().IsRunning());
    EXPECT_EQ(ctrl->GetTimer().GetInterval(), 500);
    EXPECT_FALSE(ctrl->GetTimer().IsOneShot());
    // Two events rather than one show that the timer repeats.
    ASSERT_TRUE(guitest::WaitFor([&] { return Refreshes() >= 2; }));
    EXPECT_EQ(frame->lastId, 321);
}

TEST_F(RefreshTimerTest, AStoredPeriodBelowTheMinimumIsRaised) {
    // The interval is the period in whole milliseconds with the rest cut off: 0.0015 s is 1.5 ms
    // and gives 1. The period 0.29 has no exact binary form and must still give 290, not 289. The
    // stored 0.0005 lies below the minimum and becomes 0.001, which gives 1.
    const struct {
        double stored;
        double period;
        int interval;
    } cases[] = {{0.0005, 0.001, 1}, {0.0015, 0.0015, 1}, {0.29, 0.29, 290}, {2.5, 2.5, 2500}};
    for (const auto& c : cases) {
        Store(c.stored, true);
        RefreshTimerCtrl* ctrl = Make();
        EXPECT_EQ(ctrl->GetPeriod(), c.period) << c.stored;
        EXPECT_EQ(ctrl->GetPeriodField()->GetValue(), c.period) << c.stored;
        EXPECT_EQ(ctrl->GetTimer().GetInterval(), c.interval) << c.stored;
        ctrl->Destroy();
    }
    // Stored again because the last control of the loop wrote its own 2.5 on destruction.
    Store(0.0005, true);
    EXPECT_EQ(Make()->GetPeriodField()->GetLabel(), "0.001");
}

TEST_F(RefreshTimerTest, AStoredUntickedBoxStartsNoTimer) {
    Store(1.0, false);
    RefreshTimerCtrl* ctrl = Make();
    EXPECT_FALSE(ctrl->GetCheckBox()->IsChecked());
    EXPECT_FALSE(ctrl->GetTimer().IsRunning());
}

TEST_F(RefreshTimerTest, ARaisedMinimumRaisesThePeriod) {
    RefreshTimerCtrl* ctrl = Make();
    // The period starts at 0.5, below the new minimum, so the period, the running timer and the
    // field's own limit must all move to 2.0 together.
    ctrl->SetMinimumPeriod(2.0);
    EXPECT_EQ(ctrl->GetPeriod(), 2.0);
    EXPECT_EQ(ctrl->GetTimer().GetInterval(), 2000);
    EXPECT_TRUE(ctrl->GetTimer().IsRunning());
    EXPECT_EQ(ctrl->GetPeriodField()->GetProperties().GetDouble("minvalue"), 2.0);
    EXPECT_EQ(ctrl->GetPeriodField()->GetTextValidator().CheckText("1.5"), 2);
}

TEST_F(RefreshTimerTest, DisablingStopsTheEventsWhileTheBoxStaysTicked) {
    RefreshTimerCtrl* ctrl = Make();
    EXPECT_TRUE(ctrl->Enable(false));
    EXPECT_FALSE(ctrl->GetTimer().IsRunning());
    EXPECT_TRUE(ctrl->GetCheckBox()->IsChecked());
    EXPECT_FALSE(ctrl->GetPeriodField()->IsEnabled());
    EXPECT_TRUE(ctrl->IsThisEnabled());  // the control itself stays enabled
    EXPECT_TRUE(ctrl->Enable(true));
    EXPECT_TRUE(ctrl->GetTimer().IsRunning());
    // Disabling an ancestor counts too, once the timer is looked at again.
    frame->panel->Disable();
    // Disabling the panel does not go through the control's own Enable, so UpdateTimer is called
    // to make it check its ancestors.
    ctrl->UpdateTimer();
    EXPECT_FALSE(ctrl->GetTimer().IsRunning());
    frame->panel->Enable();
}

TEST_F(RefreshTimerTest, UntickingTheBoxStopsTheTimer) {
    RefreshTimerCtrl* ctrl = Make();
    wxCheckBox* box = ctrl->GetCheckBox();
    ASSERT_TRUE(guitest::WaitFor([&] { return box->GetScreenRect().width > 0 && box->IsShownOnScreen(); }));
    // The point lies near the left edge at half height, on the box rather than on its label.
    ASSERT_TRUE(PointAt(box, wxPoint(8, box->GetSize().y / 2)));
    sim.MouseClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return !box->IsChecked(); }));
    EXPECT_FALSE(ctrl->GetTimer().IsRunning());
}

TEST_F(RefreshTimerTest, EditingThePeriodRestartsTheTimerWithinItsLimits) {
    RefreshTimerCtrl* ctrl = Make();
    ASSERT_TRUE(Focus(ctrl->GetPeriodField()));
    // A typed character opens the popup and becomes its first text, so '2' and Return enter 2
    // seconds, or 2000 ms.
    sim.Char('2');
    mvx::TextEditWithUnitPopupWindow* popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitUntilClosed());
    ASSERT_TRUE(guitest::WaitFor([&] { return ctrl->GetTimer().GetInterval() == 2000; }));
    EXPECT_EQ(ctrl->GetPeriod(), 2.0);
    EXPECT_TRUE(ctrl->GetTimer().IsRunning());

    ASSERT_TRUE(Focus(ctrl->GetPeriodField()));
    sim.Char('6');
    popup = WaitForEditPopup();
    ASSERT_NE(popup, nullptr);
    // The second digit makes 61, which is above the upper limit. Return then leaves the popup open
    // with an error, and Escape drops the text, so the period stays at 2.0.
    sim.Char('1');
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->GetTextField()->GetValue() == "61"; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return popup->IsErrorShown(); }));
    EXPECT_EQ(popup->GetErrorMessage(), "Value too large!");
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(ctrl->GetPeriod(), 2.0);
}

TEST_F(RefreshTimerTest, TheControlDestroyedLastLeavesItsSettings) {
    RefreshTimerCtrl* first = Make();
    RefreshTimerCtrl* second = Make();
    first->GetPeriodField()->SetValue(3.0);
    first->UpdateTimer();
    second->GetCheckBox()->SetValue(false);
    // Each control holds its own values. The first one writes 3.0 and a ticked box; the second
    // still has the 0.5 it was built with and overwrites both keys when it goes.
    first->Destroy();
    // The default passed to each read differs from the expected value, so a missing key fails the
    // check instead of passing unnoticed.
    EXPECT_EQ(Config()->ReadDouble("/LastRun/Wndcontrol/RefreshTime", 0), 3.0);
    EXPECT_TRUE(Config()->ReadBool("/LastRun/Wndcontrol/CheckboxSelected", false));
    second->Destroy();
    EXPECT_EQ(Config()->ReadDouble("/LastRun/Wndcontrol/RefreshTime", 0), 0.5);
    EXPECT_FALSE(Config()->ReadBool("/LastRun/Wndcontrol/CheckboxSelected", true));
    RefreshTimerCtrl* next = Make();
    EXPECT_EQ(next->GetPeriod(), 0.5);
    EXPECT_FALSE(next->GetCheckBox()->IsChecked());
}

}  // namespace
