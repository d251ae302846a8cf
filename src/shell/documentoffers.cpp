/*
 * Decides whether a document gets the drive control page.
 */
#include "shell/documentoffers.h"

#include "comm/driveids.h"
#include "documents/inverterdocument.h"
#include "documents/shellservices.h"
#include "texts/apptexts.h"

namespace {


}  // namespace

bool OffersControl(const InverterDocument* document) {
    if (!document || !document->HasDevicePort() || !document->HasParameterGroup(SPF::Group::kControl))
        return false;
    // Lowering the vendor text makes the comparison ignore case; other brands skip the level test.
    return apptext::BrandVendor.GetText().Lower() != "quorin" || KESTROpc::GetAccessLevel() >= KESTROpc::AccessOEM;
}
