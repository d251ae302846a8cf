/*
 * Carries a drive's document from connect to close by exchanging messages with a communication
 * thread. Requests are posted to the thread, and its answers return as the events bound in the
 * constructor, whose handlers store values in the parameter vector, clear change marks and notify
 * the views. Opening creates and starts the thread, then posts the connect; the answer identifies
 * the drive, picks the variant and posts the read command, and the end marker makes the document
 * ready. The state member links these steps, so a handler must leave it right for the next one.
 */
#include "pendaro/pendarodocument.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "comm/spfdatatypes.h"
#include "documents/commandids.h"
#include "documents/drivestatedisplay.h"
#include "documents/propertynames.h"
#include "files/filehelpers.h"
#include "files/guiservices.h"
#include "files/restext.h"
#include "gui/statusbar.h"
#include "pendaro/drivesupportwrapper.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaro/pendarotemplates.h"
#include "pendaro/pendarovector.h"
#include "shell/doctemplates.h"
#include "shell/kestropc.h"
#include "texts/appcommandtext.h"
#include "texts/apptexts.h"
#include "texts/defaultcase.h"
#include "texts/reporterror.h"

#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <cstring>

wxIMPLEMENT_DYNAMIC_CLASS(PendaroDocument, InverterDocument);

namespace {

using namespace Pendaro::Id;

constexpr long kNoThreadStyle = 0x10001;
constexpr long kErrorStyle = 0x20400;
// Property of the control items that permits sending: while it is false, the send functions return
// 0 without posting anything.
constexpr const wchar_t* kManualOverride = L"manual override";

mvx::ResText NoThreadMessage(L"Document", L"NoThread.msg", L"Unable to start communication thread");
mvx::ResText NoThreadTitle(L"Document", L"NoThread.title", L"Error");
// A connect that failed in the library's own start is no port that would
// not open: the user is told which step of the library failed.
mvx::ResTextError LibraryStartFailed(L"Document", L"DriveSupportStart.msg",
                                     L"The drive-support library could not be started for port '$1' (error $2)!");
mvx::ResTextError LibraryEnableFailed(
    L"Document", L"DriveSupportEnable.msg",
    L"The drive-support library could not start the communication on port '$1' (error $2)!");

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

bool IsControlGroup(uint32_t id) { return SPF::GroupOf(id) == SPF::Group::kControl; }

}  // namespace

PendaroDocument::PendaroDocument()
    : InverterDocument(new PendaroParameterObjectVector, nullptr), m_connectTimer(this, ID_CONNECT_TIMER) {
    // A typed pointer to the very vector handed to the base class, not a second one. The cast
    // holds because the constructor itself created that object.
    m_vector = static_cast<PendaroParameterObjectVector*>(GetParameterVector());
    m_vector->SetVariantB(false);
    Bind(EVT_PENDARO_CONNECT_INFO, &PendaroDocument::OnConnectInfo, this);
    Bind(EVT_PENDARO_VALUE, &PendaroDocument::OnValueReply, this);
    Bind(EVT_PENDARO_VALUE_LIST, &PendaroDocument::OnValueListReply, this);
    Bind(EVT_PENDARO_PARAMETER_SET, &PendaroDocument::OnParameterSetReply, this);
    Bind(EVT_PENDARO_SEND_SETPOINT_REPLY, &PendaroDocument::OnSendSetpointReply, this);
    Bind(EVT_PENDARO_SEND_REMOTE_ON_OFF_REPLY, &PendaroDocument::OnSendRemoteOnOffReply, this);
    Bind(EVT_PENDARO_RESET_DRIVE_REPLY, &PendaroDocument::OnResetDriveReply, this);
}

PendaroDocument::~PendaroDocument() {
    // The thread goes first, while the members still exist: OpenCommunication gave it plain
    // pointers to the scope objects this document holds.
    DestroyComThread(50, 50);
    m_connectTimer.Stop();
}

// The flag, the vector and the templates have to change together. The reply handlers choose their
// rules by the flag, while GetIdsToRead takes its catalogue from the templates; a mix would read
// one variant and treat it as the other.
void PendaroDocument::SelectVariant(bool variantB) {
    m_variantB = variantB;
    m_vector->SetVariantB(variantB);
    if (variantB)
        SetParameterTemplates(new PendaroEParameterTemplates(TopWindow()));
    else
        SetParameterTemplates(new PendaroParameterTemplates(TopWindow()));
}

// --- communication thread

bool PendaroDocument::CreateComThread() {
    // A document has at most one thread. An existing one must be destroyed or released before
    // communication can be opened again.
    if (m_comThread)
        return false;
    PendaroComThread* thread = IsSimulator() ? NewPendaroComThread() : CreatePendaroComThread();
    if (!thread) {
        // With the limit reached, and once the open has returned, as the
        // main family does: the half-opened document is closed at once.
        const wxString reason = Pendaro::DescribeDriveSupportShortage();
        const wxString text = reason.empty() ? NoThreadMessage.GetText() : NoThreadMessage.GetText() + L"\n" + reason;
        // The text is captured by value because the lambda runs later from the event loop, when
        // this document may already be deleted.
        if (wxTheApp)
            wxTheApp->CallAfter([text] { mvx::ShowMessage(text, nullptr, NoThreadTitle.GetText(), kNoThreadStyle); });
        return false;
    }
    // Assigned while the thread is not yet running, so the port needs no lock. It is the port a
    // reconnect on demand falls back to if no connect has named one.
    thread->AssignPort(m_devicePort);
    m_comThread.Set(thread);
    return true;
}

void PendaroDocument::DestroyComThread(int32_t count, int32_t intervalMs) { m_comThread.Destroy(count, intervalMs); }

InverterComThread* PendaroDocument::ReleaseComThread() { return m_comThread.Release(); }

InverterComThread* PendaroDocument::GetComThread() { return m_comThread; }

void PendaroDocument::AttachComThread(InverterComThread* thread) { m_comThread.Attach(thread); }

bool PendaroDocument::StartComThread() { return m_comThread.Start(); }

bool PendaroDocument::StopComThread(int32_t count, int32_t intervalMs) { return m_comThread.Stop(count, intervalMs); }

bool PendaroDocument::PostConnect() {
    // The timer starts only for a connect that was really posted; OnConnectInfo stops it when the
    // answer comes. A failed post therefore leaves no time-out pending.
    if (!PostPendaroConnect(m_comThread, m_devicePort.ToString()))
        return false;
    m_connectTimer.StartOnce(kConnectTimeoutMs);
    return true;
}

bool PendaroDocument::HasComThread() { return m_comThread.Get() != nullptr; }

bool PendaroDocument::IsConnectionOpen() { return m_comThread.IsConnectionOpen(); }

bool PendaroDocument::IsConnectionLent() { return m_comThread.IsLentOpen(); }

bool PendaroDocument::IsCommunicationActive() { return m_comThread.Get() != nullptr; }

// Fills four entries of 32 bytes, each with 25 bytes of 0xFF and 7 of zero, so the block must hold
// at least 128 bytes. The second entry, for example, has 0xFF in bytes 32 to 56 and zero in bytes
// 57 to 63. No drive is asked, and a null block is returned as it came.
uint8_t* PendaroDocument::GetIdentification(uint8_t* block) {
    if (!block)
        return block;
    for (int entry = 0; entry < 4; ++entry) {
        std::memset(block + 32 * entry, 0xFF, 25);
        std::memset(block + 32 * entry + 25, 0, 7);
    }
    return block;
}

bool PendaroDocument::OpenCommunication() {
    if (!CreateComThread())
        return false;
    // A thread that did not start is destroyed at once, or CreateComThread would refuse the next
    // attempt because one already exists.
    if (!StartComThread()) {
        DestroyComThread(100, 50);
        return false;
    }
    // Both scope objects must exist. The thread gets plain pointers, so they have to outlive it,
    // and it gets them before the connect is posted.
    if (m_scopeSamples && m_scopeNotifier)
        m_comThread->SetScopeTargets(m_scopeSamples.get(), m_scopeNotifier.get());
    return PostConnect();
}

// True means only that the connect was posted. Whether the drive answers is known later, in
// OnConnectInfo.
bool PendaroDocument::OpenPort(const wxString& portText) {
    m_devicePort.SetFromString(portText);
    SetTitle(m_devicePort.GetDisplayName());
    // The empty name also tells GiveWayToOtherDrive that no file stands behind this document and
    // that it may name it.
    SetFilename(wxString(), true);
    SetState(StateOpening);
    UpdateAllViews();
    if (!OpenCommunication())
        return false;
    // OnConnectInfo acts on a failure or starts the first read only in this state or while
    // reconnecting.
    SetState(StatePortOpened);
    return true;
}

void PendaroDocument::NotifyConnectionState() {
    // No value has changed here. Both items are shown differently when the link comes or goes, so
    // their views are told to draw again.
    NotifyParameterChanged(SPF::Id::kDriveState);
    NotifyParameterChanged(SPF::Id::kDocumentState);
}

// --- connect and identify

bool PendaroDocument::IsOtherDrive(const wxString& storedSerial) const {
    // Without a stored serial number, whichever drive answers is accepted. If one is stored, an
    // empty answer differs from it and counts as another drive.
    if (!m_comThread || storedSerial.empty() || IsSimulator())
        return false;
    wxString answered;
    m_comThread->GetSerialNumber(answered);
    return answered != storedSerial;
}

void PendaroDocument::GiveWayToOtherDrive(const wxString& storedSerial) {
    // The text is taken before the port is cleared below. The thread is destroyed before the
    // command is posted, so that this document has given up the port by the time another one opens
    // it. Once the port is cleared, value replies still queued for this document are dropped by
    // their handlers.
    const wxString portText = m_devicePort.ToString();
    DestroyComThread(100, 50);
    // The main window opens the port again in a document of its own.
    PostTextCommandWithArg(GetDocumentWindow(), AppCommand::kDeviceConnect, portText);
    m_devicePort.Clear();
    if (GetFilename().empty()) {
        // The drive's serial text names the document, never a folder.
        const wxString label = GetParameterString(SPF::Id::kSerialNumber, prop::kLabel, wxString());
        SetFilename(mvx::MakeSafeFileName(label + L" " + storedSerial), true);
    }
    UpdateAllViews();
}

void PendaroDocument::ReportConnectFailure(int32_t result) {
    // The step separates a failed library start from a port that would not open. A port of another
    // family, for instance, is refused before the library is started, so the step stays None and
    // the general connection error is shown. The same happens without a thread.
    const Pendaro::OpenStep step =
        m_comThread ? m_comThread->GetPendaroConnection().GetFailedOpenStep() : Pendaro::OpenStep::None;
    const wxString code = wxString::Format(L"%d", result);
    if (step == Pendaro::OpenStep::Initialise)
        ReportError(GetDocumentWindow(), LibraryStartFailed.GetText(m_devicePort.GetAddress(), code));
    else if (step == Pendaro::OpenStep::Enable)
        ReportError(GetDocumentWindow(), LibraryEnableFailed.GetText(m_devicePort.GetAddress(), code));
    else
        SPF::ReportConnectionError(GetDocumentWindow(), result, m_devicePort.ToString());
}

// Works in two stages. A successful answer first settles which drive this is: variant, then serial
// number, with an early return for an unknown type or a different drive. Only then does the state
// decide whether to report a failure or begin reading. In a state other than port opened or
// reconnecting, the answer just refreshes the views.
void PendaroDocument::OnConnectInfo(PendaroConnectInfoWxEvent& event) {
    m_connectTimer.Stop();
    const int32_t result = event.GetResult();
    if (result == 0) {
        const int32_t type = m_comThread ? m_comThread->GetDriveType() : -1;
        // Templates are already there after a file was loaded or an earlier connect succeeded.
        // Such a document keeps its variant, and only one without templates takes it from the
        // drive.
        if (!GetParameterTemplates()) {
            if (Pendaro::IsDriveTypeA(type)) {
                SelectVariant(false);
                m_vector->SetStringValue(kDriveTypeText, wxString::Format(L"0x%04X", type), nullptr);
                m_vector->SetStringValue(SPF::Id::kProductText, mvx::FindResText(L"Text", L"Brand", L"Device2"),
                                         nullptr);
            } else if (Pendaro::IsDriveTypeB(type)) {
                if (KESTROpc::App* app = KESTROpc::GetApp())
                    if (app->GetProduct3Template())
                        SetDocumentTemplate(app->GetProduct3Template());
                SelectVariant(true);
                // Variant B shows the id without its low byte: 0x1234 would appear as 0x12 here,
                // but as 0x1234 in the variant A branch.
                m_vector->SetStringValue(kDriveTypeText, wxString::Format(L"0x%02X", type >> 8), nullptr);
                m_vector->SetStringValue(SPF::Id::kProductText, mvx::FindResText(L"Text", L"Brand", L"Device3"),
                                         nullptr);
            } else {
                // Also a drive whose id was never read (-1).
                SetState(StateConnectFailed);
                mvx::ShowError(GetDocumentWindow(), apptext::ErrorE414.GetText(), nullptr, kErrorStyle);
                SetConnectState(StateNotConnected);
                return;
            }
            m_vector->SetProperty(SPF::Id::kProductText, prop::kLabel,
                                  mv::Value(mvx::FindResText(L"Text", L"Brand", L"Product")));
        }
        // Has to be read before the answered serial number is stored below; in the other order the
        // drive would be compared with itself.
        const wxString storedSerial = GetParameterString(SPF::Id::kSerialNumber, prop::kValue, wxString());
        if (IsOtherDrive(storedSerial)) {
            GiveWayToOtherDrive(storedSerial);
            return;
        }
        if (m_comThread) {
            wxString serial;
            m_comThread->GetSerialNumber(serial);
            m_vector->SetStringValue(SPF::Id::kSerialNumber, serial, nullptr);
        }
    }
    if (m_state == StatePortOpened || m_state == StateReconnecting) {
        if (result != 0) {
            SetState(StateConnectFailed);
            ReportConnectFailure(result);
            SetConnectState(StateNotConnected);
            return;
        }
        SetState(StateReading);
        // The read is posted as a menu command, so it begins after this handler has returned and
        // the views have been updated. Without a window, none is posted.
        if (wxWindow* window = GetDocumentWindow()) {
            wxCommandEvent read(wxEVT_MENU, ID_READ_FROM_DEVICE);
            wxPostEvent(window, read);
        }
    }
    UpdateAllViews();
    NotifyConnectionState();
}

// --- replies

void PendaroDocument::OnValueReply(PendaroValueWxEvent& event) {
    // A reply can still be queued when the port has been cleared. Its value must not reach a
    // document that no longer stands for that drive.
    if (!HasDevicePort())
        return;
    const uint32_t id = event.GetId32();
    // Tested before the result, so the marker ends the read even if its event carries an error.
    if (id == SPF::Id::kEndMarker) {
        HandleEndMarker();
        return;
    }
    if (event.GetResult() != 0) {
        HandleFailedReply();
        return;
    }
    mvx::ModifiedOrCreatedCollector collector;
    const uint8_t* data = event.Record().data;
    switch (SPF::GroupOf(id)) {
    // Nothing is stored for this group. The id is only listed, so that its rules run and its views
    // are notified.
    case 1: mvx::ParameterObjectVector::AddIdOnce(collector.ids, id); break;
    case SPF::Group::kParameter:
    case SPF::Group::kFloatValue:
        m_vector->ApplyParameterRecord(id, Pendaro::ToParameterRecord(event.Record()), &collector);
        break;
    case SPF::Group::kIdentification: m_vector->ApplyDriveInfo(data, &collector); break;
    case SPF::Group::kWordValue:
        // Listed even if the status record changes nothing, so the state display is still notified
        // and can follow a change of the link.
        if (id == SPF::Id::kDriveState)
            mvx::ParameterObjectVector::AddIdOnce(collector.ids, id);
        m_vector->ApplyDriveStatus(data, &collector);
        break;
    case Pendaro::Id::kVariablesGroup: m_vector->ApplyDriveVariables(data, &collector); break;
    default: break;
    }
    if (collector.ids.empty())
        return;
    // What the drive has just reported is not an unwritten change. The marks go before the rules
    // run, so that a mark set by a rule is not wiped out again.
    m_parameters->MarkClean(&collector.ids);
    const mvx::IdList ids = collector.ids;
    for (uint32_t changed : ids)
        ApplyDependencyRules(changed);
    NotifyParameterList(ids);
}

// Ends each full read. On a document that is already ready, only the load follow-up and the
// control values are renewed; the steps after the state check belong to the first read after a
// connect or reconnect.
void PendaroDocument::HandleEndMarker() {
    m_vector->AfterLoad(nullptr);
    InitControlValues();
    if (m_state == StateReady)
        return;
    SelectSchematic();
    SetState(StateReady);
    if (m_variantB)
        ApplyVariantBRules(Pendaro::Id::kAccessCodeB);
    else
        ApplyVariantARules(Pendaro::Id::kAccessCodeA);
    // Saved nowhere yet, changed by nobody: no mark, no close question.
    SetDocumentSaved(false);
    UpdateAllViews();
    SetFeature(L"FactorySettings", true);
}

// A refusal on a link that is still open is ignored, so one unreadable parameter does not end the
// whole read. Once the link is gone, as after the link errors 2, 5 or 7, a ready document keeps
// its state and just shows the loss, while one still being read becomes not connected.
void PendaroDocument::HandleFailedReply() {
    if (IsConnectionOpen())
        return;
    if (m_state == StateReady)
        NotifyConnectionState();
    else
        SetConnectState(StateNotConnected);
}

// The control items come from neither file nor drive, so they get their resting values here:
// setpoint 0 and everything off. The motor speed rules follow because the setpoint's range depends
// on them. This runs at each end marker as well as after a file load, so it must bear repetition.
void PendaroDocument::InitControlValues() {
    SetVirtualValue(0, SPF::Id::kSecondSetpoint, mv::Value(0.0));
    SetVirtualValue(0, SPF::Id::kRemoteOnOff, mv::Value(false));
    SetVirtualValue(0, SPF::Id::kResetManualControl, mv::Value(false));
    if (m_variantB)
        ApplyDependencyRules(Pendaro::Id::kMotorSpeedB);
    else
        ApplyVariantARules(Pendaro::Id::kMotorSpeedA);
}

void PendaroDocument::OnValueListReply(PendaroValueListWxEvent& event) {
    if (!HasDevicePort())
        return;
    if (event.GetResult() != 0) {
        HandleFailedReply();
        return;
    }
    mvx::ModifiedOrCreatedCollector collector;
    m_vector->ApplyParameterList(event.GetValues(), &collector);
    m_parameters->MarkClean(&collector.ids);
    // One event carries many values, so the views get a single list of ids instead of one
    // notification for each.
    NotifyParameterList(collector.ids);
}

void PendaroDocument::OnParameterSetReply(PendaroParameterSetWxEvent& event) {
    const uint32_t id = event.GetId32();
    const int32_t result = event.GetResult();
    // Marks are cleared here, on the drive's confirmation, and not when the write is posted. A
    // failed write thus leaves the value marked as still to be written.
    if (result == 0 && SPF::GroupOf(id) == SPF::Group::kParameter) {
        m_parameters->MarkPropertyClean(id, prop::kValue);
        m_parameters->MarkClean(id);
        ApplyDependencyRules(id);
        // A packed parameter was written for its fields: they hold what
        // the drive has now.
        if (!m_variantB)
            for (const Pendaro::PackedField& field : Pendaro::PackedFieldsOf(id)) {
                if (!HasParameter(field.fieldId))
                    continue;
                m_parameters->MarkClean(field.fieldId);
                NotifyParameterChanged(field.fieldId);
            }
    }
    if (id == SPF::Id::kStimulationReply)
        return;
    if (result == 0) {
        m_parameters->MarkClean(id);
        NotifyParameterChanged(id);
    }
    NotifyReplyError(id, result);
}

// Shared ending for the setpoint and on/off replies, whose handlers supply the id themselves. On
// failure the mark stays, because the drive has not taken the value.
void PendaroDocument::NotifyControlReply(uint32_t id, int32_t result) {
    if (result == 0) {
        m_parameters->MarkClean(id);
        NotifyParameterChanged(id);
    }
    NotifyReplyError(id, result);
}

void PendaroDocument::OnSendSetpointReply(PendaroSendSetpointReplyWxEvent& event) {
    NotifyControlReply(SPF::Id::kSecondSetpoint, event.GetResult());
}

void PendaroDocument::OnSendRemoteOnOffReply(PendaroSendRemoteOnOffReplyWxEvent& event) {
    NotifyControlReply(SPF::Id::kRemoteOnOff, event.GetResult());
}

void PendaroDocument::OnResetDriveReply(PendaroResetDriveReplyWxEvent& event) {
    // No parameter stands behind a reset, so success needs no mark cleared and only a failure is
    // reported.
    if (event.GetResult() != 0)
        mvx::ShowError(GetDocumentWindow(), apptext::ErrorE906.GetText(), nullptr, kErrorStyle);
}

// --- reads

bool PendaroDocument::ReadParameter(uint32_t id) {
    // Until the document is ready, the first read is still filling it, and single reads are
    // refused. Control items exist only in the document, so there is nothing to fetch for them.
    // False means that no request was made.
    if (m_state != StateReady || IsControlGroup(id))
        return false;
    return RequestPendaroValue(m_comThread, id);
}

bool PendaroDocument::ReadParameterUrgent(uint32_t id) {
    if (m_state != StateReady || IsControlGroup(id))
        return false;
    return RequestPendaroValueUrgent(m_comThread, id);
}

bool PendaroDocument::ReadAllParameters() { return RequestPendaroParameterList(m_comThread); }

bool PendaroDocument::ReadMotorParameters() {
    if (m_variantB)
        return ReadParameter(Pendaro::Id::kMotorParametersB);
    bool all = true;
    // ReadParameter stands to the left of &&, so a refused id does not keep the remaining ones
    // from being requested. The result is false if at least one was refused.
    for (uint32_t id : Pendaro::Id::kMotorParametersA)
        all = ReadParameter(id) && all;
    return all;
}

bool PendaroDocument::ReadErrorHistory() { return false; }
void PendaroDocument::StartReadingMMIData() {}

// Builds the read order: status keys first, then parameters, then actual values. The ids are
// finally turned into the keys the drive is asked for, so the result may be shorter than the list
// of items it covers.
mvx::IdList& PendaroDocument::GetIdsToRead(mvx::IdList& ids) {
    std::vector<uint32_t> keys;
    Pendaro::AddStatusReadKeys(keys);
    ids.assign(keys.begin(), keys.end());
    // The size before collecting shows afterwards whether the vector held any parameters at all.
    const size_t before = ids.size();
    m_vector->CollectGroupIds(SPF::Group::kParameter, ids);
    InverterParameterTemplates* templates = GetParameterTemplates();
    // A drive read for the first time has no parameters yet: the catalogue
    // of its variant names them.
    if (ids.size() == before && templates) {
        const mvx::ParameterObjectVector& t = templates->GetTemplateVector();
        for (size_t n = 0; n < t.GetCount(); ++n)
            if (SPF::GroupOf(t.GetAt(n)->GetId()) == SPF::Group::kParameter)
                ids.push_back(t.GetAt(n)->GetId());
    }
    if (templates)
        templates->GetActualValueIds(ids, 0);
    // After a reconnect, only the status keys and items not yet held are read. With 3 status keys
    // and 200 parameters already held, just the 3 remain. Reading held parameters again would
    // replace unwritten changes and clear their marks.
    if (m_state == StateReconnecting)
        ids.erase(std::remove_if(ids.begin() + static_cast<std::ptrdiff_t>(keys.size()), ids.end(),
                                 [&](uint32_t id) { return m_vector->Contains(id); }),
                  ids.end());
    for (uint32_t& id : ids)
        id = Pendaro::GetReadKey(id);
    // Several ids can share one read key, and std::unique drops only neighbouring repeats: 7, 7,
    // 9, 7 becomes 7, 9, 7. Sorting first would catch them all but lose the status keys' place at
    // the front.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

mvx::IdList& PendaroDocument::GetDisplayActualValueIds(mvx::IdList& ids) {
    GetActualValueIds(ids);
    ids.erase(std::remove_if(ids.begin(), ids.end(),
                             [&](uint32_t id) {
                                 // The low 16 bits are read as a signed index, and only -999 to
                                 // 999 is kept. 0x03E7 is 999 and stays, 0x03E8 is 1000 and goes;
                                 // 0xFFFF is -1 and stays, 0xFC18 is -1000 and goes. Text values
                                 // are dropped as well.
                                 const int32_t index = static_cast<int16_t>(id & 0xFFFF);
                                 return m_vector->HasPropertyType(id, prop::kValue, mv::TypeString) ||
                                        index >= 1000 || index <= -1000;
                             }),
              ids.end());
    return ids;
}

// --- commands

bool PendaroDocument::SendLookupTable(const KestroSetSendLUTCommand::Table&, const KestroSetSendLUTCommand::Header&,
                                      wxEvtHandler*) {
    // Nothing is sent, so no reply will follow. The other bodies here that just return false
    // behave alike, and a caller must not wait for an answer after false.
    return false;
}
bool PendaroDocument::SendPulseMap(const KestroSetSendPulsMapCommand::PulsMap&, wxEvtHandler*) { return false; }
bool PendaroDocument::AcknowledgeError(wxEvtHandler* replyHandler) {
    return PostPendaroResetDrive(m_comThread, replyHandler);
}
bool PendaroDocument::DeleteErrorHistory(wxEvtHandler*, int32_t) { return false; }
bool PendaroDocument::ResetEthernetipParameters(wxEvtHandler*) { return false; }
bool PendaroDocument::Reboot(int32_t, wxEvtHandler*) { return false; }
// A result of 1 likewise means that nothing was sent; WriteParameter then adds no reply listener.
int32_t PendaroDocument::SendSetpoint(wxEvtHandler*) { return 1; }
int32_t PendaroDocument::WriteIOStimulation(wxEvtHandler*) { return 1; }

// Returns 3 if the item does not exist, 4 if the post failed, and otherwise 0. Zero also covers
// the case without manual override, where nothing is sent.
int32_t PendaroDocument::SendSetpoint2(wxEvtHandler* replyHandler) {
    if (!HasParameter(SPF::Id::kSecondSetpoint))
        return 3;
    if (!GetParameterBool(SPF::Id::kSecondSetpoint, kManualOverride, false))
        return 0;
    double setpoint = GetParameterDouble(SPF::Id::kSecondSetpoint, prop::kValue, 0.0);
    // Held to the drive's range first: a value beyond it would otherwise
    // reach the drive as its own limit only by the library's saturation.
    if (HasProperty(SPF::Id::kSecondSetpoint, prop::kLimitHi))
        setpoint = std::min(setpoint, GetParameterDouble(SPF::Id::kSecondSetpoint, prop::kLimitHi, setpoint));
    // The lower limit is applied last, so it wins if the two limits contradict each other.
    if (HasProperty(SPF::Id::kSecondSetpoint, prop::kLimitLo))
        setpoint = std::max(setpoint, GetParameterDouble(SPF::Id::kSecondSetpoint, prop::kLimitLo, setpoint));
    // Converts to the drive's unit and rounds to the nearest whole number, halves upwards: with a
    // factor of 2, a setpoint of 5 gives 2.5 and is sent as 3, while -5 gives -2.5 and is sent as
    // -2. A factor of 0 or less would make the division meaningless, so 0 is sent.
    const double factor = m_vector->GetSpeedFactor();
    const double driveValue = factor > 0 ? std::floor(setpoint / factor + 0.5) : 0.0;
    if (!PostPendaroSendSetpoint(m_comThread, replyHandler, driveValue)) {
        // The value did not get out, so it is marked as a change still waiting to be sent.
        m_parameters->MarkPropertyModified(SPF::Id::kSecondSetpoint, prop::kValue);
        return 4;
    }
    return 0;
}

int32_t PendaroDocument::SendRemoteOnOff(wxEvtHandler* replyHandler) {
    if (!HasParameter(SPF::Id::kRemoteOnOff))
        return 3;
    const bool on = GetParameterBool(SPF::Id::kRemoteOnOff, prop::kValue, false);
    if (!GetParameterBool(SPF::Id::kRemoteOnOff, kManualOverride, false))
        return 0;
    if (!PostPendaroSendRemoteOnOff(m_comThread, on, replyHandler)) {
        m_parameters->MarkPropertyModified(SPF::Id::kRemoteOnOff, prop::kValue);
        return 4;
    }
    // Switching on also sends the setpoint, provided its own manual override is set. The return
    // value speaks only for the on/off command.
    if (on)
        SendSetpoint2(replyHandler);
    return 0;
}

// Sends off whatever value the item holds, and leaves that value alone. The manual override must
// still be set when this is called, or nothing is sent.
int32_t PendaroDocument::SendRemoteOff(wxEvtHandler* replyHandler) {
    if (!HasParameter(SPF::Id::kRemoteOnOff))
        return 3;
    if (!GetParameterBool(SPF::Id::kRemoteOnOff, kManualOverride, false))
        return 0;
    if (!PostPendaroSendRemoteOnOff(m_comThread, false, replyHandler)) {
        m_parameters->MarkPropertyModified(SPF::Id::kRemoteOnOff, prop::kValue);
        return 4;
    }
    return 0;
}

bool PendaroDocument::StartSelfCommissioning(wxEvtHandler* replyHandler) {
    return PostPendaroSetParameter(m_comThread, m_variantB ? Pendaro::Id::kAutotuneB : Pendaro::Id::kAutotuneA, 1,
                                   replyHandler);
}
// No command goes out for stopping or continuing; both simply report success.
bool PendaroDocument::StopSelfCommissioning(wxEvtHandler*) { return true; }
bool PendaroDocument::ContinueSelfCommissioning(wxEvtHandler*) { return true; }
bool PendaroDocument::AcknowledgeMultipumpErrors(wxEvtHandler*) { return true; }

// Returns 4 when a command could not be posted. Start changes the scope state only after a
// successful post, stop leaves it as it is, and reset concerns the document alone and so works
// without a thread.
int32_t PendaroDocument::RunScopeCommand(int32_t command, int32_t durationMs, int32_t samplePeriodMs,
                                         int32_t rollMode, int32_t stopOnError, int32_t stopOnVirtualOutput) {
    switch (command) {
    case ScopeNone: return 0;
    case ScopeStart:
        if (!PostPendaroStartScope(m_comThread, static_cast<uint32_t>(durationMs),
                                   static_cast<uint32_t>(samplePeriodMs), rollMode != 0, stopOnError != 0,
                                   stopOnVirtualOutput != 0))
            return 4;
        SetScopeState(2);
        return 0;
    case ScopeStop: return PostPendaroStopScope(m_comThread) ? 0 : 4;
    case ScopeReset: SetScopeState(1); return 0;
    default: ShowDefaultCaseError(command, L"pendarodocument", __LINE__); return 0;
    }
}

int32_t PendaroDocument::RunInternalScopeCommand(int32_t, uint32_t, uint32_t, double, uint32_t) { return 1; }
int32_t PendaroDocument::InternalScopeRequest(uint32_t, uint8_t, uint8_t) { return 1; }
bool PendaroDocument::ExportEtherCATFile(const wxString&) { return false; }

// Sends one changed property if it is a parameter's value or belongs to a control item; other
// properties give 0 with nothing sent. A parameter's value goes out as a posted write, whereas
// control items pass through their own send functions.
int32_t PendaroDocument::WriteParameter(uint32_t id, const wxString& name, wxEvtHandler* window, int32_t windowId) {
    if (SPF::GroupOf(id) == SPF::Group::kParameter && name == prop::kValue) {
        // With automatic writing off this is no error: the value stays in the document, and its
        // mark is not touched.
        if (!m_autoWrite)
            return 0;
        if (!m_comThread)
            return 4;
        uint16_t value = 0;
        // A field packed into a larger parameter cannot be written alone. The read key names the
        // whole parameter, and the value for that key is what gets written.
        if (!m_vector->GetDriveValue(Pendaro::GetReadKey(id), value))
            return ParamInvalidValue;
        if (!PostPendaroSetParameter(m_comThread, Pendaro::GetReadKey(id), value, nullptr))
            return 4;
        // Registered under the key that was written, since the reply reports that id; a listener
        // under a packed field's own id would not match it. The reply is handled after this method
        // returns, so adding the listener after the post is early enough.
        if (window)
            AddReplyListener(window, windowId, Pendaro::GetReadKey(id));
        return 0;
    }
    if (!m_comThread)
        return 4;
    if (id == SPF::Id::kResetManualControl) {
        ResetManualControl(nullptr, -1);
        return 0;
    }
    if (IsControlGroup(id)) {
        // A new value is held back while manual override is off. A change of the override itself
        // passes, and the send function then decides by its new setting.
        if (name != kManualOverride && !GetParameterBool(id, kManualOverride, false))
            return 0;
        int32_t result = 1;
        if (id == SPF::Id::kSecondSetpoint)
            result = SendSetpoint2(nullptr);
        else if (id == SPF::Id::kRemoteOnOff)
            result = SendRemoteOnOff(nullptr);
        else
            result = WriteIOStimulation(nullptr);
        if (result == 0 && window)
            AddReplyListener(window, windowId, id);
        if (name == kManualOverride)
            UpdateAllViews();
        return result;
    }
    return 0;
}

int32_t PendaroDocument::ResetManualControl(wxEvtHandler* panel, int32_t windowId) {
    mvx::IdList ids;
    m_vector->CollectGroupIds(SPF::Group::kControl, ids);
    // The off command has to go before the loop clears the overrides, because SendRemoteOff sends
    // nothing once its override is false. If the post fails, the overrides are cleared all the
    // same and the result is still 0.
    if (IsManualControlActive() && HasParameter(SPF::Id::kRemoteOnOff)) {
        if (SendRemoteOff(nullptr) == 0 && panel)
            AddReplyListener(panel, windowId, SPF::Id::kRemoteOnOff);
    }
    for (uint32_t id : ids) {
        m_vector->SetProperty(id, kManualOverride, mv::Value(false), PropertyMap::ConvertExisting);
        if (m_vector->IsPropertyModified(id, kManualOverride))
            m_vector->MarkPropertyModified(id, prop::kValue);
        NotifyParameterChanged(id);
    }
    UpdateAllViews();
    return 0;
}

// --- drive state

void PendaroDocument::UpdateStateDisplay(wxWindow* display) {
    if (!display)
        return;
    const uint32_t state = GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0);
    // Indexed directly by the state, 0 to 8; state 2, for example, is pure red. A further state
    // needs an entry here and a higher bound in the check below, which keeps larger values from
    // reading past the table. A missing state parameter counts as 0.
    static const wxColour kColours[] = {{244, 197, 66},  {0, 255, 0},    {255, 0, 0},
                                        {152, 255, 152}, {128, 255, 255}, {0, 255, 255},
                                        {128, 255, 255}, {255, 64, 0},   {255, 128, 0}};
    if (state > 8) {
        ShowDriveStateText(display, wxString());
        display->SetBackgroundColour(*wxWHITE);
        display->SetForegroundColour(*wxBLACK);
        display->UnsetToolTip();
        ShowDefaultCaseError(static_cast<long>(state), L"pendarodocument", __LINE__);
        return;
    }
    // The text is set whether or not the drive can be reached; only colours and tooltip tell the
    // two cases apart.
    if (InverterParameterTemplates* templates = GetParameterTemplates())
        ShowDriveStateText(display, templates->GetStateText(static_cast<int32_t>(state)));
    const bool open = IsDriveReachable();
    bool changed = false;
    if (open) {
        // Colours are compared before they are set, so an unchanged state causes no repaint and no
        // flicker.
        if (display->GetBackgroundColour() != kColours[state]) {
            display->SetBackgroundColour(kColours[state]);
            changed = true;
        }
        // The text colour doubles as a memory of the last look: black for reachable, light grey
        // for disconnected. The tooltip therefore changes only when the display passes from one to
        // the other.
        if (display->GetForegroundColour() != *wxBLACK) {
            display->SetForegroundColour(*wxBLACK);
            display->UnsetToolTip();
            changed = true;
        }
    } else if (display->GetForegroundColour() != *wxLIGHT_GREY) {
        display->SetBackgroundColour(*wxWHITE);
        display->SetForegroundColour(*wxLIGHT_GREY);
        display->SetToolTip(mvx::GetDeviceDisconnectedText());
        changed = true;
    }
    if (changed) {
        // Refresh only marks the window for painting; Update paints it at once, without waiting
        // for the event loop.
        display->Refresh();
        display->Update();
    }
}
