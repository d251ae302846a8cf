#include "dialogs/readingdialogs.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/driveids.h"
#include "comm/readvaluecommand.h"
#include "comm/replyevents.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/documentconnectionlock.h"
#include "documents/inverterdocument.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocument.h"
#include "documents/shellservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "texts/reporterror.h"

#include <algorithm>
#include <memory>

namespace {

// A parameter the drive may not give now: passed over.
constexpr int32_t kLoginRequired = 40;
// The drive does not know the parameter, or the address is not readable.
constexpr int32_t kUnknownToDrive = 1;
constexpr int32_t kAddressNotAccessible = 30;
// A reply naming another item than the one read.
constexpr int32_t kWrongReply = 8;
// MMI records 31 and 32 are not readable; an empty record (or index 1024)
// is the end of the MMI data.
constexpr int32_t kMmiNotReadable = 4204;
constexpr int32_t kMmiEnd = 4203;
constexpr double kMmiGaugeStep = 0.4;
constexpr uint32_t kMmiIdCount = 1024;

mvx::ResText ReadingText(L"ReadParametersDlg", L"reading", L"Reading parameters");
mvx::ResText ReadFailedText(L"ReadParametersDlg", L"errormsg", L"Reading parameter failed!\n$1");
mvx::ResText ReadingMmiText(L"ReadMMIDataDlg", L"reading", L"Reading MMI data");
mvx::ResText ReadMmiFailedText(L"ReadMMIDataDlg", L"errormsg", L"Reading MMI data failed.\n$1");

// The item descriptions of MMI records need no properties.
InverterParameterObjectVector& EmptyVector() {
    static InverterParameterObjectVector vector;
    return vector;
}

// One read key per value, in list order: a block read answers every id of
// its block at once, and an alias reads its parameter.
mvx::IdList ReadKeysOf(const mvx::IdList& ids) {
    mvx::IdList keys;
    keys.reserve(ids.size());
    for (uint32_t id : ids)
        SPF::AddUniqueId(keys, SPF::GetReadKey(id));
    return keys;
}

// Tells why the request for the item could not go out; the caller's
// transfer then ends as failed.
void FailRequest(wxWindow* parent, InverterParameterObjectVector* vector, uint32_t id, const wxString& failureText) {
    wxString reason;
    InverterDocument::GetParameterErrorText(reason, InverterDocument::ParamComThreadError,
                                            vector ? vector->GetParameterCaption(id) : wxString());
    wxString message = failureText;
    message.Replace(L"$1", reason);
    if (KESTROpc::IsBatchMode())
        ConsoleLog::WriteError(message);
    else
        ReportError(parent, message);
}

void PostEndMarker(InverterDocument* document) {
    if (!document || !document->IsKestroFamily())
        return;
    KestroValueWxEvent marker;
    marker.SetNativeId(KestroDocument::kEndMarkerId);
    marker.SetResult(0);
    wxPostEvent(document, marker);
}

int32_t RunParameterRead(wxWindow* parent, InverterDocument* document, const mvx::IdList& ids) {
    wxWeakRef<InverterDocument> owner(document);
    DocumentConnectionLock lock;
    lock.AttachWithThread(document);
    // The main family's reads only: another family's thread is given back.
    if (!wxDynamicCast(lock.GetThread(), KestroComThread))
        return wxID_CANCEL;
    int32_t result;
    {
        ReadParametersDialog dialog(parent, document, lock.GetThread());
        dialog.SetIds(ReadKeysOf(ids));
        result = dialog.ShowModal();
        // Once, and only for a whole read: the document takes it as the
        // end of the read after the dialog has gone.
        if (result == wxID_OK)
            PostEndMarker(owner.get());
    }
    return result;
}

}  // namespace

ReadParametersDialog::ReadParametersDialog(wxWindow* parent, InverterDocument* document, InverterComThread* thread)
    : AccessParametersDialog(parent, thread), m_document(document) {
    Bind(kestroEVT_VALUE, &ReadParametersDialog::OnValue, this);
}

InverterParameterObjectVector* ReadParametersDialog::GetParameterVector() {
    return m_document ? m_document->GetParameterVector() : nullptr;
}

wxString ReadParametersDialog::GetOperationText() { return ReadingText.GetText(); }

bool ReadParametersDialog::StartTransfer() {
    if (m_index >= m_ids.size())
        return false;
    UpdateProgress();
    // A read that could not be asked is no finished read.
    if (!RequestKestroValueUrgent(GetKestroThread(), m_ids[m_index])) {
        FailRequest(this, GetParameterVector(), m_ids[m_index], ReadFailedText.GetText());
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void ReadParametersDialog::OnValue(KestroValueWxEvent& event) {
    if (m_index >= m_ids.size())
        return;
    JudgeValue(KestroReadValueCommand::ReplyIdOf(m_ids[m_index]), event.GetNativeId(), event.GetResult(), true,
               event);
}

void ReadParametersDialog::JudgeValue(uint32_t expected, uint32_t replyId, int32_t code, bool loginSkips,
                                      const wxEvent& event) {
    if (m_index >= m_ids.size())
        return;
    const uint32_t current = m_ids[m_index];
    Outcome outcome = Outcome::Failure;
    if (replyId != expected)
        code = kWrongReply;
    else if (code == 0)
        outcome = Outcome::Success;
    else if (code == kLoginRequired && loginSkips)
        outcome = Outcome::Skip;
    // What the document does not hold and the drive does not know is no
    // failure.
    if (outcome == Outcome::Failure && (code == kUnknownToDrive || code == kAddressNotAccessible) &&
        !(m_document && m_document->HasParameter(expected)))
        outcome = Outcome::Skip;
    ItemStep(outcome, code, current, ReadFailedText.GetText(), &event, m_document.get());
}

ReadMMIDataDialog::ReadMMIDataDialog(wxWindow* parent, InverterDocument* document, const wxString& portText)
    : AccessParametersDialog(parent, portText), m_document(document) {
    // Not empty, so that the read starts; the records are counted by index.
    SetIds(mvx::IdList{SPF::MmiIdFromIndex(0)});
    Bind(kestroEVT_VALUE, &ReadMMIDataDialog::OnValue, this);
}

InverterParameterObjectVector* ReadMMIDataDialog::GetParameterVector() { return &EmptyVector(); }

wxString ReadMMIDataDialog::GetOperationText() { return ReadingMmiText.GetText(); }

bool ReadMMIDataDialog::StartTransfer() {
    SetGaugeValue(static_cast<int>(static_cast<double>(m_index) * kMmiGaugeStep));
    // Past the last record there is nothing more to read: the end.
    if (m_index >= kMmiIdCount)
        return false;
    const uint32_t id = SPF::MmiIdFromIndex(static_cast<uint32_t>(m_index));
    if (!RequestKestroValue(GetKestroThread(), id)) {
        FailRequest(this, GetParameterVector(), id, ReadMmiFailedText.GetText());
        EndTransfer(wxID_CANCEL);
    }
    return true;
}

void ReadMMIDataDialog::OnValue(KestroValueWxEvent& event) {
    const int32_t code = event.GetResult();
    if (code == kMmiEnd) {
        EndTransfer(wxID_OK);
        return;
    }
    const Outcome outcome = code == 0 ? Outcome::Success : code == kMmiNotReadable ? Outcome::Skip : Outcome::Failure;
    ItemStep(outcome, code, event.GetNativeId(), ReadMmiFailedText.GetText(), &event, m_document.get());
}

int32_t RunReadParametersDialogOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    mvx::IdList ids;
    if (document->IsKestroFamily())
        ids.push_back(SPF::Id::kDeviceDefaultName);
    document->GetIdsToRead(ids);
    return RunParameterRead(parent, document, ids);
}

int32_t RunReadParametersDialogForNewDocumentOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    mvx::IdList ids{SPF::Id::kDeviceDefaultName};
    document->RemoveKnownIds(ids);
    return RunParameterRead(parent, document, ids);
}

int32_t RunReadMMIDataDialogOnDrive(wxWindow* parent, InverterDocument* document) {
    if (!document)
        return wxID_ABORT;
    ReadMMIDataDialog dialog(parent, document, document->GetDevicePort().ToString());
    // The document lets go of the port while the dialog has its own
    // connection, and connects again afterwards.
    DocumentConnectionLock lock;
    lock.Attach(document);
    const int32_t result = dialog.ShowModal();
    lock.Restore();
    return result;
}
