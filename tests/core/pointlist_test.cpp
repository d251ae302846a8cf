/*
 * Checks PointList, a list of x/y points with a capacity limit, through adding, reading, sorting,
 * visiting, copying and moving. The tests concentrate on the edges: a full list, capacity zero, an
 * index at or past the count, and an empty list.
 */
#include "core/pointlist.h"

#include <gtest/gtest.h>

using mv::PointList;

// With the default capacity of 256, the 257th Append succeeds by dropping the oldest point, so x
// runs from 2 to 257.
TEST(PointList, FullListKeepsTheNewestPoints) {
    PointList list;
    for (int i = 1; i <= 257; ++i)
        ASSERT_TRUE(list.Append(i, -i));
    EXPECT_EQ(list.GetCount(), 256u);
    EXPECT_EQ(list.GetPoint(0)->x, 2);
    EXPECT_EQ(list.GetPoint(255)->x, 257);
    EXPECT_EQ(list.GetPoint(256), nullptr);
}

TEST(PointList, ZeroCapacityRefusesEveryAdd) {
    PointList list;
    list.SetCapacity(0);
    EXPECT_FALSE(list.Append(1, 1));
    EXPECT_FALSE(list.Prepend(1, 1, false));
    EXPECT_FALSE(list.SetPoint(0, 1, 1));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(list.HasStorage());
}

// On a full list the last argument decides: true refuses the point, false drops the last one,
// turning 0, 1, 2 into 9, 0, 1.
TEST(PointList, PrependOnFullList) {
    PointList list;
    list.SetCapacity(3);
    for (int i = 0; i < 3; ++i)
        list.Append(i, i);
    EXPECT_FALSE(list.Prepend(9, 9, true));
    EXPECT_EQ(list.GetPoint(0)->x, 0);
    EXPECT_TRUE(list.Prepend(9, 9, false));
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetPoint(0)->x, 9);
    EXPECT_EQ(list.GetPoint(1)->x, 0);
    EXPECT_EQ(list.GetPoint(2)->x, 1);
}

// SetPoint appends when the index equals the count and refuses anything beyond. SetX never
// appends.
TEST(PointList, SetPointAppendsAtCountOnly) {
    PointList list;
    EXPECT_TRUE(list.SetPoint(0, 1, 2));
    EXPECT_FALSE(list.SetPoint(2, 1, 2));
    EXPECT_TRUE(list.SetPoint(0, 5, 6));
    EXPECT_FALSE(list.SetX(1, 0));
    EXPECT_TRUE(list.SetY(0, 7));
    double x = 0, y = 0;
    EXPECT_TRUE(list.GetXY(0, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    EXPECT_FALSE(list.GetXY(1, x, y));
}

TEST(PointList, QueriesWithFallbacks) {
    PointList list;
    EXPECT_EQ(list.GetMaxX(-1), -1);
    EXPECT_EQ(list.GetMeanY(0, 5, -1), -1);
    for (int i = 0; i < 5; ++i)
        list.Append(i, i * 10);
    EXPECT_EQ(list.GetMinX(-1), 0);
    EXPECT_EQ(list.GetMaxY(-1), 40);
    // The second argument is an end index, cut to the list: points 2 to 4 give (20 + 30 + 40) / 3
    // = 30. A start after the end, as below, returns the fallback.
    EXPECT_EQ(list.GetMeanY(2, 100, -1), 30);
    EXPECT_EQ(list.GetMeanY(3, 2, -1), -1);
    EXPECT_EQ(list.GetMeanX(~0u, 2, -1), -1);
    EXPECT_EQ(list.GetScaledX(1, 2, 1, -1), 3);
    EXPECT_EQ(list.GetScaledY(9, 2, 1, -1), -1);
    // Order matters: point 4 goes from (4, 40) to (5, 41) and then to (10, 20.5).
    list.Offset(1, 1);
    list.Scale(2, 0.5);
    EXPECT_EQ(list.GetPoint(4)->x, 10);
    EXPECT_EQ(list.GetPoint(4)->y, 20.5);
}

TEST(PointList, SortsBothWays) {
    PointList list;
    for (double v : {3.0, 1.0, 2.0})
        list.Append(v, -v);
    list.SortByX(true);
    EXPECT_EQ(list.GetPoint(0)->x, 1);
    EXPECT_EQ(list.GetPoint(2)->x, 3);
    list.SortByY(true);
    EXPECT_EQ(list.GetPoint(0)->y, -3);
    list.SortByX(false);
    EXPECT_EQ(list.GetPoint(0)->x, 3);
}

namespace {
// Refuses at index stop - 1, so a visit that is cut short has made exactly stop calls.
struct StopAt : mv::DoubleValuePairProcessor {
    uint32_t stop;
    int calls = 0;
    explicit StopAt(uint32_t s) : stop(s) {}
    bool Process(uint32_t index, uint32_t, const mv::DoubleValuePair&) override {
        ++calls;
        return index + 1 != stop;
    }
};
}  // namespace

TEST(PointList, ForEachStopsAtFirstRefusal) {
    PointList list;
    StopAt none(99);
    // An empty list returns false although nothing refused.
    EXPECT_FALSE(list.ForEach(none));
    EXPECT_EQ(none.calls, 0);
    for (int i = 0; i < 5; ++i)
        list.Append(i, i);
    StopAt third(3);
    EXPECT_FALSE(list.ForEach(third));
    EXPECT_EQ(third.calls, 3);
    StopAt all(99);
    EXPECT_TRUE(list.ForEach(all));
    EXPECT_EQ(all.calls, 5);
}

TEST(PointList, CopiesAreDeepAndTakeFromEmptiesTheSource) {
    PointList a;
    a.SetCapacity(4);
    a.Append(1, 2);
    PointList b(a);
    b.SetX(0, 9);
    EXPECT_EQ(a.GetPoint(0)->x, 1);
    PointList c;
    c = a;
    EXPECT_EQ(c.GetCapacity(), 4u);
    EXPECT_EQ(c.GetCount(), 1u);
    PointList empty;
    empty.SetCapacity(7);
    // Assignment copies the capacity even when there are no points to copy.
    c = empty;
    EXPECT_EQ(c.GetCapacity(), 7u);
    EXPECT_EQ(c.GetCount(), 0u);

    PointList target;  // capacity 256
    // Takes the capacity along with the points and returns the source to its default of 256
    // without storage.
    target.TakeFrom(a);
    EXPECT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(target.GetCapacity(), 4u);
    EXPECT_EQ(a.GetCount(), 0u);
    EXPECT_EQ(a.GetCapacity(), 256u);
    EXPECT_FALSE(a.HasStorage());
}
