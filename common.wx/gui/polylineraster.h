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

// Where a pixel's colour bytes lie in a pixel of `bytes` bytes; a pixel
// drawn on gets 255 at `alpha` where it has one (-1: none).
struct PixelLayout {
    int bytes = 3;
    int red = 0, green = 1, blue = 2;
    int alpha = -1;
};

class PolylineRaster {
public:
    // Nothing outside the clip rectangle (image coordinates) is touched.
    PolylineRaster(wxImage& image, const wxRect& clip);
    // The same into raw pixels of `size`, rows `rowStride` bytes apart, as
    // a bitmap's pixel data gives them.
    PolylineRaster(unsigned char* pixels, const wxSize& size, size_t rowStride, const PixelLayout& layout,
                   const wxRect& clip);

    // The lines from each point to the next, both ends included, drawn
    // with a square pen of the width (at least 1) centred on each pixel.
    void DrawPolyline(const wxPoint* points, size_t count, const wxColour& colour, int width);

private:
    void Plot(int x, int y);
    void Span(int x, int y0, int y1);
    void Segment(wxPoint a, wxPoint b);
    unsigned char* At(int x, int y) const { return m_data + static_cast<size_t>(y) * m_stride + size_t(x) * m_bytes; }
    void Put(unsigned char* p) const {
        for (size_t i = 0; i < m_bytes; ++i)
            p[i] = m_pixel[i];
    }

    unsigned char* m_data;
    size_t m_stride;
    size_t m_bytes = 3;
    PixelLayout m_layout;
    wxRect m_clip;
    unsigned char m_pixel[4] = {0, 0, 0, 0};
    int m_lo = 0, m_hi = 0;  // pen square around a pixel
};

}  // namespace mvx
