/*
 * Shows the text of one selected entry and leaves the choosing to a popup. The property list holds
 * the state: UpdateText turns the selection into m_shownText, which painting, measuring and
 * copying then use. Keys and double clicks lead to OpenPopup, which hands the whole list to
 * ChoicePopupWindow; the answer comes back as an OK or cancel event, and OnPopupOK stores it
 * through SetSelection before it posts the outcome to the parent. The window has to be created
 * before Init runs, because UpdateText measures text in it.
 */
#include "gui/choicectrl.h"

#include "core/valuetable.h"
#include "files/mvxcsvstring.h"
#include "gui/choicepopupwindow.h"
#include "gui/drawutils.h"
#include "gui/guiutils.h"
#include "gui/keycodes.h"
#include "gui/windowhelpers.h"

#include <wx/dcclient.h>

#include <algorithm>

wxDEFINE_EVENT(mvxEVT_CHOICECTRL_EDIT_START, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_CHOICECTRL_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_CHOICECTRL_ENTER, wxCommandEvent);
wxDEFINE_EVENT(mvxEVT_CHOICECTRL_CANCEL, wxCommandEvent);

namespace mvx {

const char ChoiceCtrlNameStr[] = "mvxChoiceCtrl";

namespace {

// Ctrl+C as the toolkit reports it in a character event.
constexpr int kCtrlC = 3;

// Splitting and joining use the same separator and quote, so that an entry containing a comma
// survives the round trip that AddChoice makes.
wxArrayString SplitChoices(const PropertyMap& properties) {
    wxArrayString entries;
    CsvString::Split(properties.GetString("choice_list"), entries, ",", DefaultCsvQuote());
    return entries;
}

wxString JoinChoices(const wxArrayString& entries) {
    wxString line;
    CsvString::Join(line, entries, ",", DefaultCsvQuote());
    return line;
}

}  // namespace

// Registered with wxControl as its base: a lookup by class name sees the
// toolkit's control, not the helper base that only shares code.
wxIMPLEMENT_DYNAMIC_CLASS(ChoiceCtrl, wxControl);

// The table chains to PopupEditCtrl, unlike the class registration above, so events not listed
// here still reach the helper base's handlers.
wxBEGIN_EVENT_TABLE(ChoiceCtrl, PopupEditCtrl)
    EVT_CHAR(ChoiceCtrl::OnChar)
    EVT_PAINT(ChoiceCtrl::OnPaint)
    EVT_POPUP_CANCEL(wxID_ANY, ChoiceCtrl::OnPopupCancel)
    EVT_POPUP_OK(wxID_ANY, ChoiceCtrl::OnPopupOK)
wxEND_EVENT_TABLE()

ChoiceCtrl::ChoiceCtrl(wxWindow* parent) {
    wxControl::Create(parent, ChoiceCtrlDefaultId, wxDefaultPosition, wxDefaultSize,
                      wxWANTS_CHARS | wxTE_PROCESS_ENTER, wxDefaultValidator, ChoiceCtrlNameStr);
    Init();
}

ChoiceCtrl::ChoiceCtrl(const wxArrayString& choices, wxWindow* parent, const wxSize& size) {
    wxControl::Create(parent, ChoiceCtrlListId, wxDefaultPosition, size, 0, wxDefaultValidator, ChoiceCtrlNameStr);
    Init();
    SetChoices(choices);
}

ChoiceCtrl::ChoiceCtrl(const PropertyMap& properties, wxWindow* parent, wxWindowID id)
    : m_properties(properties) {
    wxControl::Create(parent, id, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, ChoiceCtrlNameStr);
    Init();
}

void ChoiceCtrl::Init() {
    SetBackgroundColour(*wxWHITE);
    SetForegroundColour(*wxBLACK);
    UpdateText();
}

bool ChoiceCtrl::SetProperties(const PropertyMap& properties, PropertyMap::SetMode mode) {
    const bool ok = m_properties.SetAll(properties, mode);
    InvalidateBestSize();
    Refresh();
    return ok;
}

int ChoiceCtrl::GetSelection() const { return m_properties.GetLong("value", 0); }

bool ChoiceCtrl::SetSelection(int value) {
    bool changed = false;
    if (value != GetSelection() && m_properties.Set("value", mv::Value(static_cast<int32_t>(value)))) {
        Refresh();
        changed = true;
    }
    // Runs for an unchanged selection too: the entries may have changed since the text was last
    // built, as after SetProperties or AddChoice.
    UpdateText();
    return changed;
}

void ChoiceCtrl::AddChoice(const wxString& choice) {
    wxArrayString entries = SplitChoices(m_properties);
    entries.Add(choice);
    m_properties.Set("choice_list", mv::Value(JoinChoices(entries)), PropertyMap::SetOrAdd);
    InvalidateBestSize();
}

void ChoiceCtrl::SetChoices(const wxArrayString& choices) {
    m_properties.Set("choice_list", mv::Value(JoinChoices(choices)), PropertyMap::SetOrAdd);
    // The old index may lie past the end of the new list, so the selection starts again at the
    // first entry.
    m_properties.Set("value", mv::Value(int32_t(0)));
    InvalidateBestSize();
    UpdateText();
    Refresh();
}

void ChoiceCtrl::ClearChoices() { m_properties.Set("choice_list", mv::Value(wxString()), PropertyMap::SetOrAdd); }

bool ChoiceCtrl::SetBackgroundColour(const wxColour& colour) {
    m_background = colour;
    Refresh();
    return wxControl::SetBackgroundColour(colour);
}

wxSize ChoiceCtrl::DoGetBestSize() const {
    // At least 100 pixels, and wide enough for every entry between the
    // 3-pixel insets the text is drawn in ("1: Asynchronous motor" was cut).
    int widest = GetTextExtent(m_shownText).x;
    // The entries of a value table are not measured; in that mode the text shown now sets the
    // width. Without a window border, a widest text of 120 pixels gives 120 + 6 + 0 + 2 = 128, and
    // one of 60 gives the floor of 100.
    if (!m_properties.Has("value_table"))
        for (const wxString& entry : SplitChoices(m_properties))
            widest = std::max(widest, GetTextExtent(entry).x);
    // 2 pixels around the text and 8 for the frame.
    return wxSize(std::max(100, widest + 6 + GetWindowBorderSize().x + 2), GetTextExtent("MMMMMM").y + 10);
}

wxSize ChoiceCtrl::GetMinSize() const {
    wxSize min = PopupEditCtrl::GetMinSize();
    // An unset minimum width stays unset. With a best width of 128, a layout's minimum of 80 grows
    // to 128 and one of 200 is kept.
    if (min.x != wxDefaultCoord)
        min.x = std::max(min.x, DoGetBestSize().x);  // GetBestSize asks GetMinSize
    return min;
}

void ChoiceCtrl::UpdateText() {
    InvalidateBestSize();
    m_shownText = ShownTextOf(GetSelection());
    // A live value whose text is wider than the field shows it whole once
    // the windows around have laid out again: asked once for each new
    // widest text, so that a field a page holds narrower by design does not
    // lay its window out at every refresh.
    const int best = DoGetBestSize().x;
    // A width of 0 means that the field has not been laid out yet. In a field 100 pixels wide, a
    // best width of 128 asks once; later texts needing 128 or less stay quiet, and one needing 140
    // asks again.
    if (GetSize().x > 0 && best > GetSize().x && best > m_widthAskedFor) {
        m_widthAskedFor = best;
        RelayoutAroundLater();
    }
}

wxString ChoiceCtrl::ShownTextOf(int selection) const {
    if (m_properties.Has("value_table")) {
        const mv::ValueTable table(m_properties.GetString("value_table"));
        return table.GetEntryText(selection, m_properties.GetString("value_table_generate_template"));
    }
    const wxArrayString entries = SplitChoices(m_properties);
    // The cast turns a negative selection into a very large number, so one comparison covers both
    // ends: -1 and an index past the last entry give an empty text.
    return static_cast<unsigned>(selection) < entries.size() ? entries[static_cast<size_t>(selection)] : wxString();
}

void ChoiceCtrl::SendCommandEvent(wxEventType type) {
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(type, GetId());
    event.SetInt(GetSelection());
    event.SetEventObject(this);
    // The event is queued and the parent handles it later, but the selection was read above and
    // travels with it. State that the event should report must therefore be stored before this
    // call.
    wxPostEvent(parent, event);
}

void ChoiceCtrl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawContents(dc);
}

void ChoiceCtrl::DrawContents(wxDC& dc) {
    // The caller's device context gets its settings back, since DrawContents may be given any
    // context and not just that of the paint handler.
    const int state = SaveDCState(dc);
    const bool enabled = IsEnabled();
    const wxRect client(GetClientAreaOrigin(), GetClientSize());

    dc.SetBrush(wxBrush(enabled ? m_background : GetDisabledBackground()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(client);

    dc.SetFont(GetFont());
    dc.SetTextForeground(enabled ? GetForegroundColour() : GetDisabledText());
    dc.SetTextBackground(enabled ? GetBackgroundColour() : GetDisabledBackground());
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);

    wxRect text = client;
    DeflateRect(text, 3, 0, 3, 0);
    // Keeps a text wider than the field out of the 3-pixel insets at the left and right.
    dc.SetClippingRegion(text);
    dc.DrawLabel(m_shownText, wxNullBitmap, text, m_textAlignment, -1);
    dc.DestroyClippingRegion();

    RestoreDCState(dc, state);
    if (HasFocusFrame())
        DrawFocusRect(dc, client);
}

void ChoiceCtrl::OnChar(wxKeyEvent& event) {
    if (!IsEnabled()) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode() & 0xFFFF;
    // Copying works in a read-only field as well. There is no return here: the code matches no
    // case below, so the key goes on to the typed-character test.
    if (code == kCtrlC)
        SetClipboardText(m_shownText);
    switch (code) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // A read-only field does not report Enter, but the key still navigates.
        if (!IsReadOnly())
            SendCommandEvent(mvxEVT_CHOICECTRL_ENTER);
        NavigateOnKey(this, event);
        return;
    case WXK_TAB:
    case WXK_UP:
    case WXK_DOWN:
        NavigateOnKey(this, event);
        return;
    case WXK_F2:
        OpenPopup(false, wxString());
        return;
    case WXK_F4:
        OpenPopup(true, wxString());
        return;
    default:
        break;
    }
    // The typed character both opens the popup and becomes its start key, so that typing "b" can
    // preselect the first entry beginning with that letter.
    if (IsTypedCharacter(event))
        OpenPopup(false, wxString(static_cast<wxChar>(event.GetUnicodeKey())));
    else
        event.Skip();
}

bool ChoiceCtrl::OpenPopup(bool showDropDownList, const wxString& startKey) {
    if (IsReadOnly())
        return false;
    BeginPopupEdit();
    // This key and the start key stay in m_properties after the popup has closed, so each opening
    // sets them anew. Without the Remove below, F2 would preselect by the letter typed at an
    // earlier opening.
    m_properties.Set("show_drop_down_list", mv::Value(showDropDownList), PropertyMap::SetOrAdd);
    if (!startKey.empty())
        m_properties.Set("choice_start_key", mv::Value(startKey), PropertyMap::SetOrAdd);
    else
        m_properties.Remove("choice_start_key");
    SendCommandEvent(mvxEVT_CHOICECTRL_EDIT_START);
    const wxPoint pos = ClientToScreen(GetClientAreaOrigin());
    // The popup places its list at this point and in this size, so the list covers the field.
    ChoicePopupWindow::Popup(m_properties, this, pos, GetClientSize());
    return true;
}

void ChoiceCtrl::OnPopupCancel(PopupWindowCancelEvent&) {
    Refresh();
    SendCommandEvent(mvxEVT_CHOICECTRL_CANCEL);
}

void ChoiceCtrl::OnPopupOK(PopupWindowOKEvent& event) {
    // The selection is stored first because SendCommandEvent reads it back. With 2 selected,
    // confirming 3 posts CHANGED carrying 3, while confirming 2 again posts ENTER.
    const bool changed = SetSelection(event.GetValue().GetLong(0));
    Refresh();
    SendCommandEvent(changed ? mvxEVT_CHOICECTRL_CHANGED : mvxEVT_CHOICECTRL_ENTER);
    NavigateAfterPopup(event);
}

}  // namespace mvx
