#pragma once

// The error state view as a frame of its own: the error state panel under
// a menu with the "History" switch, a tool bar with the refresh control and
// a status bar with the drive state. It remembers whether the history was
// shown.

#include "documents/commandids.h"
#include "shell/manualsmenu.h"
#include "views/viewframeparts.h"

class ErrorStatePanel;
class InverterView;

class ErrorStateFrame : public PanelViewFrame<ErrorStatePanel> {
public:
    ErrorStateFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    const wxString& name = L"frame");
    ~ErrorStateFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    ErrorStatePanel* GetErrorPanel() const { return m_panel; }
    bool IsHistoryAllowed() const { return m_historyAllowed; }
    bool IsHistoryShown() const { return m_historyShown; }

private:
    void BuildStatusBarAndMenus();
    void BuildToolBar();
    void Restore();
    void FitSizeHints();
    void OnSize(wxSizeEvent& event);
    void OnHistory(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnActivity(wxCommandEvent& event);

    ManualsMenu m_manuals;
    bool m_historyAllowed = false;
    bool m_historyShown = true;

    wxDECLARE_ABSTRACT_CLASS(ErrorStateFrame);
};
