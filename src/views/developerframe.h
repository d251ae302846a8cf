#pragma once

// The developer window as a frame of its own: the developer panel under a
// one-item menu.

#include "shell/inverterdocviewframe.h"

class DeveloperPanel;
class InverterView;
class wxPanel;

class DeveloperFrame : public InverterDocViewFrame {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 550;

    DeveloperFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                   const wxString& name = L"frame");
    ~DeveloperFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    void SetDocument(wxDocument* document) override;
    DeveloperPanel* GetDeveloperPanel() const { return m_developerPanel; }

private:
    void CreateMenuBar();
    void CreateContent();
    void ApplyStoredGeometry();
    void OnExit(wxCommandEvent& event);

    wxPanel* m_contentPanel = nullptr;
    DeveloperPanel* m_developerPanel = nullptr;

    wxDECLARE_ABSTRACT_CLASS(DeveloperFrame);
};
