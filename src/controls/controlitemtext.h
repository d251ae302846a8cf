#pragma once

// A caption on a control panel: a fixed text (or a text reference of the
// catalogue), or, written "parameter:<id>[:<property>]", the live text of
// one parameter property. Its size follows its text; a change of the text
// keeps the item's anchor point where it was.

#include "documents/commandids.h"
#include "shell/controlitem.h"

namespace mvx {
class TransparentStaticText;
}

class ControlItemText : public ControlItem {
public:
    ControlItemText(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = wxASCII_STR(wxPanelNameStr));

    bool AcceptsFocus() const override { return false; }
    bool HasValue() const override { return false; }
    void SetZoom(double zoom, int originX, int originY) override;

    void UpdateText();

    mvx::TransparentStaticText* GetTextControl() const { return m_text; }
    int GetBasePointSize() const { return m_basePointSize; }
    uint32_t GetShownParameterId() const { return m_parameterId; }
    const wxString& GetPropertyName() const { return m_property; }

private:
    void OnDocumentEvent(wxCommandEvent& event);

    mvx::TransparentStaticText* m_text = nullptr;
    int m_basePointSize = 0;
    uint32_t m_parameterId = 0;
    wxString m_property = L"value";
    double m_zoom = 1.0;
    int32_t m_fontSize = 0;
};
