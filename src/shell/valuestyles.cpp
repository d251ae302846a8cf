/*
 * Supplies the fonts, colours and data-set picture paths that parameter values are drawn with.
 * Most getters return a fixed colour. The two data-set tints are computed once through
 * ColourFromHsv, and the modified fonts and the paths are likewise built on first use and kept in
 * function statics for the rest of the run.
 */
#include "shell/valuestyles.h"

#include "documents/shellservices.h"

#include <wx/gdicmn.h>

#include <cmath>

// Splits the hue circle into six sectors of 60 degrees and blends between two neighbouring corner
// colours. Hue 231, saturation 0.1, value 1 gives sector 3.85, so i = 3, f = 0.85, p = 0.9, q =
// 0.915 and the colour (229, 233, 255).
wxColour ColourFromHsv(double hue, double saturation, double value) {
    const auto component = [](double c) { return static_cast<unsigned char>(c * 255.0); };
    // Without saturation the hue has no effect: the result is a grey of the given value.
    if (saturation < 0.000002)
        return wxColour(component(value), component(value), component(value));
    double sector = hue / 60.0;
    // 360 degrees is red again, so sector 6 becomes sector 0.
    if (sector >= 6.0)
        sector = 0.0;
    const int i = static_cast<int>(std::floor(sector));
    const double f = sector - i;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    double r = value, g = p, b = q;
    switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    default: break;  // sector 5: (v, p, q)
    }
    return wxColour(component(r), component(g), component(b));
}

const wxFont& GetValueFont() { return *wxNORMAL_FONT; }

const wxFont& GetModifiedValueFont() {
    // Built on the first call, not at program start, because wxWidgets fonts need the initialised
    // GUI.
    static const wxFont font(wxFontInfo().Italic().Bold());
    return font;
}

const wxFont& GetModifiedFileValueFont() {
    static const wxFont font(wxFontInfo().Italic().Bold());
    return font;
}

wxColour GetValueColour() { return wxColour(0, 0, 0); }
wxColour GetStaleValueColour() { return wxColour(144, 144, 144); }
wxColour GetModifiedValueColour() { return wxColour(255, 0, 0); }
wxColour GetModifiedFileValueColour() { return wxColour(0, 0, 0); }
wxColour GetEditableCellColour() { return wxColour(255, 255, 255); }
wxColour GetReadOnlyCellColour() { return wxColour(232, 232, 232); }

wxColour GetDataSet1Colour() {
    static const wxColour colour = ColourFromHsv(231.0, 0.1, 1.0);
    return colour;
}

wxColour GetDataSet2Colour() {
    // Comes out as (255, 235, 191): sector 0, f = 0.7, t = 0.925, p = 0.75.
    static const wxColour colour = ColourFromHsv(42.0, 0.25, 1.0);
    return colour;
}

wxColour GetCompareDifferentColour() { return wxColour(255, 216, 0); }
wxColour GetCompareMissingColour() { return wxColour(255, 246, 204); }
wxColour GetCompareInvalidColour() { return wxColour(255, 0, 0); }
wxColour GetHighlightColour() { return wxColour(255, 255, 0); }

wxColour GetChannelColour(int index) {
    switch (index) {
    case 0: return wxColour(224, 0, 0);
    case 1: return wxColour(0, 0, 255);
    case 2: return wxColour(0, 224, 0);
    case 3: return wxColour(208, 176, 32);
    default: return *wxBLACK;
    }
}

wxString GetDataSet1BitmapPath(bool active) {
    // Both paths are looked up on the first call, whichever is asked for.
    static const wxString on = GetResourceFilePath("DataSet1.png");
    static const wxString off = GetResourceFilePath("DataSet1_inactive.png");
    return active ? on : off;
}

wxString GetDataSet2BitmapPath(bool active) {
    static const wxString on = GetResourceFilePath("DataSet2.png");
    static const wxString off = GetResourceFilePath("DataSet2_inactive.png");
    return active ? on : off;
}
