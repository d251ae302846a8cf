/*
 * Breaks a cell text into two lines and draws it so. One scan over the words finds the permitted
 * breaks: MayBreak stops at the first, Split collects and measures them all. The renderer measures
 * only in rows taller than the default, and falls back to the toolkit's drawing when the text fits
 * or cannot be broken.
 */
#include "gui/gridtextlines.h"

#include <wx/arrstr.h>
#include <wx/grid.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace gridtextlines {
namespace {

// Needs at least one digit and otherwise only signs and separators: "1:" and "50.00" are numbers,
// "-" and "3x" are not.
bool IsNumber(std::wstring_view word) {
    bool digit = false;
    for (const wchar_t c : word) {
        if (c >= L'0' && c <= L'9')
            digit = true;
        else if (std::wstring_view(L"+-.,:%").find(c) == std::wstring_view::npos)
            return false;
    }
    return digit;
}

// The blanks the text may break at: between two words neither of which is
// a number. Each cell's text passes here at every fit; nothing is copied.
template <typename Found>
void ForEachBreak(std::wstring_view text, Found&& found) {
    std::wstring_view before;
    size_t blankBefore = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(L' ', start), text.size());
        const std::wstring_view word = text.substr(start, end - start);
        if (!word.empty()) {
            if (!before.empty() && !IsNumber(before) && !IsNumber(word) && !found(blankBefore))
                return;
            before = word;
            // The first blank after the word, so a run of blanks offers one break, not several.
            blankBefore = end;
        }
        // After the last word this lies one past the text's size, which ends the loop.
        start = end + 1;
    }
}

// The string's own characters, not a copy.
static_assert(wxUSE_UNICODE_WCHAR);
// The view is valid only while the string lives unchanged.
std::wstring_view View(const wxString& text) { return std::wstring_view(text.wc_str(), text.length()); }

}  // namespace

bool MayBreak(const wxString& text) {
    if (text.find(L' ') == wxString::npos)
        return false;
    bool any = false;
    ForEachBreak(View(text), [&](size_t) {
        any = true;
        return false;
    });
    return any;
}

TwoLines Split(wxDC& dc, const wxString& text) {
    TwoLines best;
    std::vector<size_t> breaks;
    ForEachBreak(View(text), [&](size_t blank) {
        breaks.push_back(blank);
        return true;
    });
    for (size_t blank : breaks) {
        TwoLines split{text.Left(blank), text.Mid(blank + 1), 0};
        // A break in a run of blanks leaves the others at the second line's start; they would
        // count in the width.
        split.first.Trim();
        split.second.Trim(false);
        if (split.first.empty() || split.second.empty())
            continue;
        split.width = std::max(dc.GetTextExtent(split.first).GetWidth(), dc.GetTextExtent(split.second).GetWidth());
        // Lines of 120 and 90 count as 120 and beat 160 and 40; on a tie the earlier break stays.
        if (best.width == 0 || split.width < best.width)
            best = split;
    }
    return best;
}

}  // namespace gridtextlines

void GridTwoLineTextRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                                   bool isSelected) {
    // Rows of one line are drawn by the toolkit alone, unmeasured.
    if (rect.height <= grid.GetDefaultRowSize()) {
        wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        return;
    }
    dc.SetFont(attr.GetFont());
    wxRect inner = rect;
    inner.Inflate(-1);
    const wxString text = grid.GetCellValue(row, col);
    // In a cell 100 wide a text of 90 stays on one line, one of 91 is split if it may break.
    const gridtextlines::TwoLines split =
        dc.GetTextExtent(text).GetWidth() + gridtextlines::kCellAir > rect.width && gridtextlines::MayBreak(text)
            ? gridtextlines::Split(dc, text)
            : gridtextlines::TwoLines{};
    if (split.width == 0) {
        wxGridCellStringRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
        return;
    }
    // The base class paints the background, so it must come before the text.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    int horizontal = wxALIGN_LEFT;
    int vertical = wxALIGN_CENTRE;
    attr.GetAlignment(&horizontal, &vertical);
    wxArrayString lines;
    lines.Add(split.first);
    lines.Add(split.second);
    grid.DrawTextRectangle(dc, lines, inner, horizontal, vertical);
}
