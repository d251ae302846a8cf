#include "pendaro/pendaroregistration.h"

#include "comm/secondfamily.h"
#include "dialogs/secondfamilyports.h"
#include "documents/documentdialogs.h"
#include "documents/readparametersdialog.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendaroconnection.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendarotransferdialogs.h"
#include "pendaro/pendarovector.h"
#include "pendaro/pendarowritedialog.h"
#include "shell/doctemplates.h"

namespace {

InverterComThread* NewThread() { return NewPendaroComThread(); }
mvx::ThreadCommandProcessor* NewConnect(const wxString& portText) { return new PendaroConnectCommand(portText); }
mvx::ThreadCommandProcessor* NewDisconnect() { return new PendaroDisconnectCommand(); }

// The parameter write installed before this family: it writes the main
// family's vectors.
decltype(TransferDialogs::writeParameters) g_mainFamilyWrite = nullptr;

int32_t WriteParameters(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                        const mvx::IdList& ids, int32_t accessLevel, int32_t writeLevel, wxObject* extra,
                        int32_t reserved, const wxString& portText) {
    if (dynamic_cast<PendaroParameterObjectVector*>(vector))
        return RunPendaroWriteParametersDialog(parent, document, vector, ids, accessLevel, writeLevel, extra, reserved,
                                               portText);
    return g_mainFamilyWrite
               ? g_mainFamilyWrite(parent, document, vector, ids, accessLevel, writeLevel, extra, reserved, portText)
               : wxID_CANCEL;
}

}  // namespace

void RegisterSecondFamily() {
    SecondFamilyServices services;
    services.threadClass = wxCLASSINFO(PendaroComThread);
    services.isDriveSupportAvailable = &Pendaro::IsDriveSupportLibraryFree;
    services.newThread = &NewThread;
    services.newConnectCommand = &NewConnect;
    services.newDisconnectCommand = &NewDisconnect;
    InstallSecondFamily(services);
    InstallSecondFamilyPorts({&Pendaro::PortRegistry::ListOpenPorts, &Pendaro::PortRegistry::ListDrivesOnPort});
    SetPendaroDeviceDocumentClass(wxCLASSINFO(PendaroDeviceDocument));
    InstallSecondFamilyReadDialog(&RunPendaroReadDialog);
    // The family's own transfers join the dialogs installed before.
    TransferDialogs transfers = GetTransferDialogs();
    transfers.readParameterList = &RunReadParameterListDialogOnDrive;
    transfers.resetParameterSet = &RunResetParameterSetDialogOnDrive;
    transfers.downloadSecondFamilyFile = &DownloadPendaroFile;
    if (transfers.writeParameters != &WriteParameters) {
        g_mainFamilyWrite = transfers.writeParameters;
        transfers.writeParameters = &WriteParameters;
    }
    InstallTransferDialogs(transfers);
}
