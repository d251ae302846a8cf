/*
 * Defines the parameter grid's user-visible texts as namespace-scope objects: column headings and
 * their help, words for acceptance and controller values, and menu, error and status messages.
 * Each object is built from the text domain, a key and the English wording, so code that needs a
 * text can name the object instead of repeating the key. C++ constructs these globals in the order
 * written here but fixes no such order against globals in other source files, so a static
 * initializer elsewhere must not count on them being ready.
 */
#include "paramedit/parametergridtexts.h"

// Constructed, and so registered, in this order: an exported text table
// lists them so.

namespace gridtext {

mvx::ResText ColIndex(L"ParameterGrid", L"col label index", L"Index");
mvx::ResText ColNumber(L"ParameterGrid", L"col label number", L"Number");
mvx::ResText ColGroup(L"ParameterGrid", L"col label group", L"Group");
mvx::ResText ColGroupIndex(L"ParameterGrid", L"col label group index", L"Group Index");
mvx::ResText ColReadLevel(L"ParameterGrid", L"col label read level", L"Read Level");
mvx::ResText ColWriteLevel(L"ParameterGrid", L"col label write level", L"Write Level");
mvx::ResText ColController(L"ParameterGrid", L"col label controller", L"Controller");
mvx::ResText ColAcceptance(L"ParameterGrid", L"col label acceptance", L"Acceptance");
mvx::ResText ColName(L"ParameterGrid", L"col label name", L"Name");
mvx::ResText ColNameGerman(L"ParameterGrid", L"col label name german", L"German Name");
mvx::ResText ColNameEnglish(L"ParameterGrid", L"col label name english", L"English Name");
mvx::ResText ColUnit(L"ParameterGrid", L"col label unit", L"Unit");
mvx::ResText ColMinValue(L"ParameterGrid", L"col label min value", L"Min Value");
mvx::ResText ColMaxValue(L"ParameterGrid", L"col label max value", L"Max Value");
// Has its own key beside "value 1" and "value 2", so the unnumbered heading can be worded apart
// from the numbered pair.
mvx::ResText ColValue(L"ParameterGrid", L"col label value", L"Value");
mvx::ResText ColValue1(L"ParameterGrid", L"col label value 1", L"Value 1");
// The key has no number although the object and its wording do; only the second compare column's
// key ends in one.
mvx::ResText ColCompare1(L"ParameterGrid", L"col label comp value", L"Compare 1");
mvx::ResText ColValue2(L"ParameterGrid", L"col label value 2", L"Value 2");
mvx::ResText ColCompare2(L"ParameterGrid", L"col label comp value 2", L"Compare 2");
mvx::ResText ColScalingFactor(L"ParameterGrid", L"col label scaling factor", L"Scaling Factor");
mvx::ResText ColDefault(L"ParameterGrid", L"col label default", L"Default");
// Help exists for only part of the columns: Index, Number, Name, Default and the value and compare
// columns have no entry here.
mvx::ResText HelpGroup(L"ParameterGrid", L"col help group", L"Number of the group this parameter belongs to");
mvx::ResText HelpGroupIndex(L"ParameterGrid", L"col help group index", L"Index inside the parameter group");
mvx::ResText HelpReadLevel(L"ParameterGrid", L"col help read level", L"Minimum access level to allow read access");
mvx::ResText HelpWriteLevel(L"ParameterGrid", L"col help write level", L"Minimum access level to allow write access");
mvx::ResText HelpController(L"ParameterGrid", L"col help controller", L"Controller on which parameter is used");
mvx::ResText HelpAcceptance(L"ParameterGrid", L"col help acceptance", L"State at which value is applied");
// Reads the same as its column heading but has a separate key, so changing one leaves the other
// alone.
mvx::ResText HelpNameGerman(L"ParameterGrid", L"col help name german", L"German Name");
mvx::ResText HelpNameEnglish(L"ParameterGrid", L"col help name english", L"English Name");
mvx::ResText HelpUnit(L"ParameterGrid", L"col help unit", L"Unit");
mvx::ResText HelpMinValue(L"ParameterGrid", L"col help min value", L"Minimum allowed value");
mvx::ResText HelpMaxValue(L"ParameterGrid", L"col help max value", L"Maximum allowed value");
mvx::ResText HelpScalingFactor(L"ParameterGrid", L"col help scaling factor", L"Scaling Factor");
// The number in object and key belongs to the word: 0 is "Setup", 1 "Ready", 2 "Always". Swapping
// wordings would mislabel values.
mvx::ResText Acceptance0(L"ParameterGrid", L"acceptance 0", L"Setup");
mvx::ResText Acceptance1(L"ParameterGrid", L"acceptance 1", L"Ready");
mvx::ResText Acceptance2(L"ParameterGrid", L"acceptance 2", L"Always");
mvx::ResText Controller0(L"ParameterGrid", L"controller 0", L"App");
mvx::ResText Controller1(L"ParameterGrid", L"controller 1", L"Pwr");
mvx::ResText ExportCsvFile(L"ParameterGrid", L"exportCSVFile", L"Select export file name");
// In a menu label "&" marks the next letter as the keyboard mnemonic, here A; $1 is a placeholder
// and must survive rewording.
mvx::ResTextMenu Add2Sidebar(L"ParameterGrid", L"Add2Sidebar", L"&Add '$1' to sidebar");
// Same wording with the mnemonic on the s of "sidebar", for a menu where A is unsuitable.
mvx::ResTextMenu Add2Sidebar2(L"ParameterGrid", L"Add2Sidebar2", L"Add '$1' to &sidebar");
mvx::ResTextMenu Add2SidebarHelp(L"ParameterGrid", L"Add2Sidebar.help", L"Append to sidebar");
mvx::ResTextError CopyErrors(L"ParameterGrid", L"copy errors", L"Errors occurred when copying values:");
mvx::ResTextStatus NotEditableAccessLevel(L"ParameterGrid", L"not editable access level",
                                          L"This parameter can only be changed at a higher access level.");
mvx::ResTextStatus NotEditableReadOnly(L"ParameterGrid", L"not editable read only", L"This value cannot be changed.");


}  // namespace gridtext
