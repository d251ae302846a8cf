#pragma once

// The multi-pump view as a frame of its own: the multi-pump panel under a
// menu bar and above a status bar with the connection and drive state.

#include "documents/commandids.h"
#include "shell/manualsmenu.h"
#include "views/viewframeparts.h"

class InverterView;
class MultiPumpPanel;

class MultiPumpFrame : public PanelViewFrame<MultiPumpPanel> {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 200;

    MultiPumpFrame(InverterDocument* document, wxView* view, wxWindow* parent, const wxString& title,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE, const wxString& name = L"frame");
    ~MultiPumpFrame() override;

    static InverterDocViewFrame* Make(InverterDocument* document, InverterView* view, wxWindow* parent,
                                      const wxString& title, const wxString& name);

    MultiPumpPanel* GetMultiPumpPanel() const { return m_panel; }
    const wxArrayString& GetManualFiles() const { return m_manuals.GetFiles(); }

private:
    void CreateBars();
    void OnActivity(wxCommandEvent& event);

    ManualsMenu m_manuals;

    wxDECLARE_ABSTRACT_CLASS(MultiPumpFrame);
};
