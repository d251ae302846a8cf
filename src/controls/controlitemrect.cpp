/*
 * Finishes the clickable base for a "Rect" item: when the base was not built, the constructor
 * leaves before the item is marked valid.
 */
#include "controls/controlitemrect.h"

ControlItemRect::ControlItemRect(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent,
                                 wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                 const wxString& name)
    : ControlItemClickable(attributes, document, parent, id, pos, size, style | wxTRANSPARENT_WINDOW, name, L"Rect") {
    if (!IsBuilt())
        return;
    Layout();
    SetValid();
}
