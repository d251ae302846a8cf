/*
 * Shows a boolean parameter as a lamp and lets the user switch it or override it where the
 * document allows. The constructor decides from the document which optional controls exist, lays
 * them out, then subscribes to the parameter. From there the lamp follows the document:
 * notifications reach UpdateFromDocument, while the button and the check box only send writes
 * through WriteProperty. A null m_led marks a row whose construction stopped early, and the
 * methods that use the lamp test for it.
 */
#include "controls/controlitemwithled.h"

#include "controls/itemsupport.h"
#include "documents/inverterdocument.h"
#include "files/restext.h"
#include "gui/awxled.h"
#include "gui/checkbox.h"
#include "shell/valuestyles.h"
#include "texts/apptexts.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

mvx::ResTextButton g_onOffLeft(L"CtrlItemLed", L"on/off");
mvx::ResTextButton g_onOffSidebar(L"CtrlItemLedSidebar", L"on/off");

// The button's room: the size the row gives it, but never less than the
// toolkit needs to draw its label whole (its theme's padding included).
wxSize AtLeastBest(const wxWindow* button, wxSize size) {
    // IncTo raises each dimension on its own: a wanted 40 x 23 with a best size of 52 x 20 becomes
    // 52 x 23.
    size.IncTo(button->GetBestSize());
    return size;
}

constexpr int kBorder = 5;

}  // namespace

ControlItemWithLed::ControlItemWithLed(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                       wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                       const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    if (!itemsupport::CheckPlacement(*this, L"ItemWithLed"))
        return;
    const wxString layout = GetAttributes().GetString("layout", "left");
    const uint32_t parameterId = GetParameterId();
    wxString numberText;
    const bool hasParameter = parameterId != 0 && document && document->HasParameter(parameterId);
    if (hasParameter) {
        m_caption = document->GetParameterLabel(parameterId);
        numberText = itemsupport::NumberTextOf(document, parameterId, true);
    }
    // The label attribute beats the parameter's label for good, as UpdateFromDocument does not
    // touch the caption. A row without any parameter id is allowed too; its lamp then changes only
    // through SetValue.
    m_caption = GetAttributes().GetString("label", m_caption);
    // A lamp for a parameter that is not there shows nothing true.
    if (parameterId != 0 && !hasParameter)
        return;

    if (hasParameter && document->HasProperty(parameterId, "manual override")) {
        m_checkBox = new mvx::CheckBox(this, ID_ITEM_OVERRIDE, wxString());
        m_checkBox->SetToolTip(apptext::MenuHelpToolManOverride.GetText());
    }
    // The button exists only for a writable parameter. The layout is checked here already because
    // it chooses the button's text.
    if (hasParameter && document->CanWriteParameter(parameterId)) {
        if (!itemsupport::CheckLayout(layout, __FILE__, __LINE__))
            return;
        const wxString label = layout == "sidebar" ? g_onOffSidebar.GetText() : g_onOffLeft.GetText();
        // Sized to its label: the toolkit's default button width would
        // widen every LED row.
        m_button = new wxButton(this, ID_LED_ITEM_ON_OFF, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                wxDefaultValidator, "button");
    }
    // Needed again for rows without a button, which skip the check above.
    if (!itemsupport::CheckLayout(layout, __FILE__, __LINE__))
        return;

    m_led = new awxLed(this, wxID_ANY, wxDefaultPosition, wxSize(16, 16), awxLED_GREEN);
    // Starts as a blank rather than an empty text, so the marker takes up room beside the lamp
    // before a "!" appears.
    m_modifiedMarker = new wxStaticText(this, wxID_ANY, " ");
    m_modifiedMarker->SetFont(GetModifiedValueFont());
    m_modifiedMarker->SetForegroundColour(GetModifiedValueColour());
    m_captionControl = new wxStaticText(this, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, 0, "staticText");

    // The height matters for the button alone. A text field 23 high gives a button of at least 25;
    // without a button the 2 goes unused.
    const int fieldHeight = (m_button ? itemsupport::DefaultTextFieldHeight(this) : 0) + 2;
    const int valueColumn = GetLabelTextWidth();
    const int ledWidth = m_led->GetSize().x;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (layout == "sidebar") {
        if (!m_checkBox)
            m_numberControl = new wxStaticText(this, wxID_ANY, numberText, wxDefaultPosition, wxDefaultSize,
                                               wxALIGN_RIGHT, "staticText");
        itemsupport::AddCheckBoxColumn(row, GetValueTextWidth(), m_checkBox, m_numberControl);
        row->Add(m_captionControl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_led, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_modifiedMarker, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        if (m_button) {
            // The widths are chosen so that lamps line up in rows with and without a button. With
            // a value column of 120 and a lamp 16 wide, the button gets 120 - 16 - 10 = 94 plus a
            // right border of 5, which equals the spacer of 120 - 16 - 5 = 99 in the other branch.
            // A label that needs more than 94 widens its own row and shifts its lamp to the left.
            m_button->SetMinSize(AtLeastBest(m_button, wxSize(valueColumn - ledWidth - 10, fieldHeight)));
            row->Add(m_button, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        } else if (valueColumn - ledWidth - 5 > 0) {
            row->AddSpacer(valueColumn - ledWidth - 5);
        }
    } else {
        // This layout shows no number, so m_numberControl stays null.
        if (m_checkBox)
            row->Add(m_checkBox, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_captionControl, 1, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_led, 0, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        row->Add(m_modifiedMarker, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, kBorder);
        if (m_button) {
            // Two extra blanks and 5 pixels give the label some room at its sides; a measured 40
            // makes 45.
            const int width = m_button->GetTextExtent(m_button->GetLabel() + "  ").x + 5;
            m_button->SetMinSize(AtLeastBest(m_button, wxSize(width, fieldHeight)));
            row->Add(m_button, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
        }
    }
    WatchForDrag(m_captionControl);
    if (m_numberControl)
        WatchForDrag(m_numberControl);
    WatchForDrag(m_led);

    SetSizer(row);
    Fit();
    Layout();

    Bind(wxEVT_COMMAND_ENTER, &ControlItemWithLed::OnDocumentEvent, this);
    Bind(wxEVT_BUTTON, &ControlItemWithLed::OnButton, this, ID_LED_ITEM_ON_OFF);
    Bind(wxEVT_CHECKBOX, &ControlItemWithLed::OnCheckBox, this, ID_ITEM_OVERRIDE);
    // A non-zero id here means that the parameter was found, since the constructor has returned
    // otherwise. The document is therefore not null and needs no test.
    if (parameterId != 0) {
        document->Subscribe(this, ID_FIELD_ITEM_CHANGE_NOTIFICATION, parameterId);
        UpdateFromDocument();
    }
    SetValid();
}

// Without a lamp the state reads as off.
mv::Value ControlItemWithLed::GetValue() const {
    return mv::Value(static_cast<int32_t>(m_led ? m_led->GetState() : awxLED_OFF));
}

// Takes the lamp's state number, so a caller can also set blinking; UpdateFromDocument only sets
// on or off.
void ControlItemWithLed::SetValue(const mv::Value& value) {
    if (m_led)
        m_led->SetState(value.GetLong(0));
}

// The lamp and the texts take no input, so a row without a check box or button stays out of
// keyboard navigation.
bool ControlItemWithLed::AcceptsFocus() const { return m_checkBox || m_button; }

void ControlItemWithLed::UpdateFromDocument() {
    InverterDocument* document = GetDocument();
    const uint32_t id = GetParameterId();
    // A parameter that is missing or not boolean leaves the lamp, marker and tooltips as they
    // were.
    if (!document || !m_led || !document->HasParameter(id) || !document->IsPropertyType(id, "value", mv::TypeBool))
        return;
    if (m_checkBox)
        m_checkBox->SetValue(document->GetParameterBool(id, "manual override", false));
    m_led->SetState(document->GetParameterBool(id, "value", false) ? awxLED_ON : awxLED_OFF);
    m_modifiedMarker->SetLabel(document->IsPropertyModified(id, "value") ? "!" : " ");
    const wxString tip = document->GetParameterString(id, "infotext", wxString());
    // The check box is not in this list and keeps the tooltip from the constructor.
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(m_led),
                             static_cast<wxWindow*>(m_button), static_cast<wxWindow*>(m_numberControl),
                             static_cast<wxWindow*>(m_captionControl)})
        itemsupport::SetToolTipText(window, tip);
}

void ControlItemWithLed::OnDocumentEvent(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_FIELD_ITEM_CHANGE_NOTIFICATION: UpdateFromDocument(); break;
    case ID_ITEM_WRITE_REPLY: itemsupport::ShowReplyError(this, event); break;
    default: event.Skip(); break;
    }
}

// Derives the new value from the lamp's state, not from the document. The lamp is not switched
// here; it changes when UpdateFromDocument next reads the parameter.
void ControlItemWithLed::OnButton(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_led)
        return;
    // A blinking lamp counts as on: the button then switches it off.
    const bool on = m_led->GetState() == awxLED_OFF;
    if (itemsupport::WriteProperty(this, "value", mv::Value(on), ID_ITEM_WRITE_REPLY) == 1)
        UpdateFromDocument();
}

void ControlItemWithLed::OnCheckBox(wxCommandEvent&) {
    InverterDocument* document = GetDocument();
    if (!document || !m_checkBox)
        return;
    // The box has already toggled by now, so any result but 0 brings it back to the document's
    // state.
    if (itemsupport::WriteProperty(this, "manual override", mv::Value(m_checkBox->GetValue()), ID_ITEM_WRITE_REPLY) !=
        0)
        UpdateFromDocument();
}

// Only the height takes the sizer into account; the width stays that of the text row. A text row
// of 200 x 16 with a sizer minimum of 230 x 35 gives 200 x 35.
wxSize ControlItemWithLed::DoGetBestSize() const {
    wxSize best = GetRowTextSize(m_caption);
    // A row with a button or a check box is taller than one line of text;
    // its height is never cut.
    if (wxSizer* sizer = GetSizer())
        best.y = std::max(best.y, sizer->GetMinSize().y);
    return best;
}
