/*
 * Defines the program's built-in texts as global objects, each made from a group, a key and an
 * English default. They are constructed during static initialisation in the order of their
 * definitions; between translation units that order is not fixed, so the constructor of a global
 * elsewhere cannot count on finding them ready. Three types divide them: ResText for general
 * texts, ResTextMenu for menu, tool and help texts, ResTextError for numbered messages. Marks such
 * as $1 and $2 stand where arguments belong. Group and key together tell texts apart, so entries
 * that read alike are still separate texts.
 */
#include "texts/apptexts.h"

// One translation unit, so that the texts are constructed, and registered,
// in the order they stand here.

namespace apptext {

// Brand texts: names, file kinds and web addresses that a brand table may replace
mvx::ResText BrandVendor(L"Brand", L"Vendor", L"kestro.example.org");
// The long and the short vendor name have the same default but separate keys, so a brand table can
// replace one without the other. The same holds for Name and Product below.
mvx::ResText BrandVendorLong(L"Brand", L"VendorLong", L"kestro.example.org");
mvx::ResText BrandName(L"Brand", L"Name", L"Inverter");
mvx::ResText BrandProduct(L"Brand", L"Product", L"Inverter");
mvx::ResText BrandDevice(L"Brand", L"Device", L"");
// Extensions are kept bare, without a dot or a wildcard, so code that builds a file name or a
// dialog filter has to add those itself. The other defaults, "kstmot", "kstdownload" and
// "kstscope", also begin with "kst", so compare whole extensions: a test by prefix would take a
// motor file for a plain one.
mvx::ResText BrandFileExtension(L"Brand", L"FileExtension", L"kst");
// The kind name spells out the extension instead of taking it from BrandFileExtension. A brand
// that changes "kst" therefore has to replace this text as well, or dialogs would name the old
// kind. The motor files below are tied to their extension in the same way.
mvx::ResText BrandFiles(L"Brand", L"files", L"kst files");
mvx::ResText BrandMotorFileExtension(L"Brand", L"MotorFileExtension", L"kstmot");
mvx::ResText BrandMotorfiles(L"Brand", L"motorfiles", L"kstmot files");
// Unlike the two kinds above, this name does not contain its extension, so it stays right when
// DownloadFileExtension is replaced. The oscilloscope files are described in the same manner.
mvx::ResText BrandDownloadFiles(L"Brand", L"DownloadFiles", L"parameter download files");
mvx::ResText BrandDownloadFileExtension(L"Brand", L"DownloadFileExtension", L"kstdownload");
mvx::ResText BrandScopeFiles(L"Brand", L"ScopeFiles", L"oscilloscope files");
mvx::ResText BrandScopeFileExtension(L"Brand", L"ScopeFileExtension", L"kstscope");
mvx::ResText BrandDevice2(L"Brand", L"Device2", L"");
mvx::ResText BrandDevice3(L"Brand", L"Device3", L"");
mvx::ResText BrandFileExtension2(L"Brand", L"FileExtension2", L"");
mvx::ResText BrandFileExtension3(L"Brand", L"FileExtension3", L"");
// The numbered keys are written with a capital, "Files2" and "Files3", while the first one is
// "files". Adding a digit to the first key does not give the others, so write each key out.
mvx::ResText BrandFiles2(L"Brand", L"Files2", L"");
mvx::ResText BrandFiles3(L"Brand", L"Files3", L"");
// The address keys are lower-case words with a space, unlike the joined words of most brand keys.
// A key cannot be worked out from the variable name; take it from the definition.
mvx::ResText BrandVendorUrl(L"Brand", L"vendor url", L"");
mvx::ResText BrandProductUrl(L"Brand", L"product url", L"");
mvx::ResText BrandUpdateUrl(L"Brand", L"update url", L"");

// File-type texts
mvx::ResText TextNewFile(L"Application", L"new file", L"new file");
// $1 takes the kind of file: with "kst" for it the text reads "all kst files".
mvx::ResText TextAllFiles(L"Application", L"all files", L"all $1 files");

// Device, file and connection menus, tools and their help
mvx::ResTextMenu MenuToolRefresh(L"Application", L"tool.refresh", L"Refresh");
// Help texts are usually keyed by the word "help", a space and the key of the item they explain,
// here "help tool.refresh" for "tool.refresh". Keep the two keys in step when adding an item.
mvx::ResTextMenu MenuHelpToolRefresh(L"Application", L"help tool.refresh", L"Refresh values periodically");
// In a wxWidgets menu label the ampersand marks the letter that follows as the keyboard mnemonic,
// here D. It is part of the text, so a replacement text has to bring its own and should choose a
// letter that is still free in that menu.
mvx::ResTextMenu MenuDevice(L"Application", L"device", L"&Device");
mvx::ResTextMenu MenuDeviceAutowrite(L"Application", L"device.autowrite", L"&Auto write values");
mvx::ResTextMenu MenuHelpDeviceAutowrite(
    L"Application", L"help device.autowrite",
    L"Automatically write changed parameter values to device");
// The tool-bar form of the command above has its own label without a mnemonic, and its own help.
// The menu's wording is repeated, not referred to, so a change to one help text has to be made in
// the other too.
mvx::ResTextMenu MenuToolAutowrite(L"Application", L"tool.autowrite", L"AutoWrite");
mvx::ResTextMenu MenuHelpToolAutowrite(
    L"Application", L"help tool.autowrite",
    L"Automatically write changed parameter values to device");
// Reading has three forms, for everything, for parameters and for MMI data. This one says
// "everything" in the label itself; the two narrower forms both show a plain "Read" and leave the
// difference to their help texts.
mvx::ResTextMenu MenuDeviceRead(L"Application", L"device.read", L"&Read everything");
mvx::ResTextMenu MenuDeviceReadParaeter(L"Application", L"device.readParaeter", L"&Read");
// The visible label equals that of the parameter form, so the key alone keeps the two apart. Do
// not merge them: each can be replaced separately.
mvx::ResTextMenu MenuDeviceReadMMI(L"Application", L"device.readMMI", L"&Read");
mvx::ResTextMenu MenuHelpDeviceRead(L"Application", L"help device.read", L"Read everything from device");
mvx::ResTextMenu MenuHelpDeviceReadParameter(
    L"Application", L"help device.readParameter",
    L"Read parameters from device");
mvx::ResTextMenu MenuHelpDeviceReadMMI(L"Application", L"help device.readMMI", L"Read MMI data from device");
// One label serves the tool, while three help texts follow for it: everything, parameters, MMI
// data. The tool's caption therefore stays the same whichever of the three helps is shown.
mvx::ResTextMenu MenuToolRead(L"Application", L"tool.read", L"Read");
mvx::ResTextMenu MenuHelpToolRead(L"Application", L"help tool.read", L"Read everything from device");
mvx::ResTextMenu MenuHelpToolReadParameter(L"Application", L"help tool.readParameter", L"Read parameters from device");
mvx::ResTextMenu MenuHelpToolReadMMI(L"Application", L"help tool.readMMI", L"Read MMI data from device");
mvx::ResTextMenu MenuDeviceWrite(L"Application", L"device.write", L"&Write");
// A second write label that names the values explicitly. It shares the mnemonic W with the plain
// form above, so the two would compete for that key if they stood in one menu.
mvx::ResTextMenu MenuDeviceWriteValues(L"Application", L"device.writeValues", L"&Write values");
mvx::ResTextMenu MenuHelpDeviceWrite(L"Application", L"help device.write", L"Write parameter values to device");
mvx::ResTextMenu MenuHelpDeviceWriteParameter(
    L"Application", L"help device.writeParameter",
    L"Write parameter to device");
// The MMI help differs from the parameter help just in the data it names. As with reading, the
// object of the command is told here and not in the label "Write".
mvx::ResTextMenu MenuHelpDeviceWriteMMI(L"Application", L"help device.writeMMI", L"Write MMI data to device");
mvx::ResTextMenu MenuToolWrite(L"Application", L"tool.write", L"Write");
mvx::ResTextMenu MenuHelpToolWrite(L"Application", L"help tool.write", L"Write parametervalues to device");
mvx::ResTextMenu MenuHelpToolWriteParameter(L"Application", L"help tool.writeParameter", L"Write parameter to device");
mvx::ResTextMenu MenuHelpToolWriteMMI(L"Application", L"help tool.writeMMI", L"Write MMI data to device");
mvx::ResTextMenu MenuDeviceDownload(L"Application", L"device.download", L"&Download data");
// Download is described as writing all data, in contrast to the write commands above, whose help
// speaks of parameter values, parameters or MMI data. Keep that contrast in other wordings, as it
// tells the user which command covers more.
mvx::ResTextMenu MenuHelpDeviceDownload(L"Application", L"help device.download", L"Write all data to device");
mvx::ResTextMenu MenuToolDownload(L"Application", L"tool.download", L"Download");
mvx::ResTextMenu MenuHelpToolDownload(L"Application", L"help tool.download", L"Write all data to device");
// The key contains a space, "device.download file", and is a different entry from
// "device.download". The mnemonic is F here and D there, so both can stand in one menu.
mvx::ResTextMenu MenuDeviceDownloadFile(L"Application", L"device.download file", L"&File Download");
mvx::ResTextMenu MenuHelpDeviceDownloadFile(
    L"Application", L"help device.download file",
    L"Write all data from file to device");
// Shows the same caption, "Download", as the tool without a file. A user can tell the two tools
// apart by the help text, which adds "from file", so that addition must not be lost.
mvx::ResTextMenu MenuToolDownloadFile(L"Application", L"tool.download file", L"Download");
mvx::ResTextMenu MenuHelpToolDownloadFile(
    L"Application", L"help tool.download file",
    L"Write all data from file to device");
// The mnemonic sits inside the word: "Co&mmissioning" is displayed as "Commissioning" and reacts
// to M. Searching the sources for the displayed word does not find this label.
mvx::ResTextMenu MenuDeviceComm(L"Application", L"device.comm", L"Co&mmissioning");
mvx::ResTextMenu MenuHelpDeviceComm(L"Application", L"help device.comm", L"Self commissioning");
mvx::ResTextMenu MenuFileImport(L"Application", L"file.import", L"&Import");
mvx::ResTextMenu MenuHelpFileImport(L"Application", L"help file.import", L"Import parameters from file");
mvx::ResTextMenu MenuToolImport(L"Application", L"tool.import", L"Import");
mvx::ResTextMenu MenuHelpToolImport(L"Application", L"help tool.import", L"Import parameters from file");
mvx::ResTextMenu MenuFileExport(L"Application", L"file.export", L"&Export");
// Export speaks of the current table, while import speaks of parameters. The two helps are not
// mirror images, so changing one is no reason to change the other to match.
mvx::ResTextMenu MenuHelpFileExport(L"Application", L"help file.export", L"Export current table to file");
mvx::ResTextMenu MenuToolExport(L"Application", L"tool.export", L"Export");
mvx::ResTextMenu MenuHelpToolExport(L"Application", L"help tool.export", L"Export current table to file");
// Uses O as the mnemonic, not the first letter; a search for the word "Connect" finds the tool
// label but not this one.
mvx::ResTextMenu MenuDeviceConnect(L"Application", L"device.connect", L"C&onnect");
mvx::ResTextMenu MenuHelpDeviceConnect(L"Application", L"help device.connect", L"Connect to device");
mvx::ResTextMenu MenuToolConnect(L"Application", L"tool.connect", L"Connect");
mvx::ResTextMenu MenuHelpToolConnect(L"Application", L"help tool.connect", L"Connect to device");
mvx::ResTextMenu MenuDeviceDisconnect(L"Application", L"device.disconnect", L"&Disconnect");
mvx::ResTextMenu MenuHelpDeviceDisconnect(L"Application", L"help device.disconnect", L"Disconnect from device");
mvx::ResTextMenu MenuToolDisconnect(L"Application", L"tool.disconnect", L"Disconnect");
mvx::ResTextMenu MenuHelpToolDisconnect(L"Application", L"help tool.disconnect", L"Disconnect from device");
// Reconnect is keyed under "file.", although connect and disconnect are under "device.". The tool
// keys have the common prefix "tool." for all three, so the menu prefix cannot be derived from the
// tool's key.
mvx::ResTextMenu MenuFileReconnect(L"Application", L"file.reconnect", L"&Reconnect");
mvx::ResTextMenu MenuHelpFileReconnect(L"Application", L"help file.reconnect", L"Reconnect to device");
mvx::ResTextMenu MenuToolReconnect(L"Application", L"tool.reconnect", L"Reconnect");
mvx::ResTextMenu MenuHelpToolReconnect(L"Application", L"help tool.reconnect", L"Reconnect to device");

// Task views, parameter menu and grid, customer tools, control items
mvx::ResTextMenu MenuTasksActualValues(L"Application", L"tasks.actual values", L"Actual &Values");
// Each task view has four texts in a row: menu label, menu help, tool label and tool help. The two
// help texts of a view are worded alike, so a new wording has to be entered twice.
mvx::ResTextMenu MenuHelpTasksActualValues(L"Application", L"help tasks.actual values", L"Show actual values");
mvx::ResTextMenu MenuToolActualValues(L"Application", L"tool.actual values", L"Actual Values");
mvx::ResTextMenu MenuHelpToolActualValues(L"Application", L"help tool.actual values", L"Show actual values");
mvx::ResTextMenu MenuTasksParameter(L"Application", L"tasks.parameter", L"&Parameter");
mvx::ResTextMenu MenuHelpTasksParameter(L"Application", L"help tasks.parameter", L"Edit parameters");
mvx::ResTextMenu MenuToolParameter(L"Application", L"tool.parameter", L"Parameter");
mvx::ResTextMenu MenuHelpToolParameter(L"Application", L"help tool.parameter", L"Edit parameters");
mvx::ResTextMenu MenuTasksErrorState(L"Application", L"tasks.error state", L"&Error");
mvx::ResTextMenu MenuHelpTasksErrorState(L"Application", L"help tasks.error state", L"Show error");
// The tool says "Error / Warning" where the menu says just "Error". A tool label is thus not
// simply the menu label without its ampersand, and must not be produced by stripping it.
mvx::ResTextMenu MenuToolErrorState(L"Application", L"tool.error state", L"Error / Warning");
mvx::ResTextMenu MenuHelpToolErrorState(L"Application", L"help tool.error state", L"Show error");
mvx::ResTextMenu MenuTasksControl(L"Application", L"tasks.control", L"&Control");
mvx::ResTextMenu MenuHelpTasksControl(L"Application", L"help tasks.control", L"Control device");
mvx::ResTextMenu MenuToolControl(L"Application", L"tool.control", L"Control");
mvx::ResTextMenu MenuHelpToolControl(L"Application", L"help tool.control", L"Control device");
// Mnemonic O. Within the views, V, P, E, C and M are used by the actual values, parameter, error,
// control and multipump entries, which matters when a further view needs a letter.
mvx::ResTextMenu MenuTasksOscilloscope(L"Application", L"tasks.oscilloscope", L"&Oscilloscope");
mvx::ResTextMenu MenuHelpTasksOscilloscope(L"Application", L"help tasks.oscilloscope", L"Oscilloscope function");
mvx::ResTextMenu MenuToolOscilloscope(L"Application", L"tool.oscilloscope", L"Oscilloscope");
mvx::ResTextMenu MenuHelpToolOscilloscope(L"Application", L"help tool.oscilloscope", L"Oscilloscope function");
mvx::ResTextMenu MenuTasksDeveloper(L"Application", L"tasks.developer", L"&Developer");
mvx::ResTextMenu MenuHelpTasksDeveloper(L"Application", L"help tasks.developer", L"Show Developer Panel");
mvx::ResTextMenu MenuToolDeveloper(L"Application", L"tool.developer", L"Developer");
mvx::ResTextMenu MenuHelpToolDeveloper(L"Application", L"help tool.developer", L"Show Developer Panel");
mvx::ResTextMenu MenuTasksDeviceutilization(L"Application", L"tasks.deviceutilization", L"&Device Utilization");
// Written over several lines because of its length alone; the arguments are the same group, key
// and text as in the one-line definitions.
mvx::ResTextMenu MenuHelpTasksDeviceutilization(
    L"Application", L"help tasks.deviceutilization",
    L"Show Device Utilization Panel");
mvx::ResTextMenu MenuToolDeviceutilization(L"Application", L"tool.deviceutilization", L"Device Utilization");
mvx::ResTextMenu MenuHelpToolDeviceutilization(
    L"Application", L"help tool.deviceutilization",
    L"Show Device Utilization Panel");
mvx::ResTextMenu MenuTasksMultipump(L"Application", L"tasks.multipump", L"&Multipump");
mvx::ResTextMenu MenuHelpTasksMultipump(L"Application", L"help tasks.multipump", L"Show Multipump Panel");
mvx::ResTextMenu MenuToolMultipump(L"Application", L"tool.multipump", L"Multipump");
mvx::ResTextMenu MenuHelpToolMultipump(L"Application", L"help tool.multipump", L"Show Multipump Panel");
mvx::ResTextMenu MenuParaDatasets(L"Application", L"para.datasets", L"&Data sets");
mvx::ResTextMenu MenuHelpParaDatasets(L"Application", L"help para.datasets", L"Data sets");
// $1 is the source and $2 the target in all six copy texts. With the default data set names the
// label reads "Copy 'Dataset 1' to 'Dataset 2'". A translation may move the marks within the
// sentence but must not exchange their roles, or it would announce the copy in the wrong
// direction.
mvx::ResTextMenu MenuParaCopyValue1To2(L"Application", L"para.CopyValue1To2", L"Copy '$1' to '$2'");
mvx::ResTextMenu MenuHelpParaCopyValue1To2(
    L"Application", L"help para.CopyValue1To2",
    L"Copy '$1' to '$2' for the selected parameter");
// Covers the parameters displayed at the moment, while the next label covers all of them. The
// mnemonics D and A follow that difference, and the first copy label has none.
mvx::ResTextMenu MenuParaCopyAllDisplValues1To2(
    L"Application", L"para.CopyAllDisplValues1To2",
    L"Copy all &displayed '$1' to '$2'");
mvx::ResTextMenu MenuHelpParaCopyAllDisplValues1To2(
    L"Application", L"help para.CopyAllDisplValues1To2",
    L"Copy '$1' to '$2' for all displayed parameters");
mvx::ResTextMenu MenuParaCopyAllValues1To2(
    L"Application", L"para.CopyAllValues1To2",
    L"Copy &all parameter '$1' to '$2'");
// "For all parameters" is the one warning that hidden parameters are copied as well; keep it
// distinct from "all displayed" above.
mvx::ResTextMenu MenuHelpParaCopyAllValues1To2(
    L"Application", L"help para.CopyAllValues1To2",
    L"Copy '$1' to '$2' for all parameters");
// The label speaks of data sets in general, the help of data set 2, which is also what the key
// names: data set 2 is what the entry makes visible.
mvx::ResTextMenu MenuParaShowDataSet2(L"Application", L"para.ShowDataSet2", L"Display data &sets");
mvx::ResTextMenu MenuHelpParaShowDataSet2(L"Application", L"help para.ShowDataSet2", L"Show data set 2");
mvx::ResTextMenu MenuParaCompare(L"Application", L"para.Compare", L"&Compare");
// The label is a fragment that reads on from "Compare" above it. The help is shown by itself and
// so repeats the verb: "Compare with File". The factory settings entry is built the same way.
mvx::ResTextMenu MenuParaWithFile(L"Application", L"para.WithFile", L"With &File");
mvx::ResTextMenu MenuHelpParaWithFile(L"Application", L"help para.WithFile", L"Compare with File");
// S is the mnemonic because F is used by "With &File"; with O for "Off" the three entries have
// different letters.
mvx::ResTextMenu MenuParaWithFactSettings(L"Application", L"para.WithFactSettings", L"With Factory &Settings");
mvx::ResTextMenu MenuHelpParaWithFactSettings(
    L"Application", L"help para.WithFactSettings",
    L"Compare with Factory Settings");
mvx::ResTextMenu MenuParaOff(L"Application", L"para.Off", L"&Off");
// Names the comparison again, since "Off" alone would not say what is switched off.
mvx::ResTextMenu MenuHelpParaOff(L"Application", L"help para.Off", L"Switch Compare off");
mvx::ResTextMenu MenuToolCustom1(L"Application", L"tool.custom1", L"");
// A customer tool has three texts: the tool label, this tool help, and a further help whose key
// leaves out "tool.", here "help custom1". The four customer tools repeat the pattern with the
// digits 1 to 4.
mvx::ResTextMenu MenuHelpToolCustom1(L"Application", L"help tool.custom1", L"");
mvx::ResTextMenu MenuHelpCustom1(L"Application", L"help custom1", L"");
mvx::ResTextMenu MenuToolCustom2(L"Application", L"tool.custom2", L"");
mvx::ResTextMenu MenuHelpToolCustom2(L"Application", L"help tool.custom2", L"");
mvx::ResTextMenu MenuHelpCustom2(L"Application", L"help custom2", L"");
mvx::ResTextMenu MenuToolCustom3(L"Application", L"tool.custom3", L"");
mvx::ResTextMenu MenuHelpToolCustom3(L"Application", L"help tool.custom3", L"");
mvx::ResTextMenu MenuHelpCustom3(L"Application", L"help custom3", L"");
mvx::ResTextMenu MenuToolCustom4(L"Application", L"tool.custom4", L"");
mvx::ResTextMenu MenuHelpToolCustom4(L"Application", L"help tool.custom4", L"");
mvx::ResTextMenu MenuHelpCustom4(L"Application", L"help custom4", L"");
mvx::ResTextMenu MenuHelpToolManOverride(L"Application", L"help tool.man override", L"Enable");

// Context menu
mvx::ResTextMenu ContextMenuAdd2Sidebar(L"ContextMenu", L"Add2Sidebar", L"&Add to sidebar");
// In this group the help key is formed with a suffix, "Add2Sidebar.help", not with the "help "
// prefix used for the menus in the Application group. Code that builds help keys has to know the
// group.
mvx::ResTextMenu ContextMenuAdd2SidebarHelp(L"ContextMenu", L"Add2Sidebar.help", L"Copy this item to the sidebar");

// Numbered error messages
mvx::ResTextError ErrorE100(L"Application", L"E100", L"E100 Communication DLL hanging!");
// The number is stored three times: in the variable name, in the key and at the start of the text.
// The message shows the one in the text, so a replacement text has to repeat it, and renumbering
// means changing all three. The number need not be unique: other keys with a suffix, such as
// "E102TCP", show E102 too.
mvx::ResTextError ErrorE102(L"Application", L"E102", L"E102 Cannot open serial port '$1'!");
mvx::ResTextError ErrorE103(L"Application", L"E103", L"E103 No answer received at serial port '$1'!");
mvx::ResTextError ErrorE104(L"Application", L"E104", L"E104 Address not accessible '$1'!");
mvx::ResTextError ErrorE105(L"Application", L"E105", L"E105 Not online '$1'!");
// The arguments are numbered by meaning, not by their place in the sentence: $1 is the port, as in
// the messages above, and the error number is $2 although it comes first. With COM3 and 7 the text
// reads "E109 Unknown error 7 at serial port 'COM3'!".
mvx::ResTextError ErrorE109(L"Application", L"E109", L"E109 Unknown error $2 at serial port '$1'!");
// From here to E109TCP the serial messages are repeated for network connections. $1 is now the IP
// address and $2 is still the error number, so the same arguments fit either set and the caller
// just has to pick the key for its kind of connection.
mvx::ResTextError ErrorE102TCP(L"Application", L"E102TCP", L"E102 Cannot open socket on IP address '$1'!");
mvx::ResTextError ErrorE103TCP(L"Application", L"E103TCP", L"E103 No answer received at IP address '$1'!");
mvx::ResTextError ErrorE104TCP(L"Application", L"E104TCP", L"E104 IP address not accessible '$1'!");
mvx::ResTextError ErrorE105TCP(L"Application", L"E105TCP", L"E105 Not online '$1'!");
mvx::ResTextError ErrorE109TCP(L"Application", L"E109TCP", L"E109 Unknown error $2 at IP address '$1'!");
// SREC is a text format for memory images; $1 is the file name, here without the quotes that most
// file messages put around it.
mvx::ResTextError ErrorE121(L"Application", L"E121", L"E121 File $1 is not a valid SREC file!");
mvx::ResTextError ErrorE122(L"Application", L"E122", L"E122 Cannot load data from Device!");
// The question mark stands for the value the user has to type after "/i=". It is plain text, not a
// place for an argument.
mvx::ResTextError ErrorE130(L"Application", L"E130", L"E130 Interface argument /i=? is missing!");
mvx::ResTextError ErrorE131(L"Application", L"E131", L"E131 Batch mode without anything to do!");
mvx::ResTextError ErrorE132(L"Application", L"E132", L"E132 Invalid file type. File '$1' not downloaded!");
mvx::ResTextError ErrorE133(L"Application", L"E133", L"E133 Invalid version: '$1'!");
// In the messages E200 to E249 the argument comes straight after the number, as a lead-in telling
// what the error is about, and has no quotes. If it is empty, two spaces are left between number
// and text.
mvx::ResTextError ErrorE200(L"Application", L"E200", L"E200 $1 Parameter is not writeable!");
mvx::ResTextError ErrorE201(L"Application", L"E201", L"E201 $1 Invalid value!");
mvx::ResTextError ErrorE202(L"Application", L"E202", L"E202 $1 Unknown parameter!");
mvx::ResTextError ErrorE211(L"Application", L"E211", L"E211 $1 Communication thread error!");
mvx::ResTextError ErrorE212(L"Application", L"E212", L"E212 $1 Communication offline!");
mvx::ResTextError ErrorE213(L"Application", L"E213", L"E213 $1 Send failed!");
mvx::ResTextError ErrorE214(L"Application", L"E214", L"E214 $1 No answer from device!");
mvx::ResTextError ErrorE215(L"Application", L"E215", L"E215 $1 Undefined error!");
mvx::ResTextError ErrorE216(L"Application", L"E216", L"E216 $1 Communication port not available!");
mvx::ResTextError ErrorE217(L"Application", L"E217", L"E217 $1 Invalid command!");
// Several messages concern a wrong length and are easily confused: E218 is about data, E223 about
// the message, E224 about a string and E248 about the data of a write. Choose by the thing
// measured, as the number is what a user will report.
mvx::ResTextError ErrorE218(L"Application", L"E218", L"E218 $1 Invalid data length!");
mvx::ResTextError ErrorE219(L"Application", L"E219", L"E219 $1 Invalid parameter!");
mvx::ResTextError ErrorE220(L"Application", L"E220", L"E220 $1 Invalid frame!");
mvx::ResTextError ErrorE221(L"Application", L"E221", L"E221 $1 CKS error!");
mvx::ResTextError ErrorE222(L"Application", L"E222", L"E222 $1 Invalid format/data!");
mvx::ResTextError ErrorE223(L"Application", L"E223", L"E223 $1 Invalid message length!");
mvx::ResTextError ErrorE224(L"Application", L"E224", L"E224 $1 Invalid string length!");
mvx::ResTextError ErrorE225(L"Application", L"E225", L"E225 $1 Port unknown!");
// The catch-all of the communication errors has no place for a code. Where the unknown code should
// be shown, E299 offers one as $2.
mvx::ResTextError ErrorE229(L"Application", L"E229", L"E229 $1 Unknown communication error!");
mvx::ResTextError ErrorE230(L"Application", L"E230", L"E230 $1 Address not accessible!");
mvx::ResTextError ErrorE231(L"Application", L"E231", L"E231 $1 Command not supported!");
mvx::ResTextError ErrorE232(L"Application", L"E232", L"E232 $1 Invalid request!");
mvx::ResTextError ErrorE233(L"Application", L"E233", L"E233 $1 Flash erasing error!");
mvx::ResTextError ErrorE234(L"Application", L"E234", L"E234 $1 Flash programming error!");
mvx::ResTextError ErrorE235(L"Application", L"E235", L"E235 $1 Invalid login!");
mvx::ResTextError ErrorE236(L"Application", L"E236", L"E236 $1 Invalid mode requested!");
mvx::ResTextError ErrorE237(L"Application", L"E237", L"E237 $1 Can't change to requested mode!");
mvx::ResTextError ErrorE238(L"Application", L"E238", L"E238 $1 Memory page not supported!");
mvx::ResTextError ErrorE239(L"Application", L"E239", L"E239 $1 Message can't be processed!");
mvx::ResTextError ErrorE240(L"Application", L"E240", L"E240 $1 login required!");
// Reads much like E221 and E923, which also report a bad check value. This one and E221 take the
// lead-in argument; E923 takes none.
mvx::ResTextError ErrorE241(L"Application", L"E241", L"E241 $1 Checksum error!");
mvx::ResTextError ErrorE242(L"Application", L"E242", L"E242 $1 Wrong direction!");
mvx::ResTextError ErrorE243(L"Application", L"E243", L"E243 $1 Bus addressing error!");
mvx::ResTextError ErrorE244(L"Application", L"E244", L"E244 $1 Command size error!");
mvx::ResTextError ErrorE245(L"Application", L"E245", L"E245 $1 Response buffer overflow!");
mvx::ResTextError ErrorE246(L"Application", L"E246", L"E246 $1 Service is busy!");
mvx::ResTextError ErrorE247(L"Application", L"E247", L"E247 $1 Service is not initialized!");
mvx::ResTextError ErrorE248(L"Application", L"E248", L"E248 $1 Invalid write data size!");
// Concerns an address. For a parameter that cannot be written there is E200, and for a locked one
// E924.
mvx::ResTextError ErrorE249(L"Application", L"E249", L"E249 $1 Address is write protected!");
// E260 to E263 report that sending a request failed, each naming the request. They take no
// argument, so the message cannot say which device was meant.
mvx::ResTextError ErrorE260(L"Application", L"E260", L"E260 Sending error acknowledge failed!");
mvx::ResTextError ErrorE261(L"Application", L"E261", L"E261 Sending delete error history failed!");
mvx::ResTextError ErrorE262(L"Application", L"E262", L"E262 Sending acknowledge multipump errors failed!");
mvx::ResTextError ErrorE263(L"Application", L"E263", L"E263 Sending reset EtherNet/IP parameter failed!");
// The messages of the 900 range carry their whole meaning in the fixed text; among them E911 and
// E912 alone have a $1. An argument given to one of the others has no place to appear.
mvx::ResTextError ErrorE900(L"Application", L"E900", L"E900 Invalid key!");
mvx::ResTextError ErrorE901(L"Application", L"E901", L"E901 No files!");
mvx::ResTextError ErrorE902(L"Application", L"E902", L"E902 Invalid file!");
mvx::ResTextError ErrorE903(L"Application", L"E903", L"E903 Invalid settings!");
mvx::ResTextError ErrorE904(L"Application", L"E904", L"E904 Read access failed!");
mvx::ResTextError ErrorE905(L"Application", L"E905", L"E905 Badge mismatch!");
mvx::ResTextError ErrorE906(L"Application", L"E906", L"E906 Control failed!");
mvx::ResTextError ErrorE907(L"Application", L"E907", L"E907 Invalid counter!");
mvx::ResTextError ErrorE908(L"Application", L"E908", L"E908 Set default failed!");
mvx::ResTextError ErrorE909(L"Application", L"E909", L"E909 Get drive status failed!");
mvx::ResTextError ErrorE910(L"Application", L"E910", L"E910 Drive is in terminal control mode!");
// The lead-in $1 comes back for this message and the next one, in the same position as in the 200
// range.
mvx::ResTextError ErrorE911(L"Application", L"E911", L"E911 $1 Set speed reference failed!");
mvx::ResTextError ErrorE912(L"Application", L"E912", L"E912 $1 Write parameter failed!");
mvx::ResTextError ErrorE913(L"Application", L"E913", L"E913 Set user default failed!");
mvx::ResTextError ErrorE914(L"Application", L"E914", L"E914 Drive is running, failed to progress!");
mvx::ResTextError ErrorE920(L"Application", L"E920", L"E920 Drive is tripped!");
// A group that mostly describes the state of the drive, not a failed transfer: tripped, standby
// and running here, further down master/slave operation, inhibit, under voltage and external 24V
// supply.
mvx::ResTextError ErrorE921(L"Application", L"E921", L"E921 Drive is in standby mode!");
mvx::ResTextError ErrorE922(L"Application", L"E922", L"E922 Drive is running!");
mvx::ResTextError ErrorE923(L"Application", L"E923", L"E923 Checksum wrong!");
mvx::ResTextError ErrorE924(L"Application", L"E924", L"E924 Parameter is locked!");
mvx::ResTextError ErrorE925(L"Application", L"E925", L"E925 Hardware is not ready (not enabled)!");
mvx::ResTextError ErrorE926(L"Application", L"E926", L"E926 Parameter index over limit!");
// A limit error for the speed reference. E926 is the one for a parameter index and E931 the one
// for a value, so the three tell which number was too large or out of range.
mvx::ResTextError ErrorE927(L"Application", L"E927", L"E927 Speed reference over limit!");
mvx::ResTextError ErrorE928(L"Application", L"E928", L"E928 Drive is busy processing parameter!");
mvx::ResTextError ErrorE929(L"Application", L"E929", L"E929 Drive is in master/slave operation mode!");
mvx::ResTextError ErrorE930(L"Application", L"E930", L"E930 Parameter list writing function is not completed!");
mvx::ResTextError ErrorE931(L"Application", L"E931", L"E931 Value is out of range!");
mvx::ResTextError ErrorE932(L"Application", L"E932", L"E932 Drive is in inhibit mode!");
mvx::ResTextError ErrorE933(L"Application", L"E933", L"E933 Drive is in under voltage mode!");
mvx::ResTextError ErrorE934(L"Application", L"E934", L"E934 Power rating mismatch!");
mvx::ResTextError ErrorE935(L"Application", L"E935", L"E935 Parameter write error!");
mvx::ResTextError ErrorE936(L"Application", L"E936", L"E936 Parameter read error!");
mvx::ResTextError ErrorE937(L"Application", L"E937", L"E937 No valid data in internal memory!");
mvx::ResTextError ErrorE938(L"Application", L"E938", L"E938 Incorrect Password!");
// Reports the supply state alone. E953 reports the same state as the reason why a firmware update
// is impossible, so the update should use that one.
mvx::ResTextError ErrorE939(L"Application", L"E939", L"E939 Drive is in external 24V mode!");
mvx::ResTextError ErrorE940(L"Application", L"E940", L"E940 Command is not supported!");
mvx::ResTextError ErrorE950(L"Application", L"E950", L"E950 Multiple drives are detected in the same network!");
mvx::ResTextError ErrorE951(
    L"Application", L"E951",
    L"E951 Selected target drive does not support firmware upgrade function!");
// The required state depends on the type of drive: inhibit for the Eco drive, stop for the others.
// One message serves both cases, so it needs no argument for the type.
mvx::ResTextError ErrorE952(
    L"Application", L"E952",
    L"E952 Drive is not in inhibit mode (Eco drive) or Stop mode (other drive types)!");
mvx::ResTextError ErrorE953(
    L"Application", L"E953",
    L"E953 Drive is in external 24V mode, it is not possible to update drive firmware!");
// Fits just the case where both paths are invalid, as the text says. Trouble with the file itself
// has its own messages from E956 on: invalid, wrong type or damaged, not decryptable, without
// data.
mvx::ResTextError ErrorE954(
    L"Application", L"E954",
    L"E954 No firmware files are selected, both ioPath and psPath are invalid!");
mvx::ResTextError ErrorE955(L"Application", L"E955", L"E955 Failed to upgrade selected firmware!");
mvx::ResTextError ErrorE956(L"Application", L"E956", L"E956 Selected file is invalid!");
mvx::ResTextError ErrorE957(L"Application", L"E957", L"E957 Incompatible file type or corrupted data in file!");
mvx::ResTextError ErrorE958(L"Application", L"E958", L"E958 Could not decrypt the firmware file!");
mvx::ResTextError ErrorE959(L"Application", L"E959", L"E959 No data in selected file!");
mvx::ResTextError ErrorE960(L"Application", L"E960", L"E960 Firmware upgrade file has invalid content!");
mvx::ResTextError ErrorE961(
    L"Application", L"E961",
    L"E961 No drive information in firmware file or drive information is not in correct format!");
// From here to E970 a message names the property in which the drive and the firmware file differ.
// They show no values, so the user learns what differs but not what was found or expected.
mvx::ResTextError ErrorE962(L"Application", L"E962", L"E962 Drive type mismatch!");
mvx::ResTextError ErrorE963(L"Application", L"E963", L"E963 Drive size mismatch!");
mvx::ResTextError ErrorE964(
    L"Application", L"E964",
    L"E964 Drive firmware version is out of range of version number file supports!");
// Nearly the same words as E905, "Badge mismatch!", but a separate message of the firmware group.
// E969 and E934 are a similar pair for power.
mvx::ResTextError ErrorE965(L"Application", L"E965", L"E965 Drive badge mismatch!");
mvx::ResTextError ErrorE966(L"Application", L"E966", L"E966 Hardware mismatch!");
mvx::ResTextError ErrorE967(L"Application", L"E967", L"E967 Serial number mismatch!");
mvx::ResTextError ErrorE968(L"Application", L"E968", L"E968 Voltage mismatch!");
mvx::ResTextError ErrorE969(L"Application", L"E969", L"E969 Power mismatch!");
mvx::ResTextError ErrorE970(L"Application", L"E970", L"E970 Input phase mismatch!");
// The sequence goes back to the 200 range here. The list as a whole is not sorted by number, so
// search for a number in the entire list before giving it to a new message.
mvx::ResTextError ErrorE290(L"Application", L"E290", L"E290 $1 Received data size error!");
mvx::ResTextError ErrorE291(L"Application", L"E291", L"E291 $1 No data buffer!");
// Counts values, while the next message counts bytes. Both add that the oscilloscope was stopped,
// so they suit an error that ends the recording, not one that is merely skipped.
mvx::ResTextError ErrorE292(L"Application", L"E292", L"E292 $1 Wrong number of values received! Oscilloscope stopped.");
mvx::ResTextError ErrorE293(L"Application", L"E293", L"E293 $1 Wrong number of bytes received! Oscilloscope stopped.");
mvx::ResTextError ErrorE294(L"Application", L"E294", L"E294 $1 Unknown drive Id!");
mvx::ResTextError ErrorE295(L"Application", L"E295", L"E295 $1 Write access rejected!");
// $1 is the lead-in and $2 the code of the error: with "P5" and 12 it reads "E299 P5 unknown error
// 12!".
mvx::ResTextError ErrorE299(L"Application", L"E299", L"E299 $1 unknown error $2!");
// This message and E301 differ in one word, added or changed. Both give the running log as the
// reason, so the user knows that stopping it removes the obstacle.
mvx::ResTextError ErrorE300(L"Application", L"E300", L"E300 Control can't be added because log is running!");
mvx::ResTextError ErrorE301(L"Application", L"E301", L"E301 Control can't be changed because log is running!");
mvx::ResTextError ErrorE302(L"Application", L"E302", L"E302 Can't insert this item into this sidebar!");
mvx::ResTextError ErrorE414(L"Application", L"E414", L"E414 Invalid device!");
mvx::ResTextError ErrorE501(L"Application", L"E501", L"E501 Invalid input!");
mvx::ResTextError ErrorE502(L"Application", L"E502", L"E502 Index already exists!");
mvx::ResTextError ErrorE503(L"Application", L"E503", L"E503 Invalid index!");
mvx::ResTextError ErrorE540(L"Application", L"E540", L"E540 Error in device text!");
mvx::ResTextError ErrorE541(L"Application", L"E541", L"E541 Missing language data for $1!");
// The line break puts the file name on a line of its own, which keeps a long path readable in a
// message box. The break belongs to the text and has to be kept in a replacement.
mvx::ResTextError ErrorE601(L"Application", L"E601", L"E601 Invalid file format.\nFile '$1'!");
mvx::ResTextError ErrorE602(L"Application", L"E602", L"E602 Invalid index '$1' in row '$2'");
mvx::ResTextError ErrorE603(L"Application", L"E603", L"E603 Unable to detect start of data.\nFile '$1'!");
// Takes four arguments: line, column, index and a final free one. A caller that gives fewer leaves
// a place without a value, and the order counts, since line and column are both plain numbers and
// an exchange would not be noticed.
mvx::ResTextError ErrorE604(L"Application", L"E604", L"E604 Error in line '$1', column '$2', index '$3', '$4'");
mvx::ResTextError ErrorE1001(L"Application", L"E1001", L"E1001 Error in line $2, column $3 in XML-File '$1':\n'$4'!");
mvx::ResTextError ErrorE1002(L"Application", L"E1002", L"E1002 Invalid control '$2'\nin XML-File '$1':\n  $3");
mvx::ResTextError ErrorE1003(L"Application", L"E1003", L"E1003 Can not open '$1'!");
mvx::ResTextError ErrorE1004(L"Application", L"E1004", L"E1004 Invalid bitmap file '$1'!");
mvx::ResTextError ErrorE1005(L"Application", L"E1005", L"E1005 Invalid tool '$1'!");
// Here $1 is the control and not a file, unlike the two XML messages above. The attribute and its
// rejected value follow as $2 and $3.
mvx::ResTextError ErrorE1006(
    L"Application", L"E1006",
    L"E1006 Control '$1' has invalid value for attribute '$2': '$3'!");
mvx::ResTextError ErrorE1007(L"Application", L"E1007", L"E1007 No document for control item!");
mvx::ResTextError ErrorE1008(L"Application", L"E1008", L"E1008 Unknown parameter '$1'!");
mvx::ResTextError ErrorE1009(L"Application", L"E1009", L"E1009 Missing mandatory attribute '$1'!");
// $1 is the line number; the file is fixed in the text and so needs no argument. The doubled
// backslash is one backslash in the message, and each of the three fields gets a line of its own.
mvx::ResTextError ErrorE1011(
    L"Application", L"E1011",
    L"E1011 Error in line $1 in developer\\tools.csv:\nname = '$2'\ntype = '$3'\ncommand = '$4'");
// The arguments are the tool's name, its label and the path of the bitmap, for this message and
// the next alike. This one means that the file cannot be opened, the next that it was found but
// holds no valid picture, so the two lead to different remedies.
mvx::ResTextError ErrorE1101(L"Application", L"E1101", L"E1101 Tool '$1' ('$2') can not open bitmap file '$3'!");
mvx::ResTextError ErrorE1102(L"Application", L"E1102", L"E1102 Tool '$1' ('$2') invalid bitmap file '$3'!");
mvx::ResTextError ErrorE1201(L"Application", L"E1201", L"E1201 Parameter group $1 too high!");
// Parameter data and scope data have separate messages because a file may lack one and still hold
// the other.
mvx::ResTextError ErrorE1301(L"Application", L"E1301", L"E1301 Unable to get parameter data from file!");
mvx::ResTextError ErrorE1302(L"Application", L"E1302", L"E1302 Unable to get scope data from file!");
mvx::ResTextError ErrorE1401(L"Application", L"E1401", L"E1401 Unable to add parameters to XML data!");
mvx::ResTextError ErrorE1402(L"Application", L"E1402", L"E1402 EtherCAT template file '$1' is missing!");
// Gives the ID of the data type, the value and the file to look into, in that order. The file
// comes last, on the second line, as the thing the user is asked to check.
mvx::ResTextError ErrorE1403(
    L"Application", L"E1403",
    L"E1403 Unknown EtherCAT data type, ID='$1', value='$2'.\nCheck file '$3'. !");
mvx::ResTextError ErrorE1501(L"Application", L"E1501", L"E1501 $1 Language text is missing!");
mvx::ResTextError ErrorE8001(L"Application", L"E8001", L"E8001 Unknown error $1");
mvx::ResTextError ErrorE8002(L"Application", L"E8002", L"E8002 Errors in file '$1'.");
mvx::ResTextError ErrorE8003(L"Application", L"E8003", L"E8003 Item missing : $1");
mvx::ResTextError ErrorE8004(L"Application", L"E8004", L"E8004 Label missing: $1");
mvx::ResTextError ErrorE8005(L"Application", L"E8005", L"E8005 Key ='$1' ID = $2");

// Parameter labels
mvx::ResText TextParameter(L"Application", L"Parameter", L"Parameter $1 $2:");
// Takes one argument where the parameter label above takes two. The colon at the end of both shows
// that something is meant to follow, so the code using them adds the rest.
mvx::ResText TextMMIData(L"Application", L"MMI data", L"MMI data $1:");

// Remote-control state
mvx::ResText RemoteControlManual(L"RemoteControlState", L"Manual", L"Manual");

// Access levels
mvx::ResText AccessLevelCurrent(L"AccessLevel", L"current", L"Current access level");
// The levels proper start here; the entry above is a caption in the same group and must not be
// counted as a level.
mvx::ResText AccessLevelMMI(L"AccessLevel", L"MMI", L"MMI");
mvx::ResText AccessLevelUser(L"AccessLevel", L"User", L"User");
// The key is "Oem" but the text shown is "OEM". Look a level up by its key, not by the displayed
// word, which a translation may change as well.
mvx::ResText AccessLevelOem(L"AccessLevel", L"Oem", L"OEM");
// "Application" is a key here, while for most other texts it is the group. The group of this text
// is "AccessLevel".
mvx::ResText AccessLevelApplication(L"AccessLevel", L"Application", L"Application");
mvx::ResText AccessLevelDeveloper(L"AccessLevel", L"Developer", L"Developer");

// Write-all questions
mvx::ResText TextTitleWriteParameterQuestion(L"Application", L"title.writeParameterQuestion", L"Write parameter");
// Asked when nothing was modified: the first line says so, the second offers to write everything
// instead. The title's key is this key with "title." in front, and the two following pairs keep
// that rule.
mvx::ResText TextWriteParameterQuestion(
    L"Application", L"writeParameterQuestion",
    L"No modified parameters found.\nWrite all parameters to device?");
mvx::ResText TextTitleWriteValuesQuestion(L"Application", L"title.writeValuesQuestion", L"Write parameter values");
// The same question for values instead of whole parameters. Both lines have to name the same kind
// of data, since the answer decides what is written to the device.
mvx::ResText TextWriteValuesQuestion(
    L"Application", L"writeValuesQuestion",
    L"No modified parameter values found.\nWrite all parameter values to device?");
mvx::ResText TextTitleWriteMMIQuestion(L"Application", L"title.writeMMIQuestion", L"Write parameter");
// Third form, for MMI data. Its title reads "Write parameter" like the first one, so the kind of
// data is told by this question alone.
mvx::ResText TextWriteMMIQuestion(
    L"Application", L"writeMMIQuestion",
    L"No modified MMI data found.\nWrite all MMI data to device?");

// Data sets, state and dialog texts
mvx::ResText TextDataSet1(L"Application", L"DataSet1", L"Dataset 1");
// The two names can serve as arguments for the copy texts above, where they are put in quotes; the
// texts here therefore have none.
mvx::ResText TextDataSet2(L"Application", L"DataSet2", L"Dataset 2");
// A plain text and not a ResTextError: the state without an error has no number to show.
mvx::ResText TextNoErr(L"Application", L"noErr", L"No error");
mvx::ResText TextConnectDlgTitle(L"Application", L"ConnectDlgTitle", L"Connect to Device");
// Ends with a colon, as the prompt for a choice that follows it in the dialog.
mvx::ResText TextConnectDlgComPort(L"Application", L"ConnectDlgComPort", L"Select com port for device:");
// Names "My Controls" literally. If that name is changed in the user interface, this hint has to
// follow, as nothing links the two.
mvx::ResText TextActualValuesTip(L"Application", L"actualValuesTip", L"Drag values to My Controls for cyclic update!");

// Connection failures told more closely than the numbered texts above; the
// number stays the one the user knows for the failure.
mvx::ResTextError ErrorE102Busy(L"Application", L"E102Busy",
                                L"E102 Serial port '$1' is busy: another program is using it!");

}  // namespace apptext
