#pragma once

// The table in which the parameter editor shows the parameters of one
// document: one row per parameter, one column per shown property. The host
// gives it a document and a mode; the grid builds the mode's columns, asks
// the document for the ids, fills one row per id, subscribes to their
// change notifications and keeps the rows current. Edited values go
// straight into the document (and, outside the administration modes, to
// the drive); the grid keeps no pending edits.

#include "core/propertymap.h"
#include "core/value.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "gui/gridgateway.h"

#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/grid.h>
#include <wx/weakref.h>

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ChangeParameterReceiptEvent;
class DataObjectColumn;
class DataObjectValue;
class wxMenu;

class ParameterGrid : public wxGrid {
public:
    enum Mode : int32_t {
        ParValue = 0,
        ParSelect = 1,
        ParAdmin = 2,
        MMIAdmin = 3,
        ValueDifferences = 4,
    };

    // One entry per grid column, in column order.
    struct ColumnInfo {
        int column = 0;
        wxString key;
        bool editable = false;
        PropertyMap properties;
    };

    ParameterGrid();
    ParameterGrid(wxWindow* parent, const wxString& name);
    ~ParameterGrid() override;

    // --- modes
    void SetupParValue(InverterDocument* document, int32_t filterGroup);
    void SetupParSelect(InverterDocument* document, int32_t filterGroup);
    void SetupParAdmin(InverterDocument* document, int32_t filterGroup);
    void SetupMMIAdmin(InverterDocument* document, int32_t filterGroup);
    void ShowParameterList(InverterDocument* document, const std::vector<uint32_t>& ids, bool withCompare);
    void ShowValueDifferences(InverterDocument* document, const std::vector<uint32_t>& ids);
    static wxString GetLayoutName(Mode mode);
    // The width that shows every column, the name column at its floor
    // (row labels and a vertical scroll bar included).
    int GetWidthForAllColumns() const;
    // The width that shows the columns up to the first value column (the
    // number, the name at its floor and the values the user edits), their
    // titles and texts on two lines where they may take them; the same
    // extras as GetWidthForAllColumns. 0 without a value column.
    int GetWidthForFirstValues() const;

    // --- rows
    void SetFilterGroup(int32_t filterGroup);
    void AddParameter(uint32_t id);
    void FillRows();
    void ClearRows();
    bool IsAdminMode() const { return m_mode == ParAdmin || m_mode == MMIAdmin; }

    // --- layout (column widths and the sort criterion in the configuration)
    void ResetLayout();
    void SaveLayout();
    void RestoreLayout();
    bool CanSort() const;
    // The first fill after a set-up widens the columns without a stored
    // width to their content; the name column then takes the rest of the
    // window's width, also when the window grows, until the user sizes a
    // column himself.
    void FitColumnsToContent();
    // The width the toolkit's fit gives the column: its widest text or its
    // title, with the toolkit's air; each text up to the letters given.
    // Asked for, in the same look at the rows, the width of its widest text
    // alone when each text that gridtextlines may break counts by the wider
    // of its two lines (0 when not asked for).
    struct ColumnFit {
        int oneLine = 0;
        int twoLines = 0;
    };
    ColumnFit FitWidths(int col, wxDC& dc, size_t letters, bool twoLines);
    int FitWidth(int col, wxDC& dc, size_t letters = wxString::npos) {
        return FitWidths(col, dc, letters, false).oneLine;
    }
    // A renderer other than the grid's own text renderer, whose widths the
    // toolkit alone knows.
    bool HasOtherRenderer(const wxGridCellAttr& attr, int row, int col) const;
    // The width the column's title needs whole, with the picture drawn
    // beside it (sort order, data set).
    int ColLabelWidth(int col);
    // The same on two lines, broken at a blank, the picture beside the
    // second line; 0 for a title without a blank.
    int TwoLineColLabelWidth(int col);
    // The height of a label row that holds titles of two lines.
    int TwoLineColLabelHeight();
    // Where the window is narrower than the fitted columns, the columns
    // whose title or longest texts may break take their two-line width
    // (and the rows of those texts two lines); in a window wide enough,
    // their one-line width again.
    void FlowTitles();
    // With the columns at their two-line widths, the rows whose texts are
    // wider than their cells get the height of two lines; otherwise every
    // row has one. For one row or all (-1).
    void FitRowHeights(int row = -1);
    // A fitted column widens to a new text of the row wider than the
    // texts it was fitted to (a longer choice picked), as its next fit
    // would make it, on one line and on two.
    void WidenToTexts(int row, const std::vector<int>& cols);
    void StretchToWindow();

    // --- the frame commands the grid serves for its host window
    void BindFrameCommands();
    void UnbindFrameCommands();

    // --- copying values; the texts are empty or the message to show
    wxString CopyRowValue(int row, const wxString& source, const wxString& target);
    void CopyAllDisplayedValues(const wxString& source, const wxString& target);
    static void AppendCopyAllValueToValue2Item(wxMenu* menu);
    static void AppendCopyAllValue2ToValueItem(wxMenu* menu);
    static void AppendCopyAllCompareToValueItem(wxMenu* menu);
    static void AppendCopyAllCompare2ToValue2Item(wxMenu* menu);
    static void AppendCopyRowItem(wxMenu* menu, int id);

    // --- sorting, labels and the context menu
    int GetSortColumn() const;
    bool CanDragParameter(int row, int col) const;
    void DrawColLabel(wxDC& dc, int col) override;
    // Marks the cell or column an action applies to; the caller removes
    // it by refreshing the rectangle.
    void DrawFocusRect(const wxRect& rect);
    int GetMenuRow() const { return m_menuRow; }
    int GetMenuColumn() const { return m_menuColumn; }
    // The context menu of a cell, as it would be shown; null when the cell
    // has none.
    std::unique_ptr<wxMenu> BuildCellMenu(int row, int col, wxRect* focus);

    // --- CSV export: false when the file could not be written, in which
    // case a file of that name keeps its old content.
    bool WriteCsvFile(const wxString& fileName, const wxString& separator) const;
    // The file's bytes: UTF-16LE with byte-order mark, CR LF after each
    // record.
    std::string BuildCsvBytes(const wxString& separator) const;
    void OnExportCsv();
    // The export after the dialog: the file of the chosen type (0 tab
    // separated, else comma separated); the folder and type are remembered
    // when it was written, a failure is shown.
    bool ExportCsvTo(const wxString& path, int type);

    // --- drag and drop
    wxString BuildDragText(int row) const;
    // This grid's number in the column data it drags, unique in the process.
    int32_t GetDragSourceId() const { return m_dragSourceId; }
    wxDragResult OnColumnDragOver(int x);
    wxDragResult OnColumnDrop(int x, const DataObjectColumn& data);
    wxDragResult OnValueDragOver(int x, int y);
    wxDragResult OnValueDrop(int x, int y, const DataObjectValue& data);
    // The column and cell at a position of the label or cell window; -1
    // outside.
    int ColumnAt(int x) const;
    wxGridCellCoords CellAt(int x, int y) const;

    // --- column catalogue; each appends one column at the right
    void AddIndexColumn();
    void AddNumberColumn();
    void AddGroupChoiceColumn(bool editable);
    void AddGroupColumn(bool editable);
    void AddGroupIndexColumn(bool editable);
    void AddReadLevelColumn(bool editable);
    void AddWriteLevelColumn(bool editable);
    void AddControllerColumn(bool editable);
    void AddAcceptanceColumn(bool editable);
    void AddNameColumn();
    void AddGermanNameColumn(bool editable);
    void AddEnglishNameColumn(bool editable);
    void AddUnitColumn(bool editable);
    void AddMinValueColumn(bool editable);
    void AddMaxValueColumn(bool editable);
    void AddValue2Column(bool editable);
    void AddCompare2Column();
    void AddValueColumn(bool editable);
    void AddCompare1Column();
    void AddScalingFactorColumn();
    void AddMMIMinColumn(bool editable);
    void AddMMIMaxColumn(bool editable);
    void AddMMIDefaultColumn(bool editable);
    void AddMMIValueColumn(bool editable);
    // The editor is taken over by the attribute; null: no editor.
    void SetColumnAttributes(int column, wxGridCellEditor* editor, bool readOnly, int horizontalAlignment);

    // --- cells
    bool IsValidCell(int row, int col) const;
    bool IsColumn(int col, const wxString& key) const;
    bool IsValueColumn(int col) const;
    bool IsCompareColumn(int col) const;
    bool IsValueOrCompareColumn(int col) const;
    static bool ColumnHasUnit(const ColumnInfo& info);
    bool CellHasUnit(int row, int col) const;
    bool IsEditableValueCell(int row, int col) const;
    bool CanDragValue(int row, int col) const;
    int FindColumn(const wxString& key) const;
    int FindRow(uint32_t id) const;
    // The client width in which every column is in view, the name column
    // given way down to its least width.
    int GetAllColumnsWidth() const;
    // Row labels and the first `count` columns, each at its fitted width
    // (the name column at its floor, a column not fitted as it stands).
    int ColumnsWidth(int count, const std::vector<int>& fitted) const;

    bool GetCellProperties(int row, int col, PropertyMap& props) const;
    bool CommitCellValue(int row, int col, const mv::Value& value);
    // Empty on success, else the message to show.
    wxString SetParameterValueChecked(uint32_t id, const wxString& key, double value);
    bool IsValueAllowed(double value, uint32_t id) const;
    int RefreshRow(uint32_t id);
    void UpdateCellStyle(int row, int col);
    void UpdateGroupTables();
    wxString BuildGroupTable(int controller) const;
    void SetDocument(InverterDocument* document);

    // --- state, for the hosts
    InverterDocument* GetDocument() const { return m_document.get(); }
    Mode GetMode() const { return m_mode; }
    int32_t GetFilterGroup() const { return m_filterGroup; }
    int32_t GetSortCriteria() const { return m_sortCriteria; }
    const std::vector<uint32_t>& GetRowIds() const { return m_rowIds; }
    const std::vector<ColumnInfo>& GetColumns() const { return m_columns; }

    // --- event handlers
    void OnKeyDown(wxKeyEvent& event);
    void OnParameterChanged(wxCommandEvent& event);
    void OnReplyResult(wxCommandEvent& event);
    void OnChangeReceipt(ChangeParameterReceiptEvent& event);
    void OnEditorShown(wxGridEvent& event);
    void OnEditorHidden(wxGridEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnColumnSized(wxGridSizeEvent& event);
    void OnCellDoubleClick(wxGridEvent& event);
    void OnCopyCommand(wxCommandEvent& event);
    void OnUpdateCopyCommand(wxUpdateUIEvent& event);
    void OnExportCommand(wxCommandEvent& event);
    void OnLabelLeftClick(wxGridEvent& event);
    // The rows in the order the sort criterion gives now.
    void SortRows();
    // Moves the texts and cell attributes of the rows into the order of
    // ids when it holds the same rows in another order; false (nothing
    // changed) otherwise.
    bool MoveRowsToOrder(const std::vector<uint32_t>& ids);
    void OnCellRightClick(wxGridEvent& event);
    void OnAddValueToSideBar(wxCommandEvent& event);
    void OnAddValue2ToSideBar(wxCommandEvent& event);
    void OnGridWindowRightDown(wxMouseEvent& event);
    void OnCellBeginDrag(wxGridEvent& event);

private:
    static int32_t NextDragSourceId();
    void Construct();
    void StartColumnDrag(int col);
    bool AppendCellText(wxString& text, int row, const wxString& key, const wxString& prefix) const;
    // The cell's rectangle less the 2-pixel margin, in cell-window
    // coordinates.
    wxRect ToCellWindowRect(const wxRect& grid) const;
    const wxBitmap& LabelPicture(const wxString& path);
    // The picture the column's title shows beside its text; null for none.
    const wxBitmap* ColLabelPicture(int col);
    struct TwoLineTitle {
        wxString first;
        wxString second;
        int width = 0;  // 0: the title has no blank to break at
    };
    TwoLineTitle SplitColLabel(int col, wxDC& dc);
    void PostAddToSideBar(uint32_t id);
    // Steps 1 to 5 of every mode set-up.
    void BeginMode(InverterDocument* document, int32_t filterGroup, Mode mode, bool cellDrag);
    void FetchRowIds();
    void AddColumn(const wxString& titleKey, const wxString& key, int alignment, bool editable,
                   const PropertyMap& properties, wxGridCellEditor* editor, bool wide);
    void ApplyCellRules(int row, uint32_t id);
    // Recomputes the row; true in ApplyCellStyle when the look changed.
    void RefreshRowAt(int row);
    bool ApplyCellStyle(int row, int col);
    // The same for a valid cell whose parameter list the caller has looked
    // up already: a row looks it up once for all its cells.
    bool FillCellProperties(int col, uint32_t id, const PropertyMap& parameter, PropertyMap& props) const;
    bool ApplyCellStyle(int row, int col, uint32_t id, const PropertyMap& parameter);
    // The parameter's own property list; null when the document lacks it.
    const PropertyMap* PropertiesOf(uint32_t id) const;
    void ShowParameterError(int32_t code, uint32_t id);
    // A cell that opens no editor says why in the frame's status bar when
    // the user tries to edit it.
    void TellWhyNotEditable(int row, int col);

    std::vector<uint32_t> m_rowIds;
    // The row of each id, for the notifications of long lists; built on
    // the first look-up after m_rowIds changed.
    mutable std::unordered_map<uint32_t, int> m_rowOf;
    mutable bool m_rowOfValid = false;
    std::vector<ColumnInfo> m_columns;
    // Weak: a document closed before its frame leaves no dangling pointer
    // for the notifications still queued.
    wxWeakRef<InverterDocument> m_document;
    int32_t m_filterGroup = -1;
    int m_menuRow = -1;
    int m_menuColumn = -1;
    int32_t m_sortCriteria = 0;
    Mode m_mode = ParValue;
    int m_dragColumn = -1;
    bool m_deferNotifications = false;
    std::vector<uint32_t> m_deferredIds;
    std::array<wxString, 2> m_groupTables;
    // Columns without a stored width, fitted at the end of the next fill.
    std::vector<bool> m_columnsToFit;
    // Columns whose width the user chose: stored from an earlier run or
    // sized by hand now. Only these widths are stored, so that a fitted
    // width is fitted anew to the next values instead of kept for good.
    std::vector<bool> m_chosenWidths;
    // The columns made wide for names of sixteen letters, by column.
    std::vector<bool> m_wideColumns;
    // The fitted widths of the columns with their titles on one line and
    // on two (0: a column not fitted), and the label row's one-line height.
    std::vector<int> m_oneLineWidths;
    std::vector<int> m_twoLineWidths;
    int m_oneLineLabelHeight = 0;
    // Per column, the texts seen to fit since its fit (digits as 0 where
    // the font gives every digit one advance, and the font's weight): a
    // read of many values measures each pattern once.
    std::vector<std::unordered_set<std::wstring>> m_textsThatFit;
    bool m_digitsAlike = false;
    // Whether the columns stand at their two-line widths, and whether some
    // title then needs two lines.
    bool m_twoLineColumns = false;
    bool m_twoLineTitles = false;
    // The column that takes the window's spare width (-1: none), and the
    // width below which it never goes: its longest name up to
    // kNameFloorLetters letters, or its title when that is wider. Beyond
    // that it gives way so that the value columns stay in view.
    int m_stretchColumn = -1;
    int m_stretchMinWidth = 0;
    // The top-level window the frame commands are bound on, while it lives.
    wxWeakRef<wxWindow> m_boundOn;
    int32_t m_dragSourceId = 0;
    // The label pictures, each read once from the resources folder; an
    // invalid bitmap stands for a missing file.
    std::map<wxString, wxBitmap> m_labelPictures;

    wxDECLARE_DYNAMIC_CLASS(ParameterGrid);
    wxDECLARE_EVENT_TABLE();
};

// The column-label window's target: a column of the same grid.
class GridDropTarget : public wxDropTarget {
public:
    explicit GridDropTarget(ParameterGrid* grid);
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    wxWeakRef<ParameterGrid> m_grid;
    DataObjectColumn* m_data;  // owned by the target
};

// The cell window's target: a number with its unit.
class GridCellDropTarget : public wxDropTarget {
public:
    explicit GridCellDropTarget(ParameterGrid* grid);
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    wxWeakRef<ParameterGrid> m_grid;
    DataObjectValue* m_data;  // owned by the target
};

// The display text of one cell from its property list.
wxString FormatCellText(const PropertyMap& props, bool withoutUnit);

// The popup cell editors' way into the parameter grid; one instance for
// the whole process.
class ParameterGridGateway : public mvx::GridGateway {
public:
    ~ParameterGridGateway() override = default;
    mvx::GridGateway* Clone() const override;
    bool GetCellProperties(int row, int col, wxGrid* grid, PropertyMap& properties,
                           PropertyMap::SetMode mode) const override;
    bool SetCellValue(int row, int col, wxGrid* grid, const mv::Value& value) const override;

    static ParameterGridGateway* Get();
};
