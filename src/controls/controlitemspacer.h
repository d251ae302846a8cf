#pragma once

// Empty room in a row of items, in the grey of the side bar.

#include "shell/controlitem.h"

class ControlItemSpacer : public ControlItem {
public:
    ControlItemSpacer(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = wxASCII_STR(wxPanelNameStr));

    bool AcceptsFocus() const override { return false; }
    bool HasValue() const override { return false; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(100, 30); }
};
