/*
 * Checks that ParameterObjectVector owns its objects, finds them by id and applies bulk operations
 * to chosen ones. Most tests use the vector directly; those about ownership use a subclass whose
 * Create makes objects that log their id when destroyed. The log is global, so these tests clear
 * it first and compare it again once the vectors have gone out of scope.
 */
#include "core/parameterobjectvector.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using mvx::IdList;
using mvx::ParameterObject;
using mvx::ParameterObjectVector;

// Objects that report their own destruction, so that tests see every
// delete the vector does (and none twice).
std::multiset<uint32_t> g_destroyed;

// The id is read in the derived destructor, while the ParameterObject base is still intact. A
// second delete would show up as a repeated id, which a plain set would hide.
struct TrackedObject : ParameterObject {
    explicit TrackedObject(uint32_t id) : ParameterObject(id) {}
    ~TrackedObject() override { g_destroyed.insert(GetId()); }
};

struct TrackedVector : ParameterObjectVector {
    bool Create(uint32_t id, mvx::ParameterObjectObserver* observer = nullptr) override {
        if (Find(id))
            return false;
        Add(std::make_unique<TrackedObject>(id));
        // Told only after the object is stored, so Find can supply the pointer that the observer
        // receives.
        if (observer)
            observer->ObjectCreated(id, Find(id));
        return true;
    }
};

// Ids in storage order, so that comparisons also check the order of the objects.
IdList IdsOf(const ParameterObjectVector& v) {
    IdList ids;
    for (size_t i = 0; i < v.GetCount(); ++i)
        ids.push_back(v.GetIdAt(i));
    return ids;
}

class AcceptIds : public mvx::ParameterObjectFilter {
public:
    explicit AcceptIds(std::set<uint32_t> ids) : ids_(std::move(ids)) {}
    bool Accept(const ParameterObject& o) const override { return ids_.count(o.GetId()) != 0; }
    std::unique_ptr<mvx::ParameterObjectFilter> Clone() const override { return std::make_unique<AcceptIds>(ids_); }

private:
    std::set<uint32_t> ids_;
};

// Find is asked for 5, for the unknown 6 and for 5 again, and must give the same pointer. After
// Remove it must give null, not a remembered pointer to the deleted object. Positions past the end
// yield id 0 and a null object.
TEST(ParameterObjectVector, CreateOnceAndCachedFind) {
    ParameterObjectVector v;
    mvx::ModifiedCreatedCollector obs;
    EXPECT_TRUE(v.Create(5, &obs));
    EXPECT_FALSE(v.Create(5, &obs));
    EXPECT_EQ(obs.createdIds, (IdList{5}));
    ParameterObject* five = v.Find(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(v.Find(6), nullptr);
    EXPECT_EQ(v.Find(5), five);
    v.Remove(5);
    EXPECT_EQ(v.Find(5), nullptr);
    EXPECT_EQ(v.GetCount(), 0u);
    EXPECT_EQ(v.GetIdAt(0), 0u);
    EXPECT_EQ(v.GetAt(0), nullptr);
}

TEST(ParameterObjectVector, CreateWithPropertiesGoesThroughOverride) {
    g_destroyed.clear();
    {
        TrackedVector v;
        mvx::ModifiedOrCreatedCollector obs;
        EXPECT_TRUE(v.CreateWithProperty(3, "value", mv::Value(1), PropertyMap::SetOrAdd, &obs));
        // False only means that no object was created: the property of the existing object 3 is
        // still set, as the 2 read below shows.
        EXPECT_FALSE(v.CreateWithProperty(3, "value", mv::Value(2), PropertyMap::SetOrAdd, &obs));
        EXPECT_EQ(v.GetLong(3, "value"), 2);
        PropertyMap src;
        src.Add("a", 1);
        EXPECT_TRUE(v.CreateWithProperties(4, src, PropertyMap::SetOrAdd, &obs));
        EXPECT_EQ(obs.ids, (IdList{3, 4}));
        // The cast succeeds only if CreateWithProperties made the object through the overridden
        // Create.
        EXPECT_NE(dynamic_cast<TrackedObject*>(v.Find(4)), nullptr);
    }
    EXPECT_EQ(g_destroyed, (std::multiset<uint32_t>{3, 4}));
}

TEST(ParameterObjectVector, AddKeepsRefusedObjectWithCaller) {
    ParameterObjectVector v;
    v.Create(1);
    auto dup = std::make_unique<ParameterObject>(1);
    // std::move is only a cast, and Add takes ownership only when it accepts the object. The
    // refused duplicate therefore stays in dup, while an accepted pointer ends up null.
    EXPECT_FALSE(v.Add(std::move(dup)));
    EXPECT_NE(dup, nullptr);
    EXPECT_FALSE(v.Add(nullptr));
    auto two = std::make_unique<ParameterObject>(2);
    EXPECT_TRUE(v.Add(std::move(two)));
    EXPECT_EQ(two, nullptr);
    EXPECT_EQ(IdsOf(v), (IdList{1, 2}));
}

TEST(ParameterObjectVector, MissingObjectsGiveDefaults) {
    ParameterObjectVector v;
    v.CreateWithProperty(1, "big", mv::Value(300));
    // Object 1 already exists, so this call creates nothing and just adds a second property to it.
    v.CreateWithProperty(1, "neg", mv::Value(-1));
    EXPECT_EQ(v.GetUInt(2, "big"), 0u);
    EXPECT_EQ(v.GetUInt(1, "missing"), 0u);
    EXPECT_EQ(v.GetULong(2, "big", 77), 77u);
    // 300 does not fit in eight bits and wraps to 300 - 256 = 44, whereas -1 gives 0 and not 255.
    EXPECT_EQ(v.GetUChar(1, "big"), 44);
    EXPECT_EQ(v.GetUChar(1, "neg"), 0);
    EXPECT_EQ(v.GetProperties(2).GetCount(), 0u);
    EXPECT_EQ(v.GetString(1, "big"), "300");
    EXPECT_EQ(v.GetValue(2, "big", mv::Value(L"d")).ToString(), "d");
    EXPECT_FALSE(v.SetProperty(2, "x", mv::Value(1)));
    EXPECT_FALSE(v.HasPropertyType(2, "big", mv::TypeLong));
    EXPECT_TRUE(v.HasPropertyType(1, "big", mv::TypeLong));

    PropertyMap dest;
    // A missing object counts as success and leaves dest untouched, as does the missing property
    // "absent" below. Only "copy" and "neg" arrive, hence the count of 2.
    EXPECT_TRUE(v.CopyPropertyTo(dest, "big", 2));
    EXPECT_EQ(dest.GetCount(), 0u);
    EXPECT_TRUE(v.CopyPropertyTo(dest, "copy", 1, "big"));
    EXPECT_TRUE(v.CopyPropertyTo(dest, "neg", 1));
    EXPECT_TRUE(v.CopyPropertyTo(dest, "absent", 1));
    EXPECT_EQ(dest.GetLong("copy"), 300);
    EXPECT_EQ(dest.GetCount(), 2u);
}

TEST(ParameterObjectVector, TakeObjectsMovesWithoutLeakOrDoubleDelete) {
    g_destroyed.clear();
    {
        TrackedVector source, target;
        for (uint32_t id : {1u, 2u, 3u})
            source.Create(id);
        target.Create(9);
        ASSERT_NE(source.Find(3), nullptr);  // primes the source's cache
        const IdList wanted{3, 1};
        // Replaces the target's content, so its old object 9 is destroyed, while 1 and 3 change
        // owner without being deleted. The id list only selects: {3, 1} still arrives as 1, 3.
        target.TakeObjects(source, &wanted);
        EXPECT_EQ(IdsOf(target), (IdList{1, 3}));
        EXPECT_EQ(IdsOf(source), (IdList{2}));
        EXPECT_EQ(source.Find(3), nullptr);
        EXPECT_EQ(g_destroyed, (std::multiset<uint32_t>{9}));

        target.TakeObjects(target, nullptr);  // from itself: nothing is lost
        EXPECT_EQ(IdsOf(target), (IdList{1, 3}));
        // A null list takes everything. The 2 left in source is destroyed to make room, and target
        // ends up empty.
        source.TakeObjects(target, nullptr);
        EXPECT_EQ(IdsOf(source), (IdList{1, 3}));
        EXPECT_EQ(target.GetCount(), 0u);
        EXPECT_EQ(g_destroyed, (std::multiset<uint32_t>{9, 2}));
    }
    EXPECT_EQ(g_destroyed, (std::multiset<uint32_t>{1, 2, 3, 9}));
}

TEST(ParameterObjectVector, CollectRenameAndMarkWithFilters) {
    ParameterObjectVector v;
    for (uint32_t id : {1u, 2u, 3u})
        v.CreateWithProperty(id, "old", mv::Value(static_cast<int>(id)));
    // Gives object 3 the destination name in advance, so that the rename further down has a
    // conflict to refuse.
    v.SetProperty(3, "new", mv::Value(0));

    IdList ids{2};
    // Adds only ids that are not yet listed, behind those already there: {2} becomes {2, 1, 3}.
    v.CollectIds(ids, nullptr);
    EXPECT_EQ(ids, (IdList{2, 1, 3}));
    IdList some;
    AcceptIds odd({1, 3});
    v.CollectIds(some, &odd);
    EXPECT_EQ(some, (IdList{1, 3}));

    // Object 2 is left out by the filter and 3 by the name conflict, so just object 1 is renamed
    // and counted.
    EXPECT_EQ(v.RenamePropertyAll("old", "new", &odd), 1);  // 3 already has "new"
    EXPECT_TRUE(v.HasProperty(1, "new"));
    EXPECT_TRUE(v.HasProperty(2, "old"));

    EXPECT_EQ(v.MarkClean(1), 1);
    EXPECT_EQ(v.MarkClean(99), 0);
    const IdList two{2};
    // Limited to the listed ids: object 2 becomes Clean while object 3 keeps its New state.
    v.MarkClean(&two);
    EXPECT_EQ(v.GetProperties(2).GetState("old"), PropertyMap::Clean);
    EXPECT_EQ(v.GetProperties(3).GetState("new"), PropertyMap::New);
    // A null list means every object, so object 1, marked clean above, is modified again.
    v.MarkModified(nullptr);
    EXPECT_TRUE(v.IsModified(3));
    EXPECT_TRUE(v.IsPropertyModified(1, "new"));
    // "*" stands for all properties of the object.
    v.MarkPropertyClean(1, "*");
    EXPECT_FALSE(v.IsModified(1));

    EXPECT_TRUE(ParameterObjectVector::IdListContains(nullptr, 42));
    EXPECT_FALSE(ParameterObjectVector::IdListContains(&two, 42));
    IdList list;
    EXPECT_TRUE(ParameterObjectVector::AddIdOnce(list, 4));
    EXPECT_FALSE(ParameterObjectVector::AddIdOnce(list, 4));
}

}  // namespace
