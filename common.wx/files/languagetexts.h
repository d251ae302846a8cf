#pragma once

// The text tables: CSV files in the resources folder with one column per
// language ("Text Type", "Domain", "Key", then "name|code" per language).
// The main table "*.text.csv", the custom table "*.customtext.csv" (which
// overrides and adds texts) and the brand table "*.brand.csv" (which alone
// supplies the domain "Brand") are loaded into the translations of the
// registered texts. Errors are shown through the message services.
//
// A language entry is "name|code|column|file"; the built-in entry
// "English (United States)|en_US|-|-" stands for the default texts.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxConfigBase;
class wxWindow;

namespace mvx {

extern const wxString kMainTextTable;    // "text.csv"
extern const wxString kCustomTextTable;  // "customtext.csv"
extern const wxString kBrandTextTable;   // "brand.csv"
extern const wxString kBuiltInLanguageEntry;

// The program's folder with "resources" appended, no trailing separator.
wxString GetResourcesDir();
wxString GetResourcePath(const wxString& fileName);
// Points the resources folder elsewhere (tests); empty restores the default.
void SetResourcesDirOverride(const wxString& dir);

wxArrayString GetLanguageList(const wxString& tableName);
// Exact code, then the id's primary language as code, then by primary
// language; letter case ignored. The result has name and code in lower
// case (the file part keeps its case, for case-sensitive file systems).
wxString FindLanguage(const wxString& languageId, const wxString& tableName, bool quiet);
wxString GetLanguageEntryFile(const wxString& entry);
// The code of an entry: its part between the first and the second "|".
wxString GetLanguageEntryCode(const wxString& entry);

void ClearTranslations();
void ClearBrandTranslations();
bool LoadTextFile(const wxString& entry, wxWindow* parent, bool create);
void CheckTexts(const wxString& entry, wxWindow* parent);
void CheckBrandTexts(const wxString& entry, wxWindow* parent);
bool LoadLanguageTexts(const wxString& languageId, wxWindow* parent);
void LoadDefaultBrandTexts();
bool InitLanguage(wxWindow* parent);

// While one lives, the resources folder is listed once and every table
// file read once, however often the tables are looked up and loaded: the
// start looks up three tables and loads the brand table twice (in the
// start language, then in the chosen one). Changes on disk meanwhile are
// not seen. One object keeps the reads; one made while another lives
// changes nothing.
class TableFileReads {
public:
    TableFileReads();
    ~TableFileReads();
    TableFileReads(const TableFileReads&) = delete;
    TableFileReads& operator=(const TableFileReads&) = delete;

private:
    bool m_keeping = false;
};

wxString ReadLanguageId();
void SaveLanguageId(const wxString& languageId);
wxString GetLanguageCode();
wxString GetLanguageName();

namespace detail {
// The application's configuration, the toolkit's default one created when
// there is none yet (in the XDG layout); null when none can be had.
wxConfigBase* TakeConfig();
}  // namespace detail

}  // namespace mvx
