#pragma once

// Writing parameter values, MMI records, the lookup table (0x180001) and
// the pulse map (0x1C0001) of a main-family parameter vector into a drive, item by item with retries and the user's decision
// after four failures in a row: on the document's own communication
// thread while it has one, else on a connection of its own to the port
// (the one given, or one the user picks).

#include "comm/lookuptablecommand.h"
#include "dialogs/accessparametersdialog.h"

#include <atomic>
#include <memory>

class InverterDocument;
class KestroParameterObjectVector;
class KestroParameterSetWxEvent;

class WriteParametersDialog : public AccessParametersDialog {
public:
    WriteParametersDialog(wxWindow* parent, KestroParameterObjectVector* vector, const wxString& portText,
                          uint32_t valueFlag, int32_t writeMode);
    WriteParametersDialog(wxWindow* parent, KestroParameterObjectVector* vector, InverterDocument* document,
                          InverterComThread* thread, uint32_t valueFlag, int32_t writeMode);
    ~WriteParametersDialog() override;

protected:
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void BindReplies();
    void OnParameterSet(KestroParameterSetWxEvent& event);
    void OnAbort(wxCommandEvent& event);
    // Posts the parameter records from the current item on, as many as
    // follow one another and can be built; false when not even the first
    // can be built or sent (the transfer has then ended).
    bool PostParameterRecords(KestroComThread* thread);
    // Ends the transfer with the reason an item could not be sent.
    void FailItem(int32_t parameterError, uint32_t id);

    KestroParameterObjectVector* m_vector;
    uint32_t m_valueFlag;
    int32_t m_writeMode;
    InverterDocument* m_document = nullptr;
    // One past the last item posted and not yet answered: the records of
    // one command go to the thread together, and the thread stops them at
    // the first write that fails, at Abort and when the dialog goes.
    size_t m_postedEnd = 0;
    std::shared_ptr<std::atomic<bool>> m_stopPosted = std::make_shared<std::atomic<bool>>(false);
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
