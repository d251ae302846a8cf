#pragma once

// The texts of the installation program. They travel in the program's text
// tables so that they are translated with the rest and leave with an
// exported table; nothing in the program shows them, and their
// placeholders ("{#extension}") belong to the installer.

#include "files/restext.h"

class ResTextSetup : public mvx::ResText {
public:
    using ResText::ResText;
    wxString GetTypeName() const override;
};

namespace setuptext {

extern ResTextSetup Name;
extern ResTextSetup Key;
extern ResTextSetup TasksGroupIcons;
extern ResTextSetup TasksStartMenu;
extern ResTextSetup TasksDesktop;
extern ResTextSetup TasksGroupAssoc;
extern ResTextSetup TasksAssoc;
extern ResTextSetup TasksGroupFiles;
extern ResTextSetup TasksSampleFiles;
extern ResTextSetup TasksGroupDriver;
extern ResTextSetup TasksDriver;
extern ResTextSetup FileName;
extern ResTextSetup FileNameMotor;
extern ResTextSetup FileNameDownload;
extern ResTextSetup FileNameScope;

// No code reads these texts, so the program calls this once to keep the
// linker from dropping them out of the static library.
void Register();

}  // namespace setuptext
