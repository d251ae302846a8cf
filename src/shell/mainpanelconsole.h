#pragma once

// The "Batch Log" pane: the lines of the program's console log, error
// lines in red, following the log as it grows.

#include "shell/mainpanelwithgradient.h"

class wxListCtrl;

class MainPanelConsole : public MainPanelWithGradient {
public:
    MainPanelConsole() = default;
    MainPanelConsole(wxWindow* parent, const wxString& name);
    ~MainPanelConsole() override;

    void RequestValues() override {}
    void FillList();
    wxListCtrl* GetList() const { return m_list; }

private:
    void AppendRows(size_t from);
    void OnLogLines(wxCommandEvent& event);

    wxListCtrl* m_list = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MainPanelConsole);
    wxDECLARE_EVENT_TABLE();
};
