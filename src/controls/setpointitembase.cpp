/*
 * Moves a setpoint between the document, the drive and the widgets of one item. UpdateFromDocument
 * loads the widgets; edits, drags and keys end in SetSetpoint, which constrains the number and
 * hands it to WriteSetpoint. m_storedSetpoint, reloaded by UpdateFromDocument, is the base for key
 * steps and for spotting an unchanged value. m_sentAt and m_setpointWaiting pace the drive: a
 * value set while a reply is due is only stored, and OnWriteReply has SendWaitingSetpoint send it
 * later. ReadCaption must run before CreateSetpointParts, which puts the caption into its control.
 */
#include "controls/setpointitembase.h"

#include "core/value.h"
#include "documents/controlitemproperties.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"
#include "gui/textwithunitctrl.h"
#include "shell/valuestyles.h"

#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/time.h>

// The abstract form of the macro fits here because ErrorBox is pure virtual, so wxWidgets cannot
// create this class by name.
wxIMPLEMENT_ABSTRACT_CLASS(SetpointItemBase, ControlItem);

// clang-format off
wxBEGIN_EVENT_TABLE(SetpointItemBase, ControlItem)
    EVT_COMMAND_ENTER(ID_FIELD_ITEM_CHANGE_NOTIFICATION, SetpointItemBase::OnParameterChanged)
    EVT_COMMAND_ENTER(ID_ITEM_WRITE_REPLY, SetpointItemBase::OnWriteReply)
    EVT_CHECKBOX(ID_ITEM_OVERRIDE, SetpointItemBase::OnOverrideClicked)
    EVT_COMMAND(ID_SETPOINT_ITEM_FIELD, mvxEVT_VALUECTRL_CHANGED, SetpointItemBase::OnEditChanged)
    EVT_COMMAND(ID_SETPOINT_ITEM_FIELD, mvxEVT_VALUECTRL_ENTER, SetpointItemBase::OnEditChanged)
    EVT_COMMAND_SCROLL_CHANGED(ID_SETPOINT_ITEM_SLIDER, SetpointItemBase::OnSliderScrolled)
    EVT_COMMAND_SCROLL_THUMBRELEASE(ID_SETPOINT_ITEM_SLIDER, SetpointItemBase::OnSliderScrolled)
    EVT_COMMAND_SCROLL_THUMBTRACK(ID_SETPOINT_ITEM_SLIDER, SetpointItemBase::OnSliderScrolled)
wxEND_EVENT_TABLE()
// clang-format on

SetpointItemBase::SetpointItemBase(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                   wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {}

// Parameter id 0 means that no parameter is bound: the item is still valid and takes its caption
// from the label attribute alone. A nonzero id that the document does not know gives false and
// leaves m_caption untouched.
bool SetpointItemBase::ReadCaption() {
    m_layout = GetAttributes().GetString(L"layout", L"left");
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    wxString caption;
    if (id != 0) {
        if (!document || !document->HasParameter(id))
            return false;
        caption = document->GetParameterLabel(id);
    }
    // The label attribute wins; the parameter's own label is only the fallback.
    m_caption = GetAttributes().GetString(L"label", caption);
    return true;
}

void SetpointItemBase::CreateSetpointParts() {
    m_overrideBox = pccontrol::CreateOverrideBox(this);
    m_valueField = new mvx::DoubleWithUnitCtrl(this, ID_SETPOINT_ITEM_FIELD, wxString(), wxString(), PropertyMap(),
                                               wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER, L"text");
    // The slider has a fixed scale of -10000 to 10000 whatever the limits are, so a change of
    // limits needs no new range: ValueToSliderPosition does the mapping, with setpoint 0 at
    // position 0.
    m_slider = new wxSlider(this, ID_SETPOINT_ITEM_SLIDER, 0, -kSliderRange, kSliderRange, wxDefaultPosition,
                            wxDefaultSize, wxSL_HORIZONTAL, wxDefaultValidator, L"slider");
    // These steps are in slider positions: 200 is 1 % and 2000 is 10 % of the whole range. The
    // arrow and page keys do not use them, since OnSliderKeyDown handles those keys itself.
    m_slider->SetLineSize(200);
    m_slider->SetPageSize(2000);
    m_captionControl =
        new wxStaticText(this, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, 0, L"staticText");
    // Key events do not travel up to the parent window, so an entry in this class's event table
    // would not see keys pressed in the slider.
    m_slider->Bind(wxEVT_KEY_DOWN, &SetpointItemBase::OnSliderKeyDown, this);
}

wxSize SetpointItemBase::DoGetBestSize() const {
    return GetRowTextSize(m_caption);
}

// Read afresh from the document on each call, so changed limits count at once. Without a document,
// or for a property it lacks, the range is -100 to 100 with no dead band.
setpoint::Limits SetpointItemBase::GetLimits() const {
    setpoint::Limits limits;
    if (InverterDocument* document = GetDocument()) {
        const uint32_t id = GetParameterId();
        limits.lo = document->GetParameterDouble(id, prop::kLimitLo, -100.0);
        limits.negmin = document->GetParameterDouble(id, ctrlprop::kMinValueNeg, 0.0);
        limits.posmin = document->GetParameterDouble(id, ctrlprop::kMinValuePos, 0.0);
        limits.hi = document->GetParameterDouble(id, prop::kLimitHi, 100.0);
    }
    return limits;
}

void SetpointItemBase::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    if (!document || !m_valueField)
        return;
    const uint32_t id = GetParameterId();
    // A parameter whose value is not a double leaves all the widgets as they are.
    if (!document->IsPropertyType(id, prop::kValue, mv::TypeDouble))
        return;
    m_valueField->SetUnit(document->GetDisplayUnit(id, prop::kValue));
    for (const wchar_t* name : {prop::kLimitLo, prop::kLimitHi, ctrlprop::kMinValueNeg, ctrlprop::kMinValuePos})
        document->CopyParameterProperty(GetAttributes(), name, id);
    PropertyMap fieldProperties;
    document->CopyParameterPropertyTo(fieldProperties, prop::kHelpText, id, prop::kHelpText);
    document->CopyParameterPropertyTo(fieldProperties, prop::kPrec, id, prop::kPrec);
    // The field takes the outer limits under the names minvalue and maxvalue; the other properties
    // keep their own names.
    document->CopyParameterPropertyTo(fieldProperties, L"minvalue", id, prop::kLimitLo);
    document->CopyParameterPropertyTo(fieldProperties, L"maxvalue", id, prop::kLimitHi);
    document->CopyParameterPropertyTo(fieldProperties, ctrlprop::kMinValueNeg, id, ctrlprop::kMinValueNeg);
    document->CopyParameterPropertyTo(fieldProperties, ctrlprop::kMinValuePos, id, ctrlprop::kMinValuePos);
    // With a dead band, 0 lies outside both ranges but is still a setpoint that Constrain returns,
    // so the field is told to permit it besides its limits.
    fieldProperties.Set(ctrlprop::kPermitZero, true);
    m_valueField->SetProperties(fieldProperties, PropertyMap::SetOrAdd);

    m_storedSetpoint = document->GetParameterDouble(id, prop::kValue, 0.0);
    ShowSetpoint(m_storedSetpoint);
    // A modified value gets one look when the document has a device port and another when it has
    // none; the else branch restores the normal look once the value is no longer modified.
    if (document->IsPropertyModified(id, prop::kValue)) {
        const bool device = document->HasDevicePort();
        m_valueField->SetFont(device ? GetModifiedValueFont() : GetModifiedFileValueFont());
        m_valueField->SetForegroundColour(device ? GetModifiedValueColour() : GetModifiedFileValueColour());
    } else {
        m_valueField->SetFont(GetValueFont());
        m_valueField->SetForegroundColour(GetValueColour());
    }
    m_overrideBox->SetValue(document->GetParameterBool(id, ctrlprop::kManualOverride, false));
    const wxString tip = document->GetParameterString(id, prop::kInfoText, wxString());
    SetToolTip(tip);
    m_captionControl->SetToolTip(tip);
}

void SetpointItemBase::ShowSetpoint(double value) {
    if (m_valueField)
        m_valueField->SetValue(value);
    UpdateSlider(value);
}

// Setting a wxSlider from code sends no scroll event, so showing a value does not come back as a
// new setpoint.
void SetpointItemBase::UpdateSlider(double value) {
    if (m_slider)
        m_slider->SetValue(ValueToSliderPosition(value));
}

void SetpointItemBase::SetSetpoint(double value) {
    const double t = setpoint::Constrain(value, GetLimits());
    // Reloading clears what the user typed when it comes to the same setpoint: with 20.0 stored,
    // 20.04 is rounded to 20.0, nothing is written and the field shows 20.0 again.
    if (t == m_storedSetpoint) {
        UpdateFromDocument();
        return;
    }
    // The widgets show the constrained value, not the one asked for. m_storedSetpoint stays as it
    // was until UpdateFromDocument reads the document again.
    if (m_valueField)
        m_valueField->SetValue(t);
    UpdateSlider(t);
    WriteSetpoint(t);
}

bool SetpointItemBase::IsSetpointInFlight() const {
    InverterDocument* document = GetDocument();
    if (!document)
        return false;
    // m_sentAt starts at 0, so an item that has sent nothing is past the limit and counts as not
    // in flight.
    if (wxGetUTCTimeMillis() - m_sentAt > kReplyOverdueMs)
        return false;
    const uint32_t id = GetParameterId();
    // The document's list of reply listeners tells whether an answer is still due. The override
    // box writes with the same window id and parameter id, so its pending answer holds back
    // setpoints too.
    for (const InverterDocument::Listener& entry : document->GetReplyListeners())
        if (entry.handler.get() == this && entry.windowId == ID_ITEM_WRITE_REPLY && entry.id == id)
            return true;
    return false;
}

void SetpointItemBase::MarkSent() { m_sentAt = wxGetUTCTimeMillis(); }

void SetpointItemBase::WriteSetpoint(double value) {
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    // One setpoint on its way at a time: a later one is stored and goes
    // out when the drive has answered.
    const bool inFlight = IsSetpointInFlight();
    // Only a write that goes out restarts the clock. If stored ones did so too, a long drag would
    // keep pushing the 5 seconds forward and a lost reply would never become overdue.
    if (!inFlight)
        MarkSent();
    const int32_t result = document->SetParameterProperty(GetParameterId(), prop::kValue, mv::Value(value), !inFlight,
                                                          this, ID_ITEM_WRITE_REPLY);
    if (inFlight && result == 0)
        m_setpointWaiting = true;
    // Every nonzero result is shown to the user, but only code 1 also puts the document's value
    // back into the widgets.
    if (result != 0) {
        ShowWriteError(result);
        if (result == 1)
            UpdateFromDocument();
    }
}

// Does nothing while an answer is still due. Setpoints in between are skipped: if 10 is on its way
// and 12 and then 15 are stored, only 15 goes out next.
void SetpointItemBase::SendWaitingSetpoint() {
    InverterDocument* document = GetDocument();
    if (!m_setpointWaiting || !document || IsSetpointInFlight())
        return;
    m_setpointWaiting = false;
    // Must come after the in-flight test above, which judges the earlier write by its own time.
    MarkSent();
    // The document holds the latest setpoint already; writing it again
    // unchanged sends it.
    const uint32_t id = GetParameterId();
    const double latest = document->GetParameterDouble(id, prop::kValue, 0.0);
    const int32_t result = document->SetParameterProperty(id, prop::kValue, mv::Value(latest), true, this,
                                                          ID_ITEM_WRITE_REPLY);
    if (result != 0)
        ShowWriteError(result);
}

// Depends on the slider's current width, so it is worked out on each call. Both conversions below
// use it, which keeps them inverse to each other after a resize.
int SetpointItemBase::GetDeadBandHalfWidth() const {
    if (!m_slider)
        return 0;
    return setpoint::DeadBandHalfWidth(m_slider->GetMin(), m_slider->GetMax(), m_slider->GetClientSize().GetWidth());
}

int SetpointItemBase::ValueToSliderPosition(double value) const {
    if (!m_slider)
        return 0;
    return setpoint::ValueToPosition(value, GetLimits(), m_slider->GetMin(), m_slider->GetMax(),
                                     GetDeadBandHalfWidth());
}

double SetpointItemBase::SliderPositionToValue(int position) const {
    if (!m_slider)
        return 0.0;
    return setpoint::PositionToValue(position, GetLimits(), m_slider->GetMin(), m_slider->GetMax(),
                                     GetDeadBandHalfWidth());
}

// Steps start from the stored setpoint, not from the thumb, whose whole positions would add
// rounding errors.
double SetpointItemBase::StepUp(double step) const { return setpoint::StepUp(m_storedSetpoint, step, GetLimits()); }
double SetpointItemBase::StepDown(double step) const {
    return setpoint::StepDown(m_storedSetpoint, step, GetLimits());
}

void SetpointItemBase::OnSliderKeyDown(wxKeyEvent& event) {
    const setpoint::Limits limits = GetLimits();
    double m = 1;
    // Both keys together must be tested first, or the Shift branch would take the case. The factor
    // scales the steps below: Ctrl+Right moves by 0.1 * 5 = 0.5, Shift+PageUp by 10.
    if (event.ShiftDown() && event.ControlDown())
        m = 25;
    else if (event.ShiftDown())
        m = 10;
    else if (event.ControlDown())
        m = 5;
    switch (event.GetKeyCode()) {
    case '0': SetSetpoint(0.0); break;
    // Half of the limit on the side where the setpoint is: with limits -100 and 100, a stored -30
    // gives -50, while 0 or more gives 50.
    case '5': SetSetpoint(m_storedSetpoint < 0 ? 0.5 * limits.lo : 0.5 * limits.hi); break;
    case WXK_END: SetSetpoint(limits.hi); break;
    case WXK_HOME: SetSetpoint(limits.lo); break;
    case WXK_RIGHT: SetSetpoint(StepUp(0.1 * m)); break;
    case WXK_LEFT: SetSetpoint(StepDown(0.1 * m)); break;
    case WXK_UP: SetSetpoint(StepUp(0.5 * m)); break;
    case WXK_DOWN: SetSetpoint(StepDown(0.5 * m)); break;
    case WXK_PAGEUP: SetSetpoint(StepUp(m)); break;
    case WXK_PAGEDOWN: SetSetpoint(StepDown(m)); break;
    // Only keys not used here are passed on. Skipping a used one would let the slider move its
    // thumb a second time.
    default: event.Skip(); break;
    }
}

void SetpointItemBase::OnSliderScrolled(wxScrollEvent&) {
    if (m_slider)
        SetSetpoint(SliderPositionToValue(m_slider->GetValue()));
}

void SetpointItemBase::OnEditChanged(wxCommandEvent&) {
    if (m_valueField)
        SetSetpoint(m_valueField->GetValue());
}

void SetpointItemBase::ShowWriteError(int32_t code) { ErrorBox().Show(this, GetDocument(), code, GetParameterId()); }

void SetpointItemBase::OnParameterChanged(wxCommandEvent&) { UpdateFromDocument(); }

// The event's extra long carries the drive's result, 0 for success. A waiting setpoint is tried
// after a failed write too. It goes out only if the answered listener has left the document's list
// by now, as IsSetpointInFlight looks there.
void SetpointItemBase::OnWriteReply(wxCommandEvent& event) {
    if (event.GetExtraLong() != 0)
        ShowWriteError(static_cast<int32_t>(event.GetExtraLong()));
    SendWaitingSetpoint();
}

bool SetpointItemBase::OverrideGoesToDrive(bool) const { return true; }

// Stores 0 in the document without sending it. Returns true when the stored value is 0 afterwards,
// and false, with the widgets reloaded, when the write fails. The caller must have checked that
// there is a document.
bool SetpointItemBase::ClearStoredRequest() {
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    if (document->GetParameterDouble(id, prop::kValue, 0.0) == 0.0)
        return true;
    const int32_t result =
        document->SetParameterProperty(id, prop::kValue, mv::Value(0.0), false, this, ID_ITEM_WRITE_REPLY);
    if (result != 0) {
        ShowWriteError(result);
        UpdateFromDocument();
        return false;
    }
    return true;
}

void SetpointItemBase::OnOverrideClicked(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_overrideBox)
        return;
    const bool take = m_overrideBox->GetValue();
    // A setpoint or start stored while the drive had control is no request
    // of this moment: the PC takes control at 0, and only what the user
    // sets from now on moves the drive. Given back, the drive gets 0 from
    // the PC, and the field shows what it got.
    if (!ClearStoredRequest())
        return;
    // A setpoint still waiting belongs to the time before the switch, so the next reply must not
    // set off a write for it.
    m_setpointWaiting = false;
    // The switch shares the setpoint's reply id, so a setpoint set right after the click waits
    // until the switch is answered.
    MarkSent();
    const int32_t result = document->SetParameterProperty(GetParameterId(), ctrlprop::kManualOverride,
                                                          mv::Value(take), OverrideGoesToDrive(take), this,
                                                          ID_ITEM_WRITE_REPLY);
    // On failure the reload sets the box back to the state the document holds.
    if (result != 0) {
        ShowWriteError(result);
        UpdateFromDocument();
    }
}
