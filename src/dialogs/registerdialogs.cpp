#include "dialogs/registerdialogs.h"

#include "dialogs/firmwareupdatedialog.h"
#include "dialogs/selectcomportdialog.h"
#include "dialogs/srecordfile.h"
#include "dialogs/writeparameters.h"
#include "shell/makerregistry.h"

namespace {

TransferDialogs MakeTransferDialogs() {
    TransferDialogs dialogs;
    dialogs.checkFirmwareFile = &CheckSRecordFile;
    dialogs.updateFirmware = &RunFirmwareUpdateDialog;
    dialogs.writeParameters = &RunWriteParametersDialogOnDrive;
    return dialogs;
}

}  // namespace

void RegisterDialogs() {
    MakerRegistry::RegisterSelectComPortDialog(&SelectComPortDialog::Run);
    MakerRegistry::RegisterTransferDialogs(MakeTransferDialogs());
}
