#pragma once

// A block of memory taken straight from the system's pages: it reads as
// zeros, and a page holds memory only from the first write into it on.
// The oscilloscope's buffers are sized for the longest recording (tens of
// MB) and mostly hold a short one or none; taken this way they cost what
// the recording fills. Zero gives the pages back while the addresses stay
// valid, so that a reader on another thread never touches freed memory.

#include <cstddef>

namespace mv {

class PageBlock {
public:
    PageBlock() = default;
    PageBlock(const PageBlock&) = delete;
    PageBlock& operator=(const PageBlock&) = delete;
    ~PageBlock() { Free(); }

    // Frees the old block and maps one of `bytes` (0: none). False when the
    // system refuses; the block is then empty.
    bool Allocate(size_t bytes);
    void Free();
    // Gives every page back: the block reads as zeros again and holds no
    // memory until it is written.
    void Zero();

    void* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    // Bytes of the block that hold memory now.
    size_t GetResidentBytes() const;

private:
    void* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace mv
