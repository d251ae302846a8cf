/*
 * Writes the label of each listed id to the drive as its text, one command at a time.
 * StartTransfer picks the next item, checks its label and posts it to the dialog's thread; the
 * drive's answer comes back as an event to OnParameterSet, which sorts it into success, skip or
 * failure and passes it to the base class through ItemStep. The run function obtains the port,
 * holds the document's connection lock and shows the dialog while that lock exists.
 */
#include "dialogs/writelanguagetext.h"

#include "comm/comthread.h"
#include "comm/replyevents.h"
#include "comm/setparametercommand.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/documentconnectionlock.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "texts/apptexts.h"
#include "texts/reporterror.h"

namespace {

// The drive does not take the text of this record: passed over.
constexpr int32_t kNotTaken = 1;
// OnParameterSet turns this answer into a skip too, not a failure.
constexpr int32_t kLoginRequired = 40;

mvx::ResText WritingText(L"WriteLanguageTextDlg", L"writing", L"Writing language texts");
mvx::ResText WriteFailedText(L"WriteLanguageTextDlg", L"errormsg", L"Writing failed!\n$1");

}  // namespace

WriteLanguageTextDialog::WriteLanguageTextDialog(wxWindow* parent, InverterParameterObjectVector* vector,
                                                 const wxString& portText, uint8_t flag, int32_t value)
    : AccessParametersDialog(parent, portText), m_vector(vector), m_flag(flag), m_value(value) {
    // Must be bound before the first text is posted, since the replies arrive only through this
    // event.
    Bind(kestroEVT_PARAMETER_SET, &WriteLanguageTextDialog::OnParameterSet, this);
}

wxString WriteLanguageTextDialog::GetOperationText() { return WritingText.GetText(); }

bool WriteLanguageTextDialog::StartTransfer() {
    // False comes back from here alone. A text that cannot be sent ends the transfer with
    // wxID_CANCEL and still returns true, so it is not taken for the end of the list.
    if (!NextRecordItem())
        return false;
    const uint32_t id = m_ids[m_index];
    const wxString text = m_vector->GetValue(id, prop::kLabel, mv::Value()).ToString(wxString());
    int32_t error = 0;
    if (text.empty())
        // An empty text would leave the drive's text as it was while the
        // write reported success.
        error = InverterDocument::ParamInvalidValue;
    else if (!PostKestroSetName(GetKestroThread(), id, text))
        error = InverterDocument::ParamComThreadError;
    if (error != 0) {
        wxString reason;
        InverterDocument::GetParameterErrorText(reason, error, m_vector->GetParameterCaption(id));
        const wxString message = WriteFailedText.GetText(reason);
        // In batch mode the message goes to the console instead of through ReportError.
        if (KESTROpc::IsBatchMode())
            ConsoleLog::WriteError(message);
        else
            ReportError(this, message);
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void WriteLanguageTextDialog::OnParameterSet(KestroParameterSetWxEvent& event) {
    Outcome outcome = Outcome::Failure;
    int32_t code = event.GetResult();
    // A reply for another id counts as a failure even when its result is 0, because it says
    // nothing about the text just sent.
    if (!IsExpectedReply(event.GetNativeId()))
        code = SPF::ErrOtherRecordIndex;
    else if (code == 0)
        outcome = Outcome::Success;
    else if (code == kNotTaken || code == kLoginRequired || code == SPF::ErrMmiRecordEmpty)
        outcome = Outcome::Skip;
    // The index may have run past the list when a reply comes in; the event's own id then stands
    // in for it.
    const uint32_t current = m_index < m_ids.size() ? m_ids[m_index] : event.GetNativeId();
    ItemStep(outcome, code, current, WriteFailedText.GetText(), &event, m_forward.get());
}

int32_t RunWriteLanguageTextDialog(wxWindow* parent, InverterDocument* document, InverterParameterObjectVector* vector,
                                   const mvx::IdList& ids, uint8_t flag, int32_t value, const wxString& portText) {
    if (!vector)
        return wxID_CANCEL;
    DocumentConnectionLock lock;
    lock.Attach(document);
    wxString port = portText;
    if (port.empty())
        port = lock.GetPortTextOrSelect(parent, apptext::TextConnectDlgTitle.GetText(),
                                        apptext::TextConnectDlgComPort.GetText(), 0, false);
    if (port.empty())
        return wxID_CANCEL;
    int32_t result;
    {
        WriteLanguageTextDialog dialog(parent, vector, port, flag, value);
        // The lock may have no document, and then no replies are forwarded. The dialog holds the
        // handler by weak reference, so one destroyed meanwhile reads as null.
        if (lock.GetDocument())
            dialog.SetForwardHandler(lock.GetDocument());
        dialog.SetIds(ids);
        result = dialog.ShowModal();
    }
    return result;
}
