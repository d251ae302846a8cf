/*
 * Shows one property of a parameter in a choice field beside the parameter's number and caption,
 * and writes the user's choice back. Data runs in a loop through the document: a change
 * notification makes UpdateFromDocument reload the entries, the value and the style, and a choice
 * in the field goes out through OnFieldCommit. A write that is answered later comes back to
 * OnDocumentEvent, which shows its error. The constructor can stop at a failed check and leave no
 * field, so the other methods test m_field first.
 */
#include "controls/controlitemwithchoice.h"

#include "documents/inverterdocument.h"
#include "gui/choicectrl.h"
#include "shell/valuestyles.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int kBorder = 5;

// An empty tip leaves the windows' present tips as they are; it does not clear them. Null windows
// are skipped.
void SetTipIfAny(const wxString& tip, std::initializer_list<wxWindow*> windows) {
    if (tip.empty())
        return;
    for (wxWindow* window : windows)
        if (window)
            window->SetToolTip(tip);
}

}  // namespace

ControlItemWithChoice::ControlItemWithChoice(const PropertyMap& attributes, InverterDocument* document,
                                             wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style, const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    // The checks on placement, "readonly" and layout all come before the first child is created,
    // so a rejected item holds no half-built row.
    if (!itemsupport::CheckPlacement(*this, L"ChoiceWithLabel"))
        return;
    const wxString layout = GetAttributes().GetString("layout", "left");
    const uint32_t parameterId = GetParameterId();
    // The same property is used for reading, styling and writing; it is "value" unless the
    // attribute names another.
    m_property = GetAttributes().GetString("displayed property", "value");
    wxString numberText;
    if (parameterId != 0 && document && document->HasParameter(parameterId)) {
        m_caption = document->GetParameterLabel(parameterId);
        numberText = itemsupport::NumberTextOf(document, parameterId, true);
    }
    m_caption = GetAttributes().GetString("label", m_caption);
    bool readOnly = false;
    if (!itemsupport::ReadBool(*this, L"ChoiceWithLabel", "readonly", false, readOnly))
        return;
    if (!itemsupport::CheckLayout(layout, __FILE__, __LINE__))
        return;

    m_numberControl =
        new wxStaticText(this, wxID_ANY, numberText, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT, "staticText");
    m_captionControl = new wxStaticText(this, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_field = new mvx::ChoiceCtrl(this);
    if (readOnly) {
        m_field->SetReadOnly();
        m_field->SetBackgroundColour(GetReadOnlyCellColour());
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The sidebar layout adds the number and the data set as columns of their own, while the other
    // layout has only number, caption and field.
    if (layout == "sidebar") {
        itemsupport::AddCheckBoxColumn(row, GetValueTextWidth(), nullptr, m_numberControl);
        row->Add(m_captionControl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        m_dataSet.Build(this, row, m_property);
        // The minimum width follows the label text width plus 10, and -1 leaves the height to the
        // control.
        m_field->SetMinSize(wxSize(GetLabelTextWidth() + 10, -1));
        row->Add(m_field, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    } else {
        // The number control exists even without a number, because later code passes it on; it is
        // hidden so that it does not show outside the sizer.
        if (!numberText.empty())
            row->Add(m_numberControl, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        else
            m_numberControl->Hide();
        row->Add(m_captionControl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_field, 0, wxEXPAND | wxALL, kBorder);
    }
    WatchForDrag(m_captionControl);
    WatchForDrag(m_numberControl);
    WatchForDrag(m_field);

    SetSizer(row);
    Fit();
    Layout();

    // Bound without an id, so each event of this type reaches OnDocumentEvent, which sorts by id
    // and skips the ones it does not know.
    Bind(wxEVT_COMMAND_ENTER, &ControlItemWithChoice::OnDocumentEvent, this);
    Bind(mvxEVT_CHOICECTRL_ENTER, &ControlItemWithChoice::OnFieldCommit, this, ID_ITEM_FIELD);
    Bind(mvxEVT_CHOICECTRL_CHANGED, &ControlItemWithChoice::OnFieldCommit, this, ID_ITEM_FIELD);
    if (parameterId != 0 && document) {
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, parameterId);
        // Fills the field once right away, so it does not stay empty until the first change
        // notification.
        UpdateFromDocument();
    }
    SetValid();
}

// The selection number itself is the value, as a double; nothing is looked up in the value table
// here. Without a field the result is an empty value.
mv::Value ControlItemWithChoice::GetValue() const {
    if (!m_field)
        return mv::Value();
    return mv::Value(static_cast<double>(m_field->GetSelection()));
}

void ControlItemWithChoice::SetValue(const mv::Value& value) {
    if (m_field)
        m_field->SetSelection(value.GetLong(0));
}

void ControlItemWithChoice::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    if (!document || !m_field)
        return;
    const uint32_t id = GetParameterId();
    m_caption = document->GetParameterLabel(id);
    // The label is set only when its text differs, which saves a redraw on each notification.
    if (m_captionControl->GetLabel() != m_caption)
        m_captionControl->SetLabel(m_caption);
    PropertyMap properties;
    for (const char* name : {"value_table_generate_template", "value_table", "helptext", "limit_lo", "limit_hi"})
        document->CopyParameterProperty(properties, name, id);
    // The value table and limits go in before the value, so the selection set next meets the
    // current entries and not the old ones.
    m_field->SetProperties(properties, PropertyMap::SetOrAdd);
    SetValue(document->GetParameterValue(id, m_property, mv::Value()));
    itemsupport::ApplyValueStyle(m_field, *document, id, m_property);
    m_field->Refresh();
    SetTipIfAny(document->GetParameterString(id, "infotext", wxString()),
                {this, m_field, m_numberControl, m_captionControl});
}

void ControlItemWithChoice::OnDocumentEvent(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_FIELD_ITEM_CHANGE_NOTIFICATION: UpdateFromDocument(); break;
    case ID_DATA_SET_NOTIFICATION: m_dataSet.OnSelectionChanged(); break;
    case ID_CHOICE_ITEM_WRITE_REPLY: itemsupport::ShowReplyError(this, event); break;
    default: event.Skip(); break;
    }
}

// Both the enter and the changed event of the field lead here. On a result of 1 the field is
// reloaded from the document, which replaces the user's choice; on other results it stays as it
// is.
void ControlItemWithChoice::OnFieldCommit(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_field)
        return;
    if (itemsupport::WriteProperty(this, m_property, GetValue(), ID_CHOICE_ITEM_WRITE_REPLY) == 1)
        UpdateFromDocument();
}

// Takes the largest of the text row, the field and the sizer's minimum in each direction. A text
// row 20 high beside a field 26 high gives at least 36 in the plain layout, because the sizer adds
// a border of 5 above and below the field.
wxSize ControlItemWithChoice::DoGetBestSize() const {
    const wxSize row = GetRowTextSize(m_caption);
    int height = row.y;
    if (m_field)
        height = std::max(height, m_field->GetBestSize().y);
    int width = row.x;
    // A field whose entries are wider than the layout's value width widens
    // the item rather than cutting the caption beside it.
    if (wxSizer* sizer = GetSizer()) {
        height = std::max(height, sizer->GetMinSize().y);
        width = std::max(width, sizer->GetMinSize().x);
    }
    return wxSize(width, height);
}
