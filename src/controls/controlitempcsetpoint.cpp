#include "controls/controlitempcsetpoint.h"

#include "documents/inverterdocument.h"
#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"

#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(ControlItemPCSetpoint, SetpointItemBase);

ControlItemPCSetpoint::ControlItemPCSetpoint(const PropertyMap& attributes, InverterDocument* document,
                                             wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style, const wxString& name)
    : SetpointItemBase(attributes, document, parent, id, pos, size, style, name) {
    if (!ReadCaption())
        return;
    CreateSetpointParts();
    const int valueWidth = GetValueTextWidth();
    const int labelWidth = GetLabelTextWidth();

    auto* first = new wxBoxSizer(wxHORIZONTAL);
    pccontrol::AddOverrideBox(first, m_overrideBox, GetLayout() == L"sidebar", valueWidth, false);
    first->Add(m_captionControl, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    first->Add(m_valueField, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5)->SetMinSize(labelWidth + 10, -1);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    second->AddSpacer(valueWidth);
    second->Add(m_slider, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(first, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    rows->Add(second, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    WatchForDrag(m_captionControl);
    WatchForDrag(m_valueField);
    SetSizer(rows);
    rows->SetSizeHints(this);
    Layout();

    if (GetParameterId() != 0) {
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, GetParameterId());
        UpdateFromDocument();
    }
    SetValid();
}

pccontrol::WriteErrorBox& ControlItemPCSetpoint::GetErrorBox() {
    static pccontrol::WriteErrorBox box;
    return box;
}
