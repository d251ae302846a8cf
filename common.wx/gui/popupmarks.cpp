#include "gui/popupmarks.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>

namespace mvx {

namespace {

// A mark of one colour on a transparent square: drawn in black on white,
// then the darkness becomes the alpha, so the smoothed edges stay clean.
wxBitmap MakeMark(int n, const wxColour& colour, const std::function<void(wxDC&, int)>& draw) {
    wxBitmap canvas(n, n, 24);
    {
        wxMemoryDC dc(canvas);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(*wxBLACK, n > 10 ? 3 : 2));
        draw(dc, n);
    }
    wxImage image = canvas.ConvertToImage();
    image.InitAlpha();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            image.SetAlpha(x, y, static_cast<unsigned char>(255 - image.GetRed(x, y)));
            image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    return wxBitmap(image);
}

}  // namespace

wxBitmap MakePopupTick(int n) {
    return MakeMark(n, wxColour(0x00, 0xC0, 0x00), [](wxDC& dc, int s) {
        dc.DrawLine(1, s / 2, s * 2 / 5, s - 2);
        dc.DrawLine(s * 2 / 5, s - 2, s - 1, 1);
    });
}

wxBitmap MakePopupCross(int n) {
    return MakeMark(n, wxColour(0xFF, 0x00, 0x00), [](wxDC& dc, int s) {
        dc.DrawLine(1, 1, s - 1, s - 1);
        dc.DrawLine(s - 2, 1, 0, s - 1);
    });
}

PopupMarkButton::PopupMarkButton(wxWindow* parent, wxWindowID id, const wxBitmap& mark, int side)
    : wxBitmapButton(parent, id, mark, wxDefaultPosition, wxSize(side, side), wxBORDER_SIMPLE | wxBU_AUTODRAW,
                     wxDefaultValidator, "button") {
    // GTK 3 themes pad a button by about ten pixels on each side, which
    // leaves no room for the mark in a button as high as the field: the
    // padding goes.
#ifdef __WXGTK3__
    GTKApplyCssStyle("* { padding: 0; min-width: 0; min-height: 0; }");
#endif
}

}  // namespace mvx
