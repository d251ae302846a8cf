#pragma once

// What the template readers share: opening a CSV template file with the
// file errors every reader reports, walking its records with the line
// numbers and row errors of the messages, and the one box that lists a
// file's bad rows after the file.

#include "files/csvfile.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

class wxWindow;

namespace templatefile {

// A missing file (E10102) and an unreadable one (E1003) are shown over the
// parent; the header record is skipped.
bool Open(wxWindow* parent, const wxString& path, mvx::CsvTextFile& csv);

// The records after the header. The line of a record counts the header
// as line 1, as the messages give it.
class RecordReader {
public:
    explicit RecordReader(mvx::CsvTextFile& csv) : m_csv(csv) {}

    // The next record that has fields; one with fewer than `minFields` is
    // reported as too short and passed over. False after the last record.
    bool Next(wxArrayString& fields, size_t minFields);
    // Field `field` (counted from 1) as a 16-bit index, decimal or
    // hexadecimal; a bad one is reported.
    bool Index(const wxArrayString& fields, size_t field, uint16_t& index);

    size_t Line() const { return m_line; }
    wxString LineText() const { return wxString::Format(L"%zu", m_line); }
    void TooFewFields();  // E10103
    void BadFormat();     // E10106
    void Report(const wxString& error) { m_errors.Add(error); }
    wxArrayString& Errors() { return m_errors; }
    // The box "Errors in file" with every reported row; nothing without any.
    void ShowErrors(wxWindow* parent, const wxString& path) const;

private:
    mvx::CsvTextFile& m_csv;
    size_t m_line = 1;
    wxArrayString m_errors;
};

// A whole decimal number that is not negative; false for anything else.
bool ParseNonNegative(const wxString& text, int32_t& value);

}  // namespace templatefile
