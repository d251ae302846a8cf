// The grid's catalogue of column kinds, the per-cell rules applied when the
// rows are filled, the cell text and the gateway of the popup editors.

#include "paramedit/parametergrid.h"

#include "comm/spfnativeid.h"
#include "core/valuetable.h"
#include "core/valuetext.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "gui/gridcellpopupeditor.h"
#include "gui/windowhelpers.h"
#include "gui/gridtextlines.h"
#include "paramedit/parametergridtexts.h"
#include "shell/valuestyles.h"
#include "texts/apptexts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {

constexpr const wchar_t* kNumberedTemplate = L"#: $";
constexpr const wchar_t* kTextOnlyTemplate = L"$";
constexpr const wchar_t* kWideText = L"MMMMMMMMMMMMMMMMM";
constexpr int32_t kNameLength = 16;
constexpr int32_t kUnitLength = 8;
// A row is read by its name: the name column gives way to the value
// columns no further than the page's longest name shows, up to this many
// letters.
constexpr size_t kNameFloorLetters = 24;
// The toolkit's air beside a cell's text.
constexpr int kTextAir = gridtextlines::kCellAir;

PropertyMap Props(std::initializer_list<std::pair<const wchar_t*, mv::Value>> entries) {
    PropertyMap map;
    for (const auto& [name, value] : entries)
        map.Set(name, value, PropertyMap::SetOrAdd);
    return map;
}

mv::Value Help(const mvx::ResText& text) { return mv::Value(text.GetText()); }

// The levels a user may give: up to his own working level.
wxString AccessLevelTable() {
    const int32_t level = KESTROpc::GetAccessLevel();
    mv::ValueTable table;
    table.SetEntry(1, apptext::AccessLevelMMI.GetText());
    table.SetEntry(2, apptext::AccessLevelUser.GetText());
    if (level >= 3)
        table.SetEntry(3, apptext::AccessLevelOem.GetText());
    if (level >= 4)
        table.SetEntry(4, apptext::AccessLevelApplication.GetText());
    if (level >= 5)
        table.SetEntry(5, apptext::AccessLevelDeveloper.GetText());
    return table.ToText();
}

wxString TableOf(std::initializer_list<const mvx::ResText*> texts) {
    mv::ValueTable table;
    int32_t n = 0;
    for (const mvx::ResText* text : texts)
        table.SetEntry(n++, text->GetText());
    return table.ToText();
}

mvx::GridGateway* Gateway() { return ParameterGridGateway::Get(); }

// Whether the DC's font gives all ten digits one advance, as the usual
// interface fonts do (tabular figures, which are not kerned either, or the
// numbers of a column would not line up): then a number is as wide as any
// other with its digits in the same places. Each digit is measured many
// times over, so that a difference of a fraction of a pixel shows.
bool DigitsAlike(wxDC& dc) {
    constexpr size_t kRepeat = 32;
    wxCoord first = -1;
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(wxString(digit, kRepeat), &w, &h);
        if (first < 0)
            first = w;
        else if (w != first)
            return false;
    }
    return true;
}

// A number's text as wide as any other with its digits in the same places
// (in a font whose digits are alike): every digit becomes 0.
void ZeroDigits(std::wstring& text) {
    std::replace_if(
        text.begin(), text.end(), [](wchar_t c) { return c > L'0' && c <= L'9'; }, L'0');
}

}  // namespace

void ParameterGrid::AddColumn(const wxString& title, const wxString& key, int alignment, bool editable,
                              const PropertyMap& properties, wxGridCellEditor* editor, bool wide) {
    const int n = GetNumberCols();
    AppendCols(1);
    SetColLabelValue(n, title);
    if (wide)
        SetColSize(n, mvx::GetTextExtent(this, kWideText).GetWidth());
    m_wideColumns.resize(static_cast<size_t>(n) + 1, false);
    m_wideColumns[static_cast<size_t>(n)] = wide;
    ColumnInfo info;
    info.column = n;
    info.key = key;
    info.editable = editable;
    info.properties = properties;
    SetColumnAttributes(n, editor, !editable, alignment);
    // A name keeps its one line: its column gives way down to its floor.
    if (key != prop::kLabel)
        if (wxGridCellAttr* attr = GetTable()->GetAttr(-1, n, wxGridCellAttr::Col)) {
            attr->SetRenderer(new GridTwoLineTextRenderer);
            attr->DecRef();
        }
    m_columns.push_back(std::move(info));
}

void ParameterGrid::FitColumnsToContent() {
    if (m_columnsToFit.empty())
        return;
    const std::vector<bool> toFit = std::move(m_columnsToFit);
    m_columnsToFit.clear();
    // The name column gives way down to its longest name up to
    // kNameFloorLetters letters (its title at least), and takes the
    // window's spare width above it.
    constexpr int kTitleMargin = 16;
    const int name = FindColumn(prop::kLabel);
    const bool stretchName = name >= 0 && static_cast<size_t>(name) < toFit.size() && toFit[static_cast<size_t>(name)];
    wxClientDC dc(GetGridWindow());
    const int nameFloor =
        stretchName ? std::max(mvx::GetTextExtent(this, GetColLabelValue(name)).GetWidth() + kTitleMargin,
                               FitWidth(name, dc, kNameFloorLetters))
                    : 0;
    // The administration layouts hold more columns than a window shows
    // and scroll sideways: their titles keep one line.
    const bool flowTitles = !IsAdminMode();
    m_oneLineWidths.assign(static_cast<size_t>(GetNumberCols()), 0);
    m_twoLineWidths.assign(static_cast<size_t>(GetNumberCols()), 0);
    m_twoLineTitles = false;
    m_textsThatFit.assign(static_cast<size_t>(GetNumberCols()), {});
    dc.SetFont(GetDefaultCellFont());
    m_digitsAlike = DigitsAlike(dc);
    if (m_oneLineLabelHeight > 0)
        SetColLabelSize(m_oneLineLabelHeight);
    else
        m_oneLineLabelHeight = GetColLabelSize();
    BeginBatch();
    for (int c = 0; c < GetNumberCols() && static_cast<size_t>(c) < toFit.size(); ++c) {
        if (!toFit[static_cast<size_t>(c)])
            continue;
        // As wide as the title and the longest text; the name columns that
        // take sixteen letters never narrower than seventeen M. The
        // toolkit's default width is no floor: in a narrow window its air
        // would push the value columns out of view.
        const int least = m_wideColumns.size() > static_cast<size_t>(c) && m_wideColumns[static_cast<size_t>(c)]
                              ? GetColSize(c)
                              : 0;
        int width = least;
        AutoSizeColLabelSize(c);
        const int labelFit = GetColSize(c);
        width = std::max(width, labelFit);
        // A stretched name column already at its floor shows no fitted
        // width: its names need not be measured.
        const bool twoLines = flowTitles && c != name;
        const ColumnFit fit = c != name || width < nameFloor ? FitWidths(c, dc, wxString::npos, twoLines) : ColumnFit{};
        width = std::max(width, fit.oneLine);
        // A data set's picture stands beside its value column's title.
        if (c != name)
            width = std::max(width, ColLabelWidth(c));
        SetColSize(c, width);
        const auto at = static_cast<size_t>(c);
        m_oneLineWidths[at] = width;
        m_twoLineWidths[at] = width;
        // A title wider than the column's texts may take two lines when
        // the window is narrow, and so may a long text: the widest of the
        // lines decides then.
        if (twoLines && width > least) {
            const int twoLineTitle = TwoLineColLabelWidth(c);
            const int title = twoLineTitle > 0 ? twoLineTitle : std::max(labelFit, ColLabelWidth(c));
            m_twoLineWidths[at] = std::min(width, std::max({least, fit.twoLines, title}));
            m_twoLineTitles = m_twoLineTitles || m_twoLineWidths[at] < ColLabelWidth(c);
        }
    }
    EndBatch();
    if (stretchName) {
        m_stretchColumn = name;
        m_stretchMinWidth = std::min(GetColSize(name), nameFloor);
    }
    // Fitted anew, the columns decide again which rows take two lines.
    if (m_twoLineColumns) {
        m_twoLineColumns = false;
        FitRowHeights();
    }
    FlowTitles();
    StretchToWindow();
    // The host may give the grid more room now that its columns are known.
    if (wxWindow* parent = GetParent())
        parent->Layout();
}

int ParameterGrid::GetWidthForAllColumns() const {
    return GetAllColumnsWidth() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

int ParameterGrid::GetWidthForFirstValues() const {
    const int values = FindColumn(prop::kValue);
    if (values < 0)
        return 0;
    return ColumnsWidth(values + 1, m_twoLineWidths) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

ParameterGrid::ColumnFit ParameterGrid::FitWidths(int col, wxDC& dc, size_t letters, bool twoLines) {
    // The toolkit's own fit measures every cell alone, and every measure
    // costs a layout and a shaping of its own. Only the texts that can
    // decide the width are measured: each distinct text of each font once
    // (up to the letters asked for), and of the numbers, one for each
    // pattern of digits where the font gives every digit one advance. The
    // width is the one the toolkit gives.
    struct FontTexts {
        wxFont font;
        bool digitsAlike = false;
        std::unordered_set<std::wstring> texts;
        // Texts that may take two lines, measured whole and by their lines.
        std::unordered_set<std::wstring> breakable;
    };
    std::vector<FontTexts> fonts;
    for (int row = 0; row < GetNumberRows(); ++row) {
        const wxGridCellAttrPtr attr = GetCellAttrPtr(row, col);
        // Only the text renderer's width is known here.
        int rows = 1;
        int cols = 1;
        if (HasOtherRenderer(*attr, row, col) || GetCellSize(row, col, &rows, &cols) != CellSpan_None) {
            AutoSizeColumn(col, false);
            return ColumnFit{GetColSize(col), twoLines ? GetColSize(col) : 0};
        }
        const wxFont font = attr->GetFont();
        auto same = std::find_if(fonts.begin(), fonts.end(), [&](const FontTexts& f) { return f.font == font; });
        if (same == fonts.end()) {
            dc.SetFont(font);
            same = fonts.insert(fonts.end(), FontTexts{font, DigitsAlike(dc), {}, {}});
        }
        const wxString value = GetTable()->GetValue(row, col).Left(letters);
        if (twoLines && gridtextlines::MayBreak(value)) {
            same->breakable.insert(value.ToStdWstring());
            continue;
        }
        std::wstring text = value.ToStdWstring();
        if (same->digitsAlike)
            ZeroDigits(text);
        same->texts.insert(std::move(text));
    }
    int unbreakable = 0;
    int breakableWhole = 0;
    int breakableLines = 0;
    for (const FontTexts& f : fonts) {
        dc.SetFont(f.font);
        const auto extent = [&](const std::wstring& text) {
            wxCoord w = 0;
            wxCoord h = 0;
            dc.GetMultiLineTextExtent(text, &w, &h);
            return static_cast<int>(w);
        };
        for (const std::wstring& text : f.texts)
            unbreakable = std::max(unbreakable, extent(text));
        for (const std::wstring& text : f.breakable) {
            breakableWhole = std::max(breakableWhole, extent(text));
            breakableLines = std::max(breakableLines, gridtextlines::Split(dc, text).width);
        }
    }
    int widest = std::max(unbreakable, breakableWhole);
    const int widestOnTwoLines = std::max(unbreakable, breakableLines);
    ColumnFit fit;
    if (twoLines)
        fit.twoLines = widestOnTwoLines > 0 ? std::max(widestOnTwoLines + kTextAir, GetColMinimalWidth(col))
                                            : GetColMinimalWidth(col);
    wxCoord w = 0;
    wxCoord h = 0;
    dc.SetFont(GetLabelFont());
    dc.GetMultiLineTextExtent(GetColLabelValue(col), &w, &h);
    widest = std::max(widest, static_cast<int>(GetColLabelTextOrientation() == wxVERTICAL ? h : w));
    const int width = widest > 0 ? widest + kTextAir : GetDefaultColSize();
    fit.oneLine = std::max(width, GetColMinimalWidth(col));
    return fit;
}

bool ParameterGrid::HasOtherRenderer(const wxGridCellAttr& attr, int row, int col) const {
    if (!attr.HasRenderer())
        return false;
    const wxGridCellRendererPtr renderer = attr.GetRendererPtr(this, row, col);
    return !dynamic_cast<GridTwoLineTextRenderer*>(renderer.get());
}

void ParameterGrid::FlowTitles() {
    if (m_oneLineWidths.empty() || m_oneLineWidths.size() != static_cast<size_t>(GetNumberCols()) ||
        m_oneLineLabelHeight <= 0)
        return;
    bool twoLines = false;
    for (size_t c = 0; c < m_oneLineWidths.size(); ++c)
        twoLines = twoLines || m_twoLineWidths[c] < m_oneLineWidths[c];
    // The window, not the columns' current widths, decides: the name
    // column at its least width.
    twoLines = twoLines && GetClientSize().x < GetAllColumnsWidth();
    // The label row is as high as the titles' lines: narrowed to their
    // texts' second lines, the titles may still fit on one.
    const int labelHeight =
        twoLines && m_twoLineTitles ? std::max(m_oneLineLabelHeight, TwoLineColLabelHeight()) : m_oneLineLabelHeight;
    bool changed = labelHeight != GetColLabelSize();
    BeginBatch();
    if (changed)
        SetColLabelSize(labelHeight);
    for (size_t c = 0; c < m_oneLineWidths.size(); ++c) {
        const int col = static_cast<int>(c);
        const int width = twoLines ? m_twoLineWidths[c] : m_oneLineWidths[c];
        if (col == m_stretchColumn || width <= 0 || width == GetColSize(col))
            continue;
        SetColSize(col, width);
        changed = true;
    }
    const bool rowsChange = twoLines != m_twoLineColumns;
    m_twoLineColumns = twoLines;
    if (rowsChange)
        FitRowHeights();
    EndBatch();
    if (changed || rowsChange)
        ForceRefresh();
}

void ParameterGrid::WidenToTexts(int row, const std::vector<int>& cols) {
    if (m_oneLineWidths.size() != static_cast<size_t>(GetNumberCols()) ||
        m_twoLineWidths.size() != m_oneLineWidths.size())
        return;
    // Made only for a text not seen before; most values of a read were.
    std::optional<wxClientDC> dc;
    bool widened = false;
    for (int col : cols) {
        const auto at = static_cast<size_t>(col);
        if (col == m_stretchColumn || at >= m_oneLineWidths.size() || m_oneLineWidths[at] <= 0)
            continue;
        const wxString text = GetTable()->GetValue(row, col);
        const wxFont font = GetCellFont(row, col);
        std::wstring pattern = text.ToStdWstring();
        if (m_digitsAlike)
            ZeroDigits(pattern);
        pattern.push_back(static_cast<wchar_t>(font.GetNumericWeight()));
        if (at < m_textsThatFit.size() && !m_textsThatFit[at].insert(std::move(pattern)).second)
            continue;
        if (!dc)
            dc.emplace(GetGridWindow());
        dc->SetFont(font);
        wxCoord w = 0;
        wxCoord h = 0;
        dc->GetMultiLineTextExtent(text, &w, &h);
        const int whole = static_cast<int>(w) + kTextAir;
        // A column that may narrow keeps doing so, to the new text's lines.
        const bool narrows = m_twoLineWidths[at] < m_oneLineWidths[at];
        const int lines =
            narrows && gridtextlines::MayBreak(text) ? gridtextlines::Split(*dc, text).width + kTextAir : whole;
        const int one = std::max(m_oneLineWidths[at], whole);
        const int two = narrows ? std::min(one, std::max(m_twoLineWidths[at], lines)) : one;
        if (one == m_oneLineWidths[at] && two == m_twoLineWidths[at])
            continue;
        m_oneLineWidths[at] = one;
        m_twoLineWidths[at] = two;
        widened = true;
    }
    if (!widened)
        return;
    // Applied as the window's width decides; wider, other rows may need
    // their second line no more.
    const bool twoLinesBefore = m_twoLineColumns;
    FlowTitles();
    if (m_twoLineColumns && twoLinesBefore)
        FitRowHeights();
    StretchToWindow();
    if (wxWindow* parent = GetParent())
        parent->Layout();
}

void ParameterGrid::FitRowHeights(int row) {
    const int oneLine = GetDefaultRowSize();
    std::vector<int> narrowed;
    if (m_twoLineColumns)
        for (size_t c = 0; c < m_oneLineWidths.size() && c < m_twoLineWidths.size(); ++c)
            if (m_twoLineWidths[c] < m_oneLineWidths[c] && static_cast<int>(c) != m_stretchColumn)
                narrowed.push_back(static_cast<int>(c));
    wxClientDC dc(GetGridWindow());
    const int first = row < 0 ? 0 : row;
    const int end = row < 0 ? GetNumberRows() : std::min(row + 1, GetNumberRows());
    BeginBatch();
    for (int r = first; r < end; ++r) {
        int height = oneLine;
        for (int col : narrowed) {
            const wxString text = GetTable()->GetValue(r, col);
            if (!gridtextlines::MayBreak(text))
                continue;
            dc.SetFont(GetCellFont(r, col));
            if (dc.GetTextExtent(text).GetWidth() + kTextAir > GetColSize(col)) {
                height = oneLine + dc.GetCharHeight();
                break;
            }
        }
        if (GetRowSize(r) != height)
            SetRowSize(r, height);
    }
    EndBatch();
}

void ParameterGrid::StretchToWindow() {
    if (m_stretchColumn < 0 || m_stretchColumn >= GetNumberCols())
        return;
    int others = GetRowLabelSize();
    for (int c = 0; c < GetNumberCols(); ++c)
        if (c != m_stretchColumn)
            others += GetColSize(c);
    const int width = std::max(m_stretchMinWidth, GetClientSize().x - others);
    if (width != GetColSize(m_stretchColumn)) {
        SetColSize(m_stretchColumn, width);
        ForceRefresh();
    }
}

int ParameterGrid::GetAllColumnsWidth() const { return ColumnsWidth(GetNumberCols(), m_oneLineWidths); }

int ParameterGrid::ColumnsWidth(int count, const std::vector<int>& fitted) const {
    int width = GetRowLabelSize();
    for (int c = 0; c < count; ++c) {
        const auto at = static_cast<size_t>(c);
        if (c == m_stretchColumn)
            width += std::min(m_stretchMinWidth, GetColSize(c));
        else if (at < fitted.size() && fitted[at] > 0)
            width += fitted[at];
        else
            width += GetColSize(c);
    }
    return width;
}

void ParameterGrid::OnSize(wxSizeEvent& event) {
    event.Skip();
    FlowTitles();
    StretchToWindow();
}

void ParameterGrid::OnColumnSized(wxGridSizeEvent& event) {
    event.Skip();
    // The user's width stays as he left it, and is stored.
    m_stretchColumn = -1;
    m_oneLineWidths.clear();
    m_twoLineWidths.clear();
    const int column = event.GetRowOrCol();
    if (column >= 0 && static_cast<size_t>(column) < m_chosenWidths.size())
        m_chosenWidths[static_cast<size_t>(column)] = true;
}

void ParameterGrid::SetColumnAttributes(int column, wxGridCellEditor* editor, bool readOnly,
                                        int horizontalAlignment) {
    auto* attr = new wxGridCellAttr;
    if (editor)
        attr->SetEditor(editor);
    attr->SetReadOnly(readOnly);
    if (readOnly)
        attr->SetBackgroundColour(GetReadOnlyCellColour());
    attr->SetAlignment(horizontalAlignment, wxALIGN_CENTRE_VERTICAL);
    SetColAttr(column, attr);
}

void ParameterGrid::AddIndexColumn() {
    AddColumn(gridtext::ColIndex.GetText(), prop::kIndex, wxALIGN_RIGHT, false, PropertyMap(), nullptr, false);
}

void ParameterGrid::AddNumberColumn() {
    AddColumn(gridtext::ColNumber.GetText(), prop::kKestroId, wxALIGN_LEFT, false, PropertyMap(), nullptr, false);
}

void ParameterGrid::AddGroupChoiceColumn(bool editable) {
    AddColumn(gridtext::ColGroup.GetText(), prop::kGroup, wxALIGN_LEFT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpGroup)}}),
              new mvx::GridCellChoicePopupEditor(Gateway()), false);
}

void ParameterGrid::AddGroupColumn(bool editable) {
    AddColumn(gridtext::ColGroup.GetText(), prop::kGroup, wxALIGN_RIGHT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpGroup)},
                     {prop::kLimitHi, mv::Value(int32_t(31))},
                     {prop::kLimitLo, mv::Value(int32_t(0))}}),
              new mvx::GridCellLongPopupEditor(Gateway()), false);
}

void ParameterGrid::AddGroupIndexColumn(bool editable) {
    AddColumn(gridtext::ColGroupIndex.GetText(), prop::kGroupIndex, wxALIGN_RIGHT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpGroupIndex)},
                     {prop::kLimitHi, mv::Value(int32_t(255))},
                     {prop::kLimitLo, mv::Value(int32_t(0))}}),
              new mvx::GridCellLongPopupEditor(Gateway()), false);
}

void ParameterGrid::AddReadLevelColumn(bool editable) {
    AddColumn(gridtext::ColReadLevel.GetText(), prop::kPwlRd, wxALIGN_LEFT, editable,
              Props({{prop::kValueTable, mv::Value(AccessLevelTable())},
                     {L"value_table_generate_template", mv::Value(kNumberedTemplate)},
                     {prop::kHelpText, Help(gridtext::HelpReadLevel)}}),
              new mvx::GridCellChoicePopupEditor(Gateway()), false);
}

void ParameterGrid::AddWriteLevelColumn(bool editable) {
    AddColumn(gridtext::ColWriteLevel.GetText(), prop::kPwlWr, wxALIGN_LEFT, editable,
              Props({{prop::kValueTable, mv::Value(AccessLevelTable())},
                     {L"value_table_generate_template", mv::Value(kNumberedTemplate)},
                     {prop::kHelpText, Help(gridtext::HelpWriteLevel)}}),
              new mvx::GridCellChoicePopupEditor(Gateway()), false);
}

void ParameterGrid::AddControllerColumn(bool editable) {
    AddColumn(gridtext::ColController.GetText(), prop::kUcsel, wxALIGN_LEFT, editable,
              Props({{prop::kValueTable, mv::Value(TableOf({&gridtext::Controller0, &gridtext::Controller1}))},
                     {L"value_table_generate_template", mv::Value(kNumberedTemplate)},
                     {prop::kHelpText, Help(gridtext::HelpController)}}),
              new mvx::GridCellChoicePopupEditor(Gateway()), false);
}

void ParameterGrid::AddAcceptanceColumn(bool editable) {
    const wchar_t* pattern = IsAdminMode() ? kNumberedTemplate : kTextOnlyTemplate;
    AddColumn(gridtext::ColAcceptance.GetText(), prop::kStatus, wxALIGN_LEFT, editable,
              Props({{prop::kValueTable, mv::Value(TableOf({&gridtext::Acceptance0, &gridtext::Acceptance1,
                                                            &gridtext::Acceptance2}))},
                     {L"value_table_generate_template", mv::Value(pattern)},
                     {prop::kHelpText, Help(gridtext::HelpAcceptance)}}),
              new mvx::GridCellChoicePopupEditor(Gateway()), false);
}

void ParameterGrid::AddNameColumn() {
    AddColumn(gridtext::ColName.GetText(), prop::kLabel, wxALIGN_LEFT, false, PropertyMap(), nullptr, true);
}

void ParameterGrid::AddGermanNameColumn(bool editable) {
    AddColumn(gridtext::ColNameGerman.GetText(), prop::kDefName, wxALIGN_LEFT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpNameGerman)}, {prop::kLimitHi, mv::Value(kNameLength)}}),
              new mvx::GridCellStringPopupEditor(Gateway()), true);
}

void ParameterGrid::AddEnglishNameColumn(bool editable) {
    AddColumn(gridtext::ColNameEnglish.GetText(), prop::kUsrName, wxALIGN_LEFT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpNameEnglish)}, {prop::kLimitHi, mv::Value(kNameLength)}}),
              new mvx::GridCellStringPopupEditor(Gateway()), true);
}

void ParameterGrid::AddUnitColumn(bool editable) {
    AddColumn(gridtext::ColUnit.GetText(), prop::kUnit, wxALIGN_LEFT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpUnit)}, {prop::kLimitHi, mv::Value(kUnitLength)}}),
              new mvx::GridCellStringPopupEditor(Gateway()), false);
}

void ParameterGrid::AddMinValueColumn(bool editable) {
    AddColumn(gridtext::ColMinValue.GetText(), prop::kLimitLo, wxALIGN_LEFT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpMinValue)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddMaxValueColumn(bool editable) {
    AddColumn(gridtext::ColMaxValue.GetText(), prop::kLimitHi, wxALIGN_LEFT, editable,
              Props({{prop::kHelpText, Help(gridtext::HelpMaxValue)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddValue2Column(bool editable) {
    AddColumn(gridtext::ColValue2.GetText(), prop::kValue2, wxALIGN_LEFT, editable,
              Props({{L"value_table_generate_template", mv::Value(kNumberedTemplate)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddCompare2Column() {
    AddColumn(gridtext::ColCompare2.GetText(), prop::kCompareValue2, wxALIGN_LEFT, false,
              Props({{L"value_table_generate_template", mv::Value(kNumberedTemplate)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddValueColumn(bool editable) {
    const bool one = (m_document && m_document->IsDataSetSelectEnabled()) || IsAdminMode();
    AddColumn(one ? gridtext::ColValue1.GetText() : gridtext::ColValue.GetText(), prop::kValue, wxALIGN_LEFT,
              editable, Props({{L"value_table_generate_template", mv::Value(kNumberedTemplate)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddCompare1Column() {
    AddColumn(gridtext::ColCompare1.GetText(), prop::kCompareValue, wxALIGN_LEFT, false,
              Props({{L"value_table_generate_template", mv::Value(kNumberedTemplate)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddScalingFactorColumn() {
    AddColumn(gridtext::ColScalingFactor.GetText(), L"scalingfactor", wxALIGN_LEFT, false,
              Props({{prop::kHelpText, Help(gridtext::HelpScalingFactor)}}),
              new mvx::GridCellDoublePopupEditor(Gateway()), false);
}

void ParameterGrid::AddMMIMinColumn(bool editable) {
    AddColumn(gridtext::ColMinValue.GetText(), prop::kMmiLimitLo, wxALIGN_LEFT, editable, PropertyMap(),
              new mvx::GridCellLongPopupEditor(Gateway()), false);
}

void ParameterGrid::AddMMIMaxColumn(bool editable) {
    AddColumn(gridtext::ColMaxValue.GetText(), prop::kMmiLimitHi, wxALIGN_LEFT, editable, PropertyMap(),
              new mvx::GridCellLongPopupEditor(Gateway()), false);
}

void ParameterGrid::AddMMIDefaultColumn(bool editable) {
    AddColumn(gridtext::ColDefault.GetText(), prop::kMmiValueDef, wxALIGN_LEFT, editable, PropertyMap(),
              new mvx::GridCellLongPopupEditor(Gateway()), false);
}

void ParameterGrid::AddMMIValueColumn(bool editable) {
    AddColumn(gridtext::ColValue.GetText(), prop::kMmiValue, wxALIGN_LEFT, editable, PropertyMap(),
              new mvx::GridCellLongPopupEditor(Gateway()), false);
}

// Applied once per row when the rows are filled.
void ParameterGrid::ApplyCellRules(int row, uint32_t id) {
    static const PropertyKey kNoDataSet(prop::kNoDataSet);
    const PropertyMap* parameter = PropertiesOf(id);
    const bool noDataSet = parameter && parameter->GetBool(kNoDataSet, false);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const int col = static_cast<int>(c);
        const wxString& key = m_columns[c].key;
        if ((key == prop::kValue2 || key == prop::kCompareValue2) && noDataSet) {
            SetReadOnly(row, col, true);
            SetCellBackgroundColour(row, col, GetReadOnlyCellColour());
            continue;
        }
        if (key == prop::kValue || key == prop::kValue2) {
            if (!m_document->CanWriteParameter(id)) {
                SetReadOnly(row, col, true);
                SetCellBackgroundColour(row, col, GetReadOnlyCellColour());
            }
            if (m_document->HasProperty(id, prop::kValueTable))
                SetCellEditor(row, col, new mvx::GridCellChoicePopupEditor(Gateway()));
        } else if ((key == prop::kDefName || key == prop::kUsrName || key == prop::kLimitLo ||
                    key == prop::kLimitHi) &&
                   SPF::HasWritableTexts(id) && m_document->GetWorkingAccessLevel() >= 3) {
            SetReadOnly(row, col, false);
            SetCellBackgroundColour(row, col, GetEditableCellColour());
        }
    }
    ClearAttrCache();
}

namespace {

// The tables of one list are few and the same in many rows: each text is
// parsed once, and each entry's text in each pattern made once (a list of
// thousands shows a handful of them). Only the GUI thread formats cells.
struct ParsedValueTable {
    mv::ValueTable table;
    std::unordered_map<std::wstring, std::unordered_map<int32_t, wxString>> entryTexts;  // by pattern
};

ParsedValueTable& ParsedTable(const wxString& text) {
    static std::unordered_map<std::wstring, ParsedValueTable> tables;
    constexpr size_t kMaxTables = 512;
    const std::wstring key = text.ToStdWstring();
    auto found = tables.find(key);
    if (found != tables.end())
        return found->second;
    if (tables.size() >= kMaxTables)
        tables.clear();
    return tables.emplace(key, ParsedValueTable{mv::ValueTable(text), {}}).first->second;
}

}  // namespace

wxString FormatCellText(const PropertyMap& props, bool withoutUnit) {
    if (props.Has(prop::kValueTable) && props.Has(prop::kValue)) {
        ParsedValueTable& parsed = ParsedTable(props.GetString(prop::kValueTable));
        const mv::ValueTable& table = parsed.table;
        const int32_t v = props.GetLong(prop::kValue, 0);
        const wxString pattern = props.GetString(L"value_table_generate_template");
        if (table.Contains(v)) {
            std::unordered_map<int32_t, wxString>& texts = parsed.entryTexts[pattern.ToStdWstring()];
            const auto known = texts.find(v);
            return known != texts.end() ? known->second : texts.emplace(v, table.GetEntryText(v, pattern)).first->second;
        }
        mv::ValueTable extended(table);
        extended.SetEntry(v, wxString());
        return extended.GetEntryText(v, pattern);
    }
    if (props.HasType(prop::kValue, mv::TypeDouble) || props.HasType(prop::kValue, mv::TypeLong) ||
        props.HasType(prop::kValue, mv::TypeULong)) {
        return mvx::FormatValueWithUnit(withoutUnit ? wxString() : props.GetString(prop::kUnit),
                                        props.GetLong(prop::kPrec, -1), -1, withoutUnit ? wxString() : L" ",
                                        L" ", wxString(), props.GetDouble(prop::kValue, 0.0));
    }
    return props.GetValueAsString(prop::kValue);
}

// --- gateway

mvx::GridGateway* ParameterGridGateway::Clone() const { return new ParameterGridGateway(*this); }

bool ParameterGridGateway::GetCellProperties(int row, int col, wxGrid* grid, PropertyMap& properties,
                                             PropertyMap::SetMode) const {
    auto* parameterGrid = wxDynamicCast(grid, ParameterGrid);
    return parameterGrid && parameterGrid->GetCellProperties(row, col, properties);
}

bool ParameterGridGateway::SetCellValue(int row, int col, wxGrid* grid, const mv::Value& value) const {
    auto* parameterGrid = wxDynamicCast(grid, ParameterGrid);
    return parameterGrid && parameterGrid->CommitCellValue(row, col, value);
}

ParameterGridGateway* ParameterGridGateway::Get() {
    static ParameterGridGateway gateway;
    return &gateway;
}
