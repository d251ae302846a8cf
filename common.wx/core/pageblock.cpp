/*
 * Wraps one private anonymous mmap region, with pointer and size set together on success and
 * cleared together by Free, so a null pointer marks the empty block.
 */
#include "core/pageblock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <vector>

namespace mv {

namespace {

size_t PageSize() {
    static const size_t size = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<size_t>(page) : size_t(4096);
    }();
    return size;
}

}  // namespace

bool PageBlock::Allocate(size_t bytes) {
    Free();
    if (bytes == 0)
        return true;
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return false;
    m_data = data;
    m_size = bytes;
    return true;
}

void PageBlock::Free() {
    if (m_data)
        munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

void PageBlock::Zero() {
    // A private anonymous mapping reads as zeros again after this.
    if (m_data)
        madvise(m_data, m_size, MADV_DONTNEED);
}

size_t PageBlock::GetResidentBytes() const {
    if (!m_data)
        return 0;
    const size_t page = PageSize();
    // Rounded up, as mincore fills one byte for each page touched: with 4096-byte pages, 5000
    // bytes give (5000 + 4095) / 4096 = 2.
    const size_t pages = (m_size + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    if (mincore(m_data, m_size, resident.data()) != 0)
        return 0;
    size_t count = 0;
    // Only the lowest bit tells residency; the others are reserved.
    for (unsigned char r : resident)
        count += r & 1;
    return count * page;
}

}  // namespace mv
