/*
 * Builds an item without child windows: the grey is set before the placement check, and a failed
 * check leaves before the item is laid out and marked valid.
 */
#include "controls/controlitemspacer.h"

#include "controls/itemsupport.h"

ControlItemSpacer::ControlItemSpacer(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                     wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name)
    : ControlItem(attributes, document, parent, id, pos, size, style, name) {
    SetBackgroundColour(wxColour(220, 223, 229));
    if (!itemsupport::CheckPlacement(*this, L"Spacer"))
        return;
    Layout();
    SetValid();
}
