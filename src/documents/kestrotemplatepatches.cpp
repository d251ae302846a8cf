// What the main family's catalogue takes besides the CSV template files:
// the EtherCAT data type names of the fieldbus mapping parameters and the
// built-in patches of protection levels, display forms and the labels of
// the program's own control items.

#include "documents/kestroparametertemplates.h"

#include "comm/driveids.h"
#include "core/valuetable.h"
#include "documents/controlitemproperties.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "documents/templatefile.h"
#include "files/libtexts.h"

#include <map>
#include <vector>

namespace {

constexpr wchar_t kEtherCatFile[] = L"EtherCatDataTypes.csv";
// The first field of a row must be one of these two words, compared without regard to case; it
// decides which table the row goes to.
constexpr wchar_t kKindIn[] = L"Prozessda In";
constexpr wchar_t kKindOut[] = L"Prozessda Out";

constexpr wchar_t kHexDisplay[] = L"display int as hex";
constexpr wchar_t kGenerateTemplate[] = L"value_table_generate_template";
// Only the file name; SettingRows turns it into a full path in the resources folder.
constexpr wchar_t kStopBitmap[] = L"controlstop.png";

using ctrlprop::kBitmapFile;
using ctrlprop::kMinValueNeg;
using ctrlprop::kMinValuePos;
using ctrlprop::kPermitZero;
using ctrlprop::kSpcIsStarted;

// One property to put on a template object. The name is held as a bare pointer and not copied, so
// it must point to text that lives as long as the setting, such as a literal or a namespace
// constant. The mode decides what happens when the CSV files have already supplied the property:
// SetOrAdd replaces that value, AddIfMissing leaves it.
struct Setting {
    const wchar_t* name;
    mv::Value value;
    PropertyMap::SetMode mode;
};
using Settings = std::vector<Setting>;

// The helpers from here to Number use SetOrAdd, so a built-in value wins over one from the CSV
// files. Label below is the exception.
Setting ReadLevel(int32_t level) { return {prop::kPwlRd, mv::Value(level), PropertyMap::SetOrAdd}; }
Setting WriteLevel(int32_t level) { return {prop::kPwlWr, mv::Value(level), PropertyMap::SetOrAdd}; }
// Long, Flag and Number differ only in the argument type, which picks the type the mv::Value is
// built from. Passing 0.0 through Number therefore gives a double, where Long would give an
// int32_t.
Setting Long(const wchar_t* name, int32_t value) { return {name, mv::Value(value), PropertyMap::SetOrAdd}; }
Setting Flag(const wchar_t* name, bool value) { return {name, mv::Value(value), PropertyMap::SetOrAdd}; }
Setting Number(const wchar_t* name, double value) { return {name, mv::Value(value), PropertyMap::SetOrAdd}; }
// A label from the device texts wins over the built-in one.
Setting Label(const wchar_t* text) { return {prop::kLabel, mv::Value(text), PropertyMap::AddIfMissing}; }

// The rows of the patch table, in the order they are applied.
constexpr uint32_t kRowOrder[] = {
    SPF::Id::kStatusWord,
    SPF::Id::kControlWord,
    SPF::Id::kFieldbusModule,
    SPF::Id::kMacAddress,
    SPF::Id::kCommissioningConfirmation,
    SPF::Id::kDipSwitches,
    SPF::Id::kActiveDataSet,
    SPF::Id::kOutputWord,
    SPF::Id::kInputWord,
    SPF::Id::kPowerOnCount,
    SPF::Id::kMainsFailures,
    SPF::Id::kOvercurrentTrips,
    SPF::Id::kFrequencySetpoint,
    SPF::Id::kRampFrequency,
    SPF::Id::kMechanicalFrequency,
    SPF::Id::kMainsVoltage,
    SPF::Id::kMotorVoltage,
    SPF::Id::kMotorCurrent,
    SPF::Id::kMotorSpeed,
    SPF::Id::kTorque,
    SPF::Id::kMechanicalPower,
    SPF::Id::kActualPressure,
    SPF::Id::kPressureSetpoint,
    SPF::Id::kActualPowerFactor,
    SPF::Id::kVoltageUV,
    SPF::Id::kVoltageVW,
    SPF::Id::kVoltageWU,
    SPF::Id::kCurrentPhaseU,
    SPF::Id::kCurrentPhaseV,
    SPF::Id::kCurrentPhaseW,
    SPF::Id::kEnergyCounter,
    SPF::Id::kAnalogInput1Signal,
    SPF::Id::kAnalogInput2Signal,
    SPF::Id::kRecordedTime,
    SPF::Id::kHighestInternalTemperature,
    SPF::Id::kHighestIgbtTemperature,
    SPF::Id::kOperatingTime,
    SPF::Id::kMotorRunningTime,
    SPF::Id::kMotorStarts,
    SPF::Id::kPeakCurrent,
    SPF::Id::kPeakDcLinkVoltage,
    SPF::Id::kEnergy,
    SPF::Id::kMeanPower,
    SPF::Id::kHardwareVersion,
    SPF::Id::kFirmwareVersion,
    SPF::Id::kHardwareVariant,
    SPF::Id::kArticleNumber,
    SPF::Id::kDeviceType,
    SPF::Id::kSerialNumber,
    SPF::Id::kProcessorName,
    SPF::Id::kTestCode,
    SPF::Id::kProductionYear,
    SPF::Id::kProductionWeek,
    SPF::Id::kBootLoaderVersion,
    SPF::Id::kPowerStageFirmware,
    SPF::Id::kApplicationFirmware,
    SPF::Id::kCommunicationFirmware,
    SPF::Id::kVersionText,
    SPF::Id::kPowerStageTemperature,
    SPF::Id::kDcLinkVoltage,
    SPF::Id::kDcLinkCurrent,
    SPF::Id::kElectricalPower,
    SPF::Id::kInsideTemperature,
    SPF::Id::kBrakeChopperLoad,
    SPF::Id::kFanSpeed,
    SPF::Id::kStatorResistance,
    SPF::Id::kSetDigitalInput1,
    SPF::Id::kSetDigitalInput2,
    SPF::Id::kSetDigitalInput3,
    SPF::Id::kSetDigitalInput4,
    SPF::Id::kSetDigitalOutput1,
    SPF::Id::kSetDigitalOutput2,
    SPF::Id::kSetRelay1,
    SPF::Id::kSetRelay2,
    SPF::Id::kSetAnalogInput1,
    SPF::Id::kSetAnalogInput2,
    SPF::Id::kSetAnalogOutput1,
    SPF::Id::kSetpoint,
    SPF::Id::kSecondSetpoint,
    SPF::Id::kRemoteOnOff,
    SPF::Id::kResetManualControl,
    SPF::Id::kHostName,
};

// Rows that only set the level at which a value is shown.
const std::map<uint32_t, int32_t>& ReadLevelRows() {
    // Built on the first call and kept, since it holds nothing but constants. An id listed here
    // gets its read level and nothing else: ApplyBuiltInPatches goes on to the next id once it
    // finds one in this map. A value that needs a further property, such as kMeanPower with its
    // unit, belongs in SettingRows together with its level.
    static const std::map<uint32_t, int32_t> rows = [] {
        std::map<uint32_t, int32_t> m;
        // The three loops and the single entry after them name different ids, so their order does
        // not matter. An id entered twice would silently take the level assigned last.
        for (uint32_t id : {SPF::Id::kCommissioningConfirmation,
                            SPF::Id::kOutputWord,
                            SPF::Id::kInputWord,
                            SPF::Id::kFrequencySetpoint,
                            SPF::Id::kRampFrequency,
                            SPF::Id::kMechanicalFrequency,
                            SPF::Id::kMainsVoltage,
                            SPF::Id::kMotorVoltage,
                            SPF::Id::kMotorCurrent,
                            SPF::Id::kMotorSpeed,
                            SPF::Id::kTorque,
                            SPF::Id::kMechanicalPower,
                            SPF::Id::kActualPressure,
                            SPF::Id::kPressureSetpoint,
                            SPF::Id::kActualPowerFactor,
                            SPF::Id::kVoltageUV,
                            SPF::Id::kVoltageVW,
                            SPF::Id::kVoltageWU,
                            SPF::Id::kCurrentPhaseU,
                            SPF::Id::kCurrentPhaseV,
                            SPF::Id::kCurrentPhaseW,
                            SPF::Id::kEnergyCounter,
                            SPF::Id::kAnalogInput1Signal,
                            SPF::Id::kAnalogInput2Signal,
                            SPF::Id::kRecordedTime,
                            SPF::Id::kHighestInternalTemperature,
                            SPF::Id::kHighestIgbtTemperature,
                            SPF::Id::kOperatingTime,
                            SPF::Id::kMotorRunningTime,
                            SPF::Id::kMotorStarts,
                            SPF::Id::kPeakCurrent,
                            SPF::Id::kPeakDcLinkVoltage,
                            SPF::Id::kEnergy,
                            SPF::Id::kHardwareVersion,
                            SPF::Id::kArticleNumber,
                            SPF::Id::kDeviceType,
                            SPF::Id::kSerialNumber,
                            SPF::Id::kProcessorName,
                            SPF::Id::kPowerStageFirmware,
                            SPF::Id::kApplicationFirmware,
                            SPF::Id::kCommunicationFirmware,
                            SPF::Id::kVersionText,
                            SPF::Id::kDcLinkVoltage,
                            SPF::Id::kElectricalPower})
            m[id] = KESTROpc::AccessUser;
        for (uint32_t id : {SPF::Id::kPowerStageTemperature, SPF::Id::kInsideTemperature, SPF::Id::kBrakeChopperLoad})
            m[id] = KESTROpc::AccessOEM;
        for (uint32_t id :
             {SPF::Id::kPowerOnCount, SPF::Id::kMainsFailures, SPF::Id::kOvercurrentTrips, SPF::Id::kFirmwareVersion,
              SPF::Id::kHardwareVariant, SPF::Id::kProductionYear, SPF::Id::kProductionWeek,
              SPF::Id::kBootLoaderVersion, SPF::Id::kDcLinkCurrent, SPF::Id::kFanSpeed})
            m[id] = KESTROpc::AccessApplication;
        // The one value in this map that is shown from the developer level only.
        m[SPF::Id::kTestCode] = KESTROpc::AccessDeveloper;
        return m;
    }();
    return rows;
}

// The other rows, each with its settings in the order they are applied.
std::map<uint32_t, Settings> SettingRows() {
    const int32_t user = KESTROpc::AccessUser;
    // Shared by the status word and the control word: shown as hexadecimal with a kPrec of 4 and
    // readable at user level. The DIP switches use the hexadecimal form with a kPrec of 1 and set
    // no level here, so their row is written out separately.
    const Settings hexCounter{Flag(kHexDisplay, true), Long(prop::kPrec, 4), ReadLevel(user)};
    const Settings generated{ReadLevel(user), {kGenerateTemplate, mv::Value(L"$"), PropertyMap::SetOrAdd}};
    // Read and write level are both set to user, and the label is only a fallback. Example:
    // kSetRelay1 keeps the label the device texts give it and becomes "Setze Relais 1" only if
    // they give none. Items that need limits or flags as well list all their settings themselves.
    auto ioItem = [user](const wchar_t* label) { return Settings{ReadLevel(user), WriteLevel(user), Label(label)}; };
    // Each id may appear once, because a map built from a list keeps the first of two equal keys
    // and drops the second. An id that is also in ReadLevelRows would never have its settings here
    // applied. kHostName sets its label with SetOrAdd, unlike the other labelled rows, so its
    // built-in text replaces one from the device texts.
    std::map<uint32_t, Settings> rows{
        {SPF::Id::kStatusWord, hexCounter},
        {SPF::Id::kControlWord, hexCounter},
        {SPF::Id::kFieldbusModule, generated},
        {SPF::Id::kMacAddress, generated},
        {SPF::Id::kDipSwitches, {Flag(kHexDisplay, true), Long(prop::kPrec, 1)}},
        {SPF::Id::kActiveDataSet, {ReadLevel(user), Long(prop::kGroupIndex, 27)}},
        {SPF::Id::kMeanPower, {ReadLevel(user), {prop::kUnit, mv::Value(L"W"), PropertyMap::SetOrAdd}}},
        {SPF::Id::kStatorResistance, {Long(prop::kPrec, 2)}},
        {SPF::Id::kSetDigitalInput1, ioItem(L"Setze Digitaleingang 1")},
        {SPF::Id::kSetDigitalInput2, ioItem(L"Setze Digitaleingang 2")},
        {SPF::Id::kSetDigitalInput3, ioItem(L"Setze Digitaleingang 3")},
        {SPF::Id::kSetDigitalInput4, ioItem(L"Setze Digitaleingang 4")},
        {SPF::Id::kSetDigitalOutput1, ioItem(L"Setze Digitalausgang 1")},
        {SPF::Id::kSetDigitalOutput2, ioItem(L"Setze Digitalausgang 2")},
        {SPF::Id::kSetRelay1, ioItem(L"Setze Relais 1")},
        {SPF::Id::kSetRelay2, ioItem(L"Setze Relais 2")},
        {SPF::Id::kSetAnalogInput1, ioItem(L"Setze Analogeingang 1")},
        {SPF::Id::kSetAnalogInput2, ioItem(L"Setze Analogeingang 2")},
        {SPF::Id::kSetAnalogOutput1,
         {ReadLevel(user), WriteLevel(user), Number(prop::kLimitLo, 0.0), Number(prop::kLimitHi, 10.0),
          Label(L"Setze Analogausgang 1")}},
        {SPF::Id::kSetpoint,
         {ReadLevel(user), WriteLevel(user), Flag(kSpcIsStarted, false), Flag(kPermitZero, true),
          Number(kMinValueNeg, 0.0), Number(kMinValuePos, 0.0), Label(L"Fernsteuerung")}},
        {SPF::Id::kSecondSetpoint,
         {ReadLevel(user), WriteLevel(user), Flag(kPermitZero, true), Number(kMinValueNeg, 0.0),
          Number(kMinValuePos, 0.0), Label(L"Sollwert")}},
        {SPF::Id::kRemoteOnOff, ioItem(L"Freigabe")},
        {SPF::Id::kResetManualControl,
         {{kBitmapFile, mv::Value(GetResourceFilePath(kStopBitmap)), PropertyMap::SetOrAdd},
          Label(L"Manuelle Steuerung Aus")}},
        {SPF::Id::kHostName,
         {{prop::kLabel, mv::Value(L"Profinet Name"), PropertyMap::SetOrAdd},
          {prop::kKestroId, mv::Value(wxString()), PropertyMap::SetOrAdd}}},
    };
    return rows;
}

// The false makes the comparison ignore case, so "PROZESSDA IN" matches as well.
bool IsKind(const wxString& field, const wchar_t* kind) { return field.IsSameAs(kind, false); }

}  // namespace

// Runs as the last step of Load, after the CSV files and the device texts, because both modes
// depend on what is already there: SetOrAdd overrides the files' values and AddIfMissing fills the
// gaps they left. An id takes effect only if it is in kRowOrder; an entry in one of the two maps
// alone is never looked up.
void KestroParameterTemplates::ApplyBuiltInPatches() {
    // During Load the flag is already up, so this returns the vector being filled instead of
    // starting another load.
    mvx::ParameterObjectVector& vector = GetTemplateVector();
    const std::map<uint32_t, Settings> rows = SettingRows();
    for (uint32_t id : kRowOrder) {
        // Comes before the properties are set, so that ids which no CSV file mentions have an
        // object to carry them. This also covers the program's own control items.
        vector.Create(id);
        const auto level = ReadLevelRows().find(id);
        // The level table is asked first and ends the work for this id. Example: kTestCode gets
        // AccessDeveloper as its read level and no other property, while kStatusWord is not in
        // that table and goes on to its three settings below.
        if (level != ReadLevelRows().end()) {
            vector.SetProperty(id, prop::kPwlRd, mv::Value(level->second), PropertyMap::SetOrAdd);
            continue;
        }
        const auto row = rows.find(id);
        // An id with no row in either table is still created above, just without built-in
        // properties.
        if (row == rows.end())
            continue;
        // Settings are applied in the order they are listed. Example: kSetAnalogOutput1 takes both
        // levels, then the limits 0.0 and 10.0, and last its label, which is dropped if the device
        // texts have already supplied one.
        for (const Setting& s : row->second)
            vector.SetProperty(id, s.name, s.value, s.mode);
    }
}

// Adds the rows to the tables passed in without emptying them first, so the caller should hand
// over fresh ones. True means the file could be opened, not that each row was good: faulty rows
// are reported and left out, and the rest are still used.
bool KestroParameterTemplates::ReadEtherCATDataTypes(wxWindow* parent, mv::ValueTable& in, mv::ValueTable& out) {
    const wxString path = GetResourceFilePath(kEtherCatFile);
    mvx::CsvTextFile csv;
    if (!templatefile::Open(parent, path, csv))
        return false;
    templatefile::RecordReader records(csv);
    wxArrayString fields;
    // Three fields are used per record: the kind, the number that becomes the key of the entry,
    // and the data type name.
    while (records.Next(fields, 3)) {
        const bool isIn = IsKind(fields[0], kKindIn);
        // A row of neither kind is reported with its text and skipped, and reading goes on with
        // the next one.
        if (!isIn && !IsKind(fields[0], kKindOut)) {
            records.Report(mvx::libtext::LangErrorFileUnknownKey.GetText(records.LineText(), fields[0]));
            continue;
        }
        int32_t number = 0;
        // The key must be a number of zero or more; anything else marks the row as badly formed,
        // and it reaches neither table.
        if (!templatefile::ParseNonNegative(fields[1], number)) {
            records.BadFormat();
            continue;
        }
        (isIn ? in : out).SetEntry(number, fields[2]);
    }
    // Shown after the last record, so the faults of all rows are collected before the user sees
    // them.
    records.ShowErrors(parent, path);
    return true;
}

void KestroParameterTemplates::ApplyEtherCATDataTypes(wxWindow* parent) {
    mv::ValueTable in;
    mv::ValueTable out;
    // Without the file the mapping parameters keep what they had; the load carries on with the
    // built-in patches.
    if (!ReadEtherCATDataTypes(parent, in, out))
        return;
    // Load has raised its flag before calling this method, so the call hands back the vector under
    // construction and does not load again.
    mvx::ParameterObjectVector& vector = GetTemplateVector();
    // The drive's inputs take the data types the master sends ("Out"), its
    // outputs those it receives ("In").
    for (uint32_t id = SPF::Id::kFieldbusOutput1; id <= SPF::Id::kFieldbusOutput4; ++id)
        vector.SetProperty(id, prop::kEthercatDataTypes, mv::Value(in.ToText()), PropertyMap::SetOrAdd);
    // Both loops count from the first id to the last and so rely on these ids being consecutive in
    // driveids.h. Each of the eight inputs receives the whole "Out" table as text, and each of the
    // four outputs above the whole "In" table. Example: a row of kind "Prozessda Out" with number
    // 5 ends up as entry 5 in the property of kFieldbusInput1 to kFieldbusInput8 and in none of
    // the outputs.
    for (uint32_t id = SPF::Id::kFieldbusInput1; id <= SPF::Id::kFieldbusInput8; ++id)
        vector.SetProperty(id, prop::kEthercatDataTypes, mv::Value(out.ToText()), PropertyMap::SetOrAdd);
}
