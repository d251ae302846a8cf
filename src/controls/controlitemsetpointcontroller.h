#pragma once

// The setpoint controller control: the setpoint parts of the PC setpoint
// (override box, caption, value field, slider) and latching start and
// stop buttons that start and stop the drive's setpoint controller. The
// document sends the setpoint while the controller runs under PC control
// and 0 % otherwise.

#include "controls/setpointitembase.h"
#include "documents/commandids.h"

class wxToggleButton;

class ControlItemSetpointController : public SetpointItemBase {
public:
    ControlItemSetpointController() = default;
    ControlItemSetpointController(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                  wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                                  const wxSize& size = wxDefaultSize, long style = 0,
                                  const wxString& name = wxASCII_STR(wxPanelNameStr));

    mv::Value GetValue() const override;
    void UpdateFromDocument() override;

    wxToggleButton* GetStartButton() const { return m_startButton; }
    wxToggleButton* GetStopButton() const { return m_stopButton; }
    static pccontrol::WriteErrorBox& GetErrorBox();

protected:
    pccontrol::WriteErrorBox& ErrorBox() const override { return GetErrorBox(); }
    bool OverrideGoesToDrive(bool take) const override;
    bool ClearStoredRequest() override;

private:
    void OnStartClicked(wxCommandEvent& event);
    void OnStopClicked(wxCommandEvent& event);
    void WriteRun(bool on);

    wxToggleButton* m_startButton = nullptr;
    wxToggleButton* m_stopButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ControlItemSetpointController);
    wxDECLARE_EVENT_TABLE();
};
