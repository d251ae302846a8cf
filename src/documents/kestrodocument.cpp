/*
 * Runs the connection of an inverter document to its drive: a worker thread is created, started
 * and told to connect, and values are then requested from it by numeric id. Requests are only
 * posted here; the answers come back as events bound in the constructor, so a true result means
 * "posted", not "value arrived". OpenCommunication fixes the order of thread, scope targets,
 * connect request and timeout timer, and ordinary reads are refused until the document's state is
 * ready. The id lists that decide what to read depend on the processor name, the firmware version
 * and the parameters already held.
 */
#include "documents/kestrodocument.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/connectcommand.h"
#include "comm/driveids.h"
#include "comm/firmwareversions.h"
#include "comm/replyevents.h"
#include "comm/spf_qd.h"
#include "comm/spfnativeid.h"
#include "core/formula.h"
#include "core/numberparse.h"
#include "documents/documenttexts.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/propertynames.h"
#include "files/guiservices.h"

#include <wx/app.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cstring>
#include <set>

// Lets wxWidgets create the document from its class name, which is why the class needs a
// constructor without arguments.
wxIMPLEMENT_DYNAMIC_CLASS(KestroDocument, InverterDocument);

namespace {

constexpr int32_t kMmiProgressRange = 300;
constexpr int32_t kMmiProgressStart = 20;
// The processor tests compare m_processorName with these texts exactly, so a change of case or
// spacing makes them all answer false.
constexpr const wchar_t* kProcessorMCPC = L"MC/PC";
constexpr const wchar_t* kProcessorMP = L"MP";
constexpr const wchar_t* kProcessorMPM = L"MPM";
// Warning icon and OK.
constexpr long kNoThreadStyle = mvx::mvxMD_ICON_WARNING | mvx::mvxMD_OK;

mvx::ResText NoThreadMessage(L"Document", L"NoThread.msg", L"Unable to start communication thread");
mvx::ResText NoThreadTitle(L"Document", L"NoThread.title", L"Error");

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

// The box of a connection that got no thread, with the limit that was
// reached. It comes once the caller is done: a document being opened is
// closed again at once, even while the box has to wait for another
// window's modal dialog to end (a drive read under way), and no window is
// left showing the half-opened connection.
void ShowNoThreadMessageLater(const wxString& reason) {
    // The text is put together now and copied into the lambda, because the lambda runs from the
    // event loop, when the caller's reason string may be gone.
    const wxString text = reason.empty() ? NoThreadMessage.GetText() : NoThreadMessage.GetText() + L"\n" + reason;
    if (wxTheApp)
        wxTheApp->CallAfter([text] { mvx::ShowMessage(text, nullptr, NoThreadTitle.GetText(), kNoThreadStyle); });
}

// A token of "request_ids": an unsigned 32-bit number in C notation
// (decimal, "0x" hexadecimal, leading "0" octal), the whole token.
bool ParseRequestId(const wxString& token, uint32_t& id) {
    const std::wstring text = token.ToStdWstring();
    // Each test rejects one kind of bad token: atEnd trailing characters as in "12x", consumed an
    // empty token, and the last comparison a value beyond 32 bits such as 4294967296. "0x10" gives
    // 16 and "010" gives 8. On failure id keeps its old value.
    const mv::UInt64ParseResult parsed = mv::ParseUInt64(text, 0, 0);
    if (parsed.error || !parsed.atEnd || parsed.consumed == 0 || parsed.value > 0xFFFFFFFFu)
        return false;
    id = static_cast<uint32_t>(parsed.value);
    return true;
}

}  // namespace

KestroDocument::KestroDocument()
    : InverterDocument(new KestroParameterObjectVector, new KestroParameterTemplates(TopWindow())),
      m_processorName(kProcessorMCPC),
      m_connectTimer(this, ID_CONNECT_TIMER) {
    // The vector is the one just handed to the base class, so the static cast holds; both pointers
    // name the same object, and replacing one without the other would split the parameter data.
    m_typedVector = static_cast<KestroParameterObjectVector*>(GetParameterVector());
    for (SPF::CapabilitySet& set : m_capabilities)
        set.SetAll();
    Bind(kestroEVT_CONNECT_INFO, &KestroDocument::OnConnectInfo, this);
    Bind(kestroEVT_VALUE, &KestroDocument::OnValueReply, this);
    // Bound with the timer's id, so that timeouts of other timers handled by the document do not
    // end up in the hang handler.
    Bind(wxEVT_TIMER, &KestroDocument::OnCommunicationHang, this, ID_CONNECT_TIMER);
    Bind(kestroEVT_PARAMETER_SET, &KestroDocument::OnParameterSetReply, this);
    Bind(KestroSendSetpointReplyWxEventType, &KestroDocument::OnSendSetpointReply, this);
    Bind(KestroSendRemoteOnOffReplyWxEventType, &KestroDocument::OnSendRemoteOnOffReply, this);
}

KestroDocument::~KestroDocument() {
    // The timer goes first so that no connect timeout can be started or delivered while the thread
    // and the formulas are being taken down.
    m_connectTimer.Stop();
    DestroyComThread(50, 50);
    ClearFormulas();
}

// --- communication thread

bool KestroDocument::CreateComThread() {
    // An existing thread is never replaced: the call fails without a message, and the old thread
    // has to be destroyed or released first. Only a failed creation shows the box.
    if (m_comThread)
        return false;
    KestroComThread* thread = IsSimulator() ? NewKestroComThread() : CreateKestroComThread();
    if (!thread) {
        ShowNoThreadMessageLater(SPF::DescribeLibraryShortage());
        return false;
    }
    m_comThread.Set(thread);
    return true;
}

void KestroDocument::DestroyComThread(int32_t count, int32_t intervalMs) { m_comThread.Destroy(count, intervalMs); }

InverterComThread* KestroDocument::ReleaseComThread() { return m_comThread.Release(); }

InverterComThread* KestroDocument::GetComThread() { return m_comThread; }

void KestroDocument::AttachComThread(InverterComThread* thread) { m_comThread.Attach(thread); }

bool KestroDocument::StartComThread() { return m_comThread.Start(); }

bool KestroDocument::StopComThread(int32_t count, int32_t intervalMs) { return m_comThread.Stop(count, intervalMs); }

bool KestroDocument::PostConnect() {
    // The timeout is armed only after the request was posted; a failed post leaves no timer
    // running that would later report a hang. Bluetooth ports have a waiting time of their own.
    if (!PostKestroConnect(m_comThread, m_devicePort.ToString(), nullptr))
        return false;
    m_connectTimer.StartOnce(m_devicePort.IsBluetooth() ? kBluetoothConnectTimeoutMs : kConnectTimeoutMs);
    return true;
}

bool KestroDocument::HasComThread() { return m_comThread.Get() != nullptr; }

bool KestroDocument::IsCommunicationActive() { return m_comThread.Get() != nullptr; }

// Differs from the two tests above, which are already true once a thread object exists, even
// before it has connected.
bool KestroDocument::IsConnectionOpen() { return m_comThread.IsConnectionOpen(); }

bool KestroDocument::IsConnectionLent() { return m_comThread.IsLentOpen(); }

uint8_t* KestroDocument::GetIdentification(uint8_t* block) {
    // Callers pass a plain pointer without a size, so their block must hold 128 bytes; the
    // assertion stops the build if the capability sets ever change size. A null block is allowed
    // and comes back as null.
    static_assert(sizeof m_capabilities == 128);
    if (block)
        std::memcpy(block, m_capabilities, sizeof m_capabilities);
    return block;
}

bool KestroDocument::OpenCommunication() {
    if (!CreateComThread())
        return false;
    if (!StartComThread()) {
        // Without this the thread that failed to start would stay in place, and CreateComThread
        // would refuse the next attempt.
        DestroyComThread(100, 50);
        return false;
    }
    // The targets are set before the connect request, so the thread knows them before it begins to
    // connect. It gets bare pointers; the document's members remain the owners.
    if (m_scopeSamples && m_scopeNotifier)
        m_comThread->SetScopeTargets(m_scopeSamples.get(), m_scopeNotifier.get());
    return PostConnect();
}

void KestroDocument::NotifyStateChanged() {
    NotifyParameterChanged(SPF::Id::kDriveState);
    NotifyParameterChanged(SPF::Id::kDocumentState);
}

// --- reads

namespace {

// One read of ReadParameter with the ids already followed in this call:
// "request_ids" may name ids that name each other or themselves, and every
// id is followed once.
class ParameterReader {
public:
    explicit ParameterReader(KestroDocument& document) : m_document(document) {}

    // True only if the request for this very id was posted. An id that has "request_ids" stands
    // for others and returns false even when those were requested: if A lists "A|B", the second
    // visit to A is refused by the set, B is requested, and the call for A yields false.
    bool Read(uint32_t id) {
        if (!m_followed.insert(id).second)
            return false;
        if (m_document.HasProperty(id, prop::kRequestIds)) {
            const wxString requestIds = m_document.GetParameterString(id, prop::kRequestIds, wxString());
            // Empty tokens are returned too and then fail in ParseRequestId, so "5||6" still
            // requests 5 and 6. A token that cannot be parsed is skipped without ending the list.
            wxStringTokenizer tokens(requestIds, L"|", wxTOKEN_RET_EMPTY_ALL);
            while (tokens.HasMoreTokens()) {
                uint32_t other = 0;
                if (ParseRequestId(tokens.GetNextToken(), other))
                    Read(other);
            }
            return false;
        }
        const uint32_t group = SPF::GroupOf(id);
        if (group == SPF::Group::kControl || group == SPF::Group::kDeviceText)
            return false;
        KestroComThread* thread = m_document.GetKestroComThread();
        // The active data set is posted ahead of the process input, if the document has it. It
        // goes straight to the thread, not through Read, so neither the followed set nor its own
        // "request_ids" applies.
        if ((id == SPF::Id::kProcessInput1 || id == SPF::Id::kProcessInput2) &&
            m_document.HasParameter(SPF::Id::kActiveDataSet))
            RequestKestroValue(thread, SPF::Id::kActiveDataSet);
        return RequestKestroValue(thread, id);
    }

private:
    KestroDocument& m_document;
    std::set<uint32_t> m_followed;
};

}  // namespace

bool KestroDocument::ReadParameter(uint32_t id) {
    if (!m_comThread || m_state != StateReady)
        return false;
    // A new reader for each call starts with an empty set, so an id followed in one call can be
    // read again in the next.
    return ParameterReader(*this).Read(id);
}

bool KestroDocument::ReadParameterUrgent(uint32_t id) {
    if (!m_comThread || m_state != StateReady || SPF::GroupOf(id) == SPF::Group::kControl)
        return false;
    // Posts just this id: unlike ReadParameter it does not follow "request_ids" and does not add
    // the active data set.
    return RequestKestroValueUrgent(m_comThread, id);
}

bool KestroDocument::ReadAllParameters() { return RequestKestroParameterList(m_comThread); }

bool KestroDocument::ReadMotorParameters() {
    mvx::IdList ids;
    GetMotorParameterIdList(ids);
    // Results are ignored, since false is also the normal answer for ids that stand for others.
    // The method therefore returns true even when the document is not ready and nothing was
    // posted.
    for (uint32_t id : ids)
        ReadParameter(id);
    return true;
}

bool KestroDocument::ReadErrorHistory() { return RequestKestroErrorHistory(m_comThread); }

void KestroDocument::StartReadingMMIData() {
    m_mmiReadInterrupted = false;
    if (IsSimulator()) {
        // With the simulator no block is requested, and -1 marks that no read is under way;
        // otherwise the index names the block asked for, beginning with 0.
        m_mmiReadIndex = -1;
        return;
    }
    // Range and value must be set before the views are updated, so that they draw the bar as
    // begun, at 20 of 300.
    m_progressRange = kMmiProgressRange;
    m_progressValue = kMmiProgressStart;
    UpdateAllViews();
    m_mmiReadIndex = 0;
    RequestKestroValue(m_comThread, SPF::MmiIdFromIndex(0));
}

// --- id lists

mvx::IdList& KestroDocument::GetDisplayActualValueIds(mvx::IdList& ids) {
    GetActualValueIds(ids);
    // The signal id is added on the strength of the input alone; its own presence is not tested.
    // Ids are appended, so what the caller's list already holds stays.
    if (HasParameter(SPF::Id::kAnalogInput1)) {
        ids.push_back(SPF::Id::kAnalogInput1);
        ids.push_back(SPF::Id::kAnalogInput1Signal);
    }
    if (HasParameter(SPF::Id::kAnalogInput2)) {
        ids.push_back(SPF::Id::kAnalogInput2);
        ids.push_back(SPF::Id::kAnalogInput2Signal);
    }
    for (uint32_t id : {SPF::Id::kProcessInput1, SPF::Id::kProcessInput2, SPF::Id::kPotentiometerInput,
                        SPF::Id::kDigitalInput1, SPF::Id::kDigitalInput2, SPF::Id::kDigitalInput3,
                        SPF::Id::kDigitalInput4, SPF::Id::kDigitalInput5, SPF::Id::kHardwareEnable, SPF::Id::kRelay1,
                        SPF::Id::kRelay2, SPF::Id::kDigitalOutput1, SPF::Id::kDigitalOutput2, SPF::Id::kVirtualOutput1})
        if (HasParameter(id))
            ids.push_back(id);
    return ids;
}

mvx::IdList& KestroDocument::GetIdsToRead(mvx::IdList& ids) {
    // Versions compare as unsigned numbers; -1 stands for "not known".
    const uint32_t version = static_cast<uint32_t>(m_deviceVersion);
    // Needed because -1 turns into 0xFFFFFFFF as an unsigned number and would pass every "at least
    // this version" test below.
    const bool known = m_deviceVersion != -1;
    const bool mcpc = IsProcessorMCPC();
    mvx::IdList list;
    if (auto* templates = static_cast<KestroParameterTemplates*>(GetParameterTemplates()))
        templates->GetActualValueIds(list, m_deviceVersion);
    SPF::AddStandardAndParameterIds(list);
    const bool oddVersion = known && (version & 1) != 0;
    // Only MC/PC drives can be left out here, when their version is below 3.86 or odd. With an
    // unknown version neither condition holds, so the two ids are added.
    if (!(mcpc && (version < SPF::Firmware::kVersion3_86 || oddVersion))) {
        list.push_back(SPF::Id::kFieldbusModule);
        list.push_back(SPF::Id::kMacAddress);
    }
    if (known && version >= SPF::Firmware::kVersion1_10 && !mcpc) {
        SPF::AddLutIds(list);
        list.push_back(SPF::Id::kLutHeader);
    }
    if (known && version >= SPF::Firmware::kVersion1_20 && !mcpc) {
        for (uint32_t id : {SPF::Id::kPulseMap, SPF::Id::kUtilisationTemperatures, SPF::Id::kUtilisationLoad1,
                            SPF::Id::kUtilisationLoad2})
            list.push_back(id);
    }
    // After a lost connection only ids without a parameter in the document are read; in other
    // states the whole list is taken.
    for (uint32_t id : list)
        if (m_state != StateReconnecting || !HasParameter(id))
            ids.push_back(id);
    return ids;
}

mvx::IdList& KestroDocument::GetMotorParameterIdList(mvx::IdList& ids) {
    // The motor data of the parameters, then the motor tables of the
    // processors that hold them.
    InverterParameterObjectVector* vector = GetParameterVector();
    for (size_t i = 0; vector && i < vector->GetCount(); ++i) {
        const uint32_t id = vector->GetIdAt(i);
        if (SPF::GroupOf(id) != SPF::Group::kParameter)
            continue;
        // A parameter without a filter group yields -1, which matches none of the three groups, so
        // it is left out.
        const int32_t filterGroup = vector->GetLong(id, prop::kFilterGroup, -1);
        if (id != SPF::Id::kMotorDataExtra && (filterGroup == 33 || filterGroup == 34 || filterGroup == 61))
            ids.push_back(id);
    }
    if (IsProcessorMPM() || IsProcessorMP()) {
        for (uint32_t id : {SPF::Id::kLutCoefficient1, SPF::Id::kLutCoefficient2})
            ids.push_back(id);
        // The rows lie at even distances from the first id: row 0 is kLutRows itself, row 2 is
        // kLutRows plus twice the step.
        for (uint32_t i = 0; i < SPF::Id::kLutRowCount; ++i)
            ids.push_back(SPF::Id::kLutRows + SPF::Id::kLutRowStep * i);
        for (uint32_t id : {SPF::Id::kLutUniversal, SPF::Id::kLutTeravon})
            ids.push_back(id);
        if (static_cast<uint32_t>(m_deviceVersion) >= SPF::Firmware::kVersion1_20)
            ids.push_back(SPF::Id::kPulseMap);
        ids.push_back(SPF::Id::kLutHeader);
    }
    return ids;
}

// --- family and processor

bool KestroDocument::IsProcessorMCPC() const { return m_processorName == kProcessorMCPC; }
bool KestroDocument::IsProcessorMP() const { return m_processorName == kProcessorMP; }
bool KestroDocument::IsProcessorMPM() const { return m_processorName == kProcessorMPM; }

// --- formulas

void KestroDocument::ClearFormulas() {
    // One formula may stand in several entries (once per parameter it
    // reads): each is deleted once.
    for (size_t i = 0; i < m_formulas.size(); ++i) {
        mv::Formula* formula = m_formulas[i].second;
        if (!formula)
            continue;
        // Later entries are cleared before the delete, and earlier ones need no look because they
        // are already done. With entries F, G, F the first pass clears the third and deletes F,
        // the second deletes G, and the third finds null and moves on.
        for (size_t j = i + 1; j < m_formulas.size(); ++j)
            if (m_formulas[j].second == formula)
                m_formulas[j].second = nullptr;
        delete formula;
    }
    m_formulas.clear();
}
