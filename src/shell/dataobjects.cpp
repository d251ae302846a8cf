/*
 * Carries a grid column, a parameter id or a value with its unit through drag and drop as
 * fixed-size binary payloads. GetDataHere writes the payload and SetData reads it back. Beside
 * that, the constructors that take data note the source, id or unit in variables shared by the
 * whole process, so code in the same program can ask what is being dragged before any data is
 * delivered; the destructors reset them.
 */
#include "shell/dataobjects.h"

#include "platform/textencoding.h"

#include <cstring>
#include <limits>

namespace {

// For both numbers 0 means that nothing is being dragged, so 0 is no usable source or parameter
// id.
int32_t g_draggedColumnSource = 0;
uint32_t g_draggedId = 0;
// A marker instead of an empty text, so that a dragged value without a unit can be told from no
// drag at all.
const wchar_t* const kNoUnit = L"#noUnit#";
wxString& DraggedUnit() {
    static wxString unit = kNoUnit;
    return unit;
}

}  // namespace

DataObjectColumn::DataObjectColumn() : wxDataObjectSimple(wxDataFormat(L"application/vnd.mv-wxgrid-column")) {}

DataObjectColumn::DataObjectColumn(int32_t column, int32_t sourceId)
    : wxDataObjectSimple(wxDataFormat(L"application/vnd.mv-wxgrid-column")), m_column(column), m_sourceId(sourceId) {
    g_draggedColumnSource = sourceId;
}

DataObjectColumn::~DataObjectColumn() { g_draggedColumnSource = 0; }

int32_t DataObjectColumn::GetDraggedSourceId() { return g_draggedColumnSource; }

size_t DataObjectColumn::GetDataSize() const { return sizeof(int32_t); }

bool DataObjectColumn::GetDataHere(void* buffer) const {
    if (!buffer)
        return false;
    // Only the column travels in the payload; the source id is available through
    // GetDraggedSourceId() within this process alone.
    std::memcpy(buffer, &m_column, sizeof m_column);
    return true;
}

bool DataObjectColumn::SetData(size_t length, const void* buffer) {
    // A longer buffer is accepted and its rest ignored; a shorter one is refused with the old
    // column kept.
    if (!buffer || length < sizeof m_column)
        return false;
    std::memcpy(&m_column, buffer, sizeof m_column);
    return true;
}

DataObjectSPFNativeID::DataObjectSPFNativeID(uint32_t id)
    : wxDataObjectSimple(wxDataFormat(L"application/vnd.spf-nativeid")), m_id(id) {
    g_draggedId = id;
}

DataObjectSPFNativeID::~DataObjectSPFNativeID() { g_draggedId = 0; }

uint32_t DataObjectSPFNativeID::GetDraggedId() { return g_draggedId; }

size_t DataObjectSPFNativeID::GetDataSize() const { return sizeof(uint32_t); }

bool DataObjectSPFNativeID::GetDataHere(void* buffer) const {
    if (!buffer)
        return false;
    std::memcpy(buffer, &m_id, sizeof m_id);
    return true;
}

bool DataObjectSPFNativeID::SetData(size_t length, const void* buffer) {
    if (!buffer || length < sizeof m_id)
        return false;
    std::memcpy(&m_id, buffer, sizeof m_id);
    return true;
}

// Until SetData delivers something, the value is NaN and the unit is the marker text.
DataObjectValue::DataObjectValue()
    : wxDataObjectSimple(wxDataFormat(L"application/vnd.mv-double-value")),
      m_value(std::numeric_limits<double>::quiet_NaN()) {
    SetUnit(kNoUnit);
}

DataObjectValue::DataObjectValue(const wxString& unit, double value)
    : wxDataObjectSimple(wxDataFormat(L"application/vnd.mv-double-value")), m_value(value) {
    SetUnit(unit);
}

DataObjectValue::~DataObjectValue() { SetUnit(kNoUnit); }

void DataObjectValue::SetUnit(const wxString& unit) {
    const std::string bytes = textenc::ToUtf16LE(unit, false);
    size_t units = bytes.size() / 2;
    // At least one unit is kept free for the closing zero. If the last unit kept is the first half
    // of a surrogate pair, it is dropped as well.
    if (units > kUnitUnits - 1) {
        units = kUnitUnits - 1;
        // A character outside the basic plane is never cut in half.
        const auto last = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * units - 2]) |
                                                static_cast<unsigned char>(bytes[2 * units - 1]) << 8);
        if (last >= 0xD800 && last < 0xDC00)
            --units;
    }
    // Clearing the whole array ends the text and keeps remains of a longer earlier unit out of the
    // payload.
    m_unit.fill(0);
    for (size_t i = 0; i < units; ++i)
        m_unit[i] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    if (&unit != &DraggedUnit())
        DraggedUnit() = unit;
}

wxString DataObjectValue::GetUnit() const {
    size_t units = 0;
    // The bound comes first, so an array without a zero is not read past its end.
    while (units < kUnitUnits && m_unit[units] != 0)
        ++units;
    std::string bytes(2 * units, '\0');
    for (size_t i = 0; i < units; ++i) {
        // Low byte first, the reverse of SetUnit: a degree sign, 0x00B0, becomes the bytes B0 00.
        bytes[2 * i] = static_cast<char>(m_unit[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(m_unit[i] >> 8);
    }
    return textenc::FromUtf16LE(bytes);
}

wxString DataObjectValue::GetDraggedUnit() { return DraggedUnit(); }

bool DataObjectValue::HasDraggedUnit() { return DraggedUnit() != kNoUnit; }

size_t DataObjectValue::GetDataSize() const { return kPayloadSize; }

bool DataObjectValue::GetDataHere(void* buffer) const {
    if (!buffer)
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    std::memcpy(out, &m_value, sizeof m_value);
    for (size_t i = 0; i < kUnitUnits; ++i) {
        // The unit follows the 8 bytes of the double, two bytes per unit: unit 3 lies at bytes 14
        // and 15. The buffer must hold GetDataSize() bytes, as its size cannot be checked here.
        out[8 + 2 * i] = static_cast<unsigned char>(m_unit[i] & 0xFF);
        out[8 + 2 * i + 1] = static_cast<unsigned char>(m_unit[i] >> 8);
    }
    return true;
}

bool DataObjectValue::SetData(size_t length, const void* buffer) {
    // Checked before anything is changed, so a payload that is too short leaves value and unit as
    // they were. Received data does not touch the dragged unit.
    if (!buffer || length < kPayloadSize)
        return false;
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::memcpy(&m_value, in, sizeof m_value);
    for (size_t i = 0; i < kUnitUnits; ++i)
        m_unit[i] = static_cast<uint16_t>(in[8 + 2 * i] | in[8 + 2 * i + 1] << 8);
    // Readers stop at the first zero; a sender that filled every unit
    // still gives a terminated text.
    m_unit[kUnitUnits - 1] = 0;
    return true;
}
