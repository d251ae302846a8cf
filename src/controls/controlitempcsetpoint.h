#pragma once

// The PC setpoint control: the override box with which the PC takes
// control of the drive, the caption, a value field and a slider with a
// dead band around its centre. Every setpoint goes through the document,
// which sends it to the drive as a percentage of the upper limit while the
// PC has control.

#include "controls/setpointitembase.h"

class ControlItemPCSetpoint : public SetpointItemBase {
public:
    ControlItemPCSetpoint() = default;
    ControlItemPCSetpoint(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                          wxWindowID id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0, const wxString& name = wxASCII_STR(wxPanelNameStr));

    mv::Value GetValue() const override { return mv::Value(static_cast<int32_t>(0)); }
    static pccontrol::WriteErrorBox& GetErrorBox();

protected:
    pccontrol::WriteErrorBox& ErrorBox() const override { return GetErrorBox(); }

private:
    wxDECLARE_DYNAMIC_CLASS(ControlItemPCSetpoint);
};
