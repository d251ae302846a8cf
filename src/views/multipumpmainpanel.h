#pragma once

// The multi-pump view in the main window's centre: the multi-pump panel
// under a bold title.

#include "shell/mainpanelwithgradient.h"

class MultiPumpPanel;
class wxBoxSizer;

class MultiPumpMainPanel : public MainPanelWithGradient {
public:
    MultiPumpMainPanel() = default;
    MultiPumpMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name = L"panel");

    static MainPanel* Make(InverterDocument* document, wxWindow* parent, const wxString& name);

    // The multi-pump panel polls by its own timer.
    void RequestValues() override {}
    void SetDocument(InverterDocument* document) override;
    MultiPumpPanel* GetMultiPumpPanel() const { return m_multiPumpPanel; }

private:
    void CreateContent();

    wxBoxSizer* m_panelSizer = nullptr;
    MultiPumpPanel* m_multiPumpPanel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MultiPumpMainPanel);
};
