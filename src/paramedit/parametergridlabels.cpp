// The grid's sort order, its column labels with sort arrow or data-set
// picture, the context menu of a cell and the focus rectangle.

#include "paramedit/parametergrid.h"

#include "comm/driveids.h"
#include "documents/inverterdocument.h"
#include "documents/kestrodocumentkinds.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/commandevent.h"
#include "gui/menuhelpers.h"
#include "gui/popupmenu.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergridtexts.h"
#include "shell/valuestyles.h"
#include "texts/appcommandtext.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/settings.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Taken off the width and height of a focus rectangle: a cell of 80 by 20 pixels gets a frame of
// 78 by 18, which keeps clear of the grid lines at its right and bottom.
constexpr int kFocusMargin = 2;

// A connected drive or a device parameter file of the main family; the
// motor, download and oscilloscope kinds have no parameters to place.
bool IsDeviceDocument(const InverterDocument& document) {
    // The cast is made on a pointer, so a document of another kind gives null and the answer false
    // instead of an exception.
    return document.IsDeviceFileDocument() || dynamic_cast<const KestroDeviceDocument*>(&document) != nullptr;
}

// Beside a title line: its borders, and the air the toolkit leaves.
constexpr int kLabelBorders = 4;
// Enters both the measuring and the drawing of a label, which have to use the same sums, or a
// column sized to its title would still be too narrow for it.
constexpr int kLabelAir = 5;

// What the title's one or last line leaves beside its text: the air, or
// the gap and the picture that stands after it.
int LabelReserve(wxDC& dc, const wxBitmap* picture) {
    // With a blank of 4 pixels and a picture 16 wide this gives 4 + 2 + 5 + 16 = 27; without a
    // picture only the 5 of the air remain.
    const int blank = dc.GetTextExtent(L" ").GetWidth();
    return picture ? blank + blank / 2 + kLabelAir + picture->GetWidth() : kLabelAir;
}

}  // namespace

// --- sorting

int ParameterGrid::GetSortColumn() const {
    // Criterion 1 sorts by index in whatever mode; criterion 0 means the id or the group column,
    // depending on the mode. The result is negative when there is no column to mark, and then no
    // label gets the arrow.
    if (m_sortCriteria == 1)
        return FindColumn(prop::kIndex);
    if (m_sortCriteria == 0) {
        if (m_mode == ParAdmin)
            return FindColumn(prop::kKestroId);
        if (m_mode == MMIAdmin)
            return FindColumn(prop::kGroup);
    }
    return -1;
}

// A click on a value or compare column starts a drag, so those columns can't be sorted by. On the
// other columns it chooses the sort criterion, and a column without one is ignored.
void ParameterGrid::OnLabelLeftClick(wxGridEvent& event) {
    const int col = event.GetCol();
    // Clicks that aren't on a column label are passed on to the grid's own handling.
    if (col < 0 || event.GetRow() >= 0) {
        event.Skip();
        return;
    }
    if (IsValueOrCompareColumn(col)) {
        StartColumnDrag(col);
        return;
    }
    if (!CanSort() || static_cast<size_t>(col) >= m_columns.size())
        return;
    const wxString& key = m_columns[static_cast<size_t>(col)].key;
    if (IsAdminMode() && key == prop::kIndex)
        m_sortCriteria = 1;
    else if ((m_mode == ParAdmin && key == prop::kKestroId) || (m_mode == MMIAdmin && key == prop::kGroup))
        m_sortCriteria = 0;
    else
        return;
    SortRows();
    // The sort arrow belongs to the labels, which the moving of the rows doesn't repaint.
    GetGridColLabelWindow()->Refresh();
}

// Fetches the ids in their new order, drops those the document doesn't have, and then either moves
// the existing rows or fills them anew.
void ParameterGrid::SortRows() {
    if (!m_document)
        return;
    std::vector<uint32_t> previous = m_rowIds;
    FetchRowIds();
    std::erase_if(m_rowIds, [this](uint32_t id) { return !m_document->HasParameter(id); });
    std::vector<uint32_t> sorted;
    sorted.swap(m_rowIds);
    // Puts the old order back for now: MoveRowsToOrder reads m_rowIds as the description of what
    // the cells show at this moment.
    m_rowIds.swap(previous);
    m_rowOfValid = false;
    // A new order of the same rows keeps what the cells show: moving it is
    // cheaper than formatting every cell again.
    if (MoveRowsToOrder(sorted))
        return;
    // Reached when the set of rows has changed or can't be moved. MoveRowsToOrder has altered
    // nothing in that case, so the new ids are taken over and the cells are filled from scratch.
    m_rowIds.swap(sorted);
    if (GetNumberCols() > 0) {
        ClearRows();
        FillRows();
    }
}

// Rearranges texts and attributes to match ids and returns true, or returns false before anything
// is touched. It works only if ids holds the same parameters as m_rowIds, each once.
bool ParameterGrid::MoveRowsToOrder(const std::vector<uint32_t>& ids) {
    const size_t n = m_rowIds.size();
    wxGridTableBase* table = GetTable();
    // The table must have one row per id. An open cell editor also rules out moving, since the
    // content would change place beneath it.
    if (!table || ids.size() != n || GetNumberRows() != static_cast<int>(n) || IsCellEditControlShown())
        return false;
    std::unordered_map<uint32_t, size_t> rowOf;
    rowOf.reserve(n);
    for (size_t r = 0; r < n; ++r)
        if (!rowOf.emplace(m_rowIds[r], r).second)
            return false;  // listed twice: not a plain reordering
    // source[r]: the row whose content row r takes.
    std::vector<size_t> source(n);
    // Together with the equal sizes, this makes sure that each old row is used exactly once.
    // Without that, source would be no permutation and the cycles below might not close.
    std::vector<bool> used(n, false);
    for (size_t r = 0; r < n; ++r) {
        const auto found = rowOf.find(ids[r]);
        if (found == rowOf.end() || used[found->second])
            return false;
        used[found->second] = true;
        // With rows 10, 20, 30 and the wanted order 20, 30, 10, source becomes 1, 2, 0.
        source[r] = found->second;
    }
    wxGridCellAttrProvider* attrs = table->GetAttrProvider();
    const int cols = GetNumberCols();
    std::vector<wxString> keptTexts(static_cast<size_t>(cols));
    std::vector<wxGridCellAttr*> keptAttrs(static_cast<size_t>(cols), nullptr);
    auto take = [&](int to, int from) {
        for (int c = 0; c < cols; ++c) {
            table->SetValue(to, c, table->GetValue(from, c));
            // GetAttr hands out a reference and SetAttr takes it over, so none is released here. A
            // null attribute clears the one the target row had.
            if (attrs)
                attrs->SetAttr(attrs->GetAttr(from, c, wxGridCellAttr::Cell), to, c);
        }
    };
    // Holds back repainting until the matching EndBatch, so no half-moved table is shown.
    BeginBatch();
    // Each cycle of the permutation: its first row is kept aside, every
    // other row takes its source's content, the last one the kept row's.
    std::vector<bool> done(n, false);
    // For source 1, 2, 0 the walk starts at row 0 and keeps its content; row 0 takes row 1, row 1
    // takes row 2, and row 2 gets what was kept. One spare row is enough, however long the cycle
    // is.
    for (size_t start = 0; start < n; ++start) {
        if (done[start])
            continue;
        done[start] = true;
        // A row that stays where it is needs no copying.
        if (source[start] == start)
            continue;
        const int first = static_cast<int>(start);
        for (int c = 0; c < cols; ++c) {
            keptTexts[static_cast<size_t>(c)] = table->GetValue(first, c);
            keptAttrs[static_cast<size_t>(c)] = attrs ? attrs->GetAttr(first, c, wxGridCellAttr::Cell) : nullptr;
        }
        size_t r = start;
        // Ends at the row whose source is the start. That content has been overwritten by now, so
        // it comes from the kept copy below.
        while (source[r] != start) {
            take(static_cast<int>(r), static_cast<int>(source[r]));
            r = source[r];
            done[r] = true;
        }
        for (int c = 0; c < cols; ++c) {
            table->SetValue(static_cast<int>(r), c, keptTexts[static_cast<size_t>(c)]);
            if (attrs)
                attrs->SetAttr(keptAttrs[static_cast<size_t>(c)], static_cast<int>(r), c);
        }
    }
    // Only now do the cells show the new order, and the ids follow them. The row lookup built on
    // the old order is marked as out of date.
    m_rowIds = ids;
    m_rowOfValid = false;
    // The attributes were set directly in the provider, past the grid, which may still hold one it
    // looked up earlier.
    ClearAttrCache();
    EndBatch();
    ForceRefresh();
    return true;
}

// --- label painting

const wxBitmap& ParameterGrid::LabelPicture(const wxString& path) {
    // Each path is looked up on disk once. A missing or unreadable file is remembered too, as an
    // invalid bitmap, so painting the labels doesn't try it again and again.
    auto found = m_labelPictures.find(path);
    if (found == m_labelPictures.end()) {
        wxBitmap picture;
        if (wxFileName::FileExists(path))
            picture.LoadFile(path, wxBITMAP_TYPE_PNG);
        found = m_labelPictures.emplace(path, picture).first;
    }
    return found->second;
}

// Returns the picture for a label or null for none. The bitmap belongs to the cache in
// m_labelPictures, so callers must not delete it.
const wxBitmap* ParameterGrid::ColLabelPicture(int col) {
    wxString path;
    if (CanSort() && col == GetSortColumn())
        path = GetResourceFilePath(L"sortDown.png");
    const wxString key = static_cast<size_t>(col) < m_columns.size() ? m_columns[static_cast<size_t>(col)].key : wxString();
    if (m_document) {
        // Selection 0 marks both data sets, 1 only the first and 2 only the second. The value and
        // compare columns follow the first set, value2 and compare2 the second.
        const int32_t s = m_document->GetDataSetSelection();
        if ((key == prop::kValue || key == prop::kCompareValue) &&
            (m_document->IsDataSetSelectEnabled() || m_mode == ParAdmin || m_mode == ValueDifferences))
            path = GetDataSet1BitmapPath(s == 0 || s == 1);
        else if (key == prop::kValue2 || key == prop::kCompareValue2)
            path = GetDataSet2BitmapPath(s == 0 || s == 2);
    }
    if (path.empty())
        return nullptr;
    const wxBitmap& loaded = LabelPicture(path);
    // A picture that couldn't be loaded counts as none, so no room is reserved for it either.
    return loaded.IsOk() ? &loaded : nullptr;
}

// The title's text is centred in what the picture and the borders leave
// it (see DrawColLabel).
int ParameterGrid::ColLabelWidth(int col) {
    wxClientDC dc(GetGridColLabelWindow());
    dc.SetFont(GetLabelFont());
    // A text of 60 pixels with a reserve of 27 needs 60 + 27 + 4 = 91.
    return dc.GetTextExtent(GetColLabelValue(col)).GetWidth() + LabelReserve(dc, ColLabelPicture(col)) +
           kLabelBorders;
}

// Of the breaks at a blank, the one that leaves the narrowest column: the
// first line with the air, the second with the picture beside it.
ParameterGrid::TwoLineTitle ParameterGrid::SplitColLabel(int col, wxDC& dc) {
    // The width in the result stays 0 when the title has no usable break; callers take that as
    // "can't be split".
    const wxString title = GetColLabelValue(col);
    const int reserve = LabelReserve(dc, ColLabelPicture(col));
    TwoLineTitle best;
    for (size_t blank = title.find(L' '); blank != wxString::npos; blank = title.find(L' ', blank + 1)) {
        TwoLineTitle split{title.Left(blank), title.Mid(blank + 1), 0};
        split.first.Trim();
        split.second.Trim(false);
        // A blank at the start or end of the title, or one of several in a row, can leave an empty
        // line, which is no real break.
        if (split.first.empty() || split.second.empty())
            continue;
        // With lines of 40 and 30 pixels and a reserve of 27, the second line decides: max(40 + 5,
        // 30 + 27) + 4 = 61.
        split.width = std::max(dc.GetTextExtent(split.first).GetWidth() + kLabelAir,
                               dc.GetTextExtent(split.second).GetWidth() + reserve) +
                      kLabelBorders;
        if (best.width == 0 || split.width < best.width)
            best = split;
    }
    return best;
}

int ParameterGrid::TwoLineColLabelWidth(int col) {
    wxClientDC dc(GetGridColLabelWindow());
    dc.SetFont(GetLabelFont());
    const TwoLineTitle split = SplitColLabel(col, dc);
    // Two lines never ask for more than one line would. The 0 for a title that can't be split is
    // passed on, so it isn't taken for a width.
    return split.width > 0 ? std::min(split.width, ColLabelWidth(col)) : 0;
}

int ParameterGrid::TwoLineColLabelHeight() {
    wxClientDC dc(GetGridColLabelWindow());
    dc.SetFont(GetLabelFont());
    // Has to stay equal to the height DrawColLabel demands before it uses two lines; with lines of
    // 15 pixels both come to 38.
    return 2 * dc.GetTextExtent(L"Ag").GetHeight() + 2 * kLabelBorders;
}

// Draws the border, then the title on one or two lines, and the picture right after the text. The
// measuring methods above use the same reserve, so a width they return fits here.
void ParameterGrid::DrawColLabel(wxDC& dc, int col) {
    const int h = GetColLabelSize();
    if (GetColWidth(col) <= 0 || h <= 0)
        return;
    const int colLeft = GetColLeft(col);
    const int colRight = GetColRight(col) - 1;
    // Shadow lines at the right, top and bottom and white lines inside the left and top edges give
    // the label its raised look.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(colRight, 0, colRight, h - 1);
    dc.DrawLine(colLeft, 0, colRight, 0);
    dc.DrawLine(colLeft, h - 1, colRight + 1, h - 1);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(colLeft, 1, colLeft, h - 1);
    dc.DrawLine(colLeft, 1, colRight, 1);

    const wxBitmap* picture = ColLabelPicture(col);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(GetLabelTextColour());
    dc.SetFont(GetLabelFont());
    const int blank = dc.GetTextExtent(L" ").GetWidth();
    const int gap = blank + blank / 2;
    const int width = GetColWidth(col);
    const int reserve = LabelReserve(dc, picture);
    int hAlign = wxALIGN_CENTRE;
    int vAlign = wxALIGN_CENTRE;
    GetColLabelAlignment(&hAlign, &vAlign);
    const wxString title = GetColLabelValue(col);
    // A column narrowed to its values in a narrow window shows its title
    // on two lines, when the label row has their room.
    const int lineHeight = dc.GetTextExtent(L"Ag").GetHeight();
    // Two lines are tried only for horizontal text, in a label row high enough, and when one line
    // doesn't fit the column.
    if (GetColLabelTextOrientation() == wxHORIZONTAL && h >= 2 * lineHeight + 2 * kLabelBorders &&
        dc.GetTextExtent(title).GetWidth() + reserve + kLabelBorders > width) {
        const TwoLineTitle split = SplitColLabel(col, dc);
        // If even the best break is too wide, the title is drawn on one line below.
        if (split.width > 0 && split.width <= width) {
            const int top = (h - 2 * lineHeight) / 2;
            DrawTextRectangle(dc, split.first, wxRect(colLeft + 2, top, width - kLabelAir, lineHeight), hAlign,
                              wxALIGN_CENTRE, wxHORIZONTAL);
            const wxRect second(colLeft + 2, top + lineHeight, width - reserve, lineHeight);
            DrawTextRectangle(dc, split.second, second, hAlign, wxALIGN_CENTRE, wxHORIZONTAL);
            if (picture) {
                const int t = dc.GetTextExtent(split.second).GetWidth();
                // The picture follows the centred text. With colLeft 0, width 100, reserve 27, a
                // text of 30 and a gap of 6, x is 2 + 36 + 15 + 6 = 59. The limit on the left of
                // the minimum keeps the picture inside the column when the text is too long.
                const int x =
                    std::min(colRight - picture->GetWidth(), colLeft + 2 + (width - reserve) / 2 + t / 2 + gap);
                const int y = second.GetTop() + (lineHeight - picture->GetHeight()) / 2;
                dc.DrawBitmap(*picture, x, y, true);
            }
            return;
        }
    }
    // The text's room ends before the reserve, so a long title isn't drawn beneath the picture.
    const wxRect rect(colLeft + 2, 2, width - reserve, h - 4);
    DrawTextRectangle(dc, title, rect, hAlign, vAlign, GetColLabelTextOrientation());
    if (picture) {
        const int t = dc.GetTextExtent(title).GetWidth();
        const int x = std::min(colRight - picture->GetWidth(), colLeft + 2 + (width - reserve) / 2 + t / 2 + gap);
        const int y = (h - picture->GetHeight()) / 2;
        dc.DrawBitmap(*picture, x, y, true);
    }
}

// --- context menu

bool ParameterGrid::CanDragParameter(int row, int col) const {
    // The valid cell is tested first, because m_columns is read with the column below.
    if (!IsValidCell(row, col) || !m_document || m_mode == ValueDifferences || !IsDeviceDocument(*m_document))
        return false;
    const wxString& key = m_columns[static_cast<size_t>(col)].key;
    if (key == prop::kLabel || key == prop::kKestroId || key == prop::kValue)
        return true;
    // The second value can be dragged only where it has a text and the document lets the data set
    // be chosen.
    if (key == prop::kValue2)
        return !GetCellValue(row, col).empty() && m_document->IsDataSetSelectEnabled();
    return false;
}

wxRect ParameterGrid::ToCellWindowRect(const wxRect& grid) const {
    int ppuX = 0;
    int ppuY = 0;
    GetScrollPixelsPerUnit(&ppuX, &ppuY);
    int startX = 0;
    int startY = 0;
    GetViewStart(&startX, &startY);
    wxRect rect(grid.GetLeft(), grid.GetTop(), grid.GetWidth() - kFocusMargin, grid.GetHeight() - kFocusMargin);
    // Moves from table to window coordinates, the opposite way to CellAt. Scrolled by 3 units of
    // 15 pixels, a left edge at 100 comes to stand at 55.
    rect.Offset(-startX * ppuX, -startY * ppuY);
    return rect;
}

// First collects in flags what the clicked column offers, then appends the items in fixed groups.
// Null means that the cell has no menu at all; a menu without items is possible too. The rectangle
// for the frame is written only when a menu is returned.
std::unique_ptr<wxMenu> ParameterGrid::BuildCellMenu(int row, int col, wxRect* focus) {
    if (!m_document || m_mode == MMIAdmin || !IsValidCell(row, col))
        return nullptr;
    const wxString key = m_columns[static_cast<size_t>(col)].key;
    bool addValue = false;
    bool addValue2 = false;
    bool copy6025 = false, copy6026 = false, copy6033 = false, copy6034 = false;
    bool all6027 = false, all6030 = false, all6031 = false, all6029 = false;
    const bool dataSets = m_mode == ParAdmin || m_mode == ValueDifferences || m_document->IsDataSetSelectEnabled();
    wxRect cell = CellToRect(row, col);
    if (key == prop::kKestroId || key == prop::kLabel) {
        const int labelCol = FindColumn(prop::kLabel);
        const wxRect last = CellToRect(row, labelCol >= 0 ? labelCol : col);
        // Id and label stand for the whole parameter, so the frame runs from the first column to
        // the end of the label column, and both values are offered for the sidebar.
        cell = wxRect(wxPoint(GetColLeft(0), cell.GetTop()), wxPoint(last.GetRight(), cell.GetBottom()));
        addValue = CanDragParameter(row, FindColumn(prop::kValue));
        addValue2 = CanDragParameter(row, FindColumn(prop::kValue2));
    } else if (key == prop::kValue) {
        addValue = CanDragParameter(row, col);
        if (dataSets) {
            copy6025 = CanDragValue(row, col);
            all6027 = true;
        }
    } else if (key == prop::kValue2) {
        addValue2 = CanDragParameter(row, col);
        if (dataSets) {
            copy6026 = CanDragValue(row, col);
            all6030 = true;
        }
    } else if (key == prop::kCompareValue) {
        copy6033 = CanDragValue(row, col);
        all6031 = true;
    } else if (key == prop::kCompareValue2) {
        if (m_document->IsDataSetSelectEnabled()) {
            copy6034 = CanDragValue(row, col);
            all6029 = true;
        }
    } else {
        return nullptr;
    }
    if (focus)
        *focus = ToCellWindowRect(cell);
    auto menu = std::make_unique<mvx::PopupMenu>(this);
    if (addValue)
        menu->Append(ID_ADD_VALUE_TO_SIDEBAR, gridtext::Add2Sidebar.GetText(gridtext::ColValue.GetText()),
                     gridtext::Add2SidebarHelp.GetText());
    if (addValue2)
        menu->Append(ID_ADD_VALUE2_TO_SIDEBAR, gridtext::Add2Sidebar2.GetText(gridtext::ColValue2.GetText()),
                     gridtext::Add2SidebarHelp.GetText());
    menu->AppendSeparator();
    // Copies within the row need a parameter that can be written. The items for whole columns
    // don't depend on this one row and are added further down regardless.
    if (m_document->CanWriteParameter(m_rowIds[static_cast<size_t>(row)])) {
        if (copy6025)
            AppendCopyRowItem(menu.get(), ID_COPY_VALUE_TO_VALUE2);
        if (copy6026)
            AppendCopyRowItem(menu.get(), ID_COPY_VALUE2_TO_VALUE);
        if (copy6033)
            AppendCopyRowItem(menu.get(), ID_COPY_COMPARE_TO_VALUE);
        if (copy6034)
            AppendCopyRowItem(menu.get(), ID_COPY_COMPARE2_TO_VALUE2);
    }
    menu->AppendSeparator();
    if (all6027)
        AppendCopyAllValueToValue2Item(menu.get());
    if (all6030)
        AppendCopyAllValue2ToValueItem(menu.get());
    if (all6031)
        AppendCopyAllCompareToValueItem(menu.get());
    if (all6029)
        AppendCopyAllCompare2ToValue2Item(menu.get());
    // The separators were added without looking at whether their groups have items, so the
    // superfluous ones go at the end.
    mvx::RemoveRedundantSeparators(menu.get());
    return menu;
}

void ParameterGrid::OnCellRightClick(wxGridEvent& event) {
    if (!m_document || m_mode == MMIAdmin)
        return;
    // Remembered before the menu opens, because the handlers of its commands read the row from
    // here; the command event itself doesn't carry it.
    m_menuRow = event.GetRow();
    m_menuColumn = event.GetCol();
    if (m_menuRow < 0 || m_menuColumn < 0)
        return;
    wxRect focus;
    std::unique_ptr<wxMenu> menu = BuildCellMenu(m_menuRow, m_menuColumn, &focus);
    if (!menu)
        return;
    DrawFocusRect(focus);
    // An empty menu isn't opened, though the frame is still drawn and removed again.
    if (menu->GetMenuItemCount() > 0) {
        // The cast holds because BuildCellMenu creates a mvx::PopupMenu and returns it as a
        // wxMenu.
        auto* popup = static_cast<mvx::PopupMenu*>(menu.get());
        popup->Popup();
    }
    GetGridWindow()->RefreshRect(focus.Inflate(1));
}

// Sends the id as part of a command text to the root window. It is posted, so the sidebar's work
// begins only after the caller has returned; without a root window nothing happens.
void ParameterGrid::PostAddToSideBar(uint32_t id) {
    wxWindow* root = mvx::GetRootWindow(this);
    if (!root)
        return;
    mvxCommandEvent command(FormatCommandWithId(AppCommand::kAddToSidebar, static_cast<int32_t>(id)));
    wxPostEvent(root, command);
}

void ParameterGrid::OnAddValueToSideBar(wxCommandEvent&) {
    // The row was noted when the menu opened and is checked against the present number of rows
    // before it is used.
    if (m_menuRow >= 0 && static_cast<size_t>(m_menuRow) < m_rowIds.size())
        PostAddToSideBar(m_rowIds[static_cast<size_t>(m_menuRow)]);
}

void ParameterGrid::OnAddValue2ToSideBar(wxCommandEvent&) {
    if (m_menuRow < 0 || static_cast<size_t>(m_menuRow) >= m_rowIds.size())
        return;
    const uint32_t id = m_rowIds[static_cast<size_t>(m_menuRow)];
    // The second value goes out under the alias group, as in OnCellBeginDrag. An id outside the
    // parameter group has no such counterpart here and is left out.
    if (SPF::GroupOf(id) == SPF::Group::kParameter)
        PostAddToSideBar(SPF::ChangeNativeIdGroup(id, SPF::Group::kParameter, SPF::Group::kParameterAlias));
}

void ParameterGrid::OnGridWindowRightDown(wxMouseEvent& event) {
    int x = 0;
    int y = 0;
    CalcUnscrolledPosition(event.GetX(), event.GetY(), &x, &y);
    // A right click beside the cells is for the parent's context menu. It isn't skipped, so the
    // grid doesn't handle it as well; a click on a cell goes on to the grid's own handling.
    if ((XToCol(x) == wxNOT_FOUND || YToRow(y) == wxNOT_FOUND) && GetParent()) {
        wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, 0, wxDefaultPosition);
        wxPostEvent(GetParent(), menu);
        return;
    }
    event.Skip();
}

// Draws a dotted frame that lasts only until the next repaint of the area. Callers remove it
// themselves by refreshing the rectangle, inflated by one pixel.
void ParameterGrid::DrawFocusRect(const wxRect& rect) {
    if (wxWindow* top = mvx::GetTopLevelParent(this))
        top->SetFocus();
    wxFocusEvent focus(wxEVT_SET_FOCUS, GetId());
    focus.SetEventObject(this);
    GetEventHandler()->ProcessEvent(focus);
    // Carries out pending repaints first; done later, they would wipe out the frame just drawn.
    GetGridWindow()->Update();
    wxClientDC dc(GetGridWindow());
    dc.SetPen(wxPen(*wxBLUE, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
}
