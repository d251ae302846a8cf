/*
 * Opens a CSV template, walks its records and gathers row errors so that one box can list them at
 * the end. A caller runs Open first, which consumes the header, then loops over Next and finally
 * calls ShowErrors. The reader's line counter and error list are shared by the reporting methods,
 * so an error carries the line of the record read last.
 */
#include "documents/templatefile.h"

#include "core/stringtools.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "texts/apptexts.h"

#include <wx/convauto.h>
#include <wx/filename.h>

#include <limits>

namespace templatefile {

bool Open(wxWindow* parent, const wxString& path, mvx::CsvTextFile& csv) {
    if (!wxFileName::FileExists(path)) {
        mvx::ShowError(parent, mvx::libtext::LangErrorFileNotFound.GetText(path));
        return false;
    }
    if (!csv.Open(path, wxConvAuto())) {
        mvx::ShowError(parent, apptext::ErrorE1003.GetText(path));
        return false;
    }
    wxArrayString header;
    // An empty file has no header to skip and still opens successfully; Next then returns false at
    // once.
    if (!csv.Eof())
        csv.ReadRecord(header);
    return true;
}

bool RecordReader::Next(wxArrayString& fields, size_t minFields) {
    while (!m_csv.Eof()) {
        ++m_line;
        if (!m_csv.ReadRecord(fields)) {
            TooFewFields();
            continue;
        }
        if (fields.empty())
            continue;
        if (fields.size() < minFields) {
            TooFewFields();
            continue;
        }
        return true;
    }
    return false;
}

bool RecordReader::Index(const wxArrayString& fields, size_t field, uint16_t& index) {
    bool bad = field < 1 || field > fields.size();
    if (!bad)
        index = mv::ParseUInt16(fields[field - 1], &bad);
    if (bad)
        BadFormat();
    return !bad;
}

void RecordReader::TooFewFields() { Report(mvx::libtext::LangErrorFields.GetText(LineText())); }

void RecordReader::BadFormat() { Report(mvx::libtext::LangErrorFileFormat.GetText(LineText())); }

void RecordReader::ShowErrors(wxWindow* parent, const wxString& path) const {
    if (!m_errors.empty())
        mvx::ShowError(parent, mvx::libtext::LangErrorFile.GetText(path), &m_errors);
}

bool ParseNonNegative(const wxString& text, int32_t& value) {
    long number = 0;
    // Where long has 64 bits, ToLong accepts 2147483648, so the upper bound is tested before the
    // cast.
    if (!text.ToLong(&number, 10) || number < 0 || number > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

}  // namespace templatefile
