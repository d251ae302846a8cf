#pragma once

// A caption and a text or picture button that writes true to its
// parameter's "value" with a device write on every click. For the reset
// parameter of manual control the document turns that into the reset.

#include "documents/commandids.h"
#include "shell/controlitem.h"

class wxButton;
class wxStaticText;

class ControlItemPushButton : public ControlItem {
public:
    ControlItemPushButton() = default;
    ControlItemPushButton(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                          wxWindowID id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0, const wxString& name = wxASCII_STR(wxPanelNameStr));

    mv::Value GetValue() const override { return mv::Value(); }

    wxButton* GetButton() const { return m_button; }
    wxStaticText* GetCaptionControl() const { return m_captionControl; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnButtonClicked(wxCommandEvent& event);

    wxButton* m_button = nullptr;
    wxString m_caption;
    wxStaticText* m_leftSpacerText = nullptr;
    wxStaticText* m_captionControl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ControlItemPushButton);
    wxDECLARE_EVENT_TABLE();
};
