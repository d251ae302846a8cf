#pragma once

// The program's own drag-and-drop payloads: a grid column, a native
// parameter id and a number with its unit. Each also publishes what is
// being dragged process-wide while it exists, so that a drop target can
// judge a drag while it is over it, before any data moves.

#include <wx/dataobj.h>
#include <wx/string.h>

#include <array>
#include <cstdint>

// "application/vnd.mv-wxgrid-column": the column index, signed 32 bits.
class DataObjectColumn : public wxDataObjectSimple {
public:
    DataObjectColumn();
    // The sending side: publishes the source identifier.
    DataObjectColumn(int32_t column, int32_t sourceId);
    ~DataObjectColumn() override;

    int32_t GetColumn() const { return m_column; }
    int32_t GetSourceId() const { return m_sourceId; }
    static int32_t GetDraggedSourceId();
    // The same value under the name the parameter grid knows it by: the
    // native handle of the window whose column is being dragged.
    static int32_t GetDragSourceWindow() { return GetDraggedSourceId(); }

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

private:
    int32_t m_column = 0;
    int32_t m_sourceId = 0;
};

// "application/vnd.spf-nativeid": the native id, unsigned 32 bits.
class DataObjectSPFNativeID : public wxDataObjectSimple {
public:
    // Publishes the id; a drop target's empty one (0) clears it.
    explicit DataObjectSPFNativeID(uint32_t id = 0);
    ~DataObjectSPFNativeID() override;

    uint32_t GetId() const { return m_id; }
    static uint32_t GetDraggedId();

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

private:
    uint32_t m_id = 0;
};

// "application/vnd.mv-double-value": the number (8 bytes) and the unit in
// 100 UTF-16 units, zero-terminated, so at most 99 characters travel.
class DataObjectValue : public wxDataObjectSimple {
public:
    static constexpr size_t kUnitUnits = 100;
    static constexpr size_t kPayloadSize = 8 + 2 * kUnitUnits;

    DataObjectValue();
    DataObjectValue(const wxString& unit, double value);
    ~DataObjectValue() override;

    double GetValue() const { return m_value; }
    wxString GetUnit() const;
    // Stores at most 99 characters; the whole text becomes the dragged unit.
    void SetUnit(const wxString& unit);
    static wxString GetDraggedUnit();
    static bool HasDraggedUnit();

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

private:
    double m_value;
    std::array<uint16_t, kUnitUnits> m_unit{};
};
