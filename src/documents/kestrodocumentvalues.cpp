// The value replies of the main-family document: every value, record or
// block read from the drive lands here, is stored in the vector, runs the
// rules of what changed and reaches the subscribers. The end marker of the
// initial read makes the document ready; the MMI records are read one per
// round trip.

#include "documents/kestrodocument.h"

#include "comm/comthread.h"
#include "comm/comthreadposting.h"
#include "comm/replyevents.h"
#include "texts/reporterror.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "comm/spfnumbers.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"

#include <cstring>
#include <utility>

namespace {

namespace Group = SPF::Group;

constexpr uint32_t kLabelledGroupNames = 31;  // parameter records that name a parameter group
// The drive state "error" asks for the error words.
constexpr uint8_t kDriveStateError = 5;
// Set in the error words while the drive refuses control from the PC.
constexpr uint32_t kManualControlLockedBit = 0x100000;
constexpr uint32_t kManualControlIds[] = {SPF::Id::kSetpoint, SPF::Id::kSecondSetpoint, SPF::Id::kRemoteOnOff};
constexpr const wchar_t* kCustomParameterFile = L"resources/customParameter.xml";
constexpr const wchar_t* kCustomOnlineParameterFile = L"resources/customParameter.online.xml";
constexpr int32_t kViewUpdateEvery = 10;

uint32_t WordOf(const uint8_t* data) {
    uint32_t word;
    std::memcpy(&word, data, 4);
    return word;
}

double DoubleOf(const uint8_t* data) {
    double value;
    std::memcpy(&value, data, 8);
    return value;
}

// The drive's texts are ISO 8859-1, ended by a zero or by the data's end.
wxString NarrowTextOf(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    return wxString(text, wxConvISO8859_1, strnlen(text, size));
}

}  // namespace

// The checks run from the outside in. A reply that arrives after the port is gone is dropped, the
// end marker is recognised before its result code is looked at, and a failed reply goes elsewhere
// so that its data is not stored. What is left is stored, and the collector gathers the ids to
// mark clean and to announce.
void KestroDocument::OnValueReply(KestroValueWxEvent& event) {
    if (!HasDevicePort())
        return;
    if (event.GetNativeId() == SPF::Id::kEndMarker) {
        HandleEndMarker();
        return;
    }
    if (event.GetResult() != 0) {
        HandleFailedReply(event);
        return;
    }
    mvx::ModifiedOrCreatedCollector collector;
    StoreReply(event, collector);
    if (!collector.ids.empty())
        m_parameters->MarkClean(&collector.ids);
    NotifyParameterList(collector.ids);
}

// Can run more than once for a document: the control parameters, custom files and formulas are set
// up at each marker, while the block below is entered only by a document that is not ready yet.
// The MMI reading starts in both cases.
void KestroDocument::HandleEndMarker() {
    // Has to wait for the end of the initial read, because the info texts of the inputs and
    // outputs are gathered from the labels and values of other parameters.
    m_typedVector->AfterLoad(nullptr);
    if (!IsDataSetSelectEnabled())
        m_parameters->Remove(SPF::Id::kActiveDataSet);
    CreateControlParameters();
    LoadCustomParameterFile(nullptr, kCustomParameterFile);
    LoadCustomParameterFile(nullptr, kCustomOnlineParameterFile);
    SetUpFormulas();
    if (m_state != StateReady) {
        SelectSchematic();
        SetState(StateReady);
        UpdateFeatures();
        // Read from the drive and saved nowhere yet, but changed by nobody:
        // only the user's own changes bring the mark and the close question.
        SetDocumentSaved(false);
        UpdateAllViews();
        UpdateFactorySettingsFile();
    }
    StartReadingMMIData();
}

// A failed reply leaves the stored value as it was. Before the document is ready, a closed link
// turns it to not connected and nothing else happens; once ready, the state is announced and the
// MMI reading may still have to be ended. Failures of other groups have no further effect here.
void KestroDocument::HandleFailedReply(const KestroValueWxEvent& event) {
    const bool linkDown = !IsConnectionOpen();
    if (linkDown) {
        if (m_state != StateReady) {
            SetConnectState(StateNotConnected);
            return;
        }
        NotifyStateChanged();
    }
    if (SPF::GroupOf(event.GetNativeId()) != Group::kMmi || !IsAwaitedMMIRecord(event.GetNativeId()))
        return;
    switch (event.GetResult()) {
    case SPF::ErrMmiReservedIndex:
        // A reserved index is a gap in the list, not its end, so the reading steps over it. The
        // progress count stays as it is, since no record was stored.
        ++m_mmiReadIndex;
        RequestNextMMIRecord();
        return;
    case SPF::ErrMmiRecordEmpty:
        EndMMIReading();
        return;
    default:
        break;
    }
    // Any other failure ends the reading: a lost link quietly, to start
    // again when the link is back; anything else with the reason shown.
    EndMMIReading();
    if (linkDown) {
        m_mmiReadInterrupted = true;
        return;
    }
    wxString text;
    GetParameterErrorText(text, ToParameterError(event.GetResult()),
                          m_parameters->GetParameterCaption(event.GetNativeId()));
    ReportError(GetDocumentWindow(), text);
}

// Only the answer to the record the reading asked for last moves it on: an
// answer to a request of an earlier start (before a reconnect or a second
// read) would otherwise start a second chain beside the first.
bool KestroDocument::IsAwaitedMMIRecord(uint32_t nativeId) const {
    // Tested for -1 first, as the cast would turn it into a huge index. With index 4 awaited, the
    // first reply for 4 moves the index to 5, so a second reply for 4 no longer matches.
    return m_mmiReadIndex != -1 && nativeId == SPF::MmiIdFromIndex(static_cast<uint32_t>(m_mmiReadIndex));
}

void KestroDocument::RequestNextMMIRecord() {
    RequestKestroValue(m_comThread, SPF::MmiIdFromIndex(static_cast<uint32_t>(m_mmiReadIndex)));
}

void KestroDocument::EndMMIReading() {
    // With the index at -1, a reply that still arrives for this reading fails IsAwaitedMMIRecord
    // and cannot continue it.
    m_mmiReadIndex = -1;
    m_progressRange = 0;
    UpdateAllViews();
    NotifyParameterChanged(SPF::Id::kMmiDataRead);
}

// The group part of the id picks the setter, which gets the collector as its observer to report
// what it touched. Some groups also announce their id directly, which happens even if the setter
// reported no change.
void KestroDocument::StoreReply(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector) {
    const uint32_t id = event.GetNativeId();
    const uint8_t* data = event.GetData();
    const KestroParameterObjectVector::RecordBytes record(data, KestroValueRecord::kDataSize);
    const uint16_t format = event.GetFormat();
    KestroParameterObjectVector& vector = *m_typedVector;
    mvx::ParameterObjectObserver* observer = &collector;
    auto runRulesOfCollected = [&] {
        const mvx::IdList ids = collector.ids;
        for (uint32_t changed : ids)
            ApplyDependencyRules(changed);
    };
    switch (SPF::GroupOf(id)) {
    case Group::kState: mvx::ParameterObjectVector::AddIdOnce(collector.ids, id); break;
    case Group::kParameter: StoreParameterRecord(event, collector); break;
    case Group::kDeviceState:
        vector.SetDeviceStateRecord(record, m_deviceVersion, m_processorName, m_applBoardType, observer);
        break;
    case Group::kOperatingData: vector.SetOperatingDataRecord(record, format, observer); break;
    case Group::kIdentification: vector.SetIdentificationRecord(record, observer); break;
    case Group::kFloatValue:
        // For these two signals the rules run for the ids the setter reported; any other float
        // value runs the rules of its own id, changed or not.
        if (id == SPF::Id::kAnalogInput1Signal || id == SPF::Id::kAnalogInput2Signal) {
            vector.SetScaledActualValue(DoubleOf(data), id, observer);
            runRulesOfCollected();
        } else {
            vector.SetDoubleValueStamped(id, DoubleOf(data), observer);
            ApplyDependencyRules(id);
        }
        break;
    case Group::kWordValue: StoreWordValue(event, collector); break;
    case Group::kFlags:
        vector.SetFlagsRecord(record, m_deviceVersion, m_processorName, m_applBoardType, observer);
        break;
    case Group::kAnalogInputs:
        vector.SetAnalogInputRecord(record, format, m_applBoardType, observer);
        runRulesOfCollected();
        break;
    case Group::kMainsVoltage: vector.SetGroup10Record(record, observer); break;
    case Group::kErrorHistory: vector.SetErrorHistoryRecord(id, record, observer); break;
    case Group::kVersions: vector.SetVersionRecord(record, observer); break;
    case Group::kMmi: StoreMMIRecord(event, collector); break;
    case Group::kHistogram: vector.SetHistogramRecord(record, observer); break;
    case Group::kByteValue: vector.SetUIntValueStamped(id, WordOf(data), observer); break;
    case Group::kBoardFlags: vector.SetExtraIoRecord(record, m_applBoardType, observer); break;
    case Group::kHostName:
    case Group::kMacAddress:
        vector.SetStringValue(id, NarrowTextOf(data, KestroValueRecord::kDataSize), observer);
        NotifyParameterChanged(id);
        break;
    case Group::kLutHeader:
        vector.SetLookupTableHeader(record, observer);
        NotifyParameterChanged(id);
        break;
    case Group::kLutPart: vector.SetLookupTableBlock(id, record, observer); break;
    case Group::kSecondProcessor:
        vector.SetSecondProcessorRecord(id, record, observer);
        NotifyParameterChanged(id);
        break;
    case Group::kPulseMap:
        vector.SetPulseMap(id, record, observer);
        NotifyParameterChanged(id);
        break;
    case Group::kUtilisation:
        vector.SetUtilisationRecord(id, record, observer);
        NotifyParameterChanged(id);
        break;
    case Group::kMultipump:
        vector.SetGroup32Record(id, record, observer);
        NotifyParameterChanged(id);
        break;
    case Group::kSecondProcessorComparison:
        vector.SetSecondProcessorCompare(id, record, observer);
        NotifyParameterChanged(id);
        break;
    default: break;  // groups the document keeps nothing of
    }
}

// The order counts: the name and label checks need the modified marks left by storing, so they
// come before the marks are cleared. The rules come last, on a value already counted as
// unmodified.
void KestroDocument::StoreParameterRecord(const KestroValueWxEvent& event,
                                          mvx::ModifiedOrCreatedCollector& collector) {
    const uint32_t id = event.GetNativeId();
    SPF::ParameterRecord record;
    std::memcpy(record.bytes, event.GetData(), sizeof record.bytes);
    m_typedVector->SetFromParameterRecord(record, &collector);
    if (id == SPF::Id::kBluetoothName)
        NotifyParameterChanged(SPF::Id::kBluetoothName);
    if (id == SPF::Id::kDataSetSelection)
        NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
    // A new default name also switches the device name and refreshes the labels across the vector
    // inside SetFromParameterRecord, so the subscribers in general are told, not only those of
    // this id.
    if (id == SPF::Id::kDeviceDefaultName && m_parameters->IsPropertyModified(id, prop::kDefName)) {
        NotifyParameterSubscribers();
        NotifyParameterChanged(SPF::Id::kCaptionsChanged);
    }
    if (m_parameters->GetLong(id, prop::kGroup, -1) == static_cast<int32_t>(kLabelledGroupNames) &&
        m_parameters->IsPropertyModified(id, prop::kLabel))
        NotifyParameterChanged(SPF::Id::kCaptionsChanged);
    m_parameters->MarkPropertyClean(id, prop::kLabel);
    m_parameters->MarkClean(id);
    {
        // Tells the rules that the change comes from a read. The former value is put back instead
        // of a plain false, so a call nested in another one does not end the outer one's mark.
        const bool outer = std::exchange(m_takingOverRead, true);
        ApplyDependencyRules(id);
        m_takingOverRead = outer;
    }
    // A value read is what the drive holds: no change of the user's.
    if (collector.ids.empty() && m_parameters->IsModified(id))
        mvx::ParameterObjectVector::AddIdOnce(collector.ids, id);
}

void KestroDocument::StoreWordValue(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector) {
    const uint32_t id = event.GetNativeId();
    const uint8_t* data = event.GetData();
    if (id == SPF::Id::kDriveState) {
        // Worked out before the new state is stored, since it compares with the old one. State 3
        // followed by 5 is a trip; 5 after 5 is not, and neither is a first reply of 5, because a
        // missing value counts as the error state.
        const bool tripped =
            data[0] == kDriveStateError && GetParameterUInt(id, prop::kValue, kDriveStateError) != kDriveStateError;
        mvx::ParameterObjectVector::AddIdOnce(collector.ids, id);
        m_typedVector->SetUIntValueStamped(id, data[0], &collector);
        if (tripped)
            EndRunRequests();
        if (data[0] == kDriveStateError)
            ReadParameter(SPF::Id::kErrorWord1);
    } else {
        m_typedVector->SetUIntValueStamped(id, WordOf(data), &collector);
        if (id == SPF::Id::kActiveDataSet && m_parameters->IsPropertyModified(id, prop::kValue)) {
            ApplyDependencyRules(SPF::Id::kProcessInput1Unit);
            ApplyDependencyRules(SPF::Id::kProcessInput2Unit);
        }
    }
    // Looks at the word after it was stored; a missing word counts as 0, that is, not locked. With
    // the bit set, the three manual controls lose their override at each such reply, so none stays
    // in force here while the drive refuses it.
    if (id == SPF::Id::kErrorWord1 && (m_parameters->GetULong(id, prop::kValue, 0) & kManualControlLockedBit) != 0)
        for (uint32_t control : kManualControlIds)
            ClearManualOverride(control);
}

// Stores a record whether the reading asked for it or not, but only the awaited one leads to the
// next request. The chain runs on in this way until an empty record or a failure ends it.
void KestroDocument::StoreMMIRecord(const KestroValueWxEvent& event, mvx::ModifiedOrCreatedCollector& collector) {
    const uint32_t id = event.GetNativeId();
    SPF::MmiRecord record;
    std::memcpy(record.bytes, event.GetData(), sizeof record.bytes);
    m_typedVector->SetFromMMIRecord(record, &collector);
    // If the record equals what is held, the setter may report nothing while an old modified mark
    // remains; adding the id lets OnValueReply clear it.
    if (collector.ids.empty() && m_parameters->IsModified(id))
        mvx::ParameterObjectVector::AddIdOnce(collector.ids, id);
    if (!IsAwaitedMMIRecord(id))
        return;
    ++m_mmiReadIndex;
    RequestNextMMIRecord();
    ++m_progressValue;
    if (m_progressValue % kViewUpdateEvery == 0)
        UpdateAllViews();
}
