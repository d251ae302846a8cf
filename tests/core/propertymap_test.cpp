/*
 * Checks PropertyMap, an ordered set of named, typed values that each carry a state such as New,
 * Clean, Modified or Locked. A table runs the set modes against an existing and a missing name;
 * the other tests cover states, names, conversions, copying, geometry and colours, and the name
 * hash. The last test reads an allocation counter before and after a run of lookups to show that
 * finding a name needs no heap memory.
 */
#include "core/propertymap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cstdlib>
#include <new>
#include <vector>

#include "support/alloccounter.inc"

namespace {

using M = PropertyMap;

// Starting point for the table: one property in state New whose type is fixed to long.
M WithLong5() {
    M m;
    m.Add("a", mv::Value(5));
    return m;
}

// One call of Set and everything expected afterwards. The state always refers to "a", even when
// the call names "b", and is 0 once "a" is removed.
struct SetCase {
    int mode;
    const char* name;  // "a" exists as a long 5 with a fixed type
    mv::Value value;
    bool want;
    bool wantChanged;
    const wchar_t* wantA;  // text of "a" afterwards, nullptr: "a" removed
    bool wantB;            // "b" present afterwards
    int wantStateA;
};

TEST(PropertyMapSet, EveryModeOnExistingAndMissingNames) {
    // Reading the rows: 2.5 converted to long gives 3, and text that is no number leaves 5 in
    // place. For a missing name the Existing modes fail, while the IfPresent modes succeed without
    // doing anything. RemoveOrAdd removes "a" yet reports no change. The unlisted mode 99 sets the
    // value just as SetOrAdd does.
    const std::vector<SetCase> cases = {
        {M::ConvertOrAdd, "a", mv::Value(2.5), true, true, L"3", false, M::Modified},
        {M::ConvertOrAdd, "a", mv::Value(L"abc"), false, false, L"5", false, M::New},
        {M::ConvertOrAdd, "b", mv::Value(2.5), true, true, L"5", true, M::New},
        {M::ConvertExisting, "b", mv::Value(2.5), false, false, L"5", false, M::New},
        {M::ConvertIfPresent, "b", mv::Value(2.5), true, false, L"5", false, M::New},
        {M::SetOrAdd, "a", mv::Value(2.5), false, false, L"5", false, M::New},
        {M::SetOrAdd, "a", mv::Value(6), true, true, L"6", false, M::Modified},
        {M::SetOrAdd, "a", mv::Value(5), true, false, L"5", false, M::New},
        {M::SetOrAdd, "b", mv::Value(6), true, true, L"5", true, M::New},
        {M::AddOnly, "a", mv::Value(6), false, false, L"5", false, M::New},
        {M::AddOnly, "b", mv::Value(6), true, true, L"5", true, M::New},
        {M::AddIfMissing, "a", mv::Value(6), true, false, L"5", false, M::New},
        {M::SetExisting, "b", mv::Value(6), false, false, L"5", false, M::New},
        {M::SetExisting, "a", mv::Value(6), true, true, L"6", false, M::Modified},
        {M::SetIfPresent, "b", mv::Value(6), true, false, L"5", false, M::New},
        {M::RemoveOrAdd, "a", mv::Value(6), true, false, nullptr, false, 0},
        {M::RemoveOrAdd, "b", mv::Value(6), true, true, L"5", true, M::New},
        {99, "a", mv::Value(6), true, true, L"6", false, M::Modified},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " name " << c.name);
        M m = WithLong5();
        bool changed = false;
        EXPECT_EQ(m.Set(c.name, c.value, static_cast<M::SetMode>(c.mode), &changed), c.want);
        EXPECT_EQ(changed, c.wantChanged);
        EXPECT_EQ(m.Has("a"), c.wantA != nullptr);
        if (c.wantA) {
            EXPECT_EQ(m.GetValueAsString("a"), c.wantA);
            // The type stays long in every row that keeps "a", whether the value was converted,
            // replaced or refused.
            EXPECT_EQ(m.GetType("a"), mv::TypeLong);
        }
        EXPECT_EQ(m.Has("b"), c.wantB);
        EXPECT_EQ(m.GetState("a"), c.wantStateA);
    }
}

// Set refuses "*", "?" and the empty name and stores nothing. Add does accept an empty name, and
// "**" is an ordinary one, so the match is on the whole name.
TEST(PropertyMapSet, ReservedNamesAreRefusedInEveryMode) {
    for (int mode = 0; mode <= 9; ++mode) {
        for (const char* name : {"*", "?", ""}) {
            M m;
            EXPECT_FALSE(m.Set(name, mv::Value(1), static_cast<M::SetMode>(mode))) << mode << name;
            EXPECT_EQ(m.GetCount(), 0u);
        }
    }
    M m;
    EXPECT_TRUE(m.Add("", mv::Value(1)));
    EXPECT_TRUE(m.Has(""));
    EXPECT_TRUE(m.Set("**", mv::Value(1), M::SetOrAdd));
}

TEST(PropertyMapSet, EqualValuesToleranceTypeChangeAndLock) {
    M m;
    m.Add("d", 1.0);
    m.MarkClean("d");
    bool changed = false;
    // 1.0 + DBL_EPSILON is the next double above 1.0 and counts as equal, so the state stays
    // Clean. Four steps away is a real change.
    EXPECT_TRUE(m.Set("d", mv::Value(1.0 + DBL_EPSILON), M::SetOrAdd, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(m.GetState("d"), M::Clean);
    EXPECT_TRUE(m.Set("d", mv::Value(1.0 + 4 * DBL_EPSILON), M::SetOrAdd, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(m.GetState("d"), M::Modified);

    EXPECT_EQ(m.SetTypeChangeAllowed("d", true), 1);
    EXPECT_TRUE(m.Set("d", "now text"));
    EXPECT_EQ(m.GetType("d"), mv::TypeString);

    // A lock blocks Set even though type changes are allowed and the new value has the same type.
    m.SetState("d", M::Locked);
    EXPECT_FALSE(m.Set("d", "other"));
    EXPECT_EQ(m.GetString("d"), "now text");

    M n;
    n.Add("null", mv::Value());
    // A null property has no type to convert to: the call succeeds, but value and state stay as
    // they were.
    EXPECT_TRUE(n.Set("null", mv::Value(5), M::ConvertOrAdd));
    EXPECT_EQ(n.GetType("null"), mv::TypeNull);
    EXPECT_EQ(n.GetState("null"), M::New);
}

// Starts with one property in each state. The marking calls skip the locked one, hence the counts
// of 3, and a locked property alone does not make the map modified.
TEST(PropertyMapStates, MarkOperationsLeaveLockedAlone) {
    M m;
    for (const char* name : {"n", "m", "c", "l"})
        m.Add(name, 1);
    m.SetState("m", M::Modified);
    m.SetState("c", M::Clean);
    m.SetState("l", M::Locked);
    EXPECT_TRUE(m.IsModified());
    m.MarkClean("*");
    EXPECT_EQ(m.GetState("n"), M::Clean);
    EXPECT_EQ(m.GetState("m"), M::Clean);
    EXPECT_EQ(m.GetState("c"), M::Clean);
    EXPECT_EQ(m.GetState("l"), M::Locked);
    EXPECT_FALSE(m.IsModified());
    EXPECT_EQ(m.MarkAllModified(), 3);
    EXPECT_TRUE(m.IsLocked("l"));
    EXPECT_EQ(m.ChangeAllStates(M::Modified, M::New), 3);
    // Unlike the marking calls, SetState with "*" also reaches the locked property, so it counts
    // 4. With a single name it returns the previous state instead, or 0 if the name is missing.
    EXPECT_EQ(m.SetState("*", M::Clean), 4);
    EXPECT_EQ(m.SetState("n", M::New), M::Clean);
    EXPECT_EQ(m.SetState("missing", M::New), 0);
    EXPECT_FALSE(m.ChangeState("missing", M::New, M::Clean));
}

TEST(PropertyMapNames, RenameRemoveAndMissingNames) {
    M m;
    m.Add("a", 1);
    m.Add("b", 2);
    m.Add("c", 3);
    m.MarkClean("a");
    EXPECT_FALSE(m.Rename("a", "a"));
    EXPECT_FALSE(m.Rename("a", "b"));
    EXPECT_FALSE(m.Rename("x", "y"));
    // Keeps position and state but must renew the stored hash, since the name has changed.
    // Renaming to the same name or to one already in use is refused above.
    EXPECT_TRUE(m.Rename("a", "z"));
    EXPECT_EQ(m.GetEntry(0)->GetName(), "z");
    EXPECT_EQ(m.GetState("z"), M::Clean);
    EXPECT_EQ(m.GetEntry(0)->GetHash(), mv::HashString(L"z"));
    EXPECT_TRUE(m.Remove("b"));
    EXPECT_FALSE(m.Remove("b"));
    // Removal closes the gap, so "c" moves from index 2 to 1 and index 2 is past the end.
    EXPECT_EQ(m.GetEntry(1)->GetName(), "c");
    EXPECT_EQ(m.GetEntry(2), nullptr);

    EXPECT_EQ(m.GetTypeName("missing"), "null");
    EXPECT_EQ(m.GetType("missing"), mv::TypeNull);
    EXPECT_EQ(m.GetState("missing"), 0);
    EXPECT_TRUE(m.GetValue("missing").IsInvalid());
    EXPECT_EQ(m.GetLong("missing", 7), 7);
    EXPECT_TRUE(M::Empty().GetCount() == 0);

    wxArrayString names;
    EXPECT_EQ(m.GetNames(names), 2u);
    EXPECT_EQ(names[1], "c");
}

// The GetTyped getters demand the exact type and otherwise return the default, even from long to
// unsigned long. GetLong converts the text "12", but GetString does not turn a number into text;
// GetValueAsString does.
TEST(PropertyMapRead, TypedGettersAndConversions) {
    M m;
    m.Add("l", 300);
    m.Add("d", 2.5);
    m.Add("s", "12");
    m.Add("b", true);
    m.Add("u", mv::Value(7u));
    EXPECT_EQ(m.GetTypedLong("l", 9), 300);
    EXPECT_EQ(m.GetTypedLong("d", 9), 9);
    EXPECT_EQ(m.GetTypedDouble("d", 9), 2.5);
    EXPECT_EQ(m.GetTypedULong("u", 9), 7u);
    EXPECT_EQ(m.GetTypedULong("l", 9), 9u);
    EXPECT_EQ(m.GetLong("s", 9), 12);
    EXPECT_EQ(m.GetString("l", "dflt"), "dflt");
    EXPECT_EQ(m.GetString("s", "dflt"), "12");
    EXPECT_EQ(m.GetValueAsString("d", "dflt"), "2.5");
    EXPECT_TRUE(m.IsTrue("b"));
    EXPECT_FALSE(m.IsTrue("l"));
    EXPECT_TRUE(m.HasTypeName("b", "bool"));
    EXPECT_FALSE(m.HasTypeName("b", "Bool"));
    EXPECT_TRUE(m.HasType("u", mv::TypeULong));

    EXPECT_FALSE(m.ConvertTo("s", mv::TypeLong));  // fixed type refuses
    EXPECT_FALSE(m.ConvertTo("s", "long"));
    // A missing name has nothing to convert and counts as success.
    EXPECT_TRUE(m.ConvertTo("missing", "long"));
    m.SetTypeChangeAllowed("*", true);
    EXPECT_TRUE(m.ConvertTo("s", "long"));
    EXPECT_EQ(m.GetType("s"), mv::TypeLong);
    // False means that at least one property failed, not that nothing changed: "l" has the new
    // type afterwards.
    EXPECT_FALSE(m.ConvertTo("*", mv::TypeInt8));  // 300 does not fit
    EXPECT_EQ(m.GetType("l"), mv::TypeInt8);
}

TEST(PropertyMapRead, PropertiesEqualAndCopies) {
    M m;
    m.Add("d1", 1.0);
    m.Add("d2", 1.0 + 1e-7);
    m.Add("f", mv::Value(1.0f));
    // Two missing properties are equal. A double and a float are not, even with the same value and
    // a tolerance of 1, because the types differ.
    EXPECT_TRUE(m.PropertiesEqual("x", "y", 0, 0));
    EXPECT_FALSE(m.PropertiesEqual("d1", "f", 1, 1));
    // The values differ by 1e-7, which is below FLT_EPSILON (about 1.19e-7) but far above
    // DBL_EPSILON.
    EXPECT_TRUE(m.PropertiesEqual("d1", "d2", FLT_EPSILON, FLT_MIN));
    EXPECT_FALSE(m.PropertiesEqual("d1", "d2", DBL_EPSILON, DBL_MIN));

    EXPECT_FALSE(m.CopyProperty("x", "missing", M::SetOrAdd));
    EXPECT_TRUE(m.CopyProperty("d1", "d1", M::SetOrAdd));
    EXPECT_TRUE(m.CopyProperty("copy", "d2", M::SetOrAdd));
    EXPECT_EQ(m.GetDouble("copy"), 1.0 + 1e-7);

    M other;
    // Succeeds without adding anything when the source is missing, whereas CopyProperty above
    // returns false.
    EXPECT_TRUE(other.SetFrom("x", m, "missing", M::SetOrAdd));
    EXPECT_FALSE(other.Has("x"));
    EXPECT_TRUE(other.SetFrom("d1", m, M::SetOrAdd));
    EXPECT_TRUE(other.SetFrom("y", m, "f", M::SetOrAdd));
    EXPECT_EQ(other.GetType("y"), mv::TypeFloat);
    EXPECT_TRUE(other.SetAll(m, M::SetOrAdd));
    // d1 and y were there already; d2, f and copy are new, which makes 5.
    EXPECT_EQ(other.GetCount(), 5u);
    EXPECT_FALSE(other.SetAll(m, M::AddOnly));
    EXPECT_TRUE(M().SetAll(M(), M::AddOnly));
    // The map is its own source and loses entries while it is being read; all of them must still
    // be reached.
    EXPECT_TRUE(other.SetAll(other, M::RemoveOrAdd));
    EXPECT_EQ(other.GetCount(), 0u);

    EXPECT_EQ(WithLong5().Dump(";"), "'a';'long';'5'\n");
}

// The packing depends on the overload: with a default, 0x00FF0000 reads as opaque blue; without
// one, as red with alpha 0. A null value returns the default, just like a missing name.
TEST(PropertyMapRead, GeometryAndBothColourPackings) {
    M m;
    m.Add("c", mv::Value(0x00FF0000u));
    wxColour byDefault = m.GetColour("c", *wxGREEN);
    EXPECT_EQ(byDefault, wxColour(0, 0, 255, 255));
    EXPECT_EQ(m.GetColour("c"), wxColour(255, 0, 0, 0));
    EXPECT_EQ(m.GetColour("missing", wxColour(1, 2, 3, 4)), wxColour(1, 2, 3, 4));
    EXPECT_EQ(m.GetColour("missing"), wxColour(0, 0, 0, 0));
    m.Add("null", mv::Value());
    EXPECT_EQ(m.GetColour("null", wxColour(1, 2, 3, 4)), wxColour(1, 2, 3, 4));

    m.Add("width", 100);
    m.Add("height", 50);
    EXPECT_EQ(m.GetScaledSize(wxSize(1, 1)), wxSize(100, 50));
    m.Add("scaling factor", 1.5);
    EXPECT_EQ(m.GetScaledSize(wxSize(1, 1)), wxSize(150, 75));
    m.Add("x", -3);
    // The factor 1.5 applies to defaults too: the missing y becomes 2 * 1.5 = 3. The x of -3 * 1.5
    // = -4.5 comes out as -4.
    EXPECT_EQ(m.GetScaledPoint(wxPoint(2, 2)), wxPoint(-4, 3));
    EXPECT_EQ(m.GetPoint(wxPoint(2, 2)), wxPoint(-3, 2));
    EXPECT_EQ(m.GetSize(wxSize(0, 0)), wxSize(100, 50));
}

// Each step computes hash * 65599 + unit in 32 bits. "ab" gives 97 * 65599 + 98 = 6363201, and
// adding "c" gives 417419622498, which wraps to 807794786. Null hashes like an empty string.
TEST(PropertyMapHash, KnownValues) {
    EXPECT_EQ(mv::HashString(L""), 0u);
    EXPECT_EQ(mv::HashString(L"a"), 97u);
    EXPECT_EQ(mv::HashString(L"abc"), 807794786u);
    EXPECT_EQ(mv::HashString(static_cast<const wchar_t*>(nullptr)), 0u);
    // Hashed as the surrogate pair D83D DE00.
    EXPECT_EQ(mv::HashString(L"\U0001F600"), 0xDE00u + 0xD83Du * 65599u);
}

TEST(PropertyMapLookup, FindsByNameWithoutAllocating) {
    M m;
    for (int i = 0; i < 100; ++i)
        m.Add(wxString::Format("property %d", i), i);
    const wxString key = "property 77";
    // No text is built and no test macro runs between the two counter readings, as either could
    // allocate. The results are summed and checked afterwards.
    long before = g_allocations.load();
    int32_t sum = 0;
    sum += m.GetLong(key, -1);
    sum += m.GetLong("property 78", -1);
    sum += m.GetLong(L"property 79", -1);
    sum += m.GetValue(key).GetInt(0);
    sum += m.Has("property 99") ? 1 : 0;
    sum += m.GetBool("missing", false) ? 1 : 0;
    sum += static_cast<int32_t>(m.GetDouble(key, 0.0));
    long after = g_allocations.load();
    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(sum, 77 + 78 + 79 + 77 + 1 + 77);
    // Kept outside the measured stretch because Format builds a new string.
    EXPECT_EQ(m.GetLong(wxString::Format("property %d", 3), -1), 3);
}

}  // namespace
