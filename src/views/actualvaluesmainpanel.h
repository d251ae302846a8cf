#pragma once

// The actual values in the main window's centre: a title line and the
// same columns as the actual values frame, the drive's actual values in
// columns of at most 500. Its values are requested by the main window.

#include "shell/mainpanelwithcontrolitems.h"

class ActualValuesMainPanel : public MainPanelWithControlItems {
public:
    ActualValuesMainPanel() = default;
    ActualValuesMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name);

    bool HasValueItems() const override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(ActualValuesMainPanel);
};

MainPanel* MakeActualValuesMainPanel(InverterDocument* document, wxWindow* parent, const wxString& name);
