#include "documents/readmmidatadialog.h"

#include "documents/documentdialogs.h"
#include "documents/kestrodocument.h"

#include <wx/defs.h>

int RunReadMMIDataDialog(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    if (const auto read = GetTransferDialogs().readMMIData)
        return read(parent, document);
    if (!document->HasDevicePort() || !document->IsConnectionOpen())
        return wxID_CANCEL;
    // A second start would ask the first records again while their answers
    // are still on their way.
    if (auto* kestro = dynamic_cast<KestroDocument*>(document); kestro && kestro->IsReadingMMIData())
        return wxID_CANCEL;
    document->StartReadingMMIData();
    return wxID_OK;
}
