#include "dialogs/registerdialogs.h"

#include "dialogs/controlwarningdialog.h"
#include "dialogs/deviceactiondialog.h"
#include "dialogs/qrvamortisationdialog.h"
#include "dialogs/selectcomportdialog.h"
#include "dialogs/servicedialogs.h"
#include "shell/makerregistry.h"

void RegisterDialogs() {
    using Dialog = MakerRegistry::ServiceDialog;
    MakerRegistry::RegisterSelectComPortDialog(&SelectComPortDialog::Run);
    MakerRegistry::RegisterControlWarningDialog(&RunControlWarningDialog);
    MakerRegistry::RegisterCustomToolDialog(&QRVAmortisationDialog::Run);
    MakerRegistry::RegisterDeleteErrorHistoryQuestion(&AskDeleteErrorHistory);
    MakerRegistry::RegisterServiceDialog(Dialog::About, &servicedialogs::RunAbout);
    MakerRegistry::RegisterServiceDialog(Dialog::AccessLevel, &servicedialogs::RunAccessLevel);
    MakerRegistry::RegisterServiceDialog(Dialog::BluetoothName, &servicedialogs::RunBluetoothName);
    MakerRegistry::RegisterServiceDialog(Dialog::DeleteErrorHistory, &servicedialogs::RunDeleteErrorHistory);
    MakerRegistry::RegisterServiceDialog(Dialog::ProfinetName, &servicedialogs::RunProfinetName);
    MakerRegistry::RegisterServiceDialog(Dialog::ResetEthernetip, &servicedialogs::RunResetEthernetip);
}
