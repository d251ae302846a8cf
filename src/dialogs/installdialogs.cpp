/*
 * Registers SelectComPortDialog::Run as the function that selects a port.
 */
#include "dialogs/installdialogs.h"

#include "dialogs/selectcomportdialog.h"
#include "documents/portselection.h"

void InstallDialogs() { InstallSelectComPortDialog(&SelectComPortDialog::Run); }
