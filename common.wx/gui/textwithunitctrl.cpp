#include "gui/textwithunitctrl.h"

#include "core/valuetext.h"
#include "gui/drawutils.h"
#include "gui/guiutils.h"
#include "gui/texteditwithunitpopupwindow.h"
#include "gui/windowhelpers.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>

#include <algorithm>

wxDEFINE_EVENT(mvxEVT_VALUECTRL_EDIT_START, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_VALUECTRL_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_VALUECTRL_ENTER, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_VALUECTRL_CANCEL, wxCommandEvent);

namespace mvx {

const char TextEditPopupName[] = "mvxTextEditWithUnitPopupWindow";

namespace {
// Ctrl+C and Ctrl+V as the toolkit reports them in a character event.
constexpr int kCtrlC = 3;
constexpr int kCtrlV = 22;
// The narrowest field, and the room beside its text for the frame's inner
// padding.
constexpr int kMinimumWidth = 100;
constexpr int kTextMargin = 6;

}  // namespace

template <class Measure>
wxSize TextWithUnitCtrl::Measured(MeasuredText& kept, const wxString& text, const wxFont& font, Measure measure) {
    if (!kept.font.IsOk() || kept.text != text || kept.font != font)
        kept = {text, font, measure()};
    return kept.size;
}

// Registered with wxControl as its base: a lookup by class name sees the
// toolkit's control, not the helper base that only shares code.
wxIMPLEMENT_DYNAMIC_CLASS(TextWithUnitCtrl, wxControl);

wxBEGIN_EVENT_TABLE(TextWithUnitCtrl, PopupEditCtrl)
    EVT_CHAR(TextWithUnitCtrl::OnChar)
    EVT_PAINT(TextWithUnitCtrl::OnPaint)
    EVT_POPUP_CANCEL(wxID_ANY, TextWithUnitCtrl::OnPopupCancel)
    EVT_POPUP_OK(wxID_ANY, TextWithUnitCtrl::OnPopupOK)
wxEND_EVENT_TABLE()

TextWithUnitCtrl::TextWithUnitCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& unit,
                                   const PropertyMap& properties, const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : m_properties(properties) {
    if (style & wxTE_PROCESS_ENTER)
        style |= wxWANTS_CHARS;
    wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, name);
    SetLabel(value);
    SetUnit(unit);
    SetBackgroundColour(*wxWHITE);
    SetForegroundColour(*wxBLACK);
    if (wxWindow* top = GetTopLevelParent(parent)) {
        m_unitFont = top->GetFont();
        SetFont(top->GetFont());
    } else {
        m_unitFont = GetFont();
    }
}

void TextWithUnitCtrl::SetLabel(const wxString& label) {
    // Live values are set again on every refresh, mostly unchanged: the same
    // text needs no measuring, no new tip and no repaint.
    if (label == GetLabel())
        return;
    wxControl::SetLabel(label);
    InvalidateBestSize();
    GrowToText();
    UpdateToolTip();
    Refresh();
}

void TextWithUnitCtrl::SetUnit(const wxString& unit) {
    if (unit == m_unit)
        return;
    m_unit = unit;
    m_unitDisplay = unit.empty() ? wxString(" ") : FormatUnit(unit, " ", " ");
    GrowToText();
    UpdateToolTip();
    Refresh();
}

int TextWithUnitCtrl::TextWidth() const {
    const wxString label = GetLabel();
    const wxFont font = GetFont();
    const int value = Measured(m_valueWidth, label, font, [&] { return GetTextExtent(label); }).x;
    const wxFont& unitFont = m_unitFont.IsOk() ? m_unitFont : font;
    const int unit = Measured(m_unitWidth, m_unitDisplay, unitFont, [&] {
                         wxSize size;
                         GetTextExtent(m_unitDisplay, &size.x, &size.y, nullptr, nullptr, &unitFont);
                         return size;
                     }).x;
    return value + unit;
}

// The field only ever grows: a live value that gets one digit shorter and
// longer again must not make the window around it jump.
void TextWithUnitCtrl::GrowToText() {
    const int need = TextWidth() + GetWindowBorderSize().x + kTextMargin;
    if (need <= m_widestText)
        return;
    m_widestText = need;
    InvalidateBestSize();
    if (need > GetSize().x)
        RelayoutAroundLater();
}

wxSize TextWithUnitCtrl::GetMinSize() const {
    // A fixed minimum width of the layout must not cut the value the field
    // has shown.
    wxSize min = PopupEditCtrl::GetMinSize();
    if (min.x != wxDefaultCoord)
        min.x = std::max(min.x, m_widestText);
    return min;
}

void TextWithUnitCtrl::SetLabelAndUnit(const wxString& label, const wxString& unit) {
    SetLabel(label);
    SetUnit(unit);
}

bool TextWithUnitCtrl::SetBackgroundColour(const wxColour& colour) {
    m_background = colour;
    m_unitBackground = colour;
    return wxControl::SetBackgroundColour(colour);
}

bool TextWithUnitCtrl::SetFont(const wxFont& font) {
    // Set again with every refresh of a live value: the same font needs no
    // measuring.
    const bool changed = PopupEditCtrl::SetFont(font);
    if (changed)
        GrowToText();
    return changed;
}

void TextWithUnitCtrl::SetUnitFont(const wxFont& font) {
    m_unitFont = font;
    GrowToText();
    Refresh();
}

void TextWithUnitCtrl::SetUnitTextColour(const wxColour& colour) {
    m_unitText = colour;
    Refresh();
}

bool TextWithUnitCtrl::SetProperties(const PropertyMap& properties, PropertyMap::SetMode mode) {
    return m_properties.SetAll(properties, mode);
}

bool TextWithUnitCtrl::SetProperty(const PropertyKey& name, const mv::Value& value, PropertyMap::SetMode mode) {
    return m_properties.Set(name, value, mode);
}

TextValidator& TextWithUnitCtrl::GetTextValidator() { return m_validator; }

wxString TextWithUnitCtrl::GetHelpText() const { return m_properties.GetString("helptext"); }

wxString TextWithUnitCtrl::GetEditText() const { return GetLabel(); }

bool TextWithUnitCtrl::SetValueFromText(const wxString& text) {
    if (text == GetLabel())
        return false;
    SetLabel(text);
    return true;
}

wxSize TextWithUnitCtrl::DoGetBestSize() const {
    return wxSize(std::max(kMinimumWidth, m_widestText), GetTextExtent("MMMMMM").y + 10);
}

void TextWithUnitCtrl::UpdateToolTip() {
    // Value and unit as one text in the control's font, from the value's
    // measure and the unit's, which the field's growing has just taken.
    const wxString full = GetLabel() + m_unitDisplay;
    const wxFont font = GetFont();
    const int width =
        Measured(m_valueWidth, GetLabel(), font, [&] { return mvx::GetTextExtent(this, GetLabel()); }).x +
        Measured(m_unitInValueFont, m_unitDisplay, font, [&] { return mvx::GetTextExtent(this, m_unitDisplay); }).x;
    if (GetSize().x * 90 / 100 < width) {
        if (GetToolTipText() != full)
            SetToolTip(full);
    } else if (GetToolTip()) {
        UnsetToolTip();
    }
}

void TextWithUnitCtrl::Post(wxEventType type) {
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent event(type, GetId());
        wxPostEvent(parent, event);
    }
}

void TextWithUnitCtrl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawContents(dc);
}

void TextWithUnitCtrl::DrawContents(wxDC& dc) {
    const int state = SaveDCState(dc);
    const wxSize client = GetClientSize();
    const wxPoint origin = GetClientAreaOrigin();
    const bool enabled = IsEnabled();

    dc.SetBrush(wxBrush(enabled ? m_background : GetDisabledBackground()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(origin.x, origin.y, client.x, client.y);

    const wxString label = GetLabel();
    const wxFont font = GetFont();
    dc.SetFont(font);
    const int h1 = Measured(m_drawnSpace, " ", font, [&] { return dc.GetTextExtent(" "); }).y;
    const int w1 = dc.GetTextExtent(label).x;
    dc.SetFont(m_unitFont);
    const int h2 = Measured(m_drawnUnitSpace, " ", m_unitFont, [&] { return dc.GetTextExtent(" "); }).y;
    const int w2 = Measured(m_drawnUnit, m_unitDisplay, m_unitFont, [&] { return dc.GetTextExtent(m_unitDisplay); }).x;
    const int hmax = std::max(h1, h2);
    const int top = (client.y - hmax) / 2;
    const int left = std::max(0, client.x - w1 - w2);

    m_unitX = left + w1;
    m_clientHeight = client.y;
    m_originX = origin.x;
    m_originY = origin.y;

    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextForeground(enabled ? m_unitText : GetDisabledText());
    dc.SetTextBackground(enabled ? m_unitBackground : GetDisabledBackground());
    dc.DrawText(m_unitDisplay, left + w1, top + hmax - h2);

    dc.SetFont(GetFont());
    dc.SetTextForeground(enabled ? GetForegroundColour() : GetDisabledText());
    dc.SetTextBackground(enabled ? GetBackgroundColour() : GetDisabledBackground());
    dc.DrawText(label, left, top + hmax - h1);

    RestoreDCState(dc, state);
    if (HasFocusFrame())
        DrawFocusRect(dc, wxRect(origin, client));
}

void TextWithUnitCtrl::OnChar(wxKeyEvent& event) {
    if (!IsEnabled()) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    switch (code) {
    case kCtrlC:
        SetClipboardText(GetLabel());
        event.Skip();
        return;
    case kCtrlV: {
        const wxString text = GetClipboardText();
        if (text.empty())
            event.Skip();
        else
            OpenPopup(text, false);
        return;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!IsReadOnly())
            Post(mvxEVT_VALUECTRL_ENTER);
        NavigateOnKey(this, event);
        return;
    case WXK_TAB:
    case WXK_UP:
    case WXK_DOWN:
        NavigateOnKey(this, event);
        return;
    case WXK_F2:
        OpenPopup(GetEditText(), true);
        return;
    default:
        break;
    }
    if (code < WXK_SPACE || code == WXK_DELETE || code >= 300) {
        event.Skip();
        return;
    }
    const wxChar c = event.GetUnicodeKey() != WXK_NONE ? event.GetUnicodeKey() : static_cast<wxChar>(code);
    if (GetTextValidator().IsCharAllowed(c))
        OpenPopup(wxString(c), false);
    // A refused character is dropped without a sound: nothing is open yet.
}

bool TextWithUnitCtrl::OpenPopup(const wxString& startText, bool selectAll) {
    if (IsReadOnly())
        return false;
    BeginPopupEdit();
    Post(mvxEVT_VALUECTRL_EDIT_START);
    PropertyMap properties;
    properties.Set("value", mv::Value(startText), PropertyMap::SetOrAdd);
    properties.Set("unit", mv::Value(m_unitDisplay), PropertyMap::SetOrAdd);
    const wxString help = GetHelpText();
    if (!help.empty())
        properties.Set("helptext", mv::Value(help), PropertyMap::SetOrAdd);
    properties.Set("selectall", mv::Value(selectAll), PropertyMap::SetOrAdd);
    m_popupStartText = startText;
    const wxPoint pos = ClientToScreen(wxPoint(m_originX, m_originY));
    ShowTextEditWithUnitPopup(properties, this, pos, GetClientSize(), GetTextValidator(), TextEditPopupName);
    return true;
}

void TextWithUnitCtrl::OnPopupCancel(PopupWindowCancelEvent&) {
    Refresh();
    Post(mvxEVT_VALUECTRL_CANCEL);
}

void TextWithUnitCtrl::OnPopupOK(PopupWindowOKEvent& event) {
    const bool changed = SetValueFromText(event.GetValue().ToString());
    Refresh();
    Post(changed ? mvxEVT_VALUECTRL_CHANGED : mvxEVT_VALUECTRL_ENTER);
    NavigateAfterPopup(event);
}

}  // namespace mvx
