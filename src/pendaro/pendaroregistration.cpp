/*
 * Fills structures with function pointers and class infos and hands them to MakerRegistry, so that
 * the family's threads, commands, document class and dialogs can be reached without naming its
 * types. The small functions in the unnamed namespace wrap constructors and a cast, because
 * neither has an address that could be stored. Registering creates no thread and no command; that
 * happens when a stored pointer is called.
 */
#include "pendaro/pendaroregistration.h"

#include "comm/secondfamily.h"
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
#include "shell/makerregistry.h"

namespace {

InverterComThread* NewThread() { return NewPendaroComThread(); }
// Each call allocates a new command and returns the bare pointer, so its lifetime is the caller's
// concern.
mvx::ThreadCommandProcessor* NewConnect(const wxString& portText) { return new PendaroConnectCommand(portText); }
mvx::ThreadCommandProcessor* NewDisconnect() { return new PendaroDisconnectCommand(); }

bool IsPendaroVector(InverterParameterObjectVector* vector) {
    // The cast gives null for a vector of another class and for a null pointer, so both answer
    // false.
    return dynamic_cast<PendaroParameterObjectVector*>(vector) != nullptr;
}

}  // namespace

void RegisterSecondFamily() {
    SecondFamilyServices services;
    services.threadClass = wxCLASSINFO(PendaroComThread);
    services.isDriveSupportAvailable = &Pendaro::IsDriveSupportLibraryFree;
    services.newThread = &NewThread;
    services.newConnectCommand = &NewConnect;
    services.newDisconnectCommand = &NewDisconnect;
    MakerRegistry::RegisterSecondFamily(services);
    MakerRegistry::RegisterSecondFamilyPorts(
        {&Pendaro::PortRegistry::ListOpenPorts, &Pendaro::PortRegistry::ListDrivesOnPort});
    MakerRegistry::RegisterSecondFamilyDocumentClass(wxCLASSINFO(PendaroDeviceDocument));
    MakerRegistry::RegisterSecondFamilyReadDialog(&RunPendaroReadDialog);
    // The family's own transfers join the main family's.
    MakerRegistry::SecondFamilyTransfers transfers;
    transfers.readParameterList = &RunReadParameterListDialogOnDrive;
    transfers.resetParameterSet = &RunResetParameterSetDialogOnDrive;
    transfers.downloadSecondFamilyFile = &DownloadPendaroFile;
    transfers.ownsVector = &IsPendaroVector;
    transfers.writeParameters = &RunPendaroWriteParametersDialog;
    MakerRegistry::RegisterSecondFamilyTransfers(transfers);
}
