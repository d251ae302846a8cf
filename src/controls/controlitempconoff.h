#pragma once

// The PC on/off control: an override box with which the PC takes control
// of the drive, and latching start and stop buttons for the drive's remote
// on/off request. The item writes only through the document, which turns
// the writes into the drive's remote on/off command.

#include "controls/pccontrolparts.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

class wxStaticText;
class wxToggleButton;

namespace mvx {
class CheckBox;
}

class ControlItemPCOnOff : public ControlItem {
public:
    ControlItemPCOnOff() = default;
    ControlItemPCOnOff(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxASCII_STR(wxPanelNameStr));

    mv::Value GetValue() const override;
    void SetValue(const mv::Value&) override {}
    void RequestValue() override {}

    void UpdateFromDocument();

    mvx::CheckBox* GetOverrideBox() const { return m_overrideBox; }
    wxToggleButton* GetStartButton() const { return m_startButton; }
    wxToggleButton* GetStopButton() const { return m_stopButton; }
    wxStaticText* GetCaptionControl() const { return m_captionControl; }
    static pccontrol::WriteErrorBox& GetErrorBox();

protected:
    wxSize DoGetBestSize() const override;

private:
    void ShowWriteError(int32_t code);
    void OnParameterChanged(wxCommandEvent& event);
    void OnWriteReply(wxCommandEvent& event);
    void OnOverrideClicked(wxCommandEvent& event);
    void OnStartClicked(wxCommandEvent& event);
    void OnStopClicked(wxCommandEvent& event);
    void WriteRun(bool on);

    wxString m_caption;
    wxStaticText* m_captionControl = nullptr;
    mvx::CheckBox* m_overrideBox = nullptr;
    wxToggleButton* m_startButton = nullptr;
    wxToggleButton* m_stopButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ControlItemPCOnOff);
    wxDECLARE_EVENT_TABLE();
};
