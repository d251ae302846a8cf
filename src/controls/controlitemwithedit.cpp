/*
 * Builds an editable parameter row and keeps it in step with the document in both directions. The
 * constructor picks one of three field types from the property's type and stores the choice in
 * m_fieldKind, which later decides how the field is cast and read. Document notifications lead to
 * UpdateFromDocument, which pulls caption, unit, limits, value, style and tooltip. User input goes
 * the other way through OnFieldCommit or OnCheckBox to WriteProperty, and a refused write pulls
 * the document's state back into the row. A one-shot timer repeats the pull when the time stamp is
 * about to age out.
 */
#include "controls/controlitemwithedit.h"

#include "comm/spfdatatypes.h"
#include "documents/inverterdocument.h"
#include "gui/checkbox.h"
#include "gui/numberwithunitctrls.h"
#include "gui/textwithunitctrl.h"
#include "shell/valuestyles.h"
#include "texts/apptexts.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kBorder = 5;
// Two values within float precision count as equal: the drive keeps most
// doubles as floats.
constexpr double kFloatEpsilonRel = 1.1920928955078125e-07;
// The smallest normal float. It gives the comparison a floor near zero, where a relative bound
// alone shrinks to nothing.
constexpr double kFloatEpsilonAbs = 1.1754943508222875e-38;

}  // namespace

// Every check that can fail comes before the first child window is made. A return on failure
// therefore leaves m_field null and skips SetValid, and the other methods take a null m_field as
// the sign of an unbuilt row. Keep new checks above the creation of the field: UpdateFromDocument
// tests m_field only and then uses m_captionControl without a test of its own.
ControlItemWithEdit::ControlItemWithEdit(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                         wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                         const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name), m_staleTimer(this) {
    if (!itemsupport::CheckPlacement(*this, L"EditwithLabel"))
        return;
    const wxString layout = GetAttributes().GetString("layout", "left");
    const uint32_t parameterId = GetParameterId();
    m_property = GetAttributes().GetString("displayed property", "value");
    const bool hasParameter = parameterId != 0 && document && document->HasParameter(parameterId);
    wxString numberText;
    if (hasParameter) {
        m_caption = document->GetParameterLabel(parameterId);
        numberText = itemsupport::NumberTextOf(document, parameterId, false);
    }
    // The label attribute wins here, with the parameter's label as its default. For a subscribed
    // parameter the first UpdateFromDocument puts a non-empty parameter label back in front.
    m_caption = GetAttributes().GetString("label", m_caption);
    bool readOnly = false;
    if (!itemsupport::ReadBool(*this, L"EditwithLabel", "readonly", false, readOnly))
        return;
    // A live value of a drive that the document cannot write would take the
    // typing and lose it at the next read, silently: its field only shows,
    // whichever way the item was made (a page names its type, the factory
    // sets "readonly" by the same rule).
    if (hasParameter && IsProcessValue() && document->HasDevicePort() && !document->CanWriteParameter(parameterId))
        readOnly = true;
    if (!itemsupport::CheckLayout(layout, __FILE__, __LINE__))
        return;

    // An IPv4 parameter stays Plain even when its property is numeric, because it is shown and
    // typed as address text and converted in SetValue and OnFieldCommit. Types other than double
    // and the two long types stay Plain as well.
    if (hasParameter && !IsIpAddress()) {
        if (document->IsPropertyType(parameterId, m_property, mv::TypeDouble))
            m_fieldKind = FieldKind::Double;
        else if (document->IsPropertyType(parameterId, m_property, mv::TypeLong) ||
                 document->IsPropertyType(parameterId, m_property, mv::TypeULong))
            m_fieldKind = FieldKind::Int32;
    }
    // The class created here must match m_fieldKind, since GetValue and SetValue use static_cast
    // on the strength of it. A new kind needs a branch in all three places.
    switch (m_fieldKind) {
    case FieldKind::Double: {
        PropertyMap properties;
        properties.Set("epsilon_rel", kFloatEpsilonRel);
        properties.Set("epsilon_abs", kFloatEpsilonAbs);
        m_field = new mvx::DoubleWithUnitCtrl(this, ID_ITEM_FIELD, wxString(), wxString(), properties,
                                              wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER, "text");
        break;
    }
    case FieldKind::Int32:
        m_field = new mvx::Int32WithUnitCtrl(this, ID_ITEM_FIELD, wxString(), wxString(), PropertyMap(),
                                             wxDefaultPosition, wxDefaultSize, 0, "text");
        break;
    case FieldKind::Plain:
        m_field = new mvx::TextWithUnitCtrl(this, ID_ITEM_FIELD, wxString(), wxString(), PropertyMap(),
                                            wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER, "text");
        break;
    }
    if (hasParameter && document->HasProperty(parameterId, "manual override")) {
        m_checkBox = new mvx::CheckBox(this, ID_EDIT_ITEM_OVERRIDE, wxString());
        m_checkBox->SetToolTip(apptext::MenuHelpToolManOverride.GetText());
    }
    if (readOnly) {
        m_field->SetReadOnly();
        m_field->SetBackgroundColour(GetReadOnlyCellColour());
    }
    m_captionControl = new wxStaticText(this, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, 0, "staticText");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // In the sidebar layout the check box and the number share the first column, so the number
    // control exists only without a check box. The other layout can show both, and leaves the
    // number out when its text is empty. Either way m_numberControl may stay null.
    if (layout == "sidebar") {
        if (!m_checkBox)
            m_numberControl = new wxStaticText(this, wxID_ANY, numberText, wxDefaultPosition, wxDefaultSize,
                                               wxALIGN_RIGHT, "staticText");
        itemsupport::AddCheckBoxColumn(row, GetValueTextWidth(), m_checkBox, m_numberControl);
        row->Add(m_captionControl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        // Only this layout builds the data set marker. Its later updates come in through
        // OnDocumentEvent under ID_DATA_SET_NOTIFICATION.
        m_dataSet.Build(this, row, m_property);
        // The height of -1 sets no minimum of its own, so the field keeps its natural height while
        // its width has a fixed lower bound.
        m_field->SetMinSize(wxSize(GetLabelTextWidth() + 10, -1));
        row->Add(m_field, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    } else {
        if (m_checkBox)
            row->Add(m_checkBox, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        if (!numberText.empty()) {
            m_numberControl = new wxStaticText(this, wxID_ANY, numberText, wxDefaultPosition, wxDefaultSize,
                                               wxALIGN_RIGHT, "staticText");
            row->Add(m_numberControl, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        }
        row->Add(m_captionControl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_field, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    }
    WatchForDrag(m_captionControl);
    if (m_numberControl)
        WatchForDrag(m_numberControl);
    WatchForDrag(m_field);

    SetSizer(row);
    Fit();
    Layout();

    // Bound without an id because change notifications, data set notifications and write replies
    // share this event type; OnDocumentEvent tells them apart by id.
    Bind(wxEVT_COMMAND_ENTER, &ControlItemWithEdit::OnDocumentEvent, this);
    Bind(mvxEVT_VALUECTRL_CHANGED, &ControlItemWithEdit::OnFieldCommit, this, ID_ITEM_FIELD);
    Bind(mvxEVT_VALUECTRL_ENTER, &ControlItemWithEdit::OnFieldCommit, this, ID_ITEM_FIELD);
    Bind(wxEVT_CHECKBOX, &ControlItemWithEdit::OnCheckBox, this, ID_EDIT_ITEM_OVERRIDE);
    Bind(wxEVT_TIMER, &ControlItemWithEdit::OnStaleTimer, this);
    // The subscription follows the bindings, so a notification finds its handler in place. The
    // direct call fills the row at once instead of waiting for the first change. A row without a
    // parameter id skips both and still becomes valid.
    if (parameterId != 0 && document) {
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, parameterId);
        UpdateFromDocument();
    }
    SetValid();
}

// Asks the document on each call, whereas m_fieldKind is fixed at construction.
bool ControlItemWithEdit::IsIpAddress() const {
    InverterDocument* document = GetDocument();
    return document && document->GetParameterString(GetParameterId(), "unit", wxString()) == "ipv4";
}

// The result's type follows the field kind. A Plain field yields its displayed text, so an IPv4
// address comes back as a string and OnFieldCommit has to parse it before writing. Without a field
// the value is empty.
mv::Value ControlItemWithEdit::GetValue() const {
    if (!m_field)
        return mv::Value();
    switch (m_fieldKind) {
    case FieldKind::Double: return mv::Value(static_cast<mvx::DoubleWithUnitCtrl*>(m_field)->GetValue());
    case FieldKind::Int32: return mv::Value(static_cast<mvx::Int32WithUnitCtrl*>(m_field)->GetValue());
    case FieldKind::Plain: break;
    }
    return mv::Value(m_field->GetLabel());
}

// Hands the field NaN as the fallback for a double and 0 for an integer when the value offers no
// number. Without a document a Plain field keeps its text, while the numeric kinds are set even
// then.
void ControlItemWithEdit::SetValue(const mv::Value& value) {
    if (!m_field)
        return;
    switch (m_fieldKind) {
    case FieldKind::Double:
        static_cast<mvx::DoubleWithUnitCtrl*>(m_field)->SetValue(
            value.GetDouble(std::numeric_limits<double>::quiet_NaN()));
        return;
    case FieldKind::Int32: static_cast<mvx::Int32WithUnitCtrl*>(m_field)->SetValue(value.GetLong(0)); return;
    case FieldKind::Plain: break;
    }
    if (!GetDocument())
        return;
    const wxString text = IsIpAddress()
                              ? SPF::FormatIpAddress(value.GetDouble(std::numeric_limits<double>::quiet_NaN()))
                              : value.ToString();
    m_field->SetLabel(text);
}

void ControlItemWithEdit::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    if (!document || !m_field)
        return;
    const uint32_t id = GetParameterId();
    // The parameter's label where it has one; a drive whose catalogue names
    // none (the second family's) keeps the page's caption rather than none.
    if (const wxString label = document->GetParameterLabel(id); !label.empty())
        m_caption = label;
    if (m_captionControl->GetLabel() != m_caption)
        m_captionControl->SetLabel(m_caption);
    // A new text or unit repaints the field by itself; the same value read
    // again is not drawn anew unless its style changed.
    const wxFont font = m_field->GetFont();
    const wxColour colour = m_field->GetForegroundColour();
    // Unit and properties go in before the value, so the field already has its precision and
    // limits when SetValue reaches it.
    m_field->SetUnit(document->GetDisplayUnit(id, m_property));
    PropertyMap properties;
    document->CopyParameterPropertyTo(properties, "helptext", id, "helptext");
    document->CopyParameterPropertyTo(properties, "prec", id, "prec");
    document->CopyParameterPropertyTo(properties, "minvalue", id, "limit_lo");
    document->CopyParameterPropertyTo(properties, "maxvalue", id, "limit_hi");
    document->CopyParameterPropertyTo(properties, "value_tolerable", id, "value_tolerable");
    document->CopyParameterPropertyTo(properties, "display int as hex", id, "display int as hex");
    m_field->SetProperties(properties, PropertyMap::SetOrAdd);
    SetValue(document->GetParameterValue(id, m_property, mv::Value(0.0)));

    // A modified value, or any value of a document without a device port, gets its style from
    // ApplyValueStyle and is not checked for age. A timer still running from an earlier pass does
    // no harm: it only causes one more update.
    if (document->IsPropertyModified(id, m_property) || !document->HasDevicePort()) {
        itemsupport::ApplyValueStyle(m_field, *document, id, m_property);
    } else {
        m_field->SetFont(GetValueFont());
        m_field->SetForegroundColour(GetValueColour());
        // A value without a time stamp never counts as stale.
        if (document->HasProperty(id, "timestamp")) {
            const uint64_t stamp = document->GetParameterValue(id, "timestamp", mv::Value()).GetUInt64(0);
            const uint64_t now = itemsupport::NowMs();
            // With a stamp of 10000 and now at 11500, 12000 is not below 11500, so the value keeps
            // its colour and the timer is set to 10000 + 2000 + 50 - 11500 = 550 ms. It fires at
            // about 12050, where 12000 < 12050 holds and the value turns grey. The margin is
            // needed because the comparison is strict: a check at exactly 12000 would still find
            // the value fresh. Starting the timer again replaces a pending run, so each newer
            // stamp moves the check back.
            if (stamp + kStaleAfterMs < now)
                m_field->SetForegroundColour(GetStaleValueColour());
            else
                m_staleTimer.StartOnce(static_cast<int>(stamp + kStaleAfterMs + kRecheckMarginMs - now));
        }
    }
    if (m_field->GetFont() != font || m_field->GetForegroundColour() != colour)
        m_field->Refresh();
    if (m_checkBox)
        m_checkBox->SetValue(document->GetParameterBool(id, "manual override", false));
    // The check box is left out of the list and so keeps its manual-override tooltip.
    const wxString tip = document->GetParameterString(id, "infotext", wxString());
    if (!tip.empty())
        for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_field),
                                 static_cast<wxWindow*>(m_numberControl), static_cast<wxWindow*>(m_captionControl)})
            if (window && window->GetToolTipText() != tip)
                window->SetToolTip(tip);
}

void ControlItemWithEdit::OnDocumentEvent(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_FIELD_ITEM_CHANGE_NOTIFICATION: UpdateFromDocument(); break;
    case ID_DATA_SET_NOTIFICATION: m_dataSet.OnSelectionChanged(); break;
    case ID_EDIT_ITEM_WRITE_REPLY: itemsupport::ShowReplyError(this, event); break;
    default: event.Skip(); break;
    }
}

// Reads the field through GetValue, turns address text into a number where needed and hands the
// result to WriteProperty. A reply that comes later arrives in OnDocumentEvent under
// ID_EDIT_ITEM_WRITE_REPLY.
void ControlItemWithEdit::OnFieldCommit(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_field)
        return;
    mv::Value value = GetValue();
    if (IsIpAddress()) {
        const double address = SPF::ParseIpAddress(value.ToString());
        if (std::isnan(address)) {
            // Reported as the document reports a refused value; nothing is
            // written.
            itemsupport::ShowWriteError(this, 1);
            UpdateFromDocument();
            return;
        }
        value = mv::Value(address);
    }
    // 1 is the same code that reports a refused address above. The field then drops the typed
    // value and shows the document's again; other results leave the input standing.
    if (itemsupport::WriteProperty(this, m_property, value, ID_EDIT_ITEM_WRITE_REPLY) == 1)
        UpdateFromDocument();
}

void ControlItemWithEdit::OnCheckBox(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_checkBox)
        return;
    // The box has already changed when this event arrives, so any result but 0 has to set it back
    // from the document.
    if (itemsupport::WriteProperty(this, "manual override", mv::Value(m_checkBox->GetValue()),
                                   ID_EDIT_ITEM_WRITE_REPLY) != 0)
        UpdateFromDocument();
}

// Runs the whole update rather than just greying the field, so the stamp is read afresh and a
// value renewed in the meantime keeps its colour and starts the timer again.
void ControlItemWithEdit::OnStaleTimer(wxTimerEvent&) { UpdateFromDocument(); }

// Takes the larger of the text row and the sizer's minimum in each direction. A text row of 180 x
// 16 and a sizer minimum of 230 x 34 give 230 x 34. The field's own height counts separately for
// calls made before the sizer is set.
wxSize ControlItemWithEdit::DoGetBestSize() const {
    const wxSize row = GetRowTextSize(m_caption);
    int height = row.y;
    if (m_field)
        height = std::max(height, m_field->GetBestSize().y);
    int width = row.x;
    // A field that grew to a wide value widens the item rather than the
    // caption beside it.
    if (wxSizer* sizer = GetSizer()) {
        height = std::max(height, sizer->GetMinSize().y);
        width = std::max(width, sizer->GetMinSize().x);
    }
    return wxSize(width, height);
}
