#pragma once

// What the program holds in memory, for the tests and benchmarks that
// check that windows give back what they took: the bytes the allocator
// has handed out and not yet had back (with the address sanitizer its own
// count, which leaves out the blocks it keeps back after a free), and the
// process's resident set.

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// g++ installs no header for the sanitizer's interface.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testenv {

inline size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Resident bytes of the process (the second field of /proc/self/statm).
inline size_t ResidentBytes() {
    size_t pages = 0;
    size_t resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu %zu", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The heap's growth over each of `cycles` runs of `cycle`, which answers
// false to stop early. A one-off release by the toolkit (a cache it drops
// after some time) shows in one cycle only, so the median tells the growth
// that every cycle brings.
struct HeapGrowth {
    std::vector<long> perCycle;

    long Total() const {
        long total = 0;
        for (long g : perCycle)
            total += g;
        return total;
    }
    long Median() const {
        if (perCycle.empty())
            return 0;
        std::vector<long> sorted = perCycle;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

inline HeapGrowth MeasureHeapGrowth(int cycles, const std::function<bool()>& cycle) {
    HeapGrowth growth;
    size_t before = HeapInUse();
    for (int i = 0; i < cycles; ++i) {
        if (!cycle())
            break;
        const size_t after = HeapInUse();
        growth.perCycle.push_back(static_cast<long>(after) - static_cast<long>(before));
        before = after;
    }
    return growth;
}

}  // namespace testenv
