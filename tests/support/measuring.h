#pragma once

#include <wx/string.h>

class wxFont;

namespace guitest {

// A window of any kind that counts the texts the toolkit measures for it:
// a text kept instead of measured again shows as a measure not made.
template <class Window>
struct Measuring : Window {
    using Window::Window;
    void DoGetTextExtent(const wxString& text, int* x, int* y, int* descent, int* leading,
                         const wxFont* font) const override {
        ++measures;
        Window::DoGetTextExtent(text, x, y, descent, leading, font);
    }
    mutable int measures = 0;
};

}  // namespace guitest
