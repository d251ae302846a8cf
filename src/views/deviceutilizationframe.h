/*
 * Declares a frame that leaves panel and menu handling to the PanelViewFrame template and adds its
 * own size, a factory and typed access to the panel.
 */
#pragma once

// The device utilisation view as a frame of its own: the utilisation panel
// under a one-item menu.

#include "views/viewframeparts.h"

class DeviceUtilizationPanel;
class InverterView;

class DeviceUtilizationFrame : public PanelViewFrame<DeviceUtilizationPanel> {
public:
    // Width and height go to BuildWithFileMenu as the window's size, 800 by 550.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 550;

    DeviceUtilizationFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_FRAME_STYLE, const wxString& name = L"frame");
    ~DeviceUtilizationFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    // m_panel comes from the base template, which is instantiated with DeviceUtilizationPanel.
    DeviceUtilizationPanel* GetUtilizationPanel() const { return m_panel; }

private:
    wxDECLARE_ABSTRACT_CLASS(DeviceUtilizationFrame);
};
