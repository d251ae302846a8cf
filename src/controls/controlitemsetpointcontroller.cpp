/*
 * Joins the setpoint parts of the base class with a latching pair of start and stop buttons for
 * one document parameter. The run state is kept in the document: a click writes kSpcIsStarted to
 * it, and UpdateFromDocument latches the buttons to what it holds. OverrideGoesToDrive and
 * ClearStoredRequest bring the run state into the base's override handling. A write that fails at
 * once is shown, and the buttons are put back from the document.
 */
#include "controls/controlitemsetpointcontroller.h"

#include "comm/driveids.h"
#include "documents/controlitemproperties.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "files/restext.h"
#include "gui/checkbox.h"
#include "gui/guiutils.h"
#include "gui/numberwithunitctrls.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

mvx::ResTextButton StartText(L"CtrlItemSetpointController", L"start");
mvx::ResTextButton StopText(L"CtrlItemSetpointController", L"stop");

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemSetpointController, SetpointItemBase);

// clang-format off
wxBEGIN_EVENT_TABLE(ControlItemSetpointController, SetpointItemBase)
    EVT_TOGGLEBUTTON(ID_SETPOINT_CONTROLLER_START, ControlItemSetpointController::OnStartClicked)
    EVT_TOGGLEBUTTON(ID_SETPOINT_CONTROLLER_STOP, ControlItemSetpointController::OnStopClicked)
wxEND_EVENT_TABLE()
// clang-format on

ControlItemSetpointController::ControlItemSetpointController(const PropertyMap& attributes,
                                                             InverterDocument* document, wxWindow* parent,
                                                             wxWindowID id, const wxPoint& pos, const wxSize& size,
                                                             long style, const wxString& name)
    : SetpointItemBase(attributes, document, parent, id, pos, size, style, name) {
    // Leaving here keeps the button pointers null, which UpdateFromDocument checks before it
    // touches them.
    if (!ReadCaption())
        return;
    CreateSetpointParts();
    m_startButton = new wxToggleButton(this, ID_SETPOINT_CONTROLLER_START, StartText.GetText(), wxDefaultPosition,
                                       wxDefaultSize, 0, wxDefaultValidator, L"check");
    m_stopButton = new wxToggleButton(this, ID_SETPOINT_CONTROLLER_STOP, StopText.GetText(), wxDefaultPosition,
                                      wxDefaultSize, 0, wxDefaultValidator, L"check");
    // Both widths are shared by the three rows, so the slider and the buttons are indented by the
    // same width that is passed for the override box.
    const int valueWidth = GetValueTextWidth();
    const int labelWidth = GetLabelTextWidth();

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    pccontrol::AddOverrideBox(first, m_overrideBox, GetLayout() == L"sidebar", valueWidth, false);
    first->Add(m_captionControl, 1, wxLEFT | wxTOP | wxBOTTOM, 5);
    first->Add(m_valueField, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5)->SetMinSize(labelWidth + 10, -1);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->AddSpacer(valueWidth);
    second->Add(m_slider, 1, wxEXPAND | wxTOP | wxBOTTOM, 5);
    auto* third = new wxBoxSizer(wxHORIZONTAL);
    third->AddSpacer(valueWidth);
    mvx::AddToSizerWithMinSize(third, labelWidth, -1, m_startButton, wxLEFT | wxTOP | wxBOTTOM);
    mvx::AddToSizerWithMinSize(third, labelWidth, -1, m_stopButton, wxLEFT | wxTOP | wxBOTTOM);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(first, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    rows->Add(second, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    rows->Add(third, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    WatchForDrag(m_captionControl);
    WatchForDrag(m_valueField);
    SetSizer(rows);
    rows->SetSizeHints(this);
    Layout();

    // An id of 0 means that no parameter is bound: the parts are there, but nothing is subscribed
    // or read. The first update runs here so that the buttons need not wait for a change.
    if (GetParameterId() != 0) {
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, GetParameterId());
        UpdateFromDocument();
    }
    SetValid();
}

// One box for all items of this class, built on the first call.
pccontrol::WriteErrorBox& ControlItemSetpointController::GetErrorBox() {
    static pccontrol::WriteErrorBox box;
    return box;
}

// Reads the latched buttons, not the document, so right after a click it gives the state just
// asked for.
mv::Value ControlItemSetpointController::GetValue() const {
    return mv::Value(static_cast<int32_t>(pccontrol::RunButtonsValue(m_startButton, m_stopButton)));
}

// The base part runs even when the check below ends the button update. Without a double as the
// value, the buttons and their tips stay as they are.
void ControlItemSetpointController::UpdateFromDocument() {
    SetpointItemBase::UpdateFromDocument();
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    if (!document || !m_startButton || !document->IsPropertyType(id, prop::kValue, mv::TypeDouble))
        return;
    pccontrol::SetRunButtons(m_startButton, m_stopButton,
                             document->GetParameterBool(id, ctrlprop::kSpcIsStarted, false));
    const wxString tip = document->GetParameterString(id, prop::kInfoText, wxString());
    m_startButton->SetToolTip(tip);
    m_stopButton->SetToolTip(tip);
}

// The controller's setpoint command is the one the PC setpoint sends too;
// switching a stopped controller would send 0 % over the setpoint with
// which the PC setpoint holds the drive.
bool ControlItemSetpointController::OverrideGoesToDrive(bool) const {
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    if (!document || document->GetParameterBool(id, ctrlprop::kSpcIsStarted, false))
        return true;
    // Reached with the controller stopped. The answer is false when manual control is confirmed
    // and the second setpoint has its override set; an item bound to kSecondSetpoint itself gets
    // true.
    const uint32_t other = SPF::Id::kSecondSetpoint;
    const bool otherHolds = other != id && document->HasParameter(other) && document->IsManualControlConfirmed() &&
                            document->GetParameterBool(other, ctrlprop::kManualOverride, false);
    return !otherHolds;
}

// The PC takes control with the controller stopped at 0.
bool ControlItemSetpointController::ClearStoredRequest() {
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    // The stop has to succeed before the base clears its part: a failed write ends with false and
    // that step is left out. A controller already stopped needs no write.
    if (document->GetParameterBool(id, ctrlprop::kSpcIsStarted, false)) {
        const int32_t result = document->SetParameterProperty(id, ctrlprop::kSpcIsStarted, mv::Value(false), false,
                                                              this, ID_ITEM_WRITE_REPLY);
        if (result != 0) {
            ShowWriteError(result);
            UpdateFromDocument();
            return false;
        }
    }
    return SetpointItemBase::ClearStoredRequest();
}

// The pair is set before the write because a click flips a toggle button by itself: a second click
// on a latched Start would release it, while here it latches again and start is written once more.
// Focus moves to the opposite button, so after a start the space bar stops.
void ControlItemSetpointController::WriteRun(bool on) {
    pccontrol::SetRunButtons(m_startButton, m_stopButton, on);
    (on ? m_stopButton : m_startButton)->SetFocus();
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    MarkSent();
    const int32_t result = document->SetParameterProperty(GetParameterId(), ctrlprop::kSpcIsStarted, mv::Value(on),
                                                          m_overrideBox->GetValue(), this, ID_ITEM_WRITE_REPLY);
    // Any result but 0 is an immediate failure; the buttons set above then go back to the
    // document's state.
    if (result != 0) {
        ShowWriteError(result);
        UpdateFromDocument();
    }
}

void ControlItemSetpointController::OnStartClicked(wxCommandEvent&) { WriteRun(true); }
void ControlItemSetpointController::OnStopClicked(wxCommandEvent&) { WriteRun(false); }
