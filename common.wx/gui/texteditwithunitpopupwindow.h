#pragma once

// The one-line editor that the value controls and grid editors open over
// themselves: a text field with the unit beside it, OK and Cancel buttons,
// a red error line and an optional help text. It never ends with OK while
// the field's validator rejects the text.
//
// Settings: "value" (start text), "unit" (already framed by blanks),
// "selectall" (bool), "helptext" (only when the key exists).

#include "gui/popupwindow.h"

#include <wx/validate.h>

class PropertyMap;
class wxBoxSizer;
class wxStaticText;
class wxTextCtrl;

namespace mvx {

enum TextEditPopupIds : int {
    PopupOkButtonId = 6001,
    PopupCancelButtonId = 6002,
    PopupEditFieldId = 6003,
    PopupUnitLabelId = 6004,
};

class TextEditWithUnitPopupWindow : public PopupWindow {
public:
    TextEditWithUnitPopupWindow() = default;
    // pos: screen point where the text field's top-left corner goes; size:
    // the owner's client size. The field gets a clone of the validator.
    TextEditWithUnitPopupWindow(const PropertyMap& properties, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator,
                                const wxString& name = PopupWindowNameStr);
    ~TextEditWithUnitPopupWindow() override;

    void MoveTo(const wxPoint& anchor) override;
    // F2 selects the whole text; a character replaces it.
    void HandleStartKey(wxKeyEvent& event) override;

    wxTextCtrl* GetTextField() const { return m_text; }
    bool IsErrorShown() const { return m_errorShown; }
    wxString GetErrorMessage() const;

private:
    // Validates the field's text and shows or hides the error line.
    bool CheckValue();
    void Confirm(int closingKey);
    void Relayout();
    void KeepSelection();
    void RestoreSelection();
    // Once after the field took the focus.
    void PutSelectionBack();

    void OnKeyDown(wxKeyEvent& event);
    void OnFieldKillFocus(wxFocusEvent& event);
    void OnFieldSetFocus(wxFocusEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    void OnShow(wxShowEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxTextCtrl* m_text = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxStaticText* m_errorLabel = nullptr;
    wxBoxSizer* m_mainSizer = nullptr;
    wxBoxSizer* m_errorRow = nullptr;
    wxRect m_textArea;
    wxPoint m_anchor;
    bool m_errorShown = false;
    long m_selectionFrom = 0;
    long m_selectionTo = 0;
    // The field took the focus, and GTK may have selected its whole text.
    bool m_selectionPending = false;

    wxDECLARE_DYNAMIC_CLASS(TextEditWithUnitPopupWindow);
    wxDECLARE_EVENT_TABLE();
};

// Shows the editor with style wxBORDER_NONE; the closing events go to the
// parent. The popup ends itself; the caller keeps no pointer past its
// closing event.
TextEditWithUnitPopupWindow* ShowTextEditWithUnitPopup(const PropertyMap& properties, wxWindow* parent,
                                                       const wxPoint& pos, const wxSize& size,
                                                       const wxValidator& validator, const wxString& name);
// The same with its own id and style, the closing events going to sink.
TextEditWithUnitPopupWindow* ShowTextEditWithUnitPopupWithSink(const PropertyMap& properties, wxWindow* parent,
                                                               wxWindowID id, const wxPoint& pos, const wxSize& size,
                                                               long style, const wxValidator& validator,
                                                               const wxString& name, wxEvtHandler* sink);

}  // namespace mvx
