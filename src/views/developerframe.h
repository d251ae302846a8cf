#pragma once

// The developer window as a frame of its own: the developer panel under a
// one-item menu.

#include "views/viewframeparts.h"

class DeveloperPanel;
class InverterView;

class DeveloperFrame : public PanelViewFrame<DeveloperPanel> {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 550;

    DeveloperFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                   const wxString& name = L"frame");
    ~DeveloperFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    DeveloperPanel* GetDeveloperPanel() const { return m_panel; }

private:
    wxDECLARE_ABSTRACT_CLASS(DeveloperFrame);
};
