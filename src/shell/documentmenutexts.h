#pragma once

// The texts of the main window's document-dependent menus: the Selection
// and Administration menus and the document entries of the Extra menu.

#include "files/restext.h"

namespace menutext {

extern mvx::ResTextMenu Selection;
extern mvx::ResTextMenu DeviceInfo;
extern mvx::ResTextMenu HelpDeviceInfo;
extern mvx::ResTextMenu Administration;
extern mvx::ResTextMenu ParameterAdministration;
extern mvx::ResTextMenu HelpParameterAdministration;
extern mvx::ResTextMenu MMIAdministration;
extern mvx::ResTextMenu HelpMMIAdministration;
extern mvx::ResTextMenu SaveMotorData;
extern mvx::ResTextMenu HelpSaveMotorData;
extern mvx::ResTextMenu SaveParameterUpdate;
extern mvx::ResTextMenu HelpSaveParameterUpdate;
extern mvx::ResTextMenu SaveEtherCATFile;
extern mvx::ResTextMenu HelpSaveEtherCATFile;
extern mvx::ResTextMenu ResetEtherNetIP;
extern mvx::ResTextMenu HelpResetEtherNetIP;
extern mvx::ResTextMenu DeleteErrorHistory;
extern mvx::ResTextMenu HelpDeleteErrorHistory;
extern mvx::ResTextMenu ProfinetName;
extern mvx::ResTextMenu HelpProfinetName;
extern mvx::ResTextMenu BluetoothName;
extern mvx::ResTextMenu HelpBluetoothName;

}  // namespace menutext
