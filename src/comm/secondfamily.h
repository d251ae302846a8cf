#pragma once
// The second drive family lives in a layer above this one. What the
// family-neutral functions of this layer need of it (its thread class, its
// connect and disconnect commands, whether its drive-support library is
// loaded) it installs here when the program starts; until then every port
// and thread is of the main family only.
#include <wx/object.h>
#include <wx/string.h>

class InverterComThread;
namespace mvx {
class ThreadCommandProcessor;
}

struct SecondFamilyServices {
    const wxClassInfo* threadClass = nullptr;
    bool (*isDriveSupportAvailable)() = nullptr;
    InverterComThread* (*newThread)() = nullptr;
    mvx::ThreadCommandProcessor* (*newConnectCommand)(const wxString& portText) = nullptr;
    mvx::ThreadCommandProcessor* (*newDisconnectCommand)() = nullptr;
    // Marks the family's shared parameter template catalogues for reading
    // again (after a language switch).
    void (*invalidateTemplates)() = nullptr;
};

// Null members leave the family without that service.
void InstallSecondFamily(const SecondFamilyServices& services);
const SecondFamilyServices& GetSecondFamily();
// True when the thread is the second family's.
bool IsSecondFamilyThread(const InverterComThread* thread);
