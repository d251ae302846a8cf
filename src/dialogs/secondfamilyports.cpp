#include "dialogs/secondfamilyports.h"

#include "comm/secondfamily.h"

bool IsDriveSupportAvailable() {
    const SecondFamilyServices& second = GetSecondFamily();
    return second.isDriveSupportAvailable && second.isDriveSupportAvailable();
}

namespace Pendaro {

wxArrayString ListOpenPorts() { return wxArrayString(); }

std::vector<int32_t> ListDrivesOnPort(const wxString&) { return {}; }

}  // namespace Pendaro
