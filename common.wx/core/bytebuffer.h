#pragma once

// Growable array of raw bytes for whole files and decoded payloads. The
// storage can be written in place through GetData and then exposed with
// SetLength or one of the Terminate operations.

#include <cstdint>

namespace mv {

class ByteBuffer {
public:
    explicit ByteBuffer(int32_t capacity = 0);
    explicit ByteBuffer(const char* text);  // copied without the terminating zero
    ByteBuffer(const ByteBuffer& other);
    // Slice: up to `count` bytes of `source` from `offset`; capacity at least 128.
    ByteBuffer(const ByteBuffer& source, int32_t offset, int32_t count);
    ~ByteBuffer();

    ByteBuffer& operator=(const ByteBuffer& other);

    uint8_t* GetData() { return m_data; }
    const uint8_t* GetData() const { return m_data; }
    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }
    uint8_t GetByte(int32_t pos) const;
    int32_t GetByteSum() const;
    ByteBuffer Slice(int32_t offset, int32_t count) const { return ByteBuffer(*this, offset, count); }

    void Append(const uint8_t* bytes, int32_t count);
    void Append(const char* bytes, int32_t count) { Append(reinterpret_cast<const uint8_t*>(bytes), count); }
    void Append(const signed char* bytes, int32_t count) { Append(reinterpret_cast<const uint8_t*>(bytes), count); }
    ByteBuffer& operator+=(const ByteBuffer& other);
    ByteBuffer& operator+=(const char* text);
    ByteBuffer& operator+=(int byte);

    // False, and nothing changed, for a length outside 0 .. capacity.
    bool SetLength(int32_t length);
    void TerminateNarrow();
    void TerminateWide();
    void Free();

private:
    void Allocate(int32_t capacity);

    int32_t m_length = 0;
    int32_t m_capacity = 0;
    uint8_t* m_data = nullptr;
};

}  // namespace mv
