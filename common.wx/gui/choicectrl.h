#pragma once

// A flat, read-only field that shows the current entry of a list of
// choices and changes it only through the choice popup. Its state is a
// property list: "value" (the selection: an index into "choice_list", or a
// number of "value_table" when that is present), "choice_list" (one CSV
// line), "value_table", "value_table_generate_template"; any further keys
// ("limit_lo", "limit_hi", "helptext") pass to the popup. It posts to its
// parent, with its id and the selection as the integer:
//   mvxEVT_CHOICECTRL_EDIT_START  the popup is about to open
//   mvxEVT_CHOICECTRL_CHANGED     confirmed with another selection
//   mvxEVT_CHOICECTRL_ENTER       Enter on the control, or confirmed unchanged
//   mvxEVT_CHOICECTRL_CANCEL      the popup was cancelled

#include "core/propertymap.h"
#include "gui/popupeditctrl.h"

#include <wx/arrstr.h>

class wxDC;

wxDECLARE_EVENT(mvxEVT_CHOICECTRL_EDIT_START, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_CHOICECTRL_CHANGED, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_CHOICECTRL_ENTER, wxCommandEvent);
wxDECLARE_EVENT(mvxEVT_CHOICECTRL_CANCEL, wxCommandEvent);

namespace mvx {

extern const char ChoiceCtrlNameStr[];  // "mvxChoiceCtrl"

enum ChoiceCtrlIds : int {
    ChoiceCtrlDefaultId = 6051,  // made from a parent alone
    ChoiceCtrlListId = 6061,     // made from a list of entries
};

class ChoiceCtrl : public PopupEditCtrl {
public:
    ChoiceCtrl() = default;
    // Style wxWANTS_CHARS | wxTE_PROCESS_ENTER, no settings.
    explicit ChoiceCtrl(wxWindow* parent);
    ChoiceCtrl(const wxArrayString& choices, wxWindow* parent, const wxSize& size);
    ChoiceCtrl(const PropertyMap& properties, wxWindow* parent, wxWindowID id);

    // Merges the settings; the shown text follows at the next SetSelection
    // or SetChoices.
    virtual bool SetProperties(const PropertyMap& properties, PropertyMap::SetMode mode);
    const PropertyMap& GetProperties() const { return m_properties; }

    int GetSelection() const;
    // True when the selection changed.
    bool SetSelection(int value);
    void AddChoice(const wxString& choice);
    void SetChoices(const wxArrayString& choices);
    void ClearChoices();
    bool SetBackgroundColour(const wxColour& colour) override;
    // A fixed minimum width of a layout gives way to the widest entry.
    wxSize GetMinSize() const override;

    // False when read-only.
    bool OpenPopup(bool showDropDownList, const wxString& startKey);
    void UpdateText();
    const wxString& GetShownText() const { return m_shownText; }
    void SendCommandEvent(wxEventType type);
    // What the paint handler draws, into any device context.
    void DrawContents(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;
    void OpenPopupOnDoubleClick() override { OpenPopup(true, wxString()); }

private:
    void Init();
    wxString ShownTextOf(int selection) const;

    void OnChar(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnPopupCancel(PopupWindowCancelEvent& event);
    void OnPopupOK(PopupWindowOKEvent& event);

    PropertyMap m_properties;
    wxString m_shownText;
    // The widest best width a relayout was asked for.
    int m_widthAskedFor = 0;
    wxColour m_background = wxColour(255, 255, 255);
    int m_textAlignment = wxALIGN_CENTER_VERTICAL;

    wxDECLARE_DYNAMIC_CLASS(ChoiceCtrl);
    wxDECLARE_EVENT_TABLE();
};

}  // namespace mvx
