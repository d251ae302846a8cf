#pragma once

// A spin button that is always created at the default position; its range
// is the toolkit's default, 0 to 100.

#include <wx/spinbutt.h>

namespace mvx {

class SpinButton : public wxSpinButton {
public:
    SpinButton() = default;
    // The position is not used.
    SpinButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxSP_VERTICAL | wxSP_ARROW_KEYS,
               const wxString& name = "wxSpinButton");

    wxDECLARE_DYNAMIC_CLASS(SpinButton);
};

}  // namespace mvx
