#pragma once

// Pens and brushes that fall back to transparent ones, rectangle cutting and
// the small drawing routines the controls share.

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

class wxDC;

namespace mvx {

wxPen MakePen(const wxColour& colour, int width = 1, wxPenStyle style = wxPENSTYLE_SOLID);
wxBrush MakeBrush(const wxColour& colour);

void InflateRect(wxRect& rect, int left, int top, int right, int bottom);
void DeflateRect(wxRect& rect, int left, int top, int right, int bottom);
// Each cutter returns the strip of n pixels and leaves the rest in rect;
// when the strip does not fit it returns rect with width and height 0 and
// leaves rect as it was.
wxRect CutRectLeft(wxRect& rect, int n);
wxRect CutRectRight(wxRect& rect, int n);
wxRect CutRectTop(wxRect& rect, int n);
wxRect CutRectBottom(wxRect& rect, int n);
void SplitRectByPercent(int percent, const wxRect& source, wxRect& left, wxRect& middle, wxRect& right);

void DrawRaisedBorder(wxDC& dc, const wxRect& rect, int width);
void DrawGridLines(wxDC& dc, const wxRect& rect, unsigned columns, unsigned rows);
void DrawScaleGrid(wxDC& dc, const wxRect& rect, const wxPen& major, const wxPen& minor);
void DrawCrossMarker(wxDC& dc, const wxPoint& p);
wxPoint DrawGroundSymbol(wxDC& dc, const wxRect& rect);
bool DrawLevelBar(wxDC& dc, const wxRect& rect, const wxColour& markColour, double length, double offset);
void DrawHighlightFrame(wxDC& dc, const wxRect& rect);
// A dotted frame over the pixels x .. x + width - 1 and y .. y + height - 1.
void DrawFocusRect(wxDC& dc, const wxRect& rect);

// Saves pen, brush, font, colours, background mode, logical function and
// clipping of the DC; returns the state's id (from 1). RestoreDCState with
// that id, or with a negative id counting back from the newest (-1), brings
// the state back and forgets it and every later one of this DC.
int SaveDCState(wxDC& dc);
void RestoreDCState(wxDC& dc, int id);

}  // namespace mvx
