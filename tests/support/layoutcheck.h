#pragma once

// Looks at a shown window as its user sees it and names everything that is
// not there whole: a control shown smaller than its best size or whose text
// is cut, a control pushed out of view with no scroll bar to reach it, grid
// and list columns beyond the right edge or too narrow for their values,
// and a top-level window outside the work area of its display or too
// narrow for its title. The window must be shown and laid out.

#include <wx/string.h>

#include <vector>

class wxWindow;

namespace layoutcheck {

struct Options {
    // Grid and list columns (by their heading) that take the room the
    // others leave: their texts may be cut and they may reach beyond the
    // right edge, but the columns after them must be in view.
    std::vector<wxString> fillColumns;
    // Lists of more columns than a window can show: when set, only these
    // columns (by heading) must be in view at first; the others are reached
    // through the list's own scroll bar.
    std::vector<wxString> keyColumns;
    // Grid columns (by heading) that take the room the others leave but
    // show at least their longest text up to kNameLetters letters: the
    // name a user reads a row by.
    std::vector<wxString> nameColumns;
    // Everything shows without scrolling: a scroll bar is no way out.
    bool noScrolling = false;
    // A sideways scroll bar is no way out: what lies beyond the right edge
    // is out of view (scrolling down still is).
    bool noSidewaysScrolling = false;
    // A sideways scroll bar reaches only what lies wholly beyond the right
    // edge: a window that begins in view (the first column) ends in view.
    bool firstColumnInView = false;
    // Panes (by window name) that may still scroll sideways where
    // noSidewaysScrolling holds, their first column in view: the side bar
    // beside a page that must show whole in a small window.
    std::vector<wxString> sidewaysPanes = {};
};

// How much of a name a name column shows at least.
constexpr int kNameLetters = 24;

// One thing the user cannot see whole: the window it is in, by class, name
// and text, and what is wrong with it.
struct Finding {
    wxString where;
    wxString what;
};

// The top-level window given and everything shown inside it.
std::vector<Finding> Check(wxWindow* topLevel, const Options& options = Options());

// One line per finding, for a test's failure message.
wxString Describe(const std::vector<Finding>& findings);

}  // namespace layoutcheck
