#pragma once

// The parameter vector of every main-family document: where the drive's
// SPF records meet the parameter objects. Parameter records (table 9) and
// MMI records (table 90) become objects and go back byte for byte; the
// display properties (label, filter group, identifier, help text) and the
// group-name table are derived from them; the other device records (device
// state, operating data, identification, flags, analog inputs, versions,
// error history, lookup table, pulse map, utilisation and more) become
// actual-value objects. Texts of the drive are ISO 8859-1 and are converted
// where the record bytes are read or written.
//
// Every record operation takes the bytes it was given with their count and
// checks that they cover the operation's layout before it reads a field: a
// shorter record changes nothing and answers SPF::ErrShortAnswer. GUI
// thread only.

#include "comm/recordlayouts.h"
#include "comm/spfdatatypes.h"
#include "documents/inverterparameterobjectvector.h"

#include <array>
#include <cstdint>
#include <span>

namespace SPF {
struct ParameterRecord;
struct MmiRecord;
}  // namespace SPF

class KestroParameterObjectVector : public InverterParameterObjectVector {
public:
    using RecordBytes = std::span<const uint8_t>;
    // The blocks of the I/O test (tables 154 and 155).
    using Stimulation24 = std::array<uint8_t, SPF::InputStimulationLayout::kSize>;
    using Stimulation12 = std::array<uint8_t, SPF::OutputStimulationLayout::kSize>;

    KestroParameterObjectVector() = default;

    std::unique_ptr<InverterParameterObjectVector> CreateEmpty() const override;
    void TakeObjects(mvx::ParameterObjectVector& source, const mvx::IdList* ids) override;
    void AfterLoad(mvx::ParameterObjectObserver* observer) override;
    void UpdateDerivedProperties(uint32_t id) override;
    bool AddFromTemplate(uint32_t group, uint32_t index, bool markModified) override;
    // "E541 Missing language data for ..." for every visible object whose
    // template has no label.
    void CheckLanguageData(wxArrayString& errors) override;
    void UpdateValueTables() override;
    bool IsKestroFamily() const override { return true; }

    // Parameters and MMI data.
    bool SetFromParameterRecord(const SPF::ParameterRecord& record, mvx::ParameterObjectObserver* observer);
    bool SetFromMMIRecord(const SPF::MmiRecord& record, mvx::ParameterObjectObserver* observer);
    // False for an id of another group, and for a text the drive cannot
    // hold (a character outside ISO 8859-1), which would reach it empty:
    // nothing is to be written then.
    bool MakeSPFParameter(uint32_t id, SPF::ParameterRecord& record) const;
    bool MakeSPFMMIData(uint32_t id, SPF::MmiRecord& record) const;
    bool AddParameterFromTemplate(uint32_t index, bool markModified);
    bool AddMMIFromTemplate(uint32_t index, bool markModified);

    wxString GetEtherCATDataTypeText(uint32_t id, const wxString& def) const;
    void MakeIOStimulation(uint32_t& outputWord, Stimulation24& block24, Stimulation12& block12) const;
    // The value an analog input of the I/O test is sent as: input type 2
    // (current, +-20) or any other (voltage, +-10) mapped onto 5 to 0.
    static float AnalogStimulationValue(int32_t inputType, float value);
    // "infotext" of every input: the key parameters that use it.
    void UpdateIoInfoTexts(mvx::ParameterObjectObserver* observer);

    // The other device records, by the group of the id that was read.
    // `processor` is the identification's processor name ("MC/PC", "MP",
    // "MPM"), `format` the reply's format number (1 for the short form).
    SPF::ErrorCode SetDeviceStateRecord(RecordBytes record, int32_t firmwareVersion, const wxString& processor,
                                        uint32_t boardType, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetOperatingDataRecord(RecordBytes record, uint16_t format, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetIdentificationRecord(RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetFlagsRecord(RecordBytes record, int32_t firmwareVersion, const wxString& processor,
                                  uint32_t boardType, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetAnalogInputRecord(RecordBytes record, uint16_t format, uint32_t boardType,
                                        mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetGroup10Record(RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetVersionRecord(RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetHistogramRecord(RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetExtraIoRecord(RecordBytes record, uint32_t boardType, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetLookupTableHeader(RecordBytes record, mvx::ParameterObjectObserver* observer);
    // These answer SPF::ErrNotSupported for an id of another group (and
    // the lookup table for an index it has no block for), changing nothing.
    SPF::ErrorCode SetErrorHistoryRecord(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetLookupTableBlock(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetSecondProcessorRecord(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetPulseMap(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetUtilisationRecord(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetGroup32Record(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);
    SPF::ErrorCode SetSecondProcessorCompare(uint32_t id, RecordBytes record, mvx::ParameterObjectObserver* observer);

    // Single values with the time they arrived ("timestamp", ms since 1970).
    void SetDoubleValueStamped(uint32_t id, double value, mvx::ParameterObjectObserver* observer);
    void SetUIntValueStamped(uint32_t id, uint32_t value, mvx::ParameterObjectObserver* observer);
    // A raw analog input scaled by its "phys slop"; for the two raw inputs
    // also their process input. True only when a process input was set.
    bool SetScaledActualValue(double value, uint32_t id, mvx::ParameterObjectObserver* observer);
};
