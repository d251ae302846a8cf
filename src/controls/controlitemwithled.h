#pragma once

// A boolean parameter as a row: caption, a green lamp with the "!" of a
// modified value beside it, and, where the parameter allows, an on/off
// button and a manual-override check box.

#include "documents/commandids.h"
#include "shell/controlitem.h"

class awxLed;
class wxButton;
class wxStaticText;

namespace mvx {
class CheckBox;
}

class ControlItemWithLed : public ControlItem {
public:
    ControlItemWithLed(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                       const wxString& name = wxASCII_STR(wxPanelNameStr));

    // The lamp's state: 0 off, 1 on, 2 blinking.
    mv::Value GetValue() const override;
    void SetValue(const mv::Value& value) override;
    bool AcceptsFocus() const override;

    void UpdateFromDocument();

    awxLed* GetLed() const { return m_led; }
    wxButton* GetButton() const { return m_button; }
    mvx::CheckBox* GetCheckBox() const { return m_checkBox; }
    wxStaticText* GetCaptionControl() const { return m_captionControl; }
    wxStaticText* GetModifiedMarker() const { return m_modifiedMarker; }
    wxStaticText* GetNumberControl() const { return m_numberControl; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnDocumentEvent(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);

    wxString m_caption;
    wxStaticText* m_numberControl = nullptr;
    wxStaticText* m_captionControl = nullptr;
    wxStaticText* m_modifiedMarker = nullptr;
    mvx::CheckBox* m_checkBox = nullptr;
    awxLed* m_led = nullptr;
    wxButton* m_button = nullptr;
};
