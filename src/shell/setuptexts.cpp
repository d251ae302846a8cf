/*
 * Defines the installer's texts as namespace-scope objects, each built from a domain, a key and
 * its English wording before main runs. All share the domain "CustomMessages", so the key alone
 * tells them apart.
 */
#include "shell/setuptexts.h"

// The type word is part of what identifies a text in the tables, so another word here would no
// longer match existing ones. A call from the base constructor would not reach this override.
wxString ResTextSetup::GetTypeName() const { return L"Setup"; }

namespace setuptext {

ResTextSetup Name(L"CustomMessages", L"name", L"english");
ResTextSetup Key(L"CustomMessages", L"key", L"en");
ResTextSetup TasksGroupIcons(L"CustomMessages", L"tasks_group_icons", L"Icons");
ResTextSetup TasksStartMenu(L"CustomMessages", L"tasks_startMenu", L"Create start menu");
ResTextSetup TasksDesktop(L"CustomMessages", L"tasks_desktop", L"Create a desktop icon");
ResTextSetup TasksGroupAssoc(L"CustomMessages", L"tasks_group_assoc", L"Associations");
ResTextSetup TasksAssoc(L"CustomMessages", L"tasks_assoc", L"Associate .{#extension}* files");
ResTextSetup TasksGroupFiles(L"CustomMessages", L"tasks_group_files", L"Files");
ResTextSetup TasksSampleFiles(L"CustomMessages", L"tasks_sampleFiles", L"Copy sample files");
ResTextSetup TasksGroupDriver(L"CustomMessages", L"tasks_group_driver", L"Driver");
ResTextSetup TasksDriver(L"CustomMessages", L"tasks_driver", L"Install CP210x VCP driver for USB-RS485 converter");
ResTextSetup FileName(L"CustomMessages", L"fileName", L"file");
ResTextSetup FileNameMotor(L"CustomMessages", L"fileName_motor", L"motor file");
ResTextSetup FileNameDownload(L"CustomMessages", L"fileName_download", L"parameter download file");
ResTextSetup FileNameScope(L"CustomMessages", L"fileName_scope", L"oscilloscope file");

// The body can stay empty: a reference to this function is enough to make the linker take in this
// object file, and the constructors above come with it.
void Register() {}

}  // namespace setuptext
