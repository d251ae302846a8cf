/*
 * Builds a small window with a combo box, two mark buttons and an optional help text, and ends it
 * with one value. The constructor turns the settings into entries in one of three ways, and
 * SelectedValue later uses the same mode flags to turn the selected position back into a value.
 * Enter, Tab and the OK button lead to AcceptSelection; Escape, Alt+F4 and the cross lead to
 * Cancel. Opening the native list is a separate path: OnActivate makes the first attempt, a timer
 * repeats it, and the flags m_dropWanted, m_dropped and m_grabPending keep it apart from a real
 * loss of activation.
 */
#include "gui/choicepopupwindow.h"

#include "core/propertymap.h"
#include "files/mvxcsvstring.h"
#include "gui/popupmarks.h"
#include "gui/textwrapper.h"
#include "gui/windowhelpers.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <climits>

namespace mvx {

const char ChoicePopupWindowNameStr[] = "mvxChoicePopupWindowNameStr";

namespace {

// Above this list height the buttons get the larger marks.
constexpr int kSmallMarksUpTo = 22;

// How often a drop-down that GTK gave up is asked for again.
constexpr int kDropRetryMs = 100;

// The key styles ask for Enter and Tab to be delivered to the list, where OnListKeyDown closes the
// popup with them.
constexpr long kListStyle =
    wxCB_READONLY | wxBORDER_NONE | wxWANTS_CHARS | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB;

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ChoicePopupWindow, PopupWindow);

wxBEGIN_EVENT_TABLE(ChoicePopupWindow, PopupWindow)
    EVT_BUTTON(ChoicePopupOkButtonId, ChoicePopupWindow::OnOK)
    EVT_BUTTON(ChoicePopupCancelButtonId, ChoicePopupWindow::OnCancelButton)
    EVT_SHOW(ChoicePopupWindow::OnShow)
    EVT_ACTIVATE(ChoicePopupWindow::OnActivate)
    EVT_PAINT(ChoicePopupWindow::OnPaint)
wxEND_EVENT_TABLE()

ChoicePopupWindow::ChoicePopupWindow(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                                     const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : PopupWindow(parent, id, pos, style, name), m_anchor(pos) {
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));

    const mv::Value value(properties.GetValue("value"));
    // Kept as the answer for the case that nothing valid is selected; see SelectedValue.
    m_currentValue = value.GetLong(0);

    wxArrayString entries;
    int preselected = 0;
    if (properties.Has("value_table")) {
        m_valueTable.Parse(properties.GetString("value_table"));
        m_valueTable.RemoveOutside(properties.GetLong("limit_lo", INT32_MIN), properties.GetLong("limit_hi", INT32_MAX));
        // The current value is offered even outside the limits, so that
        // confirming it unchanged is always possible.
        m_valueTable.AddEntry(m_currentValue, wxString());
        m_valueTable.GetEntryTexts(entries, properties.GetString("value_table_generate_template"));
        m_valueTableMode = true;
        // Looked up last, because removing and adding entries can shift positions. Adding the
        // current value before the limits were applied could have it removed again.
        preselected = static_cast<int>(m_valueTable.IndexOf(m_currentValue));
    } else if (properties.Has("choice_list")) {
        m_listMode = true;
        CsvString::Split(properties.GetString("choice_list"), entries, ",", DefaultCsvQuote());
        preselected = m_currentValue;
        // Both sides are compared in upper case and the first match wins over the current value:
        // with "Off,On,Auto" and the key "o", entry 0 is preselected even if the value is 1.
        // Without a match the current value stays preselected.
        const wxString startKey = properties.GetString("choice_start_key").Upper();
        if (!startKey.empty())
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].Upper().StartsWith(startKey)) {
                    preselected = static_cast<int>(i);
                    break;
                }
    } else {
        // With neither a table nor a list, the value itself is the single entry, and position 0
        // preselects it.
        entries.Add(value.ToString());
    }

    m_list = new wxComboBox(this, ChoicePopupListId, wxString(), wxDefaultPosition, size, entries, kListStyle,
                            wxDefaultValidator, "choice");
    const int h = m_list->GetSize().y;
    // The combo box's actual height decides: 22 pixels still give marks of 10, 23 give 16. The
    // buttons take the same height as the list.
    m_markSize = h > kSmallMarksUpTo ? 16 : 10;
    auto* ok = new PopupMarkButton(this, ChoicePopupOkButtonId, MakePopupTick(m_markSize), h);
    auto* cancel = new PopupMarkButton(this, ChoicePopupCancelButtonId, MakePopupCross(m_markSize), h);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_list, 0, wxLEFT, 1);
    row->AddSpacer(5);
    row->Add(ok, 0, 0, 0);
    row->Add(cancel, 0, 0, 0);

    m_list->Bind(wxEVT_KEY_DOWN, &ChoicePopupWindow::OnListKeyDown, this);
    // This event is the proof that the list did open. It ends the retries and announces the
    // deactivation that the list's grab is about to cause, which OnActivate has to let pass.
    m_list->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) {
        m_dropped = true;
        m_grabPending = true;
        m_dropWanted = false;
        m_dropRetry.Stop();
    });
    m_list->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { m_dropped = false; });

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->AddSpacer(5);
    main->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    const wxString help = properties.GetString("helptext");
    if (!help.empty())
        main->Add(CreateWrappedTextSizer(this, help), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    main->AddSpacer(5);

    // A value outside the list, such as 7 with three entries, selects nothing; confirming then
    // returns the 7 unchanged.
    if (preselected >= 0 && static_cast<size_t>(preselected) < entries.size())
        m_list->SetSelection(preselected);
    m_showDropDown = properties.GetBool("show_drop_down_list", false);
    // SetOwner gives the timer its id, so it has to come before the Bind that asks for that id.
    m_dropRetry.SetOwner(this);
    Bind(wxEVT_TIMER, &ChoicePopupWindow::OnDropRetry, this, m_dropRetry.GetId());

    m_mainSizer = main;
    SetSizer(main, true);
    Relayout();
}

ChoicePopupWindow* ChoicePopupWindow::Popup(const PropertyMap& properties, wxWindow* parent, const wxPoint& pos,
                                            const wxSize& size) {
    auto* popup = new ChoicePopupWindow(properties, parent, wxID_ANY, pos, size, wxBORDER_NONE,
                                        ChoicePopupWindowNameStr);
    popup->Show();
    return popup;
}

ChoicePopupWindow* ChoicePopupWindow::PopupWithSink(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                                                    const wxPoint& pos, const wxSize& size, long style,
                                                    const wxString& name, wxEvtHandler* sink) {
    auto* popup = new ChoicePopupWindow(properties, parent, id, pos, size, style, name);
    // Set before Show, so that the sink is in place before the window can produce a closing event.
    popup->SetEventSink(sink);
    popup->Show();
    return popup;
}

void ChoicePopupWindow::MoveTo(const wxPoint& anchor) {
    m_anchor = anchor;
    Relayout();
}

void ChoicePopupWindow::Relayout() {
    if (m_mainSizer) {
        m_mainSizer->Fit(this);
        Layout();
    }
    // The window is moved so that the list, not the frame, lands on the anchor. The list lies 5 +
    // 1 pixels from the left and 5 from the top, so for an anchor at (100, 50) the window goes to
    // (94, 45).
    if (m_list) {
        // From the positions wx keeps: the native origin of a window that
        // is not mapped yet is not known.
        const wxPoint list = GetPosition() + GetClientAreaOrigin() + m_list->GetPosition();
        if (list != m_anchor)
            Move(GetPosition() + (m_anchor - list));
    }
    // Comes after the move to the anchor, so near a screen edge staying visible wins over covering
    // the owner exactly.
    if (IsShown())
        KeepInsideDisplay(this, GetParent());
}

void ChoicePopupWindow::HandleStartKey(wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    if (!m_list || c == WXK_NONE)
        return;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        if (m_list->GetString(i).StartsWith(wxString(c))) {
            m_list->SetSelection(static_cast<int>(i));
            return;
        }
}

int32_t ChoicePopupWindow::SelectedValue() const {
    const int selection = m_list ? m_list->GetSelection() : 0;
    // With table values 1, 4 and 9, position 1 stands for 4; in list mode the same position is
    // itself the value 1.
    if (m_valueTableMode)
        return selection >= 0 && static_cast<size_t>(selection) < m_valueTable.GetCount()
                   ? m_valueTable.GetValue(static_cast<size_t>(selection))
                   : m_currentValue;
    // The one entry without a list stands for the current value.
    if (!m_listMode)
        return m_currentValue;
    return selection >= 0 ? selection : m_currentValue;
}

void ChoicePopupWindow::AcceptSelection(int closingKey) { Accept(mv::Value(SelectedValue()), closingKey); }

void ChoicePopupWindow::DropDown() {
    // The timer also calls this, so the popup may meanwhile be hidden or closing, or the list may
    // already be open.
    if (!m_dropWanted || m_dropped || !m_list || !IsShown() || IsBeingDeleted())
        return;
    m_list->Popup();
    // m_dropped is set by the drop-down event; if it is still false after the call, the list did
    // not open and another attempt is scheduled.
    if (!m_dropped)
        m_dropRetry.StartOnce(kDropRetryMs);
}

void ChoicePopupWindow::OnDropRetry(wxTimerEvent&) { DropDown(); }

void ChoicePopupWindow::OnOK(wxCommandEvent&) {
    if (m_list)
        m_list->SetFocus();
    AcceptSelection(PopupClosedByEnter);
}

void ChoicePopupWindow::OnCancelButton(wxCommandEvent&) { Cancel(); }

void ChoicePopupWindow::OnShow(wxShowEvent& event) {
    // The list needs the keyboard focus for its key handler to see Enter, Tab and Escape.
    if (event.IsShown() && m_list)
        m_list->SetFocus();
    event.Skip();
}

void ChoicePopupWindow::OnActivate(wxActivateEvent& event) {
    if (!event.GetActive()) {
        // The drop-down's grab takes the activation once; that is no reason
        // to cancel. Not skipped, so the base popup does not see it.
        if (m_dropped || m_grabPending) {
            // Uses up the one expected deactivation. The flag matters when the list has already
            // closed by the time that event arrives, since m_dropped is false by then.
            m_grabPending = false;
            return;
        }
    } else if (!m_dropped) {
        // Active again with the list closed, so no grab is outstanding: the next deactivation
        // counts as a real one and reaches the base class.
        m_grabPending = false;
    }
    event.Skip();
    // The native list opens only over a mapped, focused window: the first
    // activation after showing is the moment. Dropped while GTK still
    // handles that focus change, the drop-down has an event it starts from
    // (dropped from an idle call, GTK warns that it has none).
    if (event.GetActive() && m_showDropDown) {
        // Cleared so that later activations do not open the list again; m_dropWanted carries the
        // request through the retries.
        m_showDropDown = false;
        m_dropWanted = true;
        DropDown();
    }
}

void ChoicePopupWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Popup creates the window without a border, so this one-pixel rectangle is its visible frame.
    dc.SetPen(wxPen(GetForegroundColour(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
}

void ChoicePopupWindow::OnListKeyDown(wxKeyEvent& event) {
    // The user goes on with the closed list: it no longer drops by itself.
    m_dropWanted = false;
    m_dropRetry.Stop();
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE || (code == WXK_F4 && event.AltDown())) {
        Cancel();
        event.Skip();
    } else if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        AcceptSelection(PopupClosedByEnter);
        event.Skip();
    } else if (code == WXK_TAB) {
        // Not skipped, unlike the other keys, so that the toolkit does not act on Tab as well; the
        // direction travels in the closing key.
        AcceptSelection(event.ShiftDown() ? PopupClosedByShiftTab : PopupClosedByTab);
    } else {
        event.Skip();
    }
}

}  // namespace mvx
