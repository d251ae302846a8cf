// The control view on a document connected to the drive peer: its groups,
// the reset button that hands control back to the drive, and the way a
// user runs the drive from it.

#include "controls/controlitempcsetpoint.h"
#include "controls/registercontrolitems.h"
#include "controls/pccontrolparts.h"
#include "documents/commandids.h"
#include "documents/controlitemproperties.h"
#include "documents/documentdialogs.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "documents/propertynames.h"
#include "gui/checkbox.h"
#include "views/controlframe.h"
#include "views/controlmainpanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Takes the place of the warning about manual control and answers at once that it was confirmed,
// so ticking an override does not stop at a dialog.
int32_t Confirm(wxWindow*) { return ID_MANUAL_CONTROL_CONFIRMED; }

// A table's number is the first data byte of a write request; TableWrites compares it with these
// two constants.
constexpr uint8_t kSetpointTable = 108;
constexpr uint8_t kRemoteOnOffTable = 186;

class ControlViewPeer : public doctest::KestroPeerTest {
protected:
    // The order matters: the drive's record is changed before OpenDocument, so the document reads
    // the new value, and the requests are cleared after the reading, so that the tests start from
    // an empty request list.
    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        RegisterControlItems();
        InstallDocumentDialogs({.controlWarning = Confirm});
        peer->WithState([](drivepeer::DriveState& s) {
            const float high = 20.0f;
            std::memcpy(s.parameterRecords[0x007].data() + 48, &high, 4);
        });
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
        peer->ClearRequests();
        toolView = new doctest::DeviceView;
        toolView->SetDocument(document.get());
    }
    // The frame has to be gone before the dialogs and the document are taken away. Installing an
    // empty set keeps Confirm from answering in later tests.
    void TearDown() override {
        if (controlFrame)
            controlFrame->Destroy();
        guitest::WaitFor([this] { return !controlFrame; });
        InstallDocumentDialogs({});
        KestroPeerTest::TearDown();
    }
    // Returns the data of the writes to one table in the order of the peer's request list, without
    // the leading table number. The last element is therefore the newest write, and a growing size
    // means that another one arrived.
    std::vector<drivepeer::Bytes> TableWrites(uint8_t table) const {
        std::vector<drivepeer::Bytes> writes;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kWriteTable && !r.data.empty() && r.data[0] == table)
                writes.push_back(drivepeer::Bytes(r.data.begin() + 1, r.data.end()));
        return writes;
    }
    // Copies the first four bytes as they lie in memory; a shorter payload reads as 0.
    static uint32_t WordOf(const drivepeer::Bytes& b) {
        uint32_t w = 0;
        if (b.size() >= 4)
            std::memcpy(&w, b.data(), 4);
        return w;
    }
    static float FloatOf(const drivepeer::Bytes& b) {
        float f = 0;
        if (b.size() >= 4)
            std::memcpy(&f, b.data(), 4);
        return f;
    }
    // Setting the box sends no event, so the click's event is built and sent by hand. The ASSERT
    // leaves only this function, not the calling test.
    static void Tick(wxWindow* overrideBox) {
        auto* box = wxDynamicCast(overrideBox->FindWindow(ID_ITEM_OVERRIDE), wxCheckBox);
        ASSERT_NE(box, nullptr);
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(1);
        box->ProcessWindowEvent(event);
    }
    ControlFrame* OpenFrame() {
        controlFrame = new ControlFrame(document.get(), toolView, frame, L"Control");
        controlFrame->Show();
        return static_cast<ControlFrame*>(controlFrame.get());
    }
    // Returns null both when no item has the id and when the first item that has it is of another
    // class, so one null check by the caller covers both.
    template <class Item>
    Item* Find(const std::vector<ControlItem*>& items, uint32_t id) {
        for (ControlItem* item : items)
            if (item->GetParameterId() == id)
                return dynamic_cast<Item*>(item);
        return nullptr;
    }

    doctest::DeviceView* toolView = nullptr;
    wxWeakRef<wxFrame> controlFrame;
};

// Picks the five known controls out of the view's items without sorting them, so the comparison
// checks their order as well as their presence. Controls whose parameter this drive lacks are left
// out of the expectation.
TEST_F(ControlViewPeer, GroupAHoldsTheControlsOfTheMainFamily) {
    ControlFrame* view = OpenFrame();
    std::vector<uint32_t> ids;
    for (ControlItem* item : view->GetItems())
        ids.push_back(item->GetParameterId());
    // The setting parameters the drive has come between them.
    std::vector<uint32_t> controls;
    for (uint32_t id : ids)
        if (id == 0xD005B || id == 0xD005D || id == 0xD005E || id == 0x20005 || id == 0x20007)
            controls.push_back(id);
    std::vector<uint32_t> expected;
    for (uint32_t id : {0xD005Bu, 0x20005u, 0xD005Du, 0x20007u, 0xD005Eu})
        if (document->HasParameter(id))
            expected.push_back(id);
    EXPECT_EQ(controls, expected);
    // A result of 0 means that the frame has neither a resize border nor a maximize box.
    EXPECT_EQ(view->GetWindowStyleFlag() & (wxRESIZE_BORDER | wxMAXIMIZE_BOX), 0);
    EXPECT_EQ(view->GetName(), "frame");
}

// First brings the drive under manual control with a setpoint other than zero, since otherwise a
// zero after the reset would prove nothing. Then it clicks the button and looks for a zero
// setpoint, a zero on the on/off table and a cleared override.
TEST_F(ControlViewPeer, ResetButtonSendsSetpointZeroAndOff) {
    ControlFrame* view = OpenFrame();
    auto* setpoint = Find<ControlItemPCSetpoint>(view->GetItems(), 0xD005D);
    ASSERT_NE(setpoint, nullptr);
    Tick(setpoint->GetOverrideBox());
    // This wait also makes the later calls of back() valid, which need at least one write in the
    // list.
    ASSERT_TRUE(guitest::WaitFor([&] { return !TableWrites(kSetpointTable).empty(); }, 10000));
    // The value set is the parameter's own upper limit, and the call answers 0 on success. The
    // drive should then receive 100.0 in the setpoint table.
    ASSERT_EQ(document->SetParameterProperty(0xD005D, prop::kValue,
                                             mv::Value(document->GetParameterDouble(0xD005D, prop::kLimitHi, 0)),
                                             true, nullptr, -1),
              0);
    ASSERT_TRUE(guitest::WaitFor([&] { return FloatOf(TableWrites(kSetpointTable).back()) == 100.0f; }, 10000));
    // Counted before the click, so that only writes sent after it can end the waits below; the
    // earlier setpoint and on/off writes remain in the list.
    const size_t setpointsBefore = TableWrites(kSetpointTable).size();
    const size_t onOffBefore = TableWrites(kRemoteOnOffTable).size();

    auto* reset = wxDynamicCast(view->FindWindow(ID_RESET_MANUAL_CONTROL), wxButton);
    ASSERT_NE(reset, nullptr) << "no reset button";
    wxCommandEvent click(wxEVT_BUTTON, reset->GetId());
    click.SetEventObject(reset);
    reset->ProcessWindowEvent(click);

    ASSERT_TRUE(guitest::WaitFor([&] { return TableWrites(kSetpointTable).size() > setpointsBefore; }, 10000))
        << "the reset sent no setpoint";
    EXPECT_EQ(FloatOf(TableWrites(kSetpointTable).back()), 0.0f);
    ASSERT_TRUE(guitest::WaitFor([&] { return TableWrites(kRemoteOnOffTable).size() > onOffBefore; }, 10000))
        << "the reset sent no remote off";
    EXPECT_EQ(WordOf(TableWrites(kRemoteOnOffTable).back()), 0u);
    // The default is true, so a property that cannot be read fails the check instead of passing as
    // cleared.
    EXPECT_FALSE(document->GetParameterBool(0xD005D, ctrlprop::kManualOverride, true));
    // The box may follow the document only after further events, so it is waited for.
    EXPECT_TRUE(guitest::WaitFor([&] { return !setpoint->GetOverrideBox()->GetValue(); }));
}

// The panel is asked through GetWindow, and unlike the actual values panel it reports no value
// items although it has items.
TEST_F(ControlViewPeer, MainPanelHasTheResetButtonToo) {
    auto* panel = new ControlMainPanel(document.get(), frame, L"panel");
    EXPECT_NE(panel->GetWindow()->FindWindow(ID_RESET_MANUAL_CONTROL), nullptr);
    EXPECT_FALSE(panel->HasValueItems());
    EXPECT_FALSE(panel->GetItems().empty());
    panel->Destroy();
}

}  // namespace
