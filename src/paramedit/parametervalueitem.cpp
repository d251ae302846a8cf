/*
 * Shows one parameter as a label and a right-aligned value text. The constructor stores the
 * parameter id in the item's attributes, fills the value and subscribes to the document; each
 * change notification then runs UpdateValue, which formats the text afresh from the document's
 * properties. The destructor ends the subscription.
 */
#include "paramedit/parametervalueitem.h"

#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "paramedit/parametergrid.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

// The document is used unchecked here, so it must not be null; MakeParameterValueItem ensures
// that. The id has to be stored before UpdateValue runs, because GetValueId reads it back from the
// attributes.
ParameterValueItem::ParameterValueItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                       wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                       const wxString& name, uint32_t parameterId)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    GetAttributes().Set(L"valueid", parameterId);
    m_label = new wxStaticText(this, wxID_ANY, document->GetParameterLabel(parameterId));
    m_value = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_label, 1, wxALIGN_CENTRE_VERTICAL | wxALL, 3);
    sizer->Add(m_value, 1, wxALIGN_CENTRE_VERTICAL | wxALL, 3);
    SetSizer(sizer);
    UpdateValue();
    // The value text does not resize itself, so its width is reserved once, measured from a long
    // sample in the current font.
    m_value->SetMinSize(wxSize(m_value->GetTextExtent(L"-000000.000 XXXX").GetWidth(), -1));
    Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent&) { UpdateValue(); }, ID_ITEM_CHANGE_NOTIFICATION);
    document->Subscribe(this, ID_ITEM_CHANGE_NOTIFICATION, parameterId);
}

ParameterValueItem::~ParameterValueItem() {
    if (InverterDocument* document = GetDocument())
        document->Unsubscribe(this);
}

wxString ParameterValueItem::GetValueText() const { return m_value->GetLabel(); }

void ParameterValueItem::UpdateValue() {
    InverterDocument* document = GetDocument();
    const uint32_t id = GetValueId();
    // If the parameter has gone from the document, the last text stays visible.
    if (!document || !document->HasParameter(id))
        return;
    // The same text as the value cell of the parameter grid.
    PropertyMap props;
    props.Set(L"value_table_generate_template", L"$");
    for (const wchar_t* name : {prop::kValue, prop::kUnit, prop::kPrec, prop::kValueTable})
        document->CopyParameterProperty(props, name, id);
    const wxString text = FormatCellText(props, false);
    // Setting the label only on a change spares needless repainting when notifications repeat the
    // same value.
    if (m_value->GetLabel() != text)
        m_value->SetLabel(text);
}

ControlItem* MakeParameterValueItem(const PropertyMap& attributes, wxWindow* parent, wxWindowID id,
                                    const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                                    uint32_t parameterId, InverterDocument* document) {
    if (!document || !document->HasParameter(parameterId))
        return nullptr;
    return new ParameterValueItem(attributes, document, parent, id, pos, size, style, name, parameterId);
}

