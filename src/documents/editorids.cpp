// Which parameters the editors and the actual-value view show, in which
// order, the captions of their group choices, and whether a control
// parameter is under manual override.

#include "comm/firmwareversions.h"
#include "documents/inverterdocument.h"

#include "comm/driveids.h"
#include "texts/defaultcase.h"
#include "comm/spfrecords.h"
#include "core/valuetable.h"
#include "documents/commandids.h"
#include "documents/documenttexts.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "gui/statusbar.h"
#include "texts/apptexts.h"

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>

namespace {

// Objects of this group carry captions and are not shown.
constexpr uint32_t kCaptionGroup = 31;
constexpr const wchar_t* kManualOverride = L"manual override";
// The scaled analog inputs, which the display list shows beside their inputs.
constexpr uint32_t kScaledInputIds[] = {SPF::Id::kAnalogInput1Signal, SPF::Id::kAnalogInput2Signal};
// Parameter index 256 + b is described by bit b of a capability set.
constexpr int32_t kFirstDescribedIndex = 256;

// The filter groups whose entries GetEditorParameterIds thins out by motor type and capability
// set.
bool IsMotorFilterGroup(uint32_t group) { return group == 33 || group == 34 || group == 61; }

// The capability set that the motor model of an MP or MPM processor names,
// or -1 when the model has no rule.
int CapabilitySetOfModel(int32_t model) {
    // The results index the four-element array in GetEditorParameterIds, so a new case must stay
    // within 0 to 3 unless that array grows as well.
    switch (model) {
        case 10: return 0;
        case 20:
        case 30: return 1;
        case 100:
        case 110: return 2;
        case 200:
        case 210: return 3;
        default: return -1;
    }
}

// The editors' order: groups one after another, by position within each;
// or by index. An unknown criterion is reported once per list.
int64_t EditorSortKey(const mvx::ParameterObject& object, int32_t sort, uint32_t group, bool& reported) {
    // Group 33, position 12 gives 33012. A missing position counts as -1 and gives 32999, just
    // ahead of the group's position 0. Positions must stay below 1000, or they run into the next
    // group. The multiplication is done in 64 bits so that a large group number cannot wrap.
    if (sort == InverterDocument::SortByGroupPosition)
        return object.GetLong(prop::kGroupIndex, -1) + int64_t(group) * 1000;
    if (sort == InverterDocument::SortByIndex)
        return object.GetLong(prop::kIndex, -1);
    // The flag belongs to the caller and lasts for one list; without it, each object in the list
    // would raise the same report.
    if (!reported) {
        reported = true;
        ShowDefaultCaseError(sort, __FILE__, __LINE__);
    }
    // Equal keys for all objects leave the list in the order of the parameter vector, since the
    // sort is stable.
    return 0;
}

// The cast matches the argument to %d, which reads an int and not a 64-bit number.
wxString FormatNumber(const wchar_t* format, int64_t n) { return wxString::Format(format, static_cast<int>(n)); }

// The ids of an editor list with their keys, ordered once when all are
// in: inserting each into the ordered list moved its whole tail, which grew
// with the square of the list's length.
class OrderedIds {
public:
    void Add(uint32_t id, int64_t key) { m_entries.push_back({key, id}); }
    // Ascending keys, equal keys in the order added, in front of what the
    // list held (where InsertIdByGroupIndex puts them).
    void MoveInto(mvx::IdList& ids) {
        // The comparison sees keys only, so stability is what keeps ties in order: keys 5, 3, 5
        // for ids A, B, C give B, A, C.
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.key < b.key; });
        mvx::IdList ordered;
        ordered.reserve(m_entries.size() + ids.size());
        for (const Entry& entry : m_entries)
            ordered.push_back(entry.id);
        ordered.insert(ordered.end(), ids.begin(), ids.end());
        ids.swap(ordered);
        // Emptied so that a second call does not put the same ids in again.
        m_entries.clear();
    }

private:
    struct Entry {
        int64_t key;
        uint32_t id;
    };
    std::vector<Entry> m_entries;
};

}  // namespace

// Keeps two parallel lists in step: keys must be ascending on entry, and ids must hold at least as
// many elements as keys. upper_bound places a new entry behind its equals: with keys 10, 20, 20,
// 30 a further 20 goes to offset 3 in both lists. Ids beyond the length of keys stay at the end.
void InsertIdByGroupIndex(mvx::IdList& ids, std::vector<int64_t>& keys, uint32_t id, int64_t key) {
    const auto at = std::upper_bound(keys.begin(), keys.end(), key);
    const auto offset = at - keys.begin();
    keys.insert(at, key);
    ids.insert(ids.begin() + offset, id);
}

void GetGroupBitmapName(wxString& text, int32_t filterGroup) {
    switch (filterGroup) {
        case InverterDocument::FilterAllParameters: text = L"parameter.png"; break;
        case InverterDocument::FilterCompareDifferent: text = L"groupcomparediff.png"; break;
        case InverterDocument::FilterDataSetsDifferent: text = L"groupdatasetdiff.png"; break;
        // A real group is named by its number, so group 33 gives "group33.png".
        default: text = wxString::Format(L"group%d.png", filterGroup);
    }
}

// Each object passes through up to four tests: its id group, the read access, the chosen filter,
// and, unless showAll is set, the rules that hide what does not fit the motor. The survivors are
// collected with their sort keys and go in front of what ids already held.
void InverterDocument::GetEditorParameterIds(mvx::IdList& ids, int32_t filterGroup, bool showAll, int32_t sort) {
    if (!m_parameters)
        return;
    const bool mcpc = IsProcessorMCPC();
    const bool mp = IsProcessorMP() || IsProcessorMPM();
    // The motor type of each of the two data sets. The default -1 matches neither type tested
    // below, so a missing parameter hides nothing.
    const int32_t motorType1 = GetParameterInt(SPF::Id::kMotorType, prop::kValue, -1);
    const int32_t motorType2 = GetParameterInt(SPF::Id::kMotorType, prop::kValue2, -1);
    // Stays -1 for other processors and for models without a rule; the identification is then not
    // read and no capability test is made.
    const int capabilitySet =
        mp ? CapabilitySetOfModel(GetParameterInt(SPF::Id::kMotorTypeSelection, prop::kValue, -1)) : -1;
    const bool model110 = mp && GetParameterInt(SPF::Id::kMotorTypeSelection, prop::kValue, -1) == 110;
    SPF::CapabilitySet capabilities[4];
    // Guards the copy below: four sets of 32 bytes fill the 128-byte block exactly, and a changed
    // CapabilitySet layout fails to compile here.
    static_assert(sizeof capabilities == 128);
    if (capabilitySet >= 0) {
        uint8_t block[128];
        std::memcpy(capabilities, GetIdentification(block), sizeof capabilities);
    }
    const bool dataSets = IsDataSetSelectEnabled();
    bool reported = false;

    OrderedIds ordered;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object)
            continue;
        const uint32_t id = object->GetId();
        const uint32_t group = SPF::GroupOf(id);
        // Device texts can appear under the other filters, but not in the list of all parameters.
        if (group != SPF::Group::kParameter &&
            !(group == SPF::Group::kDeviceText && filterGroup != FilterAllParameters))
            continue;
        // Two different groupings: fg decides which editor list an object belongs to and leads its
        // sort key, while grp is used only to spot caption objects.
        const uint32_t fg = object->GetULong(prop::kFilterGroup, 0);
        const uint32_t grp = object->GetULong(prop::kGroup, 0);
        if (!CanReadParameter(id))
            continue;

        bool take = false;
        switch (filterGroup) {
            case FilterAllParameters: take = true; break;
            case FilterDataSetsDifferent:
                // A parameter marked as having no data sets is left out, since its second value
                // says nothing about a difference.
                take = !object->GetBool(prop::kNoDataSet, false) && !PropertiesEqual(id, prop::kValue, prop::kValue2);
                break;
            case FilterCompareDifferent:
                // Either value may differ for the parameter to be listed, but the second is looked
                // at only while the data-set selection is on and the parameter has data sets.
                take = (object->HasProperty(prop::kCompareValue) &&
                        !PropertiesEqual(id, prop::kValue, prop::kCompareValue)) ||
                       (dataSets && !object->GetBool(prop::kNoDataSet, false) &&
                        !PropertiesEqual(id, prop::kValue2, prop::kCompareValue2));
                break;
            // The sign test comes first because the cast would turn -1 into 4294967295, which
            // could then match a filter group of that value.
            default: take = filterGroup >= 0 && fg == static_cast<uint32_t>(filterGroup);
        }
        if (!take)
            continue;

        // showAll lifts only the rules in this block; the access check and the filter above have
        // already been applied.
        if (!showAll) {
            if (grp == kCaptionGroup)
                continue;
            if (IsMotorFilterGroup(fg)) {
                const int32_t groupIndex = object->GetLong(prop::kGroupIndex, -1);
                // Applies only if both data sets name the same motor type; with different types
                // the entries of both are needed. Positions below 100 are common to both and stay.
                // From 100 on, type 1 keeps 100 to 199 and type 2 keeps 200 to 255.
                if (mcpc && groupIndex >= 100 && motorType1 == motorType2) {
                    if (motorType1 == 1 && groupIndex >= 200)
                        continue;
                    if (motorType1 == 2 && (groupIndex < 200 || groupIndex > 255))
                        continue;
                }
                if (capabilitySet >= 0) {
                    const int32_t index = object->GetLong(prop::kIndex, -1);
                    // Index 300 is described by bit 44. A missing index reads as -1 and gives bit
                    // -257, which the range test lets through as not described.
                    const int32_t bit = index - kFirstDescribedIndex;
                    // The identification describes 200 indexes; the others
                    // it says nothing about, and they stay.
                    if (bit >= 0 && bit < static_cast<int32_t>(SPF::CapabilitySet::kBits) &&
                        !capabilities[capabilitySet].Test(static_cast<size_t>(bit)))
                        continue;
                    // Model 110 shares capability set 2 with model 100, so the four indexes hidden
                    // for it alone have to be named here, whatever their bits say.
                    if (model110 && (index == 271 || index == 272 || index == 371 || index == 385))
                        continue;
                }
            }
        }

        ordered.Add(id, EditorSortKey(*object, sort, fg, reported));
    }
    ordered.MoveInto(ids);
}

// Lists the MMI entries of one group, or of all groups for -1. Unlike the parameter editor, it
// both filters and sorts by kGroup and not by the filter group.
void InverterDocument::GetEditorMMIIds(mvx::IdList& ids, int32_t mmiGroup, int32_t sort) const {
    if (!m_parameters)
        return;
    // Below application access only groups 0 and 1 are listed, even if another group is asked for
    // by number. GetMMIGroupIds applies the same limit to the choices and has to change with it.
    const bool allGroups = KESTROpc::GetAccessLevel() >= KESTROpc::AccessApplication;
    bool reported = false;
    OrderedIds ordered;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object || SPF::GroupOf(object->GetId()) != SPF::Group::kMmi)
            continue;
        const uint32_t id = object->GetId();
        const uint32_t grp = object->GetULong(prop::kGroup, 0);
        if (!CanReadParameter(id) || (mmiGroup != -1 && static_cast<uint32_t>(mmiGroup) != grp) ||
            (!allGroups && grp > 1))
            continue;
        ordered.Add(id, EditorSortKey(*object, sort, grp, reported));
    }
    ordered.MoveInto(ids);
}

// Adds each filter group in use once, in ascending order. What groups holds on entry must be
// sorted already, because the place of each number is found by binary search.
void InverterDocument::GetFilterGroupIds(std::vector<uint32_t>& groups, bool numbered) const {
    if (!m_parameters)
        return;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object)
            continue;
        const uint32_t group = SPF::GroupOf(object->GetId());
        bool counts = false;
        // The numbered list keeps the caption group and drops the device texts; the plain list
        // does the reverse.
        if (group == SPF::Group::kParameter)
            counts = CanReadParameter(object->GetId()) &&
                     (numbered || object->GetLong(prop::kGroup, -1) != static_cast<int32_t>(kCaptionGroup));
        else if (group == SPF::Group::kDeviceText)
            counts = !numbered;
        if (!counts)
            continue;
        const uint32_t fg = object->GetULong(prop::kFilterGroup, 0xFFFFFFFFu);
        // Finds the first element not below fg: with 1 and 5 in the list, 3 goes between them,
        // while 5 is found and not added again.
        const auto at = std::lower_bound(groups.begin(), groups.end(), fg);
        if (at == groups.end() || *at != fg)
            groups.insert(at, fg);
    }
}

void InverterDocument::GetFilterGroupCaption(wxString& text, int32_t group) const {
    switch (group) {
        case FilterAllParameters: text = doctext::GroupAllParameters.GetText(); return;
        case FilterCompareDifferent: text = doctext::GroupCompareDifferent.GetText(); return;
        case FilterDataSetsDifferent: text = doctext::GroupDataSetsDifferent.GetText(); return;
        default: break;
    }
    // A group without a name in the parameter list, or any group when there is no list, falls back
    // to its number, such as "group 7".
    text = m_parameters ? m_parameters->GetFilterGroupName(group) : wxString();
    if (text.empty())
        text = doctext::GroupNumber.GetText(wxString::Format(L"%d", group));
}

// Builds the choice as value and caption pairs: all parameters first, then the groups in ascending
// order, and the two difference filters last. The values are those GetEditorParameterIds takes as
// filterGroup.
void InverterDocument::GetGroupCaption(wxString& text, bool numbered, bool withoutPseudoGroups) const {
    mv::ValueTable table;
    wxString caption;
    if (!withoutPseudoGroups) {
        GetFilterGroupCaption(caption, FilterAllParameters);
        table.AddEntry(FilterAllParameters, caption);
    }
    std::vector<uint32_t> groups;
    GetFilterGroupIds(groups, numbered);
    for (const uint32_t group : groups) {
        const int32_t n = static_cast<int32_t>(group);
        GetFilterGroupCaption(caption, n);
        table.AddEntry(n, numbered ? wxString::Format(L"%2d : %s", n, caption) : caption);
    }
    if (!withoutPseudoGroups) {
        // The numbered choice of a Kestro device file offers the data-set comparison even while
        // the selection is off. The compare-value filter below is the opposite case: only the
        // plain choice has it, and only if there are compare values.
        if (IsDataSetSelectEnabled() || (numbered && IsKestroFamily() && IsDeviceFileDocument())) {
            GetFilterGroupCaption(caption, FilterDataSetsDifferent);
            table.AddEntry(FilterDataSetsDifferent, caption);
        }
        if (HasCompareValues() && !numbered) {
            GetFilterGroupCaption(caption, FilterCompareDifferent);
            table.AddEntry(FilterCompareDifferent, caption);
        }
    }
    text = table.ToText();
}

void InverterDocument::GetMMIGroupIds(std::vector<uint32_t>& groups) const {
    if (!m_parameters)
        return;
    const bool allGroups = KESTROpc::GetAccessLevel() >= KESTROpc::AccessApplication;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object || SPF::GroupOf(object->GetId()) != SPF::Group::kMmi || !CanReadParameter(object->GetId()))
            continue;
        const uint32_t grp = object->GetULong(prop::kGroup, 0xFFFFFFFFu);
        // An entry without a group reads as 0xFFFFFFFF and so counts as one of the restricted
        // groups.
        if (grp > 1 && !allGroups)
            continue;
        const auto at = std::lower_bound(groups.begin(), groups.end(), grp);
        if (at == groups.end() || *at != grp)
            groups.insert(at, grp);
    }
}

void InverterDocument::GetMMIGroupCaption(wxString& text) const {
    mv::ValueTable table;
    // -1 is the number GetEditorMMIIds understands as all groups.
    table.AddEntry(-1, doctext::MmiAllGroups.GetText());
    std::vector<uint32_t> groups;
    GetMMIGroupIds(groups);
    for (const uint32_t group : groups)
        table.AddEntry(static_cast<int32_t>(group),
                       doctext::MmiGroup.GetText(FormatNumber(L"%2d", group), FormatNumber(L"%d", group)));
    text = table.ToText();
}

// One overridden control object is enough, and the search ends there. An object without the mark
// counts as not overridden.
bool InverterDocument::IsManualControlActive() const {
    if (!m_parameters)
        return false;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (object && SPF::GroupOf(object->GetId()) == SPF::Group::kControl && object->GetBool(kManualOverride, false))
            return true;
    }
    return false;
}

mvx::IdList& InverterDocument::GetActualValueIds(mvx::IdList& ids) const {
    if (!m_parameters)
        return ids;
    // Compared unsigned, as every version is: -1, a version text that does
    // not read, is no old firmware.
    const bool oldMpm = IsProcessorMPM() && static_cast<uint32_t>(m_deviceVersion) < SPF::Firmware::kVersion1_30;
    // Ordered in a list of its own, since the insertion needs ids and keys of matching positions,
    // and ids may already hold entries without keys.
    mvx::IdList shown;
    std::vector<int64_t> keys;
    for (size_t i = 0; i < m_parameters->GetCount(); ++i) {
        const mvx::ParameterObject* object = m_parameters->GetAt(i);
        if (!object)
            continue;
        const uint32_t id = object->GetId();
        const uint32_t group = SPF::GroupOf(id);
        // Float values are taken with or without a position, and those without one sort first as
        // -1. A word value is shown only if it has a position.
        if (group != SPF::Group::kFloatValue &&
            !(group == SPF::Group::kWordValue && object->HasProperty(prop::kGroupIndex)))
            continue;
        if (!CanReadParameter(id))
            continue;
        // A plain range over the id numbers: an id added between these two bounds would be hidden
        // on old MPM firmware as well.
        if (oldMpm && id >= SPF::Id::kPowerOnCount && id <= SPF::Id::kOvercurrentTrips)
            continue;
        if (std::find(std::begin(kScaledInputIds), std::end(kScaledInputIds), id) != std::end(kScaledInputIds))
            continue;
        InsertIdByGroupIndex(shown, keys, id, object->GetLong(prop::kGroupIndex, -1));
    }
    // Appended behind the existing ids, whereas the editor lists are put in front of them.
    ids.insert(ids.end(), shown.begin(), shown.end());
    return ids;
}

// Brings two status bar fields in line with the document: the manual override notice and the
// progress gauge. A missing frame, or one without this kind of status bar, is passed over.
void InverterDocument::UpdateRemoteControlState(wxFrame* frame) {
    mvx::StatusBar* bar = frame ? dynamic_cast<mvx::StatusBar*>(frame->GetStatusBar()) : nullptr;
    if (!bar)
        return;
    if (IsManualControlActive()) {
        if (wxTextCtrl* field = bar->GetTextField(ID_STATUS_REMOTE_CONTROL)) {
            field->SetBackgroundColour(wxColour(255, 255, 0));
            field->ChangeValue(apptext::RemoteControlManual.GetText());
        }
    } else {
        bar->RemoveField(ID_STATUS_REMOTE_CONTROL);
    }
    // A range below 1 means that no progress is being shown. It also guarantees the clamp below a
    // valid interval, whose upper bound must not be less than 0.
    if (m_progressRange < 1) {
        bar->RemoveField(mvx::StatusBar::kGaugeFieldId);
    } else if (wxGauge* gauge = bar->GetGaugeField()) {
        // The range is set before the value, because a gauge accepts only values within its
        // current range. A value that has run past the end is held there: 70 with a range of 50
        // shows as 50.
        gauge->SetRange(m_progressRange);
        gauge->SetValue(std::clamp(m_progressValue, 0, m_progressRange));
    }
}
