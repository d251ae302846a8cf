#pragma once

// Choosing the language of the main text table, and writing every
// registered text into a new tab-separated table from which translators
// start a new language.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>

class wxWindow;

namespace mvx {

class CsvFile;

// Shows the list of languages; stores the chosen code as the language id.
// True when it differs from the stored one. The texts are not reloaded here.
// `confirmed` (may be null) tells whether the user chose a language at all,
// the stored one included.
bool SelectLanguage(wxWindow* parent, bool* confirmed = nullptr);

// Appends the rows of four fields or more of a table file to the template
// table; true when the file was opened (format errors are shown).
bool ReadTextTable(const wxString& fileName, wxWindow* parent);
// Writes "<program>.text.csv" into the working directory, never over an
// existing file; the template (may be empty) supplies header and rows.
void ExportTextTable(const wxString& templateFileName, wxWindow* parent);
// One record for the text at that index of the list of all texts.
void ExportTextTableRow(size_t index, CsvFile& file);

// The template table: row 0 its header, then text rows.
size_t GetTemplateRowCount();
const wxArrayString& GetTemplateRow(size_t index);
void AddTemplateRow(const wxArrayString& row);

}  // namespace mvx
