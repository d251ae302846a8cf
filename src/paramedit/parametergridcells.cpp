// What one cell of the parameter grid holds: its property list, its text
// and marking, and the write-back of an edited value.

#include "paramedit/parametergrid.h"

#include "comm/driveids.h"
#include "comm/spfdatatypes.h"
#include "core/valuetable.h"
#include "documents/commandids.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "gui/gridcellpopupeditor.h"
#include "paramedit/changeparameterreceiptevent.h"
#include "shell/valuestyles.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// The single-precision epsilon and the smallest normal single-precision
// number: the drive holds its values as floats, so two doubles closer than
// that are one value.
constexpr double kFloatEpsRel = 1.1920928955078125e-07;
constexpr double kFloatEpsAbs = 1.1754943508222875e-38;

// The band grows with the reference: 1000 gives about 0.00012. The absolute term keeps it above
// zero for a reference of 0, where the relative term vanishes.
double Tolerance(double reference) { return std::fabs(reference) * kFloatEpsRel + kFloatEpsAbs; }

bool IsKey(const wxString& key, std::initializer_list<const wchar_t*> keys) {
    for (const wchar_t* k : keys)
        if (key == k)
            return true;
    return false;
}

// Property names looked up once per cell: hashed here once.
namespace keys {
const PropertyKey kValue(prop::kValue);
const PropertyKey kUnit(prop::kUnit);
const PropertyKey kUnit2(prop::kUnit2);
const PropertyKey kPrec(prop::kPrec);
const PropertyKey kLimitLo(prop::kLimitLo);
const PropertyKey kLimitHi(prop::kLimitHi);
const PropertyKey kTolerable(L"value_tolerable");
const PropertyKey kHelpText(prop::kHelpText);
const PropertyKey kValueTable(prop::kValueTable);
const PropertyKey kNoDataSet(prop::kNoDataSet);
const PropertyKey kUcsel(prop::kUcsel);
const PropertyKey kEpsRel(L"epsilon_rel");
const PropertyKey kEpsAbs(L"epsilon_abs");
const PropertyKey kIsStringEditor(L"is_string_editor");
}  // namespace keys

bool IsNumericType(mv::ValueType type) {
    return type == mv::TypeDouble || type == mv::TypeLong || type == mv::TypeULong;
}

}  // namespace

// --- predicates

bool ParameterGrid::IsValidCell(int row, int col) const {
    // The smaller of the two counts wins on each axis, so a cell that passes can index m_rowIds
    // and m_columns and is also known to the grid. The methods below rely on this check before
    // they index either vector.
    const int rows = std::min(static_cast<int>(m_rowIds.size()), GetNumberRows());
    const int cols = std::min(static_cast<int>(m_columns.size()), GetNumberCols());
    return row >= 0 && row < rows && col >= 0 && col < cols;
}

bool ParameterGrid::IsColumn(int col, const wxString& key) const {
    // The negative test has to come before the cast: -1 as size_t would be a huge index.
    // FindColumn's -1 can therefore be passed in and simply answers false.
    return col >= 0 && static_cast<size_t>(col) < m_columns.size() && m_columns[static_cast<size_t>(col)].key == key;
}

bool ParameterGrid::IsValueColumn(int col) const { return IsColumn(col, prop::kValue) || IsColumn(col, prop::kValue2); }

bool ParameterGrid::IsCompareColumn(int col) const {
    return IsColumn(col, prop::kCompareValue) || IsColumn(col, prop::kCompareValue2);
}

bool ParameterGrid::IsValueOrCompareColumn(int col) const { return IsValueColumn(col) || IsCompareColumn(col); }

// This decides more than the unit text. FillCellProperties also uses it to hand out precision and
// comparison tolerances, and CommitCellValue to decide whether an entry may be read as an IP
// address. A key added here changes all of these.
bool ParameterGrid::ColumnHasUnit(const ColumnInfo& info) {
    return IsKey(info.key, {prop::kLimitLo, prop::kLimitHi, prop::kValue2, prop::kValue, prop::kCompareValue2,
                            prop::kCompareValue});
}

bool ParameterGrid::CellHasUnit(int row, int col) const {
    return IsValidCell(row, col) && ColumnHasUnit(m_columns[static_cast<size_t>(col)]);
}

// Compare columns are left out although they carry a unit: they can be shown and dragged from but
// not typed into.
bool ParameterGrid::IsEditableValueCell(int row, int col) const {
    return IsValidCell(row, col) && m_document && !IsReadOnly(row, col) &&
           IsKey(m_columns[static_cast<size_t>(col)].key, {prop::kValue, prop::kValue2, prop::kLimitLo, prop::kLimitHi});
}

// Dragging only reads, so unlike editing it accepts read-only cells and needs no document, just a
// text that isn't empty.
bool ParameterGrid::CanDragValue(int row, int col) const {
    return IsValidCell(row, col) && !GetCellValue(row, col).empty() &&
           IsKey(m_columns[static_cast<size_t>(col)].key, {prop::kValue, prop::kValue2, prop::kCompareValue,
                                                           prop::kCompareValue2, prop::kLimitLo, prop::kLimitHi});
}

int ParameterGrid::FindColumn(const wxString& key) const {
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].key == key)
            return static_cast<int>(c);
    return -1;
}

// The index from id to row is built on the first look-up after m_rowOfValid was cleared. Code that
// changes m_rowIds must clear that flag, or this returns rows of the old list. An id that isn't
// listed gives -1.
int ParameterGrid::FindRow(uint32_t id) const {
    if (!m_rowOfValid) {
        m_rowOf.clear();
        m_rowOf.reserve(m_rowIds.size());
        // The first row of an id listed twice, as a scan would find it.
        for (size_t r = 0; r < m_rowIds.size(); ++r)
            m_rowOf.emplace(m_rowIds[r], static_cast<int>(r));
        m_rowOfValid = true;
    }
    const auto found = m_rowOf.find(id);
    return found == m_rowOf.end() ? -1 : found->second;
}

// --- cell content

bool ParameterGrid::GetCellProperties(int row, int col, PropertyMap& props) const {
    // When one of the checks here fails, props is left as the caller passed it. A false from
    // FillCellProperties is different: by then the column's own properties have been merged in.
    if (!IsValidCell(row, col) || !m_document)
        return false;
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    const PropertyMap* parameter = PropertiesOf(id);
    if (!parameter)
        return false;
    return FillCellProperties(col, id, *parameter, props);
}

// Builds the cell's list in layers: the column's properties first, then the parameter's, so that
// the parameter wins where both set a name. The caller must have checked col, because it is used
// as an index unchecked.
bool ParameterGrid::FillCellProperties(int col, uint32_t id, const PropertyMap& parameterList,
                                       PropertyMap& props) const {
    const PropertyMap* parameter = &parameterList;
    const ColumnInfo& info = m_columns[static_cast<size_t>(col)];
    props.SetAll(info.properties, PropertyMap::SetOrAdd);
    const wxString& key = info.key;
    const PropertyKey column(key);
    // A parameter marked as having no data set shows nothing of its own in the second-value
    // columns. The column's properties are already in props at this point, and RefreshRowAt
    // formats the cell from them without looking at the result.
    if ((key == prop::kValue2 || key == prop::kCompareValue2) && parameter->GetBool(keys::kNoDataSet, false))
        return false;
    // The source property is named by the column, but it is stored as the plain value. A compare
    // column's number thus ends up under kValue too, and the formatting and conversion below need
    // only that one name.
    props.SetFrom(keys::kValue, *parameter, column, PropertyMap::SetOrAdd);

    if (ColumnHasUnit(info)) {
        props.SetFrom(keys::kUnit, *parameter, PropertyMap::SetOrAdd);
        // The second value may have a unit of its own. It replaces the common unit copied just
        // before, so this order matters; without a kUnit2 the common unit stays.
        if (key == prop::kValue2 && parameter->Has(keys::kUnit2))
            props.SetFrom(keys::kUnit, *parameter, keys::kUnit2, PropertyMap::SetOrAdd);
        props.SetFrom(keys::kPrec, *parameter, PropertyMap::SetOrAdd);
        props.Set(keys::kEpsRel, mv::Value(kFloatEpsRel));
        props.Set(keys::kEpsAbs, mv::Value(kFloatEpsAbs));
        const bool valueColumn = key == prop::kValue || key == prop::kValue2;
        if (valueColumn)
            for (const PropertyKey* name : {&keys::kLimitHi, &keys::kLimitLo, &keys::kTolerable, &keys::kHelpText})
                props.SetFrom(*name, *parameter, PropertyMap::SetOrAdd);
        // Compare cells get the value table as well, but not the limits, the tolerable value or
        // the help text, which only the value columns receive.
        if (valueColumn || key == prop::kCompareValue || key == prop::kCompareValue2)
            props.SetFrom(keys::kValueTable, *parameter, PropertyMap::SetOrAdd);
        // Two unit texts are instructions rather than units to show: "int" turns the value into a
        // whole number and "ipv4" turns it into address text. Both are removed so that they don't
        // appear behind the value.
        if (const PropertyMap::Entry* unit = props.Find(keys::kUnit); unit && unit->HasType(mv::TypeString)) {
            const wxString text = unit->GetString();
            if (text == L"int") {
                props.Remove(keys::kUnit);
                if (PropertyMap::Entry* value = props.Find(keys::kValue)) {
                    // The type change is permitted on the entry first, then requested.
                    value->SetTypeChangeAllowed(true);
                    value->ConvertTo(mv::TypeLong);
                }
            } else if (text == L"ipv4") {
                // A missing value (a compare cell without compare value)
                // stays missing instead of showing as 0.0.0.0.
                const bool hasValue = props.Has(keys::kValue);
                // The number is read before the loop removes kValue. The limits go too, since they
                // are numbers and the value becomes a text.
                const double address = props.GetDouble(keys::kValue, 0.0);
                for (const PropertyKey* name : {&keys::kUnit, &keys::kValue, &keys::kLimitHi, &keys::kLimitLo})
                    props.Remove(*name);
                if (hasValue)
                    props.Set(keys::kValue, mv::Value(SPF::FormatIpAddress(address)));
            }
        }
        // This must follow the unit handling: an address has just become a string there and so
        // also gets the string editor. RefreshRowAt reads the flag to choose the cell's editor.
        if (props.HasType(keys::kValue, mv::TypeString))
            props.Set(keys::kIsStringEditor, mv::Value(true));
    } else if (key == prop::kGroup && SPF::GroupOf(id) == SPF::Group::kParameter) {
        if (m_document->IsKestroFamily()) {
            // The parameter's kUcsel picks one of the two tables prepared by UpdateGroupTables. A
            // missing entry reads as -1 and, like any value other than 0 or 1, leaves the cell
            // without a table instead of indexing past the array.
            const int32_t controller = parameter->GetLong(keys::kUcsel, -1);
            if (controller == 0 || controller == 1)
                props.Set(keys::kValueTable, mv::Value(m_groupTables[static_cast<size_t>(controller)]));
        } else {
            wxString captions;
            m_document->GetGroupCaption(captions, false, true);
            props.Set(keys::kValueTable, mv::Value(captions));
        }
    }
    return true;
}

// Returns the row so that the caller learns whether the id is listed; -1 means nothing was
// refreshed.
int ParameterGrid::RefreshRow(uint32_t id) {
    const int row = FindRow(id);
    if (row >= 0)
        RefreshRowAt(row);
    return row;
}

// Brings text, look and editor of one row up to date. The parameter's list is looked up once and
// passed to FillCellProperties and ApplyCellStyle for each column, which saves a search per cell.
void ParameterGrid::RefreshRowAt(int row) {
    if (!m_document || row < 0 || static_cast<size_t>(row) >= m_rowIds.size())
        return;
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    const PropertyMap* parameter = PropertiesOf(id);
    if (!parameter)
        return;
    // Outside a fill only the cells that changed are redrawn, all of them
    // in the next paint: a run of notifications then repaints a few cells
    // instead of the whole grid once per row.
    const bool redrawChanged = GetBatchCount() == 0;
    PropertyMap props;
    int first = -1;
    int last = -1;
    bool textChanged = false;
    std::vector<int> newTexts;
    for (size_t c = 0; c < m_columns.size() && static_cast<int>(c) < GetNumberCols(); ++c) {
        const int col = static_cast<int>(c);
        // The map is reused across the columns, so it must be emptied each time; otherwise a unit
        // or value table of the previous column would leak into this cell.
        props.Clear();
        if (IsValidCell(row, col))
            FillCellProperties(col, id, *parameter, props);
        const wxString text = FormatCellText(props, false);
        // Only a changed text is set, so that a refresh of many rows touches
        // only the cells whose value moved.
        if (GetTable()->GetValue(row, col) != text) {
            SetCellValue(row, col, text);
            textChanged = true;
            if (redrawChanged)
                newTexts.push_back(col);
        }
        const bool changed = IsValidCell(row, col) && ApplyCellStyle(row, col, id, *parameter);
        if (props.GetBool(keys::kIsStringEditor, false)) {
            // GetCellEditor hands out a counted reference, which is why it is released with DecRef
            // after the type test. The new editor passes to the grid, which owns it from then on.
            // Testing the type first avoids replacing the editor on every refresh.
            wxGridCellEditor* editor = GetCellEditor(row, col);
            const bool isString = dynamic_cast<mvx::GridCellStringPopupEditor*>(editor) != nullptr;
            if (editor)
                editor->DecRef();
            if (!isString)
                SetCellEditor(row, col, new mvx::GridCellStringPopupEditor(ParameterGridGateway::Get()));
        }
        if (changed) {
            // Only the outermost changed columns are kept. If the look changed in columns 2 and 5,
            // first is 2 and last is 5, and one block from 2 to 5 is redrawn at the end.
            if (first < 0)
                first = col;
            last = col;
        }
    }
    // Outside a fill, a new text wider than its column's fit widens it.
    if (!newTexts.empty())
        WidenToTexts(row, newTexts);
    // A new text in a narrowed column may need a second line, or no more.
    if (textChanged && m_twoLineColumns)
        FitRowHeights(row);
    // A text set outside a batch redraws its own cell; a changed look is
    // redrawn here.
    if (redrawChanged && first >= 0)
        RefreshBlock(row, first, row, last);
}

// Null when there is no document, no parameter vector or no such id, so callers must test it. The
// pointer leads into the document's own object and is meant for immediate use, not for keeping.
const PropertyMap* ParameterGrid::PropertiesOf(uint32_t id) const {
    const InverterParameterObjectVector* vector = m_document ? m_document->GetParameterVector() : nullptr;
    const mvx::ParameterObject* object = vector ? vector->Find(id) : nullptr;
    return object ? &object->GetProperties() : nullptr;
}

// --- marking

void ParameterGrid::UpdateCellStyle(int row, int col) { ApplyCellStyle(row, col); }

// This overload makes the checks that the one below leaves out. Use it unless the cell and the
// parameter's list are already known to be valid.
bool ParameterGrid::ApplyCellStyle(int row, int col) {
    if (!m_document || !IsValidCell(row, col))
        return false;
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    const PropertyMap* parameter = PropertiesOf(id);
    if (!parameter)
        return false;
    return ApplyCellStyle(row, col, id, *parameter);
}

// Works out font, text colour and background, then sets what differs and returns whether anything
// did. The background is decided in steps where a later one overrides an earlier one, so their
// order is the priority of the marks.
bool ParameterGrid::ApplyCellStyle(int row, int col, uint32_t id, const PropertyMap& parameterList) {
    const PropertyMap* parameter = &parameterList;
    const wxString& key = m_columns[static_cast<size_t>(col)].key;
    const PropertyKey column(key);
    // One look-up of the cell's merged attribute serves the read-only
    // state and the comparison below: each costs an allocation.
    const wxGridCellAttrPtr current = GetCellAttrPtr(row, col);
    const bool readOnly = current->IsReadOnly();
    const wxFont* font = &GetValueFont();
    wxColour text = GetValueColour();
    wxColour background = readOnly ? GetReadOnlyCellColour() : GetEditableCellColour();

    // Only font and text colour mark a modified value, which leaves the background free for the
    // marks below. Which pair is used depends on whether the document has a device port.
    if (parameter->IsModified(column)) {
        const bool device = m_document->HasDevicePort();
        font = device ? &GetModifiedValueFont() : &GetModifiedFileValueFont();
        text = device ? GetModifiedValueColour() : GetModifiedFileValueColour();
    }
    const bool noDataSet = parameter->GetBool(keys::kNoDataSet, false);
    if (key == prop::kValue || key == prop::kValue2) {
        // Where the two data sets of an editable parameter differ, each value column gets its own
        // colour. The invalid check that follows may paint over it, so an invalid value stays
        // visible.
        if (!readOnly && !noDataSet && m_document->IsDataSetSelectEnabled() &&
            !m_document->PropertiesEqual(id, prop::kValue, prop::kValue2))
            background = key == prop::kValue ? GetDataSet1Colour() : GetDataSet2Colour();
        // String values are skipped here, because the check against limits works on numbers. The
        // NaN default makes IsValueAllowed answer false for a value that is absent.
        if (KESTROpc::GetAccessLevel() >= 3 && m_mode != MMIAdmin && !(key == prop::kValue2 && noDataSet) &&
            IsNumericType(parameter->GetType(column))) {
            if (!IsValueAllowed(parameter->GetDouble(column, std::numeric_limits<double>::quiet_NaN()), id))
                background = GetCompareInvalidColour();
        }
    } else if (key == prop::kCompareValue || (key == prop::kCompareValue2 && !noDataSet)) {
        // Each compare column is judged against its own value column, in the order missing,
        // invalid, different. With an upper limit of 50, a value of 40 and a compare value of 60,
        // the cell is marked invalid, although it also differs.
        const wchar_t* against = key == prop::kCompareValue ? prop::kValue : prop::kValue2;
        if (!parameter->Has(column))
            background = GetCompareMissingColour();
        else if (!IsValueAllowed(parameter->GetDouble(column, std::numeric_limits<double>::quiet_NaN()), id))
            background = GetCompareInvalidColour();
        else if (!m_document->PropertiesEqual(id, against, key))
            background = GetCompareDifferentColour();
    }

    // Only what differs is set: most cells keep the grid's defaults, and a
    // refresh of many rows then repaints and allocates nothing for them.
    const bool fontDiffers = current->GetFont() != *font;
    const bool textDiffers = current->GetTextColour() != text;
    const bool backgroundDiffers = current->GetBackgroundColour() != background;
    if (fontDiffers)
        SetCellFont(row, col, *font);
    if (textDiffers)
        SetCellTextColour(row, col, text);
    if (backgroundDiffers)
        SetCellBackgroundColour(row, col, background);
    // The toolkit keeps the last merged attribute it looked up and does not
    // forget it when a cell's own attribute changes in place.
    if (!fontDiffers && !textDiffers && !backgroundDiffers)
        return false;
    ClearAttrCache();
    return true;
}

// The tables are built ahead because FillCellProperties needs them for each group cell. They are
// copies of the captions, so this has to run again when the document or its captions change.
void ParameterGrid::UpdateGroupTables() {
    m_groupTables[0] = BuildGroupTable(0);
    m_groupTables[1] = BuildGroupTable(1);
}

wxString ParameterGrid::BuildGroupTable(int controller) const {
    if (!m_document)
        return wxString();
    mv::ValueTable table;
    // The caption index runs on across the controllers while the table's keys start at 0 for each:
    // entry 5 of controller 1 takes caption 37.
    for (int32_t i = 0; i < 32; ++i) {
        wxString caption;
        m_document->GetFilterGroupCaption(caption, i + 32 * controller);
        table.SetEntry(i, caption);
    }
    return table.ToText();
}

void ParameterGrid::SetDocument(InverterDocument* document) {
    // The old document is still called here, so it must be alive when it is replaced. The new one
    // is only stored: subscribing to it and refilling the rows are not done here.
    if (m_document)
        m_document->Unsubscribe(this);
    m_document = document;
}

// --- checks and commit

bool ParameterGrid::IsValueAllowed(double value, uint32_t id) const {
    const PropertyMap* parameter = PropertiesOf(id);
    if (!parameter || std::isnan(value))
        return false;
    // A value table decides alone: when there is one, neither the tolerable value nor the limits
    // are looked at.
    if (const PropertyMap::Entry* table = parameter->Find(keys::kValueTable)) {
        // The fraction is dropped before the look-up, so 3.7 is checked as 3. The range test must
        // precede the cast, because converting a double outside the int32 range is undefined.
        const double truncated = std::trunc(value);
        if (truncated < INT32_MIN || truncated > INT32_MAX)
            return false;
        return mv::ValueTable(table->GetString()).Contains(static_cast<int32_t>(truncated));
    }
    if (parameter->Has(keys::kTolerable)) {
        // The tolerable value is allowed even outside the limits. With limits of 10 to 50 and a
        // tolerable 0, 0 passes and 5 fails.
        const double tolerable = parameter->GetDouble(keys::kTolerable, 0.0);
        if (value >= tolerable - Tolerance(value) && value <= tolerable + Tolerance(value))
            return true;
    }
    // Each limit gets the tolerance of its own size, so that a value a
    // float's rounding moved just past either limit is still inside.
    const double hi = parameter->GetDouble(keys::kLimitHi, DBL_MAX);
    // With a limit of 50 the tolerance is about 0.000006, so 50.000004 passes and 50.00001 does
    // not. A missing limit defaults to DBL_MAX and excludes no finite value.
    if (value > hi + Tolerance(hi))
        return false;
    const double lo = parameter->GetDouble(keys::kLimitLo, -DBL_MAX);
    if (value < lo - Tolerance(lo))
        return false;
    return true;
}

// True means the entry was dealt with, which includes refusals; false comes back only without a
// valid cell or a document. A refusal reaches the user interface as a ChangeParameterReceiptEvent,
// not through the result.
bool ParameterGrid::CommitCellValue(int row, int col, const mv::Value& value) {
    if (!IsValidCell(row, col) || !m_document)
        return false;
    const uint32_t id = m_rowIds[static_cast<size_t>(row)];
    const ColumnInfo& info = m_columns[static_cast<size_t>(col)];
    const bool writeToDevice = !IsAdminMode();
    // The event is queued, so its handler runs after this method has returned, not in the middle
    // of the commit.
    auto refuse = [&](int32_t code) { wxPostEvent(this, ChangeParameterReceiptEvent(code, id, info.key)); };

    // A value the user may not write is refused before the document
    // stores it: stored first, it would stay in the document although the
    // drive never gets it.
    if (writeToDevice && (info.key == prop::kValue || info.key == prop::kValue2) &&
        !m_document->CanWriteParameter(id)) {
        refuse(InverterDocument::ParamNotWriteable);
        return true;
    }
    mv::Value committed(value);
    // This reverses the display step in FillCellProperties, where the address number became text.
    // NaN is the sign that the text could not be parsed, and nothing is stored then.
    if (ColumnHasUnit(info) && m_document->GetParameterString(id, prop::kUnit, wxString()) == L"ipv4") {
        const double address = SPF::ParseIpAddress(value.ToString(wxString()));
        if (std::isnan(address)) {
            refuse(InverterDocument::ParamInvalidValue);
            return true;
        }
        committed = mv::Value(address);
    } else if (committed.GetType() == mv::TypeString) {
        // A text that does not convert to the property's number type is
        // refused and said so; it never counts as the old value.
        const mv::ValueType target = m_document->GetParameterValue(id, info.key, mv::Value()).GetType();
        // The conversion is tried on a copy, and only its success matters: the document still
        // receives the text as it was entered. Texts for properties that aren't numeric pass
        // without the trial.
        mv::Value probe(committed);
        if (IsNumericType(target) && probe.ChangeType(target) != mv::ValueOk) {
            refuse(InverterDocument::ParamInvalidValue);
            return true;
        }
    }
    const int32_t code =
        m_document->SetParameterProperty(id, info.key, committed, writeToDevice, this, ID_GRID_REPLY);
    // Here 0 means that the document raised no immediate objection; other codes are reported the
    // same way as the refusals above.
    if (code != 0)
        refuse(code);
    return true;
}

// Sets a number by id, without needing a cell. The outcome is returned as text instead of being
// posted: an empty string on success, also when no document is set, otherwise the message for the
// error code.
wxString ParameterGrid::SetParameterValueChecked(uint32_t id, const wxString& key, double value) {
    if (!m_document)
        return wxString();
    const bool writeToDevice = !IsAdminMode();
    int32_t code = 0;
    // Whether the parameter can be written at all is settled before the value is judged, so a bad
    // value for a locked parameter is reported as not writeable. The check against table and
    // limits applies to the two value keys only.
    if (SPF::GroupOf(id) != SPF::Group::kParameter || !m_document->CanWriteParameter(id) ||
        (key == prop::kValue2 && m_document->GetParameterBool(id, prop::kNoDataSet, false)))
        code = InverterDocument::ParamNotWriteable;
    else if ((key == prop::kValue || key == prop::kValue2) && !IsValueAllowed(value, id))
        code = InverterDocument::ParamInvalidValue;
    else
        code = m_document->SetParameterProperty(id, key, mv::Value(value), writeToDevice, this, -1);
    if (code == 0)
        return wxString();
    wxString text;
    m_document->FormatParameterError(text, code, id);
    return text;
}
