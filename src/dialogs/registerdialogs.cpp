/*
 * Ties the program's dialogs to MakerRegistry by passing it the addresses of their runner
 * functions, so that the dialog headers are needed here and not by code that goes through the
 * registry.
 */
#include "dialogs/registerdialogs.h"

#include "dialogs/controlwarningdialog.h"
#include "dialogs/deviceactiondialog.h"
#include "dialogs/differentvaluesdialog.h"
#include "dialogs/firmwareupdatedialog.h"
#include "dialogs/qrvamortisationdialog.h"
#include "dialogs/readingdialogs.h"
#include "dialogs/selectcomportdialog.h"
#include "dialogs/selfcommissioning.h"
#include "dialogs/servicedialogs.h"
#include "dialogs/srecordfile.h"
#include "dialogs/writelanguagetext.h"
#include "dialogs/writeparameters.h"
#include "shell/makerregistry.h"

namespace {

// The three read runners share one signature, so the compiler accepts them in any of the three
// read fields; only the field name keeps each with its purpose.
TransferDialogs MakeTransferDialogs() {
    TransferDialogs dialogs;
    dialogs.checkFirmwareFile = &CheckSRecordFile;
    dialogs.updateFirmware = &RunFirmwareUpdateDialog;
    dialogs.writeParameters = &RunWriteParametersDialogOnDrive;
    dialogs.writeLanguageTexts = &RunWriteLanguageTextDialog;
    dialogs.readParameters = &RunReadParametersDialogOnDrive;
    // Not interchangeable with the plain read: this runner starts from kDeviceDefaultName alone
    // and passes the list through RemoveKnownIds, while readParameters has it filled by
    // GetIdsToRead.
    dialogs.readParametersForNewDocument = &RunReadParametersDialogForNewDocumentOnDrive;
    dialogs.readMMIData = &RunReadMMIDataDialogOnDrive;
    return dialogs;
}

}  // namespace

// Run functions of dialog classes must stay static, as their plain addresses are passed without an
// object.
void RegisterDialogs() {
    using Dialog = MakerRegistry::ServiceDialog;
    MakerRegistry::RegisterSelectComPortDialog(&SelectComPortDialog::Run);
    MakerRegistry::RegisterControlWarningDialog(&RunControlWarningDialog);
    MakerRegistry::RegisterDifferentParameterValuesDialog(&DifferentParameterValuesDialog::Run);
    MakerRegistry::RegisterCustomToolDialog(&QRVAmortisationDialog::Run);
    MakerRegistry::RegisterDeleteErrorHistoryQuestion(&AskDeleteErrorHistory);
    // Each service dialog is paired with its key by hand, so a new one needs both its enum value
    // and a line here.
    MakerRegistry::RegisterServiceDialog(Dialog::About, &servicedialogs::RunAbout);
    MakerRegistry::RegisterServiceDialog(Dialog::AccessLevel, &servicedialogs::RunAccessLevel);
    MakerRegistry::RegisterServiceDialog(Dialog::BluetoothName, &servicedialogs::RunBluetoothName);
    MakerRegistry::RegisterServiceDialog(Dialog::DeleteErrorHistory, &servicedialogs::RunDeleteErrorHistory);
    MakerRegistry::RegisterServiceDialog(Dialog::ProfinetName, &servicedialogs::RunProfinetName);
    MakerRegistry::RegisterServiceDialog(Dialog::ResetEthernetip, &servicedialogs::RunResetEthernetip);
    MakerRegistry::RegisterServiceDialog(Dialog::SelfCommissioning, &RunSelfCommissioningDialog);
    MakerRegistry::RegisterTransferDialogs(MakeTransferDialogs());
}
