#pragma once

// Reading a connected main-family drive through the data-transfer dialog:
// the parameter values on the document's own thread, one read at a time
// with retries and the user's decision after four failures in a row, and
// the MMI records on a connection of the dialog's own, record after
// record until the drive reports the end. Every value read goes to the
// document as if it had read it itself; after a whole parameter read the
// document gets the end marker 0x10001, once, and never after a failed or
// cancelled one.

#include "comm/comthread.h"
#include "dialogs/accessparametersdialog.h"

#include <wx/weakref.h>

#include <deque>
#include <memory>

class InverterDocument;
class KestroValueWxEvent;

class ReadParametersDialog : public AccessParametersDialog {
public:
    ReadParametersDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread);
    // Takes back what it queued and lets the thread read freely again.
    ~ReadParametersDialog() override;

    // Queues every read of the list at once, so that the thread reads
    // while the dialog is shown. The thread holds back the reads after one
    // that failed until the dialog has judged it, so the drive sees what a
    // read of one item at a time makes it see. False when they could not
    // be queued (the transfer then asks again from its start).
    bool QueueReads();
    // Takes over the first `queued` reads of the list, queued before the
    // dialog was built with the thread holding back after failures as
    // `passes` says, and the replies that came for them meanwhile.
    void TakeOverReads(size_t queued, InverterComThread::ReadPasses passes,
                       std::deque<std::unique_ptr<wxEvent>> replies);

protected:
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

    // The reply for the current item, which reads `expected`: a reply for
    // another id fails with code 8; code 40 is passed over when
    // `loginSkips` (the main family's drives answer it for what the login
    // does not open).
    void JudgeValue(uint32_t expected, uint32_t replyId, int32_t code, bool loginSkips, const wxEvent& event);

private:
    void OnValue(KestroValueWxEvent& event);
    void HandleValue(const KestroValueWxEvent& event);
    void HandleEarlyValues();
    void TakeBackReads();
    void OnAbort(wxCommandEvent& event);

    wxWeakRef<InverterDocument> m_document;
    // The items before this one have been queued.
    size_t m_queuedEnd = 0;
    // The item that failed and goes again before the others.
    size_t m_retryIndex = ~size_t{0};
    // The thread holds back the reads until the dialog releases them.
    bool m_held = false;
    InverterComThread::ReadPasses m_passes;
    bool m_started = false;
    bool m_handlingEarly = false;
    // Replies that came before the transfer started, in their order.
    std::deque<std::unique_ptr<KestroValueWxEvent>> m_early;
};

class ReadMMIDataDialog : public AccessParametersDialog {
public:
    ReadMMIDataDialog(wxWindow* parent, InverterDocument* document, const wxString& portText);

protected:
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void OnValue(KestroValueWxEvent& event);

    wxWeakRef<InverterDocument> m_document;
};

// The runners: 5100 when the read went through, 5101 when it failed or was
// cancelled, 5115 without a document (or after Abort when nothing
// answered). The document gets its link back in every case.
int32_t RunReadParametersDialogOnDrive(wxWindow* parent, InverterDocument* document);
// The same for a document reading its drive for the first time (or again
// after a reconnect): the device-information blocks too, and while it
// reconnects only what it does not hold yet.
int32_t RunReadParametersDialogForNewDocumentOnDrive(wxWindow* parent, InverterDocument* document);
int32_t RunReadMMIDataDialogOnDrive(wxWindow* parent, InverterDocument* document);
