/*
 * Edits a grid cell in a popup window, while the control that the grid knows as the editor stays
 * hidden. BeginEdit gathers the cell's properties, remembers the start value and lets the virtual
 * CreatePopup open a fitting popup. The popup's OK or cancel event reaches the hidden control,
 * which stores the outcome and ends the grid's edit; the grid then calls EndEdit, which compares
 * with the start value, and ApplyEdit, which writes. The derived editors differ in their validator
 * and limits, in what counts as a change and in how the typed text becomes the cell's value.
 */
#include "gui/gridcellpopupeditor.h"

#include "core/propertymap.h"
#include "core/tolerance.h"
#include "core/valuetext.h"
#include "files/libtexts.h"
#include "files/limitstext.h"
#include "gui/choicepopupwindow.h"
#include "gui/keycodes.h"
#include "gui/texteditwithunitpopupwindow.h"
#include "gui/textwithunitctrl.h"
#include "gui/validatorlimits.h"

#include <wx/dcclient.h>

#include <cmath>
#include <limits>

namespace mvx {

namespace {

constexpr long kCtrlStyle = wxBORDER_NONE | wxTRANSPARENT_WINDOW;

// A unit framed by blanks, as the popup shows it beside the field.
wxString FrameUnit(PropertyMap& properties) {
    wxString unit = properties.GetString("unit");
    if (!unit.empty()) {
        unit = FormatUnit(unit, " ", " ");
        // Written back because the popup is built from this same map; the returned copy goes into
        // the limits text. An empty unit gets no blanks.
        properties.Set("unit", mv::Value(unit), PropertyMap::SetOrAdd);
    }
    return unit;
}

void AppendLine(wxString& help, const wxString& line) {
    if (!line.empty())
        help << '\n' << line;
}

// A number value as a double; a text as the double validator reads it,
// with "." or "," whatever the locale, so that every text the popup
// accepted is read.
bool ReadDouble(const mv::Value& value, double& number) {
    if (value.GetType() == mv::TypeString)
        return TextValidatorDouble::Parse(value.ToString(), number);
    // The conversion changes the value in place, so it works on a copy and the caller's value
    // keeps its type.
    mv::Value copy(value);
    if (copy.ChangeType(mv::TypeDouble) != mv::ValueOk)
        return false;
    number = copy.GetDouble(std::numeric_limits<double>::quiet_NaN());
    return true;
}

// The integer editors' range and tolerable value from the cell, the unit
// framed for the popup, and the help text with the limits.
template <typename T, typename Validator>
wxString LoadIntegerLimits(Validator& validator, PropertyMap& p, T (PropertyMap::*get)(const PropertyKey&, T) const,
                           T lowest, T highest) {
    // The getter is passed in, so that one template reads signed and unsigned limits each in their
    // own type. Without a "value_tolerable" entry the lower limit stands in for it in the help
    // text.
    LoadValidatorLimits(validator, p, get, "limit_lo", "limit_hi", lowest, highest);
    const T lo = (p.*get)("limit_lo", lowest);
    const wxString unit = FrameUnit(p);
    wxString help = p.GetString("helptext");
    AppendLine(help, BuildLimitsText(lo, (p.*get)("limit_hi", highest), (p.*get)("value_tolerable", lo), unit));
    return help;
}

}  // namespace

// ---------------------------------------------------------------------------

wxIMPLEMENT_DYNAMIC_CLASS(GridCellPopupEditorCtrl, wxControl);

wxBEGIN_EVENT_TABLE(GridCellPopupEditorCtrl, wxControl)
    EVT_POPUP_CANCEL(wxID_ANY, GridCellPopupEditorCtrl::OnPopupCancel)
    EVT_POPUP_OK(wxID_ANY, GridCellPopupEditorCtrl::OnPopupOK)
    EVT_PAINT(GridCellPopupEditorCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(GridCellPopupEditorCtrl::OnEraseBackground)
wxEND_EVENT_TABLE()

GridCellPopupEditorCtrl::GridCellPopupEditorCtrl(wxWindow* parent, wxWindowID id) {
    wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, kCtrlStyle, wxDefaultValidator, "control");
}

// Starts out as cancelled: an edit that the grid ends before the popup has answered then counts as
// no change, and the cell is not written.
void GridCellPopupEditorCtrl::ResetState() {
    m_closingKey = 0;
    m_cancelled = true;
    m_finished = false;
    m_popupValue = mv::Value();
}

void GridCellPopupEditorCtrl::OnPopupCancel(PopupWindowCancelEvent&) {
    m_cancelled = true;
    m_finished = true;
    m_closingKey = 1;
    m_popupValue = mv::Value();
    EndGridEdit();
}

void GridCellPopupEditorCtrl::OnPopupOK(PopupWindowOKEvent& event) {
    m_finished = true;
    m_popupValue = event.GetValue();
    m_closingKey = event.GetClosingKey();
    m_cancelled = false;
    // Comes last, because ending the edit makes the grid call the editor's EndEdit at once, and
    // that reads the value and the flags set above.
    EndGridEdit();
}

void GridCellPopupEditorCtrl::EndGridEdit() {
    // The control itself stays hidden and cannot hold the focus; the grid
    // takes it back, to be focused when its frame is active again.
    if (m_grid)
        m_grid->GetGridWindow()->SetFocus();
    else if (IsShown())
        SetFocus();
    // The focus has moved by now; only then is the edit ended, which leads to EndEdit and, for a
    // changed value, ApplyEdit.
    if (m_grid)
        m_grid->DisableCellEditControl();
}

// Nothing is drawn, but a paint handler has to create the paint DC: without it the area stays
// invalid and paint events may keep coming.
void GridCellPopupEditorCtrl::OnPaint(wxPaintEvent&) { wxPaintDC dc(this); }

// ---------------------------------------------------------------------------

GridCellPopupEditor::GridCellPopupEditor(GridGateway* gateway) : m_gateway(gateway) {}

GridCellPopupEditor::~GridCellPopupEditor() = default;

// Null before Create has made the control, or when the window is of another type; the callers
// check for it.
GridCellPopupEditorCtrl* GridCellPopupEditor::GetPopupCtrl() const {
    return dynamic_cast<GridCellPopupEditorCtrl*>(GetWindow());
}

void GridCellPopupEditor::Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) {
    // The control has to be set before the base class's Create, which pushes the grid's event
    // handler onto it.
    SetWindow(new GridCellPopupEditorCtrl(parent, id));
    wxGridCellEditor::Create(parent, id, evtHandler);
    OnEditorCreated(parent, id);
}

void GridCellPopupEditor::OnEditorCreated(wxWindow*, wxWindowID) {}

void GridCellPopupEditor::BeginEdit(int row, int col, wxGrid* grid) {
    GridCellPopupEditorCtrl* ctrl = GetPopupCtrl();
    if (!ctrl || !grid)
        return;
    ctrl->SetGrid(grid);
    // The grid uses the same control for one cell after another, so the previous answer must be
    // gone before a new popup opens.
    ctrl->ResetState();

    PropertyMap properties;
    if (m_gateway) {
        // The gateway can supply limits, unit and help text along with the value. Without one,
        // only the cell's text is taken, and only if the table can give it as a string.
        m_gateway->GetCellProperties(row, col, grid, properties, PropertyMap::ConvertOrAdd);
    } else if (wxGridTableBase* table = grid->GetTable();
               table && table->CanGetValueAs(row, col, GridStringTypeName())) {
        properties.Set("value", mv::Value(table->GetValue(row, col)), PropertyMap::SetOrAdd);
    }
    // Taken before CreatePopup, which may turn the "value" entry into text: the start value has to
    // keep the cell's own type, as the result is converted back to it. It stays null when the cell
    // gave no value.
    m_startValue = properties.Has("value") ? properties.GetValue("value") : mv::Value();
    properties.Set("selectall", true);

    ctrl->Hide();  // the grid shows the cell beneath it
    CreatePopup(properties);
}

bool GridCellPopupEditor::EndEdit(int, int, const wxGrid* grid, const wxString&, wxString*) {
    if (!grid || !IsValueChanged())
        return false;
    // The grid calls ApplyEdit only after true is returned, so the new value is kept in a member
    // until then. False leaves the cell untouched.
    m_editedValue = GetEditedValue();
    return true;
}

void GridCellPopupEditor::ApplyEdit(int row, int col, wxGrid* grid) {
    if (m_gateway) {
        // The gateway receives the typed value; a plain table below gets its text, and only where
        // it accepts strings.
        m_gateway->SetCellValue(row, col, grid, m_editedValue);
        return;
    }
    wxGridTableBase* table = grid ? grid->GetTable() : nullptr;
    if (table && table->CanSetValueAs(row, col, GridStringTypeName()))
        table->SetValue(row, col, m_editedValue.ToString());
}

void GridCellPopupEditor::Reset() {
    if (GridCellPopupEditorCtrl* ctrl = GetPopupCtrl())
        ctrl->ResetState();
}

bool GridCellPopupEditor::IsAcceptedKey(wxKeyEvent& event) {
    if (!IsTypedCharacter(event) || !wxGridCellEditor::IsAcceptedKey(event))
        return false;
    // A character that the validator refuses does not start an edit. Without a validator, each
    // typed character that the base class accepts does.
    const TextValidator* validator = GetKeyValidator();
    return !validator || validator->IsCharAllowed(static_cast<wchar_t>(event.GetUnicodeKey()));
}

void GridCellPopupEditor::StartingKey(wxKeyEvent& event) {
    wxWindow* ctrl = GetWindow();
    if (!ctrl)
        return;
    // The popup is a child of the hidden control. One already being deleted, left from an edit
    // just ended, is passed over, so that the key which started this edit reaches the new one.
    for (wxWindow* child : ctrl->GetChildren())
        if (auto* popup = dynamic_cast<PopupWindow*>(child); popup && !popup->IsBeingDeleted()) {
            popup->HandleStartKey(event);
            return;
        }
}

// The copy shares the gateway but has no control or start value of its own until the grid calls
// Create and BeginEdit on it.
wxGridCellEditor* GridCellPopupEditor::Clone() const { return new GridCellPopupEditor(m_gateway); }

wxString GridCellPopupEditor::GetValue() const { return GetPopupValue().ToString(); }

// Gives the popup's result the type the cell began with: for a cell that held a long, the text "7"
// becomes the number 7.
mv::Value GridCellPopupEditor::ConvertToStartType(const mv::Value& value) const {
    mv::Value converted(value);
    // Converting to the null type would throw the typed value away.
    if (!m_startValue.IsNull())
        converted.ChangeType(m_startValue.GetType());
    return converted;
}

mv::Value GridCellPopupEditor::GetEditedValue() const { return ConvertToStartType(GetPopupValue()); }

void GridCellPopupEditor::CreatePopup(PropertyMap& properties) {
    ShowTextEditWithUnitPopup(properties, GetWindow(), PopupPosition(), PopupSize(), wxDefaultValidator,
                              TextEditPopupName);
}

// Compares the values as they are; the derived editors below override this to compare texts or
// numbers.
bool GridCellPopupEditor::IsValueChanged() const { return !IsCancelled() && GetPopupValue() != m_startValue; }

const mv::Value& GridCellPopupEditor::GetPopupValue() const {
    // The function returns a reference, so the null value for a missing control has to outlive the
    // call.
    static const mv::Value null;
    GridCellPopupEditorCtrl* ctrl = GetPopupCtrl();
    return ctrl ? ctrl->GetPopupValue() : null;
}

int GridCellPopupEditor::GetClosingKey() const {
    GridCellPopupEditorCtrl* ctrl = GetPopupCtrl();
    return ctrl ? ctrl->GetClosingKey() : 0;
}

bool GridCellPopupEditor::IsCancelled() const {
    GridCellPopupEditorCtrl* ctrl = GetPopupCtrl();
    // Without a control there was no answer; counting that as cancelled keeps IsValueChanged
    // false.
    return ctrl ? ctrl->IsCancelled() : true;
}

bool GridCellPopupEditor::IsFinished() const {
    GridCellPopupEditorCtrl* ctrl = GetPopupCtrl();
    return ctrl ? ctrl->IsFinished() : false;
}

wxPoint GridCellPopupEditor::PopupPosition() const {
    wxWindow* ctrl = GetWindow();
    if (!ctrl)
        return wxDefaultPosition;
    // From the grid window, whose place on the screen is settled; the
    // control was just moved over the cell.
    wxWindow* parent = ctrl->GetParent();
    const wxPoint client = ctrl->GetPosition() + ctrl->GetClientAreaOrigin();
    // In screen coordinates, one pixel right and down of the control's corner. With the grid
    // window at (100, 200) on the screen and the control at (40, 20) in it, the popup goes to
    // (141, 221).
    return (parent ? parent->ClientToScreen(client) : ctrl->ClientToScreen(wxPoint(0, 0))) + wxPoint(1, 1);
}

wxSize GridCellPopupEditor::PopupSize() const {
    wxWindow* ctrl = GetWindow();
    return ctrl ? ctrl->GetClientSize() : wxDefaultSize;
}

void GridCellPopupEditor::ShowTextPopup(PropertyMap& properties, const wxString& help,
                                        const wxValidator& validator) {
    if (!help.empty())
        properties.Set("helptext", mv::Value(help), PropertyMap::SetOrAdd);
    // The field edits text, so a number in "value" is turned into a string here. The change of
    // type is allowed first, as the conversion relies on it. An empty help text leaves the map's
    // own entry as it was.
    properties.SetTypeChangeAllowed("value", true);
    properties.ConvertTo("value", mv::TypeString);
    ShowTextEditWithUnitPopup(properties, GetWindow(), PopupPosition(), PopupSize(), validator, TextEditPopupName);
}

// ---------------------------------------------------------------------------

wxGridCellEditor* GridCellStringPopupEditor::Clone() const { return new GridCellStringPopupEditor(GetGateway()); }

void GridCellStringPopupEditor::CreatePopup(PropertyMap& properties) {
    const int32_t maxLength = properties.GetLong("limit_hi", INT32_MAX);
    wxString help = properties.GetString("helptext");
    // INT32_MAX stands for no limit and adds no line to the help; a "limit_hi" of 20 limits the
    // field and adds the line with 20.
    m_validator.SetMaxLength(maxLength);
    if (maxLength != INT32_MAX)
        help << '\n' << libtext::EditMaxLen.GetText(wxString::Format("%ld", static_cast<long>(maxLength)));
    ShowTextPopup(properties, help, m_validator);
}

bool GridCellStringPopupEditor::IsValueChanged() const {
    // Compared as texts, so that a mere difference in type does not count as a change: a number 5
    // and the text "5" are equal here.
    return !IsCancelled() && GetPopupValue().ToString() != GetStartValue().ToString();
}

// ---------------------------------------------------------------------------

wxGridCellEditor* GridCellDoublePopupEditor::Clone() const { return new GridCellDoublePopupEditor(GetGateway()); }

void GridCellDoublePopupEditor::CreatePopup(PropertyMap& properties) {
    // The lowest double is -DBL_MAX; DBL_MIN is the smallest positive normal number and would shut
    // out zero and everything negative.
    LoadValidatorLimits(m_validator, properties, &PropertyMap::GetDouble, "limit_lo", "limit_hi", -DBL_MAX, DBL_MAX);
    const double lo = properties.GetDouble("limit_lo", -DBL_MAX);
    const double hi = properties.GetDouble("limit_hi", DBL_MAX);
    const double tolerable = properties.GetDouble("value_tolerable", lo);
    // Kept in members because IsValueChanged needs them after the popup has closed, when this map
    // is gone. The validator gets the same pair, so both judge by one tolerance.
    m_epsAbs = properties.GetDouble("epsilon_abs", DBL_MIN);
    m_epsRel = properties.GetDouble("epsilon_rel", DBL_EPSILON);
    m_validator.SetTolerance(m_epsRel, m_epsAbs);
    const wxString unit = FrameUnit(properties);
    wxString help = properties.GetString("helptext");
    AppendLine(help, BuildLimitsText(unit, lo, hi, tolerable, properties.GetLong("prec", -1)));
    ShowTextPopup(properties, help, m_validator);
}

bool GridCellDoublePopupEditor::IsValueChanged() const {
    if (IsCancelled())
        return false;
    double x = 0.0;
    // A text that gives no number is treated as unchanged, so it never replaces the cell's value.
    if (!ReadDouble(GetPopupValue(), x))
        return false;
    double reference = std::numeric_limits<double>::quiet_NaN();
    // A cell without a number (empty, unreadable or NaN) takes any number.
    if (!ReadDouble(GetStartValue(), reference) || std::isnan(reference))
        return !std::isnan(x);
    // NaN is equal to nothing, so it is handled before the comparison: NaN over a number is a
    // change, while NaN over NaN was answered above as none.
    if (std::isnan(x))
        return true;
    // Within the tolerance the cell keeps its old value: 1.0 typed again as "1.00" writes nothing.
    return !mv::IsNearlyEqual(x, reference, m_epsRel, m_epsAbs);
}

mv::Value GridCellDoublePopupEditor::GetEditedValue() const {
    double x = 0.0;
    // A text start value keeps the text as typed; a number takes the number
    // the validator read, also from a text the plain conversion refuses.
    if (GetStartValue().GetType() == mv::TypeString || !ReadDouble(GetPopupValue(), x))
        return GridCellPopupEditor::GetEditedValue();
    // Uses the number already read: "2,5" typed over a double arrives as 2.5 even where the plain
    // conversion expects a point.
    return ConvertToStartType(mv::Value(x));
}

// ---------------------------------------------------------------------------

wxGridCellEditor* GridCellLongPopupEditor::Clone() const { return new GridCellLongPopupEditor(GetGateway()); }

void GridCellLongPopupEditor::CreatePopup(PropertyMap& properties) {
    // The limits default to the whole signed 32-bit range when the cell names none.
    const wxString help = LoadIntegerLimits(m_validator, properties, &PropertyMap::GetLong, INT32_MIN, INT32_MAX);
    ShowTextPopup(properties, help, m_validator);
}

bool GridCellLongPopupEditor::IsValueChanged() const {
    return !IsCancelled() && GetPopupValue().GetLong(0) != GetStartValue().GetLong(0);
}

// ---------------------------------------------------------------------------

wxGridCellEditor* GridCellHexPopupEditor::Clone() const { return new GridCellHexPopupEditor(GetGateway()); }

void GridCellHexPopupEditor::CreatePopup(PropertyMap& properties) {
    // Unsigned limits for the unsigned validator: read as signed, the
    // defaults would make a range from 0x80000000 to 0x7FFFFFFF that holds
    // no value.
    const uint32_t lo = properties.GetULong("limit_lo", 0);
    // With no limits given the range is 0 to 0xFFFFFFFF, so each 32-bit number is allowed.
    const uint32_t hi = properties.GetULong("limit_hi", UINT32_MAX);
    m_validator.SetRange(lo, hi);
    const wxString unit = FrameUnit(properties);
    wxString help = properties.GetString("helptext");
    AppendLine(help, BuildLimitsText(lo, hi, lo, unit));
    // A number is shown in the digits the field takes, not in decimal.
    uint32_t number = 0;
    // The field reads its text as hex, so the decimal text of 255 would come back as 0x255, which
    // is 597. Text cells are left alone, as their text is already what the user edits.
    if (properties.GetType("value") != mv::TypeString && ReadNumber(properties.GetValue("value"), number)) {
        properties.SetTypeChangeAllowed("value", true);
        properties.Set("value", mv::Value(FormatHex(-1, uint64_t(number), wxString(), wxString())),
                       PropertyMap::SetOrAdd);
    }
    ShowTextPopup(properties, help, m_validator);
}

bool GridCellHexPopupEditor::ReadNumber(const mv::Value& value, uint32_t& number) const {
    if (value.GetType() == mv::TypeString)
        return m_validator.Parse(value.ToString(), number);
    // Only these two kinds are read as numbers; with any other the caller learns that there is
    // none.
    if (value.GetKind() != 1 && value.GetKind() != 2)
        return false;
    // Keeps the low 32 bits, so a signed cell holding -1 is read as 0xFFFFFFFF and compares equal
    // to that number typed in hex.
    number = static_cast<uint32_t>(value.GetInt64(0) & 0xFFFFFFFF);
    return true;
}

bool GridCellHexPopupEditor::IsValueChanged() const {
    if (IsCancelled())
        return false;
    uint32_t edited = 0;
    uint32_t start = 0;
    // The two failures mean different things: an unreadable entry leaves the cell alone, while an
    // unreadable start value, such as one from an empty cell, makes any readable entry a change.
    if (!ReadNumber(GetPopupValue(), edited))
        return false;
    if (!ReadNumber(GetStartValue(), start))
        return true;
    return edited != start;
}

mv::Value GridCellHexPopupEditor::GetEditedValue() const {
    uint32_t number = 0;
    // A text cell keeps the hex text as typed; anything else takes the
    // number the hex digits give, never a decimal reading of them.
    if (GetStartValue().GetType() == mv::TypeString || !ReadNumber(GetPopupValue(), number))
        return GridCellPopupEditor::GetEditedValue();
    // The digits "1F" typed over a long arrive as 31.
    return ConvertToStartType(mv::Value(number));
}

// ---------------------------------------------------------------------------

wxGridCellEditor* GridCellULongPopupEditor::Clone() const { return new GridCellULongPopupEditor(GetGateway()); }

void GridCellULongPopupEditor::CreatePopup(PropertyMap& properties) {
    // The limits are cast because the template takes its number type from the getter and from both
    // of them; a plain 0 would be an int and the call would not compile.
    const wxString help =
        LoadIntegerLimits(m_validator, properties, &PropertyMap::GetULong, uint32_t(0), uint32_t(UINT32_MAX));
    ShowTextPopup(properties, help, m_validator);
}

bool GridCellULongPopupEditor::IsValueChanged() const {
    // Read as unsigned, like the limits, to cover numbers above 0x7FFFFFFF.
    return !IsCancelled() && GetPopupValue().GetULong(0) != GetStartValue().GetULong(0);
}

// ---------------------------------------------------------------------------

bool GridCellChoicePopupEditor::IsAcceptedKey(wxKeyEvent& event) {
    // F4 types no character and the base class would refuse it, so it is accepted here. The flag
    // carries the wish for an open list over to CreatePopup, which runs later; any other key
    // clears it.
    if (event.GetKeyCode() == WXK_F4) {
        m_openListAtOnce = true;
        return true;
    }
    m_openListAtOnce = false;
    return GridCellPopupEditor::IsAcceptedKey(event);
}

wxGridCellEditor* GridCellChoicePopupEditor::Clone() const { return new GridCellChoicePopupEditor(GetGateway()); }

void GridCellChoicePopupEditor::CreatePopup(PropertyMap& properties) {
    properties.SetTypeChangeAllowed("value", true);
    // The choice popup works with a number, so the value is converted to long, not to text as in
    // the other editors here.
    properties.ConvertTo("value", mv::TypeLong);
    properties.Set("show_drop_down_list", m_openListAtOnce);
    // Used up by this popup: an edit started next by the mouse, with no key to clear the flag,
    // would otherwise open the list too.
    m_openListAtOnce = false;
    ChoicePopupWindow::Popup(properties, GetWindow(), PopupPosition(), PopupSize());
}

bool GridCellChoicePopupEditor::IsValueChanged() const {
    // Only the number of the choice is compared, so picking the same entry again writes nothing.
    return !IsCancelled() && GetPopupValue().GetLong(0) != GetStartValue().GetLong(0);
}

}  // namespace mvx
