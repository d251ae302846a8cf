#pragma once

// The multi-pump view as a frame of its own: the multi-pump panel under a
// menu bar and above a status bar with the connection and drive state.

#include "documents/commandids.h"
#include "shell/inverterdocviewframe.h"
#include "shell/manualsmenu.h"

class InverterView;
class MultiPumpPanel;
class wxPanel;
class wxTextCtrl;

class MultiPumpFrame : public InverterDocViewFrame {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    MultiPumpFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE, const wxString& name = L"frame");
    ~MultiPumpFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    void SetDocument(wxDocument* document) override;
    void OnViewActivated() override;
    MultiPumpPanel* GetMultiPumpPanel() const { return m_multiPumpPanel; }
    const wxArrayString& GetManualFiles() const { return m_manuals.GetFiles(); }

private:
    void CreateBars();
    void CreateContent();
    void ApplyStoredGeometry();
    void ShowDriveState();
    void OnExit(wxCommandEvent& event);
    void OnDriveStateChanged(wxCommandEvent& event);
    void OnActivity(wxCommandEvent& event);
    void OnManual(wxCommandEvent& event);

    ManualsMenu m_manuals;
    wxPanel* m_contentPanel = nullptr;
    MultiPumpPanel* m_multiPumpPanel = nullptr;
    wxTextCtrl* m_stateField = nullptr;

    wxDECLARE_ABSTRACT_CLASS(MultiPumpFrame);
};
