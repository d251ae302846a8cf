#pragma once

// The control view in the main window's centre: a title line and the
// groups of the control frame, with the button that hands control back to
// the drive.

#include "shell/mainpanelwithcontrolitems.h"

class ControlMainPanel : public MainPanelWithControlItems {
public:
    ControlMainPanel() = default;
    ControlMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name);

private:
    void OnResetManualControl(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(ControlMainPanel);
};

MainPanel* MakeControlMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name);
