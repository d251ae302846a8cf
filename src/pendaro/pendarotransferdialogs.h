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

class PendaroReadParametersDialog : public ReadParametersDialog {
public:
    PendaroReadParametersDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread);

protected:
    bool StartTransfer() override;

private:
    void OnValue(PendaroValueWxEvent& event);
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
