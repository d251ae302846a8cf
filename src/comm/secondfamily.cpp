/*
 * Keeps one process-wide set of services, replaced whole by each install and read by the getter
 * and the thread test.
 */
#include "comm/secondfamily.h"

#include "comm/comthread.h"

namespace {
SecondFamilyServices& Services() {
    static SecondFamilyServices services;
    return services;
}
}  // namespace

void InstallSecondFamily(const SecondFamilyServices& services) { Services() = services; }

const SecondFamilyServices& GetSecondFamily() { return Services(); }

bool IsSecondFamilyThread(const InverterComThread* thread) {
    // Null until a family is installed, which makes every thread answer false.
    const wxClassInfo* cls = Services().threadClass;
    return thread && cls && thread->IsKindOf(cls);
}
