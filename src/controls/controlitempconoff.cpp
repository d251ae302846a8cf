#include "controls/controlitempconoff.h"

#include "controls/itemsupport.h"
#include "core/value.h"
#include "documents/controlitemproperties.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "files/restext.h"
#include "gui/checkbox.h"
#include "gui/guiutils.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

mvx::ResTextButton StartText(L"CtrlItemPCOnOff", L"start");
mvx::ResTextButton StopText(L"CtrlItemPCOnOff", L"stop");

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemPCOnOff, ControlItem);

// clang-format off
wxBEGIN_EVENT_TABLE(ControlItemPCOnOff, ControlItem)
    EVT_COMMAND_ENTER(ID_FIELD_ITEM_CHANGE_NOTIFICATION, ControlItemPCOnOff::OnParameterChanged)
    EVT_COMMAND_ENTER(ID_ITEM_WRITE_REPLY, ControlItemPCOnOff::OnWriteReply)
    EVT_CHECKBOX(ID_ITEM_OVERRIDE, ControlItemPCOnOff::OnOverrideClicked)
    EVT_TOGGLEBUTTON(ID_PC_ON_OFF_START, ControlItemPCOnOff::OnStartClicked)
    EVT_TOGGLEBUTTON(ID_PC_ON_OFF_STOP, ControlItemPCOnOff::OnStopClicked)
wxEND_EVENT_TABLE()
// clang-format on

ControlItemPCOnOff::ControlItemPCOnOff(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                       wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                       const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    const wxString layout = GetAttributes().GetString(L"layout", L"left");
    const uint32_t parameterId = GetParameterId();
    wxString caption;
    if (parameterId != 0) {
        if (!document || !document->HasParameter(parameterId))
            return;
        caption = document->GetParameterLabel(parameterId);
    }
    m_caption = GetAttributes().GetString(L"label", caption);

    m_overrideBox = pccontrol::CreateOverrideBox(this);
    m_startButton = new wxToggleButton(this, ID_PC_ON_OFF_START, StartText.GetText(), wxDefaultPosition, wxDefaultSize,
                                       0, wxDefaultValidator, L"check");
    m_stopButton = new wxToggleButton(this, ID_PC_ON_OFF_STOP, StopText.GetText(), wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, L"check");
    m_captionControl =
        new wxStaticText(this, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, 0, L"staticText");
    const int valueWidth = GetValueTextWidth();
    const int labelWidth = GetLabelTextWidth();

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    pccontrol::AddOverrideBox(first, m_overrideBox, layout == L"sidebar", valueWidth, true);
    first->Add(m_captionControl, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->AddSpacer(valueWidth);
    mvx::AddToSizerWithMinSize(second, labelWidth, -1, m_startButton, wxLEFT | wxTOP | wxBOTTOM);
    mvx::AddToSizerWithMinSize(second, labelWidth, -1, m_stopButton, wxLEFT | wxTOP | wxBOTTOM);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(first, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    rows->Add(second, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    WatchForDrag(m_captionControl);
    SetSizer(rows);
    rows->SetSizeHints(this);
    Layout();

    if (parameterId != 0) {
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, parameterId);
        UpdateFromDocument();
    }
    SetValid();
}

pccontrol::WriteErrorBox& ControlItemPCOnOff::GetErrorBox() {
    static pccontrol::WriteErrorBox box;
    return box;
}

mv::Value ControlItemPCOnOff::GetValue() const {
    return mv::Value(static_cast<int32_t>(pccontrol::RunButtonsValue(m_startButton, m_stopButton)));
}

wxSize ControlItemPCOnOff::DoGetBestSize() const {
    return GetRowTextSize(m_caption);
}

void ControlItemPCOnOff::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    if (!document || !m_overrideBox || !document->IsPropertyType(id, prop::kValue, mv::TypeBool))
        return;
    m_overrideBox->SetValue(document->GetParameterBool(id, ctrlprop::kManualOverride, false));
    pccontrol::SetRunButtons(m_startButton, m_stopButton, document->GetParameterBool(id, prop::kValue, false));
    const wxString tip = document->GetParameterString(id, prop::kInfoText, wxString());
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_startButton),
                             static_cast<wxWindow*>(m_stopButton), static_cast<wxWindow*>(m_captionControl)})
        itemsupport::SetToolTipText(window, tip);
}

void ControlItemPCOnOff::ShowWriteError(int32_t code) {
    GetErrorBox().Show(this, GetDocument(), code, GetParameterId());
}

void ControlItemPCOnOff::OnParameterChanged(wxCommandEvent&) { UpdateFromDocument(); }

void ControlItemPCOnOff::OnWriteReply(wxCommandEvent& event) {
    if (event.GetExtraLong() != 0)
        ShowWriteError(static_cast<int32_t>(event.GetExtraLong()));
}

void ControlItemPCOnOff::OnOverrideClicked(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_overrideBox)
        return;
    const uint32_t id = GetParameterId();
    const bool take = m_overrideBox->GetValue();
    // A start pressed while the drive had control is no request of this
    // moment: control is taken with the drive off, and only a start
    // pressed from now on switches it on. Given back, the PC's request is
    // off, as the drive gets it.
    if (document->GetParameterBool(id, prop::kValue, false)) {
        const int32_t cleared = document->SetParameterProperty(id, prop::kValue, mv::Value(false), false, this,
                                                               ID_ITEM_WRITE_REPLY);
        if (cleared != 0) {
            ShowWriteError(cleared);
            UpdateFromDocument();
            return;
        }
    }
    const int32_t result = document->SetParameterProperty(id, ctrlprop::kManualOverride, mv::Value(take), true, this,
                                                          ID_ITEM_WRITE_REPLY);
    if (result != 0) {
        ShowWriteError(result);
        UpdateFromDocument();
    }
}

void ControlItemPCOnOff::WriteRun(bool on) {
    pccontrol::SetRunButtons(m_startButton, m_stopButton, on);
    (on ? m_stopButton : m_startButton)->SetFocus();
    InverterDocument* document = GetDocument();
    if (!document)
        return;
    const int32_t result = document->SetParameterProperty(GetParameterId(), prop::kValue, mv::Value(on),
                                                          m_overrideBox->GetValue(), this, ID_ITEM_WRITE_REPLY);
    if (result != 0) {
        ShowWriteError(result);
        UpdateFromDocument();
    }
}

void ControlItemPCOnOff::OnStartClicked(wxCommandEvent&) { WriteRun(true); }
void ControlItemPCOnOff::OnStopClicked(wxCommandEvent&) { WriteRun(false); }
