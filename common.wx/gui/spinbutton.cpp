/*
 * Makes the toolkit's spin button creatable by class name or, with its window, in one constructor
 * call.
 */
#include "gui/spinbutton.h"

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(SpinButton, wxSpinButton);

SpinButton::SpinButton(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize& size, long style,
                       const wxString& name) {
    wxSpinButton::Create(parent, id, wxDefaultPosition, size, style, name);
}

}  // namespace mvx
