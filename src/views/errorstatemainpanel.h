#pragma once

// The error state view in the main window's centre: the error state panel
// under a bold title, with its history always shown.

#include "shell/mainpanelwithgradient.h"

class ErrorStatePanel;
class wxSizerItem;

class ErrorStateMainPanel : public MainPanelWithGradient {
public:
    ErrorStateMainPanel() = default;
    ErrorStateMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");

    static MainPanel* Make(InverterDocument* document, wxWindow* parent, const wxString& name);

    void RequestValues() override;
    void SetDocument(InverterDocument* document) override;

    ErrorStatePanel* GetErrorPanel() const { return m_errorPanel; }
    // The margins give way in a small centre.
    bool Layout() override;
    // What the error panel needs to show its lists' messages whole, for
    // which the main window's side panes give way.
    int GetContentWidth() const override;
    // The message column takes what it is given: the side bar's values are
    // not hidden for it.
    bool NeedsContentWidth() const override { return false; }

private:
    ErrorStatePanel* m_errorPanel = nullptr;
    wxWindow* m_title = nullptr;
    wxSizerItem* m_topAir = nullptr;
    wxSizerItem* m_bottomAir = nullptr;
    wxSizerItem* m_titleItem = nullptr;
    wxSizerItem* m_contentItem = nullptr;
    int m_toldContentWidth = 0;

    wxDECLARE_DYNAMIC_CLASS(ErrorStateMainPanel);
};
