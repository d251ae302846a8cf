/*
 * Puts the program's own dialogs, messages and titles into the toolkit's document handling.
 * Opening matches the path against the templates, and a path that none of them takes ends in
 * ReportUnknownFormat and a null result. Saving under a new name runs through the same kind of
 * dialog request, writes the file, and only then renames the document. The manager and its
 * documents share the last directory, the captions and the file history.
 */
#include "gui/docmanager.h"

#include "files/filedialogs.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/versioninfo.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace mvx {
namespace {

wxString DisplayName() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(); }

// Loading and saving the history both come through here, so they use the same group. The path
// stays set on the shared configuration object after the call.
wxConfigBase* HistoryConfig() {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config)
        config->SetPath("/LastRun/Files");
    return config;
}

// The window a file dialog or box of the manager belongs to: the one with
// the keyboard, else the program's top window.
wxWindow* DialogParent() {
    // FindFocus gives null while no window of the program has the keyboard.
    if (wxWindow* focus = wxWindow::FindFocus())
        return wxGetTopLevelParent(focus);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// "Description (*.a;*.b)|*.a;*.b", as the toolkit offers a template.
wxString TemplateFilter(wxDocTemplate* docTemplate) {
    return docTemplate->GetDescription() + " (" + docTemplate->GetFileFilter() + ")|" + docTemplate->GetFileFilter();
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DocManager, wxDocManager);
wxIMPLEMENT_DYNAMIC_CLASS(Document, wxDocument);

wxBEGIN_EVENT_TABLE(DocManager, wxDocManager)
    EVT_UPDATE_UI(wxID_SAVE, DocManager::OnUpdateFileSave)
    EVT_UPDATE_UI(wxID_SAVEAS, DocManager::OnUpdateFileSaveAs)
wxEND_EVENT_TABLE()

DocManager::DocManager() : wxDocManager(0, true) {
    if (wxConfigBase* config = HistoryConfig())
        FileHistoryLoad(*config);
}

DocManager::~DocManager() {
    if (wxConfigBase* config = HistoryConfig())
        FileHistorySave(*config);
}

// A document gives "name - program version", no document just "program version".
wxString DocManager::MakeFrameTitle(wxDocument* document) {
    if (document)
        return document->GetUserReadableName() + " - " + DisplayName() + " " + GetFileVersionText();
    return DisplayName() + " " + GetFileVersionText();
}

wxDocument* DocManager::CreateDocument(const wxString& path, long flags) {
    // With wxDOC_SILENT the base class looks up the template itself and returns null without a
    // message when none fits, so the check has to come before it.
    if ((flags & wxDOC_SILENT) && !path.empty() && !FindTemplateForPath(path)) {
        ReportUnknownFormat(path);
        return nullptr;
    }
    return wxDocManager::CreateDocument(path, flags);
}

wxDocTemplate* DocManager::SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path, long, bool) {
    // Each template adds "description|pattern|" with a closing bar; the entry for all files comes
    // last, so the list never ends in an empty entry.
    wxString wildcard;
    for (int i = 0; i < count; ++i)
        if (templates[i] && templates[i]->IsVisible())
            wildcard << TemplateFilter(templates[i]) << "|";
    // "*", not the builder's "*.*", which leaves out a name without a dot.
    wildcard << filterText::AllFiles.GetText() << " (*)|*";
    FileDialogRequest request;
    request.parent = DialogParent();
    request.message = m_openCaption.empty() ? libtext::PromptOpen.GetText() : m_openCaption;
    request.folder = GetLastDirectory();
    request.wildcard = wildcard;
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    const wxString chosen = RunFileDialog(request);
    // Cleared before the checks, so a cancelled or refused choice leaves no old path with the
    // caller.
    path.clear();
    if (chosen.empty())
        return nullptr;
    // Stored before the template is looked up: the next dialog starts in this folder even if the
    // file is refused.
    SetLastDirectory(wxPathOnly(chosen));
    wxDocTemplate* found = FindTemplateForPath(chosen);
    if (!found) {
        ReportUnknownFormat(chosen);
        return nullptr;
    }
    path = chosen;
    return found;
}

// The folder test comes first, because FileExists is false for a folder too and it would be
// reported as missing.
void DocManager::ReportUnknownFormat(const wxString& path) {
    wxString text;
    if (wxFileName::DirExists(path))
        text = libtext::ErrorFileNotAFile.GetText(path);
    else if (!wxFileName::FileExists(path))
        text = libtext::ErrorFileNotFound.GetText(path);
    else
        text = libtext::ErrorFileFormat.GetText(path);
    ShowError(DialogParent(), text);
}

void DocManager::OnUpdateFileSave(wxUpdateUIEvent& event) {
    // The cast gives null without a document or for one of another class; such cases are skipped
    // on to the base class, which decides by its own rules.
    auto* document = dynamic_cast<Document*>(GetCurrentDocument());
    if (document && !document->IsSaveAllowed())
        event.Enable(false);
    else
        event.Skip();
}

void DocManager::OnUpdateFileSaveAs(wxUpdateUIEvent& event) {
    auto* document = dynamic_cast<Document*>(GetCurrentDocument());
    if (document && !document->IsSaveAsAllowed())
        event.Enable(false);
    else
        event.Skip();
}

// Returns false without a template or manager, when no file is chosen, or when writing fails. The
// title, file name and history change only after a successful write, so a failed one leaves the
// document under its old name.
bool Document::SaveAs() {
    wxDocTemplate* docTemplate = GetDocumentTemplate();
    wxDocManager* manager = GetDocumentManager();
    if (!docTemplate || !manager)
        return false;
    const auto* own = dynamic_cast<DocManager*>(manager);
    FileDialogRequest request;
    request.parent = GetDocumentWindow();
    request.message = own && !own->GetSaveAsCaption().empty() ? own->GetSaveAsCaption() : libtext::PromptSaveAs.GetText();
    request.folder = GetSaveDialogFolder(manager->GetLastDirectory());
    // The name of the document's own file, unless it is the shipped
    // demonstration's (Enter would overwrite it); a connection's port text
    // is no file name to offer.
    if (wxFileName::FileExists(GetFilename()) && !IsInProgramFolder(GetFilename()))
        request.fileName = wxFileNameFromPath(GetFilename());
    request.wildcard = TemplateFilter(docTemplate);
    request.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const wxString path = AddDefaultExtension(RunFileDialog(request), docTemplate->GetDefaultExtension());
    if (path.empty())
        return false;
    manager->SetLastDirectory(wxPathOnly(path));
    if (!OnSaveDocument(path))
        return false;
    // The title is set before SetFilename, whose true argument notifies the views; they build
    // their labels from the title.
    SetTitle(wxFileNameFromPath(path));
    SetFilename(path, true);
    // A name outside the template's filter is saved but stays out of the history.
    if (docTemplate->FileMatchesTemplate(path))
        manager->AddFileToHistory(path);
    return true;
}

}  // namespace mvx
