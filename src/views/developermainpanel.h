#pragma once

// The developer window in the main window's centre: the developer panel
// under a bold title.

#include "shell/mainpanelwithgradient.h"

class DeveloperPanel;
class wxBoxSizer;

class DeveloperMainPanel : public MainPanelWithGradient {
public:
    DeveloperMainPanel() = default;
    DeveloperMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");

    static MainPanel* Make(InverterDocument* document, wxWindow* parent, const wxString& name);

    // The developer panel asks for no polled values.
    void RequestValues() override {}
    void SetDocument(InverterDocument* document) override;
    DeveloperPanel* GetDeveloperPanel() const { return m_developerPanel; }

private:
    void CreateContent();

    wxBoxSizer* m_panelSizer = nullptr;
    DeveloperPanel* m_developerPanel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(DeveloperMainPanel);
};
