#pragma once

// The native ids of a main-family drive, each named once: group << 16 |
// index, the group in the high 16 bits. The groups are also the groups of
// the second family's ids, which share the numbering; the ids that only
// the second family knows are in comm/pendaronativeid.h.

#include <cstdint>

namespace SPF {

// Groups 3, 4, 5, 8, 9, 10, 12 and 21 answer as one block whatever index
// was asked; in groups 6, 7 and 20 the index is the table read.
namespace Group {
constexpr uint32_t kState = 1;  // the state word and the documents' own notifications
constexpr uint32_t kParameter = 2;
constexpr uint32_t kDeviceState = 3;
constexpr uint32_t kOperatingData = 4;
constexpr uint32_t kIdentification = 5;
constexpr uint32_t kFloatValue = 6;  // actual values
constexpr uint32_t kWordValue = 7;   // internal actual values, 32-bit
constexpr uint32_t kFlags = 8;
constexpr uint32_t kAnalogInputs = 9;
constexpr uint32_t kMainsVoltage = 10;
constexpr uint32_t kErrorHistory = 11;
constexpr uint32_t kVersions = 12;
constexpr uint32_t kControl = 13;  // the virtual control parameters of the PC
constexpr uint32_t kMmi = 14;
constexpr uint32_t kDocument = 15;        // objects of the document, not of the drive
constexpr uint32_t kParameterAlias = 16;  // read as the parameter of the same index ("value_2")
constexpr uint32_t kDeviceText = 17;      // texts the document builds; never read from the drive
constexpr uint32_t kCurve = 18;           // the spline curves of the formulas
constexpr uint32_t kHistogram = 19;
constexpr uint32_t kByteValue = 20;
constexpr uint32_t kBoardFlags = 21;
constexpr uint32_t kHostName = 22;
constexpr uint32_t kLutHeader = 24;
constexpr uint32_t kLutPart = 25;
constexpr uint32_t kScopeSignal = 26;  // the device-internal oscilloscope's signals
constexpr uint32_t kSecondProcessor = 27;
constexpr uint32_t kPulseMap = 28;
constexpr uint32_t kMacAddress = 29;
constexpr uint32_t kUtilisation = 30;
constexpr uint32_t kProgram = 31;  // the program that wrote a file
constexpr uint32_t kMultipump = 32;
constexpr uint32_t kSecondProcessorComparison = 33;
}  // namespace Group

constexpr uint32_t GroupOf(uint32_t nativeId) { return nativeId >> 16; }
constexpr uint32_t IndexOf(uint32_t nativeId) { return nativeId & 0xFFFF; }
// The id of a group's index 0, which also names a whole block.
constexpr uint32_t GroupId(uint32_t group) { return group << 16; }

// Group and index as they are, the index cut to 16 bits. SPF::MakeNativeId
// (comm/spfnativeid.h) also refuses parameter and MMI indexes from 1024 on.
constexpr uint32_t ComposeNativeId(uint32_t group, uint32_t index) { return (group << 16) + (index & 0xFFFF); }

// The id in toGroup with the same index, for an id of fromGroup; any other
// id as it is.
constexpr uint32_t ChangeNativeIdGroup(uint32_t id, uint32_t fromGroup, uint32_t toGroup) {
    return GroupOf(id) == fromGroup ? ComposeNativeId(toGroup, IndexOf(id)) : id;
}

// The parameter whose "value_2" a group-16 id stands for.
constexpr uint32_t Value2IdToNativeId(uint32_t id) {
    return ChangeNativeIdGroup(id, Group::kParameterAlias, Group::kParameter);
}

namespace Id {
namespace detail {
constexpr uint32_t Parameter(uint32_t index) { return ComposeNativeId(Group::kParameter, index); }
}  // namespace detail
using detail::Parameter;

// Group 1: the state word, and the notifications of the documents, which
// no parameter object carries.
constexpr uint32_t kEndMarker = ComposeNativeId(Group::kState, 1);  // a read of the document's ids has ended
constexpr uint32_t kStateWord = ComposeNativeId(Group::kState, 2);  // table 88 as one word
// Reads that need no drive request, queued after a batch of reads: their
// notification marks the batch's end (error-state view, actual values
// view, time graph).
constexpr uint32_t kErrorStateBatchEnd = ComposeNativeId(Group::kState, 3);
constexpr uint32_t kActualValuesBatchEnd = ComposeNativeId(Group::kState, 4);
constexpr uint32_t kTimeGraphBatchEnd = ComposeNativeId(Group::kState, 0x13);
constexpr uint32_t kMmiDataRead = ComposeNativeId(Group::kState, 6);
constexpr uint32_t kDocumentState = ComposeNativeId(Group::kState, 7);  // right after the drive state
constexpr uint32_t kRulesChanged = ComposeNativeId(Group::kState, 8);
// The compare values were set or cleared, the data-set selection changed,
// or the second family's code parameters changed the access levels.
constexpr uint32_t kCompareValuesChanged = ComposeNativeId(Group::kState, 9);
constexpr uint32_t kCaptionsChanged = ComposeNativeId(Group::kState, 0x0A);
constexpr uint32_t kDeviceScopeStatus = ComposeNativeId(Group::kState, 0x0C);
constexpr uint32_t kDeviceScopeData = ComposeNativeId(Group::kState, 0x0D);

// Group 2, parameters.
constexpr uint32_t kFirstParameter = Parameter(0x00);  // index 0; the minimum setpoint
constexpr uint32_t kLastListedParameter = Parameter(480);  // a parameter-list read asks for 0 to 480
constexpr uint32_t kMaxFrequency = Parameter(0x01);
constexpr uint32_t kStartSource = Parameter(0x05);
constexpr uint32_t kPressureSource = Parameter(0x06);  // 0 input 1, 1 input 2, else percent values
constexpr uint32_t kSetpointSource = Parameter(0x07);
constexpr uint32_t kOperatingMode = Parameter(0x08);  // 4 multi-pump operation
constexpr uint32_t kRampUpTime = Parameter(0x09);
constexpr uint32_t kIpAddress = Parameter(0x42);
constexpr uint32_t kCurrentLimit = Parameter(0xC8);
constexpr uint32_t kReverseInput = Parameter(0x29);
constexpr uint32_t kFaultReset = Parameter(0x35);
// A change of one of these re-runs the after-load step of the vector.
inline constexpr uint32_t kKeyParameters[] = {kStartSource, kSetpointSource, kReverseInput, kFaultReset};
// Analog input 1: its type, the lower and upper input points, and the
// unit, lower and upper value of process input 1 that it feeds.
constexpr uint32_t kAnalogInput1Type = Parameter(0x19);
constexpr uint32_t kAnalogInput1Low = Parameter(0x1A);
constexpr uint32_t kAnalogInput1High = Parameter(0x1B);
// The multi-pump function of this drive (1 master, 2 second master, else
// slave), the number of pumps of the group and the options (1 or 3 a
// second master, 2 or 3 emergency mode).
constexpr uint32_t kMultipumpFunction = Parameter(0x63);
constexpr uint32_t kPumpCount = Parameter(0xD5);
constexpr uint32_t kMultipumpOptions = Parameter(0xD9);
constexpr uint32_t kProcessInput1Unit = Parameter(0x67);
constexpr uint32_t kProcessInput1Low = Parameter(0x68);
constexpr uint32_t kProcessInput1High = Parameter(0x69);
// The same for analog input 2 and process input 2.
constexpr uint32_t kAnalogInput2Type = Parameter(0x22);
constexpr uint32_t kAnalogInput2Low = Parameter(0x23);
constexpr uint32_t kAnalogInput2High = Parameter(0x24);
constexpr uint32_t kProcessInput2Unit = Parameter(0x6A);
constexpr uint32_t kProcessInput2Low = Parameter(0x6B);
constexpr uint32_t kProcessInput2High = Parameter(0x6C);
// The 20 character parameters of the device name: characters 0-9, then
// 10-19; their texts travel with their values.
constexpr uint32_t kDeviceNameCharacter0 = Parameter(0x46);
constexpr uint32_t kDeviceNameCharacter9 = Parameter(0x4F);
constexpr uint32_t kDeviceNameCharacter10 = Parameter(0x90);
constexpr uint32_t kDeviceNameCharacter19 = Parameter(0x99);
// The fieldbus mapping: eight input slots, four output slots.
constexpr uint32_t kFieldbusInput1 = Parameter(0x70);
constexpr uint32_t kFieldbusInput8 = Parameter(0x77);
constexpr uint32_t kFieldbusOutput1 = Parameter(0x86);
constexpr uint32_t kFieldbusOutput4 = Parameter(0x89);
constexpr uint32_t kDataSetSelection = Parameter(0x8A);    // not 0: data-set selection on; 1 or 2 the set
constexpr uint32_t kBluetoothName = Parameter(0xBD);       // its "usr_name" is the name
constexpr uint32_t kMotorDataExtra = Parameter(0xCA);      // motor data outside the motor filter groups
constexpr uint32_t kDeviceDefaultName = Parameter(0x101);  // "def_name" names the drive's text language
constexpr uint32_t kRatedVoltage = Parameter(0x144);
constexpr uint32_t kRatedCurrent = Parameter(0x146);
constexpr uint32_t kRatedPower = Parameter(0x147);
constexpr uint32_t kPowerFactor = Parameter(0x148);
constexpr uint32_t kRatedSpeed = Parameter(0x149);
constexpr uint32_t kRatedFrequency = Parameter(0x14A);
// The motor type selection of MP and MPM processors (kMotorType on MC/PC);
// its value also selects their capability set, and its "pwl_wr" guards
// writing the lookup table and the pulse map on every processor.
constexpr uint32_t kMotorTypeSelection = Parameter(0x16E);
constexpr uint32_t kStartCurrent = Parameter(0x16F);
// Two more motor values of the self-commissioning's basic parameters.
constexpr uint32_t kCommissioningParameterD = Parameter(0x10B);
constexpr uint32_t kCommissioningParameterE = Parameter(0x18F);
constexpr uint32_t kMotorType = Parameter(0x170);  // 1 asynchronous, 2 synchronous
constexpr uint32_t kStatorResistance = Parameter(0x173);

// Group 3, the device state block (table 66).
constexpr uint32_t kDigitalInput1 = ComposeNativeId(Group::kDeviceState, 0x01);
constexpr uint32_t kDigitalInput2 = ComposeNativeId(Group::kDeviceState, 0x02);
constexpr uint32_t kDigitalInput3 = ComposeNativeId(Group::kDeviceState, 0x03);
constexpr uint32_t kDigitalInput4 = ComposeNativeId(Group::kDeviceState, 0x04);
constexpr uint32_t kHardwareEnable = ComposeNativeId(Group::kDeviceState, 0x05);
constexpr uint32_t kDeviceStateEntry6 = ComposeNativeId(Group::kDeviceState, 0x06);  // shown when the drive has it
constexpr uint32_t kMotorThermistor = ComposeNativeId(Group::kDeviceState, 0x07);
constexpr uint32_t kExternalFault = ComposeNativeId(Group::kDeviceState, 0x08);
constexpr uint32_t kDipSwitches = ComposeNativeId(Group::kDeviceState, 0x09);
constexpr uint32_t kDigitalInput5 = ComposeNativeId(Group::kDeviceState, 0x0F);
constexpr uint32_t kKeypadSetpoint = ComposeNativeId(Group::kDeviceState, 0x21);
constexpr uint32_t kBusSetpoint = ComposeNativeId(Group::kDeviceState, 0x22);
constexpr uint32_t kPotentiometer = ComposeNativeId(Group::kDeviceState, 0x23);

// Group 4, operating data (table 85).
constexpr uint32_t kOperatingTime = ComposeNativeId(Group::kOperatingData, 1);
constexpr uint32_t kMotorRunningTime = ComposeNativeId(Group::kOperatingData, 2);
constexpr uint32_t kMotorStarts = ComposeNativeId(Group::kOperatingData, 3);
constexpr uint32_t kPeakCurrent = ComposeNativeId(Group::kOperatingData, 4);
constexpr uint32_t kPeakDcLinkVoltage = ComposeNativeId(Group::kOperatingData, 5);
constexpr uint32_t kEnergy = ComposeNativeId(Group::kOperatingData, 6);
constexpr uint32_t kMeanPower = ComposeNativeId(Group::kOperatingData, 7);  // only in the long form

// Group 5, identification (table 2).
constexpr uint32_t kHardwareVersion = ComposeNativeId(Group::kIdentification, 0x01);
constexpr uint32_t kFirmwareVersion = ComposeNativeId(Group::kIdentification, 0x02);
constexpr uint32_t kBootLoaderVersion = ComposeNativeId(Group::kIdentification, 0x03);
constexpr uint32_t kHardwareVariant = ComposeNativeId(Group::kIdentification, 0x04);
constexpr uint32_t kArticleNumber = ComposeNativeId(Group::kIdentification, 0x05);
constexpr uint32_t kSerialNumber = ComposeNativeId(Group::kIdentification, 0x06);
constexpr uint32_t kTestCode = ComposeNativeId(Group::kIdentification, 0x07);
constexpr uint32_t kProductionYear = ComposeNativeId(Group::kIdentification, 0x08);
constexpr uint32_t kProductionWeek = ComposeNativeId(Group::kIdentification, 0x09);
constexpr uint32_t kDeviceType = ComposeNativeId(Group::kIdentification, 0x0A);
constexpr uint32_t kVersionText = ComposeNativeId(Group::kIdentification, 0x0B);
constexpr uint32_t kProcessorName = ComposeNativeId(Group::kIdentification, 0x0C);  // "MC/PC", "MP", "MPM"
constexpr uint32_t kProductText = ComposeNativeId(Group::kIdentification, 0x20);

// Group 6, actual values.
constexpr uint32_t kMechanicalFrequency = ComposeNativeId(Group::kFloatValue, 0x49);  // "f_mech_filter", filtered
constexpr uint32_t kMotorVoltage = ComposeNativeId(Group::kFloatValue, 0x4A);
constexpr uint32_t kMotorCurrent = ComposeNativeId(Group::kFloatValue, 0x4B);
constexpr uint32_t kFrequencySetpoint = ComposeNativeId(Group::kFloatValue, 0x4E);
constexpr uint32_t kElectricalPower = ComposeNativeId(Group::kFloatValue, 0x61);
constexpr uint32_t kDcLinkCurrent = ComposeNativeId(Group::kFloatValue, 0x62);
constexpr uint32_t kMechanicalPower = ComposeNativeId(Group::kFloatValue, 0x64);
constexpr uint32_t kTorque = ComposeNativeId(Group::kFloatValue, 0x65);
constexpr uint32_t kRampFrequency = ComposeNativeId(Group::kFloatValue, 0x68);  // "f_soll_ramp": the output frequency
constexpr uint32_t kMainsVoltage = ComposeNativeId(Group::kFloatValue, 0x60);
constexpr uint32_t kPowerStageTemperature = ComposeNativeId(Group::kFloatValue, 0x4C);  // "igbt_temp"
constexpr uint32_t kDcLinkVoltage = ComposeNativeId(Group::kFloatValue, 0x4D);
constexpr uint32_t kInsideTemperature = ComposeNativeId(Group::kFloatValue, 0x66);  // "innentemp"
constexpr uint32_t kBrakeChopperLoad = ComposeNativeId(Group::kFloatValue, 0x6A);
constexpr uint32_t kFanSpeed = ComposeNativeId(Group::kFloatValue, 0x6B);
constexpr uint32_t kActualPressure = ComposeNativeId(Group::kFloatValue, 0x8A);    // percent
constexpr uint32_t kPressureSetpoint = ComposeNativeId(Group::kFloatValue, 0x8B);  // percent
constexpr uint32_t kMotorSpeed = ComposeNativeId(Group::kFloatValue, 0x9E);
constexpr uint32_t kCurrentPhaseU = ComposeNativeId(Group::kFloatValue, 0xA6);
constexpr uint32_t kCurrentPhaseV = ComposeNativeId(Group::kFloatValue, 0xA7);
constexpr uint32_t kCurrentPhaseW = ComposeNativeId(Group::kFloatValue, 0xA8);
constexpr uint32_t kVoltageUV = ComposeNativeId(Group::kFloatValue, 0xAA);
constexpr uint32_t kVoltageVW = ComposeNativeId(Group::kFloatValue, 0xAB);
constexpr uint32_t kVoltageWU = ComposeNativeId(Group::kFloatValue, 0xAC);
constexpr uint32_t kActualPowerFactor = ComposeNativeId(Group::kFloatValue, 0xB8);
constexpr uint32_t kEnergyCounter = ComposeNativeId(Group::kFloatValue, 0xC6);
// The analog inputs as the actual-values view shows them, scaled from the
// raw value that the drive sends.
constexpr uint32_t kAnalogInput1Signal = ComposeNativeId(Group::kFloatValue, 0x90);
constexpr uint32_t kAnalogInput2Signal = ComposeNativeId(Group::kFloatValue, 0x91);

// Group 7, internal actual values.
constexpr uint32_t kDriveState = ComposeNativeId(Group::kWordValue, 0x58);  // SPF::ActualStates
constexpr uint32_t kErrorWord1 = ComposeNativeId(Group::kWordValue, 0x75);
constexpr uint32_t kStateWord2 = ComposeNativeId(Group::kWordValue, 0x76);
constexpr uint32_t kErrorWord2 = ComposeNativeId(Group::kWordValue, 0x77);
constexpr uint32_t kStateWord1 = ComposeNativeId(Group::kWordValue, 0x8D);
constexpr uint32_t kControlWord = ComposeNativeId(Group::kWordValue, 0x98);
constexpr uint32_t kInputWord = ComposeNativeId(Group::kWordValue, 0xA5);
constexpr uint32_t kOutputWord = ComposeNativeId(Group::kWordValue, 0xA9);
// Counters of the second processor that MPM firmware before 1.30 lacks.
constexpr uint32_t kPowerOnCount = ComposeNativeId(Group::kWordValue, 0xB0);
constexpr uint32_t kMainsFailures = ComposeNativeId(Group::kWordValue, 0xB1);
constexpr uint32_t kOvercurrentTrips = ComposeNativeId(Group::kWordValue, 0xB2);
constexpr uint32_t kStatusWord = ComposeNativeId(Group::kWordValue, 0xB9);
constexpr uint32_t kFieldbusModule = ComposeNativeId(Group::kWordValue, 0xC1);  // also marks the feature flags
constexpr uint32_t kActiveDataSet = ComposeNativeId(Group::kWordValue, 0xC2);   // the data set the drive reports

// Group 8, the flags block: relays, digital and virtual outputs.
constexpr uint32_t kRelay1 = ComposeNativeId(Group::kFlags, 1);
constexpr uint32_t kRelay2 = ComposeNativeId(Group::kFlags, 2);
constexpr uint32_t kDigitalOutput1 = ComposeNativeId(Group::kFlags, 3);
constexpr uint32_t kDigitalOutput2 = ComposeNativeId(Group::kFlags, 4);
constexpr uint32_t kVirtualOutput1 = ComposeNativeId(Group::kFlags, 5);
constexpr uint32_t kVirtualOutput2 = ComposeNativeId(Group::kFlags, 6);

// Group 9, the analog inputs block (table 115).
constexpr uint32_t kAnalogInput1 = ComposeNativeId(Group::kAnalogInputs, 1);
constexpr uint32_t kAnalogInput2 = ComposeNativeId(Group::kAnalogInputs, 2);
constexpr uint32_t kPotentiometerInput = ComposeNativeId(Group::kAnalogInputs, 3);
constexpr uint32_t kMotorTemperatureSensor = ComposeNativeId(Group::kAnalogInputs, 4);  // only in the long form
constexpr uint32_t kProcessInput1 = ComposeNativeId(Group::kAnalogInputs, 5);
constexpr uint32_t kProcessInput2 = ComposeNativeId(Group::kAnalogInputs, 6);

// Group 10, the mains voltages (table 84).
constexpr uint32_t kMainsVoltageL1L2 = ComposeNativeId(Group::kMainsVoltage, 1);
constexpr uint32_t kMainsVoltageL2L3 = ComposeNativeId(Group::kMainsVoltage, 2);
constexpr uint32_t kMainsVoltageL3L1 = ComposeNativeId(Group::kMainsVoltage, 3);

// Group 11: the 20 error-history entries, newest first.
constexpr uint32_t kErrorHistoryEntries = 20;
constexpr uint32_t kErrorHistoryFirst = GroupId(Group::kErrorHistory);
constexpr uint32_t kErrorHistoryLast = kErrorHistoryFirst + kErrorHistoryEntries - 1;

// Group 12, the versions block (table 89).
constexpr uint32_t kApplicationFirmware = ComposeNativeId(Group::kVersions, 1);
constexpr uint32_t kPowerStageFirmware = ComposeNativeId(Group::kVersions, 2);
constexpr uint32_t kCommunicationFirmware = ComposeNativeId(Group::kVersions, 3);

// Group 13, the virtual control parameters: the stimulation of the I/O
// (each present when its I/O value is) and the manual control.
constexpr uint32_t kStimulationReply = GroupId(Group::kControl);  // answers every stimulation at once
constexpr uint32_t kSetAnalogInput1 = ComposeNativeId(Group::kControl, 0x01);
constexpr uint32_t kSetAnalogInput2 = ComposeNativeId(Group::kControl, 0x02);
constexpr uint32_t kSetDigitalInput1 = ComposeNativeId(Group::kControl, 0x0B);
constexpr uint32_t kSetDigitalInput2 = ComposeNativeId(Group::kControl, 0x0C);
constexpr uint32_t kSetDigitalInput3 = ComposeNativeId(Group::kControl, 0x0D);
constexpr uint32_t kSetDigitalInput4 = ComposeNativeId(Group::kControl, 0x0E);
constexpr uint32_t kSetAnalogOutput1 = ComposeNativeId(Group::kControl, 0x15);
constexpr uint32_t kSetDigitalOutput1 = ComposeNativeId(Group::kControl, 0x1F);
constexpr uint32_t kSetDigitalOutput2 = ComposeNativeId(Group::kControl, 0x20);
constexpr uint32_t kSetRelay1 = ComposeNativeId(Group::kControl, 0x29);
constexpr uint32_t kSetRelay2 = ComposeNativeId(Group::kControl, 0x2A);
constexpr uint32_t kSetpoint = ComposeNativeId(Group::kControl, 0x5B);
constexpr uint32_t kResetManualControl = ComposeNativeId(Group::kControl, 0x5C);
constexpr uint32_t kSecondSetpoint = ComposeNativeId(Group::kControl, 0x5D);  // drives with 14 or more setpoint sources
constexpr uint32_t kRemoteOnOff = ComposeNativeId(Group::kControl, 0x5E);
// The stimulations, in the order of the stimulation table.
inline constexpr uint32_t kStimulations[] = {
    kSetAnalogInput1,  kSetAnalogInput2,   kSetDigitalInput1,  kSetDigitalInput2, kSetDigitalInput3, kSetDigitalInput4,
    kSetAnalogOutput1, kSetDigitalOutput1, kSetDigitalOutput2, kSetRelay1,        kSetRelay2};

// Group 14: the MMI record that the drive keeps untranslated.
constexpr uint32_t kUntranslatedMmi = ComposeNativeId(Group::kMmi, 0x29);

// Group 15: the file stamp ("pwl_user": the access level of the saver).
constexpr uint32_t kFileStamp = ComposeNativeId(Group::kDocument, 1);

// Group 17: the device-name text built from its character parameters.
constexpr uint32_t kDeviceNameText = ComposeNativeId(Group::kDeviceText, 0x401);
// Group 17 also holds the values of the customer amortisation extension's
// parameter file.
constexpr uint32_t kAmortisationHoursPerYear = ComposeNativeId(Group::kDeviceText, 0x01);
constexpr uint32_t kAmortisationElectricityPrice = ComposeNativeId(Group::kDeviceText, 0x02);
constexpr uint32_t kAmortisationMotorPower = ComposeNativeId(Group::kDeviceText, 0x03);
constexpr uint32_t kAmortisationEnergySaved = ComposeNativeId(Group::kDeviceText, 0x04);
constexpr uint32_t kAmortisationInvestment = ComposeNativeId(Group::kDeviceText, 0x06);
constexpr uint32_t kAmortisationSavingsPerYear = ComposeNativeId(Group::kDeviceText, 0x07);
constexpr uint32_t kAmortisationTime = ComposeNativeId(Group::kDeviceText, 0x34);
// Group 18: the curves 0, 1 and 2 of the formulas.
constexpr uint32_t kFirstCurve = GroupId(Group::kCurve);
constexpr uint32_t kCurveCount = 3;

// Group 19, the error counters: entry i counts the errors of number i.
constexpr uint32_t kHistogram = GroupId(Group::kHistogram);  // reads the block
constexpr uint32_t kHistogramFirstEntry = ComposeNativeId(Group::kHistogram, 1);
constexpr uint32_t kHistogramEntries = 63;
// Table 209: 2 or 3 while the self-commissioning waits for the user.
constexpr uint32_t kCommissioningConfirmation = ComposeNativeId(Group::kByteValue, 0xD1);
// Group 21 (table 188): the two safe torque off inputs of board type 3.
constexpr uint32_t kBoardFlags = GroupId(Group::kBoardFlags);
constexpr uint32_t kSafeTorqueOff1 = ComposeNativeId(Group::kBoardFlags, 0x11);
constexpr uint32_t kSafeTorqueOff2 = ComposeNativeId(Group::kBoardFlags, 0x12);
constexpr uint32_t kHostName = ComposeNativeId(Group::kHostName, 1);

// Group 24, the lookup-table header.
constexpr uint32_t kLutHeader = GroupId(Group::kLutHeader);
constexpr uint32_t kLutTableNumber = ComposeNativeId(Group::kLutHeader, 1);  // stands for the whole table
constexpr uint32_t kLutUniversalCount = ComposeNativeId(Group::kLutHeader, 2);
constexpr uint32_t kLutTeravonCount = ComposeNativeId(Group::kLutHeader, 3);
constexpr uint32_t kLutTableVersion = ComposeNativeId(Group::kLutHeader, 4);
constexpr uint32_t kLutFlags = ComposeNativeId(Group::kLutHeader, 5);  // bit 2 set in a table file
constexpr uint32_t kLutTableName = ComposeNativeId(Group::kLutHeader, 6);

// Group 25, the lookup-table blocks, each read by the index of its first
// entry: eight rows of eight values at indexes 0, 10, ... 70, the two
// coefficients, the UNIVERSAL block and the TERAVON block.
constexpr uint32_t kLutRows = GroupId(Group::kLutPart);
constexpr uint32_t kLutRowCount = 8;
constexpr uint32_t kLutRowStep = 10;
constexpr uint32_t kLutCoefficient1 = ComposeNativeId(Group::kLutPart, 81);
constexpr uint32_t kLutCoefficient2 = ComposeNativeId(Group::kLutPart, 82);
constexpr uint32_t kLutUniversal = ComposeNativeId(Group::kLutPart, 100);
constexpr uint32_t kLutTeravon = ComposeNativeId(Group::kLutPart, 400);

// Group 26: the first signal of the device-internal oscilloscope.
constexpr uint32_t kFirstScopeSignal = GroupId(Group::kScopeSignal);

// Group 27, the second processor's results of the self-commissioning
// (table 40): the score 1-5 (0 none), which reads the table, then the
// saliency ratio and the harmonics as fractions.
constexpr uint32_t kCommissioningScore = ComposeNativeId(Group::kSecondProcessor, 1);
constexpr uint32_t kSaliencyRatio = ComposeNativeId(Group::kSecondProcessor, 2);
constexpr uint32_t kHarmonics = ComposeNativeId(Group::kSecondProcessor, 3);

// Group 28, the pulse map.
constexpr uint32_t kPulseMap = GroupId(Group::kPulseMap);
constexpr uint32_t kPulseMapTable = ComposeNativeId(Group::kPulseMap, 1);  // stands for the whole map

constexpr uint32_t kMacAddress = ComposeNativeId(Group::kMacAddress, 1);

// Group 30, the device utilisation: each block is read by its index.
constexpr uint32_t kUtilisationTemperatures = ComposeNativeId(Group::kUtilisation, 10);
constexpr uint32_t kUtilisationLoad1 = ComposeNativeId(Group::kUtilisation, 30);
constexpr uint32_t kUtilisationLoad2 = ComposeNativeId(Group::kUtilisation, 50);
// Operating time in the four classes of the internal and of the IGBT
// temperature.
constexpr uint32_t kInternalTemperatureClass1 = ComposeNativeId(Group::kUtilisation, 11);
constexpr uint32_t kInternalTemperatureClass2 = ComposeNativeId(Group::kUtilisation, 12);
constexpr uint32_t kInternalTemperatureClass3 = ComposeNativeId(Group::kUtilisation, 13);
constexpr uint32_t kInternalTemperatureClass4 = ComposeNativeId(Group::kUtilisation, 14);
constexpr uint32_t kIgbtTemperatureClass1 = ComposeNativeId(Group::kUtilisation, 15);
constexpr uint32_t kIgbtTemperatureClass2 = ComposeNativeId(Group::kUtilisation, 16);
constexpr uint32_t kIgbtTemperatureClass3 = ComposeNativeId(Group::kUtilisation, 17);
constexpr uint32_t kIgbtTemperatureClass4 = ComposeNativeId(Group::kUtilisation, 18);
constexpr uint32_t kRecordedTime = ComposeNativeId(Group::kUtilisation, 19);
constexpr uint32_t kHighestInternalTemperature = ComposeNativeId(Group::kUtilisation, 20);
constexpr uint32_t kHighestIgbtTemperature = ComposeNativeId(Group::kUtilisation, 21);

// Group 32, the multi-pump record of the group, read as one block; per
// pump i (0-5) the id + i, the active master only for pumps 0 and 1.
constexpr uint32_t kMultipumpRecord = GroupId(Group::kMultipump);
constexpr uint32_t kPumpOperatingTime = ComposeNativeId(Group::kMultipump, 0x01);
constexpr uint32_t kPumpState = ComposeNativeId(Group::kMultipump, 0x0B);
constexpr uint32_t kPumpActiveMaster = ComposeNativeId(Group::kMultipump, 0x29);
constexpr uint32_t kPumpFault = ComposeNativeId(Group::kMultipump, 0x33);
constexpr uint32_t kPumpErrorWord1 = ComposeNativeId(Group::kMultipump, 0x3D);
constexpr uint32_t kPumpErrorWord2 = ComposeNativeId(Group::kMultipump, 0x47);
constexpr uint32_t kPumpSpeed = ComposeNativeId(Group::kMultipump, 0x51);
// Group 33: the record of the parameters the self-commissioning identified.
constexpr uint32_t kIdentifiedParameters = GroupId(Group::kSecondProcessorComparison);
// Group 31: the version text of the program that wrote a file.
constexpr uint32_t kProgramVersion = ComposeNativeId(Group::kProgram, 1);

}  // namespace Id

}  // namespace SPF
