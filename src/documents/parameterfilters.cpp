/*
 * Decides which parameter objects belong to a selection, judging each by the group in its id, by
 * the whole id or by its properties. A property an object lacks is mostly read with a default
 * chosen so that the test still gives a definite answer. Accept leaves the filter unchanged, and
 * Clone returns a separately owned filter with the same criteria, so a holder can keep its copy
 * after the source is gone.
 */
#include "documents/parameterfilters.h"

#include "comm/driveids.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "core/parameterobject.h"
#include "core/tolerance.h"
#include "documents/propertynames.h"

namespace {

uint32_t GroupOf(const mvx::ParameterObject& object) { return SPF::GroupOf(object.GetId()); }

// What "filter_group" reads as when an object has none: no group at all.
constexpr uint32_t kNoFilterGroup = 9999;
// The version an actual value without a maximum is offered up to.
constexpr uint32_t kOpenMaxVersion = 0xFFFFFFFE;

}  // namespace

// Filled directly rather than through AddUniqueIds, so GetGroups shows equal groups twice; Accept
// tests membership only and answers the same.
KestroSPFGroupFilter::KestroSPFGroupFilter(uint32_t groupA, uint32_t groupB) : m_groups{groupA, groupB} {}

KestroSPFGroupFilter::KestroSPFGroupFilter(uint32_t group) : m_groups{group} {}

KestroSPFGroupFilter::KestroSPFGroupFilter(const mvx::IdList& groups) { SPF::AddUniqueIds(m_groups, groups); }

bool KestroSPFGroupFilter::Accept(const mvx::ParameterObject& object) const {
    return SPF::ContainsId(m_groups, GroupOf(object));
}

std::unique_ptr<mvx::ParameterObjectFilter> KestroSPFGroupFilter::Clone() const {
    // The copy goes through the list constructor: a filter built from 6 and 6 is cloned with a
    // single 6 and accepts the same objects.
    return std::make_unique<KestroSPFGroupFilter>(m_groups);
}

KestroSPFNativeIDFilter::KestroSPFNativeIDFilter(const mvx::IdList& ids) { AddIds(ids); }

bool KestroSPFNativeIDFilter::Accept(const mvx::ParameterObject& object) const { return Contains(object.GetId()); }

std::unique_ptr<mvx::ParameterObjectFilter> KestroSPFNativeIDFilter::Clone() const {
    return std::make_unique<KestroSPFNativeIDFilter>(m_ids);
}

// Ids added after a Clone stay with this filter, since each one holds its own list.
size_t KestroSPFNativeIDFilter::AddIds(const mvx::IdList& ids) { return SPF::AddUniqueIds(m_ids, ids); }

bool KestroSPFNativeIDFilter::Contains(uint32_t id) const { return SPF::ContainsId(m_ids, id); }

bool KestroSPFParameterFilter::Accept(const mvx::ParameterObject& object) const {
    return GroupOf(object) == SPF::Group::kParameter;
}

std::unique_ptr<mvx::ParameterObjectFilter> KestroSPFParameterFilter::Clone() const {
    return std::make_unique<KestroSPFParameterFilter>();
}

DifferentPropertyValuesFilter::DifferentPropertyValuesFilter(const wxString& first, const wxString& second,
                                                             double epsRel, double epsAbs)
    : m_first(first), m_second(second), m_epsRel(epsRel), m_epsAbs(epsAbs) {}

bool DifferentPropertyValuesFilter::Accept(const mvx::ParameterObject& object) const {
    return !object.PropertiesEqual(m_first, m_second, m_epsRel, m_epsAbs);
}

std::unique_ptr<mvx::ParameterObjectFilter> DifferentPropertyValuesFilter::Clone() const {
    // Copying the whole object takes the tolerances along with both names.
    return std::make_unique<DifferentPropertyValuesFilter>(*this);
}

bool KestroActualValuesFilter::Accept(const mvx::ParameterObject& object) const {
    const uint32_t group = GroupOf(object);
    if (group == SPF::Group::kWordValue) {
        // A word value without a group index is turned down here, before its version bounds count.
        if (!object.HasProperty(prop::kGroupIndex))
            return false;
    } else if (group != SPF::Group::kFloatValue) {
        return false;
    }
    // An object with neither bound fits every version; with just one, the default below stands in
    // for the other.
    if (!object.HasProperty(prop::kMinVersion) && !object.HasProperty(prop::kMaxVersion))
        return true;
    if (m_version == kAnyVersion)
        return true;
    // The any-version case must be gone by now: -1 would turn into 0xFFFFFFFF, just above
    // kOpenMaxVersion, and even objects without a maximum would be refused.
    const uint32_t version = static_cast<uint32_t>(m_version);
    const uint32_t min = object.GetULong(prop::kMinVersion, 0);
    const uint32_t max = object.GetULong(prop::kMaxVersion, kOpenMaxVersion);
    // Both ends are inclusive: with a minimum of 0x00030000 and no maximum, version 0x00030002
    // passes and 0x0002FFFF does not.
    return min <= version && version <= max;
}

std::unique_ptr<mvx::ParameterObjectFilter> KestroActualValuesFilter::Clone() const {
    return std::make_unique<KestroActualValuesFilter>(m_version);
}

bool ParameterGroupNameFilter::Accept(const mvx::ParameterObject& object) const {
    const uint32_t group = object.GetULong(prop::kFilterGroup, kNoFilterGroup);
    return SPF::IsNoDataIndex(static_cast<int32_t>(group));
}

std::unique_ptr<mvx::ParameterObjectFilter> ParameterGroupNameFilter::Clone() const {
    return std::make_unique<ParameterGroupNameFilter>();
}

bool PendaroActualValuesFilter::Accept(const mvx::ParameterObject& object) const {
    // Version bounds are not consulted, unlike in KestroActualValuesFilter.
    return GroupOf(object) == SPF::Group::kFloatValue;
}

std::unique_ptr<mvx::ParameterObjectFilter> PendaroActualValuesFilter::Clone() const {
    return std::make_unique<PendaroActualValuesFilter>();
}

bool IsParameterOrMMIGroup(const mvx::ParameterObject& object) {
    const uint32_t group = GroupOf(object);
    return group == SPF::Group::kParameter || group == SPF::Group::kMmi;
}

bool IsSelectedGroup63Filter(const mvx::ParameterObject& object) {
    if (object.GetULong(prop::kFilterGroup, kNoFilterGroup) != 63)
        return false;
    // A missing value reads as 0.0, which matches neither 1 nor 2, so the object is not selected.
    const double value = object.GetDouble(prop::kValue, 0.0);
    constexpr double rel = DifferentPropertyValuesFilter::kDefaultEpsRel;
    constexpr double abs = DifferentPropertyValuesFilter::kDefaultEpsAbs;
    return mv::IsNearlyEqual(value, 1.0, rel, abs) || mv::IsNearlyEqual(value, 2.0, rel, abs);
}
