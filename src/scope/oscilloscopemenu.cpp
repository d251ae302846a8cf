/*
 * Carries out the menu commands on a document's recording. The constructor binds the handlers to
 * the top-level window and the destructor takes them off again, while the static CreateMenu only
 * builds the items and needs no handler object. Each command looks up the document's scope model
 * afresh through ModelOf, or hands the job to the document, so nothing about the recording is kept
 * between calls. OnExportData asks for a file and a filter, then passes both to ExportDataTo,
 * which writes the file.
 */
#include "scope/oscilloscopemenu.h"

#include "core/scopedata.h"
#include "documents/inverterdocument.h"
#include "files/filedialogs.h"
#include "files/filedialogwildcard.h"
#include "files/guiservices.h"
#include "files/libtexts.h"
#include "gui/windowhelpers.h"
#include "scope/scopecsv.h"
#include "scope/scopeids.h"
#include "scope/scopetexts.h"
#include "texts/apptexts.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/textdlg.h>

namespace {

// Kept apart from the "PathDataFiles" setting of the CSV export, so the two dialogs remember their
// folders independently.
const wxString kScopePathKey = wxS("/Paths/PathScopeData");

// Gives null without a document, so callers test one pointer for both cases. The two sizes must be
// the ones the other scope windows pass, since they ask for the same shared model.
mvx::ScopeData* ModelOf(InverterDocument* document) {
    return document ? document->GetScopeModel(scopeid::kModelRows, scopeid::kModelChannels) : nullptr;
}

}  // namespace

OscilloscopeMenu::OscilloscopeMenu(wxWindow* window, InverterDocument* document)
    : m_window(window), m_topLevel(mvx::GetTopLevelParent(window)), m_document(document) {
    if (!m_topLevel)
        return;
    // Each Bind here has an Unbind in the destructor with the same event, method, handler and id.
    // Unbind finds its entry only when all of them match, so change both lists together.
    m_topLevel->Bind(wxEVT_MENU, &OscilloscopeMenu::OnSaveScopeData, this, ID_SAVE_SCOPE_DATA);
    m_topLevel->Bind(wxEVT_MENU, &OscilloscopeMenu::OnExportData, this, ID_SCOPE_EXPORT_DATA);
    m_topLevel->Bind(wxEVT_MENU, &OscilloscopeMenu::OnAddComment, this, ID_SCOPE_ADD_COMMENT);
    // Only saving and exporting depend on the recording state. The comment command gets no update
    // handler here.
    m_topLevel->Bind(wxEVT_UPDATE_UI, &OscilloscopeMenu::OnUpdateRecordingStopped, this, ID_SAVE_SCOPE_DATA);
    m_topLevel->Bind(wxEVT_UPDATE_UI, &OscilloscopeMenu::OnUpdateRecordingStopped, this, ID_SCOPE_EXPORT_DATA);
}

OscilloscopeMenu::~OscilloscopeMenu() {
    if (!m_topLevel)
        return;
    m_topLevel->Unbind(wxEVT_MENU, &OscilloscopeMenu::OnSaveScopeData, this, ID_SAVE_SCOPE_DATA);
    m_topLevel->Unbind(wxEVT_MENU, &OscilloscopeMenu::OnExportData, this, ID_SCOPE_EXPORT_DATA);
    m_topLevel->Unbind(wxEVT_MENU, &OscilloscopeMenu::OnAddComment, this, ID_SCOPE_ADD_COMMENT);
    m_topLevel->Unbind(wxEVT_UPDATE_UI, &OscilloscopeMenu::OnUpdateRecordingStopped, this, ID_SAVE_SCOPE_DATA);
    m_topLevel->Unbind(wxEVT_UPDATE_UI, &OscilloscopeMenu::OnUpdateRecordingStopped, this, ID_SCOPE_EXPORT_DATA);
}

// Takes no part in event handling: the items work only while a handler is bound for their ids. A
// menu passed in is extended, not cleared.
wxMenu* OscilloscopeMenu::CreateMenu(InverterDocument* document, wxMenu* menu) {
    if (!menu)
        menu = new wxMenu;
    // Without a document or a device port the save item is left out altogether rather than shown
    // disabled.
    if (document && document->HasDevicePort())
        menu->Append(ID_SAVE_SCOPE_DATA, mvx::libtext::MenuFileSaveScope.GetText(),
                     mvx::libtext::HelpFileSaveScope.GetText());
    menu->Append(ID_SCOPE_EXPORT_IMAGE, scopetext::ExportImage.GetText(), scopetext::HelpExportImage.GetText());
    menu->Append(ID_SCOPE_EXPORT_DATA, scopetext::ExportData.GetText(), scopetext::HelpExportData.GetText());
    menu->Append(ID_SCOPE_ADD_COMMENT, scopetext::AddComment.GetText(), scopetext::HelpAddComment.GetText());
    return menu;
}

void OscilloscopeMenu::OnUpdateRecordingStopped(wxUpdateUIEvent& event) {
    // Returning here leaves the event unanswered, so the item keeps its present state. With a
    // document but no model, the item is disabled below.
    if (!m_document)
        return;
    const mvx::ScopeData* model = ModelOf(m_document);
    event.Enable(model && model->GetState() == mvx::ScopeData::Stopped);
}

void OscilloscopeMenu::OnSaveScopeData(wxCommandEvent&) {
    FileDialogWildcard filter;
    filter.Add(apptext::BrandScopeFiles.GetText(), apptext::BrandScopeFileExtension.GetText(), 0);
    wxConfigBase* config = wxConfigBase::Get();
    mvx::FileDialogRequest request;
    request.parent = m_window;
    request.message = scopetext::TitleScopeData.GetText();
    request.folder = config ? config->Read(kScopePathKey, wxString()) : wxString();
    request.wildcard = filter.GetText();
    request.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    request.windowName = "filedlg";
    const wxString path =
        mvx::AddDefaultExtension(mvx::RunFileDialog(request), apptext::BrandScopeFileExtension.GetText());
    if (path.empty())
        return;
    // Stores the folder without the file name, and does so before saving, so the choice is
    // remembered whatever becomes of the save.
    if (config)
        config->Write(kScopePathKey, wxFileName(path).GetPath());
    if (m_document)
        m_document->SaveScopeFile(path);
}

void OscilloscopeMenu::OnExportData(wxCommandEvent&) {
    const mvx::ScopeData* model = ModelOf(m_document);
    // Checked before the dialog opens, so the user is not asked for a file when there is nothing
    // to write.
    if (!model || model->GetSampleCount() == 0)
        return;
    FileDialogWildcard filter;
    // The order matters: ExportDataTo takes index 0, the Excel filter, as TAB and every other
    // index as comma. A filter put in front would change the separators.
    filter.AddExcelCsv();
    filter.AddCsv();
    filter.AddText();
    wxString folder;
    int32_t filterIndex = 0;
    mvx::ReadWindowSetting(m_window, "PathDataFiles", &folder);
    mvx::ReadWindowSetting(m_window, "LogFilter", &filterIndex);
    wxFileDialog dialog(m_window, scopetext::TitleSaveData.GetText(), folder, wxString(), filter.GetText(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    // The stored index may come from a different filter list, so a negative or too large one is
    // ignored and the dialog keeps its own default.
    if (filterIndex >= 0 && unsigned(filterIndex) < filter.GetFilterCount())
        dialog.SetFilterIndex(filterIndex);
    if (dialog.ShowModal() != wxID_OK)
        return;
    mvx::WriteWindowSetting(m_window, "PathDataFiles", dialog.GetDirectory().wc_str());
    mvx::WriteWindowSetting(m_window, "LogFilter", int32_t(dialog.GetFilterIndex()));
    ExportDataTo(dialog.GetPath(), dialog.GetFilterIndex());
}

bool OscilloscopeMenu::ExportDataTo(const wxString& path, int filterIndex) {
    // The model is fetched and tested again because events still run while the dialog is open, and
    // because this method can be called without the dialog.
    const mvx::ScopeData* model = ModelOf(m_document);
    if (!model || model->GetSampleCount() == 0)
        return false;
    scopecsv::Format format;
    format.separator = filterIndex == 0 ? wxS("\t") : wxS(",");
    format.decimalPoint = scopecsv::LocaleDecimalPoint();
    wxString error;
    if (scopecsv::ExportCsv(*model, format, path, &error))
        return true;
    // A failed export must not look like a written file.
    mvx::ShowError(m_window, scopetext::SaveFailed.GetText(path) + "\n" + error);
    return false;
}

void OscilloscopeMenu::OnAddComment(wxCommandEvent&) {
    mvx::ScopeData* model = ModelOf(m_document);
    if (!model)
        return;
    // The dialog starts with the present comment. Cancel leaves it alone, while OK on an emptied
    // field stores an empty comment.
    wxTextEntryDialog dialog(m_window, scopetext::MessageAddComment.GetText(), scopetext::TitleAddComment.GetText(),
                             model->GetComment(), wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() == wxID_OK)
        model->SetComment(dialog.GetValue());
}
