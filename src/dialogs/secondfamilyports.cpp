/*
 * Answers what the port selection asks about the second drive family by forwarding each question
 * to a registered callback, and gives false or an empty list as long as that callback is not set.
 */
#include "dialogs/secondfamilyports.h"

#include "comm/secondfamily.h"
#include "shell/makerregistry.h"

bool IsDriveSupportAvailable() {
    const SecondFamilyServices& second = GetSecondFamily();
    return second.isDriveSupportAvailable && second.isDriveSupportAvailable();
}

namespace Pendaro {

wxArrayString ListOpenPorts() {
    const SecondFamilyPortLists& lists = MakerRegistry::GetSecondFamilyPorts();
    return lists.listOpenPorts ? lists.listOpenPorts() : wxArrayString();
}

std::vector<int32_t> ListDrivesOnPort(const wxString& address) {
    const SecondFamilyPortLists& lists = MakerRegistry::GetSecondFamilyPorts();
    return lists.listDrivesOnPort ? lists.listDrivesOnPort(address) : std::vector<int32_t>();
}

}  // namespace Pendaro
