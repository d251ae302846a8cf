/*
 * A growable byte array that owns one heap block, with a length in use and a capacity.
 * Constructors and assignment get their block from Allocate, and the += operators all go through
 * Append, which enlarges it when needed. The length stays within the capacity, and a capacity of
 * zero goes with a null block. New blocks are not zeroed, so only bytes below the length have
 * meaning.
 */
#include "core/bytebuffer.h"

#include <cstring>
#include <new>

namespace mv {

namespace {
constexpr int32_t kGrowStep = 128;
}

// Neither frees an old block nor touches the length, so it may only be called on a buffer that
// holds nothing, as in the constructors or after Free.
void ByteBuffer::Allocate(int32_t capacity) {
    m_data = capacity > 0 ? new uint8_t[capacity] : nullptr;
    m_capacity = capacity > 0 ? capacity : 0;
}

ByteBuffer::ByteBuffer(int32_t capacity) { Allocate(capacity); }

ByteBuffer::ByteBuffer(const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    Allocate(static_cast<int32_t>(n));
    if (n) {
        std::memcpy(m_data, text, n);
        m_length = static_cast<int32_t>(n);
    }
}

ByteBuffer::ByteBuffer(const ByteBuffer& other) {
    Allocate(other.m_capacity);
    if (other.m_length && other.m_data) {
        std::memcpy(m_data, other.m_data, other.m_length);
        m_length = other.m_length;
    }
}

// Copies a slice, cut short at the source's end: offset 8, count 10 from 12 bytes gives 4. A bad
// offset or count leaves an empty buffer, still with room for at least kGrowStep bytes.
ByteBuffer::ByteBuffer(const ByteBuffer& source, int32_t offset, int32_t count) {
    Allocate(count > kGrowStep ? count : kGrowStep);
    if (!source.m_data || offset < 0 || offset >= source.m_length || count < 0)
        return;
    const int32_t rest = source.m_length - offset;
    const int32_t n = count < rest ? count : rest;
    std::memcpy(m_data, source.m_data + offset, n);
    m_length = n;
}

ByteBuffer::~ByteBuffer() { Free(); }

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    if (this == &other)
        return *this;
    // A block that is big enough is kept, so the capacity can stay above the other's. Otherwise
    // the old one goes first, and a failed allocation leaves this buffer empty.
    if (!m_data || m_capacity < other.m_length) {
        Free();
        Allocate(other.m_length);
    }
    if (other.m_length)
        std::memcpy(m_data, other.m_data, other.m_length);
    m_length = other.m_length;
    return *this;
}

uint8_t ByteBuffer::GetByte(int32_t pos) const {
    if (!m_data || pos < 0 || pos >= m_length)
        return 0;
    return m_data[pos];
}

int32_t ByteBuffer::GetByteSum() const {
    if (!m_data)
        return 0;
    uint32_t sum = 0;  // unsigned so that the wrap is defined
    for (int32_t i = 0; i < m_length; ++i)
        sum += m_data[i];
    return static_cast<int32_t>(sum);
}

void ByteBuffer::Append(const uint8_t* bytes, int32_t count) {
    if (count <= 0 || !bytes)
        return;
    // 64-bit sums: a length near the 32-bit limit must not wrap into a
    // small capacity that the copy would then overrun.
    const int64_t needed = int64_t(m_length) + count;
    if (m_data && needed <= m_capacity) {
        std::memcpy(m_data + m_length, bytes, count);
        m_length += count;
        return;
    }
    // One step is added, and the count on top if that is too little: capacity 10 and length 10
    // plus 200 bytes needs 210, 138 falls short, so it becomes 338.
    int64_t capacity = int64_t(m_capacity) + kGrowStep;
    if (capacity < needed)
        capacity += count;
    if (capacity > INT32_MAX) {
        if (needed > INT32_MAX)
            throw std::bad_alloc();  // cannot be held: the allocator's kind of failure
        capacity = INT32_MAX;
    }
    // Allocated before the old block is released, so a throw here leaves the contents as they
    // were.
    uint8_t* grown = new uint8_t[capacity];
    if (m_length)
        std::memcpy(grown, m_data, m_length);
    // From here on bytes must not point into the old block, since it is read again below.
    delete[] m_data;
    m_data = grown;
    m_capacity = static_cast<int32_t>(capacity);
    std::memcpy(m_data + m_length, bytes, count);
    m_length += count;
}

ByteBuffer& ByteBuffer::operator+=(const ByteBuffer& other) {
    // Appending to itself goes through a copy because growing would free the source before it is
    // read.
    if (this == &other) {
        const ByteBuffer copy(other);
        Append(copy.m_data, copy.m_length);
    } else {
        Append(other.m_data, other.m_length);
    }
    return *this;
}

ByteBuffer& ByteBuffer::operator+=(const char* text) {
    if (text)
        Append(text, static_cast<int32_t>(std::strlen(text)));
    return *this;
}

ByteBuffer& ByteBuffer::operator+=(int byte) {
    const uint8_t b = static_cast<uint8_t>(byte & 0xFF);
    Append(&b, 1);
    return *this;
}

// Moves the end only within the present capacity and never reallocates. Bytes gained by a longer
// length hold whatever was in the block, so the caller has to fill them.
bool ByteBuffer::SetLength(int32_t length) {
    if (length < 0 || length > m_capacity)
        return false;
    m_length = length;
    return true;
}

// The length becomes the whole capacity and the zero takes the last byte, overwriting data if the
// buffer was full.
void ByteBuffer::TerminateNarrow() {
    m_length = m_capacity;
    if (m_capacity >= 1 && m_data)
        m_data[m_capacity - 1] = 0;
}

void ByteBuffer::TerminateWide() {
    m_length = m_capacity;
    if (m_capacity >= 2 && m_data) {
        m_data[m_capacity - 2] = 0;
        m_data[m_capacity - 1] = 0;
    }
}

// The members are reset so that the buffer can be allocated again or destroyed afterwards without
// a second delete of the block.
void ByteBuffer::Free() {
    delete[] m_data;
    m_data = nullptr;
    m_length = 0;
    m_capacity = 0;
}

}  // namespace mv
