// The dependency rules of the main-family document: after a parameter's
// value was taken over (from the drive, a write reply, an edit or a file),
// the properties that follow from it are brought in line: the setpoint
// limits, the display ranges of actual values, the scaling of the two
// process inputs, the device-name text, the active data set and the
// parameters computed by formulas. GUI thread only.

#include "comm/firmwareversions.h"
#include "documents/kestrodocument.h"

#include "comm/driveids.h"
#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"
#include "core/tolerance.h"
#include "core/value.h"
#include "documents/controlitemproperties.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// From this version on an "MC/PC" processor reports its active data set.
// Board types 0, 3 and 4 have the second analog input.
constexpr uint32_t kSecondAnalogInputBoards = 0x19;
constexpr double kDefaultMaximumFrequency = 50.0;
constexpr double kDefaultRange = 10.0;
// Rated speed in rpm to angular frequency: 2 pi / 60.
constexpr double kRpmToRadPerSecond = 6.28 / 60.0;
constexpr int32_t kCurrentInput = 2;
// A double shows about this many decimals; a process range that would ask
// for more has no meaningful precision.
constexpr int32_t kMaxPrecision = 15;

using Vector = KestroParameterObjectVector;

bool IsCleanValue(const KestroDocument& document, uint32_t id) {
    return !document.IsPropertyModified(id, prop::kValue);
}

void SetDouble(KestroDocument& document, uint32_t id, const wchar_t* name, double value) {
    document.GetParameterVector()->SetProperty(id, name, mv::Value(value), PropertyMap::SetOrAdd);
}

void RulesAndNotify(KestroDocument& document, uint32_t id) {
    document.ApplyDependencyRules(id);
    document.NotifyParameterChanged(id);
}

void SetRange(KestroDocument& document, uint32_t id, double lo, double hi) {
    SetDouble(document, id, L"scale_lo", lo);
    SetDouble(document, id, L"scale_hi", hi);
}

void SetRangeAndNotify(KestroDocument& document, uint32_t id, double lo, double hi) {
    SetRange(document, id, lo, hi);
    RulesAndNotify(document, id);
}

double ValueOf(const KestroDocument& document, uint32_t id, double def) {
    return document.GetParameterDouble(id, prop::kValue, def);
}

// The range of the torque display from the rated current and speed.
double TorqueRange(double ratedCurrent, double ratedSpeed) {
    const double w = ratedSpeed * kRpmToRadPerSecond;
    const double t = w > 0.0 ? ratedCurrent * 1.5 / w : 50.0;
    return t == 0.0 ? 50.0 : t;
}

// --- the rules, one per trigger

void MinimumSetpointRule(KestroDocument& document, uint32_t id) {
    const double v = ValueOf(document, id, 0.0);
    const uint32_t setpoint = document.GetSetpointParameterId();
    SetDouble(document, setpoint, ctrlprop::kMinValueNeg, -v);
    SetDouble(document, setpoint, ctrlprop::kMinValuePos, v);
    RulesAndNotify(document, setpoint);
}

void MaximumFrequencyRule(KestroDocument& document, uint32_t id) {
    double v = ValueOf(document, id, kDefaultMaximumFrequency);
    if (v == 0.0)
        v = kDefaultMaximumFrequency;
    const uint32_t setpoint = document.GetSetpointParameterId();
    SetDouble(document, setpoint, prop::kLimitLo, -v);
    SetDouble(document, setpoint, prop::kLimitHi, v);
    // With the range of this parameter the setpoint is a value of it (the
    // drive gets its share of the highest one): it shows its unit, not the
    // percentage the template names for a setpoint without this range.
    if (const wxString unit = document.GetDisplayUnit(id, prop::kValue); !unit.empty())
        document.GetParameterVector()->SetProperty(setpoint, prop::kUnit, mv::Value(unit), PropertyMap::SetOrAdd);
    double c = ValueOf(document, setpoint, 0.0);
    if (-v > c) {
        SetDouble(document, setpoint, prop::kValue, -v);
        c = -v;
    }
    if (c > v)
        SetDouble(document, setpoint, prop::kValue, v);
    RulesAndNotify(document, setpoint);
    SetRangeAndNotify(document, SPF::Id::kMechanicalFrequency, -v, v);
}

void StartCurrentRule(KestroDocument& document, uint32_t id) {
    int32_t percent;
    switch (document.GetParameterInt(id, prop::kValue, 0)) {
    case 1: percent = 100; break;
    case 2: percent = 200; break;
    default: return;
    }
    document.SetParameterProperty(SPF::Id::kStartCurrent, prop::kValue, mv::Value(percent), true, nullptr, -1);
}

void RatedCurrentRule(KestroDocument& document, uint32_t id) {
    const double v = ValueOf(document, id, 1.0);
    const double h = v * 2.0 == 0.0 ? kDefaultRange : v * 2.0;
    SetRangeAndNotify(document, SPF::Id::kElectricalPower, -h, h);
    SetRangeAndNotify(document, SPF::Id::kMechanicalPower, -h, h);
    const double t = TorqueRange(v, ValueOf(document, SPF::Id::kRatedSpeed, 1.0));
    SetRangeAndNotify(document, SPF::Id::kTorque, -t, t);
}

void RatedSpeedRule(KestroDocument& document, uint32_t id) {
    const double t = TorqueRange(ValueOf(document, SPF::Id::kRatedPower, 1.0), ValueOf(document, id, 1.0));
    SetRangeAndNotify(document, SPF::Id::kTorque, -t, t);
}

void RatedVoltageRule(KestroDocument& document, uint32_t id) {
    const double scaled = ValueOf(document, id, 1.0) * 1.5;
    const double h = scaled == 0.0 ? kDefaultRange : scaled;
    SetRangeAndNotify(document, SPF::Id::kMotorCurrent, 0.0, h);
    SetRangeAndNotify(document, SPF::Id::kDcLinkCurrent, 0.0, h);
}

void PowerRangeRule(KestroDocument& document, uint32_t) {
    SetRangeAndNotify(document, SPF::Id::kMotorVoltage, 0.0, 500.0);
}

void DataSetRule(KestroDocument& document, uint32_t) {
    document.AddTemplateParameter(SPF::GroupOf(SPF::Id::kActiveDataSet), SPF::IndexOf(SPF::Id::kActiveDataSet), false);
    document.ReadParameter(SPF::Id::kActiveDataSet);
}

struct AnalogInput {
    uint32_t typeId;
    uint32_t inputId;
    uint32_t displayedId;
    uint32_t processInputId;
};
constexpr AnalogInput kAnalogInput1{SPF::Id::kAnalogInput1Type, SPF::Id::kAnalogInput1, SPF::Id::kAnalogInput1Signal,
                                    SPF::Id::kProcessInput1};
constexpr AnalogInput kAnalogInput2{SPF::Id::kAnalogInput2Type, SPF::Id::kAnalogInput2, SPF::Id::kAnalogInput2Signal,
                                    SPF::Id::kProcessInput2};

void AnalogInputProcedure(KestroDocument& document, uint32_t trigger, const AnalogInput& input) {
    auto& vector = *static_cast<Vector*>(document.GetParameterVector());
    mvx::ModifiedOrCreatedCollector collector;
    document.ApplyAnalogInputType(trigger, &collector);
    document.ConfigureProcessInputScaling(input.processInputId, &collector);
    if (vector.HasProperty(input.inputId, prop::kUnscaledValue)) {
        vector.SetScaledActualValue(vector.GetDouble(input.inputId, prop::kUnscaledValue, 0.0), input.inputId,
                                    &collector);
        vector.SetScaledActualValue(vector.GetDouble(input.displayedId, prop::kUnscaledValue, 0.0), input.displayedId,
                                    &collector);
        document.NotifyParameterList(collector.ids);
        vector.MarkClean(&collector.ids);
        document.NotifyParameterChanged(SPF::Id::kRulesChanged);
    }
    // The input's type decides its range, whichever of its parameters
    // changed.
    const bool current = document.GetParameterInt(input.typeId, prop::kValue, 0) == kCurrentInput;
    const double lo = current ? 0.0 : -10.0;
    const double hi = current ? 20.0 : 10.0;
    SetRange(document, input.inputId, lo, hi);
    SetRange(document, input.displayedId, lo, hi);
    RulesAndNotify(document, input.inputId);
    RulesAndNotify(document, input.displayedId);
    const uint32_t p = input.processInputId;
    const double slope = vector.GetDouble(p, prop::kPhysSlope, 0.0);
    const double intercept = vector.GetDouble(p, prop::kPhysIntercept, 0.0);
    const double limitLo = vector.GetDouble(p, prop::kLimitLo, 0.0);
    double processLo = intercept - 10.0 * slope;
    if (limitLo > 0.0)
        processLo = std::max(0.0, processLo);
    SetRangeAndNotify(document, p, processLo, 10.0 * slope + intercept);
}

void AnalogInput1Rule(KestroDocument& document, uint32_t id) { AnalogInputProcedure(document, id, kAnalogInput1); }

void AnalogInput2Rule(KestroDocument& document, uint32_t id) {
    if (SPF::BoardTypeInMask(document.GetApplBoardType(), kSecondAnalogInputBoards))
        AnalogInputProcedure(document, id, kAnalogInput2);
}

bool DataSetCondition(const KestroDocument& document) {
    return document.IsDataSetSelectEnabled() &&
           (static_cast<uint32_t>(document.GetDeviceVersion()) >= SPF::Firmware::kVersion3_90 || !document.IsProcessorMCPC());
}

struct Rule {
    uint32_t id;
    // Only while the trigger's value is not an unwritten edit; the rule
    // of the data-set selection has a condition of its own instead.
    bool onlyWhenClean;
    void (*apply)(KestroDocument&, uint32_t);
    // The rule sets another parameter's value on the drive: it follows a
    // change the user made, not a value read, beside which the drive's
    // own value of the other parameter is the right one.
    bool setsDriveValue = false;
};

// clang-format off
constexpr Rule kRules[] = {
    {SPF::Id::kFirstParameter, true, MinimumSetpointRule},
    {SPF::Id::kMaxFrequency, true, MaximumFrequencyRule},
    {SPF::Id::kMotorType, true, StartCurrentRule, true},
    {SPF::Id::kRatedPower, true, RatedCurrentRule},
    {SPF::Id::kRatedSpeed, true, RatedSpeedRule},
    {SPF::Id::kRatedCurrent, true, RatedVoltageRule},
    {SPF::Id::kRatedVoltage, true, PowerRangeRule},
    {SPF::Id::kDataSetSelection, false, DataSetRule},
    {SPF::Id::kAnalogInput1Type, true, AnalogInput1Rule},
    {SPF::Id::kAnalogInput1Low, true, AnalogInput1Rule},
    {SPF::Id::kAnalogInput1High, true, AnalogInput1Rule},
    {SPF::Id::kProcessInput1Unit, true, AnalogInput1Rule},
    {SPF::Id::kProcessInput1Low, true, AnalogInput1Rule},
    {SPF::Id::kProcessInput1High, true, AnalogInput1Rule},
    {SPF::Id::kAnalogInput2Type, true, AnalogInput2Rule},
    {SPF::Id::kAnalogInput2Low, true, AnalogInput2Rule},
    {SPF::Id::kAnalogInput2High, true, AnalogInput2Rule},
    {SPF::Id::kProcessInput2Unit, true, AnalogInput2Rule},
    {SPF::Id::kProcessInput2Low, true, AnalogInput2Rule},
    {SPF::Id::kProcessInput2High, true, AnalogInput2Rule},
};
// clang-format on

bool IsDeviceNameCharacter(uint32_t id) { return SPF::HasWritableTexts(id); }

struct ProcessInput {
    uint32_t id;
    uint32_t lowerInput;
    uint32_t upperInput;
    uint32_t unit;
    uint32_t lowerValue;
    uint32_t upperValue;
};
constexpr ProcessInput kProcessInputs[] = {
    {SPF::Id::kProcessInput1, SPF::Id::kAnalogInput1Low, SPF::Id::kAnalogInput1High, SPF::Id::kProcessInput1Unit,
     SPF::Id::kProcessInput1Low, SPF::Id::kProcessInput1High},
    {SPF::Id::kProcessInput2, SPF::Id::kAnalogInput2Low, SPF::Id::kAnalogInput2High, SPF::Id::kProcessInput2Unit,
     SPF::Id::kProcessInput2Low, SPF::Id::kProcessInput2High},
};

// The decimals that show the process value to half a percent of the
// range; 0 where the range gives no finite answer.
int32_t ProcessPrecision(double x1, double y1) {
    const double resolution = 10.0 / x1 * y1 * 0.005;
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return 0;
    const double decimals = std::ceil(-std::log10(resolution));
    return static_cast<int32_t>(std::clamp(decimals, 0.0, static_cast<double>(kMaxPrecision)));
}

}  // namespace

void KestroDocument::ApplyDependencyRules(uint32_t id) {
    RecomputeOnKeyParameter(id);
    if (IsDeviceNameCharacter(id)) {
        JoinDeviceNameText();
    } else {
        for (const Rule& rule : kRules) {
            if (rule.id != id)
                continue;
            if (rule.setsDriveValue && m_takingOverRead)
                break;
            if (rule.onlyWhenClean ? IsCleanValue(*this, id) : DataSetCondition(*this))
                rule.apply(*this, id);
            break;
        }
    }
    RunFormulaStep(id);
}

bool KestroDocument::ConfigureProcessInputScaling(uint32_t processInputId, mvx::ParameterObjectObserver* observer) {
    const ProcessInput* input = nullptr;
    for (const ProcessInput& candidate : kProcessInputs)
        if (candidate.id == processInputId)
            input = &candidate;
    if (!input)
        return false;
    InverterParameterObjectVector& vector = *m_parameters;
    const wxString u1 = vector.GetValueTableText(input->unit, prop::kValue, wxString());
    const wxString u2 = vector.GetValueTableText(input->unit, prop::kValue2, wxString());
    const bool second = GetDataSetSelection() == 2;
    const wchar_t* p = second ? prop::kValue2 : prop::kValue;
    const double y0 = vector.GetDouble(input->lowerValue, p, 0.0);
    const double y1 = vector.GetDouble(input->upperValue, p, 10.0);
    const double x0 = vector.GetDouble(input->lowerInput, p, 0.0) * 0.1;
    const double x1 = vector.GetDouble(input->upperInput, p, 100.0) * 0.1;
    const double slope =
        mv::IsNearlyEqual(x0, x1, std::numeric_limits<float>::epsilon(), std::numeric_limits<float>::min())
            ? 1.0
            : (y1 - y0) / (x1 - x0);
    const double intercept = y1 - slope * x1;
    vector.Create(input->id, observer);
    const auto set = [&](uint32_t id, const wchar_t* name, const mv::Value& value) {
        vector.SetProperty(id, name, value, PropertyMap::SetOrAdd, observer);
    };
    set(input->id, prop::kUnit, mv::Value(second ? u2 : u1));
    set(input->id, prop::kPrec, mv::Value(ProcessPrecision(x1, y1)));
    set(input->id, prop::kPhysSlope, mv::Value(slope));
    set(input->id, prop::kPhysIntercept, mv::Value(intercept));
    set(input->id, prop::kLimitLo, mv::Value(x0));
    for (uint32_t value : {input->lowerValue, input->upperValue}) {
        set(value, prop::kUnit, mv::Value(u1));
        set(value, prop::kUnit2, mv::Value(u2));
    }
    return true;
}

void KestroDocument::RunFormulaStep(uint32_t id) {
    if (!GetParameterBool(id, prop::kHasDependent, false))
        return;
    // By index: the list does not change while the rules run.
    for (size_t i = 0; i < m_formulas.size(); ++i)
        if (m_formulas[i].first == id && m_formulas[i].second)
            RunFormula(m_formulas[i].second);
}

void KestroDocument::RunFormula(mv::Formula* formula) {
    if (std::find(m_formulaChain.begin(), m_formulaChain.end(), formula) != m_formulaChain.end()) {
        ReportFormulaCycle(wxString(), wxString());
        return;
    }
    mvx::ParameterObjectRPNCalcVar& variables = m_parameters->GetFormulaVariables();
    m_formulaChain.push_back(formula);
    formula->Evaluate(&variables, &m_splineCurves);
    std::vector<uint32_t> written;
    formula->GetWrittenVariables(written);
    for (uint32_t index : written) {
        const uint32_t w = variables.GetObjectId(static_cast<int32_t>(index));
        m_parameters->MarkClean(w);
        NotifyParameterChanged(w);
        if (GetParameterBool(w, prop::kHasDependent, false))
            ApplyDependencyRules(w);
    }
    m_formulaChain.pop_back();
}
