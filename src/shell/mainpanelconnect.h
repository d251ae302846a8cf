#pragma once

// The pane shown while a drive is being connected: a title and the port or
// address being tried, centred in a scrolled container.

#include "shell/mainpanel.h"

class wxScrolledWindow;

class MainPanelConnect : public MainPanel {
public:
    MainPanelConnect() = default;
    MainPanelConnect(InverterDocument* document, wxWindow* parent, const wxString& name);
    ~MainPanelConnect() override;

    void RequestValues() override {}
    wxWindow* GetWindow() override;
    bool Destroy() override;
    wxWindow* CreateTitleText(const wxString& text);
    // The message line for the document: port or IP address and device name.
    static wxString MakeMessage(InverterDocument* document);

private:
    wxScrolledWindow* m_container = nullptr;

    wxDECLARE_DYNAMIC_CLASS(MainPanelConnect);
};
