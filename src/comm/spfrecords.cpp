#include "comm/spfrecords.h"

#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"

namespace SPF {

wxString RecordBase::GetName() const { return BytesToText(bytes + 4, 16); }
wxString RecordBase::GetText2() const { return BytesToText(bytes + 20, 16); }
wxString RecordBase::GetUnit() const { return BytesToText(bytes + 36, 8); }

uint32_t MmiRecord::GetNativeId() const { return MakeNativeId(Group::kMmi, GetIndex()); }

void InvalidateRecord(RecordBase& record) {
    record.Clear();
    record.bytes[0] = 0xFF;
    record.bytes[1] = 0xFF;
}

bool IsRecordValid(const RecordBase& record) { return !(record.bytes[0] == 0xFF && record.bytes[1] == 0xFF); }

int32_t CheckMmiIndex(uint16_t index) {
    if (index == 31 || index == 32)
        return ErrMmiReservedIndex;
    return index < 1024 ? 0 : ErrMmiRecordEmpty;
}

int32_t ValidateMmiRecord(const MmiRecord& record) {
    if (!IsRecordValid(record))
        return ErrMmiRecordEmpty;
    return CheckMmiIndex(record.GetIndex());
}

void CopyText2(const RecordBase& record, char* destination) {
    if (!destination)
        return;
    std::memcpy(destination, record.bytes + 20, 16);
    destination[16] = 0;
}

wxString GetLutName(const LutHeader& header) { return BytesToText(header.bytes + 16, 16); }

void CapabilitySet::SetAll() {
    Clear();
    for (size_t i = 0; i < kBits; ++i)
        Set(i);
}

void CapabilitySet::FromBytes(const uint8_t* bytes, size_t count) {
    Clear();
    for (size_t i = 0; i < kBits; ++i) {
        size_t byte = i / 8;
        if (bytes && byte < count && byte < kBytes && (bytes[byte] >> (i % 8)) & 1)
            Set(i);
    }
}

}  // namespace SPF
