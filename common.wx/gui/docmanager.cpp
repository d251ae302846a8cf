#include "gui/docmanager.h"

#include "gui/versioninfo.h"

#include <wx/app.h>
#include <wx/config.h>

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
