#pragma once

// The placeholder that holds the attributes (its "valueid" above all) of
// an id no item kind fits. It takes no room and never becomes valid.

#include "shell/controlitem.h"

class ControlItemDummy : public ControlItem {
public:
    ControlItemDummy(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& /*size*/ = wxDefaultSize, long style = 0,
                     const wxString& name = wxASCII_STR(wxPanelNameStr))
        : ControlItem(attributes, document, parent, id, pos, wxSize(0, 0), style, name) {}

    bool AcceptsFocus() const override { return false; }
    bool IsKnownType() const override { return false; }
    bool HasValue() const override { return false; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(0, 0); }
};
