#pragma once

// The layout every simple view frame shares: one content panel with the
// view's own panel inside a 10-pixel margin, a File menu whose only entry
// closes the window, and the stored geometry restored with a relayout.

#include <functional>

class wxFrame;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxString;
class wxWindow;

namespace viewframe {

// Builds the content panel and places in it the window `make` creates with
// the content panel as its parent. Returns the content panel.
wxPanel* PlaceContent(wxFrame* frame, const std::function<wxWindow*(wxWindow* parent)>& make);

// A File menu holding "Exit window"; the caller may insert before it.
wxMenu* NewFileMenu();

// A menu bar with only the File menu, set on the frame.
wxMenuBar* SetFileMenuBar(wxFrame* frame, const wxString& fileTitle);

// Restores the stored geometry, then grows the frame by one pixel so that
// it lays its content out at the final size.
void RestoreGeometry(wxFrame* frame);

}  // namespace viewframe
