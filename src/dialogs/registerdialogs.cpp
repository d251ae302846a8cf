#include "dialogs/registerdialogs.h"

#include "dialogs/qrvamortisationdialog.h"
#include "dialogs/selectcomportdialog.h"
#include "shell/makerregistry.h"

void RegisterDialogs() {
    MakerRegistry::RegisterSelectComPortDialog(&SelectComPortDialog::Run);
    MakerRegistry::RegisterCustomToolDialog(&QRVAmortisationDialog::Run);
}
