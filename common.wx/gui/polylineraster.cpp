/*
 * Draws polylines straight into a pixel buffer, either a wxImage or raw memory with its own byte
 * layout. DrawPolyline prepares the pixel and the pen extent, which the other methods read, then
 * splits the points into runs of equal x. A run becomes one vertical Span, and Segment joins it to
 * the run before. Unusable input leaves an empty clip, at which DrawPolyline stops before touching
 * memory.
 */
#include "gui/polylineraster.h"

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mvx {

// Image rows are packed at three bytes per pixel. The raster keeps a bare pointer into them, so
// the image must outlive it.
PolylineRaster::PolylineRaster(wxImage& image, const wxRect& clip)
    : m_data(image.GetData()), m_stride(size_t(std::max(0, image.GetWidth())) * 3),
      m_clip(clip.Intersect(wxRect(image.GetSize()))) {
    if (!m_data)
        m_clip = wxRect();
}

PolylineRaster::PolylineRaster(unsigned char* pixels, const wxSize& size, size_t rowStride,
                               const PixelLayout& layout, const wxRect& clip)
    : m_data(pixels), m_stride(rowStride), m_bytes(size_t(std::clamp(layout.bytes, 1, 4))), m_layout(layout),
      m_clip(clip.Intersect(wxRect(size))) {
    const int bytes = int(m_bytes);
    // Every colour offset must fall inside the pixel, or writing would spill into its neighbour. A
    // negative alpha offset is allowed and means the layout has no alpha byte.
    const bool placed = layout.red >= 0 && layout.red < bytes && layout.green >= 0 && layout.green < bytes &&
                        layout.blue >= 0 && layout.blue < bytes && layout.alpha < bytes;
    if (!m_data || !placed)
        m_clip = wxRect();
}

void PolylineRaster::DrawPolyline(const wxPoint* points, size_t count, const wxColour& colour, int width) {
    if (!points || count == 0 || m_clip.IsEmpty())
        return;
    m_pixel[m_layout.red] = colour.Red();
    m_pixel[m_layout.green] = colour.Green();
    m_pixel[m_layout.blue] = colour.Blue();
    // The colour's own alpha is not used: lines are written fully opaque.
    if (m_layout.alpha >= 0)
        m_pixel[m_layout.alpha] = 255;
    width = std::clamp(width, 1, 1000);
    // Pen extent around the centre pixel: width 1 gives 0 to 0, width 3 gives -1 to 1, width 4
    // gives -1 to 2. Even widths put the extra pixel to the right and below.
    m_lo = -(width - 1) / 2;
    m_hi = width / 2;
    size_t i = 0;
    while (i < count) {
        // The points of one column: their segments cover one span.
        size_t j = i;
        int lo = points[i].y, hi = points[i].y;
        // With points (5,10), (5,40), (5,20) and (6,22), the first three become one span from 10
        // to 40, and the segment to the next column starts at (5,20). Dense data thus cost one
        // span per run.
        while (j + 1 < count && points[j + 1].x == points[i].x) {
            ++j;
            lo = std::min(lo, points[j].y);
            hi = std::max(hi, points[j].y);
        }
        if (i > 0)
            Segment(points[i - 1], points[i]);
        Span(points[i].x, lo, hi);
        i = j + 1;
    }
}

void PolylineRaster::Plot(int x, int y) {
    if (m_lo == 0 && m_hi == 0) {
        // One unsigned comparison tests both borders: a coordinate left of or above the clip turns
        // negative and wraps to a huge number.
        if (static_cast<unsigned>(x - m_clip.x) < static_cast<unsigned>(m_clip.width) &&
            static_cast<unsigned>(y - m_clip.y) < static_cast<unsigned>(m_clip.height)) {
            Put(At(x, y));
        }
        return;
    }
    const int x0 = std::max(x + m_lo, m_clip.x), x1 = std::min(x + m_hi, m_clip.GetRight());
    const int y0 = std::max(y + m_lo, m_clip.y), y1 = std::min(y + m_hi, m_clip.GetBottom());
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px)
            Put(At(px, py));
}

void PolylineRaster::Span(int x, int y0, int y1) {
    if (x + m_hi < m_clip.x || x + m_lo > m_clip.GetRight())
        return;
    // Centres just outside the clip stay in when the pen still reaches into it. A span wholly
    // above or below gives top greater than bottom, and the loops do not run.
    const int top = std::max(y0, m_clip.y - m_hi), bottom = std::min(y1, m_clip.GetBottom() - m_lo);
    if (m_lo != 0 || m_hi != 0) {
        for (int y = top; y <= bottom; ++y)
            Plot(x, y);
        return;
    }
    // One pixel wide: straight down the column.
    unsigned char* p = At(x, std::max(top, 0));
    for (int y = top; y <= bottom; ++y, p += m_stride)
        Put(p);
}

void PolylineRaster::Segment(wxPoint a, wxPoint b) {
    // Cut the segment to the clip (widened by the pen) first, so that a
    // point far outside costs nothing: Liang-Barsky on doubles.
    const double left = m_clip.x - m_hi - 1, right = m_clip.GetRight() - m_lo + 1;
    const double top = m_clip.y - m_hi - 1, bottom = m_clip.GetBottom() - m_lo + 1;
    const bool inside = a.x >= left && a.x <= right && a.y >= top && a.y <= bottom && b.x >= left && b.x <= right &&
                        b.y >= top && b.y <= bottom;
    if (!inside) {
        // Converting before subtracting avoids integer overflow between far distant points.
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        double t0 = 0.0, t1 = 1.0;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
        for (int k = 0; k < 4; ++k) {
            if (p[k] == 0.0) {
                if (q[k] < 0)
                    return;
                continue;
            }
            // Where the line crosses this border, as a fraction of its length. From x -100 to 100
            // with the left border at 0, p is -200 and q is -100, so t is 0.5 and the first half
            // is cut off.
            const double t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return;
        }
        // Both ends are computed before either is stored, since the second still needs the
        // original a.
        const wxPoint from(static_cast<int>(std::lround(a.x + t0 * dx)), static_cast<int>(std::lround(a.y + t0 * dy)));
        const wxPoint to(static_cast<int>(std::lround(a.x + t1 * dx)), static_cast<int>(std::lround(a.y + t1 * dy)));
        a = from;
        b = to;
    }
    // Bresenham over all octants, both ends included.
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Plot(a.x, a.y);
        if (a.x == b.x && a.y == b.y)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

}  // namespace mvx
