// Copying one property of the parameters into a data set: for the row of
// the context menu or for every displayed row; and the frame commands the
// grid serves on its top-level window.

#include "paramedit/parametergrid.h"

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "files/guiservices.h"
#include "gui/messagedialog.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergridtexts.h"
#include "texts/apptexts.h"

#include <wx/menu.h>

#include <cmath>
#include <limits>

namespace {

// Each copy command id is tied by a table to a source property, a target property and a flag for
// one row or all of them. BindFrameCommands hooks the grid's handlers to the top-level window and
// keeps that window in m_boundOn, from which UnbindFrameCommands later removes them. A menu event
// reaches OnCopyCommand, which looks up the id and calls CopyRowValue for m_menuRow, or
// CopyAllDisplayedValues, which runs CopyRowValue row by row. CopyRowValue shows nothing itself:
// it returns a text, and its callers display it unless it is empty.
struct CopyCommand {
    int id;
    const wchar_t* source;
    const wchar_t* target;
    bool allRows;
};

// Ids must be unique, as the lookup stops at the first match. Compare to value 2 and compare 2 to
// value exist for all rows only.
constexpr CopyCommand kCopyCommands[] = {
    {ID_COPY_VALUE_TO_VALUE2, prop::kValue, prop::kValue2, false},
    {ID_COPY_VALUE2_TO_VALUE, prop::kValue2, prop::kValue, false},
    {ID_COPY_COMPARE_TO_VALUE, prop::kCompareValue, prop::kValue, false},
    {ID_COPY_COMPARE2_TO_VALUE2, prop::kCompareValue2, prop::kValue2, false},
    {ID_COPY_ALL_VALUE_TO_VALUE2, prop::kValue, prop::kValue2, true},
    {ID_COPY_ALL_COMPARE_TO_VALUE2, prop::kCompareValue, prop::kValue2, true},
    {ID_COPY_ALL_COMPARE2_TO_VALUE2, prop::kCompareValue2, prop::kValue2, true},
    {ID_COPY_ALL_VALUE2_TO_VALUE, prop::kValue2, prop::kValue, true},
    {ID_COPY_ALL_COMPARE_TO_VALUE, prop::kCompareValue, prop::kValue, true},
    {ID_COPY_ALL_COMPARE2_TO_VALUE, prop::kCompareValue2, prop::kValue, true},
};

// The result points into the constant table, so it stays valid and is not owned by the caller; an
// id outside the table gives null.
const CopyCommand* FindCopyCommand(int id) {
    for (const CopyCommand& command : kCopyCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// The copy-all commands the frame's menus send to the top-level window.
constexpr int kFrameCopyCommands[] = {
    ID_COPY_ALL_VALUE_TO_VALUE2,   ID_COPY_ALL_COMPARE_TO_VALUE2,
    ID_COPY_ALL_COMPARE2_TO_VALUE2, ID_COPY_ALL_VALUE2_TO_VALUE,
    ID_COPY_ALL_COMPARE_TO_VALUE,  ID_COPY_ALL_COMPARE2_TO_VALUE,
};

void AppendCopyItem(wxMenu* menu, int id, const mvx::ResText& label, const mvx::ResText& help,
                    const mvx::ResText& from, const mvx::ResText& to) {
    if (menu)
        menu->Append(id, label.GetText(from.GetText(), to.GetText()), help.GetText(from.GetText(), to.GetText()));
}

// One pair of texts serves every direction, because the two column titles are passed in as
// arguments.
void AppendCopyAllItem(wxMenu* menu, int id, const mvx::ResText& from, const mvx::ResText& to) {
    AppendCopyItem(menu, id, apptext::MenuParaCopyAllDisplValues1To2, apptext::MenuHelpParaCopyAllDisplValues1To2,
                   from, to);
}

}  // namespace

void ParameterGrid::AppendCopyAllValueToValue2Item(wxMenu* menu) {
    AppendCopyAllItem(menu, ID_COPY_ALL_VALUE_TO_VALUE2, gridtext::ColValue, gridtext::ColValue2);
}

void ParameterGrid::AppendCopyAllValue2ToValueItem(wxMenu* menu) {
    AppendCopyAllItem(menu, ID_COPY_ALL_VALUE2_TO_VALUE, gridtext::ColValue2, gridtext::ColValue);
}

void ParameterGrid::AppendCopyAllCompareToValueItem(wxMenu* menu) {
    AppendCopyAllItem(menu, ID_COPY_ALL_COMPARE_TO_VALUE, gridtext::ColCompare1, gridtext::ColValue);
}

void ParameterGrid::AppendCopyAllCompare2ToValue2Item(wxMenu* menu) {
    AppendCopyAllItem(menu, ID_COPY_ALL_COMPARE2_TO_VALUE2, gridtext::ColCompare2, gridtext::ColValue2);
}

// Adds nothing for an id without a case, the all-rows ids included. A new single-row copy
// therefore needs a case here as well as its entry in kCopyCommands.
void ParameterGrid::AppendCopyRowItem(wxMenu* menu, int id) {
    const mvx::ResText* from = nullptr;
    const mvx::ResText* to = nullptr;
    switch (id) {
    case ID_COPY_VALUE_TO_VALUE2: from = &gridtext::ColValue; to = &gridtext::ColValue2; break;
    case ID_COPY_VALUE2_TO_VALUE: from = &gridtext::ColValue2; to = &gridtext::ColValue; break;
    case ID_COPY_COMPARE_TO_VALUE: from = &gridtext::ColCompare1; to = &gridtext::ColValue; break;
    case ID_COPY_COMPARE2_TO_VALUE2: from = &gridtext::ColCompare2; to = &gridtext::ColValue2; break;
    default: return;
    }
    AppendCopyItem(menu, id, apptext::MenuParaCopyValue1To2, apptext::MenuHelpParaCopyValue1To2, *from, *to);
}

void ParameterGrid::BindFrameCommands() {
    wxWindow* top = mvx::GetTopLevelParent(this);
    // Without a separate top-level window nothing is bound at all, not even the right-click
    // handler of the grid's own window.
    if (!top || top == this)
        return;
    // Remembered because the unbinding has to address this same window, whatever the grid's parent
    // is by then.
    m_boundOn = top;
    top->Bind(wxEVT_MENU, &ParameterGrid::OnExportCommand, this, ID_EXPORT);
    for (int id : kFrameCopyCommands)
        top->Bind(wxEVT_MENU, &ParameterGrid::OnCopyCommand, this, id);
    top->Bind(wxEVT_UPDATE_UI, &ParameterGrid::OnUpdateCopyCommand, this, ID_COPY_ALL_COMPARE_TO_VALUE);
    top->Bind(wxEVT_UPDATE_UI, &ParameterGrid::OnUpdateCopyCommand, this, ID_COPY_ALL_COMPARE2_TO_VALUE2);
    top->Bind(wxEVT_UPDATE_UI, &ParameterGrid::OnUpdateCopyCommand, this, ID_DATA_SETS);
    GetGridWindow()->Bind(wxEVT_RIGHT_DOWN, &ParameterGrid::OnGridWindowRightDown, this);
}

// Unbind finds a handler only by the same event type, method, object and id, so every Bind in
// BindFrameCommands needs its twin here.
void ParameterGrid::UnbindFrameCommands() {
    if (GetGridWindow())
        GetGridWindow()->Unbind(wxEVT_RIGHT_DOWN, &ParameterGrid::OnGridWindowRightDown, this);
    wxWindow* top = m_boundOn.get();
    if (!top)
        return;
    top->Unbind(wxEVT_MENU, &ParameterGrid::OnExportCommand, this, ID_EXPORT);
    for (int id : kFrameCopyCommands)
        top->Unbind(wxEVT_MENU, &ParameterGrid::OnCopyCommand, this, id);
    top->Unbind(wxEVT_UPDATE_UI, &ParameterGrid::OnUpdateCopyCommand, this, ID_COPY_ALL_COMPARE_TO_VALUE);
    top->Unbind(wxEVT_UPDATE_UI, &ParameterGrid::OnUpdateCopyCommand, this, ID_COPY_ALL_COMPARE2_TO_VALUE2);
    top->Unbind(wxEVT_UPDATE_UI, &ParameterGrid::OnUpdateCopyCommand, this, ID_DATA_SETS);
    // A second call then stops at the null check above.
    m_boundOn = nullptr;
}

void ParameterGrid::OnCopyCommand(wxCommandEvent& event) {
    const CopyCommand* command = FindCopyCommand(event.GetId());
    if (!command)
        return;
    if (command->allRows) {
        CopyAllDisplayedValues(command->source, command->target);
        return;
    }
    // A menu row that is out of range is caught by CopyRowValue, whose internal error text is then
    // shown here.
    const wxString text = CopyRowValue(m_menuRow, command->source, command->target);
    if (!text.empty())
        mvx::ShowError(this, text, nullptr, mvx::kErrorBoxStyle);
}

void ParameterGrid::OnUpdateCopyCommand(wxUpdateUIEvent& event) {
    // False without a document, which also keeps the compare 2 case below from dereferencing a
    // null m_document.
    const bool compare = m_document && m_document->HasCompareValues();
    switch (event.GetId()) {
    // ParAdmin mode enables the command even where the document offers no data set selection.
    case ID_DATA_SETS: event.Enable(m_document && (m_document->IsDataSetSelectEnabled() || m_mode == ParAdmin)); break;
    case ID_COPY_ALL_COMPARE_TO_VALUE: event.Enable(compare); break;
    case ID_COPY_ALL_COMPARE2_TO_VALUE2: event.Enable(compare && m_document->IsDataSetSelectEnabled()); break;
    default: break;
    }
}

wxString ParameterGrid::CopyRowValue(int row, const wxString& source, const wxString& target) {
    if (!m_document || row < 0 || static_cast<size_t>(row) >= m_rowIds.size())
        return mvx::SoftwareInternalError.GetText(wxString(__FILE__), wxString::Format("%d", __LINE__));
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    wxString text;
    const int targetColumn = FindColumn(target);
    // A copy obeys the cell's own rules: the target column must be present in the grid and
    // writable in this row. For a parameter with kNoDataSet, ApplyCellRules makes the value 2 cell
    // read-only, so copying value to value 2 ends here with ParamNotWriteable.
    if (targetColumn < 0 || !IsValidCell(row, targetColumn) || IsReadOnly(row, targetColumn)) {
        m_document->FormatParameterError(text, InverterDocument::ParamNotWriteable, id);
        return text;
    }
    const PropertyMap* parameter = PropertiesOf(id);
    const bool hasSource = parameter && parameter->Has(PropertyKey(source));
    // The opposite direction for such a parameter, value 2 to value, is refused here with
    // ParamInvalidValue, even if a kValue2 property is present.
    if (!hasSource || (source == prop::kValue2 && m_document->GetParameterBool(id, prop::kNoDataSet, false))) {
        m_document->FormatParameterError(text, InverterDocument::ParamInvalidValue, id);
        return text;
    }
    // NaN as the default keeps a source without a readable number distinct from a real value,
    // which 0 would not.
    const double value = m_document->GetParameterDouble(id, source, std::numeric_limits<double>::quiet_NaN());
    return SetParameterValueChecked(id, target, value);
}

void ParameterGrid::CopyAllDisplayedValues(const wxString& source, const wxString& target) {
    if (!m_document)
        return;
    const int sourceColumn = FindColumn(source);
    const int targetColumn = FindColumn(target);
    wxArrayString refused;
    // The size and the row's id are read anew on each pass, so a list that became shorter during a
    // copy ends the loop early.
    for (size_t r = 0; r < m_rowIds.size(); ++r) {
        const int row = static_cast<int>(r);
        // These rows are passed over silently. With three rows of which one is read-only, two are
        // copied and no error is reported for the third.
        if (SPF::GroupOf(m_rowIds[r]) != SPF::Group::kParameter || !IsEditableValueCell(row, targetColumn) ||
            !CanDragValue(row, sourceColumn))
            continue;
        const wxString text = CopyRowValue(row, source, target);
        // A refusal does not stop the loop or undo earlier copies; the texts are gathered so that
        // one box shows them all at the end.
        if (!text.empty())
            refused.Add(text);
        // A copy may refill the rows (a data-set change reorders nothing,
        // but a stale row would copy the wrong parameter).
        if (!m_document)
            return;
    }
    if (!refused.empty())
        mvx::ShowError(this, gridtext::CopyErrors.GetText(), &refused, mvx::kErrorBoxStyle);
}
