// The read of a second-family drive's parameter values: the program's
// data-transfer dialog borrows the document's thread, reads the keys the
// document names one after another, hands every answer to the document
// and, when all are in, posts the document the end marker 0x10001 that
// makes it ready. What the document does not hold and the drive does not
// know is passed over; a failing read is asked again three times, then the
// user decides.
#include "pendaro/pendaroreaddialog.h"

#include "documents/documentconnectionlock.h"
#include "comm/pendaronativeid.h"
#include "documents/inverterdocument.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendarodocument.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaro/pendarotransferdialogs.h"

#include <wx/weakref.h>

#include <algorithm>

int RunPendaroReadDialog(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    wxWeakRef<InverterDocument> owner(document);
    mvx::IdList ids;
    document->GetIdsToRead(ids);
    // Each key once: a block read answers all its ids.
    mvx::IdList keys;
    for (uint32_t id : ids)
        if (std::find(keys.begin(), keys.end(), id) == keys.end())
            keys.push_back(id);
    DocumentConnectionLock lock;
    lock.AttachWithThread(document);
    if (!dynamic_cast<PendaroComThread*>(lock.GetThread()))
        return wxID_CANCEL;
    int result;
    {
        PendaroReadParametersDialog dialog(parent, document, lock.GetThread());
        dialog.SetIds(keys);
        result = dialog.ShowModal();
    }
    // Once, and only for a whole read: the document takes it as the end of
    // the read after the dialog has gone.
    if (result == wxID_OK && owner) {
        PendaroValueWxEvent endMarker;
        endMarker.Record().id = SPF::Id::kEndMarker;
        endMarker.Record().result = 0;
        wxPostEvent(owner.get(), endMarker);
    }
    return result;
}
