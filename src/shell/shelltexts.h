#pragma once

// The user texts of the application shell: the command-line help, the main
// frame's own menus, the console and connect panes and the texts the shell
// registers for its dialogs. Type word, domain and key are what the text
// tables translate; they stay exactly as they are.

#include "files/restext.h"

namespace shelltext {

// Command line: one description per option, in the order of the options
extern mvx::ResText SwitchBatch;
extern mvx::ResText OptionDownload;
extern mvx::ResText OptionInterface;
extern mvx::ResText OptionLanguage;
extern mvx::ResText OptionMMILanguage;
extern mvx::ResText SwitchQuiet;
extern mvx::ResText SwitchReset;
extern mvx::ResText OptionExport;
extern mvx::ResText OptionUpdate;
extern mvx::ResText OptionEOL;
extern mvx::ResText SwitchHelp;
extern mvx::ResText NoDisplay;

// Main frame menus of its own domain, each followed by its help text
extern mvx::ResTextMenu HelpDeviceClose;
extern mvx::ResTextMenu DeviceFirmwareUpdate;
extern mvx::ResTextMenu HelpDeviceFirmwareUpdate;
extern mvx::ResTextMenu DeviceLanguageTextDownload;
extern mvx::ResTextMenu HelpDeviceLanguageTextDownload;
extern mvx::ResTextMenu DeviceFactorySettings;
extern mvx::ResTextMenu HelpDeviceFactorySettings;
extern mvx::ResTextMenu DeviceReset;
extern mvx::ResTextMenu HelpDeviceReset;
extern mvx::ResTextMenu ExtraAccessLevel;
extern mvx::ResTextMenu HelpExtraAccessLevel;
extern mvx::ResTextMenu ExtraTools;
extern mvx::ResTextMenu HelpExtraTools;
extern mvx::ResTextMenu Window;
extern mvx::ResTextMenu WindowMyControls;
extern mvx::ResTextMenu HelpWindowMyControls;
extern mvx::ResTextMenu WindowTaskbar;
extern mvx::ResTextMenu HelpWindowTaskbar;
extern mvx::ResTextMenu WindowCloseAll;
extern mvx::ResTextMenu HelpWindowCloseAll;
extern mvx::ResTextMenu AdminCheckDeviceText;
extern mvx::ResTextMenu HelpAdminCheckDeviceText;
extern mvx::ResTextMenu FileImportParameter;
extern mvx::ResTextMenu HelpFileImportParameter;

// Progress dialogs of the data transfers
extern mvx::ResText GaugeTitle;
extern mvx::ResText GaugeConnect;
extern mvx::ResText GaugeUpload;
extern mvx::ResText GaugeParameter;

// After a change of language
extern mvx::ResText LanguageChangedTitle;
extern mvx::ResText LanguageChangedInfo;

// Access level choice
extern mvx::ResText AccessLevelChoiceMessage;
extern mvx::ResText AccessLevelChoiceTitle;

// Panes
extern mvx::ResText ConsoleTitle;
extern mvx::ResText ConnectTitle;
extern mvx::ResText ConnectTextCom;
extern mvx::ResText ConnectTextTcp;

// Titles of the tool frames
extern mvx::ResText ControlFrameName;
extern mvx::ResText ActualValuesFrameName;
extern mvx::ResText DeviceInfoFrameName;
extern mvx::ResText ErrorStateFrameName;
extern mvx::ResText OscilloscopeFrameName;
extern mvx::ResText DeveloperFrameName;

}  // namespace shelltext
