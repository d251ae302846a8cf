#pragma once

// Chooses the working access level (2 User to 5 Developer). The level
// changes only through OK; the opener compares it afterwards.

#include "documents/commandids.h"

#include <wx/dialog.h>

class wxComboBox;

class AccessLevelDialog : public wxDialog {
public:
    AccessLevelDialog(wxWindow* parent, const wxString& title, const wxString& name);

    wxComboBox* GetLevelBox() const { return m_levels; }
    // "Access Level", the first part of the opener's title.
    static wxString NameText();

private:
    void CreateControls();
    void FillLevels();
    void OnOk(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    wxComboBox* m_levels = nullptr;
};
