// The grid object, its modes and column sets, the row list and the
// document's notifications.

#include "paramedit/parametergrid.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "gui/gridcolumnwidths.h"
#include "gui/windowhelpers.h"
#include "paramedit/changeparameterreceiptevent.h"
#include "paramedit/parametergridtexts.h"
#include "shell/valuestyles.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Tells OnParameterChanged whether a motor type change can alter which parameters belong to the
// list, so that the rows must be fetched anew rather than refreshed one by one. The value -1
// stands for the unfiltered list, which takes in the members of the three groups as well.
bool ListsDependentMembers(int32_t filterGroup) {
    return filterGroup == 33 || filterGroup == 34 || filterGroup == 61 || filterGroup == -1;
}

}  // namespace

// Creation by class name goes through the default constructor, which makes a grid without any
// child windows. Construct and the destructor therefore test GetGridWindow before they touch
// anything.
wxIMPLEMENT_DYNAMIC_CLASS(ParameterGrid, wxGrid);

// Change notifications arrive as wxEVT_COMMAND_ENTER with the parameter id in the event's int.
// OnEditorHidden posts events of the same form, so a held-back notification takes the same path
// through OnParameterChanged as a fresh one.
wxBEGIN_EVENT_TABLE(ParameterGrid, wxGrid)
    EVT_KEY_DOWN(ParameterGrid::OnKeyDown)
    EVT_COMMAND_ENTER(ID_GRID_CHANGE_NOTIFICATION, ParameterGrid::OnParameterChanged)
    EVT_COMMAND_ENTER(ID_GRID_REPLY, ParameterGrid::OnReplyResult)
    EVT_CHANGE_PARAMETER_RECEIPT_ANY(ParameterGrid::OnChangeReceipt)
    EVT_GRID_EDITOR_SHOWN(ParameterGrid::OnEditorShown)
    EVT_GRID_EDITOR_HIDDEN(ParameterGrid::OnEditorHidden)
    EVT_GRID_CELL_LEFT_DCLICK(ParameterGrid::OnCellDoubleClick)
    EVT_GRID_LABEL_LEFT_CLICK(ParameterGrid::OnLabelLeftClick)
    EVT_GRID_CELL_RIGHT_CLICK(ParameterGrid::OnCellRightClick)
    EVT_GRID_CELL_BEGIN_DRAG(ParameterGrid::OnCellBeginDrag)
    EVT_MENU(ID_ADD_VALUE_TO_SIDEBAR, ParameterGrid::OnAddValueToSideBar)
    EVT_MENU(ID_ADD_VALUE2_TO_SIDEBAR, ParameterGrid::OnAddValue2ToSideBar)
    EVT_MENU(ID_COPY_VALUE_TO_VALUE2, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_VALUE2_TO_VALUE, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_COMPARE_TO_VALUE, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_COMPARE2_TO_VALUE2, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_ALL_VALUE_TO_VALUE2, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_ALL_COMPARE2_TO_VALUE2, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_ALL_VALUE2_TO_VALUE, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_ALL_COMPARE_TO_VALUE, ParameterGrid::OnCopyCommand)
    // The column drops post these two to the grid itself.
    EVT_MENU(ID_COPY_ALL_COMPARE_TO_VALUE2, ParameterGrid::OnCopyCommand)
    EVT_MENU(ID_COPY_ALL_COMPARE2_TO_VALUE, ParameterGrid::OnCopyCommand)
wxEND_EVENT_TABLE()

ParameterGrid::ParameterGrid() { Construct(); }

// wxWANTS_CHARS lets the grid receive keys such as Tab and Enter that a parent panel would
// otherwise use for moving the focus. The name given here lasts only until the first mode set-up,
// when BeginMode replaces it.
ParameterGrid::ParameterGrid(wxWindow* parent, const wxString& name)
    : wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxSUNKEN_BORDER, name) {
    Construct();
}

void ParameterGrid::Construct() {
    m_dragSourceId = NextDragSourceId();
    if (!GetGridWindow())
        return;
    // The table starts with no rows and no columns. Each mode set-up appends its own columns, and
    // FillRows then appends one row per id.
    CreateGrid(0, 0, wxGridSelectCells);
    DisableDragRowSize();
    // The usual look as the grid's defaults: a cell needs attributes of its
    // own only where it differs, which keeps filling large lists cheap.
    SetDefaultCellFont(GetValueFont());
    SetDefaultCellTextColour(GetValueColour());
    SetDefaultCellBackgroundColour(GetEditableCellColour());
    Bind(wxEVT_SIZE, &ParameterGrid::OnSize, this);
    Bind(wxEVT_GRID_COL_SIZE, &ParameterGrid::OnColumnSized, this);
    BindFrameCommands();
    // Each window takes ownership of its drop target. The targets refer back to the grid through a
    // weak reference only.
    GetGridColLabelWindow()->SetDropTarget(new GridDropTarget(this));
    GetGridWindow()->SetDropTarget(new GridCellDropTarget(this));
}

ParameterGrid::~ParameterGrid() {
    if (!GetGridWindow())
        return;
    // The frame commands are bound on another window that can outlive the grid, so they are
    // released first. SaveLayout needs the columns and the parent, which still exist at this
    // point. The document reference is weak and tests false when the document went first.
    UnbindFrameCommands();
    SaveLayout();
    if (m_document)
        m_document->Unsubscribe(this);
}

// The name becomes the grid's window name in BeginMode. ValueDifferences has no name of its own
// and shares that of ParValue.
wxString ParameterGrid::GetLayoutName(Mode mode) {
    switch (mode) {
        case ParSelect: return L"ParSelect";
        case ParAdmin: return L"ParAdmin";
        case MMIAdmin: return L"MMIAdmin";
        case ParValue:
        case ValueDifferences: break;
    }
    return L"ParValue";
}

// --- modes

void ParameterGrid::BeginMode(InverterDocument* document, int32_t filterGroup, Mode mode, bool cellDrag) {
    SetDocument(document);
    m_filterGroup = filterGroup;
    m_mode = mode;
    if (cellDrag)
        EnableDragCell(true);
    // ResetLayout saves the widths of the columns still standing, so it runs while the grid has
    // its previous name. Setting the new name first would have GetGridConfigPath asked about the
    // old columns under the new mode's name.
    ResetLayout();
    SetRowLabelSize(0);
    SetName(GetLayoutName(mode));
}

void ParameterGrid::FetchRowIds() {
    m_rowIds.clear();
    // The map from id to row is rebuilt on demand, so every replacement of m_rowIds has to mark it
    // invalid. Without a document the list simply stays empty.
    m_rowOfValid = false;
    if (!m_document)
        return;
    if (m_mode == MMIAdmin) {
        m_document->GetEditorMMIIds(m_rowIds, m_filterGroup, m_sortCriteria);
        return;
    }
    // The selection list is requested with criterion 0 whatever m_sortCriteria holds; the other
    // parameter modes pass the grid's own criterion.
    const int32_t sort = m_mode == ParSelect ? 0 : m_sortCriteria;
    m_document->GetEditorParameterIds(m_rowIds, m_filterGroup, m_mode == ParAdmin, sort);
    // This extra id is appended after the document's list, so it stands in the last row whatever
    // the sorting. It is left out when it cannot be read, and the administration mode does not get
    // it.
    if (m_mode != ParAdmin && m_document->IsPendaroVariantB() && m_filterGroup == 1 &&
        m_document->CanReadParameter(Pendaro::Id::kVariantBGroup1Extra))
        m_rowIds.push_back(Pendaro::Id::kVariantBGroup1Extra);
}

// The compare columns and the acceptance column exclude each other. With data sets and compare
// values the grid gets six columns: number, name, both values and both compare values. With
// neither, outside the Pendaro family, it gets four: number, name, value and acceptance.
void ParameterGrid::SetupParValue(InverterDocument* document, int32_t filterGroup) {
    BeginMode(document, filterGroup, ParValue, true);
    if (!m_document)
        return;
    const bool dataSets = m_document->IsDataSetSelectEnabled();
    AddNumberColumn();
    AddNameColumn();
    AddValueColumn(true);
    if (dataSets)
        AddValue2Column(true);
    if (m_document->HasCompareValues()) {
        AddCompare1Column();
        if (dataSets)
            AddCompare2Column();
    } else if (!m_document->IsPendaroFamily()) {
        AddAcceptanceColumn(false);
    }
    // The order of these three calls matters in every set-up that fetches ids. RestoreLayout sizes
    // its per-column lists by the columns added so far and may load a stored sort criterion, which
    // FetchRowIds then uses. FillRows needs both the columns and the ids.
    RestoreLayout();
    FetchRowIds();
    FillRows();
}

void ParameterGrid::SetupParSelect(InverterDocument* document, int32_t filterGroup) {
    BeginMode(document, filterGroup, ParSelect, true);
    if (!m_document)
        return;
    AddNumberColumn();
    AddNameColumn();
    AddValueColumn(true);
    if (m_document->IsDataSetSelectEnabled())
        AddValue2Column(true);
    if (!m_document->IsPendaroFamily())
        AddAcceptanceColumn(false);
    RestoreLayout();
    FetchRowIds();
    FillRows();
}

// The working level L decides which columns appear and, partly against the document's level D,
// which can be edited. Outside the Pendaro family, level 5 gives 16 columns and level 3 gives 11,
// without index, controller, both group columns and unit. A Pendaro document at level 2 gets
// seven, with the scaling factor in place of the two values.
void ParameterGrid::SetupParAdmin(InverterDocument* document, int32_t filterGroup) {
    BeginMode(document, filterGroup, ParAdmin, true);
    if (!m_document)
        return;
    const int32_t L = m_document->GetWorkingAccessLevel();
    const int32_t D = m_document->GetDocumentAccessLevel();
    const bool P = m_document->IsPendaroFamily();
    if (L >= 4)
        AddIndexColumn();
    AddNumberColumn();
    AddNameColumn();
    if (L >= 4) {
        if (!P)
            AddControllerColumn(L == 5);
        AddGroupChoiceColumn(L == 5 && !P);
        AddGroupIndexColumn(L == 5 && !P);
    }
    AddReadLevelColumn(L >= D && !P);
    AddWriteLevelColumn(L >= D && !P);
    if (!P)
        AddAcceptanceColumn(L == 5);
    if (L >= 3 && !P) {
        AddGermanNameColumn(L == 5);
        AddEnglishNameColumn(L == 5);
    }
    if (L >= 4)
        AddUnitColumn(L == 5 && !P);
    AddMinValueColumn(L == 5 && !P);
    AddMaxValueColumn(L == 5 && !P);
    if (!P) {
        AddValueColumn(L >= D);
        AddValue2Column(L >= D);
    } else {
        AddScalingFactorColumn();
    }
    // This is only a default: it is set before RestoreLayout so that a stored criterion can
    // replace it. The level test matches the one in CanSort for this mode.
    if (L >= 4)
        m_sortCriteria = 1;
    RestoreLayout();
    FetchRowIds();
    FillRows();
}

// Below level 4 the grid has just four columns: index, name, group and read level. From level 4
// there are 15, but apart from the read level, which is compared with D, the optional ones become
// editable only at level 5.
void ParameterGrid::SetupMMIAdmin(InverterDocument* document, int32_t filterGroup) {
    BeginMode(document, filterGroup, MMIAdmin, false);
    if (!m_document)
        return;
    const int32_t L = m_document->GetWorkingAccessLevel();
    const int32_t D = m_document->GetDocumentAccessLevel();
    AddIndexColumn();
    AddNameColumn();
    if (L >= 4)
        AddControllerColumn(L == 5);
    AddGroupColumn(L == 5);
    if (L >= 4)
        AddGroupIndexColumn(L == 5);
    AddReadLevelColumn(L >= D);
    if (L >= 4) {
        AddWriteLevelColumn(L == 5);
        AddAcceptanceColumn(L == 5);
        AddGermanNameColumn(L == 5);
        AddEnglishNameColumn(L == 5);
        AddUnitColumn(L == 5);
        AddMMIMinColumn(L == 5);
        AddMMIMaxColumn(L == 5);
        AddMMIDefaultColumn(L == 5);
        AddMMIValueColumn(L == 5);
    }
    m_sortCriteria = 1;
    RestoreLayout();
    FetchRowIds();
    FillRows();
}

void ParameterGrid::ShowParameterList(InverterDocument* document, const std::vector<uint32_t>& ids,
                                      bool withCompare) {
    // The rows come from the caller, in the caller's order, so FetchRowIds is not called and the
    // group is set to -1. Only one data set is shown: the second when the document's selection is
    // 2, otherwise the first.
    BeginMode(document, -1, ParValue, true);
    if (!m_document)
        return;
    AddNumberColumn();
    AddNameColumn();
    if (m_document->GetDataSetSelection() == 2) {
        AddValue2Column(true);
        if (withCompare)
            AddCompare2Column();
    } else {
        AddValueColumn(true);
        if (withCompare)
            AddCompare1Column();
    }
    RestoreLayout();
    m_rowIds = ids;
    m_rowOfValid = false;
    FillRows();
}

void ParameterGrid::ShowValueDifferences(InverterDocument* document, const std::vector<uint32_t>& ids) {
    // The separate mode keeps OnParameterChanged from fetching the list anew on a motor type
    // change. The rows remain the ids handed in, less those FillRows drops.
    BeginMode(document, -1, ValueDifferences, true);
    if (!m_document)
        return;
    AddNumberColumn();
    AddNameColumn();
    AddValueColumn(true);
    AddValue2Column(true);
    RestoreLayout();
    m_rowIds = ids;
    m_rowOfValid = false;
    FillRows();
}

// --- rows

void ParameterGrid::SetFilterGroup(int32_t filterGroup) {
    m_filterGroup = filterGroup;
    if (!m_document)
        return;
    // The group may be the same as before: OnParameterChanged calls this with the current group to
    // rebuild the list. Before any set-up there are no columns, and then only the ids are fetched.
    FetchRowIds();
    if (GetNumberCols() > 0) {
        // ClearRows removes the old table rows and subscriptions but leaves the freshly fetched
        // m_rowIds alone. Without it FillRows would append the new rows below the old ones while
        // writing from row 0.
        ClearRows();
        FillRows();
    }
}

void ParameterGrid::FillRows() {
    if (!m_document)
        return;
    Update();
    wxBusyCursor busy;
    UpdateGroupTables();
    // Ids the document does not hold are dropped before the rows are
    // made, so that no empty row is left over at the end.
    std::erase_if(m_rowIds, [this](uint32_t id) { return !m_document->HasParameter(id); });
    // Dropping ids moves the later ones up. If the middle one of three ids is missing, the third
    // goes from row 2 to row 1, so an earlier map would point to the wrong row.
    m_rowOfValid = false;

    BeginBatch();
    if (!m_rowIds.empty())
        AppendRows(static_cast<int>(m_rowIds.size()));

    // The visibility test below looks at column 1, which exists only from two columns on; with
    // fewer, the early drawing is skipped.
    bool shownEarly = GetNumberCols() < 2;
    for (size_t r = 0; r < m_rowIds.size(); ++r) {
        ApplyCellRules(static_cast<int>(r), m_rowIds[r]);
        RefreshRowAt(static_cast<int>(r));
        // The visible page is drawn before the rest is filled; it waits
        // for nothing of the rows below it.
        if (!shownEarly && !IsVisible(static_cast<int>(r), 1, true)) {
            // The first row not wholly in view triggers this once. If rows 0 to 19 fit, it happens
            // at row 20, after that row has been filled. Ending the batch allows the painting, and
            // the new BeginBatch keeps the count balanced for the EndBatch after the loop.
            shownEarly = true;
            EndBatch();
            Update();
            BeginBatch();
        }
    }
    EndBatch();
    FitColumnsToContent();
    // Columns fitted at an earlier fill may stand at their two-line widths:
    // the new rows take their lines.
    FlowTitles();
    // Nothing is notified while the rows are filled: the subscriptions can
    // follow them, in the same order. The members of the filter groups 33,
    // 34 and 61 (and so of "all") depend on the motor type and the control
    // mode.
    m_document->Subscribe(this, ID_GRID_CHANGE_NOTIFICATION, SPF::Id::kActiveDataSet);
    for (uint32_t id : m_rowIds)
        m_document->Subscribe(this, ID_GRID_CHANGE_NOTIFICATION, id);
    // These ids are wanted even when they have no row, because OnParameterChanged answers them
    // with work on the whole list or the group tables.
    for (uint32_t id : {SPF::Id::kMotorType, SPF::Id::kMotorTypeSelection, SPF::Id::kCaptionsChanged})
        m_document->Subscribe(this, ID_GRID_CHANGE_NOTIFICATION, id);
}

void ParameterGrid::ClearRows() {
    if (!m_document)
        return;
    // This drops the grid's subscriptions in one call, including those for ids without a row.
    // FillRows makes them again.
    m_document->Unsubscribe(this);
    if (GetNumberRows() > 0)
        DeleteRows(0, GetNumberRows());
    m_twoLineColumns = false;
}

void ParameterGrid::AddParameter(uint32_t id) {
    if (!m_document || !m_document->HasParameter(id))
        return;
    // The id goes in before the table row is appended, so its index is the new row's number: with
    // 12 rows present, both are 12. A valid map is extended rather than rebuilt; emplace leaves an
    // existing entry for the same id as it is. The new row stands at the end, whatever the sort
    // criterion.
    m_rowIds.push_back(id);
    if (m_rowOfValid)
        m_rowOf.emplace(id, static_cast<int>(m_rowIds.size() - 1));
    AppendRows(1);
    RefreshRow(id);
    GetGridWindow()->Refresh();
    ForceRefresh();
    MakeCellVisible(GetNumberRows() - 1, 0);
    m_document->Subscribe(this, ID_GRID_CHANGE_NOTIFICATION, id);
}

// --- layout

bool ParameterGrid::CanSort() const {
    // SaveLayout and RestoreLayout both ask this, so a criterion is neither stored nor loaded for
    // a mode whose order the user cannot choose.
    return (m_mode == ParAdmin && m_document && m_document->GetWorkingAccessLevel() >= 4) || m_mode == MMIAdmin;
}

void ParameterGrid::SaveLayout() {
    if (GetNumberCols() == 0)
        return;
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString path = mvx::GetGridConfigPath(this);
        // Widths are stored by position, the third column as Column2. Changing the order of a
        // mode's Add calls therefore changes which column a stored width applies to.
        for (int c = 0; c < GetNumberCols(); ++c)
            if (static_cast<size_t>(c) < m_chosenWidths.size() && m_chosenWidths[static_cast<size_t>(c)])
                config->Write(path + wxString::Format("/Column%d", c), GetColSize(c));
    }
    if (CanSort() && GetParent())
        mvx::WriteWindowSetting(GetParent(), L"SortCriteria", m_sortCriteria);
}

void ParameterGrid::RestoreLayout() {
    // Every column starts as one to be fitted. A stored width turns both flags round, so that the
    // column is left out of the fit and its width is stored again later.
    m_columnsToFit.assign(static_cast<size_t>(GetNumberCols()), true);
    m_chosenWidths.assign(static_cast<size_t>(GetNumberCols()), false);
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString path = mvx::GetGridConfigPath(this);
        for (int c = 0; c < GetNumberCols(); ++c) {
            int width = 0;
            // Only the presence of the entry counts here; the number read into width is not used.
            if (config->Read(path + wxString::Format("/Column%d", c), &width)) {
                m_columnsToFit[static_cast<size_t>(c)] = false;
                m_chosenWidths[static_cast<size_t>(c)] = true;
            }
        }
    }
    mvx::RestoreGridColumnWidths(this);
    // The zero is never taken over by itself: m_sortCriteria changes only when a stored value was
    // read, so the default of the set-up survives a first run.
    int32_t sort = 0;
    if (CanSort() && GetParent() && mvx::ReadWindowSetting(GetParent(), L"SortCriteria", &sort))
        m_sortCriteria = sort;
}

void ParameterGrid::ResetLayout() {
    // The widths must be saved before the columns go, since they are read from the columns
    // themselves.
    if (GetNumberCols() > 0)
        SaveLayout();
    ClearGrid();
    ClearRows();
    // ClearRows does nothing without a document, so rows left from one that has gone are removed
    // here.
    if (GetNumberRows() > 0)
        DeleteRows(0, GetNumberRows());
    if (GetNumberCols() > 0)
        DeleteCols(0, GetNumberCols());
    // These lists are indexed by column and must be emptied together with the columns, or the next
    // mode would read entries of the previous one.
    m_columns.clear();
    m_columnsToFit.clear();
    m_chosenWidths.clear();
    m_wideColumns.clear();
    m_oneLineWidths.clear();
    m_twoLineWidths.clear();
    m_twoLineColumns = false;
    m_textsThatFit.clear();
    // The height is 0 until it has been measured. After that, a label row raised for two-line
    // titles goes back to one line here.
    if (m_oneLineLabelHeight > 0)
        SetColLabelSize(m_oneLineLabelHeight);
    m_stretchColumn = -1;
}

// --- notifications

void ParameterGrid::OnKeyDown(wxKeyEvent& event) {
    // When the clipboard cannot be opened, the key falls through to the normal handling at the
    // end. Otherwise the method returns without Skip, which ends the key's handling here.
    if (event.ControlDown() && (event.GetKeyCode() == 'C' || event.GetKeyCode() == 'c')) {
        wxClipboardLocker locker;
        if (!!locker) {
            const int row = GetGridCursorRow();
            const int col = GetGridCursorCol();
            // An empty grid has no cursor cell and reports -1 for row and column; an empty text is
            // then copied. The clipboard takes ownership of the data object.
            const bool inside = GetTable() && row >= 0 && col >= 0 && row < GetNumberRows() && col < GetNumberCols();
            const wxString text = inside ? GetTable()->GetValue(row, col) : wxString();
            wxTheClipboard->SetData(new wxTextDataObject(text));
            return;
        }
    }
    // The keys that open a cell's editor: F2 and a typed character.
    const bool typed = !event.ControlDown() && !event.AltDown() && event.GetUnicodeKey() >= 32 &&
                       event.GetUnicodeKey() != WXK_DELETE;
    // Keys without a character, such as the arrows, give a Unicode value below 32 and do not count
    // as typing. The event is skipped afterwards in either case, so an editable cell still opens
    // its editor.
    if (event.GetKeyCode() == WXK_F2 || typed)
        TellWhyNotEditable(GetGridCursorRow(), GetGridCursorCol());
    event.Skip();
}

void ParameterGrid::OnCellDoubleClick(wxGridEvent& event) {
    TellWhyNotEditable(event.GetRow(), event.GetCol());
    event.Skip();
}

void ParameterGrid::TellWhyNotEditable(int row, int col) {
    if (!IsValidCell(row, col) || !IsReadOnly(row, col))
        return;
    // A host that is a dialog, or a frame without a status bar, gets no message.
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    if (!frame || !frame->GetStatusBar())
        return;
    const wxString& key = m_columns[static_cast<size_t>(col)].key;
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    // A second data set that the parameter lacks is no matter of the level.
    const bool value = key == prop::kValue ||
                       (key == prop::kValue2 && !(m_document && m_document->GetParameterBool(id, prop::kNoDataSet, false)));
    // The access level is blamed only for value cells that the document refuses to write. A name
    // cell, or a second value the parameter does not have, gets the general read-only text
    // instead.
    const bool aboveLevel = value && m_document && m_document->HasParameter(id) && !m_document->CanWriteParameter(id);
    const mvx::ResText& reason = aboveLevel ? gridtext::NotEditableAccessLevel : gridtext::NotEditableReadOnly;
    // The pane is -1 when the frame's help texts are switched off; the message then goes to pane
    // 0.
    frame->SetStatusText(reason.GetText(), std::max(frame->GetStatusBarPane(), 0));
}

void ParameterGrid::OnParameterChanged(wxCommandEvent& event) {
    const uint32_t id = static_cast<uint32_t>(event.GetInt());
    // While a cell editor is open, ids are only collected, each once, so that no row is rewritten
    // or rebuilt under it. OnEditorHidden sends them again.
    if (m_deferNotifications) {
        if (std::find(m_deferredIds.begin(), m_deferredIds.end(), id) == m_deferredIds.end())
            m_deferredIds.push_back(id);
        return;
    }
    if ((m_mode == ParValue || m_mode == ParSelect) &&
        (id == SPF::Id::kMotorType || id == SPF::Id::kMotorTypeSelection) && ListsDependentMembers(m_filterGroup)) {
        // Rows may appear or vanish, which refreshing a single row cannot show. FillRows refreshes
        // each row anyway, so nothing more is to be done for this id.
        SetFilterGroup(m_filterGroup);
        return;
    }
    if (id == SPF::Id::kCaptionsChanged) {
        UpdateGroupTables();
        return;
    }
    // The value column's title follows the drive's data set.
    if (id == SPF::Id::kActiveDataSet) {
        const int col = FindColumn(prop::kValue);
        if (col >= 0 && m_document) {
            // The title carries the data set's number when a second value column can stand beside
            // it, that is with data set selection enabled or in an administration mode.
            const bool one = m_document->IsDataSetSelectEnabled() || IsAdminMode();
            SetColLabelValue(col, one ? gridtext::ColValue1.GetText() : gridtext::ColValue.GetText());
            GetGridColLabelWindow()->Refresh();
        }
        return;
    }
    RefreshRow(id);
}

// The document is used without a test, so callers must have checked it, as both handlers below do.
void ParameterGrid::ShowParameterError(int32_t code, uint32_t id) {
    wxString text;
    m_document->FormatParameterError(text, code, id);
    mvx::ShowError(this, text, nullptr, mvx::kErrorBoxStyle);
}

void ParameterGrid::OnReplyResult(wxCommandEvent& event) {
    // The result code travels in the extra long and the parameter id in the int; code 0 means
    // success and shows nothing.
    const int32_t code = static_cast<int32_t>(event.GetExtraLong());
    if (m_document && code != 0)
        ShowParameterError(code, static_cast<uint32_t>(event.GetInt()));
}

void ParameterGrid::OnChangeReceipt(ChangeParameterReceiptEvent& event) {
    if (!m_document || event.GetResultCode() == 0)
        return;
    const uint32_t id = event.GetNativeId();
    const int row = FindRow(id);
    const int col = FindColumn(event.GetPropertyName());
    const bool found = row >= 0 && col >= 0;
    wxColour background;
    // The refused cell stays highlighted for as long as the error is being shown, so it is
    // repainted before the message. A parameter or property without a cell in this grid still gets
    // its message.
    if (found) {
        background = GetCellBackgroundColour(row, col);
        SetCellBackgroundColour(row, col, GetHighlightColour());
        ClearAttrCache();
        Update();
        ForceRefresh();
    }
    ShowParameterError(event.GetResultCode(), id);
    if (found) {
        // The saved colour is put back before RefreshRow brings the row up to date from the
        // document.
        SetCellBackgroundColour(row, col, background);
        ClearAttrCache();
        RefreshRow(id);
        if (row == GetNumberRows() - 1)
            GetGridWindow()->Refresh();
    }
}

void ParameterGrid::OnEditorShown(wxGridEvent& event) {
    m_deferNotifications = true;
    event.Skip();
}

void ParameterGrid::OnEditorHidden(wxGridEvent& event) {
    // The flag is lowered before the replay. The events are posted, not handled at once, so they
    // reach OnParameterChanged after this handler has returned. Notifications for 7, 9 and 7
    // during one edit give two events, 7 and then 9.
    m_deferNotifications = false;
    for (uint32_t id : m_deferredIds) {
        wxCommandEvent replay(wxEVT_COMMAND_ENTER, ID_GRID_CHANGE_NOTIFICATION);
        replay.SetInt(static_cast<int>(id));
        wxPostEvent(this, replay);
    }
    m_deferredIds.clear();
    event.Skip();
}
