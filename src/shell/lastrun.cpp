/*
 * Keeps the access level and the last used folder in the configuration, and brings the templates
 * in line with the level and the current texts. Applying a level also saves, so loading stored
 * settings writes them back through the same path. Loading and saving do nothing without a
 * configuration object.
 */
#include "shell/lastrun.h"

#include "documents/shellservices.h"
#include "files/libtexts.h"
#include "gui/docmanager.h"
#include "shell/doctemplates.h"
#include "shell/stockbuttons.h"
#include "texts/apptexts.h"

#include <wx/app.h>
#include <wx/config.h>

#include <cstdint>

namespace {

const wchar_t* const kPath = L"/LastRun/App";
const wchar_t* const kAccessLevelKey = L"AccessLevel";
const wchar_t* const kFilePathKey = L"FilePath";

}  // namespace

bool ApplyAccessLevel(int32_t level, DocumentTemplates& templates, wxDocManager* manager) {
    // A level out of range is refused before anything is changed or saved.
    if (level < KESTROpc::AccessUser || level > KESTROpc::AccessDeveloper)
        return false;
    // Must come before the save below, which reads the level back from KESTROpc instead of taking
    // it as an argument.
    KESTROpc::SetAccessLevel(level);
    templates.ShowDownloadTemplate(level > KESTROpc::AccessUser);
    if (KestropcTemplate* allFiles = templates.GetAllFilesTemplate())
        allFiles->SetFileFilter(BuildFileFilter(level));
    SaveLastRunSettings(manager);
    return true;
}

void LoadLastRunSettings(DocumentTemplates& templates, wxDocManager* manager) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    config->SetPath(kPath);
    // The folder is read before the level is applied: applying a level
    // saves the settings, which would otherwise overwrite the stored folder
    // with the manager's default one first.
    wxString filePath;
    // Without a stored folder the text stays empty, and the manager is given that.
    config->Read(kFilePathKey, &filePath);
    long level = 0;
    const bool hasLevel = config->Read(kAccessLevelKey, &level);
    if (manager)
        manager->SetLastDirectory(filePath);
    // Where long has 64 bits, the check keeps the cast from wrapping: a stored 4294967298 would
    // become 2 and pass as a valid level.
    if (hasLevel && level >= INT32_MIN && level <= INT32_MAX)
        ApplyAccessLevel(static_cast<int32_t>(level), templates, manager);
}

void SaveLastRunSettings(wxDocManager* manager) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    config->SetPath(kPath);
    config->Write(kAccessLevelKey, static_cast<long>(KESTROpc::GetAccessLevel()));
    if (manager)
        config->Write(kFilePathKey, manager->GetLastDirectory());
    // Writes the file now instead of when the configuration object is deleted.
    config->Flush();
}

void ApplyTexts(wxAppConsole* app, DocumentTemplates& templates, mvx::DocManager* manager) {
    if (app) {
        app->SetAppName(apptext::BrandName.GetText());
        app->SetVendorName(apptext::BrandVendor.GetText());
    }
    if (manager)
        manager->SetFileDialogCaptions(mvx::libtext::PromptOpen.GetText(), mvx::libtext::PromptSaveAs.GetText());
    templates.UpdateTexts(KESTROpc::GetAccessLevel());
    ApplyStockButtonTexts();
}
