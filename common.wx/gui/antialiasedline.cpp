#include "gui/antialiasedline.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

// The pixels of a line, recorded in drawing order and then applied to the
// DC: a coverage for a blended pixel, or solid.
struct PixelOp {
    int x, y;
    double coverage;
    bool solid;
};

class LinePlotter {
public:
    explicit LinePlotter(bool steep) : m_steep(steep) {}

    void Blend(int x, int y, double coverage) { Add(x, y, coverage, false); }
    void Solid(int x, int y) { Add(x, y, 1.0, true); }
    const std::vector<PixelOp>& Ops() const { return m_ops; }

private:
    void Add(int x, int y, double coverage, bool solid) {
        if (m_steep)
            std::swap(x, y);
        m_ops.push_back({x, y, coverage, solid});
    }

    bool m_steep;
    std::vector<PixelOp> m_ops;
};

wxColour Mix(const wxColour& background, const wxColour& colour, double coverage) {
    return wxColour(MixChannel(background.Red(), colour.Red(), coverage),
                    MixChannel(background.Green(), colour.Green(), coverage),
                    MixChannel(background.Blue(), colour.Blue(), coverage), wxALPHA_OPAQUE);
}

bool HasPlainMapping(const wxDC& dc) {
    double sx = 0, sy = 0;
    dc.GetUserScale(&sx, &sy);
    return sx == 1.0 && sy == 1.0 && dc.GetLogicalOrigin() == wxPoint(0, 0) && dc.GetDeviceOrigin() == wxPoint(0, 0);
}

// Reading the DC pixel by pixel is slow where it can read at all (each read
// makes a picture of one pixel), so a DC that gives its pixels as a bitmap
// has the line's box read once, blended in memory and put back whole; the
// pixels the line leaves alone go back as they were.
bool ApplyThroughImage(wxDC& dc, const wxColour& colour, const std::vector<PixelOp>& ops) {
    if (!HasPlainMapping(dc))
        return false;
    int left = ops.front().x, right = left, top = ops.front().y, bottom = top;
    for (const PixelOp& op : ops) {
        left = std::min(left, op.x);
        right = std::max(right, op.x);
        top = std::min(top, op.y);
        bottom = std::max(bottom, op.y);
    }
    const wxRect box = wxRect(wxPoint(left, top), wxPoint(right, bottom)).Intersect(wxRect(dc.GetSize()));
    if (box.IsEmpty())
        return true;  // nothing of the line lies on the DC
    const wxBitmap part = dc.GetAsBitmap(&box);
    if (!part.IsOk() || part.GetSize() != box.GetSize())
        return false;
    wxImage image = part.ConvertToImage();
    if (!image.IsOk())
        return false;
    wxColour last = colour;
    for (const PixelOp& op : ops) {
        if (!box.Contains(op.x, op.y))
            continue;
        const int x = op.x - box.x, y = op.y - box.y;
        last = op.solid ? colour : Mix(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), colour,
                                       op.coverage);
        image.SetRGB(x, y, last.Red(), last.Green(), last.Blue());
    }
    dc.DrawBitmap(wxBitmap(image), box.x, box.y);
    dc.SetPen(wxPen(last, 1, wxPENSTYLE_SOLID));
    return true;
}

void Apply(wxDC& dc, const wxColour& colour, const std::vector<PixelOp>& ops) {
    if (ops.empty() || ApplyThroughImage(dc, colour, ops))
        return;
    for (const PixelOp& op : ops) {
        if (op.solid) {
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.DrawPoint(op.x, op.y);
        } else {
            BlendPixel(dc, op.x, op.y, colour, op.coverage);
        }
    }
}

}  // namespace

int NearestInt(double x) { return x > 0 ? static_cast<int>(x + 0.5) : static_cast<int>(x - 0.5); }

void BlendPixel(wxDC& dc, int x, int y, wxColour colour, double coverage) {
    wxColour background(0, 0, 0);
    if (!dc.GetPixel(x, y, &background) || !background.IsOk())
        background.Set(0, 0, 0);
    dc.SetPen(wxPen(Mix(background, colour, coverage), 1, wxPENSTYLE_SOLID));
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
    LinePlotter plot(steep);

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
    Apply(dc, colour, plot.Ops());
}

}  // namespace mvx
