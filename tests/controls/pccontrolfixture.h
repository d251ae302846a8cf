#pragma once

// The PC control items on a document connected to the drive peer: the
// drive's setpoint source reaches far enough for the PC setpoint and the
// remote on/off besides the setpoint controller when asked, the safety
// question is answered by the test, and every check of what went out
// looks at the frames the peer received.

#include "controls/registercontrolitems.h"
#include "core/propertymap.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestropeerfixture.h"
#include "documents/propertynames.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/slider.h>
#include <wx/tglbtn.h>

#include <cstring>

namespace pctest {

inline int g_warnings = 0;
inline int32_t g_warningAnswer = ID_MANUAL_CONTROL_CONFIRMED;
inline int32_t AnswerWarning(wxWindow*) {
    ++g_warnings;
    return g_warningAnswer;
}

inline constexpr uint32_t kController = 0xD005B;
inline constexpr uint32_t kReset = 0xD005C;
inline constexpr uint32_t kPcSetpoint = 0xD005D;
inline constexpr uint32_t kPcOnOff = 0xD005E;
inline constexpr uint8_t kSetpointTable = 108;
inline constexpr uint8_t kRemoteOnOffTable = 186;
// The remote on/off word: 0 without PC control, then off and on.
inline constexpr uint32_t kRemoteOff = 1118;
inline constexpr uint32_t kRemoteOn = 1119;

class PcControlPeer : public doctest::KestroPeerTest {
protected:
    // The drive offers the PC setpoint and the remote on/off (setpoint
    // source up to 20) instead of the setpoint controller alone.
    virtual bool WithRemoteControls() const { return false; }

    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        RegisterControlItems();
        g_warnings = 0;
        g_warningAnswer = ID_MANUAL_CONTROL_CONFIRMED;
        InstallDocumentDialogs({.controlWarning = AnswerWarning});
        if (WithRemoteControls())
            peer->WithState([](drivepeer::DriveState& s) {
                const float high = 20.0f;
                std::memcpy(s.parameterRecords[0x007].data() + 48, &high, 4);
            });
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
        ASSERT_TRUE(Shown().empty()) << Shown().front().message;
        peer->ClearRequests();
    }
    void TearDown() override {
        InstallDocumentDialogs({});
        KestroPeerTest::TearDown();
    }

    ControlItem* MakeItem(const wchar_t* type, uint32_t id, const wxString& layout = L"left") {
        PropertyMap attributes;
        attributes.Set(L"paramobjid", id);
        attributes.Set(L"layout", layout);
        ControlItem* item = ControlItemFactory::CreateByType(type, attributes, document.get(), frame, wxID_ANY);
        frame->Layout();
        return item;
    }

    // What a user's click delivers.
    static void Toggle(wxToggleButton* button) {
        button->SetValue(!button->GetValue());
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(button->GetValue() ? 1 : 0);
        button->ProcessWindowEvent(event);
    }
    static void Tick(wxWindow* overrideBox, bool checked) {
        auto* box = wxDynamicCast(overrideBox->FindWindow(ID_ITEM_OVERRIDE), wxCheckBox);
        ASSERT_NE(box, nullptr);
        box->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(checked ? 1 : 0);
        box->ProcessWindowEvent(event);
    }
    static void Scroll(wxSlider* slider, int position, wxEventType type = wxEVT_SCROLL_THUMBTRACK) {
        slider->SetValue(position);
        wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }

    // The writes of one table the peer received, in order.
    std::vector<drivepeer::Bytes> TableWrites(uint8_t table) const {
        std::vector<drivepeer::Bytes> writes;
        for (const drivepeer::Request& r : peer->Requests())
            if (r.command == kWriteTable && !r.data.empty() && r.data[0] == table)
                writes.push_back(drivepeer::Bytes(r.data.begin() + 1, r.data.end()));
        return writes;
    }
    static uint32_t WordOf(const drivepeer::Bytes& payload) {
        uint32_t word = 0;
        if (payload.size() >= 4)
            std::memcpy(&word, payload.data(), 4);
        return word;
    }
    static float FloatOf(const drivepeer::Bytes& payload) {
        float value = 0;
        if (payload.size() >= 4)
            std::memcpy(&value, payload.data(), 4);
        return value;
    }
    // Waits for the count of the table's writes to reach `count`.
    bool WaitForWrites(uint8_t table, size_t count, int timeoutMs = 10000) {
        return guitest::WaitFor([&] { return TableWrites(table).size() >= count; }, timeoutMs);
    }
    // Every reply of the document handled: nothing of this item still in
    // flight.
    bool WaitUntilAnswered(const ControlItem* item, int timeoutMs = 10000) {
        return guitest::WaitFor(
            [&] {
                for (const InverterDocument::Listener& entry : document->GetReplyListeners())
                    if (entry.handler.get() == item)
                        return false;
                return true;
            },
            timeoutMs);
    }
    bool GetBool(uint32_t id, const wchar_t* name) const { return document->GetParameterBool(id, name, false); }
    double GetDouble(uint32_t id) const { return document->GetParameterDouble(id, prop::kValue, -999.0); }
};

class PcControlPeerWithRemote : public PcControlPeer {
protected:
    bool WithRemoteControls() const override { return true; }
};

}  // namespace pctest
