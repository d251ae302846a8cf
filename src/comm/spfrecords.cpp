/*
 * Turns fixed-layout record bytes into texts, validity codes and capability bits. The text getters
 * share TextOf, which cuts a field out by the offset and size its layout gives. ValidateMmiRecord
 * joins the empty mark that InvalidateRecord writes with the index ranges of CheckMmiIndex.
 */
#include "comm/spfrecords.h"

#include "comm/spfdatatypes.h"
#include "comm/spfnativeid.h"

namespace SPF {

namespace {
wxString TextOf(const uint8_t* bytes, Field field) { return BytesToText(bytes + field.offset, field.size); }
}  // namespace

wxString RecordBase::GetName() const { return TextOf(bytes, ParameterRecordLayout::kName); }
wxString RecordBase::GetText2() const { return TextOf(bytes, ParameterRecordLayout::kText2); }
wxString RecordBase::GetUnit() const { return TextOf(bytes, ParameterRecordLayout::kUnit); }

uint32_t MmiRecord::GetNativeId() const { return MakeNativeId(Group::kMmi, GetIndex()); }

void InvalidateRecord(RecordBase& record) {
    record.Clear();
    record.bytes[0] = 0xFF;
    record.bytes[1] = 0xFF;
}

// Both bytes must be 0xFF, so a record cleared to zeros counts as valid.
bool IsRecordValid(const RecordBase& record) { return !(record.bytes[0] == 0xFF && record.bytes[1] == 0xFF); }

int32_t CheckMmiIndex(uint16_t index) {
    if (index == 31 || index == 32)
        return ErrMmiReservedIndex;
    return index < 1024 ? 0 : ErrMmiRecordEmpty;
}

int32_t ValidateMmiRecord(const MmiRecord& record) {
    // A record marked empty still yields an index from its 0xFFFF word, so the mark is tested
    // first.
    if (!IsRecordValid(record))
        return ErrMmiRecordEmpty;
    return CheckMmiIndex(record.GetIndex());
}

void CopyText2(const RecordBase& record, char* destination) {
    if (!destination)
        return;
    constexpr Field kText = ParameterRecordLayout::kText2;
    std::memcpy(destination, record.bytes + kText.offset, kText.size);
    destination[kText.size] = 0;
}

wxString GetLutName(const LutHeader& header) { return TextOf(header.bytes, LutHeaderLayout::kTableName); }

void CapabilitySet::SetAll() {
    Clear();
    for (size_t i = 0; i < kBits; ++i)
        Set(i);
}

void CapabilitySet::FromBytes(const uint8_t* bytes, size_t count) {
    Clear();
    for (size_t i = 0; i < kBits; ++i) {
        size_t byte = i / 8;
        // Bit 10, for example, is bit 2 of byte 1. A null pointer or a byte at or past count
        // leaves the bit at 0.
        if (bytes && byte < count && byte < kBytes && (bytes[byte] >> (i % 8)) & 1)
            Set(i);
    }
}

}  // namespace SPF
