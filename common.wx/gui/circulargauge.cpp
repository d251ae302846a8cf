#include "gui/circulargauge.h"

#include "core/stringtools.h"
#include "core/tolerance.h"
#include "files/displayformat.h"
#include "gui/antialiasedline.h"
#include "gui/drawutils.h"
#include "gui/paintedwindow.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Settings, all read at paint time ("radius fraction": times r, absolute):
//   "gauge style" (0; 1 = rectangular face, buffered), "border width" (1),
//   "color gauge background" (white), "color gauge border" (black),
//   "start value", "end value" (0), "start angle" (-135), "end angle" (135),
//   "value" (0), "display value" (the value),
//   "scale radius" (0.9), "scale text radius" (0.8), "marker increment" (0),
//   "thin/medium/thick marker length" (0.03/0.04/0.06),
//   "thick/medium/thin marker factor" (10/5/1), "scale text factor" (10),
//   "scale text precision", "scale text width" (when present),
//   "color marker thick/medium/thin" (black/black/grey),
//   "color scale text" (grey), "show extra unit" (false), "unit",
//   "color extra unit" (black), "label", "label 1 vertical offset"
//   (0.15 r), "label 2 vertical offset" (when present), "color label" and
//   "color value" (light grey), "value bottom offset" (15),
//   "pointer length" (0.85), "color pointer" (black),
//   "center circle radius" (0.04, at least 5), "pointer ring distance"
//   (0.05), "pointer ring width" (0.02), "color center circle" (black).
// Colours are packed red | green << 8 | blue << 16.

namespace mvx {

wxIMPLEMENT_DYNAMIC_CLASS(CircularGaugeControl, wxControl);

wxBEGIN_EVENT_TABLE(CircularGaugeControl, wxControl)
    EVT_PAINT(CircularGaugeControl::OnPaint)
    EVT_ERASE_BACKGROUND(CircularGaugeControl::OnEraseBackground)
    EVT_SYS_COLOUR_CHANGED(CircularGaugeControl::OnSysColourChanged)
wxEND_EVENT_TABLE()

namespace {

// The single-precision tolerance the range tests use.
constexpr double kFloatEpsilon = 1.1920928955078125e-07;
constexpr double kFloatMin = 1.1754943508222875e-38;
constexpr double kPi = 3.14159265358979323846;

const wxColour kGrey(128, 128, 128);
const wxColour kLightGrey(192, 192, 192);

// Far beyond any window; keeps conversions of odd settings defined.
int ToInt(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -1e6, 1e6)));
}

// A point at distance d and angle a (radians from 12 o'clock, clockwise)
// around (cx, cy), rounded; the rounding error comes back in ex, ey.
wxPoint PointAt(double cx, double cy, double d, double a, double* ex = nullptr, double* ey = nullptr) {
    const double x = cx + d * std::sin(a), y = cy - d * std::cos(a);
    const double ix = std::floor(std::clamp(x, -1e6, 1e6) + 0.5), iy = std::floor(std::clamp(y, -1e6, 1e6) + 0.5);
    if (ex)
        *ex = ix - x;
    if (ey)
        *ey = iy - y;
    return wxPoint(static_cast<int>(ix), static_cast<int>(iy));
}

double Radians(double degrees) { return degrees * kPi / 180.0; }

// A scale whose increment is lost in the magnitude of its values, or far
// finer than any dial can show, would keep the paint loop busy for ever.
constexpr int kMaxMarkerPositions = 10000;

}  // namespace

CircularGaugeControl::CircularGaugeControl(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                                           const wxPoint& position, const wxSize& size, long style,
                                           const wxString& name) {
    Create(properties, parent, id, position, size, style, name);
}

bool CircularGaugeControl::Create(const PropertyMap& properties, wxWindow* parent, wxWindowID id,
                                  const wxPoint& position, const wxSize& size, long style, const wxString& name) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    const bool created = wxControl::Create(parent, id, position, size, style | wxBORDER_NONE | wxTRANSPARENT_WINDOW,
                                           wxDefaultValidator, name);
    m_properties = properties;
    InvalidateDial();
    return created;
}

void CircularGaugeControl::SetProperties(const PropertyMap& properties) {
    m_properties = properties;
    InvalidateDial();
    Refresh(true);
}

void CircularGaugeControl::SetValue(double value) {
    m_properties.Set("value", mv::Value(value), PropertyMap::SetOrAdd);
    Refresh();
}

void CircularGaugeControl::SetDisplayValue(double value) {
    m_properties.Set("display value", mv::Value(value), PropertyMap::SetOrAdd);
    Refresh();
}

int CircularGaugeControl::GetRadius() const { return GetSize().x / 2 - 1; }

double CircularGaugeControl::Fraction(const char* key, double def) const {
    return std::fabs(m_properties.GetDouble(key, def) * GetRadius());
}

void CircularGaugeControl::OnPaint(wxPaintEvent&) {
    // The pointer blends its edges with the pixels beneath, which a window
    // DC cannot read back: the face is drawn into a memory bitmap, the
    // rectangular one through a buffered DC, the round one into its own
    // masked bitmap.
    if (m_properties.GetLong("gauge style", 0) == 1) {
        wxBufferedPaintDC dc(this);
        Render(dc);
    } else {
        wxPaintDC dc(this);
        Render(dc);
    }
}

void CircularGaugeControl::InvalidateDial() {
    m_dialValid = false;
    m_valueLayout.valid = false;
}

void CircularGaugeControl::OnSysColourChanged(wxSysColourChangedEvent& event) {
    m_beneath.Forget();
    event.Skip();
}

bool CircularGaugeControl::SetFont(const wxFont& font) {
    InvalidateDial();
    return wxControl::SetFont(font);
}

// Face, scale and labels change only with the list, the size and the font;
// a new value repaints the number, the pointer and the hub over the dial
// kept from the last paint.
const wxBitmap& CircularGaugeControl::GetDial(const wxSize& size, bool fillClientRectangle, int valueTop) {
    if (m_dialValid && m_dial.IsOk() && m_dial.GetSize() == size && m_dialFill == fillClientRectangle &&
        m_dialValueTop == valueTop)
        return m_dial;
    m_dial = wxBitmap(size.x, size.y, 24);
    {
        wxMemoryDC dialDC(m_dial);
        dialDC.SetFont(GetFont());
        DrawDial(dialDC, fillClientRectangle, valueTop);
    }
    m_dialFill = fillClientRectangle;
    m_dialValueTop = valueTop;
    m_dialValid = true;
    return m_dial;
}

void CircularGaugeControl::Render(wxDC& dc) {
    const bool fill = m_properties.GetLong("gauge style", 0) == 1;
    const wxSize size = GetClientSize();
    dc.SetFont(GetFont());
    if (fill) {
        if (size.x <= 0 || size.y <= 0)
            return;
        const ValueText value = LayoutValue(dc);
        dc.DrawBitmap(GetDial(size, true, value.y), 0, 0);
        DrawValue(dc, value);
        return;
    }
    // Outside the disc the parent shows through: windows of GTK 3 are not
    // transparent, so the corners take the parent's background colour.
    dc.SetBackground(wxBrush(m_beneath.Get(this)));
    dc.Clear();
    if (size.x <= 0 || size.y <= 0)
        return;
    const int r = GetRadius();

    // Only the disc of the face is copied: the face bitmap carries a mask
    // made from a white disc on black, kept while the size stays.
    if (!m_face.IsOk() || m_face.GetSize() != size || m_faceRadius != r) {
        wxBitmap disc(size.x, size.y, 24);
        {
            wxMemoryDC discDC(disc);
            discDC.SetBackground(*wxBLACK_BRUSH);
            discDC.Clear();
            discDC.SetPen(*wxWHITE_PEN);
            discDC.SetBrush(*wxWHITE_BRUSH);
            discDC.DrawEllipse(0, 0, 2 * r, 2 * r);
        }
        m_face = wxBitmap(size.x, size.y, 24);
        m_face.SetMask(new wxMask(disc, *wxBLACK));
        m_faceRadius = r;
    }
    wxMemoryDC faceDC(m_face);
    faceDC.SetFont(GetFont());
    const ValueText value = LayoutValue(faceDC);
    faceDC.SetBackground(dc.GetBackground());
    faceDC.Clear();
    faceDC.DrawBitmap(GetDial(size, false, value.y), 0, 0);
    DrawValue(faceDC, value);
    dc.Blit(0, 0, size.x, size.y, &faceDC, 0, 0, wxCOPY, true);
}

bool CircularGaugeControl::HasScale() const {
    const double start = m_properties.GetDouble("start value", 0.0), end = m_properties.GetDouble("end value", 0.0);
    return !(std::isnan(start) || std::isnan(end) || mv::IsLessOrNearlyEqual(end, start, kFloatEpsilon, kFloatMin));
}

const CircularGaugeControl::ValueLayout& CircularGaugeControl::GetValueLayout(wxDC& dc) const {
    double scaleX = 1.0, scaleY = 1.0;
    dc.GetUserScale(&scaleX, &scaleY);
    if (m_valueLayout.valid && m_valueLayout.scaleX == scaleX && m_valueLayout.scaleY == scaleY)
        return m_valueLayout;
    const PropertyMap& p = m_properties;
    DisplayFormat format(p);
    format.unitPrefix = L" ";  // one blank between number and unit
    const wxString startText = format.FormatDouble(p.GetDouble("start value", 0.0));
    const wxString endText = format.FormatDouble(p.GetDouble("end value", 0.0));
    wxString widest = startText.length() > endText.length() ? startText : endText;
    mv::ReplaceDigitsWith8(widest);
    m_valueLayout.format = format;
    m_valueLayout.widest = dc.GetTextExtent(widest).x;
    m_valueLayout.scaleX = scaleX;
    m_valueLayout.scaleY = scaleY;
    m_valueLayout.valid = true;
    return m_valueLayout;
}

CircularGaugeControl::ValueText CircularGaugeControl::LayoutValue(wxDC& dc) const {
    const PropertyMap& p = m_properties;
    const int r = GetRadius();
    const ValueLayout& layout = GetValueLayout(dc);
    const double value = p.GetDouble("value", 0.0);
    ValueText v;
    v.text = layout.format.FormatDouble(p.GetDouble("display value", value));
    const wxSize extent = dc.GetTextExtent(v.text);
    // Right-aligned in the box of the widest value, centred on the dial.
    v.x = r + layout.widest / 2 - extent.x;
    v.y = 2 * r - p.GetLong("value bottom offset", 15) - extent.y;
    return v;
}

void CircularGaugeControl::Draw(wxDC& dc, bool fillClientRectangle) {
    // Every text in the control's font, also without a scale.
    dc.SetFont(GetFont());
    const ValueText value = LayoutValue(dc);
    DrawDial(dc, fillClientRectangle, value.y);
    DrawValue(dc, value);
}

void CircularGaugeControl::DrawDial(wxDC& dc, bool fillClientRectangle, int valueTop) {
    const PropertyMap& p = m_properties;
    const int r = GetRadius();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetBrush(wxBrush(p.GetColour("color gauge background", *wxWHITE), wxBRUSHSTYLE_SOLID));
    dc.SetPen(MakePen(p.GetColour("color gauge border", *wxBLACK), p.GetLong("border width", 1)));
    if (fillClientRectangle) {
        const wxSize client = GetClientSize();
        dc.DrawRectangle(0, 0, client.x, client.y);
    } else {
        dc.DrawEllipse(0, 0, 2 * r, 2 * r);
    }
    if (HasScale()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        DrawScale(dc, p.GetDouble("start value", 0.0), p.GetDouble("end value", 0.0),
                  Radians(p.GetDouble("start angle", -135.0)), Radians(p.GetDouble("end angle", 135.0)));
    }
    DrawLabels(dc, valueTop - 1);
}

void CircularGaugeControl::DrawValue(wxDC& dc, const ValueText& value) {
    const PropertyMap& p = m_properties;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(p.GetColour("color value", kLightGrey));
    dc.DrawText(value.text, value.x, value.y);
    if (!HasScale())
        return;
    if (!std::isnan(p.GetDouble("value", 0.0)))
        DrawPointer(dc, p.GetDouble("start value", 0.0), p.GetDouble("end value", 0.0),
                    Radians(p.GetDouble("start angle", -135.0)), Radians(p.GetDouble("end angle", 135.0)));
    DrawHub(dc);
}

void CircularGaugeControl::DrawScale(wxDC& dc, double start, double end, double startAngle, double endAngle) {
    const PropertyMap& p = m_properties;
    const int r = GetRadius();
    const double radius = Fraction("scale radius", 0.9);
    const double textRadius = Fraction("scale text radius", 0.8);
    const double increment = std::fabs(p.GetDouble("marker increment", 0.0));
    if (mv::IsNearlyZero(increment, 0.0, kFloatMin) || std::isnan(increment))
        return;

    struct Kind {
        uint32_t factor;
        double length;
        int width;
        wxColour colour;
    };
    const bool large = r >= 200;
    const Kind kinds[] = {
        {p.GetULong("thick marker factor", 10), Fraction("thick marker length", 0.06), large ? 5 : 3,
         p.GetColour("color marker thick", *wxBLACK)},
        {p.GetULong("medium marker factor", 5), Fraction("medium marker length", 0.04), large ? 3 : 2,
         p.GetColour("color marker medium", *wxBLACK)},
        {r < 50 ? 0u : p.GetULong("thin marker factor", 1), Fraction("thin marker length", 0.03), large ? 2 : 1,
         p.GetColour("color marker thin", kGrey)},
    };
    const uint32_t textFactor = p.GetULong("scale text factor", 10);

    DisplayFormat format(p);
    format.unit.clear();
    if (p.Has("scale text precision"))
        format.precision = p.GetLong("scale text precision", -1);
    if (p.Has("scale text width"))
        format.doubleWidth = p.GetLong("scale text width", -1);

    dc.SetTextForeground(p.GetColour("color scale text", kGrey));
    const double eps = increment / 1000.0;
    int positions = 0;
    for (double v = start; mv::IsLessOrNearlyEqual(v, end, kFloatEpsilon, kFloatMin) && positions < kMaxMarkerPositions;
         v += increment, ++positions) {
        const double a = startAngle + (v - start) * (endAngle - startAngle) / (end - start);
        // Counted from zero in magnitude, so the kinds are symmetric around 0.
        const double index = std::floor(std::fabs(v) / increment + 0.001);
        const uint64_t k = index < 1.8e19 ? static_cast<uint64_t>(index) : 0;
        const Kind* kind = nullptr;
        for (const Kind& candidate : kinds)
            if (candidate.factor != 0 && k % candidate.factor == 0) {
                kind = &candidate;
                break;
            }
        if (!kind || kind->length > radius)
            continue;
        double ex = 0, ey = 0;
        const wxPoint outer = PointAt(r, r, radius, a, &ex, &ey);
        // The inner end keeps the marker parallel to the exact radius.
        const wxPoint inner = PointAt(r + ex, r + ey, radius - kind->length, a);
        dc.SetPen(wxPen(kind->colour, kind->width, wxPENSTYLE_SOLID));
        dc.DrawLine(outer, inner);

        if (textFactor != 0 && k % textFactor == 0) {
            // Magnitudes only: the side of zero shows in the angle.
            const wxString label = std::fabs(v) <= eps ? wxString(L"0") : format.FormatDouble(std::fabs(v));
            const wxSize extent = dc.GetTextExtent(label);
            const wxPoint anchor = PointAt(r, r, textRadius, a);
            // The anchor lies on the edge of the text box that faces outward.
            const int dx = ToInt(-0.5 * extent.x * (1.0 + std::sin(a)));
            const int dy = ToInt(0.5 * extent.y * (std::cos(a) - 1.0));
            dc.DrawText(label, anchor.x + dx, anchor.y + dy);
        }
        if (v + increment == v)
            break;
    }

    const wxString unit = p.GetValueAsString("unit");
    if (p.GetBool("show extra unit", false) && !unit.empty()) {
        const int uw = dc.GetTextExtent(unit).x;
        dc.SetTextForeground(p.GetColour("color extra unit", *wxBLACK));
        dc.DrawText(unit, r - uw / 2, r - ToInt(radius) / 2);
    }
}

void CircularGaugeControl::DrawLabels(wxDC& dc, int yMax) {
    const PropertyMap& p = m_properties;
    const int r = GetRadius();
    wxString line1, line2;
    mv::SplitAtMiddleBlank(p.GetValueAsString("label"), line1, line2);
    dc.SetTextForeground(p.GetColour("color label", kLightGrey));
    const wxSize e1 = dc.GetTextExtent(line1);
    const int y1 = r + p.GetLong("label 1 vertical offset", static_cast<int32_t>(0.15 * r));
    dc.DrawText(line1, r - e1.x / 2, y1);
    if (line2.empty())
        return;
    const wxSize e2 = dc.GetTextExtent(line2);
    int y2 = y1 + e1.y;
    if (p.Has("label 2 vertical offset"))
        y2 += p.GetLong("label 2 vertical offset", 0);
    else if (y2 + e2.y > yMax)
        y2 = yMax - e2.y;  // ends just above the value text
    dc.DrawText(line2, r - e2.x / 2, y2);
}

void CircularGaugeControl::DrawPointer(wxDC& dc, double start, double end, double startAngle, double endAngle) {
    const PropertyMap& p = m_properties;
    const int r = GetRadius();
    const double length = Fraction("pointer length", 0.85);
    const int width = r < 200 ? 2 : 5;
    // Out-of-range values stop 2 % of the span beyond the scale's ends.
    const double span = std::fabs(end - start) * 0.02;
    const double v =
        mv::ClampWithTolerance(p.GetDouble("value", 0.0), start - span, end + span, kFloatEpsilon, kFloatMin);
    const double angle = startAngle + (v - start) * (endAngle - startAngle) / (end - start);
    const wxColour colour = p.GetColour("color pointer", *wxBLACK);
    dc.SetPen(wxPen(colour, width, wxPENSTYLE_SOLID));
    const wxPoint tip = PointAt(r, r, length, angle);
    DrawAntiAliasedLine(dc, colour, r, r, tip.x, tip.y, width);
}

void CircularGaugeControl::DrawHub(wxDC& dc) {
    const PropertyMap& p = m_properties;
    const int r = GetRadius();
    const wxColour colour = p.GetColour("color center circle", *wxBLACK);
    const int ringDistance = ToInt(Fraction("pointer ring distance", 0.05));
    const int ringWidth = ToInt(Fraction("pointer ring width", 0.02));
    const int hub = std::max(ToInt(Fraction("center circle radius", 0.04)), 5);
    auto disc = [&](int radius, const wxColour& fill) {
        dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
        dc.DrawEllipse(r - radius, r - radius, 2 * radius, 2 * radius);
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (ringWidth > 0 && ringDistance > 1) {
        disc(hub + ringDistance + ringWidth, colour);
        disc(hub + ringDistance, p.GetColour("color gauge background", *wxWHITE));
    }
    disc(hub, colour);
}

wxColour ColourFromHSV(double hue, double saturation, double value) {
    double red, green, blue;
    if (std::fabs(saturation) < 2e-06) {
        red = green = blue = value;
    } else {
        double h6 = hue / 360.0 * 6.0;
        if (!(h6 < 6.0))  // 360 degrees and more, or NaN
            h6 = 0.0;
        const int i = h6 > -1.0 ? static_cast<int>(std::trunc(h6)) : -1;
        const double f = h6 - i;
        const double pv = value * (1.0 - saturation);
        const double qv = value * (1.0 - f * saturation);
        const double tv = value * (1.0 - (1.0 - f) * saturation);
        switch (i) {
            case 0: red = value, green = tv, blue = pv; break;
            case 1: red = qv, green = value, blue = pv; break;
            case 2: red = pv, green = value, blue = tv; break;
            case 3: red = pv, green = qv, blue = value; break;
            case 4: red = tv, green = pv, blue = value; break;
            case 5: red = value, green = pv, blue = qv; break;
            default: red = green = blue = 0.0; break;
        }
    }
    // The low 8 bits of the truncated product, as the packed colours take it.
    auto channel = [](double c) -> unsigned char {
        const double scaled = c * 255.0;
        if (std::isnan(scaled))
            return 0;
        return static_cast<unsigned char>(static_cast<int64_t>(std::trunc(std::clamp(scaled, -1e15, 1e15))) & 0xFF);
    };
    return wxColour(channel(red), channel(green), channel(blue), wxALPHA_OPAQUE);
}

}  // namespace mvx
