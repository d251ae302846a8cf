#include "shell/documentoffers.h"

#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "texts/apptexts.h"

namespace {

constexpr uint32_t kControlGroup = 13;

}  // namespace

bool OffersControl(const InverterDocument* document) {
    if (!document || !document->HasDevicePort() || !document->HasParameterGroup(kControlGroup))
        return false;
    return apptext::BrandVendor.GetText().Lower() != "quorin" || KESTROpc::GetAccessLevel() >= KESTROpc::AccessOEM;
}
