/*
 * Checks which parameter objects the document filters let through. Most cases are rows of a table,
 * each pairing a filter factory with one object and the expected answer, and a single loop runs
 * every row against a new filter and its clone. The remaining tests cover what the rows cannot
 * show: how id and group lists treat repeated entries, how two filters combine, and the free
 * predicate functions. Objects are built in memory from an id and a few properties, with the group
 * in the id's upper 16 bits: 0x60001 is number 1 of group 6.
 */
#include "documents/parameterfilters.h"

#include "core/parameterobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using mvx::ParameterObject;

// An object with the given id and properties.
ParameterObject Object(uint32_t id, std::vector<std::pair<const char*, mv::Value>> properties = {}) {
    // Without properties the object has only its id, which is how the rows test a filter on an
    // absent property.
    ParameterObject o(id);
    for (auto& [name, value] : properties)
        o.SetProperty(name, value);
    return o;
}

struct FilterCase {
    std::string name;
    // A factory instead of a finished filter: the rows are copied out of an initializer list, and
    // a unique_ptr member would make them uncopyable.
    std::function<std::unique_ptr<mvx::ParameterObjectFilter>()> filter;
    ParameterObject object;
    bool accepted;
};

std::vector<FilterCase> Cases() {
    using F = std::unique_ptr<mvx::ParameterObjectFilter>;
    auto parameters = [] { return F(new KestroSPFParameterFilter); };
    // The version is captured by value because the inner lambda runs only after Cases() has
    // returned.
    auto actual = [](int32_t version) { return [version] { return F(new KestroActualValuesFilter(version)); }; };
    auto groupNames = [] { return F(new ParameterGroupNameFilter); };
    // Only the pointers are captured, so the names must outlive the rows; string literals do.
    auto differ = [](const char* a, const char* b) {
        return [a, b] {
            return F(new DifferentPropertyValuesFilter(a, b, DifferentPropertyValuesFilter::kDefaultEpsRel,
                                                       DifferentPropertyValuesFilter::kDefaultEpsAbs));
        };
    };
    auto groups = [] { return F(new KestroSPFGroupFilter(mvx::IdList{3, 3, 5})); };
    auto ids = [] { return F(new KestroSPFNativeIDFilter(mvx::IdList{0x20001, 0x60004})); };
    auto pendaro = [] { return F(new PendaroActualValuesFilter); };
    const mv::Value v30000(0x30000u), v30003(0x30003u);
    // Rows sit on both sides of each limit. Parameters run from 0x20000 to 0x2FFFF inclusive. For
    // version 0x30002, a minimum of 0x30000 passes, while a minimum of 0x30003 or a maximum of
    // 0x30000 rejects; version -1 ignores the minimum. Group 7 needs a group_index, group 6 does
    // not. Of the filter groups tried, 31 and 63 pass and their neighbours fail. A difference of
    // 0.00000001 at 1.0 counts as equal, 0.001 does not.
    return {
        {"parameter lowest", parameters, Object(0x20000), true},
        {"parameter highest", parameters, Object(0x2FFFF), true},
        {"below parameters", parameters, Object(0x1FFFF), false},
        {"above parameters", parameters, Object(0x30000), false},
        {"actual value from its minimum", actual(0x30002), Object(0x60001, {{"min_version_number", v30000}}), true},
        {"actual value before its minimum", actual(0x30002), Object(0x60001, {{"min_version_number", v30003}}),
         false},
        {"actual value beyond its maximum", actual(0x30002), Object(0x60001, {{"max_version_number", v30000}}),
         false},
        {"internal value without position", actual(0x30002), Object(0x70001), false},
        {"internal value with position", actual(0x30002), Object(0x70001, {{"group_index", mv::Value(1)}}), true},
        {"actual value without range", actual(0x30002), Object(0x60002), true},
        {"any version", actual(-1), Object(0x60001, {{"min_version_number", v30003}}), true},
        {"no actual value", actual(-1), Object(0x50001), false},
        {"group names without filter group", groupNames, Object(0x20001), false},
        {"group names 30", groupNames, Object(0x20001, {{"filter_group", mv::Value(30)}}), false},
        {"group names 31", groupNames, Object(0x20001, {{"filter_group", mv::Value(31)}}), true},
        {"group names 32", groupNames, Object(0x20001, {{"filter_group", mv::Value(32)}}), false},
        {"group names 63", groupNames, Object(0x20001, {{"filter_group", mv::Value(63)}}), true},
        {"group names 64", groupNames, Object(0x20001, {{"filter_group", mv::Value(64)}}), false},
        {"values within float precision", differ("value", "value_2"),
         Object(0x20001, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(1.00000001)}}), false},
        {"values that differ", differ("value", "value_2"),
         Object(0x20001, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(1.001)}}), true},
        {"the same property twice", differ("value", "value"), Object(0x20001, {{"value", mv::Value(1.0)}}), false},
        {"group in list", groups, Object(0x50001), true},
        {"group not in list", groups, Object(0x40001), false},
        {"id in list", ids, Object(0x60004), true},
        {"id not in list", ids, Object(0x60005), false},
        {"second family actual value", pendaro, Object(0x60001), true},
        {"second family other group", pendaro, Object(0x70001), false},
    };
}

TEST(ParameterFilters, AcceptTheirSelection) {
    for (const FilterCase& c : Cases()) {
        const auto filter = c.filter();
        // EXPECT lets the later rows run after a failure, and the row's name tells which one
        // failed.
        EXPECT_EQ(filter->Accept(c.object), c.accepted) << c.name;
        // A clone selects exactly the same objects.
        EXPECT_EQ(filter->Clone()->Accept(c.object), c.accepted) << c.name << " (clone)";
    }
}

TEST(ParameterFilters, ListFiltersKeepEachEntryOnce) {
    const KestroSPFGroupFilter fromList(mvx::IdList{3, 3, 5});
    EXPECT_EQ(fromList.GetGroups(), (mvx::IdList{3, 5}));
    // The constructor taking two groups keeps both as given, even when equal; only the list above
    // is reduced.
    const KestroSPFGroupFilter pair(4, 4);
    EXPECT_EQ(pair.GetGroups(), (mvx::IdList{4, 4}));

    KestroSPFNativeIDFilter ids(mvx::IdList{0x20001, 0x20001});
    // The result counts ids that were really added: 0x20001 is already there and the second
    // 0x20002 repeats the first, which leaves 1.
    EXPECT_EQ(ids.AddIds(mvx::IdList{0x20001, 0x20002, 0x20002}), 1u);
    EXPECT_TRUE(ids.Contains(0x20002));
    EXPECT_FALSE(ids.Contains(0x20003));
}

TEST(ParameterFilters, ComposeWithTheLibraryComposites) {
    const KestroSPFNativeIDFilter ids(mvx::IdList{0x20001, 0x20002});
    const DifferentPropertyValuesFilter differ("value", "value_2", DifferentPropertyValuesFilter::kDefaultEpsRel,
                                               DifferentPropertyValuesFilter::kDefaultEpsAbs);
    // Each operand must be able to reject alone: 0x20002 is listed but its values are equal,
    // 0x20003 has differing values but is not listed.
    const mvx::ParameterObjectFilterAND both(ids, differ);
    EXPECT_TRUE(both.Accept(Object(0x20001, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(2.0)}})));
    EXPECT_FALSE(both.Accept(Object(0x20002, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(1.0)}})));
    EXPECT_FALSE(both.Accept(Object(0x20003, {{"value", mv::Value(1.0)}, {"value_2", mv::Value(2.0)}})));
}

TEST(ParameterFilters, Predicates) {
    EXPECT_TRUE(IsParameterOrMMIGroup(Object(0x20001)));
    EXPECT_TRUE(IsParameterOrMMIGroup(Object(0xE0001)));
    EXPECT_FALSE(IsParameterOrMMIGroup(Object(0x60001)));
    const mv::Value g63(63), g31(31);
    // Both conditions count: filter group 63 with value 1 or 2 passes, value 3 fails, and value 2
    // in filter group 31 fails too.
    EXPECT_TRUE(IsSelectedGroup63Filter(Object(0x20001, {{"filter_group", g63}, {"value", mv::Value(2.0)}})));
    EXPECT_TRUE(IsSelectedGroup63Filter(Object(0x20001, {{"filter_group", g63}, {"value", mv::Value(1.0)}})));
    EXPECT_FALSE(IsSelectedGroup63Filter(Object(0x20001, {{"filter_group", g63}, {"value", mv::Value(3.0)}})));
    EXPECT_FALSE(IsSelectedGroup63Filter(Object(0x20001, {{"filter_group", g31}, {"value", mv::Value(2.0)}})));
}

}  // namespace
