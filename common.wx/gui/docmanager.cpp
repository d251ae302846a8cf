#include "gui/docmanager.h"

#include "gui/versioninfo.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>

namespace mvx {
namespace {

wxString DisplayName() { return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(); }

wxConfigBase* HistoryConfig() {
    wxConfigBase* config = wxConfigBase::Get(true);
    if (config)
        config->SetPath("/LastRun/Files");
    return config;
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

wxString DocManager::MakeFrameTitle(wxDocument* document) {
    if (document)
        return document->GetUserReadableName() + " - " + DisplayName() + " " + GetFileVersionText();
    return DisplayName() + " " + GetFileVersionText();
}

wxDocTemplate* DocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                              bool save) {
    if (m_openCaption.empty())
        return wxDocManager::SelectDocumentPath(templates, noTemplates, path, flags, save);
    wxString filters;
    for (int i = 0; i < noTemplates; ++i) {
        if (!templates[i]->IsVisible())
            continue;
        if (!filters.empty())
            filters << '|';
        filters << templates[i]->GetDescription() << " (" << templates[i]->GetFileFilter() << ") |"
                << templates[i]->GetFileFilter();
    }
    // As the toolkit's own dialog: the filter index counts the templates
    // given, and a file the chosen filter does not match goes by its path.
    wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, m_openCaption, GetLastDirectory(),
                        wxString(), filters, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    path.clear();
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty())
        return nullptr;
    const wxString chosen = dialog.GetPath();
    if (!wxFileExists(chosen))
        return nullptr;
    SetLastDirectory(wxPathOnly(chosen));
    path = chosen;
    const int index = dialog.GetFilterIndex();
    wxDocTemplate* found = index >= 0 && index < noTemplates ? templates[index] : nullptr;
    if (found && !found->FileMatchesTemplate(path))
        found = nullptr;
    if (!found)
        found = FindTemplateForPath(path);
    return found;
}

void DocManager::OnUpdateFileSave(wxUpdateUIEvent& event) {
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

}  // namespace mvx
