#pragma once

// Soft-edged straight lines on any DC that can read its pixels back (a
// memory DC or an image; a window DC on GTK 3 reads nothing back), without a
// graphics context: Xiaolin Wu's walk widened to a band of several pixels,
// whose partly covered edge pixels are blended with what the DC shows.

#include <wx/colour.h>

class wxDC;

namespace mvx {

// The DC keeps the pen of the last pixel drawn (solid, width 1).
void DrawAntiAliasedLine(wxDC& dc, const wxColour& colour, double x0, double y0, double x1, double y1, int width);

// Mixes the pixel at (x, y) with the colour by the coverage (0..1).
void BlendPixel(wxDC& dc, int x, int y, wxColour colour, double coverage);

// Rounds half away from zero: 2.5 gives 3, -2.5 gives -3.
int NearestInt(double x);

}  // namespace mvx
