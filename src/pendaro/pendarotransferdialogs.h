#pragma once
// The second family's data transfers through the program's data-transfer
// dialog: the parameter values on the document's thread (as the main
// family reads them, code 40 counting as an ordinary failure), the whole
// parameter list in one long request on the document's thread, and the
// restoring of the drive's default parameter set on a connection of the
// dialog's own. The long requests show the library's progress.

#include "dialogs/readingdialogs.h"

#include <wx/timer.h>
#include <wx/weakref.h>

#include <vector>

class PendaroValueWxEvent;
class PendaroValueListWxEvent;
class PendaroRestoreDefaultParamSetReplyWxEvent;
class PendaroComThread;

// The values are read as the main family's are: every read of the list is
// queued at once, and the thread holds back the reads after one that
// failed until the dialog has judged it (and queued it again first when
// it asks again), so the drive sees what a read of one item at a time
// makes it see, without a round trip between the threads for each item.
class PendaroReadParametersDialog : public ReadParametersDialog {
public:
    PendaroReadParametersDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread);
    // Takes back what it queued and lets the thread read freely again.
    ~PendaroReadParametersDialog() override;

protected:
    bool StartTransfer() override;

private:
    void OnValue(PendaroValueWxEvent& event);
    void OnAbort(wxCommandEvent& event);
    PendaroComThread* GetPendaroThread() const;

    // The items before this one have been queued.
    size_t m_queuedEnd = 0;
    // The item whose reply was judged last, until the next request.
    size_t m_judged = ~size_t{0};
    // That reply was the item's own and failed: the thread holds back the
    // reads after it.
    bool m_held = false;
};

class ReadParameterListDialog : public AccessParametersDialog {
public:
    ReadParameterListDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread);
    ~ReadParameterListDialog() override;

protected:
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void OnProgress(wxTimerEvent& event);
    void OnList(PendaroValueListWxEvent& event);

    wxWeakRef<InverterDocument> m_document;
    std::vector<int> m_windowIds;
    wxTimer m_progressTimer;
};

class ResetParameterSetDialog : public AccessParametersDialog {
public:
    ResetParameterSetDialog(wxWindow* parent, InverterDocument* document, const wxString& portText);
    ~ResetParameterSetDialog() override;

protected:
    InverterParameterObjectVector* GetParameterVector() override;
    bool StartTransfer() override;
    wxString GetOperationText() override;

private:
    void OnProgress(wxTimerEvent& event);
    void OnReply(PendaroRestoreDefaultParamSetReplyWxEvent& event);

    wxWeakRef<InverterDocument> m_document;
    std::vector<int> m_windowIds;
    wxTimer m_progressTimer;
};

// The runners: 5100 when the job went through, 5101 when it failed or was
// cancelled, 5115 without a document (or after Abort when nothing
// answered). The document gets its link back in every case.
int32_t RunReadParameterListDialogOnDrive(wxWindow* parent, InverterDocument* document);
int32_t RunResetParameterSetDialogOnDrive(wxWindow* parent, InverterDocument* document);
