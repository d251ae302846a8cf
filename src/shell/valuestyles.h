#pragma once

// One set of fonts, colours and data-set pictures for every place that
// shows parameter values, so that a modified, stale, compared or
// highlighted value looks the same everywhere. Which style applies is the
// caller's rule.

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

const wxFont& GetValueFont();
// Italic and bold: a value changed in a device document, not yet written.
const wxFont& GetModifiedValueFont();
// The same look, a font object of its own for file documents.
const wxFont& GetModifiedFileValueFont();

wxColour GetValueColour();
// A device value not refreshed for more than 2000 ms.
wxColour GetStaleValueColour();
wxColour GetModifiedValueColour();
wxColour GetModifiedFileValueColour();
wxColour GetEditableCellColour();
wxColour GetReadOnlyCellColour();
wxColour GetDataSet1Colour();
wxColour GetDataSet2Colour();
wxColour GetCompareDifferentColour();
wxColour GetCompareMissingColour();
wxColour GetCompareInvalidColour();
wxColour GetHighlightColour();
// The pens of the oscilloscope channels 0 to 3; black for any other index.
wxColour GetChannelColour(int index);

wxString GetDataSet1BitmapPath(bool active);
wxString GetDataSet2BitmapPath(bool active);

// Hue in degrees, saturation and value from 0 to 1; each component times
// 255, truncated.
wxColour ColourFromHsv(double hue, double saturation, double value);
