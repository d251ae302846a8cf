#include "gui/antialiasedline.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mvx {

namespace {

// Fraction with the sign of v, the counterpart of truncation toward zero.
double FractionalPart(double v) { return v - std::trunc(v); }

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Coordinates beyond this lie far outside any window; clamping them keeps
// the conversions to int defined.
constexpr double kCoordinateLimit = 1e8;

unsigned char MixChannel(unsigned char background, unsigned char foreground, double coverage) {
    const double mixed = std::trunc(background * (1.0 - coverage) + std::trunc(foreground * coverage));
    return static_cast<unsigned char>(std::clamp(mixed, 0.0, 255.0));
}

class LinePlotter {
public:
    LinePlotter(wxDC& dc, const wxColour& colour, bool steep) : m_dc(dc), m_colour(colour), m_steep(steep) {}

    void Blend(int x, int y, double coverage) {
        if (m_steep)
            std::swap(x, y);
        BlendPixel(m_dc, x, y, m_colour, coverage);
    }

    void Solid(int x, int y) {
        if (m_steep)
            std::swap(x, y);
        m_dc.SetPen(wxPen(m_colour, 1, wxPENSTYLE_SOLID));
        m_dc.DrawPoint(x, y);
    }

private:
    wxDC& m_dc;
    const wxColour& m_colour;
    bool m_steep;
};

}  // namespace

int NearestInt(double x) { return x > 0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }

void BlendPixel(wxDC& dc, int x, int y, wxColour colour, double coverage) {
    wxColour background(0, 0, 0);
    if (!dc.GetPixel(x, y, &background) || !background.IsOk())
        background.Set(0, 0, 0);
    const wxColour mixed(MixChannel(background.Red(), colour.Red(), coverage),
                         MixChannel(background.Green(), colour.Green(), coverage),
                         MixChannel(background.Blue(), colour.Blue(), coverage), wxALPHA_OPAQUE);
    dc.SetPen(wxPen(mixed, 1, wxPENSTYLE_SOLID));
    dc.DrawPoint(x, y);
}

void DrawAntiAliasedLine(wxDC& dc, const wxColour& colour, double x0, double y0, double x1, double y1, int width) {
    for (double* v : {&x0, &y0, &x1, &y1}) {
        if (!std::isfinite(*v))
            return;
        *v = std::clamp(*v, -kCoordinateLimit, kCoordinateLimit);
    }
    // A line without length has no direction (the gradient would be 0 / 0)
    // and no column between its ends: nothing to draw.
    if (x0 == x1 && y0 == y1)
        return;

    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    const double dx = x1 - x0, dy = y1 - y0;
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const double gradient = dy / dx;
    // The width across the line as a run of pixels along the minor axis.
    const int band = NearestInt(std::sqrt(1.0 + gradient * gradient) * width);
    LinePlotter plot(dc, colour, steep);

    const int xa = NearestInt(x0);
    const double ya = y0 + gradient * (xa - x0) - band / 2.0;
    const double gapA = 1.0 - FractionalPart(x0 + 0.5);
    const double fa = FractionalPart(ya);
    if (band == 1) {
        plot.Blend(xa, Trunc(ya), (1.0 - fa) * gapA);
        plot.Blend(xa, Trunc(ya) + 1, fa * gapA);
    }
    double intery = ya + gradient;

    const int xb = NearestInt(x1);
    const double yb = y1 + gradient * (xb - x1);
    const double gapB = FractionalPart(x1 + 0.5);
    const double fb = FractionalPart(yb);
    if (band == 1) {
        plot.Blend(xb, Trunc(yb), (1.0 - fb) * gapB);
        plot.Blend(xb, Trunc(yb) + 1, fb * gapB);
    }

    for (int x = xa + 1; x < xb; ++x) {
        plot.Blend(x, Trunc(intery), 1.0 - FractionalPart(intery));
        for (int i = 1; i < band; ++i)
            plot.Solid(x, Trunc(intery + i));
        plot.Blend(x, Trunc(intery + band), FractionalPart(intery));
        intery += gradient;
    }
}

}  // namespace mvx
