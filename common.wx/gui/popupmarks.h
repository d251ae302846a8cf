#pragma once

// The OK and Cancel buttons of the edit popups: a green tick and a red
// cross on a transparent square, in buttons as high as the popup's field.

#include <wx/bmpbuttn.h>

namespace mvx {

// n x n pixels; the popups use 16, or 10 beside a low field.
wxBitmap MakePopupTick(int n);
wxBitmap MakePopupCross(int n);

// A side x side button that shows the whole mark.
class PopupMarkButton : public wxBitmapButton {
public:
    PopupMarkButton(wxWindow* parent, wxWindowID id, const wxBitmap& mark, int side);
};

}  // namespace mvx
