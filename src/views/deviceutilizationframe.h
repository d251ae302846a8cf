#pragma once

// The device utilisation view as a frame of its own: the utilisation panel
// under a one-item menu.

#include "shell/inverterdocviewframe.h"

class DeviceUtilizationPanel;
class InverterView;
class wxPanel;

class DeviceUtilizationFrame : public InverterDocViewFrame {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 550;

    DeviceUtilizationFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_FRAME_STYLE, const wxString& name = L"frame");
    ~DeviceUtilizationFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    void SetDocument(wxDocument* document) override;
    DeviceUtilizationPanel* GetUtilizationPanel() const { return m_utilizationPanel; }

private:
    void CreateMenuBar();
    void CreateContent();
    void ApplyStoredGeometry();
    void OnExit(wxCommandEvent& event);

    wxPanel* m_contentPanel = nullptr;
    DeviceUtilizationPanel* m_utilizationPanel = nullptr;

    wxDECLARE_ABSTRACT_CLASS(DeviceUtilizationFrame);
};
