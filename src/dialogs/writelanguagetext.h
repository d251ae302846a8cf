#pragma once

// Writing the parameter and MMI texts of one language into a main-family
// drive: the "label" of each listed id goes into the drive's record, item
// by item with retries and the user's decision after four failures in a
// row, on a connection of the dialog's own.

#include "dialogs/accessparametersdialog.h"

#include <wx/weakref.h>

class InverterDocument;
class KestroParameterSetWxEvent;

class WriteLanguageTextDialog : public AccessParametersDialog {
public:
    // The byte and the value are the caller's and not used here.
    WriteLanguageTextDialog(wxWindow* parent, InverterParameterObjectVector* vector, const wxString& portText,
                            uint8_t flag, int32_t value);
    // Receives copies of the replies of the texts written.
    void SetForwardHandler(wxEvtHandler* handler) { m_forward = handler; }

protected:
    InverterParameterObjectVector* GetParameterVector() override { return m_vector; }
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void OnParameterSet(KestroParameterSetWxEvent& event);

    InverterParameterObjectVector* m_vector;
    uint8_t m_flag;
    int32_t m_value;
    wxWeakRef<wxEvtHandler> m_forward;
};

// The document (may be null) lets go of its connection for the time; the
// port is the one given, else the document's, else one the user picks.
// 5100 when every text was written, 5101 otherwise.
int32_t RunWriteLanguageTextDialog(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                                   const mvx::IdList& ids, uint8_t flag, int32_t value, const wxString& portText);
