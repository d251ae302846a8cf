#pragma once

// The default font and colours of a top-level window come from its GTK
// style, and the toolkit looks them up anew at every read. Every paint
// reads them: the DC made for the frame's own paint, which GTK runs
// whenever a child window is repainted, asks the frame for its font and
// colours. A frame keeps them here until the theme or the system colours
// change.

#include <wx/event.h>
#include <wx/window.h>

#include <optional>

namespace mvx {

class ThemeDefaults {
public:
    // The attributes lookUp gives, asked once until Forget.
    template <typename LookUp>
    const wxVisualAttributes& Get(LookUp lookUp) const {
        if (!m_attributes)
            m_attributes = lookUp();
        return *m_attributes;
    }
    void Forget() { m_attributes.reset(); }

    // Forgets them on the window's change of the system colours, which
    // the toolkit also sends on a change of the theme.
    void ForgetOnThemeChange(wxWindow* window) {
        window->Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
            Forget();
            event.Skip();
        });
    }

private:
    mutable std::optional<wxVisualAttributes> m_attributes;
};

}  // namespace mvx
