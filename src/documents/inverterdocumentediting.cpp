// Editing and writing in the inverter document: the one setter of every
// parameter property, writing selections to the device, the two data
// sets, compare values, the device-name text and the analog-input type.
// GUI thread only.

#include "documents/commandids.h"
#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "texts/defaultcase.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "documents/controlitemproperties.h"
#include "documents/controlwarningdialog.h"
#include "documents/devicename.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/parameterfilters.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/writeparametersdialog.h"
#include "files/guiservices.h"
#include "texts/apptexts.h"

#include <wx/defs.h>

#include <span>

namespace {

constexpr uint32_t kTableObjectIds[] = {SPF::Id::kLutTableNumber, SPF::Id::kPulseMapTable};
// Compared with the stored kGroup property, not with SPF::GroupOf(id): a changed label in this
// group makes SetParameterProperty announce kCaptionsChanged.
constexpr uint32_t kGroupNameGroup = 31;
// What WriteParameter answers for a write that was not posted.
constexpr int32_t kWriteRefused = 4;
// Yes and No.
constexpr long kQuestionStyle = 24;
// Lies inside the range that SplitDeviceNameText accepts, so a corrected text passes the same
// check unchanged.
constexpr wchar_t kReplacementCharacter = L'?';
// The range of an IPv4 address as a 32-bit number.
constexpr double kIpv4High = 4294967295.0;

// The groups whose changes are worth saving.
bool IsDocumentGroup(uint32_t group) {
    return group == SPF::Group::kParameter || group == SPF::Group::kMmi || group == SPF::Group::kHostName ||
           group == SPF::Group::kLutHeader || group == SPF::Group::kLutPart;
}

// Ties the type parameter of one analog input to the three objects whose unit, precision or limits
// must follow it. ApplyAnalogInputType finds the row by typeId.
struct AnalogInput {
    uint32_t typeId;
    uint32_t controlId;
    uint32_t inputId;
    uint32_t displayedId;
};
constexpr AnalogInput kAnalogInputs[] = {
    {SPF::Id::kAnalogInput1Type, SPF::Id::kSetAnalogInput1, SPF::Id::kAnalogInput1, SPF::Id::kAnalogInput1Signal},
    {SPF::Id::kAnalogInput2Type, SPF::Id::kSetAnalogInput2, SPF::Id::kAnalogInput2, SPF::Id::kAnalogInput2Signal},
};

void EraseIds(mvx::IdList& ids, std::span<const uint32_t> gone) {
    std::erase_if(ids, [&](uint32_t id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
}

}  // namespace

// The order is: permission, confirmation, store, follow-up work, device write. Returns 0 when
// done, 1 when the value could not be stored, kWriteRefused when the document refuses the write,
// and otherwise the answer of WriteParameter. 0 also covers a manual override the user declined,
// in which case nothing was stored or written.
int32_t InverterDocument::SetParameterProperty(uint32_t id, const wxString& name, const mv::Value& value, bool write,
                                               wxEvtHandler* window, int32_t extra) {
    // A write the document refuses leaves the stored value as it was.
    if (write && HasDevicePort() && RefusesWrite(id, name))
        return kWriteRefused;
    // Taking manual control of the drive is the user's decision, asked
    // the first time in this document.
    if (name == ctrlprop::kManualOverride && !m_manualControlConfirmed && value.GetBool(false)) {
        // Declining stores nothing but still notifies, so that a view already showing the override
        // as switched on can return to the stored state.
        if (ShowControlWarningDialog(GetDialogParent()) != ID_MANUAL_CONTROL_CONFIRMED) {
            NotifyParameterChanged(id);
            return 0;
        }
        // One confirmation lasts for the life of this flag. ApplyAnalogInputType also reads it, to
        // decide whether it has a stimulation to end.
        m_manualControlConfirmed = true;
    }
    if (!m_parameters || !m_parameters->SetProperty(id, name, value, PropertyMap::ConvertExisting))
        return 1;
    // A parameter without data sets, or any parameter while data set selection is disabled, has
    // one value only. It is mirrored into kValue2, since otherwise CollectIdsWithDifferentValue
    // would report the two data sets as different.
    if (name == prop::kValue && (GetParameterBool(id, prop::kNoDataSet, false) || !IsDataSetSelectEnabled()) &&
        HasProperty(id, prop::kValue2) &&
        !m_parameters->SetProperty(id, prop::kValue2, value, PropertyMap::ConvertExisting))
        return 1;
    // An address needs the full range 0 to 4294967295, so limits set for an earlier unit are
    // replaced. A double holds the upper limit exactly.
    if (name == prop::kUnit && value.ToString() == L"ipv4") {
        m_parameters->SetProperty(id, prop::kLimitLo, mv::Value(0.0), PropertyMap::SetOrAdd);
        m_parameters->SetProperty(id, prop::kLimitHi, mv::Value(kIpv4High), PropertyMap::SetOrAdd);
    }
    // All follow-up work hangs on the modified flag of the property just set. Without it there are
    // no rules and no notification, yet the device write at the end still takes place.
    if (m_parameters->IsPropertyModified(id, name)) {
        const uint32_t group = SPF::GroupOf(id);
        if (!IsSimulator() && IsDocumentGroup(group))
            Modify(true);
        // Switching one of these flags also marks the value as modified, although the value itself
        // was not touched by this call.
        if (name == ctrlprop::kManualOverride || name == ctrlprop::kSpcIsStarted)
            m_parameters->MarkPropertyModified(id, prop::kValue);
        if (IsKestroFamily())
            m_parameters->UpdateDerivedProperties(id);
        // The vector receives the new device name before the templates are reloaded, and
        // subscribers are told only after both steps.
        if (id == SPF::Id::kDeviceDefaultName && name == prop::kDefName) {
            m_parameters->SetDeviceName(GetParameterString(id, prop::kDefName, wxString()));
            ReloadTemplates();
            NotifyParameterSubscribers();
            NotifyParameterChanged(SPF::Id::kCaptionsChanged);
        }
        // Must run before the label's flag is cleared just below, or the label would never count
        // as modified here. The default of -1 keeps parameters without a group from matching.
        if (GetParameterInt(id, prop::kGroup, -1) == static_cast<int32_t>(kGroupNameGroup) &&
            IsPropertyModified(id, prop::kLabel))
            NotifyParameterChanged(SPF::Id::kCaptionsChanged);
        // The label's flag has served its purpose once the captions are announced. Left set, it
        // would announce them again on the next edit of any other property.
        m_parameters->MarkPropertyClean(id, prop::kLabel);
        // The text object does not stay marked as modified. The device name is carried by its
        // character parameters, which SplitDeviceNameText sets by calling back into this method
        // with the same write arguments.
        if (group == SPF::Group::kDeviceText) {
            m_parameters->MarkPropertyClean(id, prop::kValue);
            if (id == SPF::Id::kDeviceNameText)
                SplitDeviceNameText(write, window, extra);
        }
        // Rules run before the notification for this id, so whoever reads the document in response
        // finds their results in place.
        if (name == prop::kValue) {
            ApplyDependencyRules(id);
            if (id == SPF::Id::kDataSetSelection)
                NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
        }
        NotifyParameterChanged(id);
    }
    // Comes last, so the document is already consistent when the write is posted. Without a device
    // port the call ends with 0 even if a write was requested.
    if (write && HasDevicePort())
        return WriteParameter(id, name, window, extra);
    return 0;
}

// With this implementation the early return in SetParameterProperty is not taken for any id or
// property.
bool InverterDocument::RefusesWrite(uint32_t, const wxString&) { return false; }

// Only stores the mode and refreshes the views; SetParameterProperty goes by its own write
// argument, not by this flag.
void InverterDocument::SetAutoWrite(bool autoWrite) {
    m_autoWrite = autoWrite;
    UpdateAllViews();
}

// Collects the ids for the requested selection, asks first where an "OrAsk" selection turns out
// empty, and hands the list to the write dialog. Returns wxID_CANCEL when there is no port, no
// parameters, nothing to write or an unknown selection, otherwise the answer to the question or
// the dialog's result.
int32_t InverterDocument::WriteToDevice(wxWindow* parent, int32_t what, wxObject* extra) {
    if (!HasDevicePort() || !m_parameters)
        return wxID_CANCEL;
    using Vector = InverterParameterObjectVector;
    const int32_t level = GetWorkingAccessLevel();
    const int32_t workingWriteLevel = SPF::AccessLevelToWriteLevel(level);
    mvx::IdList ids;
    // Stays 0 for WriteAllWritable and the two modified-values selections; the others pass the
    // write level derived from the working access level.
    int32_t writeLevel = 0;
    // A non-null pointer means that a question is pending. The texts are copied into locals of the
    // method because the pointers are used after the lambda has returned.
    const wxString* question = nullptr;
    const wxString* caption = nullptr;
    wxString questionText;
    wxString captionText;
    auto ask = [&](const mvx::ResText& text, const mvx::ResText& title) {
        questionText = text.GetText();
        captionText = title.GetText();
        question = &questionText;
        caption = &captionText;
    };
    // The tables are left out if the document holds kFirstParameter or if the access level is
    // below the write level of the motor type selection. AddUniqueId keeps a table that the group
    // collection already found from appearing twice.
    auto addTables = [&] {
        if (HasParameter(SPF::Id::kFirstParameter) ||
            KESTROpc::GetAccessLevel() <
                GetParameterInt(SPF::Id::kMotorTypeSelection, prop::kPwlWr, prop::kPwlWrNoLevel))
            return;
        for (uint32_t table : kTableObjectIds)
            if (HasParameter(table))
                SPF::AddUniqueId(ids, table);
    };
    switch (what) {
    case WriteAllAtWorkingLevel:
        m_parameters->CollectIds(ids, level, SPF::Group::kParameter, Vector::CollectAll);
        m_parameters->CollectIds(ids, level, SPF::Group::kMmi, Vector::CollectAll);
        addTables();
        writeLevel = workingWriteLevel;
        break;
    case WriteModifiedAtWorkingLevel:
        m_parameters->CollectIds(ids, level, SPF::Group::kParameter, Vector::CollectModified);
        m_parameters->CollectIds(ids, level, SPF::Group::kMmi, Vector::CollectModified);
        writeLevel = workingWriteLevel;
        break;
    case WriteAllWritable:
        m_parameters->CollectIds(ids, level, SPF::Group::kParameter, Vector::CollectAll);
        addTables();
        // Removal comes after addTables, so the variant's list also applies to the tables.
        if (IsPendaroVariantA())
            EraseIds(ids, Pendaro::Id::kVariantAUnwritten);
        if (IsPendaroVariantB())
            EraseIds(ids, Pendaro::Id::kVariantBUnwritten);
        break;
    case WriteModifiedValues:
    case WriteModifiedValuesOrAsk:
        m_parameters->CollectIds(ids, level, SPF::Group::kParameter, Vector::CollectModifiedValues);
        // The same empty selection ends in wxID_CANCEL for WriteModifiedValues, but leads to the
        // offer to write everything for WriteModifiedValuesOrAsk.
        if (ids.empty() && what == WriteModifiedValuesOrAsk)
            ask(apptext::TextWriteValuesQuestion, apptext::TextTitleWriteValuesQuestion);
        break;
    case WriteModifiedParametersOrAsk:
        m_parameters->CollectIds(ids, level, SPF::Group::kParameter, Vector::CollectModified);
        if (ids.empty())
            ask(apptext::TextWriteParameterQuestion, apptext::TextTitleWriteParameterQuestion);
        writeLevel = workingWriteLevel;
        break;
    case WriteModifiedMMIOrAsk:
        m_parameters->CollectIds(ids, level, SPF::Group::kMmi, Vector::CollectModified);
        if (ids.empty())
            ask(apptext::TextWriteMMIQuestion, apptext::TextTitleWriteMMIQuestion);
        writeLevel = workingWriteLevel;
        break;
    default: ShowDefaultCaseError(what, __FILE__, __LINE__); return wxID_CANCEL;
    }
    if (question) {
        const int answer = mvx::ShowMessage(*question, parent, *caption, kQuestionStyle);
        // The answer is passed on as it is, so a caller can tell No from the wxID_CANCEL of an
        // empty selection.
        if (answer != wxID_YES)
            return answer;
        if (what == WriteModifiedMMIOrAsk) {
            // The MMI set is built by walking all objects and testing CanReadParameter, whereas
            // the parameter set below is collected by access level.
            for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
                const uint32_t id = m_parameters->GetIdAt(i);
                if (SPF::GroupOf(id) == SPF::Group::kMmi && CanReadParameter(id))
                    SPF::AddUniqueId(ids, id);
            }
        } else {
            m_parameters->CollectIds(ids, level, SPF::Group::kParameter, Vector::CollectAll);
        }
    }
    // Also reached after a Yes, when even the full collection finds nothing.
    if (ids.empty())
        return wxID_CANCEL;
    return RunWriteParametersDialog(parent, this, m_parameters.get(), ids, level, writeLevel, extra, 0,
                                    m_devicePort.ToString());
}

// Reduces the document to the listed objects by moving them out and back, then runs the dependency
// rules for every object that remains.
void InverterDocument::ReapplyAllRules(const mvx::IdList* ids) {
    if (!m_parameters)
        return;
    InverterParameterObjectVector kept;
    kept.TakeObjects(*m_parameters, ids);
    // Taking clears the document's vector first: what was not listed goes.
    m_parameters->TakeObjects(kept, nullptr);
    // The ids are copied first, so the loop does not walk the vector while rules are changing it.
    mvx::IdList all;
    m_parameters->CollectIds(all, nullptr);
    for (uint32_t id : all)
        ApplyDependencyRules(id);
}

// A conditionId of 0 means unconditional; otherwise the value is set only if the document holds
// that parameter. This goes straight to the vector, so no rules, notification or device write
// follow.
void InverterDocument::SetVirtualValue(uint32_t conditionId, uint32_t id, const mv::Value& value) {
    if (!m_parameters || (conditionId != 0 && !HasParameter(conditionId)))
        return;
    m_parameters->Create(id);
    m_parameters->SetProperty(id, prop::kValue, value, PropertyMap::AddIfMissing);
    m_parameters->SetProperty(id, ctrlprop::kManualOverride, mv::Value(false), PropertyMap::AddIfMissing);
}

// A positive active data set wins. Otherwise the selection counts, but only as 1 or 2: active 0
// with selection 2 gives 2, while active 0 with selection 3 gives 0, meaning no particular data
// set.
int32_t InverterDocument::GetDataSetSelection() const {
    const int32_t active = GetParameterInt(SPF::Id::kActiveDataSet, prop::kValue, 0);
    if (active > 0)
        return active;
    const int32_t selected = GetParameterInt(SPF::Id::kDataSetSelection, prop::kValue, 0);
    return selected == 1 || selected == 2 ? selected : 0;
}

// Old compare values are cleared first, or parameters absent from the other vector would keep
// theirs. Listeners get a single notification at the end instead of one per parameter.
void InverterDocument::SetCompareValues(const mvx::ParameterObjectVector& other) {
    ClearCompareValues();
    for (size_t i = 0; m_parameters && i < other.GetCount(); ++i) {
        const uint32_t id = other.GetIdAt(i);
        if (SPF::GroupOf(id) != SPF::Group::kParameter)
            continue;
        // A value the other vector lacks is passed on as a default-constructed mv::Value.
        m_parameters->SetProperty(id, prop::kCompareValue, other.GetValue(id, prop::kValue, mv::Value()),
                                  PropertyMap::SetOrAdd);
        m_parameters->SetProperty(id, prop::kCompareValue2, other.GetValue(id, prop::kValue2, mv::Value()),
                                  PropertyMap::SetOrAdd);
    }
    NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
}

// Returns the new id, or 0 if nothing was added because the id is invalid, already present or not
// available from the templates. No notification is sent here.
uint32_t InverterDocument::AddTemplateParameter(uint32_t group, uint32_t index, bool markModified) {
    const uint32_t id = SPF::MakeNativeId(group, index);
    if (id == 0 || HasParameter(id) || !m_parameters)
        return 0;
    if (!m_parameters->AddFromTemplate(group, index, markModified))
        return 0;
    m_parameters->UpdateDerivedProperties(id);
    return id;
}

// Does nothing unless the id is a key parameter. For a key parameter the after-load processing
// runs again for the whole vector, and the ids gathered by the collector are announced as one
// list.
void InverterDocument::RecomputeOnKeyParameter(uint32_t id) {
    if (!m_parameters || std::find(std::begin(SPF::Id::kKeyParameters), std::end(SPF::Id::kKeyParameters), id) ==
                             std::end(SPF::Id::kKeyParameters))
        return;
    mvx::ModifiedOrCreatedCollector collector;
    m_parameters->AfterLoad(&collector);
    NotifyParameterList(collector.ids);
}

// Returns true when the id is an analog-input type parameter, even if its type was already
// applied, and false for any other id or without parameters.
bool InverterDocument::ApplyAnalogInputType(uint32_t id, mvx::ParameterObjectObserver* observer) {
    const AnalogInput* input = nullptr;
    for (const AnalogInput& candidate : kAnalogInputs)
        if (candidate.typeId == id)
            input = &candidate;
    if (!input || !m_parameters)
        return false;
    // A missing value counts as type 1, the voltage input.
    const int32_t type = static_cast<int32_t>(GetParameterDouble(id, prop::kValue, 1.0));
    // The control object remembers the type applied last. Its default of 0 differs from types 1
    // and 2, so the first call gets past this check.
    if (GetParameterInt(input->controlId, ctrlprop::kAnalogInputType, 0) == type)
        return true;
    m_parameters->Create(input->inputId, observer);
    const bool hasControl = HasParameter(input->controlId);
    if (hasControl) {
        // The stimulated value is meaningless in the other unit: the
        // stimulation ends and starts again from 0.
        if (m_manualControlConfirmed)
            SetParameterProperty(input->controlId, ctrlprop::kManualOverride, mv::Value(false), true, nullptr, -1);
        // Set directly in the vector, so resetting the value to 0 does not itself cause a device
        // write.
        m_parameters->SetProperty(input->controlId, prop::kValue, mv::Value(0.0), PropertyMap::SetOrAdd);
        m_parameters->SetProperty(input->controlId, ctrlprop::kAnalogInputType, mv::Value(type), PropertyMap::SetOrAdd);
    }
    // Type 2 is the current input in mA; every other type is treated as voltage.
    const bool current = type == 2;
    auto set = [&](uint32_t target, const wchar_t* name, const mv::Value& value) {
        m_parameters->SetProperty(target, name, value, PropertyMap::SetOrAdd, observer);
    };
    // Voltage gives -10 to 10 V with precision 2, current 0 to 20 mA with precision 1.
    if (hasControl) {
        set(input->controlId, prop::kLimitLo, mv::Value(current ? 0.0 : -10.0));
        set(input->controlId, prop::kLimitHi, mv::Value(current ? 20.0 : 10.0));
        set(input->controlId, prop::kUnit, mv::Value(wxString(current ? L"mA" : L"V")));
        set(input->controlId, prop::kPrec, mv::Value(int32_t(current ? 1 : 2)));
    }
    // The signal objects get scaling instead of limits. The slope of 2.0 for current matches the
    // ratio of the upper limits, 20 to 10.
    for (uint32_t target : {input->inputId, input->displayedId}) {
        set(target, prop::kUnit, mv::Value(wxString(current ? L"mA" : L"V")));
        set(target, prop::kPrec, mv::Value(int32_t(current ? 1 : 2)));
        set(target, prop::kPhysSlope, mv::Value(current ? 2.0 : 1.0));
        set(target, prop::kPhysIntercept, mv::Value(0.0));
    }
    return true;
}

// Spreads the device-name text over one parameter per character, each holding a character code.
// Characters beyond kDeviceNameLength are ignored.
void InverterDocument::SplitDeviceNameText(bool write, wxEvtHandler* window, int32_t extra) {
    if (!m_parameters)
        return;
    wxString text = GetParameterString(SPF::Id::kDeviceNameText, prop::kValue, wxString());
    bool corrected = false;
    for (size_t j = 0; j < text.length() && j < kDeviceNameLength; ++j) {
        const wxUniChar c = text[j];
        // Codes 32 to 125 are kept, so "Pump~1" becomes "Pump?1" because the tilde is 126. An
        // embedded zero is replaced too and cannot end the name early in the loop below.
        if (c.GetValue() > 125 || c.GetValue() < 32) {
            text[j] = kReplacementCharacter;
            corrected = true;
        }
    }
    // Goes to the vector directly, because SetParameterProperty would call this method again for
    // the same text.
    if (corrected)
        m_parameters->SetProperty(SPF::Id::kDeviceNameText, prop::kValue, mv::Value(text), PropertyMap::SetOrAdd);
    for (size_t j = 0; j < kDeviceNameLength; ++j) {
        // The first position after the text gets 0 and ends the loop: "AB" sets 65, 66, 0, and an
        // empty text sets a single 0. A text of full length has no terminator.
        const int32_t code = j < text.length() ? static_cast<int32_t>(text[j].GetValue()) : 0;
        SetParameterProperty(DeviceNameCharacterId(j), prop::kValue, mv::Value(code), write, window, extra);
        if (code == 0)
            break;
    }
}

// Compares the named property with kValue2 within the given tolerances. Both filters must match,
// so only ids from the given list can be added to out.
void InverterDocument::CollectIdsWithDifferentValue(mvx::IdList& out, const mvx::IdList& ids, const wxString& name,
                                                    double epsRel, double epsAbs) const {
    if (!m_parameters)
        return;
    const KestroSPFNativeIDFilter listed(ids);
    const DifferentPropertyValuesFilter different(name, prop::kValue2, epsRel, epsAbs);
    const mvx::ParameterObjectFilterAND filter(listed, different);
    m_parameters->CollectIds(out, &filter);
}

// The device info ids are added first in every state. Only while reconnecting are ids the document
// already holds removed, and that includes the ones just added.
void InverterDocument::RemoveKnownIds(mvx::IdList& ids) const {
    SPF::AddDeviceInfoIds(ids);
    if (m_state != StateReconnecting)
        return;
    std::erase_if(ids, [this](uint32_t id) { return HasParameter(id); });
}

void InverterDocument::GetParameterIdsOfGroup2(mvx::IdList& out) const {
    if (m_parameters)
        m_parameters->CollectGroupIds(SPF::Group::kParameter, out);
}
