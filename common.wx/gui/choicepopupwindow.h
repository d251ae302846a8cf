#pragma once

// The popup in which a choice control or a choice cell of a grid picks one
// entry: a drop-down list over the owner, OK and Cancel buttons and an
// optional help text. It ends with the chosen value as a long: the entry's
// position in list mode, the entry's number in value-table mode.
//
// Settings: "value" (read as long), "value_table" with
// "value_table_generate_template", "limit_lo" and "limit_hi" (value-table
// mode), else "choice_list" (one CSV line) with "choice_start_key",
// "show_drop_down_list" (bool) and "helptext".
//
// The list is a read-only combo box: on GTK it is the form whose native
// drop-down can be opened from code and reports opening and closing. That
// drop-down takes a pointer grab, which deactivates the popup; the popup
// stays open through it. GTK gives a drop-down up when that grab fails
// (another program holds the pointer): a list asked for at opening is
// asked for again until it drops, a key goes to the closed list or the
// popup ends.

#include "core/valuetable.h"
#include "gui/popupwindow.h"

#include <wx/timer.h>

class PropertyMap;
class wxComboBox;
class wxSizer;

namespace mvx {

extern const char ChoicePopupWindowNameStr[];  // "mvxChoicePopupWindowNameStr"

enum ChoicePopupIds : int {
    ChoicePopupOkButtonId = 6001,
    ChoicePopupCancelButtonId = 6002,
    ChoicePopupListId = 6003,
};

class ChoicePopupWindow : public PopupWindow {
public:
    ChoicePopupWindow() = default;
    // pos: the screen point of the list's top-left corner; size: the list's.
    ChoicePopupWindow(const PropertyMap& properties, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                      const wxSize& size, long style = wxBORDER_NONE,
                      const wxString& name = ChoicePopupWindowNameStr);

    // Creates and shows a popup whose closing events go to the parent. The
    // popup ends itself; the caller keeps no pointer past its closing event.
    static ChoicePopupWindow* Popup(const PropertyMap& properties, wxWindow* parent, const wxPoint& pos,
                                    const wxSize& size);
    static ChoicePopupWindow* PopupWithSink(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                                            const wxPoint& pos, const wxSize& size, long style,
                                            const wxString& name, wxEvtHandler* sink);

    void MoveTo(const wxPoint& anchor) override;
    // Selects the first entry that starts with the typed character (case
    // matters).
    void HandleStartKey(wxKeyEvent& event) override;
    void Relayout();
    // Ends with the selected entry's value.
    void AcceptSelection(int closingKey);

    wxComboBox* GetList() const { return m_list; }
    bool IsValueTableMode() const { return m_valueTableMode; }
    bool IsListDropped() const { return m_dropped; }
    // The size of the marks on the buttons: 16 or 10 pixels.
    int GetMarkSize() const { return m_markSize; }

private:
    // The value a selection stands for; the current value when nothing is
    // selected, so that confirming never invents a change.
    int32_t SelectedValue() const;
    void DropDown();
    void OnDropRetry(wxTimerEvent& event);

    void OnOK(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnListKeyDown(wxKeyEvent& event);

    wxComboBox* m_list = nullptr;
    wxSizer* m_mainSizer = nullptr;
    mv::ValueTable m_valueTable;
    bool m_valueTableMode = false;
    bool m_listMode = false;  // the entries come from "choice_list"
    bool m_showDropDown = false;
    bool m_dropWanted = false;  // asked for and not yet dropped
    wxTimer m_dropRetry;
    bool m_dropped = false;
    bool m_grabPending = false;  // the drop-down's deactivation has not come yet
    int32_t m_currentValue = 0;
    int m_markSize = 0;
    wxPoint m_anchor;

    wxDECLARE_DYNAMIC_CLASS(ChoicePopupWindow);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
