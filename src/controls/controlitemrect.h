#pragma once

// A frame on a control panel, clickable when it has a "command".

#include "controls/controlitemclickable.h"

class ControlItemRect : public ControlItemClickable {
public:
    ControlItemRect(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    const wxString& name = wxASCII_STR(wxPanelNameStr));
};
