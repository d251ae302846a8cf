// The views on a second-family drive of the stand-in library: the control
// view runs the drive of either variant and hands control back, the
// actual values and error views show the family's values and its state.
#include "controls/controlitempconoff.h"
#include "controls/controlitempcsetpoint.h"
#include "controls/pccontrolparts.h"
#include "controls/registercontrolitems.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/propertynames.h"
#include "gui/checkbox.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaroguifixture.h"
#include "support/guitest.h"
#include "views/actualvaluesframe.h"
#include "views/controlframe.h"
#include "views/errorstateframe.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/docview.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>

namespace {

// Limit passed to the waits on the drive and its document. The wait in TearDown leaves it out and
// takes the default of WaitFor.
constexpr int kWaitMs = 20000;
constexpr uint32_t kDriveState = 0x70058;
constexpr uint32_t kRunning = 3;

// Answers the control warning at once with the confirming id, so that taking control does not stop
// at a dialog that waits for a user.
int32_t Confirm(wxWindow*) { return ID_MANUAL_CONTROL_CONFIRMED; }

// OnDraw is pure virtual in wxView, so the empty override is what makes the class instantiable.
// The frames need a view argument, not one that draws.
class ToolView : public wxView {
public:
    void OnDraw(wxDC*) override {}
};

// SetUp makes the parent frame, Ready opens a port and brings the document to its ready state, and
// Open builds a view on that document. Open therefore needs a preceding Ready. A document has to
// outlive the frames built on it, which sets the order of the clean-up here and in the tests.
class Views : public pendarogui::PendaroTest {
protected:
    void SetUp() override {
        PendaroTest::SetUp();
        RegisterControlItems();
        InstallDocumentDialogs({.controlWarning = Confirm});
        frame = new wxFrame(nullptr, wxID_ANY, "drive", wxPoint(50, 50), wxSize(400, 300));
        frame->Show();
    }
    void TearDown() override {
        for (wxWeakRef<wxFrame>& view : views)
            if (view)
                view->Destroy();
        // Destroy on a top-level window only queues its deletion. The weak references turn null
        // once the frames are really gone, and not before that may the view and the document they
        // were given be freed.
        guitest::WaitFor([this] { return std::none_of(views.begin(), views.end(), [](auto& v) { return v; }); });
        views.clear();
        // Null is harmless here: a test that has deleted the view itself sets the pointer to null,
        // which prevents a second delete.
        delete toolView;
        document.reset();
        frame->Destroy();
        InstallDocumentDialogs({});
        PendaroTest::TearDown();
    }
    // Connects and reads as the main window would.
    PendaroDeviceDocument& Ready(const wxString& port) {
        document = std::make_unique<PendaroDeviceDocument>();
        EXPECT_TRUE(document->OnOpenDocument(port));
        // The read dialog may start only after the document has reached StateReading. The checks
        // are EXPECT because ASSERT needs a function returning void, so after a failure the
        // function still runs on and returns the document.
        EXPECT_TRUE(guitest::WaitFor([&] { return document->GetState() == InverterDocument::StateReading; },
                                     kWaitMs))
            << "not identified";
        EXPECT_EQ(RunPendaroReadDialog(nullptr, document.get()), wxID_OK);
        EXPECT_TRUE(guitest::WaitFor([&] { return document->GetState() == InverterDocument::StateReady; }, kWaitMs))
            << "not ready";
        // The frames' view, kept off the document: its end would close it.
        toolView = new ToolView;
        return *document;
    }
    template <class Frame>
    Frame* Open(const wchar_t* title) {
        auto* opened = new Frame(document.get(), toolView, frame, title);
        // Kept as a weak reference, so a frame that the test destroys itself leaves a null entry
        // and no dangling pointer for TearDown.
        views.emplace_back(opened);
        opened->Show();
        return opened;
    }
    // Gives null when no item has the id and also when the item with that id is not an Item, so
    // one null check by the caller covers both presence and type.
    template <class Item>
    static Item* Find(const std::vector<ControlItem*>& items, uint32_t id) {
        for (ControlItem* item : items)
            if (item->GetParameterId() == id)
                return dynamic_cast<Item*>(item);
        return nullptr;
    }
    static void Tick(wxWindow* overrideBox) {
        // A failed ASSERT leaves this helper but not the calling test.
        ASSERT_NE(overrideBox, nullptr);
        auto* box = wxDynamicCast(overrideBox->FindWindow(ID_ITEM_OVERRIDE), wxCheckBox);
        ASSERT_NE(box, nullptr);
        box->SetValue(true);
        // SetValue changes the box without sending an event, so the event of a user's click is
        // built and sent by hand. Its int value of 1 is what a handler reads as "checked".
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(1);
        box->ProcessWindowEvent(event);
    }
    // Reads the drive state until it is (or is not) the one given.
    bool StateBecomes(uint32_t state, bool equal) {
        return guitest::WaitFor(
            [&] {
                // The outer comparison turns the test round when equal is false: for state 3, a
                // value of 3 ends the wait with equal true, a value of 5 ends it with equal false.
                if ((document->GetParameterUInt(kDriveState, prop::kValue, 99) == state) == equal)
                    return true;
                // Asks for a fresh value after each miss, since the document would otherwise be
                // compared with the same stored state again; the yield lets pending events run
                // before the next look.
                document->ReadParameterUrgent(kDriveState);
                guitest::Yield();
                return false;
            },
            kWaitMs);
    }

    wxFrame* frame = nullptr;
    ToolView* toolView = nullptr;
    std::unique_ptr<PendaroDeviceDocument> document;
    std::vector<wxWeakRef<wxFrame>> views;
};

TEST_F(Views, TheControlViewRunsTheDriveOfEachVariantAndHandsItBack) {
    struct Case {
        const char* port;
        uint32_t familyParameter;  // the parameter the control view adds for the variant
    };
    // The ports differ only in the bracketed number, and each expects a different added parameter,
    // while the setpoint and the on/off item are common to both.
    for (const Case& c : {Case{"serial.drivesupport:COM21[1]", 0x2000C}, Case{"serial.drivesupport:COM21[2]", 0x20070}}) {
        SCOPED_TRACE(c.port);
        PendaroDeviceDocument& d = Ready(c.port);
        auto* view = Open<ControlFrame>(L"Control");
        std::vector<uint32_t> ids;
        for (ControlItem* item : view->GetItems())
            ids.push_back(item->GetParameterId());
        for (uint32_t id : {c.familyParameter, 0xD005Du, 0xD005Eu})
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << std::hex << id;
        EXPECT_EQ(std::find(ids.begin(), ids.end(), 0x20005u), ids.end()) << "the main family's parameter";

        auto* setpoint = Find<ControlItemPCSetpoint>(view->GetItems(), 0xD005D);
        auto* onOff = Find<ControlItemPCOnOff>(view->GetItems(), 0xD005E);
        ASSERT_NE(setpoint, nullptr);
        ASSERT_NE(onOff, nullptr);
        // Both overrides are ticked before any value is written, and the reset further down has to
        // clear the override again.
        Tick(setpoint->GetOverrideBox());
        Tick(onOff->GetOverrideBox());
        const double high = d.GetParameterDouble(0xD005D, prop::kLimitHi, 0);
        ASSERT_GT(high, 0);
        // Half the upper limit is nonzero and below the limit whatever the drive reports, given
        // the check above. The setpoint goes out before the switch-on, so the drive starts with a
        // speed to run at.
        ASSERT_EQ(d.SetParameterProperty(0xD005D, prop::kValue, mv::Value(high / 2), true, nullptr, -1), 0);
        ASSERT_EQ(d.SetParameterProperty(0xD005E, prop::kValue, mv::Value(true), true, nullptr, -1), 0);
        EXPECT_TRUE(StateBecomes(kRunning, true)) << "the drive does not run";

        auto* reset = wxDynamicCast(view->FindWindow(ID_RESET_MANUAL_CONTROL), wxButton);
        ASSERT_NE(reset, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, reset->GetId());
        click.SetEventObject(reset);
        reset->ProcessWindowEvent(click);
        EXPECT_TRUE(StateBecomes(kRunning, false)) << "the reset left the drive running";
        // The fallback is true, so a property that is absent fails the check instead of passing as
        // "no override".
        EXPECT_FALSE(d.GetParameterBool(0xD005D, L"manual override", true));
        view->Destroy();
        // The last entry is this round's frame. It must be gone before the view and the document
        // are released, and both are released before the next round opens its own port.
        EXPECT_TRUE(guitest::WaitFor([&] { return !views.back(); }, kWaitMs));
        delete toolView;
        toolView = nullptr;
        document.reset();
    }
}

TEST_F(Views, TheActualValuesAndErrorViewsShowTheFamilysValuesAndState) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM22[1]");
    auto* values = Open<ActualValuesFrame>(L"Actual Values");
    std::vector<uint32_t> ids;
    for (ControlItem* item : values->GetItems())
        ids.push_back(item->GetParameterId());
    mvx::IdList shown;
    d.GetDisplayActualValueIds(shown);
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 0x70101u), ids.end()) << "the output speed";
    EXPECT_EQ(values->GetToolBar()->FindControl(ID_ACTUAL_VALUES_REFRESH), nullptr)
        << "the second family refreshes without a control of its own";

    auto* errors = Open<ErrorStateFrame>(L"Error");
    auto* field = wxDynamicCast(errors->FindWindow(ID_STATUS_DRIVE_STATE), wxTextCtrl);
    ASSERT_NE(field, nullptr);
    // The fallback of 99 lies above the limit checked next, so a state that was never read stops
    // the test there.
    const uint32_t state = d.GetParameterUInt(kDriveState, prop::kValue, 99);
    ASSERT_LE(state, 8u);
    // The expected text comes from the document's templates, not from a literal. Two empty texts
    // would also match, hence the separate check that the field is not empty.
    EXPECT_EQ(field->GetValue(), d.GetParameterTemplates()->GetStateText(static_cast<int32_t>(state)));
    EXPECT_FALSE(field->GetValue().empty());
}

}  // namespace
