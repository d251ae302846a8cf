#pragma once

// The device utilisation view in the main window's centre: the utilisation
// panel under a bold title.

#include "shell/mainpanelwithgradient.h"

class DeviceUtilizationPanel;
class wxBoxSizer;
class wxSizerItem;
class wxWindow;

class DeviceUtilizationMainPanel : public MainPanelWithGradient {
public:
    DeviceUtilizationMainPanel() = default;
    DeviceUtilizationMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");

    static MainPanel* Make(InverterDocument* document, wxWindow* parent, const wxString& name);

    // The utilisation panel requests its own values.
    void RequestValues() override {}
    void SetDocument(InverterDocument* document) override;
    DeviceUtilizationPanel* GetUtilizationPanel() const { return m_utilizationPanel; }
    bool Layout() override;

private:
    void CreateContent();

    wxBoxSizer* m_panelSizer = nullptr;
    wxWindow* m_title = nullptr;
    // The air right of the title.
    wxSizerItem* m_titleAir = nullptr;
    DeviceUtilizationPanel* m_utilizationPanel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(DeviceUtilizationMainPanel);
};
