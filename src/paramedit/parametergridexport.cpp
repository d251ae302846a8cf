// The grid's table as a CSV file: the titles, one record per row with the
// cell texts, and the unit of each numeric column in a field of its own.

#include "paramedit/parametergrid.h"

#include "files/filedialogwildcard.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/mvxcsvstring.h"
#include "gui/windowhelpers.h"
#include "paramedit/parametergridtexts.h"
#include "platform/textencoding.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {

mvx::ResText ExcelCsvFiles(L"ParameterGrid", L"excel csv files", L"Excel CSV (Tab separated) files");
mvx::ResText CsvTextFiles(L"ParameterGrid", L"csv text files", L"CSV text files");
mvx::ResText TextFiles(L"ParameterGrid", L"text files", L"Text files");
mvx::ResText ColUnitTitle(L"ParameterGrid", L"col label unit", L"Unit");

// The first file type separates by tabs, the others by commas.
wxString SeparatorOf(int type) { return type == 0 ? wxString(L"\t") : wxString(L","); }

// Collects the whole table as one text. A separator is written before each field except the first
// of a record, so no record ends in a stray one: fields a and b with a comma separator give a,b
// and the line end, whatever the number of fields.
class RecordWriter {
public:
    RecordWriter(const wxString& separator) : m_separator(separator), m_quote(mvx::DefaultCsvQuote()) {}
    void Field(const wxString& text) {
        if (!m_recordStart)
            m_text += m_separator;
        m_recordStart = false;
        // Escaping comes first, on the bare text; the quoting then sees the separator and may
        // enclose the result.
        m_text += mvx::CsvString::QuoteField(m_separator, m_quote, mvx::CsvString::EscapeField(text, m_quote));
    }
    // Ends the line and sets the flag again, without which the next record would begin with a
    // separator.
    void EndRecord() {
        m_text += L"\r\n";
        m_recordStart = true;
    }
    const wxString& Text() const { return m_text; }

private:
    wxString m_separator;
    wxString m_quote;
    wxString m_text;
    bool m_recordStart = true;
};

}  // namespace

// Builds titles and rows in the same column order. A unit gets its field directly after the value
// it belongs to, in the title record as well as in the rows, so both tests for a unit have to
// agree for the fields to line up.
std::string ParameterGrid::BuildCsvBytes(const wxString& separator) const {
    RecordWriter writer(separator);
    for (const ColumnInfo& info : m_columns) {
        writer.Field(GetColLabelValue(info.column));
        if (ColumnHasUnit(info))
            writer.Field(ColUnitTitle.GetText());
    }
    writer.EndRecord();
    PropertyMap props;
    const int rows = GetNumberRows();
    const int cols = GetNumberCols();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // One map serves all the cells, so it is emptied first; otherwise a unit left by the
            // previous cell could show up in this one.
            props.Clear();
            GetCellProperties(r, c, props);
            writer.Field(FormatCellText(props, true));
            if (CellHasUnit(r, c))
                writer.Field(props.GetString(L"unit"));
        }
        writer.EndRecord();
    }
    return textenc::ToUtf16LE(writer.Text(), true);
}

// Written beside the target and renamed over it: a failed export leaves
// the file of the last one as it was.
bool ParameterGrid::WriteCsvFile(const wxString& fileName, const wxString& separator) const {
    const std::string bytes = BuildCsvBytes(separator);
    return mvx::WriteFileAtomically(fileName, {std::string_view(bytes)}) == mvx::ReplaceFileError::None;
}

void ParameterGrid::OnExportCommand(wxCommandEvent&) { OnExportCsv(); }

void ParameterGrid::OnExportCsv() {
    FileDialogWildcard filter;
    // The order matters: the index chosen in the dialog is passed on as the type, and SeparatorOf
    // takes 0, this first entry, for tabs.
    filter.Add(ExcelCsvFiles.GetText(), L"csv", 0);
    filter.Add(CsvTextFiles.GetText(), L"csv", 0);
    filter.Add(TextFiles.GetText(), L"txt", 0);
    wxString folder;
    int32_t type = 0;
    mvx::ReadWindowSetting(this, L"ExportPath", &folder);
    mvx::ReadWindowSetting(this, L"ExportFilter", &type);
    // A stored index that no longer fits the list, such as 3 with three entries, falls back to the
    // first.
    if (type < 0 || type >= static_cast<int32_t>(filter.GetFilterCount()))
        type = 0;
    wxFileDialog dialog(this, gridtext::ExportCsvFile.GetText(), folder, wxString(), filter.GetText(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, L"filedlg");
    dialog.SetFilterIndex(type);
    if (dialog.ShowModal() != wxID_OK)
        return;
    ExportCsvTo(dialog.GetPath(), dialog.GetFilterIndex());
}

// Writes the file without a dialog and reports success to the caller; a failure is also shown to
// the user.
bool ParameterGrid::ExportCsvTo(const wxString& path, int type) {
    if (!WriteCsvFile(path, SeparatorOf(type))) {
        mvx::ShowError(this, mvx::libtext::ErrorFileCreate.GetText(path));
        return false;
    }
    // Remembered only for an export that worked.
    wxFileName name(path);
    // Makes a relative path absolute, so that the remembered folder doesn't depend on the current
    // directory.
    name.MakeAbsolute();
    mvx::WriteWindowSetting(this, L"ExportPath", name.GetPath());
    mvx::WriteWindowSetting(this, L"ExportFilter", static_cast<int32_t>(type));
    return true;
}
