#include "dialogs/secondfamilyports.h"

#include "comm/secondfamily.h"

namespace {
// Written once at start-up, before any dialog exists.
SecondFamilyPortLists g_lists;
}  // namespace

bool IsDriveSupportAvailable() {
    const SecondFamilyServices& second = GetSecondFamily();
    return second.isDriveSupportAvailable && second.isDriveSupportAvailable();
}

void InstallSecondFamilyPorts(const SecondFamilyPortLists& lists) { g_lists = lists; }

namespace Pendaro {

wxArrayString ListOpenPorts() { return g_lists.listOpenPorts ? g_lists.listOpenPorts() : wxArrayString(); }

std::vector<int32_t> ListDrivesOnPort(const wxString& address) {
    return g_lists.listDrivesOnPort ? g_lists.listDrivesOnPort(address) : std::vector<int32_t>();
}

}  // namespace Pendaro
