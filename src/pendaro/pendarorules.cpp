// The second family's rules between parameters: the full-scale values set
// the limits of related parameters, of the PC setpoint and the display
// scale of actual values; the drive's code parameters open parameter
// groups. A rule runs only for a value the drive, a file or a copy
// confirmed, never for one the user changed and has not written yet.
#include "comm/driveids.h"
#include "comm/pendaronativeid.h"
#include "documents/propertynames.h"
#include "pendaro/pendarodocument.h"
#include "pendaro/pendarovector.h"

#include <string_view>

namespace {

using namespace Pendaro::Id;

constexpr PropertyMap::SetMode kSet = PropertyMap::SetOrAdd;
constexpr const wchar_t* kManualOverride = L"manual override";
constexpr const wchar_t* kScaleLo = L"scale_lo";
constexpr const wchar_t* kScaleHi = L"scale_hi";
constexpr const wchar_t* kMinNeg = L"min value neg";
constexpr const wchar_t* kMinPos = L"min value pos";
// Access levels for reading and writing a parameter group. A matching code lowers a group to 2; a
// group that no code opens is set to 3.
constexpr int32_t kUser = 2;
constexpr int32_t kOem = 3;

// The ids a rule changed, notified together at its end. A limit, scale or
// unit that follows from a confirmed value is no change of the user's: it
// is left clean, so that neither the question at closing nor a write of
// the changed parameters takes it for one.
class Changes {
public:
    // Keeps a reference, so the object must not outlive the vector; the rules use it as a local
    // variable.
    explicit Changes(InverterParameterObjectVector& vector) : m_vector(vector) {}
    void Set(uint32_t id, const wchar_t* name, const mv::Value& value) {
        // When the vector answers false, the id is neither marked clean nor listed, so no view is
        // notified for it.
        if (!m_vector.SetProperty(id, name, value, kSet))
            return;
        // Compared by content, because the name arrives as a pointer. A value set by a rule, such
        // as the setpoint going back to 0, is not marked clean here; limits, scales and units are.
        if (name != std::wstring_view(prop::kValue))
            m_vector.MarkPropertyClean(id, name);
        // Several properties of one id lead to a single entry: the five set on the setpoint by a
        // maximum speed or motor frequency rule still notify it once.
        mvx::ParameterObjectVector::AddIdOnce(m_ids, id);
    }
    // Gives a display scale symmetric about zero: a full-scale value of 1500 becomes -1500 to
    // 1500.
    void Scale(uint32_t id, double v) {
        m_vector.Create(id);
        Set(id, kScaleLo, mv::Value(-v));
        Set(id, kScaleHi, mv::Value(v));
    }
    // For parameters the vector changed by itself, which did not pass through Set but have to be
    // notified all the same.
    void Add(uint32_t id) { mvx::ParameterObjectVector::AddIdOnce(m_ids, id); }
    const mvx::IdList& Ids() const { return m_ids; }

private:
    InverterParameterObjectVector& m_vector;
    mvx::IdList m_ids;
};

}  // namespace

void PendaroDocument::ApplyDependencyRules(uint32_t id) {
    // Runs on every call, whichever id was confirmed, and before the variant's own rules. It
    // switches the on/off value to false and notifies at once, since no Changes object collects
    // it.
    if (HasParameter(SPF::Id::kRemoteOnOff) && GetParameterUInt(SPF::Id::kDriveState, prop::kValue, 0) == 2 &&
        GetParameterBool(SPF::Id::kSecondSetpoint, kManualOverride, false)) {
        m_vector->SetProperty(SPF::Id::kRemoteOnOff, prop::kValue, mv::Value(false), kSet);
        NotifyParameterChanged(SPF::Id::kRemoteOnOff);
    }
    if (m_variantB)
        ApplyVariantBRules(id);
    else
        ApplyVariantARules(id);
}

void PendaroDocument::ApplyVariantARules(uint32_t id) {
    // The presence test comes first, so the modified flag is asked only of a parameter that
    // exists. The same guard covers the access codes: a code still waiting to be written opens
    // nothing.
    if (!HasParameter(id) || m_vector->IsPropertyModified(id, prop::kValue))
        return;
    const double v = GetParameterDouble(id, prop::kValue, 1.0);
    Changes c(*m_vector);
    switch (id) {
    // A maximum speed of 3000 gives the status speed a scale of -3000 to 3000, caps the dependent
    // parameters at 3000 and lets the setpoint run from -3000 to 3000.
    case kMaxSpeedA:
        c.Scale(kStatusSpeed, v);
        for (uint32_t other : kMaxSpeedLimitedA)
            c.Set(other, prop::kLimitHi, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kLimitLo, mv::Value(-v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kLimitHi, mv::Value(v));
        // Zero lies inside the new range whatever the maximum is, so no setpoint from the former
        // range is left standing.
        c.Set(SPF::Id::kSecondSetpoint, prop::kValue, mv::Value(0.0));
        break;
    case kMinSpeedA:
        // The minimum becomes the lower limit of the maximum. For the setpoint it counts in both
        // directions: 300 is stored as -300 and as 300.
        c.Set(kMaxSpeedA, prop::kLimitLo, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, kMinNeg, mv::Value(-v));
        c.Set(SPF::Id::kSecondSetpoint, kMinPos, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kValue, mv::Value(0.0));
        break;
    case kCurrentLimitA:
        m_vector->Create(kMotorTorqueA);
        // The torque scale reaches 20 percent beyond the current limit: 10 gives -12 to 12. The
        // limited current below is capped at 10 itself.
        c.Set(kMotorTorqueA, kScaleLo, mv::Value(-1.2 * v));
        c.Set(kMotorTorqueA, kScaleHi, mv::Value(1.2 * v));
        c.Set(kCurrentLimitedA, prop::kLimitHi, mv::Value(v));
        break;
    case kSpeedReferenceLimitA:
        m_vector->Create(kVariablesSpeed);
        // Twice the reference in both directions: 1500 gives a scale of -3000 to 3000.
        c.Set(kVariablesSpeed, kScaleLo, mv::Value(-2 * v));
        c.Set(kVariablesSpeed, kScaleHi, mv::Value(2 * v));
        break;
    case kMotorFrequencyA:
    case kMotorSpeedA: {
        if (id == kMotorFrequencyA)
            c.Set(kFrequencyLimitedA, prop::kLimitHi, mv::Value(v));
        // Has to come before the two reads below, which take the maximum and minimum as they stand
        // after rescaling. The setpoint's limits and unit would otherwise follow the former ones.
        m_vector->RescaleAllSpeedParameters(nullptr);
        const double a = GetParameterDouble(kMaxSpeedA, prop::kValue, 1.0);
        const double b = GetParameterDouble(kMinSpeedA, prop::kValue, 1.0);
        c.Set(SPF::Id::kSecondSetpoint, kMinNeg, mv::Value(-b));
        c.Set(SPF::Id::kSecondSetpoint, kMinPos, mv::Value(b));
        c.Set(SPF::Id::kSecondSetpoint, prop::kLimitLo, mv::Value(-a));
        c.Set(SPF::Id::kSecondSetpoint, prop::kLimitHi, mv::Value(a));
        c.Set(SPF::Id::kSecondSetpoint, prop::kValue, mv::Value(0.0));
        c.Set(SPF::Id::kSecondSetpoint, prop::kUnit,
              mv::Value(GetParameterString(kMaxSpeedA, prop::kUnit, wxString())));
        // The vector rescaled these without telling the change list, so those present are added by
        // hand for the notification.
        for (uint32_t speed : Pendaro::kSpeedIdsA)
            if (HasParameter(speed))
                c.Add(speed);
        break;
    }
    case kAccessCodeA:
    // Returns instead of breaking, because the access rule sends its own notification and the
    // change list is empty.
    case kDriveCodeA: ApplyAccessCodesA(); return;
    default: return;
    }
    // One notification after all properties are set, so that views read limits, scale and unit
    // that already agree.
    NotifyParameterList(c.Ids());
}

void PendaroDocument::ApplyVariantBRules(uint32_t id) {
    if (!HasParameter(id) || m_vector->IsPropertyModified(id, prop::kValue))
        return;
    const double v = GetParameterDouble(id, prop::kValue, 1.0);
    Changes c(*m_vector);
    switch (id) {
    case kMaxFrequencyB:
        c.Scale(kStatusSpeed, v);
        for (uint32_t other : kMaxFrequencyLimitedB)
            c.Set(other, prop::kLimitHi, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kLimitLo, mv::Value(-v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kLimitHi, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kValue, mv::Value(0.0));
        // The unit comes from the maximum frequency itself, so the setpoint is shown in the same
        // unit as its limits.
        c.Set(SPF::Id::kSecondSetpoint, prop::kUnit, mv::Value(GetParameterString(id, prop::kUnit, wxString())));
        m_vector->ApplyFrequencyLimits(nullptr);
        for (uint32_t limited : Pendaro::kFrequencyLimitedIdsB)
            if (HasParameter(limited))
                c.Add(limited);
        break;
    case kMinFrequencyB:
        c.Set(kMaxFrequencyB, prop::kLimitLo, mv::Value(v));
        c.Set(kFrequencyWindowB, prop::kLimitLo, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, kMinNeg, mv::Value(-v));
        c.Set(SPF::Id::kSecondSetpoint, kMinPos, mv::Value(v));
        c.Set(SPF::Id::kSecondSetpoint, prop::kValue, mv::Value(0.0));
        break;
    // In each pair the value of one member bounds the other: 80 in the member called lower becomes
    // the high limit of upper, and 20 in upper becomes the low limit of lower. The four pairs are
    // written out because case labels must be compile-time constants.
    case kLimitPairsB[0].lower: c.Set(kLimitPairsB[0].upper, prop::kLimitHi, mv::Value(v)); break;
    case kLimitPairsB[1].lower: c.Set(kLimitPairsB[1].upper, prop::kLimitHi, mv::Value(v)); break;
    case kLimitPairsB[2].lower: c.Set(kLimitPairsB[2].upper, prop::kLimitHi, mv::Value(v)); break;
    case kLimitPairsB[3].lower: c.Set(kLimitPairsB[3].upper, prop::kLimitHi, mv::Value(v)); break;
    case kLimitPairsB[0].upper: c.Set(kLimitPairsB[0].lower, prop::kLimitLo, mv::Value(v)); break;
    case kLimitPairsB[1].upper: c.Set(kLimitPairsB[1].lower, prop::kLimitLo, mv::Value(v)); break;
    case kLimitPairsB[2].upper: c.Set(kLimitPairsB[2].lower, prop::kLimitLo, mv::Value(v)); break;
    case kLimitPairsB[3].upper: c.Set(kLimitPairsB[3].lower, prop::kLimitLo, mv::Value(v)); break;
    case kMotorCurrentB:
        m_vector->Create(kMotorTorqueB);
        c.Set(kMotorTorqueB, kScaleLo, mv::Value(-1.2 * v));
        c.Set(kMotorTorqueB, kScaleHi, mv::Value(1.2 * v));
        break;
    case kSpeedReferenceLimitB:
        m_vector->Create(kVariablesSpeed);
        c.Set(kVariablesSpeed, kScaleLo, mv::Value(-2 * v));
        c.Set(kVariablesSpeed, kScaleHi, mv::Value(2 * v));
        break;
    case kMotorFrequencyB:
    case kMotorSpeedB:
        m_vector->RescaleAllSpeedParameters(nullptr);
        // After rescaling, the minimum and maximum rules run again on the new values. Each builds
        // and notifies its own change list and does nothing if its parameter is absent or
        // modified. Neither calls back into this case, so the recursion ends after one step.
        ApplyVariantBRules(kMinFrequencyB);
        ApplyVariantBRules(kMaxFrequencyB);
        for (uint32_t speed : Pendaro::kSpeedIdsB)
            if (HasParameter(speed))
                c.Add(speed);
        break;
    case kAccessCodeB:
    case kServiceCodeB:
    case kOemCodeB: ApplyAccessCodesB(); return;
    default: return;
    }
    NotifyParameterList(c.Ids());
}

void PendaroDocument::SetGroupAccessLevels(uint32_t group, int32_t level) {
    for (size_t n = 0; n < m_vector->GetCount(); ++n) {
        const uint32_t id = m_vector->GetAt(n)->GetId();
        if (SPF::GroupOf(id) != SPF::Group::kParameter)
            continue;
        // The low 16 bits hold the group, so 0x00010002 counts as group 2. A parameter without the
        // property yields 0xFFFF, which matches none of the groups 1 to 9 passed in by the access
        // rules.
        if ((m_vector->GetULong(id, prop::kGroup, 0xFFFF) & 0xFFFF) != group)
            continue;
        m_vector->SetProperty(id, prop::kPwlRd, mv::Value(level), kSet);
        m_vector->SetProperty(id, prop::kPwlWr, mv::Value(level), kSet);
        // The levels only: a value changed and not yet written stays so.
        m_vector->MarkPropertyClean(id, prop::kPwlRd);
        m_vector->MarkPropertyClean(id, prop::kPwlWr);
    }
}

void PendaroDocument::ApplyAccessCodesA() {
    // Both codes must be in the catalogue; until then the levels stay as they are.
    if (!HasParameter(kAccessCodeA) || !HasParameter(kDriveCodeA))
        return;
    const int32_t a = GetParameterInt(kAccessCodeA, prop::kValue, 0);
    const int32_t b = GetParameterInt(kDriveCodeA, prop::kValue, 0);
    // Equal codes open group 1 only. An access code 100 above the drive's opens group 2 as well:
    // with 50 in the drive, 50 opens the first and 150 both.
    if (a == b) {
        SetGroupAccessLevels(1, kUser);
        SetGroupAccessLevels(2, kOem);
    } else if (a == b + 100) {
        SetGroupAccessLevels(1, kUser);
        SetGroupAccessLevels(2, kUser);
    } else {
        // Sets both groups back to the higher level, so a code that no longer matches takes away
        // what an earlier one opened.
        SetGroupAccessLevels(1, kOem);
        SetGroupAccessLevels(2, kOem);
    }
    // SetGroupAccessLevels notifies nobody, so one general notification and a refresh of the views
    // follow once all groups are set.
    NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
    UpdateAllViews();
}

void PendaroDocument::ApplyAccessCodesB() {
    if (!HasParameter(kAccessCodeB) || !HasParameter(kOemCodeB) || !HasParameter(kServiceCodeB))
        return;
    const int32_t a = GetParameterInt(kAccessCodeB, prop::kValue, 0);
    const int32_t b = GetParameterInt(kOemCodeB, prop::kValue, 0);
    const int32_t c = GetParameterInt(kServiceCodeB, prop::kValue, 0);
    for (uint32_t group = 2; group <= 9; ++group) {
        int32_t level = kOem;
        // The service code is tested first and opens all groups from 2 to 9. If it equals the OEM
        // code, this wider opening wins. The OEM code alone opens 2, 3, 4, 5 and 8 and leaves 6, 7
        // and 9 at the higher level.
        if (a == c)
            level = kUser;
        else if (a == b)
            level = group == 6 || group == 7 || group == 9 ? kOem : kUser;
        SetGroupAccessLevels(group, level);
    }
    NotifyParameterChanged(SPF::Id::kCompareValuesChanged);
    UpdateAllViews();
}
