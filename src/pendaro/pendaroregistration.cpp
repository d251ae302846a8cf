#include "pendaro/pendaroregistration.h"

#include "comm/secondfamily.h"
#include "dialogs/secondfamilyports.h"
#include "documents/readparametersdialog.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendaroconnection.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "shell/doctemplates.h"

namespace {

InverterComThread* NewThread() { return NewPendaroComThread(); }
mvx::ThreadCommandProcessor* NewConnect(const wxString& portText) { return new PendaroConnectCommand(portText); }
mvx::ThreadCommandProcessor* NewDisconnect() { return new PendaroDisconnectCommand(); }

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
}
