#pragma once
// The parameter vector of one second-family document: it turns the records
// the drive-support library delivers into displayed values (decimals, the
// speed units Hz or min-1, limits, the packed and split values of either
// variant) and a displayed value back into the 16 bits a write sends.
// GUI thread only.
#include "comm/pendaronativeid.h"
#include "documents/inverterparameterobjectvector.h"

#include <cstdint>
#include <vector>

struct PendaroValueRecord;

namespace Pendaro {
// The six words of a single parameter or actual value read: value,
// maximum, minimum, decimals, spare, unit code.
struct ParameterRecord {
    int32_t d[6] = {};
};
ParameterRecord ToParameterRecord(const PendaroValueRecord& record);
// The unit code that makes a variant-B parameter an integer.
constexpr int32_t kIntegerUnitCode = 109;
// The parameters 30, 32, 36, 40 and 60 of variant A hold several fields.
struct PackedField {
    uint32_t fieldId;
    uint32_t mask;
    uint32_t shift;
};
// The fields of a packed parameter; empty for any other id.
std::vector<PackedField> PackedFieldsOf(uint32_t packedId);
}  // namespace Pendaro

class PendaroParameterObjectVector : public InverterParameterObjectVector {
public:
    PendaroParameterObjectVector() = default;

    void AfterLoad(mvx::ParameterObjectObserver* observer) override;
    void UpdateDerivedProperties(uint32_t id) override;
    bool AddFromTemplate(uint32_t group, uint32_t index, bool markModified) override;
    void CheckLanguageData(wxArrayString& errors) override;
    void UpdateValueTables() override;
    bool IsPendaroFamily() const override { return true; }
    bool IsPendaroVariantA() const override { return !m_variantB; }
    bool IsPendaroVariantB() const override { return m_variantB; }
    std::unique_ptr<InverterParameterObjectVector> CreateEmpty() const override;

    void SetVariantB(bool variantB) { m_variantB = variantB; }

    // The block reads of drive information, status and variables.
    bool ApplyDriveInfo(const uint8_t* data, mvx::ParameterObjectObserver* observer);
    bool ApplyDriveStatus(const uint8_t* data, mvx::ParameterObjectObserver* observer);
    bool ApplyDriveVariables(const uint8_t* data, mvx::ParameterObjectObserver* observer);
    // A single parameter or actual value: the special conversion of the
    // variant, else the generic one.
    bool ApplyParameterRecord(uint32_t id, Pendaro::ParameterRecord record, mvx::ParameterObjectObserver* observer);
    void ApplyGenericRecord(uint32_t id, const Pendaro::ParameterRecord& record,
                            mvx::ParameterObjectObserver* observer);
    // Special conversions; false when the id has none.
    bool ApplySpecialRecordA(uint32_t id, const Pendaro::ParameterRecord& record,
                             mvx::ParameterObjectObserver* observer);
    bool ApplySpecialRecordB(uint32_t id, const Pendaro::ParameterRecord& record,
                             mvx::ParameterObjectObserver* observer);
    static Pendaro::ParameterRecord ExtractField(const Pendaro::ParameterRecord& record, uint32_t mask,
                                                 uint32_t shift);
    static uint32_t InsertField(uint32_t fieldValue, uint32_t mask, uint32_t shift);

    // The drive's parameter list: a non-zero entry marks a restricted
    // parameter.
    bool ApplyParameterList(const std::vector<int32_t>& list, mvx::ParameterObjectObserver* observer);
    void SetParameterAccess(uint32_t id, mvx::ParameterObjectObserver* observer, bool restricted);

    bool IsSpeedParameter(uint32_t id) const;
    double GetBaseSpeedFactor() const;
    // Display units per drive unit of a speed parameter; the base factor
    // (display in Hz) while the motor's pole pairs cannot be had.
    double GetSpeedFactor() const;
    void RescaleSpeedParameter(uint32_t id, mvx::ParameterObjectObserver* observer);
    void RescaleAllSpeedParameters(mvx::ParameterObjectObserver* observer);
    void ApplyFrequencyLimits(mvx::ParameterObjectObserver* observer);

    // The 16 bits a write of the group-2 parameter sends. False (and 0) for
    // another group and for a value that 16 bits cannot carry (below
    // -32768 or above 65535); a negative value is sent as its 16-bit two's
    // complement.
    bool GetDriveValue(uint32_t id, uint16_t& out) const;

private:
    void SetTimeText(uint32_t id, int32_t hours, int32_t secondsInHour, uint64_t now,
                     mvx::ParameterObjectObserver* observer);
    void SetFourInstances(uint32_t id, const Pendaro::ParameterRecord& record, uint64_t now,
                          mvx::ParameterObjectObserver* observer);
    void SetErrorHistory(const Pendaro::ParameterRecord& record, mvx::ParameterObjectObserver* observer);
    bool SetErrorTime(uint32_t id, const Pendaro::ParameterRecord& record, mvx::ParameterObjectObserver* observer);
    void SetSerialText(uint32_t id, const Pendaro::ParameterRecord& record, mvx::ParameterObjectObserver* observer);
    void Stamp(uint32_t id, uint64_t now);
    const std::vector<uint32_t>& SpeedIds() const;

    bool m_variantB = false;
};

// Milliseconds since 1970-01-01 UTC.
uint64_t PendaroNowMs();
