#pragma once

// Writing parameter values, MMI records, the lookup table (0x180001) and
// the pulse map (0x1C0001) of a main-family parameter vector into a drive, item by item with retries and the user's decision
// after four failures in a row: on the document's own communication
// thread while it has one, else on a connection of its own to the port
// (the one given, or one the user picks).

#include "comm/lookuptablecommand.h"
#include "dialogs/accessparametersdialog.h"

class InverterDocument;
class KestroParameterObjectVector;
class KestroParameterSetWxEvent;

class WriteParametersDialog : public AccessParametersDialog {
public:
    WriteParametersDialog(wxWindow* parent, KestroParameterObjectVector* vector, const wxString& portText,
                          uint32_t valueFlag, int32_t writeMode);
    WriteParametersDialog(wxWindow* parent, KestroParameterObjectVector* vector, InverterDocument* document,
                          InverterComThread* thread, uint32_t valueFlag, int32_t writeMode);

protected:
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void BindReplies();
    void OnParameterSet(KestroParameterSetWxEvent& event);
    // Ends the transfer with the reason an item could not be sent.
    void FailItem(int32_t parameterError, uint32_t id);

    KestroParameterObjectVector* m_vector;
    uint32_t m_valueFlag;
    int32_t m_writeMode;
    InverterDocument* m_document = nullptr;
};

// The drive's lookup table and pulse map as the vector's values make them:
// 0 for what the vector lacks.
KestroSetSendLUTCommand::Header MakeLookupTableHeader(const InverterParameterObjectVector& vector);
KestroSetSendLUTCommand::Table MakeLookupTable(const InverterParameterObjectVector& vector);
KestroSetSendPulsMapCommand::PulsMap MakePulseMap(const InverterParameterObjectVector& vector);

// What the document's write operations run: see RunWriteParametersDialog
// in documents/writeparametersdialog.h.
int32_t RunWriteParametersDialogOnDrive(wxWindow* parent, InverterDocument* document,
                                        InverterParameterObjectVector* vector, const mvx::IdList& ids,
                                        int32_t accessLevel, int32_t writeLevel, wxObject* extra, int32_t reserved,
                                        const wxString& portText);
