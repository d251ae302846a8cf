/*
 * Thins a curve in one pass over its points, grouping neighbours with equal x into one pixel
 * column. The points must be sorted by x, because both ends of the visible range are found by
 * binary search.
 */
#include "scope/scopecolumns.h"

#include <algorithm>

namespace scopecolumns {

void Reduce(const wxPoint* points, uint32_t count, int width, std::vector<wxPoint>& out) {
    out.clear();
    if (!points || count == 0)
        return;
    const wxPoint* end = points + count;
    const auto byX = [](const wxPoint& p, int x) { return p.x < x; };
    const wxPoint* first = std::lower_bound(points, end, 0, byX);
    const wxPoint* last = std::lower_bound(first, end, std::max(width, 0), byX);
    out.reserve(size_t(std::min<ptrdiff_t>(last - first, ptrdiff_t(width) * 4)) + 2);
    // The neighbour outside is kept so that the line enters the diagram at the right slope.
    if (first != points)
        out.push_back(first[-1]);
    for (const wxPoint* p = first; p != last;) {
        const int x = p->x;
        const int entry = p->y;
        int low = entry, high = entry, exit = entry;
        for (++p; p != last && p->x == x; ++p) {
            low = std::min(low, p->y);
            high = std::max(high, p->y);
            exit = p->y;
        }
        // Entry, the two extremes in the order that keeps the line short,
        // then the exit, each only when it adds a pixel.
        out.emplace_back(x, entry);
        // With entry 5, low 3, high 9 and exit 4, low is nearer, so the column becomes 5, 3, 9, 4.
        const bool downFirst = entry - low < high - entry;
        const int a = downFirst ? low : high;
        const int b = downFirst ? high : low;
        if (a != entry)
            out.emplace_back(x, a);
        if (b != a)
            out.emplace_back(x, b);
        if (exit != b)
            out.emplace_back(x, exit);
    }
    if (last != end)
        out.push_back(*last);
}

}  // namespace scopecolumns
