/*
 * Stores pairs of doubles in a block it owns and offers editing, reads with a fallback, statistics
 * and a walk through a processor. Limit and content are separate: Clear empties the list and keeps
 * the limit, SetCapacity sets a limit and empties the list. Copying duplicates the block, while
 * Swap and TakeFrom hand it over.
 */
#pragma once

// A bounded list of (x, y) points, the data series of the XY graphs: a full
// list drops its oldest point when one more is appended.

#include "core/doublevaluepairprocessor.h"

#include <cstdint>

namespace mv {

class PointList {
public:
    PointList() = default;
    PointList(const PointList& other);
    PointList& operator=(const PointList& other);
    ~PointList();

    void Clear();
    void SetCapacity(uint32_t n);
    void Swap(PointList& other);
    void TakeFrom(PointList& other);

    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetCount() const { return m_count; }
    // False before the first addition and again after Clear.
    bool HasStorage() const { return m_points != nullptr; }

    bool Append(double x, double y);
    bool Prepend(double x, double y, bool refuseWhenFull);
    bool SetPoint(uint32_t index, double x, double y);
    bool SetX(uint32_t index, double x);
    bool SetY(uint32_t index, double y);
    void Offset(double dx, double dy);
    void Scale(double fx, double fy);
    void SortByX(bool ascending);
    void SortByY(bool ascending);

    // Points into the list's own block, so it must not be kept across Clear, SetCapacity or an
    // assignment. Additions to a full list and sorting put another point at the same address.
    DoubleValuePair* GetPoint(uint32_t index);
    const DoubleValuePair* GetPoint(uint32_t index) const;
    bool GetXY(uint32_t index, double& x, double& y) const;
    double GetY(uint32_t index, double fallback) const;
    double GetScaledX(uint32_t index, double factor, double offset, double fallback) const;
    double GetScaledY(uint32_t index, double factor, double offset, double fallback) const;
    double GetMinX(double fallback) const;
    double GetMaxX(double fallback) const;
    double GetMinY(double fallback) const;
    double GetMaxY(double fallback) const;
    double GetMeanX(uint32_t first, uint32_t last, double fallback) const;
    double GetMeanY(uint32_t first, uint32_t last, double fallback) const;
    bool ForEach(DoubleValuePairProcessor& processor) const;

private:
    bool EnsureStorage();
    double Extreme(bool useX, bool wantMax, double fallback) const;
    double Mean(bool useX, uint32_t first, uint32_t last, double fallback) const;

    DoubleValuePair* m_points = nullptr;  // from the C heap, capacity records
    // Counted in points, and also the size of the block once there is one.
    uint32_t m_capacity = 256;
    uint32_t m_count = 0;
};

}  // namespace mv
