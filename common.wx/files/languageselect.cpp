/*
 * Lets the user choose the language of the texts and exports the registered texts as a
 * tab-separated table. SelectLanguage offers the entries of GetLanguageList and saves the chosen
 * code in the configuration; loading the texts is left to the caller. The export draws on one
 * template table shared by the functions here: ReadTextTable appends to it, ExportTextTable copies
 * its first row as the header, and ExportTextTableRow looks in the later rows for a record to copy
 * before it falls back to the default text. A template has to be read before the export writes its
 * header.
 */
#include "files/languageselect.h"

#include "files/csvfile.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "files/libtexts.h"
#include "files/restext.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stdpaths.h>

#include <vector>

namespace mvx {
namespace {

// Built on first use. Rows are only appended, so they last until the program ends, and reading a
// second template adds to the first.
std::vector<wxArrayString>& TemplateTable() {
    static std::vector<wxArrayString> rows;
    return rows;
}

wxString AppDisplayName() {
    wxAppConsole* app = wxAppConsole::GetInstance();
    return app ? app->GetAppDisplayName() : wxString("kestro");
}

wxString LineText(size_t line) { return wxString::Format("%lu", static_cast<unsigned long>(line)); }

// The toolkit's choice dialog always shows its list's scroll bar. A list
// of a few languages is lower than that bar's least length, so the bar
// got less room than it needs (GTK complains at every open) and showed
// nothing to scroll; here it shows only when the lines need it.
class LanguageChoiceDialog : public wxSingleChoiceDialog {
protected:
    // The base class calls this while its Create builds the dialog. Clearing the one bit leaves
    // the selection mode and the other list styles as they were asked for.
    wxListBoxBase* CreateList(int n, const wxString* choices, long styleLbox) override {
        return wxSingleChoiceDialog::CreateList(n, choices, styleLbox & ~wxLB_ALWAYS_SB);
    }
};

}  // namespace

size_t GetTemplateRowCount() { return TemplateTable().size(); }

// An index past the end gives a shared empty row. The reference to a real row holds only until the
// next AddTemplateRow, which may move the rows.
const wxArrayString& GetTemplateRow(size_t index) {
    static const wxArrayString empty;
    return index < TemplateTable().size() ? TemplateTable()[index] : empty;
}

// The field count is not checked here, yet ExportTextTableRow reads fields 0 to 2 of each row
// after the header, so a caller must supply at least three.
void AddTemplateRow(const wxArrayString& row) { TemplateTable().push_back(row); }

bool SelectLanguage(wxWindow* parent, bool* confirmed) {
    if (confirmed)
        *confirmed = false;
    wxArrayString list = GetLanguageList(kMainTextTable);
    // Sorted before the lines are made, so that one index serves the list, the lines and the
    // dialog's selection.
    list.Sort();
    wxArrayString lines;
    int preselect = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        lines.Add(list[i].BeforeFirst('|'));
        // Compared with the code in use, not the stored id; the two differ when a choice was saved
        // but the texts were not loaded again.
        if (GetLanguageEntryCode(list[i]) == GetLanguageCode())
            preselect = static_cast<int>(i);
    }
    // Made in two steps, so that the list is made by the override.
    LanguageChoiceDialog dialog;
    dialog.Create(parent, libtext::LanguageSelectMessage.GetText(), libtext::LanguageSelectTitle.GetText(), lines,
                  static_cast<void**>(nullptr), wxCHOICEDLG_STYLE, wxDefaultPosition);
    SetAppIcon(&dialog);
    PlaceNearParent(&dialog);
    if (preselect >= 0)
        dialog.SetSelection(preselect);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const int chosen = dialog.GetSelection();
    if (chosen < 0 || static_cast<size_t>(chosen) >= list.size())
        return false;
    wxConfigBase* config = detail::TakeConfig();
    if (!config)
        return false;
    config->SetPath("/");
    wxString stored;
    // Read before SaveLanguageId overwrites it, as the result compares old and new. With nothing
    // stored yet, a chosen code counts as a change.
    config->Read("LanguageId", &stored);
    const wxString id = GetLanguageEntryCode(list[chosen]);
    SaveLanguageId(id);
    if (confirmed)
        *confirmed = true;
    return id != stored;
}

bool ReadTextTable(const wxString& fileName, wxWindow* parent) {
    if (!wxFileName::FileExists(fileName)) {
        ShowError(parent, libtext::LangErrorFileNotFound.GetText(fileName), nullptr, kErrorBoxStyle);
        return false;
    }
    CsvTextFile file(fileName);
    if (!file.Open(wxConvAuto())) {
        ShowError(parent, libtext::LangErrorFileOpen.GetText(fileName), nullptr, kErrorBoxStyle);
        return false;
    }
    wxArrayString errors;
    wxArrayString fields;
    // Counts records from 1, the header included; skipped and faulty ones count too, so the
    // numbers shown match the position in the file.
    for (size_t line = 1; !file.Eof(); ++line) {
        if (!file.ReadRecord(fields)) {
            errors.Add(libtext::LangErrorFields.GetText(LineText(line)));
            continue;
        }
        if (fields.empty())
            continue;
        if (fields.size() < 4) {
            errors.Add(libtext::LangErrorFields.GetText(LineText(line)));
            continue;
        }
        AddTemplateRow(fields);
    }
    if (!errors.empty())
        ShowError(parent, libtext::LangErrorFile.GetText(fileName), &errors, kErrorBoxStyle);
    return true;
}

void ExportTextTableRow(size_t index, CsvFile& file) {
    const std::vector<ResText*>* all = ResText::GetRegistry();
    if (!all || index >= all->size())
        return;
    const ResText* text = (*all)[index];
    const wxString type = text->GetTypeName();
    const std::vector<wxArrayString>& rows = TemplateTable();
    if (rows.size() > 1) {
        for (size_t r = 1; r < rows.size(); ++r) {
            const wxArrayString& row = rows[r];
            // The first row with the same type, domain and key is copied whole, so the columns of
            // further languages come along too.
            if (row[0] == type && row[1] == text->GetDomain() && row[2] == text->GetKey()) {
                for (const wxString& field : row)
                    file.WriteTextField(field);
                file.EndRecord();
                return;
            }
        }
    }
    file.WriteField(type);
    file.WriteField(text->GetDomain());
    file.WriteField(text->GetKey());
    file.WriteTextField(text->GetDefaultText());
    file.EndRecord();
}

void ExportTextTable(const wxString& templateFileName, wxWindow* parent) {
    if (!templateFileName.empty() && !ReadTextTable(templateFileName, parent))
        return;
    // Only the program's file name is kept: "/opt/app/kestro" becomes "kestro.text.csv", which is
    // then placed in the working directory.
    wxFileName name(wxStandardPaths::Get().GetExecutablePath());
    name.SetPath(wxString());
    name.SetExt("text.csv");
    // Made absolute without expanding environment variables in the name.
    name.MakeAbsolute();
    name.Normalize(wxPATH_NORM_DOTS);
    const wxString path = name.GetFullPath();
    if (name.FileExists()) {
        ShowError(parent, libtext::LangErrorFileExists.GetText(path), nullptr, kErrorBoxStyle);
        return;
    }
    CsvFileSequential file;
    file.Create(path);
    if (!file.IsOpened()) {
        ShowError(parent, libtext::LangErrorFileOpen.GetText(path), nullptr, kErrorBoxStyle);
        return;
    }
    file.SetSeparator("\t");
    const std::vector<wxArrayString>& rows = TemplateTable();
    // A template that gave no row of four fields has no header to copy.
    if (!rows.empty()) {
        for (const wxString& field : rows[0])
            file.WriteField(field);
    } else {
        file.WriteField("Text Type");
        file.WriteField("Domain");
        file.WriteField("Key");
        // Gives a heading such as "English (United States)|en_US"; GetLanguageList recognises a
        // language column by that bar.
        file.WriteField(GetLanguageName() + "|" + GetLanguageCode());
    }
    file.EndRecord();
    if (const std::vector<ResText*>* all = ResText::GetRegistry()) {
        // Two passes put the "Application" texts first and the other domains after them, each in
        // registry order. "Brand" texts are left out.
        for (size_t i = 0; i < all->size(); ++i)
            if ((*all)[i]->GetDomain() == "Application")
                ExportTextTableRow(i, file);
        for (size_t i = 0; i < all->size(); ++i) {
            const wxString& domain = (*all)[i]->GetDomain();
            if (domain != "Application" && domain != "Brand")
                ExportTextTableRow(i, file);
        }
    }
    file.Close();
    ShowMessage(libtext::LangFileWritten.GetText(path), parent, AppDisplayName(), kWarningOkStyle);
}

}  // namespace mvx
