/*
 * Defines the label and status help texts for the document-dependent menus as global objects that
 * the menu code shares. Each one is built from the group "MainFrame", a key and an English text. A
 * help text's key is its label's key with "help " in front, as in "help tasks.device info" for
 * "tasks.device info", so the two have to be changed together.
 */
#include "shell/documentmenutexts.h"

namespace menutext {

// A menu title rather than an entry, so it has no help partner; the same holds for Administration.
mvx::ResTextMenu Selection(L"MainFrame", L"tasks", L"&Selection");
mvx::ResTextMenu DeviceInfo(L"MainFrame", L"tasks.device info", L"&Device Info");
mvx::ResTextMenu HelpDeviceInfo(L"MainFrame", L"help tasks.device info", L"Show device information");
mvx::ResTextMenu Administration(L"MainFrame", L"admin", L"&Administration");
mvx::ResTextMenu ParameterAdministration(L"MainFrame", L"admin.para admin", L"&Parameter Administration");
mvx::ResTextMenu HelpParameterAdministration(L"MainFrame", L"help admin.para admin", L"Administrate parameter");
mvx::ResTextMenu MMIAdministration(L"MainFrame", L"admin.mmi admin", L"&MMI Administration");
mvx::ResTextMenu HelpMMIAdministration(L"MainFrame", L"help admin.mmi admin", L"Administrate MMI data");
mvx::ResTextMenu SaveMotorData(L"MainFrame", L"admin.save motor data", L"&Save motor parameter");
mvx::ResTextMenu HelpSaveMotorData(L"MainFrame", L"help admin.save motor data", L"Write motor parameter to file");
// The key speaks of a parameter update where the visible text says download file; both belong to
// the same entry.
mvx::ResTextMenu SaveParameterUpdate(L"MainFrame", L"admin.save para update", L"&Save download file");
mvx::ResTextMenu HelpSaveParameterUpdate(L"MainFrame", L"help admin.save para update",
                                         L"Write parameter data to download file");
// The "&" marks the letter after it as the keyboard mnemonic, here the E and not the first letter.
mvx::ResTextMenu SaveEtherCATFile(L"MainFrame", L"extra.save ethercat file", L"Save &EtherCAT file");
mvx::ResTextMenu HelpSaveEtherCATFile(L"MainFrame", L"help extra.save ethercat file", L"Save EtherCAT file");
mvx::ResTextMenu ResetEtherNetIP(L"MainFrame", L"extra.reset ethernetip parameter",
                                 L"&Reset EtherNet/IP parameter");
mvx::ResTextMenu HelpResetEtherNetIP(L"MainFrame", L"help extra.reset ethernetip parameter",
                                     L"Reset all EtherNet/IP parameter");
// Only the wording names developers; nothing in this definition restricts who sees the entry.
mvx::ResTextMenu DeleteErrorHistory(L"MainFrame", L"extra.delete error history",
                                    L"&Delete error history (Developer)");
mvx::ResTextMenu HelpDeleteErrorHistory(L"MainFrame", L"help extra.delete error history",
                                        L"Delete error history for developer");
mvx::ResTextMenu ProfinetName(L"MainFrame", L"extra.profinet name", L"&PROFINET Name");
mvx::ResTextMenu HelpProfinetName(L"MainFrame", L"help extra.profinet name", L"Set PROFINET name");
mvx::ResTextMenu BluetoothName(L"MainFrame", L"extra.bluetooth name", L"&Bluetooth Name");
mvx::ResTextMenu HelpBluetoothName(L"MainFrame", L"help extra.bluetooth name", L"Set bluetooth name");

}  // namespace menutext
