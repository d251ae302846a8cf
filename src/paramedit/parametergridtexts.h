/*
 * Declares the parameter grid's shared text objects, so that code including this header can use
 * them by name while their keys and wording stay in the one source file that defines them. The
 * order of these declarations has no effect on construction; only the order of the definitions
 * counts. A new text needs both a declaration here and a definition there, with the same type.
 */
#pragma once

// The parameter grid's user texts (domain "ParameterGrid").

#include "files/restext.h"

namespace gridtext {

extern mvx::ResText ColIndex;
extern mvx::ResText ColNumber;
extern mvx::ResText ColGroup;
extern mvx::ResText ColGroupIndex;
extern mvx::ResText ColReadLevel;
extern mvx::ResText ColWriteLevel;
extern mvx::ResText ColController;
extern mvx::ResText ColAcceptance;
extern mvx::ResText ColName;
extern mvx::ResText ColNameGerman;
extern mvx::ResText ColNameEnglish;
extern mvx::ResText ColUnit;
extern mvx::ResText ColMinValue;
extern mvx::ResText ColMaxValue;
extern mvx::ResText ColValue;
extern mvx::ResText ColValue1;
extern mvx::ResText ColCompare1;
extern mvx::ResText ColValue2;
extern mvx::ResText ColCompare2;
extern mvx::ResText ColScalingFactor;
extern mvx::ResText ColDefault;
extern mvx::ResText HelpGroup;
extern mvx::ResText HelpGroupIndex;
extern mvx::ResText HelpReadLevel;
extern mvx::ResText HelpWriteLevel;
extern mvx::ResText HelpController;
extern mvx::ResText HelpAcceptance;
extern mvx::ResText HelpNameGerman;
extern mvx::ResText HelpNameEnglish;
extern mvx::ResText HelpUnit;
extern mvx::ResText HelpMinValue;
extern mvx::ResText HelpMaxValue;
extern mvx::ResText HelpScalingFactor;
extern mvx::ResText Acceptance0;
extern mvx::ResText Acceptance1;
extern mvx::ResText Acceptance2;
extern mvx::ResText Controller0;
extern mvx::ResText Controller1;
extern mvx::ResText ExportCsvFile;
// From here on the types differ from plain ResText. The defining file includes this header, so a
// type changed on one side only fails to compile.
extern mvx::ResTextMenu Add2Sidebar;
extern mvx::ResTextMenu Add2Sidebar2;
extern mvx::ResTextMenu Add2SidebarHelp;
extern mvx::ResTextError CopyErrors;
extern mvx::ResTextStatus NotEditableAccessLevel;
extern mvx::ResTextStatus NotEditableReadOnly;


}  // namespace gridtext
