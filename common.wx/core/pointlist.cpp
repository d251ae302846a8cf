/*
 * Keeps the points in one C-heap block with room for the full capacity, allocated on first use, so
 * that adding points never reallocates. Append, Prepend and SetPoint obtain the block through
 * EnsureStorage; Clear frees it but keeps the capacity, and assignment, SetCapacity and TakeFrom
 * build on Clear. The block holds exactly m_capacity records, so the pointer and the capacity must
 * change together. Indexed readers check against m_count and answer with null, false or the
 * caller's fallback, while Extreme and Mean serve the public minimum, maximum and mean getters.
 */
#include "core/pointlist.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace mv {

// Assignment begins with Clear, which frees m_points, so this relies on the member initializer
// having set the pointer to null.
PointList::PointList(const PointList& other) {
    *this = other;
}

PointList& PointList::operator=(const PointList& other) {
    // Without this test Clear would free the very points that are about to be copied.
    if (this == &other)
        return *this;
    Clear();
    // Taken over even if the other list has no block yet, so that later additions meet the same
    // limit.
    m_capacity = other.m_capacity;
    if (other.m_points && m_capacity > 0) {
        m_points = static_cast<DoubleValuePair*>(std::malloc(sizeof(DoubleValuePair) * m_capacity));
        if (m_points) {
            // The unused tail is copied too; it can be read because EnsureStorage zero-fills a new
            // block. If the allocation failed, the count stays 0 from Clear and the list is simply
            // empty.
            std::memcpy(m_points, other.m_points, sizeof(DoubleValuePair) * m_capacity);
            m_count = other.m_count;
        }
    }
    return *this;
}

PointList::~PointList() {
    Clear();
}

void PointList::Clear() {
    std::free(m_points);
    m_points = nullptr;
    m_count = 0;
}

// The points are dropped because their block has the old size; the next addition allocates one of
// the new size. With a capacity of 0 every addition fails.
void PointList::SetCapacity(uint32_t n) {
    Clear();
    m_capacity = n;
}

void PointList::Swap(PointList& other) {
    std::swap(m_points, other.m_points);
    // The capacity is the size of the block, so it has to travel with the pointer.
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_count, other.m_count);
}

void PointList::TakeFrom(PointList& other) {
    Swap(other);
    // The other list now holds this list's former points and capacity; the points go, the capacity
    // stays with it.
    other.Clear();
}

// False means that nothing can be stored: the capacity is 0 or the allocation failed.
bool PointList::EnsureStorage() {
    if (!m_points && m_capacity != 0)
        m_points = static_cast<DoubleValuePair*>(std::calloc(m_capacity, sizeof(DoubleValuePair)));
    return m_points != nullptr;
}

bool PointList::Append(double x, double y) {
    if (!EnsureStorage())
        return false;
    if (m_count >= m_capacity) {
        // Drops the oldest point. With capacity 3 and points a, b, c, appending d moves b and c
        // down, sets the count to 2 and writes d at index 2, giving b, c, d.
        std::memmove(m_points, m_points + 1, sizeof(DoubleValuePair) * (m_capacity - 1));
        m_count = m_capacity - 1;
    }
    m_points[m_count++] = {x, y};
    return true;
}

bool PointList::Prepend(double x, double y, bool refuseWhenFull) {
    if (!EnsureStorage())
        return false;
    if (m_count >= m_capacity) {
        if (refuseWhenFull)
            return false;
        // Gives up the last point instead of the first: a, b, c at capacity 3 becomes d, a, b
        // after prepending d. It also leaves the room that the move up by one record needs.
        m_count = m_capacity - 1;
    }
    std::memmove(m_points + 1, m_points, sizeof(DoubleValuePair) * m_count);
    m_points[0] = {x, y};
    ++m_count;
    return true;
}

bool PointList::SetPoint(uint32_t index, double x, double y) {
    // The index just past the end appends. On a full list of 3, index 3 drops the oldest point and
    // the new one lands at index 2.
    if (index == m_count)
        return Append(x, y);
    if (index > m_count)
        return false;
    m_points[index] = {x, y};
    return true;
}

bool PointList::SetX(uint32_t index, double x) {
    if (index >= m_count)
        return false;
    m_points[index].x = x;
    return true;
}

bool PointList::SetY(uint32_t index, double y) {
    if (index >= m_count)
        return false;
    m_points[index].y = y;
    return true;
}

void PointList::Offset(double dx, double dy) {
    for (uint32_t i = 0; i < m_count; ++i) {
        m_points[i].x += dx;
        m_points[i].y += dy;
    }
}

void PointList::Scale(double fx, double fy) {
    for (uint32_t i = 0; i < m_count; ++i) {
        m_points[i].x *= fx;
        m_points[i].y *= fy;
    }
}

namespace {

// The comparisons never answer "equal", as the list always sorted.
int AscX(const void* a, const void* b) {
    return static_cast<const DoubleValuePair*>(b)->x > static_cast<const DoubleValuePair*>(a)->x ? -1 : 1;
}
int DescX(const void* a, const void* b) {
    return static_cast<const DoubleValuePair*>(b)->x > static_cast<const DoubleValuePair*>(a)->x ? 1 : -1;
}
int AscY(const void* a, const void* b) {
    return static_cast<const DoubleValuePair*>(b)->y > static_cast<const DoubleValuePair*>(a)->y ? -1 : 1;
}
int DescY(const void* a, const void* b) {
    return static_cast<const DoubleValuePair*>(b)->y > static_cast<const DoubleValuePair*>(a)->y ? 1 : -1;
}

}  // namespace

void PointList::SortByX(bool ascending) {
    if (m_points)
        std::qsort(m_points, m_count, sizeof(DoubleValuePair), ascending ? AscX : DescX);
}

void PointList::SortByY(bool ascending) {
    if (m_points)
        std::qsort(m_points, m_count, sizeof(DoubleValuePair), ascending ? AscY : DescY);
}

DoubleValuePair* PointList::GetPoint(uint32_t index) {
    return m_points && index < m_count ? &m_points[index] : nullptr;
}

const DoubleValuePair* PointList::GetPoint(uint32_t index) const {
    return m_points && index < m_count ? &m_points[index] : nullptr;
}

bool PointList::GetXY(uint32_t index, double& x, double& y) const {
    const DoubleValuePair* p = GetPoint(index);
    if (!p)
        return false;
    x = p->x;
    y = p->y;
    return true;
}

double PointList::GetY(uint32_t index, double fallback) const {
    const DoubleValuePair* p = GetPoint(index);
    return p ? p->y : fallback;
}

double PointList::GetScaledX(uint32_t index, double factor, double offset, double fallback) const {
    const DoubleValuePair* p = GetPoint(index);
    return p ? p->x * factor + offset : fallback;
}

double PointList::GetScaledY(uint32_t index, double factor, double offset, double fallback) const {
    const DoubleValuePair* p = GetPoint(index);
    return p ? p->y * factor + offset : fallback;
}

// Starts from the first point, not from a fixed limit, so the result is a stored coordinate
// whenever the list has points.
double PointList::Extreme(bool useX, bool wantMax, double fallback) const {
    if (!m_points || m_count == 0)
        return fallback;
    double best = useX ? m_points[0].x : m_points[0].y;
    for (uint32_t i = 0; i < m_count; ++i) {
        const double v = useX ? m_points[i].x : m_points[i].y;
        if (wantMax ? v > best : v < best)
            best = v;
    }
    return best;
}

double PointList::GetMinX(double fallback) const { return Extreme(true, false, fallback); }
double PointList::GetMaxX(double fallback) const { return Extreme(true, true, fallback); }
double PointList::GetMinY(double fallback) const { return Extreme(false, false, fallback); }
double PointList::GetMaxY(double fallback) const { return Extreme(false, true, fallback); }

double PointList::Mean(bool useX, uint32_t first, uint32_t last, double fallback) const {
    if (!m_points || m_count == 0)
        return fallback;
    // The count is known to be above 0 here, so the unsigned subtraction cannot wrap.
    if (last > m_count - 1)
        last = m_count - 1;
    if (last < first)
        return fallback;
    double sum = 0.0;
    for (uint32_t i = first; i <= last; ++i)
        sum += useX ? m_points[i].x : m_points[i].y;
    // Both ends are included. With 5 points, first 2 and last 10, last becomes 4 and the sum of
    // three values is divided by 3.
    return sum / (static_cast<double>(last - first) + 1.0);
}

double PointList::GetMeanX(uint32_t first, uint32_t last, double fallback) const { return Mean(true, first, last, fallback); }
double PointList::GetMeanY(uint32_t first, uint32_t last, double fallback) const { return Mean(false, first, last, fallback); }

// False means either an empty list or a processor that stopped the walk; true means that the walk
// ran to its end.
bool PointList::ForEach(DoubleValuePairProcessor& processor) const {
    if (!m_points || m_count == 0)
        return false;
    // The count is read again after every call: a processor may shrink it.
    for (uint32_t i = 0; m_points && i < m_count; ++i)
        if (!processor.Process(i, m_count, m_points[i]))
            return false;
    return true;
}

}  // namespace mv
