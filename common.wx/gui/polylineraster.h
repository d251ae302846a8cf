#pragma once

// Aliased polylines written straight into the pixels of an image, for
// curves of many thousand points that a vector renderer strokes far too
// slowly for a 20 Hz refresh. A run of points in one pixel column is drawn
// as one vertical span, which covers exactly the pixels of its segments,
// so the cost follows the curve's width in pixels, not its point count.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstddef>

class wxImage;

namespace mvx {

class PolylineRaster {
public:
    // Nothing outside the clip rectangle (image coordinates) is touched.
    PolylineRaster(wxImage& image, const wxRect& clip);

    // The lines from each point to the next, both ends included, drawn
    // with a square pen of the width (at least 1) centred on each pixel.
    void DrawPolyline(const wxPoint* points, size_t count, const wxColour& colour, int width);

private:
    void Plot(int x, int y);
    void Span(int x, int y0, int y1);
    void Segment(wxPoint a, wxPoint b);

    unsigned char* m_data;
    int m_width;
    wxRect m_clip;
    unsigned char m_rgb[3] = {0, 0, 0};
    int m_lo = 0, m_hi = 0;  // pen square around a pixel
};

}  // namespace mvx
