/*
 * Finds the text tables in the resources folder, picks the column for a language and puts its
 * texts into the registered ResText objects. GetLanguageList turns the header of each table into
 * entries of the form "name|code|column|path", FindLanguage chooses one for a language id, and
 * LoadTextFile reads that column. LoadLanguageTexts runs this for the main, custom and brand
 * tables in turn, clearing old translations first and checking for gaps last. The language in use,
 * the folder override and the kept file reads are shared by these functions as globals.
 */
#include "files/languagetexts.h"

#include "files/csvfile.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "files/restext.h"
#include "platform/textencoding.h"

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/uilocale.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mvx {

// These are name endings, matched with a dot before them: "de.text.csv" is a main table, while
// "de.customtext.csv" is not, because it does not end in ".text.csv".
const wxString kMainTextTable = "text.csv";
const wxString kCustomTextTable = "customtext.csv";
const wxString kBrandTextTable = "brand.csv";
// The "-" in place of a path tells LoadTextFile that there is no file to read; it tests for this
// before it looks at the column.
const wxString kBuiltInLanguageEntry = "English (United States)|en_US|-|-";

namespace {

const wxString kBrandDomain = "Brand";
// An even number, so a full buffer holds 4096 whole UTF-16 code units.
constexpr size_t kHeaderBytes = 8192;

wxString g_resourcesOverride;
wxString g_languageCode = "en_US";
wxString g_languageName = "English (United States)";

// Drops one part per step: for index 1, "Deutsch|de_DE|3|/r/a.csv" loses "Deutsch|" and the result
// is "de_DE". An entry with too few bars gives an empty string.
wxString EntryPart(const wxString& entry, size_t index) {
    wxString rest = entry;
    for (size_t i = 0; i < index; ++i) {
        const size_t bar = rest.find('|');
        if (bar == wxString::npos)
            return wxString();
        rest = rest.substr(bar + 1);
    }
    return rest.BeforeFirst('|');
}

wxString LineText(size_t line) { return wxString::Format("%lu", static_cast<unsigned long>(line)); }

// What a TableFileReads keeps while it lives: the listing of one folder
// and the bytes of every table file read.
struct KeptReads {
    // Tells a folder that was listed and found empty from one not listed yet.
    bool listed = false;
    wxString dirName;
    std::vector<wxString> entries;
    std::map<wxString, std::string> files;
};
// Null while no TableFileReads lives; the readers below then go to the disk each time.
KeptReads* g_kept = nullptr;

// The names in the folder, files and folders alike; false when it cannot
// be listed.
bool ListFolder(const wxString& dirName, std::vector<wxString>& entries) {
    entries.clear();
    if (g_kept && g_kept->listed && g_kept->dirName == dirName) {
        entries = g_kept->entries;
        return true;
    }
    wxLogNull quiet;
    if (!wxDir::Exists(dirName))
        return false;
    wxDir dir(dirName);
    if (!dir.IsOpened())
        return false;
    wxString name;
    // Listing files alone would have every entry of the folder looked up
    // to tell files from folders; the caller looks up the names it wants.
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS); more; more = dir.GetNext(&name))
        entries.push_back(name);
    // Only a successful listing is kept, so a folder that could not be opened is tried again.
    // Listing another folder replaces the one kept.
    if (g_kept) {
        g_kept->listed = true;
        g_kept->dirName = dirName;
        g_kept->entries = entries;
    }
    return true;
}

// The whole file, read once while reads are kept.
bool ReadTableBytes(const wxString& path, std::string& bytes) {
    if (g_kept) {
        // Kept bytes are used without looking at the file again, so a change on disk shows only
        // after the TableFileReads has gone.
        const auto known = g_kept->files.find(path);
        if (known != g_kept->files.end()) {
            bytes = known->second;
            return true;
        }
    }
    if (!wxFileName::FileExists(path) || !ReadFileBytes(path, bytes))
        return false;
    if (g_kept)
        g_kept->files.emplace(path, bytes);
    return true;
}

wxString PrimaryPart(const wxString& code) { return code.BeforeFirst('_'); }

// The header line of a table file as the language list reads it: at most
// 8192 bytes taken as UTF-16LE code units, cut at the first line feed.
bool ReadHeaderLine(const wxString& path, wxString& line) {
    // Keeps the toolkit's log quiet: a table that cannot be read is merely left out of the
    // language list.
    wxLogNull quiet;
    char buf[kHeaderBytes] = {};
    size_t n = 0;
    if (g_kept) {
        // The table is loaded next: read whole now, it is read once.
        std::string bytes;
        if (!ReadTableBytes(path, bytes))
            return false;
        // Limited to the buffer size, so that the kept bytes give the same header as the direct
        // read below.
        n = std::min(bytes.size(), sizeof buf);
        std::copy_n(bytes.data(), n, buf);
    } else {
        wxFile file;
        if (!file.Open(path, wxFile::read))
            return false;
        const ssize_t read = file.Read(buf, sizeof buf);
        if (read < 0)
            return false;
        n = static_cast<size_t>(read);
    }
    // Clearing the lowest bit drops half a code unit at the end: 8191 bytes read are taken as
    // 8190.
    line = textenc::FromUtf16LE(buf, n & ~size_t(1));
    const size_t nul = line.find(wxUniChar(0));
    if (nul != wxString::npos)
        line.Truncate(nul);
    const size_t lf = line.find('\n');
    if (lf != wxString::npos)
        line.Truncate(lf);
    return true;
}

// Files of the resources folder whose name ends in "." and the table name.
// Names are matched without regard to letter case, as on the system the
// tables come from, and taken in name order so that the list is the same
// on every file system.
std::vector<wxString> TableFiles(const wxString& tableName) {
    std::vector<wxString> names;
    const wxString dirName = GetResourcesDir();
    std::vector<wxString> entries;
    if (!ListFolder(dirName, entries))
        return names;
    wxLogNull quiet;
    // The length test below refuses a file named just ".text.csv". The folder test comes last
    // because it has to ask the file system, which is then done only for names with the right
    // ending.
    const wxString suffix = ("." + tableName).Lower();
    for (const wxString& name : entries)
        if (name.length() > suffix.length() && name.Lower().EndsWith(suffix) &&
            !wxDir::Exists(wxFileName(dirName, name).GetFullPath()))
            names.push_back(name);
    // Names that differ only in letter case are told apart by the exact comparison, which keeps
    // their order fixed. The order matters because FindLanguage takes the first entry that fits.
    std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
        const int c = a.CmpNoCase(b);
        return c != 0 ? c < 0 : a < b;
    });
    for (wxString& n : names)
        n = wxFileName(dirName, n).GetFullPath();
    return names;
}

void ShowCollected(wxWindow* parent, const wxString& file, const wxArrayString& errors) {
    if (!errors.empty())
        ShowError(parent, libtext::LangErrorFile.GetText(file), &errors, kErrorBoxStyle);
}

bool IsBrand(const ResText* text) { return text->GetDomain() == kBrandDomain; }

ResText* FindRegistered(const wxString& type, const wxString& domain, const wxString& key) {
    const std::vector<ResText*>* all = ResText::GetRegistry();
    if (!all)
        return nullptr;
    for (ResText* t : *all)
        if (t->GetKey() == key && t->GetDomain() == domain && t->GetTypeName() == type)
            return t;
    return nullptr;
}

// The registry must exist; both callers test for it first. A text whose default is empty is not
// reported, as there is nothing to translate.
void CollectMissing(bool brand, wxArrayString& errors) {
    for (const ResText* t : *ResText::GetRegistry())
        if (IsBrand(t) == brand && t->GetTranslation().empty() && !t->GetDefaultText().empty())
            errors.Add(libtext::LangErrorMissingEntry.GetText(t->GetTypeName(), t->GetDomain(), t->GetKey()));
}

wxString SystemLocaleName() {
    wxString name;
    if (const wxLocale* locale = wxGetLocale())
        name = locale->GetCanonicalName();
    else
        name = wxUILocale::GetCurrent().GetName();
    // Reduces the name to language and region: "de-DE.UTF-8" becomes "de_DE", as does
    // "de_DE@euro". "C" and "POSIX" name no language and give an empty string.
    name = name.BeforeFirst('.').BeforeFirst('@');
    name.Replace("-", "_");
    return name == "C" || name == "POSIX" ? wxString() : name;
}

}  // namespace

namespace detail {
wxConfigBase* TakeConfig() {
    if (wxConfigBase* config = wxConfigBase::Get(false))
        return config;
    // The file layout decides where a new configuration file is placed, so it has to be set before
    // Get(true) creates the object. A configuration that the program has already set up is
    // returned untouched above.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return wxConfigBase::Get(true);
}
}  // namespace detail

wxString GetResourcesDir() {
    if (!g_resourcesOverride.empty())
        return g_resourcesOverride;
    // For "/opt/app/kestro" this gives "/opt/app/resources": GetPath leaves out the program's name
    // and adds no separator at the end.
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    exe.AppendDir("resources");
    return exe.GetPath(wxPATH_GET_VOLUME);
}

wxString GetResourcePath(const wxString& fileName) { return wxFileName(GetResourcesDir(), fileName).GetFullPath(); }

void SetResourcesDirOverride(const wxString& dir) {
    g_resourcesOverride = dir;
    // "/data/res//" becomes "/data/res"; the length test keeps a lone "/" intact. An empty folder
    // name brings back the default folder.
    while (g_resourcesOverride.length() > 1 && g_resourcesOverride.Last() == wxFileName::GetPathSeparator())
        g_resourcesOverride.RemoveLast();
}

wxArrayString GetLanguageList(const wxString& tableName) {
    wxArrayString list;
    for (const wxString& path : TableFiles(tableName)) {
        wxString line;
        if (!ReadHeaderLine(path, line))
            continue;
        const CsvString header(line, wxString(), DefaultCsvQuote());
        const wxArrayString& fields = header.GetFields();
        // Columns 0 to 2 hold type, domain and key, so languages start at 3. A heading
        // "Deutsch|de_DE" in column 3 yields "Deutsch|de_DE|3|" followed by the path; a heading
        // without a bar has no code and is passed over.
        for (size_t i = 3; i < fields.size(); ++i)
            if (!fields[i].empty() && fields[i].Contains("|"))
                list.Add(wxString::Format("%s|%u|%s", fields[i], unsigned(i), path));
    }
    // Any English counts, so a table with "en_GB" is enough to keep the built-in entry out of the
    // list.
    const bool hasEnglish = std::any_of(list.begin(), list.end(), [](const wxString& e) {
        return PrimaryPart(GetLanguageEntryCode(e)) == "en";
    });
    if (!hasEnglish)
        list.Add(kBuiltInLanguageEntry);
    return list;
}

wxString GetLanguageEntryCode(const wxString& entry) { return EntryPart(entry, 1); }

// Takes all that follows the third bar, so a path that itself contains a bar stays whole, where
// EntryPart would cut it.
wxString GetLanguageEntryFile(const wxString& entry) {
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        pos = entry.find('|', pos);
        if (pos == wxString::npos)
            return wxString();
        ++pos;
    }
    return entry.substr(pos);
}

wxString FindLanguage(const wxString& languageId, const wxString& tableName, bool quiet) {
    if (languageId.empty())
        return wxString();
    const wxArrayString list = GetLanguageList(tableName);
    const wxString id = languageId.Lower();
    const wxString primary = PrimaryPart(id);
    auto code = [](const wxString& e) { return GetLanguageEntryCode(e).Lower(); };
    // Tried from the closest match to the loosest: "de_AT" looks for "de_at", then for plain "de",
    // then for any entry whose primary part is "de", such as "de_DE". Each pass goes through the
    // whole list before the next begins.
    const std::function<bool(const wxString&)> passes[] = {
        [&](const wxString& e) { return code(e) == id; },
        [&](const wxString& e) { return code(e) == primary; },
        [&](const wxString& e) { return PrimaryPart(code(e)) == primary; },
    };
    for (const auto& pass : passes) {
        for (const wxString& e : list) {
            if (!pass(e))
                continue;
            const wxString file = GetLanguageEntryFile(e);
            // The path keeps its letter case, since the file system may distinguish it. The
            // lowered name and code do no harm: LoadTextFile takes the ones it stores from the
            // table's header.
            return e.substr(0, e.length() - file.length()).Lower() + file;
        }
    }
    if (!quiet)
        ShowError(nullptr, libtext::LangErrorResource.GetText(tableName, languageId), nullptr, kErrorBoxStyle);
    return wxString();
}

void ClearTranslations() {
    if (const std::vector<ResText*>* all = ResText::GetRegistry())
        for (ResText* t : *all)
            if (!IsBrand(t))
                t->ClearTranslation();
}

void ClearBrandTranslations() {
    if (const std::vector<ResText*>* all = ResText::GetRegistry())
        for (ResText* t : *all)
            if (IsBrand(t))
                t->ClearTranslation();
}

// True means that the table was read, even if single rows were reported. With `create` set the
// table is an addition to another: it may replace texts already loaded, and it makes new ones for
// keys not registered.
bool LoadTextFile(const wxString& entry, wxWindow* parent, bool create) {
    if (!ResText::GetRegistry() || entry.empty())
        return false;
    const wxString file = GetLanguageEntryFile(entry);
    if (file == "-") {
        // In `create` mode nothing is set, as the defaults would overwrite the translations of the
        // table loaded before.
        if (!create)
            for (ResText* t : *ResText::GetRegistry())
                if (!IsBrand(t))
                    t->SetTranslation(t->GetDefaultText());
        return true;
    }
    unsigned long column = 0;
    const wxString columnText = EntryPart(entry, 2);
    size_t digits = 0;
    // Only leading digits count. Text without any gives 0, which serves as the mark of a bad entry
    // because column 0 can never hold a translation.
    while (digits < columnText.length() && columnText[digits] >= '0' && columnText[digits] <= '9')
        ++digits;
    if (digits == 0 || !columnText.substr(0, digits).ToULong(&column, 10))
        column = 0;
    if (file.empty() || column == 0) {
        ShowError(parent, libtext::LangErrorResourceFormat.GetText(entry), nullptr, kErrorBoxStyle);
        return false;
    }
    if (!wxFileName::FileExists(file)) {
        ShowError(parent, libtext::LangErrorFileNotFound.GetText(file), nullptr, kErrorBoxStyle);
        return false;
    }
    CsvTextFile csv(file);
    std::string bytes;
    if (!ReadTableBytes(file, bytes) || !csv.OpenBytes(bytes, wxConvAuto())) {
        ShowError(parent, libtext::LangErrorFileOpen.GetText(file), nullptr, kErrorBoxStyle);
        return false;
    }
    wxArrayString header;
    // The header is taken off first, which is why the count of records below starts at 2.
    csv.ReadRecord(header);
    wxArrayString errors;
    wxArrayString fields;
    // rows need their type word, domain and key besides the column
    const size_t needed = std::max<size_t>(column, 2) + 1;
    for (size_t line = 2; !csv.Eof(); ++line) {
        if (!csv.ReadRecord(fields)) {
            errors.Add(libtext::LangErrorFields.GetText(LineText(line)));
            continue;
        }
        if (fields.empty())
            continue;
        // For column 3 a row needs four fields; a shorter one is reported and the rest of the
        // table still loads.
        if (fields.size() < needed) {
            errors.Add(libtext::LangErrorFields.GetText(LineText(line)));
            continue;
        }
        const wxString& text = fields[column];
        if (ResText* t = FindRegistered(fields[0], fields[1], fields[2])) {
            // A translation already present is taken as set by an earlier row, which holds only if
            // the caller cleared the translations beforehand, as LoadLanguageTexts does.
            if (!t->GetTranslation().empty() && !create)
                errors.Add(libtext::LangErrorDuplicateEntry.GetText(LineText(line), fields[0],
                                                                     fields[1], fields[2]));
            // A text defined beside each piece of code that shows it is
            // registered once per definition; every copy is the same text.
            for (ResText* same : *ResText::GetRegistry())
                if (same->GetKey() == t->GetKey() && same->GetDomain() == t->GetDomain() &&
                    same->GetTypeName() == t->GetTypeName())
                    same->SetTranslation(text);
        } else if (create) {
            if (ResText* d = ResText::GetOrCreateDynamic(fields[1], fields[2], text))
                d->SetTranslation(text);
        }
    }
    // A header without the column (the file changed since the list was
    // made) leaves the current language as it was.
    if (column < header.size() && header[column].Contains("|")) {
        // "Deutsch|de_DE" is split into the name "Deutsch" and the code "de_DE". This happens for
        // each table loaded, so the last one with such a heading decides.
        g_languageName = header[column].BeforeFirst('|');
        g_languageCode = header[column].AfterFirst('|');
    }
    ShowCollected(parent, file, errors);
    return true;
}

void CheckTexts(const wxString& entry, wxWindow* parent) {
    if (!ResText::GetRegistry())
        return;
    const wxString file = GetLanguageEntryFile(entry);
    if (file == "-")
        return;
    wxArrayString errors;
    CollectMissing(false, errors);
    // The test text must arrive with both a comma and a semicolon in it; if either was lost on the
    // way through the table, that is reported.
    const wxString& test = libtext::FormatTest.GetText();
    if (!test.Contains(",") || !test.Contains(";"))
        errors.Add(libtext::LangErrorFileTest.GetText());
    ShowCollected(parent, file, errors);
}

void CheckBrandTexts(const wxString& entry, wxWindow* parent) {
    if (!ResText::GetRegistry())
        return;
    wxArrayString errors;
    CollectMissing(true, errors);
    ShowCollected(parent, GetLanguageEntryFile(entry), errors);
}

bool LoadLanguageTexts(const wxString& languageId, wxWindow* parent) {
    const wxString mainEntry = FindLanguage(languageId, kMainTextTable, false);
    ClearTranslations();
    const bool mainOk = LoadTextFile(mainEntry, parent, false);
    // Loaded after the main table so that its texts win. It is optional: the search is quiet and
    // the result does not affect the return value.
    LoadTextFile(FindLanguage(languageId, kCustomTextTable, true), parent, true);
    const wxString brandEntry = FindLanguage(languageId, kBrandTextTable, false);
    ClearBrandTranslations();
    const bool brandOk = LoadTextFile(brandEntry, parent, false);
    // Checked only now, because the custom table may have supplied texts that the main table
    // lacks.
    if (mainOk)
        CheckTexts(mainEntry, parent);
    if (brandOk)
        CheckBrandTexts(brandEntry, parent);
    return mainOk && brandOk;
}

// Loads the brand texts again for the language in use; the translations of the other domains stay
// as they are.
void LoadDefaultBrandTexts() {
    ClearBrandTranslations();
    const wxString entry = FindLanguage(g_languageCode, kBrandTextTable, false);
    LoadTextFile(entry, nullptr, false);
    CheckBrandTexts(entry, nullptr);
}

bool InitLanguage(wxWindow* parent) {
    wxConfigBase* config = detail::TakeConfig();
    if (!config)
        return false;
    config->SetPath("/");
    wxString id;
    config->Read("LanguageId", &id);
    if (id.empty()) {
        const wxString system = SystemLocaleName();
        // The system's language is taken only if a brand table offers it, otherwise the current
        // code, at first "en_US". The search is quiet since finding none is a normal case. The id
        // is not saved, so the next start asks the system again.
        id = !system.empty() && !FindLanguage(system, kBrandTextTable, true).empty() ? system : g_languageCode;
    }
    return LoadLanguageTexts(id, parent);
}

wxString ReadLanguageId() {
    wxConfigBase* config = detail::TakeConfig();
    if (!config)
        return wxString();
    // The configuration object is shared and may have been left in another group, so the path is
    // set back to the root before the key is used.
    config->SetPath("/");
    wxString id;
    config->Read("LanguageId", &id);
    return id;
}

void SaveLanguageId(const wxString& languageId) {
    wxConfigBase* config = detail::TakeConfig();
    if (!config)
        return;
    config->SetPath("/");
    config->Write("LanguageId", languageId);
    // Writes the change out at once instead of leaving it to the end of the program.
    config->Flush();
}

TableFileReads::TableFileReads() {
    // Only the outermost object makes the store and marks itself as its keeper. One created inside
    // its lifetime finds the store there, uses it and leaves it alone when it ends, so the outer
    // object has to outlive the inner ones.
    if (!g_kept) {
        g_kept = new KeptReads;
        m_keeping = true;
    }
}

TableFileReads::~TableFileReads() {
    if (!m_keeping)
        return;
    delete g_kept;
    g_kept = nullptr;
}

wxString GetLanguageCode() { return g_languageCode; }
wxString GetLanguageName() { return g_languageName; }

}  // namespace mvx
