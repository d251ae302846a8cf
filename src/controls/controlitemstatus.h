#pragma once

// The drive's state (parameter 0x70058) as text and colour in a read-only
// field, whatever "paramobjid" the control-panel file gives.

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "shell/controlitem.h"

class wxTextCtrl;

class ControlItemStatus : public ControlItem {
public:
    ControlItemStatus(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxASCII_STR(wxPanelNameStr));

    void SetZoom(double zoom, int originX, int originY) override;
    void UpdateStatus();

    wxTextCtrl* GetStatusControl() const { return m_status; }
    int GetBasePointSize() const { return m_basePointSize; }

private:
    void OnDocumentEvent(wxCommandEvent& event);

    wxTextCtrl* m_status = nullptr;
    int m_basePointSize = 0;
    int m_unscaledWidth = 0;
    int m_unscaledHeight = 0;
    int32_t m_fontSize = 0;
};
