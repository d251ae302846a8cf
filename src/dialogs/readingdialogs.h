#pragma once

// Reading a connected main-family drive through the data-transfer dialog:
// the parameter values on the document's own thread, one read at a time
// with retries and the user's decision after four failures in a row, and
// the MMI records on a connection of the dialog's own, record after
// record until the drive reports the end. Every value read goes to the
// document as if it had read it itself; after a whole parameter read the
// document gets the end marker 0x10001, once, and never after a failed or
// cancelled one.

#include "dialogs/accessparametersdialog.h"

#include <wx/weakref.h>

class InverterDocument;
class KestroValueWxEvent;

class ReadParametersDialog : public AccessParametersDialog {
public:
    ReadParametersDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread);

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

    wxWeakRef<InverterDocument> m_document;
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
