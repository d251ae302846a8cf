#include "support/layoutcheck.h"

#include "gui/gridtextlines.h"
#include "gui/textwithunitctrl.h"
#include "gui/windowhelpers.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <set>

#include <dlfcn.h>

namespace layoutcheck {

namespace {

// GTK rounds sizes of its own; a pixel less than asked is no cut text.
constexpr int kTolerance = 1;
// Space a scroll bar takes at least: an overlay bar that shows only under
// the pointer takes none, and the user does not see that there is more.
constexpr int kMinScrollBar = 6;
// Room the text of a cell or list item needs beside it.
constexpr int kGridCellMargin = 4;
constexpr int kListItemMargin = 8;

wxString Describe(const wxWindow* window) {
    wxString text = window->GetClassInfo() ? wxString(window->GetClassInfo()->GetClassName()) : wxString("window");
    if (!window->GetName().empty())
        text << " \"" << window->GetName() << "\"";
    wxString label = window->GetLabel();
    label.Replace("\n", " ");
    if (label.length() > 40)
        label = label.Left(40) + "...";
    if (!label.empty())
        text << " '" << label << "'";
    return text;
}

wxString PathOf(const wxWindow* window) {
    wxString path;
    for (const wxWindow* w = window; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        const wxString part = Describe(w);
        path = path.empty() ? part : part + " > " + path;
    }
    return path;
}

wxString SizeText(const wxSize& size) { return wxString::Format("%dx%d", size.x, size.y); }

wxSize MultiLineExtent(const wxWindow* window, const wxString& text, const wxFont& font) {
    wxClientDC dc(const_cast<wxWindow*>(window));
    dc.SetFont(font.IsOk() ? font : window->GetFont());
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(text, &w, &h);
    return wxSize(w, h);
}

// Where the window lies on the screen, border included: GTK gives the
// screen position of a window with a border of its own inside that border.
// A control that draws its own frame (a spin button asks for a theme border
// and has none of the toolkit's) lies where its parent placed it.
wxRect ScreenRect(const wxWindow* window) {
    wxRect rect = window->GetScreenRect();
    const wxWindow* parent = window->GetParent();
    if (!window->IsTopLevel() && parent && parent->ClientToScreen(window->GetPosition()) != rect.GetPosition()) {
        // The toolkit asserts for the border styles it does not measure.
        int side = 0;
        switch (window->GetBorder()) {
        case wxBORDER_SIMPLE:
        case wxBORDER_STATIC: side = 1; break;
        case wxBORDER_SUNKEN:
        case wxBORDER_RAISED:
        case wxBORDER_THEME: side = window->GetWindowBorderSize().x / 2; break;
        default: break;
        }
        rect.Offset(-side, -side);
    }
    return rect;
}

// Where the window manager framed a top-level window, frame included, as
// the X server has it. The toolkit's own rectangle of a frame is what it
// last read, and it reads a new frame at its inner corner until the window
// manager has told it the size of its frame (off by the border and the
// title bar); null when the toolkit is not GTK or the window not framed.
wxRect FramedRect(const wxWindow* top) {
    struct Rectangle {
        int x, y, width, height;
    };  // GdkRectangle
    const auto windowOf = reinterpret_cast<void* (*)(void*)>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto frameOf =
        reinterpret_cast<void (*)(void*, Rectangle*)>(::dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    if (!windowOf || !frameOf || !top->IsShown())
        return wxRect();
    void* window = windowOf(top->GetHandle());
    if (!window)
        return wxRect();
    Rectangle framed{};
    frameOf(window, &framed);
    return wxRect(framed.x, framed.y, framed.width, framed.height);
}

// A top-level window where the user sees it.
wxRect TopLevelRect(const wxWindow* top) {
    const wxRect framed = FramedRect(top);
    return framed.IsEmpty() ? top->GetScreenRect() : framed;
}

wxRect ClientScreenRect(const wxWindow* window) {
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// Windows the check looks at as a whole: their insides are the toolkit's.
bool IsAtomic(wxWindow* window) {
    return dynamic_cast<wxGrid*>(window) || dynamic_cast<wxListCtrl*>(window) ||
           dynamic_cast<wxComboBox*>(window) || dynamic_cast<wxSpinCtrl*>(window) ||
           dynamic_cast<wxSpinCtrlDouble*>(window) || dynamic_cast<wxTextCtrl*>(window) ||
           dynamic_cast<wxChoice*>(window);
}

bool IsShown(const wxWindow* window) { return window->IsShownOnScreen(); }

std::vector<wxWindow*> ShownChildren(const wxWindow* window) {
    std::vector<wxWindow*> children;
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && IsShown(child))
            children.push_back(child);
    return children;
}

class Checker {
public:
    Checker(const Options& options, std::vector<Finding>& findings) : m_options(options), m_findings(findings) {}

    void CheckTopLevel(wxWindow* top) {
        m_texts.clear();
        const wxRect rect = TopLevelRect(top);
        const int index = wxDisplay::GetFromPoint(rect.GetPosition() + rect.GetSize() / 2);
        if (index == wxNOT_FOUND) {
            Add(top, "lies on no display at " + wxString::Format("%d,%d", rect.x, rect.y));
        } else {
            const wxRect area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
            if (!area.Contains(rect))
                Add(top, wxString::Format("%d,%d %s reaches outside the work area %d,%d %s", rect.x, rect.y,
                                          SizeText(rect.GetSize()), area.x, area.y, SizeText(area.GetSize())));
        }
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(top)) {
            const wxString title = frame->GetTitle();
            const int need = top->GetTextExtent(title).x + mvx::kTitleBarExtra;
            if (!title.empty() && need > rect.width)
                Add(top, wxString::Format("title \"%s\" needs %d pixels of a %d wide window", title, need, rect.width));
        }
        Walk(top);
        CheckTextOverlaps();
    }

private:
    void Add(const wxWindow* window, const wxString& what) { m_findings.push_back({PathOf(window), what}); }

    void Walk(wxWindow* window) {
        if (auto* bar = dynamic_cast<wxToolBar*>(window))
            CheckToolBar(bar);
        const std::vector<wxWindow*> children = IsAtomic(window) ? std::vector<wxWindow*>() : ShownChildren(window);
        if (children.empty()) {
            if (!window->IsTopLevel())
                CheckLeaf(window);
            return;
        }
        if (!window->IsTopLevel())
            CheckContentFits(window);
        CheckOverlaps(children);
        for (wxWindow* child : children)
            Walk(child);
    }

    void CheckToolBar(wxToolBar* bar) {
        const wxSize best = bar->GetBestSize();
        if (best.x > bar->GetSize().x + kTolerance)
            Add(bar, wxString::Format("tools need %d pixels, the bar is %d wide", best.x, bar->GetSize().x));
    }

    // A scrolling pane laid out by a sizer is as wide and as high as its
    // sizer needs, or shows a scroll bar that reaches the rest: a pane
    // squeezed by the page beside it cuts what it holds, however its items
    // draw.
    void CheckContentFits(wxWindow* window) {
        wxSizer* sizer = window->GetSizer();
        // A panel that does not scroll shows its items squeezed or cut,
        // which the items' own checks find.
        if (!sizer || !dynamic_cast<wxScrollHelperBase*>(window))
            return;
        const wxSize need = sizer->GetMinSize();
        const wxSize room = window->GetClientSize();
        const auto scrolls = [&](int orient) {
            if (!window->HasScrollbar(orient))
                return false;
            const wxSize outer = window->GetSize();
            return (orient == wxHORIZONTAL ? outer.y - room.y : outer.x - room.x) >= kMinScrollBar;
        };
        if (need.x > room.x + kTolerance && !scrolls(wxHORIZONTAL))
            Add(window, wxString::Format("content needs %d pixels of width, the pane is %d wide without a sideways bar",
                                         need.x, room.x));
        else if (need.x > room.x + kTolerance && m_options.noSidewaysScrolling && !IsSidewaysPane(window))
            Add(window, wxString::Format("content needs %d pixels of width, the pane is %d wide: only a sideways "
                                         "bar shows the rest",
                                         need.x, room.x));
        if (need.y > room.y + kTolerance && !scrolls(wxVERTICAL))
            Add(window, wxString::Format("content needs %d pixels of height, the pane is %d high without a bar",
                                         need.y, room.y));
    }

    // Where a text is seen: its rectangle inside the client areas of all
    // its parents.
    static wxRect SeenRect(wxWindow* window) {
        wxRect rect = ScreenRect(window);
        for (wxWindow* ancestor = window->GetParent(); ancestor && !rect.IsEmpty(); ancestor = ancestor->GetParent()) {
            rect = rect.Intersect(ancestor->IsTopLevel() ? TopLevelRect(ancestor) : ClientScreenRect(ancestor));
            if (ancestor->IsTopLevel())
                break;
        }
        return rect;
    }

    static bool IsText(wxWindow* window) {
        return dynamic_cast<wxStaticText*>(window) || dynamic_cast<mvx::TextWithUnitCtrl*>(window) ||
               dynamic_cast<wxButton*>(window) || dynamic_cast<wxCheckBox*>(window) ||
               dynamic_cast<wxRadioButton*>(window) || dynamic_cast<wxTextCtrl*>(window) ||
               dynamic_cast<wxChoice*>(window) || dynamic_cast<wxComboBox*>(window);
    }

    // Texts of different parents drawn over each other: a caption of one
    // panel that runs into the label of the next. Siblings are looked at
    // as siblings.
    void CheckTextOverlaps() {
        for (size_t i = 0; i < m_texts.size(); ++i)
            for (size_t j = i + 1; j < m_texts.size(); ++j) {
                if (m_texts[i].first->GetParent() == m_texts[j].first->GetParent())
                    continue;
                const wxRect common = m_texts[i].second.Intersect(m_texts[j].second);
                if (common.width > kTolerance && common.height > kTolerance)
                    Add(m_texts[j].first, "lies over " + PathOf(m_texts[i].first));
            }
    }

    // Siblings drawn over each other hide a part of one another.
    void CheckOverlaps(const std::vector<wxWindow*>& children) {
        std::vector<wxWindow*> solid;
        for (wxWindow* child : children)
            if (!dynamic_cast<wxStaticBox*>(child) && child->GetSize().x > 0 && child->GetSize().y > 0)
                solid.push_back(child);
        for (size_t i = 0; i < solid.size(); ++i)
            for (size_t j = i + 1; j < solid.size(); ++j) {
                // On the screen: a frame's bars and its client area have
                // origins of their own.
                const wxRect common = ScreenRect(solid[i]).Intersect(ScreenRect(solid[j]));
                if (common.width > kTolerance && common.height > kTolerance)
                    Add(solid[j], "lies over " + Describe(solid[i]));
            }
    }

    void CheckLeaf(wxWindow* window) {
        CheckInView(window);
        if (IsText(window)) {
            const wxRect seen = SeenRect(window);
            if (!seen.IsEmpty())
                m_texts.emplace_back(window, seen);
        }
        if (auto* grid = dynamic_cast<wxGrid*>(window)) {
            CheckGrid(grid);
        } else if (auto* list = dynamic_cast<wxListCtrl*>(window)) {
            if (list->InReportView())
                CheckList(list);
        } else if (auto* text = dynamic_cast<wxStaticText*>(window)) {
            CheckTextFits(window, text->GetLabelText(), window->GetClientSize());
        } else if (auto* field = dynamic_cast<wxTextCtrl*>(window)) {
            if (!field->IsMultiLine()) {
                const wxString value = field->GetValue();
                const int need = field->GetSizeFromTextSize(window->GetTextExtent(value).x).x;
                if (!value.empty() && need > window->GetSize().x + kTolerance)
                    Add(window, wxString::Format("text \"%s\" needs %d pixels, the field is %d wide", value, need,
                                                 window->GetSize().x));
            }
        } else if (auto* valueCtrl = dynamic_cast<mvx::TextWithUnitCtrl*>(window)) {
            const wxString shown = valueCtrl->GetLabel() + valueCtrl->GetUnitDisplayText();
            CheckTextFits(window, shown, window->GetClientSize());
            CheckBestSize(window);
        } else if (auto* box = dynamic_cast<wxStaticBox*>(window)) {
            CheckTextFits(window, box->GetLabelText(), window->GetSize());
        } else if (!IsSizedByCreation(window)) {
            CheckBestSize(window);
        }
    }

    // A window of our own that knows no best size of its own answers the
    // size it was made with: it draws into whatever size it is given.
    static bool IsSizedByCreation(wxWindow* window) {
        const wxSize min = window->GetMinSize();
        return min.IsFullySpecified() && window->GetBestSize() == min;
    }

    void CheckBestSize(wxWindow* window) {
        const wxSize size = window->GetSize();
        const wxSize best = window->GetBestSize();
        if (best.x > size.x + kTolerance || best.y > size.y + kTolerance)
            Add(window, "shown " + SizeText(size) + ", needs " + SizeText(best));
    }

    void CheckTextFits(wxWindow* window, const wxString& text, const wxSize& room) {
        if (text.empty())
            return;
        const wxSize need = MultiLineExtent(window, text, window->GetFont());
        if (need.x > room.x + kTolerance || need.y > room.y + kTolerance)
            Add(window, "text \"" + text + "\" needs " + SizeText(need) + ", has " + SizeText(room));
    }

    // A scrolled window shows the rest of its area when it has a scroll
    // bar in that direction that the user sees.
    bool CanScrollTo(wxWindow* window, wxWindow* ancestor, const wxRect& rect, int orient) const {
        if (m_options.noScrolling || !dynamic_cast<wxScrollHelperBase*>(ancestor) || !ancestor->HasScrollbar(orient))
            return false;
        const bool sidewaysPane = IsSidewaysPane(ancestor);
        if (orient == wxHORIZONTAL && m_options.noSidewaysScrolling && !sidewaysPane)
            return false;
        // What begins in view is the first column: the bar is for the rest.
        // A grid or list shows its first columns through its own check.
        if (orient == wxHORIZONTAL && (m_options.firstColumnInView || sidewaysPane) && !dynamic_cast<wxGrid*>(window) &&
            !dynamic_cast<wxListCtrl*>(window)) {
            const wxRect client = ClientScreenRect(ancestor);
            if (rect.x + kTolerance >= client.x && rect.x < client.GetRight() - kTolerance)
                return false;
        }
        const wxSize outer = ancestor->GetSize();
        const wxSize client = ancestor->GetClientSize();
        // A horizontal bar takes height, a vertical one width.
        if ((orient == wxHORIZONTAL ? outer.y - client.y : outer.x - client.x) < kMinScrollBar)
            return false;
        const wxPoint origin = ancestor->ScreenToClient(rect.GetTopLeft());
        auto* scroll = dynamic_cast<wxScrollHelperBase*>(ancestor);
        const wxPoint virtualOrigin = scroll->CalcUnscrolledPosition(origin);
        const wxSize area = ancestor->GetVirtualSize();
        return orient == wxHORIZONTAL ? virtualOrigin.x >= 0 && virtualOrigin.x + rect.width <= area.x
                                      : virtualOrigin.y >= 0 && virtualOrigin.y + rect.height <= area.y;
    }

    // The window lies wholly inside the client areas of all its parents,
    // or where it does not, a scroll bar brings it into view.
    void CheckInView(wxWindow* window) {
        const wxRect whole = ScreenRect(window);
        if (whole.width <= 0 || whole.height <= 0)
            return;
        wxRect rect = whole;
        for (wxWindow* ancestor = window->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
            // A frame's bars lie outside its client area, inside the frame.
            const wxRect client = ancestor->IsTopLevel() ? TopLevelRect(ancestor) : ClientScreenRect(ancestor);
            const bool cutX = rect.x + kTolerance < client.x || rect.GetRight() > client.GetRight() + kTolerance;
            const bool cutY = rect.y + kTolerance < client.y || rect.GetBottom() > client.GetBottom() + kTolerance;
            if ((cutX && !CanScrollTo(window, ancestor, rect, wxHORIZONTAL)) ||
                (cutY && !CanScrollTo(window, ancestor, rect, wxVERTICAL))) {
                const wxRect seen = rect.Intersect(client);
                const wxPoint at = whole.GetTopLeft() - client.GetTopLeft();
                Add(window, wxString::Format("%s at %d,%d is out of view of the %s client area of %s (%s seen)",
                                             SizeText(whole.GetSize()), at.x, at.y, SizeText(client.GetSize()),
                                             Describe(ancestor), SizeText(seen.GetSize())));
                return;
            }
            // Scrolled into view, it lies in the scrolled window's client
            // area, which the next parent has to show.
            if (cutX || cutY) {
                rect = rect.Intersect(client);
                if (rect.IsEmpty())
                    rect = client;
            }
            if (ancestor->IsTopLevel())
                return;
        }
    }

    bool IsSidewaysPane(const wxWindow* pane) const {
        return std::find(m_options.sidewaysPanes.begin(), m_options.sidewaysPanes.end(), pane->GetName()) !=
               m_options.sidewaysPanes.end();
    }
    bool IsFillColumn(const wxString& heading) const {
        return std::find(m_options.fillColumns.begin(), m_options.fillColumns.end(), heading) !=
               m_options.fillColumns.end();
    }
    bool IsNameColumn(const wxString& heading) const {
        return std::find(m_options.nameColumns.begin(), m_options.nameColumns.end(), heading) !=
               m_options.nameColumns.end();
    }
    bool MayScrollAway(const wxString& heading) const {
        return !m_options.keyColumns.empty() && std::find(m_options.keyColumns.begin(), m_options.keyColumns.end(),
                                                          heading) == m_options.keyColumns.end();
    }

    void CheckGrid(wxGrid* grid) {
        const int room = grid->GetClientSize().x;
        const int gridHeight = grid->GetGridWindow() ? grid->GetGridWindow()->GetClientSize().y : 0;
        int right = grid->GetRowLabelSize();
        bool beyond = false;
        for (int col = 0; col < grid->GetNumberCols(); ++col) {
            const int width = grid->GetColSize(col);
            if (width <= 0)
                continue;
            const wxString heading = grid->GetColLabelValue(col);
            right += width;
            if (IsFillColumn(heading))
                continue;
            if (IsNameColumn(heading)) {
                CheckNameColumn(grid, col, width);
                continue;
            }
            if (right > room + kTolerance) {
                beyond = true;
                if (!MayScrollAway(heading)) {
                    Add(grid, wxString::Format("column \"%s\" ends at %d, out of view of %d", heading, right, room));
                    continue;
                }
            }
            int top = 0;
            for (int row = 0; row < grid->GetNumberRows() && top < gridHeight; ++row) {
                const int height = grid->GetRowSize(row);
                top += height;
                if (height <= 0)
                    continue;
                const wxString value = grid->GetCellValue(row, col);
                if (value.empty())
                    continue;
                if (const wxString why = CellTextCut(grid, row, col, value, width, height); !why.empty()) {
                    Add(grid, wxString::Format("cell \"%s\" of column \"%s\" %s", value, heading, why));
                    break;
                }
            }
        }
        if (beyond && !grid->IsScrollbarShown(wxHORIZONTAL))
            Add(grid, "columns lie beyond its right edge without a sideways scroll bar");
    }

    // Why the cell's text is not whole (empty: it is): on one line, or in a
    // row of two lines on those the grid's two-line renderer breaks it
    // into, each as wide as the column allows and both within the row.
    static wxString CellTextCut(wxGrid* grid, int row, int col, const wxString& value, int width, int height) {
        wxClientDC dc(grid->GetGridWindow());
        dc.SetFont(grid->GetCellFont(row, col));
        const int need = MultiLineExtent(grid->GetGridWindow(), value, dc.GetFont()).x + kGridCellMargin;
        if (need <= width + kTolerance)
            return wxString();
        const wxString oneLine = wxString::Format("needs %d pixels, has %d", need, width);
        const wxGridCellRendererPtr renderer(grid->GetCellRenderer(row, col));
        const int lineHeight = dc.GetCharHeight();
        if (!dynamic_cast<GridTwoLineTextRenderer*>(renderer.get()) || height - kGridCellMargin < 2 * lineHeight)
            return oneLine;
        const gridtextlines::TwoLines lines = gridtextlines::Split(dc, value);
        if (lines.width == 0)
            return oneLine;
        const int wider = std::max(dc.GetTextExtent(lines.first).x, dc.GetTextExtent(lines.second).x);
        if (wider + kGridCellMargin > width + kTolerance)
            return wxString::Format("needs %d pixels on two lines (\"%s\", \"%s\"), has %d", wider + kGridCellMargin,
                                    lines.first, lines.second, width);
        return wxString();
    }

    // Every name of the column, all rows and not only those in view, shows
    // whole up to kNameLetters letters.
    void CheckNameColumn(wxGrid* grid, int col, int width) {
        std::vector<std::pair<wxFont, std::set<wxString>>> names;
        for (int row = 0; row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowSize(row) <= 0)
                continue;
            const wxFont font = grid->GetCellFont(row, col);
            auto same = std::find_if(names.begin(), names.end(), [&](const auto& f) { return f.first == font; });
            if (same == names.end())
                same = names.insert(names.end(), {font, {}});
            same->second.insert(grid->GetCellValue(row, col).Left(kNameLetters));
        }
        wxClientDC dc(grid->GetGridWindow());
        int need = 0;
        wxString longest;
        for (const auto& [font, texts] : names) {
            dc.SetFont(font);
            for (const wxString& text : texts) {
                wxCoord w = 0, h = 0;
                dc.GetMultiLineTextExtent(text, &w, &h);
                if (w + kGridCellMargin > need) {
                    need = w + kGridCellMargin;
                    longest = text;
                }
            }
        }
        if (need > width + kTolerance)
            Add(grid, wxString::Format("name column \"%s\" is %d wide, \"%s\" needs %d", grid->GetColLabelValue(col),
                                       width, longest, need));
    }

    void CheckList(wxListCtrl* list) {
        const int room = list->GetClientSize().x;
        int right = 0;
        for (int col = 0; col < list->GetColumnCount(); ++col) {
            const int width = list->GetColumnWidth(col);
            if (width <= 0)
                continue;
            wxListItem info;
            info.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(col, info);
            const wxString heading = info.GetText();
            right += width;
            if (IsFillColumn(heading))
                continue;
            if (right > room + kTolerance && !MayScrollAway(heading)) {
                Add(list, wxString::Format("column \"%s\" ends at %d, out of view of %d", heading, right, room));
                continue;
            }
            const long first = std::max(0L, list->GetTopItem());
            const long last = std::min<long>(list->GetItemCount(), first + list->GetCountPerPage() + 1);
            for (long item = first; item < last; ++item) {
                const wxString value = list->GetItemText(item, col);
                const int need = list->GetTextExtent(value).x + kListItemMargin;
                if (!value.Strip(wxString::both).empty() && need > width + kTolerance) {
                    Add(list, wxString::Format("item \"%s\" of column \"%s\" needs %d pixels, has %d", value, heading,
                                               need, width));
                    break;
                }
            }
        }
    }

    const Options& m_options;
    std::vector<Finding>& m_findings;
    // The texts seen, where they are seen.
    std::vector<std::pair<wxWindow*, wxRect>> m_texts;
};

}  // namespace

std::vector<Finding> Check(wxWindow* topLevel, const Options& options) {
    std::vector<Finding> findings;
    if (!topLevel)
        return findings;
    Checker(options, findings).CheckTopLevel(topLevel);
    return findings;
}

wxString Describe(const std::vector<Finding>& findings) {
    wxString text;
    for (const Finding& f : findings)
        text << "  " << f.where << ": " << f.what << "\n";
    return text;
}

}  // namespace layoutcheck
