/*
 * Checks how a ParameterObject reports changes, what copying and assigning do to its property
 * states, and how filters and id collectors behave. The observer tests pass a recorder to the
 * setters and then compare the recorded texts or their count. The filter tests build AND, OR and
 * NOT composites over a leaf with a constant answer. Composites keep clones of the filters they
 * are given, and the leaf counts its own destruction to show who owns what.
 */
#include "core/parameterobject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mvx::ParameterObject;
using mvx::ParameterObjectFilter;

// Records every notification, to prove exactly when observers are told.
struct RecordingObserver : mvx::ParameterObjectObserver {
    // Texts in order of arrival, such as "changed 7 value"; the object pointer is not recorded.
    std::vector<wxString> calls;
    bool ObjectCreated(uint32_t id, ParameterObject*) override {
        calls.push_back(wxString::Format("created %u", id));
        return true;
    }
    bool PropertyChanged(uint32_t id, ParameterObject*, const wxString& name) override {
        calls.push_back(wxString::Format("changed %u %s", id, name));
        return true;
    }
};

// Leaf filter with a fixed answer. The destructor bumps the optional counter through a plain
// pointer, so the int must outlive the filter.
class ConstFilter : public ParameterObjectFilter {
public:
    explicit ConstFilter(bool accept, int* deleted = nullptr) : accept_(accept), deleted_(deleted) {}
    ~ConstFilter() override {
        if (deleted_)
            ++*deleted_;
    }
    bool Accept(const ParameterObject&) const override { return accept_; }
    // Passes on the answer but not the counter: a clone holds a null pointer, so destroying it is
    // not counted.
    std::unique_ptr<ParameterObjectFilter> Clone() const override { return std::make_unique<ConstFilter>(accept_); }

private:
    bool accept_;
    int* deleted_;
};

// Success and notification are separate results: setting an equal value, AddIfMissing on an
// existing name and a removal all return true without a call. Each case gets a new object 7 whose
// "value" is 5, so no case depends on the one before.
TEST(ParameterObject, ObserverHearsOnlyRealChanges) {
    struct Case {
        const char* what;
        const char* name;
        mv::Value value;
        PropertyMap::SetMode mode;
        bool want;
        size_t wantCalls;
    };
    // 6.5 shows both ways of treating a type mismatch: SetOrAdd refuses it because the property
    // holds an integer, while ConvertOrAdd fits it to the stored type and reports one change.
    const std::vector<Case> cases = {
        {"equal value", "value", mv::Value(5), PropertyMap::SetOrAdd, true, 0},
        {"new value", "value", mv::Value(6), PropertyMap::SetOrAdd, true, 1},
        {"new property", "other", mv::Value(6), PropertyMap::SetOrAdd, true, 1},
        {"refused type", "value", mv::Value(6.5), PropertyMap::SetOrAdd, false, 0},
        {"converted", "value", mv::Value(6.5), PropertyMap::ConvertOrAdd, true, 1},
        {"add only on existing", "value", mv::Value(6), PropertyMap::AddOnly, false, 0},
        {"add if missing on existing", "value", mv::Value(6), PropertyMap::AddIfMissing, true, 0},
        {"removal", "value", mv::Value(6), PropertyMap::RemoveOrAdd, true, 0},
        {"reserved name", "*", mv::Value(6), PropertyMap::SetOrAdd, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParameterObject o(7);
        // Added straight to the property map and before the observer exists, so the starting value
        // leaves no record.
        o.GetProperties().Add("value", mv::Value(5));
        RecordingObserver obs;
        EXPECT_EQ(o.SetProperty(c.name, c.value, c.mode, &obs), c.want);
        // Fatal on a mismatch, because calls[0] below would read past the end of an empty vector.
        ASSERT_EQ(obs.calls.size(), c.wantCalls);
        if (c.wantCalls) {
            EXPECT_EQ(obs.calls[0], wxString::Format("changed 7 %s", c.name));
        }
    }
}

// Property states tell the two operations apart: a copy has New properties and an assigned object
// Modified ones, although the source's are Clean. Copying the object also carries its flags over,
// while building from a property map leaves flag 0 at 0.
TEST(ParameterObject, CopiesAreNewAndAssignmentsModified) {
    ParameterObject a(1);
    a.GetProperties().Add("x", 1);
    a.GetProperties().Add("y", 2);
    a.MarkClean();
    a.SetFlag(0, 3);
    ParameterObject copy(a);
    EXPECT_EQ(copy.GetProperties().GetState("x"), PropertyMap::New);
    EXPECT_EQ(copy.GetFlag(0), 3);
    ParameterObject fromList(9, a.GetProperties());
    EXPECT_EQ(fromList.GetProperties().GetState("y"), PropertyMap::New);
    EXPECT_EQ(fromList.GetFlag(0), 0);
    ParameterObject target(2);
    // Replaces the id too, so target changes from 2 to 1.
    target = a;
    EXPECT_EQ(target.GetId(), 1u);
    EXPECT_EQ(target.GetProperties().GetState("x"), PropertyMap::Modified);
    EXPECT_EQ(target.GetProperties().GetState("y"), PropertyMap::Modified);
    EXPECT_EQ(a.GetProperties().GetState("x"), PropertyMap::Clean);
}

TEST(ParameterObject, BulkSettersAndForwarders) {
    ParameterObject o(4);
    PropertyMap src;
    src.Add("a", 1);
    src.Add("b", "text");
    RecordingObserver obs;
    EXPECT_TRUE(o.SetProperties(src, PropertyMap::SetOrAdd, &obs));
    EXPECT_EQ(obs.calls.size(), 2u);
    EXPECT_FALSE(o.SetProperties(src, PropertyMap::AddOnly, &obs));
    // The source is the object's own map, so the setter reads and writes the same container. The
    // values are equal, and the call must still succeed.
    EXPECT_TRUE(o.SetProperties(o.GetProperties(), PropertyMap::SetOrAdd, &obs));
    // When the source property is missing, the bool argument decides the result: true here, false
    // on the next line. Neither call creates "c"; the third one does, from "a".
    EXPECT_TRUE(o.SetPropertyFrom("c", src, "missing", PropertyMap::SetOrAdd, true, &obs));
    EXPECT_FALSE(o.SetPropertyFrom("c", src, "missing", PropertyMap::SetOrAdd, false, &obs));
    EXPECT_TRUE(o.SetPropertyFrom("c", src, "a", PropertyMap::SetOrAdd, false, &obs));
    EXPECT_EQ(o.GetLong("c"), 1);
    EXPECT_EQ(o.GetString("a"), "1");
    EXPECT_TRUE(o.HasPropertyTypeName("b", "string"));
    // The results match the setting before each call: off at first, then on from the line above.
    EXPECT_FALSE(o.SetTypeChangeAllowed("a", true));
    EXPECT_TRUE(o.SetTypeChangeAllowed("a", false));
    EXPECT_FALSE(o.SetTypeChangeAllowed("*", true));
    // Counts the properties that were marked: a, b and c.
    EXPECT_EQ(o.MarkClean(), 3);
    EXPECT_FALSE(o.IsModified());
    o.MarkPropertyModified("b");
    EXPECT_TRUE(o.IsPropertyModified("b"));
    EXPECT_TRUE(o.RenameProperty("b", "bb"));
    EXPECT_TRUE(o.RemoveProperty("bb"));
    EXPECT_FALSE(o.HasProperty("bb"));
}

// Without children both AND and OR accept, while NOT rejects. A null filter accepts as well, so
// "no filter" means every object passes.
TEST(ParameterObjectFilter, CompositesTruthTable) {
    ParameterObject o(1);
    ConstFilter yes(true), no(false);
    struct Case {
        const char* what;
        std::unique_ptr<ParameterObjectFilter> f;
        bool want;
    };
    // Filled by push_back because a Case owns a unique_ptr and cannot be copied out of an
    // initializer list.
    std::vector<Case> cases;
    cases.push_back({"NOT without child", std::make_unique<mvx::ParameterObjectFilterNOT>(), false});
    cases.push_back({"AND without children", std::make_unique<mvx::ParameterObjectFilterAND>(), true});
    cases.push_back({"OR without children", std::make_unique<mvx::ParameterObjectFilterOR>(), true});
    cases.push_back({"AND yes no", std::make_unique<mvx::ParameterObjectFilterAND>(yes, no), false});
    cases.push_back({"AND yes yes", std::make_unique<mvx::ParameterObjectFilterAND>(yes, yes), true});
    cases.push_back({"OR yes no", std::make_unique<mvx::ParameterObjectFilterOR>(yes, no), true});
    cases.push_back({"OR no no", std::make_unique<mvx::ParameterObjectFilterOR>(no, no), false});
    cases.push_back({"NOT no", std::make_unique<mvx::ParameterObjectFilterNOT>(no), true});
    cases.push_back({"NOT yes", std::make_unique<mvx::ParameterObjectFilterNOT>(yes), false});
    for (const auto& c : cases) {
        EXPECT_EQ(c.f->Accept(o), c.want) << c.what;
        EXPECT_EQ(c.f->Clone()->Accept(o), c.want) << c.what;
    }
    EXPECT_TRUE(ParameterObjectFilter::Accepts(nullptr, o));
}

// The clone is used after its original and the leaf are gone, so it must own its whole subtree. If
// it shared the child, the last Accept would read a destroyed filter.
TEST(ParameterObjectFilter, ClonesAreIndependent) {
    ParameterObject o(1);
    int deleted = 0;
    std::unique_ptr<ParameterObjectFilter> clone;
    {
        ConstFilter no(false, &deleted);
        auto original = std::make_unique<mvx::ParameterObjectFilterNOT>(no);
        clone = original->Clone();
        mvx::ParameterObjectFilterOR assigned;
        // The right-hand side is a temporary that dies with this statement, so assigned needs
        // children of its own. It then computes (NOT false) OR false, which is true.
        assigned = mvx::ParameterObjectFilterOR(*original, no);
        EXPECT_TRUE(assigned.Accept(o));
    }
    EXPECT_EQ(deleted, 1);  // the caller's filter only; the composites hold clones
    EXPECT_TRUE(clone->Accept(o));
}

// Ids are kept once, at the position of their first notice. The first collector merges created and
// modified ids and ignores the reserved hook, so 11 is absent. The second keeps two lists, and 7
// appears in both because it was created and then changed.
TEST(ParameterObjectObserver, CollectorsKeepFirstNoticeOrder) {
    mvx::ModifiedOrCreatedCollector one;
    one.ObjectCreated(7, nullptr);
    one.PropertyChanged(7, nullptr, "value");
    one.ObjectUpdated(9, nullptr);
    one.ReservedHook1(11, nullptr);
    EXPECT_EQ(one.ids, (mvx::IdList{7, 9}));

    mvx::ModifiedCreatedCollector two;
    two.ObjectCreated(7, nullptr);
    two.PropertyChanged(7, nullptr, "value");
    two.ObjectAdded(8, nullptr);
    two.ObjectUpdated(7, nullptr);
    EXPECT_EQ(two.modifiedIds, (mvx::IdList{7}));
    EXPECT_EQ(two.createdIds, (mvx::IdList{7, 8}));
}

}  // namespace
