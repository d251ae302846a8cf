#pragma once

// The error state view as a frame of its own: the error state panel under
// a menu with the "History" switch, a tool bar with the refresh control and
// a status bar with the drive state. It remembers whether the history was
// shown.

#include "documents/commandids.h"
#include "shell/inverterdocviewframe.h"
#include "shell/manualsmenu.h"

class ErrorStatePanel;
class InverterView;
class wxPanel;
class wxTextCtrl;

class ErrorStateFrame : public InverterDocViewFrame {
public:
    ErrorStateFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxString& name = L"frame");
    ~ErrorStateFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    void SetDocument(wxDocument* document) override;
    void OnViewActivated() override;

    ErrorStatePanel* GetErrorPanel() const { return m_errorPanel; }
    bool IsHistoryAllowed() const { return m_historyAllowed; }
    bool IsHistoryShown() const { return m_historyShown; }

private:
    void BuildStatusBarAndMenus();
    void BuildToolBar();
    void Restore();
    void FitSizeHints();
    void ShowDriveState();
    void OnExit(wxCommandEvent& event);
    void OnHistory(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnDriveState(wxCommandEvent& event);
    void OnActivity(wxCommandEvent& event);
    void OnManual(wxCommandEvent& event);

    ManualsMenu m_manuals;
    wxPanel* m_panel = nullptr;
    ErrorStatePanel* m_errorPanel = nullptr;
    wxTextCtrl* m_stateField = nullptr;
    bool m_historyAllowed = false;
    bool m_historyShown = true;

    wxDECLARE_ABSTRACT_CLASS(ErrorStateFrame);
};
