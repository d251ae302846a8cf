#pragma once

// The working access level and the settings kept between runs under
// "/LastRun/App" ("AccessLevel", "FilePath"), as the application object
// applies them to its document manager and templates.

#include <wx/string.h>

#include <cstdint>

class DocumentTemplates;
class wxAppConsole;
class wxDocManager;
namespace mvx {
class DocManager;
}

// Stores the level, offers the download files above level 2 only, rebuilds
// the all-files filter and saves the settings. A level below 2 or above the
// highest changes nothing and gives false.
bool ApplyAccessLevel(int32_t level, DocumentTemplates& templates, wxDocManager* manager);
void LoadLastRunSettings(DocumentTemplates& templates, wxDocManager* manager);
void SaveLastRunSettings(wxDocManager* manager);
// The texts of the current language into the application's names, the
// manager's dialog captions and the templates.
void ApplyTexts(wxAppConsole* app, DocumentTemplates& templates, mvx::DocManager* manager);
