// Dragging out of the grid (a parameter with its text, a value with its
// unit, a whole column) and dropping values and columns into it.

#include "paramedit/parametergrid.h"

#include "comm/driveids.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "files/guiservices.h"
#include "shell/dataobjects.h"
#include "texts/apptexts.h"

#include <wx/dnd.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// The drive's unit texts travel cut to this length.
constexpr size_t kUnitLength = DataObjectValue::kUnitUnits - 1;

// Pairs the key of the dragged column with the key of the column under the pointer and names the
// menu command that copies the one into the other. Both keys have to match; the direction counts,
// so value to value2 and value2 to value are separate entries.
struct ColumnDropCommand {
    const wchar_t* source;
    const wchar_t* target;
    int command;
};

// The pairs a column drop accepts. The compare columns stand here as sources only, so nothing can
// be dropped onto them, and OnColumnDrop refuses a pair that isn't listed.
constexpr ColumnDropCommand kColumnDrops[] = {
    {prop::kValue, prop::kValue2, ID_COPY_ALL_VALUE_TO_VALUE2},
    {prop::kCompareValue, prop::kValue2, ID_COPY_ALL_COMPARE_TO_VALUE2},
    {prop::kCompareValue2, prop::kValue2, ID_COPY_ALL_COMPARE2_TO_VALUE2},
    {prop::kValue2, prop::kValue, ID_COPY_ALL_VALUE2_TO_VALUE},
    {prop::kCompareValue, prop::kValue, ID_COPY_ALL_COMPARE_TO_VALUE},
    {prop::kCompareValue2, prop::kValue, ID_COPY_ALL_COMPARE2_TO_VALUE},
};

}  // namespace

// --- drop targets

GridDropTarget::GridDropTarget(ParameterGrid* grid) : m_grid(grid), m_data(new DataObjectColumn) { SetDataObject(m_data); }

// Leaves the decision to the grid, which knows its columns; only x matters, because a column is
// hit at whatever height the pointer stands.
wxDragResult GridDropTarget::OnDragOver(wxCoord x, wxCoord, wxDragResult suggested) {
    return m_grid ? m_grid->OnColumnDragOver(x) : suggested;
}

wxDragResult GridDropTarget::OnData(wxCoord x, wxCoord, wxDragResult) {
    // GetData has to run first: it fills m_data from the drop, and before that the object doesn't
    // hold what was dragged.
    if (!GetData() || !m_grid)
        return wxDragNone;
    return m_grid->OnColumnDrop(x, *m_data);
}

// SetDataObject hands the object over to the base class, which deletes it. m_data is only a second
// pointer for reading the dropped value, so it must not be deleted here.
GridCellDropTarget::GridCellDropTarget(ParameterGrid* grid) : m_grid(grid), m_data(new DataObjectValue) {
    SetDataObject(m_data);
}

wxDragResult GridCellDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) {
    return m_grid ? m_grid->OnValueDragOver(x, y) : suggested;
}

wxDragResult GridCellDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult) {
    // As for columns, the value is fetched before the grid reads it; a failed transfer ends as
    // wxDragNone and the grid isn't asked.
    if (!GetData() || !m_grid)
        return wxDragNone;
    return m_grid->OnValueDrop(x, y, *m_data);
}

// --- positions

int32_t ParameterGrid::NextDragSourceId() {
    // Never 0, which stands for "no column being dragged".
    static std::atomic<int32_t> next{0};
    // Incremented before it is handed out, so the first call gets 1 and the next one 2. The
    // counter is shared by the callers, which keeps the ids of two grids apart.
    return ++next;
}

// Turns a window position into a column. The scroll offset is added first, since XToCol counts
// from the left edge of the whole table; right of the last column the result is wxNOT_FOUND.
int ParameterGrid::ColumnAt(int x) const {
    int ux = 0;
    int uy = 0;
    CalcUnscrolledPosition(x, 0, &ux, &uy);
    return XToCol(ux);
}

// The same conversion for both axes. Row or column is wxNOT_FOUND beside the cells, so callers
// test the result before they use it as an index.
wxGridCellCoords ParameterGrid::CellAt(int x, int y) const {
    int ux = 0;
    int uy = 0;
    CalcUnscrolledPosition(x, y, &ux, &uy);
    return wxGridCellCoords(YToRow(uy), XToCol(ux));
}

// --- dragging out

bool ParameterGrid::AppendCellText(wxString& text, int row, const wxString& key, const wxString& prefix) const {
    // A column the grid doesn't show leaves the text untouched. The result tells BuildDragText
    // whether something was added, which decides about the closing bracket.
    const int col = FindColumn(key);
    if (col < 0)
        return false;
    text += prefix + GetCellValue(row, col) + L" ";
    return true;
}

// Builds the line that a text editor receives. With id A1, label Speed, values 5 and 6, compare
// values 4 and 3 and the menu text Compare, it reads "A1 Speed = 5 | 6 ( Compare = 4 | 3 ) " and a
// line break. An invalid row gives an empty text.
wxString ParameterGrid::BuildDragText(int row) const {
    wxString text;
    if (row < 0 || row >= GetNumberRows())
        return text;
    AppendCellText(text, row, prop::kKestroId, wxString());
    AppendCellText(text, row, prop::kLabel, wxString());
    text += L"= ";
    AppendCellText(text, row, prop::kValue, wxString());
    AppendCellText(text, row, prop::kValue2, L"| ");
    wxString compare = apptext::MenuParaCompare.GetText();
    // The menu text carries the & of its keyboard shortcut, which has no place in plain text.
    compare.Replace(L"&", wxString());
    // The second compare value is tried only when the first has its column, because it stands
    // inside the bracket opened here.
    if (AppendCellText(text, row, prop::kCompareValue, L"( " + compare + L" = ")) {
        AppendCellText(text, row, prop::kCompareValue2, L"| ");
        text += L") ";
    }
    text += L"\n";
    return text;
}

// Offers up to three forms of one cell in a single drag: the parameter id, a text line, and the
// value with its unit. The target picks the form it understands. A cell that can give neither id
// nor value starts no drag.
void ParameterGrid::OnCellBeginDrag(wxGridEvent& event) {
    const int row = event.GetRow();
    const int col = event.GetCol();
    const bool withId = CanDragParameter(row, col);
    const bool withValue = CanDragValue(row, col);
    // IsValidCell stands before the access to m_rowIds, so an index out of range never reaches it.
    // A row with id 0 can't be dragged.
    if ((!withId && !withValue) || !IsValidCell(row, col) || m_rowIds[static_cast<size_t>(row)] == 0)
        return;
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    const wxString& key = m_columns[static_cast<size_t>(col)].key;
    const wxRect focus = ToCellWindowRect(CellToRect(row, col));
    DrawFocusRect(focus);

    auto* data = new wxDataObjectComposite;
    if (withId) {
        // From the value2 column the id travels in the alias group, which lets the receiver tell
        // the second value from the first of the same parameter.
        const uint32_t dragged = key == prop::kValue2
                                     ? SPF::ChangeNativeIdGroup(id, SPF::Group::kParameter, SPF::Group::kParameterAlias)
                                     : id;
        data->Add(new DataObjectSPFNativeID(dragged));
        data->Add(new wxTextDataObject(BuildDragText(row)));
    }
    if (withValue && m_document) {
        // Not-a-number is the default, so a value that can't be read isn't mistaken for a real 0.
        const double value = m_document->GetParameterDouble(id, key, std::numeric_limits<double>::quiet_NaN());
        wxString unit = m_document->GetParameterUnit(id);
        if (m_document->GetParameterValue(id, prop::kValueTable, mv::Value()).GetType() != mv::TypeNull)
            unit = m_document->GetParameterString(id, prop::kValueTable, wxString());
        // For a parameter with a value table the table's text stands in for the unit. OnValueDrop
        // forms its expected unit by the same choice, so both have to change together.
        data->Add(new DataObjectValue(unit, value));
    }
    {
        wxDropSource source(*data, this);
        // Blocks until the drag has ended. The drop source only refers to the composite, which is
        // why it is deleted after the source's scope; that also frees the parts added to it.
        source.DoDragDrop(wxDrag_CopyOnly);
    }
    delete data;
    // Repaints the cell one pixel beyond the frame on each side, which removes the dotted
    // rectangle.
    GetGridWindow()->RefreshRect(wxRect(focus).Inflate(1));
}

void ParameterGrid::StartColumnDrag(int col) {
    if (col < 0 || col >= GetNumberCols())
        return;
    DataObjectColumn data(col, m_dragSourceId);
    // Set for the whole time DoDragDrop blocks, so that OnColumnDragOver and OnColumnDrop can
    // refuse the column as its own target.
    m_dragColumn = col;
    const int rows = GetNumberRows();
    // Without rows there is no cell to measure, and the frame's top and bottom both fall back to
    // 0.
    const int top = rows > 0 ? CellToRect(0, col).GetTop() : 0;
    const int bottom = rows > 0 ? CellToRect(rows - 1, col).GetBottom() : 0;
    const wxRect focus = ToCellWindowRect(wxRect(wxPoint(GetColLeft(col), top), wxPoint(GetColRight(col), bottom)));
    DrawFocusRect(focus);
    {
        wxDropSource source(data, this);
        source.DoDragDrop(wxDrag_CopyOnly);
    }
    m_dragColumn = -1;
    GetGridWindow()->RefreshRect(wxRect(focus).Inflate(1));
}

// --- dropping in

wxDragResult ParameterGrid::OnColumnDragOver(int x) {
    // The source id can be asked while the drag is still under way, before the data itself
    // arrives. A column from another grid is refused already here.
    if (DataObjectColumn::GetDraggedSourceId() != m_dragSourceId)
        return wxDragNone;
    const int col = ColumnAt(x);
    return col != wxNOT_FOUND && IsValueColumn(col) && col != m_dragColumn ? wxDragCopy : wxDragNone;
}

wxDragResult ParameterGrid::OnColumnDrop(int x, const DataObjectColumn& data) {
    // A column of another grid names a column of that grid.
    if (data.GetSourceId() != m_dragSourceId)
        return wxDragNone;
    const int col = ColumnAt(x);
    if (col == wxNOT_FOUND || !IsValueColumn(col) || col == m_dragColumn)
        return wxDragNone;
    // The index comes out of the dropped data, so it is checked against m_columns before it is
    // used there.
    const int source = data.GetColumn();
    if (source < 0 || source >= static_cast<int>(m_columns.size()) || col >= static_cast<int>(m_columns.size()))
        return wxDragNone;
    const wxString& from = m_columns[static_cast<size_t>(source)].key;
    const wxString& to = m_columns[static_cast<size_t>(col)].key;
    for (const ColumnDropCommand& drop : kColumnDrops) {
        if (from == drop.source && to == drop.target) {
            // Copied after the drop has ended, not inside the drag loop.
            wxCommandEvent command(wxEVT_MENU, drop.command);
            // Queues the copy command and returns at once; its handler runs when the event loop
            // gets to it.
            wxPostEvent(this, command);
            return wxDragCopy;
        }
    }
    return wxDragNone;
}

wxDragResult ParameterGrid::OnValueDragOver(int x, int y) {
    if (!m_document)
        return wxDragNone;
    const wxGridCellCoords cell = CellAt(x, y);
    // This test comes before m_rowIds is read with the cell's row, so a position beside the cells
    // ends here.
    if (!IsEditableValueCell(cell.GetRow(), cell.GetCol()))
        return wxDragNone;
    // With no unit known during the drag, the cell accepts for the time being; OnValueDrop
    // compares the unit once the data is there.
    if (!DataObjectValue::HasDraggedUnit())
        return wxDragCopy;
    const uint32_t id = m_rowIds[static_cast<size_t>(cell.GetRow())];
    const wxString dragged = DataObjectValue::GetDraggedUnit();
    if (dragged == m_document->GetParameterUnit(id))
        return wxDragCopy;
    const wxString table = m_document->GetParameterString(id, prop::kValueTable, wxString());
    const bool hasTable = m_document->GetParameterValue(id, prop::kValueTable, mv::Value()).GetType() != mv::TypeNull;
    return hasTable && dragged == table ? wxDragCopy : wxDragNone;
}

wxDragResult ParameterGrid::OnValueDrop(int x, int y, const DataObjectValue& data) {
    const wxGridCellCoords cell = CellAt(x, y);
    if (!m_document || !IsValidCell(cell.GetRow(), cell.GetCol()))
        return wxDragNone;
    const uint32_t id = m_rowIds[static_cast<size_t>(cell.GetRow())];
    const wxString& key = m_columns[static_cast<size_t>(cell.GetCol())].key;
    // The unit is checked here too: a value from another program never
    // passed the test while it was over the cell, and a drop can arrive
    // without one.
    const bool hasTable = m_document->GetParameterValue(id, prop::kValueTable, mv::Value()).GetType() != mv::TypeNull;
    // The expected unit is cut to the length at which a dragged one travels. If that were 3, a
    // drive's "rpm/s" would be compared as "rpm"; uncut, long units would never match.
    const wxString expected = hasTable ? m_document->GetParameterString(id, prop::kValueTable, wxString()).Left(kUnitLength)
                                       : m_document->GetParameterUnit(id).Left(kUnitLength);
    if (!IsEditableValueCell(cell.GetRow(), cell.GetCol()) || data.GetUnit() != expected) {
        wxString text;
        m_document->FormatParameterError(text, InverterDocument::ParamInvalidValue, id);
        mvx::ShowError(this, text, nullptr, mvx::kErrorBoxStyle);
        return wxDragNone;
    }
    // An empty text means the value was accepted; otherwise it holds the message to show.
    const wxString text = SetParameterValueChecked(id, key, data.GetValue());
    if (!text.empty())
        mvx::ShowError(this, text, nullptr, mvx::kErrorBoxStyle);
    return wxDragCopy;
}
