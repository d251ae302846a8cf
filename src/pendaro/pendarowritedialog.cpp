/*
 * Sends the parameters of a vector to a drive, one posted write at a time, with each reply event
 * triggering the next step. RunPendaroWriteParametersDialog settles whether the document's thread
 * or a port carries the transfer and shows the dialog; DownloadPendaroFile builds a vector from a
 * file first and then takes the same way. The first StartTransfer may post a read-back, whose
 * answers OnValue gathers in m_driveValues. The end id makes it filter m_ids and call
 * StartTransfer again, now for the first parameter. From then on OnParameterSet judges each reply
 * and passes it to ItemStep.
 */
#include "pendaro/pendarowritedialog.h"

#include "comm/pendaronativeid.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/documentconnectionlock.h"
#include "documents/kestrofileformats.h"
#include "documents/writeparametersdialog.h"
#include "files/encodedxmlfile.h"
#include "documents/inverterdocument.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/consolelog.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaro/pendarotemplates.h"
#include "pendaro/pendarovector.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"
#include "texts/reporterror.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// From this access level up FilterIds leaves the list alone, whatever the drive answered.
constexpr int32_t kOpenAccessLevel = 3;
constexpr long kErrorStyle = 0x20400;
// The port selection's family kind of the second family.
constexpr int32_t kSecondFamilyPorts = 2;

mvx::ResText WritingText(L"WriteParametersDlg", L"writing", L"Writing parameters");
// Translations must keep the $1. FailureText puts the reason there, while OnParameterSet hands the
// text to ItemStep with the $1 still in it.
mvx::ResText WriteFailedText(L"WriteParametersDlg", L"errormsg", L"Writing parameter failed!\n$1");
mvx::ResText UnwrittenText(L"WriteParametersDlg", L"unwritten", L"These parameters were not written:\n$1");
mvx::ResText LeftOutText(L"WriteParametersDlg", L"leftout",
                         L"The drive's access settings do not let these parameters be written:\n$1");

// The drive's access values: read in this order, the last one the end.
const std::vector<uint32_t> kReadBackA{Pendaro::Id::kAccessCodeA, Pendaro::Id::kDriveCodeA,
                                       Pendaro::Id::kReadBackEnd};
// FilterIds picks the values by position, so a change of this order or length must be matched
// there. The end id adds no value: variant B yields three, variant A two.
const std::vector<uint32_t> kReadBackB{Pendaro::Id::kAccessCodeB, Pendaro::Id::kOemCodeB, Pendaro::Id::kServiceCodeB,
                                       Pendaro::Id::kReadBackEnd};

// The frequency parameters a file's write to a new drive begins with.
const mvx::IdList kFirstIdsA{Pendaro::Id::kMotorFrequencyA, Pendaro::Id::kMotorSpeedA};
const mvx::IdList kFirstIdsB{Pendaro::Id::kMotorFrequencyB, Pendaro::Id::kMotorSpeedB};

// Batch and quiet runs are never held up by a box.
bool Unattended() { return KESTROpc::IsBatchMode() || KESTROpc::IsQuietMode(); }

// The low 16 bits are read as signed, so 0x8001 gives -32767. The remainders of a negative index
// are never positive, so the rules in FilterIds do not match it and the id stays in the list.
int32_t IndexOf(uint32_t id) { return static_cast<int16_t>(id & 0xFFFF); }

// Works in two steps: the error code and the caption give the reason, which then replaces the $1
// of the message. Without a vector the caption is empty.
wxString FailureText(InverterParameterObjectVector* vector, int32_t parameterError, uint32_t id) {
    wxString reason;
    InverterDocument::GetParameterErrorText(reason, parameterError,
                                            vector ? vector->GetParameterCaption(id) : wxString());
    wxString message = WriteFailedText.GetText();
    message.Replace(L"$1", reason);
    return message;
}

// Those of `first` the vector holds go to the front, in that order.
void PutFirst(mvx::IdList& ids, const mvx::IdList& first, const InverterParameterObjectVector& vector) {
    // Collected apart and inserted in one go, so the order of `first` survives. With first = {F,
    // S} and ids = {P, S, Q, F}, the result is {F, S, P, Q}.
    mvx::IdList front;
    for (uint32_t id : first)
        if (vector.Contains(id)) {
            // Removes every copy, so the id appears once afterwards. An id that the vector holds
            // but the list lacked is added by the next line, so the list can grow here.
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
            front.push_back(id);
        }
    ids.insert(ids.begin(), front.begin(), front.end());
}

}  // namespace

// The vector is borrowed and must outlive the dialog. With no document, PostReadBack does not take
// its shortcut, so the access values are read on this route.
PendaroWriteParametersDialog::PendaroWriteParametersDialog(wxWindow* parent, PendaroParameterObjectVector* vector,
                                                           const wxString& portText)
    : AccessParametersDialog(parent, portText), m_vector(vector) {
    BindReplies();
}

PendaroWriteParametersDialog::PendaroWriteParametersDialog(wxWindow* parent, PendaroParameterObjectVector* vector,
                                                           InverterDocument* document, InverterComThread* thread)
    : AccessParametersDialog(parent, thread), m_vector(vector), m_document(document) {
    BindReplies();
}

// Shared by both constructors, so the two routes handle the same replies. Connect and disconnect
// events are passed on to the base dialog's handlers.
void PendaroWriteParametersDialog::BindReplies() {
    SetLeftOutText(UnwrittenText);
    Bind(EVT_PENDARO_VALUE, &PendaroWriteParametersDialog::OnValue, this);
    Bind(EVT_PENDARO_PARAMETER_SET, &PendaroWriteParametersDialog::OnParameterSet, this);
    Bind(EVT_PENDARO_CONNECT_INFO, [this](PendaroConnectInfoWxEvent& event) { OnConnectResult(event.GetResult()); });
    Bind(EVT_PENDARO_DISCONNECT_INFO, [this](PendaroDisconnectInfoWxEvent&) { OnDisconnected(); });
}

InverterParameterObjectVector* PendaroWriteParametersDialog::GetParameterVector() { return m_vector; }

wxString PendaroWriteParametersDialog::GetOperationText() { return WritingText.GetText(); }

// A document, when there is one, decides the variant ahead of the vector. It may be neither
// variant, which a vector of this class cannot be, hence the third path in CheckPreconditions.
bool PendaroWriteParametersDialog::IsVariantA() const {
    return m_document ? m_document->IsPendaroVariantA() : m_vector->IsPendaroVariantA();
}

bool PendaroWriteParametersDialog::IsVariantB() const {
    return m_document ? m_document->IsPendaroVariantB() : m_vector->IsPendaroVariantB();
}

// Compares the expected variant with the type the connected drive reported, because the ids and
// access rules of one variant do not fit the other. A thread of another class counts as type -1.
bool PendaroWriteParametersDialog::CheckPreconditions() {
    auto* thread = dynamic_cast<PendaroComThread*>(GetThread());
    const int32_t driveType = thread ? thread->GetDriveType() : -1;
    if (IsVariantA() || IsVariantB()) {
        if (IsVariantA() ? Pendaro::IsDriveTypeA(driveType) : Pendaro::IsDriveTypeB(driveType))
            return true;
        mvx::ShowError(this, apptext::ErrorE414.GetText(), nullptr, kErrorStyle);
        return false;
    }
    ShowDefaultCaseError(0, __FILE__, __LINE__);
    return false;
}

// None tells StartTransfer to go straight to the parameters, without FilterIds having run. Posted
// means there is nothing more to do for now, and Failed leaves ending the transfer to the caller.
PendaroWriteParametersDialog::Prepare PendaroWriteParametersDialog::PostReadBack() {
    // A document that still has its link knows its drive already.
    if (m_document && m_document->IsConnectionOpen())
        return Prepare::None;
    if (m_vector->IsPendaroVariantA()) {
        m_readBackIds = kReadBackA;
    } else if (m_vector->IsPendaroVariantB()) {
        m_readBackIds = kReadBackB;
    } else {
        ShowDefaultCaseError(0, __FILE__, __LINE__);
        return Prepare::Failed;
    }
    // The ids are stored before the post because OnValue accepts only answers listed in
    // m_readBackIds. After a failed post they are cleared, so a stray answer is ignored.
    if (!PostPendaroReadValues(dynamic_cast<PendaroComThread*>(GetThread()), m_readBackIds)) {
        m_readBackIds.clear();
        FailItem(InverterDocument::ParamComThreadError, Pendaro::Id::kReadBackEnd);
        return Prepare::Posted;  // the transfer has ended
    }
    return Prepare::Posted;
}

// True means that a request is under way or the transfer has already been ended; false means that
// no item is left. Failures therefore return true as well, or OnValue would end the transfer a
// second time, with wxID_OK.
bool PendaroWriteParametersDialog::StartTransfer() {
    // Cleared before the read-back is posted, so that the second call, made from OnValue, goes on
    // to the parameters and does not read the access values again.
    if (m_preparePending) {
        m_preparePending = false;
        switch (PostReadBack()) {
        case Prepare::Posted: return true;
        case Prepare::Failed: EndTransfer(wxID_CANCEL); return true;
        case Prepare::None: break;
        }
    }
    if (!NextRecordItem())
        return false;
    const uint32_t id = m_ids[m_index];
    // Parameters only: the family has no MMI records, tables or maps.
    if (SPF::GroupOf(id) != SPF::Group::kParameter) {
        // An id of another group is not skipped: it ends the whole transfer, and parameters sent
        // before it stay written.
        FailItem(InverterDocument::ParamInvalidValue, id);
        return true;
    }
    if (InverterDocument* document = m_document.get()) {
        // The document holds what the drive is given, and its vector
        // converts it.
        document->SetParameterProperty(id, prop::kValue, m_vector->GetValue(id, prop::kValue, mv::Value()), false,
                                       nullptr, 0);
        if (auto* own = dynamic_cast<PendaroParameterObjectVector*>(document->GetParameterVector()))
            m_vector = own;
    }
    // The conversion comes before the post, so a value that does not fit into 16 bits ends the
    // transfer with nothing sent for this item.
    uint16_t value = 0;
    if (!m_vector->GetDriveValue(Pendaro::GetReadKey(id), value)) {
        FailItem(InverterDocument::ParamInvalidValue, id);
        return true;
    }
    if (!PostPendaroSetParameter(dynamic_cast<PendaroComThread*>(GetThread()), id, value, nullptr))
        FailItem(InverterDocument::ParamComThreadError, id);
    return true;
}

// What cannot be sent is a failure of the write, never the end of a
// finished one.
void PendaroWriteParametersDialog::FailItem(int32_t parameterError, uint32_t id) {
    const wxString message = FailureText(m_vector, parameterError, id);
    if (Unattended())
        ConsoleLog::WriteError(message);
    else
        ReportError(this, message);
    // The items after this one are not tried.
    EndTransfer(wxID_CANCEL);
}

// Runs once per read-back answer. Ordinary ids each add one value, and the end id starts the
// filtering and then the writing.
void PendaroWriteParametersDialog::OnValue(PendaroValueWxEvent& event) {
    const uint32_t id = event.GetId32();
    // Only the read-back's answers, while it runs.
    if (std::find(m_readBackIds.begin(), m_readBackIds.end(), id) == m_readBackIds.end())
        return;
    if (event.GetResult() != 0) {
        // Cleared before the message is shown, so answers still on their way fail the check at the
        // top and cannot restart a transfer that is ending.
        m_readBackIds.clear();
        const wxString message = FailureText(m_vector, InverterDocument::ToParameterError(event.GetResult()), id);
        if (Unattended())
            ConsoleLog::WriteError(message);
        else
            ShowTransferError(message, true);  // the read-back is not repeated, whatever the answer
        EndTransfer(wxID_CANCEL);
        return;
    }
    if (id != Pendaro::Id::kReadBackEnd) {
        const uint8_t* data = event.Record().data;
        // The value is in the first four bytes, lowest byte first: 0x39, 0x05, 0, 0 gives 0x0539,
        // or 1337. The casts come before the shifts because a plain uint8_t becomes a signed int,
        // and a high fourth byte would then be shifted into its sign bit.
        m_driveValues.push_back(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                                static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24);
        // A cancel takes effect at the next answer, without waiting for the end id.
        if (m_cancelRequested) {
            m_readBackIds.clear();
            EndTransfer(wxID_CANCEL);
        }
        return;
    }
    m_readBackIds.clear();
    mvx::IdList dropped;
    // m_ids is cut down in place here, before the first item is taken from it. Too few values
    // count as a failed preparation, so nothing is written.
    if (m_cancelRequested || !FilterIds(m_ids, m_driveValues, m_vector->IsPendaroVariantA(),
                                        m_vector->IsPendaroVariantB(), KESTROpc::GetAccessLevel(), dropped)) {
        EndTransfer(wxID_CANCEL);
        return;
    }
    if (!dropped.empty())
        ReportDropped(dropped);
    // False means that the filter left nothing to write, which is a success and not a failure.
    if (!StartTransfer())
        EndTransfer(wxID_OK);
}

void PendaroWriteParametersDialog::ReportDropped(const mvx::IdList& dropped) {
    wxString list;
    for (uint32_t id : dropped)
        list += (list.empty() ? wxString() : wxString(L"\n")) + m_vector->GetParameterCaption(id);
    wxString message = LeftOutText.GetText();
    message.Replace(L"$1", list);
    // Told, never asked: the write goes on with what it may write.
    if (Unattended())
        ConsoleLog::WriteError(message);
    else
        ReportError(this, message);
}

bool PendaroWriteParametersDialog::FilterIds(mvx::IdList& ids, const std::vector<uint32_t>& values, bool variantA,
                                             bool variantB, int32_t accessLevel, mvx::IdList& dropped) {
    // Comes before the count check, so at this level even an empty value list passes.
    if (accessLevel >= kOpenAccessLevel)
        return true;
    std::function<bool(int32_t)> leaveOut;
    if (variantA) {
        if (values.size() < 2)
            return false;
        // These are the answers for kAccessCodeA and kDriveCodeA, in the order of kReadBackA. When
        // the first is exactly 100 above the second, as with 140 and 40, no parameter is left out.
        const uint32_t a = values[0], b = values[1];
        if (a == b + 100)
            return true;
        // The last two digits of the index decide: 0 to 14 may be written, 15 to 50 only when both
        // values are equal, 51 to 99 not at all. So 1210 stays, 1220 depends on the values and
        // 1260 is dropped.
        leaveOut = [a, b](int32_t index) {
            const int32_t rest = index % 100;
            return rest > 50 || (rest >= 15 && a != b);
        };
    } else if (variantB) {
        if (values.size() < 3)
            return false;
        // In the order of kReadBackB. The third value serves only for this comparison, and a match
        // lifts every restriction.
        const uint32_t a = values[0], b = values[1], c = values[2];
        if (a == c)
            return true;
        leaveOut = [a, b](int32_t index) {
            // The hundreds digit of the index: 4712 gives 47 - 40 = 7 and is dropped, 1234 gives
            // 12 - 10 = 2 and needs equal values. Digits 0 and 1 are always kept.
            const int32_t h = index / 100 - 10 * (index / 1000);
            if (h == 6 || h == 7 || h == 9)
                return true;
            return (h == 2 || h == 3 || h == 4 || h == 5 || h == 8) && a != b;
        };
    } else {
        return false;
    }
    // Both lists keep the incoming order, so the ids PutFirst moved to the front stay there. The
    // caller's list is replaced only at the end, and the earlier returns leave it as it was.
    mvx::IdList kept;
    for (uint32_t id : ids) {
        if (SPF::GroupOf(id) == SPF::Group::kParameter && leaveOut(IndexOf(id)))
            dropped.push_back(id);
        else
            kept.push_back(id);
    }
    ids.swap(kept);
    return true;
}

void PendaroWriteParametersDialog::OnParameterSet(PendaroParameterSetWxEvent& event) {
    // A reply that arrives when no item is current has nothing to be matched with.
    if (m_index >= m_ids.size())
        return;
    const uint32_t current = m_ids[m_index];
    int32_t code = event.GetResult();
    Outcome outcome = Outcome::Failure;
    // A reply for another id counts as a failure of the current item, even if its own result is 0.
    if (!IsExpectedReply(event.GetId32()))
        code = SPF::ErrOtherRecordIndex;
    else if (code == 0)
        outcome = Outcome::Success;
    ItemStep(outcome, code, current, WriteFailedText.GetText(), &event, m_document.get());
}

int32_t RunPendaroWriteParametersDialog(wxWindow* parent, InverterDocument* document,
                                        InverterParameterObjectVector* vector, const mvx::IdList& ids, int32_t, int32_t,
                                        wxObject*, int32_t, const wxString& portText) {
    auto* typed = dynamic_cast<PendaroParameterObjectVector*>(vector);
    if (!typed)
        return wxID_CANCEL;
    // Declared before the dialog, so on every way out the dialog is destroyed before the lock
    // whose thread it may use.
    DocumentConnectionLock lock;
    std::unique_ptr<PendaroWriteParametersDialog> dialog;
    // A copy, because PutFirst may reorder the list and the caller's is const.
    mvx::IdList list = ids;
    // Only a document of the family lends its link; for another the
    // family's drive is reached on a port.
    if (document && !document->IsPendaroFamily())
        document = nullptr;
    if (document && document->IsCommunicationActive()) {
        lock.AttachWithThread(document);
        if (!dynamic_cast<PendaroComThread*>(lock.GetThread()))
            return wxID_CANCEL;
        dialog = std::make_unique<PendaroWriteParametersDialog>(parent, typed, document, lock.GetThread());
    } else {
        // A port given by the caller is used without asking; otherwise the user selects one, and
        // an empty choice cancels the write.
        wxString port = portText;
        if (port.empty())
            port = lock.GetPortTextOrSelect(parent, apptext::TextConnectDlgTitle.GetText(),
                                            apptext::TextConnectDlgComPort.GetText(), 0, false);
        // The family's drives are reached through the drive-support
        // library only.
        if (port.empty() || !DevicePort::FromString(port).IsDriveSupport())
            return wxID_CANCEL;
        // The document is not handed over on this route: it only decides below which ids go first,
        // and the values come straight from the vector.
        dialog = std::make_unique<PendaroWriteParametersDialog>(parent, typed, port);
        if (document && document->IsPendaroVariantA())
            PutFirst(list, kFirstIdsA, *typed);
        else if (document && document->IsPendaroVariantB())
            PutFirst(list, kFirstIdsB, *typed);
    }
    dialog->SetIds(list);
    const int32_t result = dialog->ShowModal();
    dialog.reset();
    return result;
}

int32_t DownloadPendaroFile(wxWindow* parent, InverterDocument* document, const wxString& file,
                            const wxString& portText) {
    // The variant is needed before loading, since it selects the catalogue the vector reads the
    // file with and, later, the access ids to remove.
    const bool variantB = PendaroDeviceDocument::IsVariantBFile(file);
    auto vector = std::make_unique<PendaroParameterObjectVector>();
    vector->SetVariantB(variantB);
    std::unique_ptr<InverterParameterTemplates> templates;
    if (variantB)
        templates = std::make_unique<PendaroEParameterTemplates>();
    else
        templates = std::make_unique<PendaroParameterTemplates>();
    vector->SetTemplates(templates.get());
    // The vector holds the catalogue's address: it lets go first.
    struct Release {
        // Locals are destroyed in reverse order, so the catalogue goes before the vector. This
        // object, declared after both, clears the address while the catalogue still exists.
        PendaroParameterObjectVector* vector;
        ~Release() { vector->SetTemplates(nullptr); }
    } release{vector.get()};
    mvxEncodedXMLFile container(MakePendaroFileFormat());
    const mvxEncodedFile::Result loaded = container.Load(file);
    if (!loaded.IsOk()) {
        ReportError(parent, mvxEncodedXMLFile::GetErrorText(file, loaded));
        return wxID_CANCEL;
    }
    mvx::ParameterListFault fault;
    if (!vector->ReadXML(container.root, &fault)) {
        ReportError(parent, InverterParameterObjectVector::WithFault(apptext::ErrorE1401.GetText(), fault));
        return wxID_CANCEL;
    }
    const int32_t level = KESTROpc::GetAccessLevel();
    mvx::IdList ids;
    // Restricted to the parameter group, the one group StartTransfer accepts.
    vector->CollectIds(ids, level, SPF::Group::kParameter, InverterParameterObjectVector::CollectAll);
    // The drive's access values are its own, never a file's.
    for (uint32_t id : variantB ? kReadBackB : kReadBackA)
        SPF::RemoveId(ids, id);
    // The vector is only lent and stays alive until this call returns.
    return RunWriteParametersDialog(parent, document, vector.get(), ids, level, 0, nullptr, kSecondFamilyPorts,
                                    portText);
}
