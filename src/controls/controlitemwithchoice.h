#pragma once

// A parameter with a value table as a row: number, caption and a choice
// field that writes the chosen entry back to the document.

#include "controls/itemsupport.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

class wxStaticText;

namespace mvx {
class ChoiceCtrl;
}

class ControlItemWithChoice : public ControlItem {
public:
    ControlItemWithChoice(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                          wxWindowID id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                          long style = 0, const wxString& name = wxASCII_STR(wxPanelNameStr));

    // The field's selection as a double; the invalid value without field.
    mv::Value GetValue() const override;
    void SetValue(const mv::Value& value) override;

    void UpdateFromDocument();

    mvx::ChoiceCtrl* GetField() const { return m_field; }
    wxStaticText* GetCaptionControl() const { return m_captionControl; }
    wxStaticText* GetNumberControl() const { return m_numberControl; }
    const itemsupport::DataSetMarker& GetDataSetMarker() const { return m_dataSet; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnDocumentEvent(wxCommandEvent& event);
    void OnFieldCommit(wxCommandEvent& event);

    mvx::ChoiceCtrl* m_field = nullptr;
    wxString m_caption;
    wxStaticText* m_numberControl = nullptr;
    wxStaticText* m_captionControl = nullptr;
    itemsupport::DataSetMarker m_dataSet;
    wxString m_property;
};
