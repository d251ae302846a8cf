/*
 * Defines the shell's texts as global objects that hold a domain, a key and the English wording.
 * They are constructed before main, in the order of definition here and not in that of the
 * header's declarations, so moving a line changes the order of an exported table. Construction
 * order between source files is not fixed by the language, so a static initialiser elsewhere must
 * not read these texts.
 */
#include "shell/shelltexts.h"

// Constructed, and so registered, in this order: an exported text table
// lists them so.

namespace shelltext {

// Command line
mvx::ResText SwitchBatch(L"CommandLine", L"SwitchBatch", L"Start batch");
// The names tell two kinds apart: an Option text describes a setting or an action of its own, such
// as a language or an export, a Switch text a plain flag such as quiet or help.
mvx::ResText OptionDownload(L"CommandLine", L"OptionDownload", L"Switch to download mode");
mvx::ResText OptionInterface(L"CommandLine", L"OptionInterface", L"Set interface for downloads");
mvx::ResText OptionLanguage(L"CommandLine", L"OptionLanguage", L"Set program language");
mvx::ResText OptionMMILanguage(L"CommandLine", L"OptionMMILanguage", L"Download MMI language to device");
mvx::ResText SwitchQuiet(L"CommandLine", L"SwitchQuiet", L"No message boxes");
mvx::ResText SwitchReset(L"CommandLine", L"SwitchReset", L"Reset error");
mvx::ResText OptionExport(L"CommandLine", L"OptionExport", L"Export file with device data");
mvx::ResText OptionUpdate(L"CommandLine", L"OptionUpdate", L"Download firmware update");
mvx::ResText OptionEOL(L"CommandLine", L"OptionEOL", L"Write EOL data to file");
mvx::ResText SwitchHelp(L"CommandLine", L"SwitchHelp", L"Show the command line parameter");
// Describes no option: it is a message for a failed start that shares the command-line domain.
mvx::ResText NoDisplay(L"CommandLine", L"NoDisplay", L"The window system cannot be reached (is DISPLAY set?).");

// Main frame menus
mvx::ResTextMenu HelpDeviceClose(L"MainFrame", L"help device.close", L"Close device and file");
// The ampersand marks the letter that selects the entry from the keyboard, here U. The device
// entries use U, L, F and R, so a new one needs another letter to stay unambiguous.
mvx::ResTextMenu DeviceFirmwareUpdate(L"MainFrame", L"device.firmware upd", L"Firmware &Update");
// A help text has the key of its menu entry with "help " in front: "device.firmware upd" gives
// "help device.firmware upd". A renamed key must change in both places.
mvx::ResTextMenu HelpDeviceFirmwareUpdate(L"MainFrame", L"help device.firmware upd",
                                          L"Download firmware update to device");
mvx::ResTextMenu DeviceLanguageTextDownload(L"MainFrame", L"device.lang text download",
                                            L"&Language text download");
mvx::ResTextMenu HelpDeviceLanguageTextDownload(L"MainFrame", L"help device.lang text download",
                                                L"Download language text to device");
mvx::ResTextMenu DeviceFactorySettings(L"MainFrame", L"device.factory settings", L"&Factory Settings");
mvx::ResTextMenu HelpDeviceFactorySettings(L"MainFrame", L"help device.factory settings",
                                           L"reset factory settings");
mvx::ResTextMenu DeviceReset(L"MainFrame", L"device.reset", L"&Reset");
mvx::ResTextMenu HelpDeviceReset(L"MainFrame", L"help device.reset", L"Reset");
mvx::ResTextMenu ExtraAccessLevel(L"MainFrame", L"extra.access level", L"&Access Level");
mvx::ResTextMenu HelpExtraAccessLevel(L"MainFrame", L"help extra.access level", L"Change access level");
mvx::ResTextMenu ExtraTools(L"MainFrame", L"extra.tools", L"&Tools");
mvx::ResTextMenu HelpExtraTools(L"MainFrame", L"help extra.tools", L"Open an extern tool.");
// The key without a dot names the menu itself; the entries below it put "window." in front of
// their own part.
mvx::ResTextMenu Window(L"MainFrame", L"window", L"&Window");
mvx::ResTextMenu WindowMyControls(L"MainFrame", L"window.my controls", L"&My Controls");
mvx::ResTextMenu HelpWindowMyControls(L"MainFrame", L"help window.my controls", L"Show/Hide sidebar");
mvx::ResTextMenu WindowTaskbar(L"MainFrame", L"window.taskbar", L"&Taskbar");
mvx::ResTextMenu HelpWindowTaskbar(L"MainFrame", L"help window.taskbar", L"Show/Hide taskbar");
mvx::ResTextMenu WindowCloseAll(L"MainFrame", L"window.close all", L"&Close All");
mvx::ResTextMenu HelpWindowCloseAll(L"MainFrame", L"help window.close all", L"Close all windows");
mvx::ResTextMenu AdminCheckDeviceText(L"MainFrame", L"admin.check devicetext", L"&Check devicetext");
mvx::ResTextMenu HelpAdminCheckDeviceText(L"MainFrame", L"help admin.check devicetext", L"Check devicetext");
mvx::ResTextMenu FileImportParameter(L"MainFrame", L"file.import parameter", L"&Import parameter");
mvx::ResTextMenu HelpFileImportParameter(L"MainFrame", L"help file.import parameter",
                                         L"Import parameter from file");

// Progress dialogs
mvx::ResText GaugeTitle(L"GaugeDlg", L"title", L"Data Transfer");
// The keys of this domain are written in lower case, while others use "Title" or "TextCom". The
// spelling belongs to the key, so do not make it uniform.
mvx::ResText GaugeConnect(L"GaugeDlg", L"connect", L"Connect to Device");
mvx::ResText GaugeUpload(L"GaugeDlg", L"upload", L"Uploading data from Device");
mvx::ResText GaugeParameter(L"GaugeDlg", L"parameter", L"Writing parameters");

// Language change
mvx::ResText LanguageChangedTitle(L"LanguageChanged", L"Title", L"Restart required - $1");
// $1 takes the same place here as in the title above, that of the program to be restarted. A
// translation must keep the marker.
mvx::ResText LanguageChangedInfo(L"LanguageChanged", L"Info", L"You must restart $1 before your changes take effect");

// Access level choice
mvx::ResText AccessLevelChoiceMessage(L"ChoiceDlg", L"message", L"Select access level");
mvx::ResText AccessLevelChoiceTitle(L"ChoiceDlg", L"title", L"Access level");

// Panes
mvx::ResText ConsoleTitle(L"Console", L"Title", L"Batch Log");
mvx::ResText ConnectTitle(L"ConnectPanel", L"Title", L"Connecting Device");
// $1 stands for the kind of device and $2 for the port; the quotes belong to the text. With
// "drive" and "COM3" it reads: Trying to connect to 'drive' device on port 'COM3' ...
mvx::ResText ConnectTextCom(L"ConnectPanel", L"TextCom", L"Trying to connect to '$1' device on port '$2' ...");
// The counterpart for a network connection: $1 keeps its meaning, but $2 is now the IP address.
mvx::ResText ConnectTextTcp(L"ConnectPanel", L"TextTCP",
                            L"Trying to connect to '$1' device with IP address '$2' ...");

// Tool frame titles
mvx::ResText ControlFrameName(L"ControlFrame", L"Name", L"Control");
// The frame titles all use the key "Name", so here the domain tells them apart; a new frame needs
// a domain of its own.
mvx::ResText ActualValuesFrameName(L"ActualValuesFrame", L"Name", L"Actual Values");
mvx::ResText DeviceInfoFrameName(L"DeviceInfoFrame", L"Name", L"Device Info");
mvx::ResText ErrorStateFrameName(L"ErrorStateFrame", L"Name", L"Error");
mvx::ResText OscilloscopeFrameName(L"OscilloscopeFrame", L"Name", L"Oscilloscope");
mvx::ResText DeveloperFrameName(L"DeveloperFrame", L"Name", L"Developer");

}  // namespace shelltext
