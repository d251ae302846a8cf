/*
 * Checks a list of recent strings that keeps itself in the configuration under a path. The tests
 * drive a RecentList with calls such as Add, SetMaxCount, Clear and Load, then look either at its
 * entries, newest first, or at the Number and Entry keys beneath the same path. The list and the
 * test share the object behind Config(), so a test sets its path before it reads or writes keys by
 * their short names.
 */
#include "gui/recentlist.h"

#include "guifixture.h"

#include <vector>

namespace {

class RecentListTest : public GuiTest {
protected:
    static std::vector<wxString> Entries(const RecentList& list) {
        std::vector<wxString> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.GetEntry(i));
        return out;
    }
    const wxString m_path = "/Recent/Ports";
};

TEST_F(RecentListTest, NewListIsEmptyAndAddStoresMaximumAndEntry) {
    RecentList list(m_path);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetMaxCount(), 10);
    EXPECT_EQ(list.Add("COM1"), 1);
    Config()->SetPath(m_path);
    EXPECT_EQ(Config()->ReadLong("Number", -1), 10);
    EXPECT_EQ(Config()->Read("Entry1", ""), "COM1");
}

TEST_F(RecentListTest, AddMovesToFrontWithoutDuplicates) {
    RecentList list(m_path);
    list.Add("c");
    list.Add("b");
    list.Add("a");
    EXPECT_EQ(Entries(list), (std::vector<wxString>{"a", "b", "c"}));
    list.Add("b");
    EXPECT_EQ(Entries(list), (std::vector<wxString>{"b", "a", "c"}));
    list.Add("A");  // case matters
    EXPECT_EQ(Entries(list), (std::vector<wxString>{"A", "b", "a", "c"}));
}

TEST_F(RecentListTest, FullListDropsTheOldest) {
    RecentList list(m_path);
    for (int i = 1; i <= 11; ++i)
        list.Add(wxString::Format("e%d", i));
    ASSERT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.GetEntry(0), "e11");
    // Eleven additions against a maximum of ten push out e1, so index 9, the last one, holds e2.
    EXPECT_EQ(list.GetEntry(9), "e2");
    // Another owner of the same path sees it, newest first.
    RecentList other(m_path);
    EXPECT_EQ(Entries(other), Entries(list));
}

TEST_F(RecentListTest, MaximumZeroKeepsNothing) {
    RecentList list(m_path);
    list.Add("x");
    list.SetMaxCount(0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Add("y"), 0);
    Config()->SetPath(m_path);
    EXPECT_EQ(Config()->ReadLong("Number", -1), 0);

    // A stored maximum of 0 also wins over a stored entry: "old" is present but is not loaded.
    Config()->SetPath("/Recent/Stored");
    Config()->Write("Number", 0L);
    Config()->Write("Entry1", "old");
    RecentList stored("/Recent/Stored");
    EXPECT_EQ(stored.GetCount(), 0);
    EXPECT_EQ(stored.GetMaxCount(), 0);
}

TEST_F(RecentListTest, GapEndsTheStoredList) {
    Config()->SetPath(m_path);
    Config()->Write("Entry1", "one");
    Config()->Write("Entry2", "two");
    // Entry3 is missing, so loading stops after "two" and never reaches "four".
    Config()->Write("Entry4", "four");
    RecentList list(m_path);
    EXPECT_EQ(Entries(list), (std::vector<wxString>{"one", "two"}));
    EXPECT_EQ(list.GetEntry(-1), "");
    EXPECT_EQ(list.GetEntry(2), "");
}

TEST_F(RecentListTest, ClearRemovesStoredGroup) {
    RecentList list(m_path);
    list.Add("a");
    list.SetMaxCount(3);
    EXPECT_EQ(list.GetCount(), 1);  // in memory still, nothing saved
    // Add had stored the group, so its absence shows that SetMaxCount deletes it.
    EXPECT_FALSE(Config()->HasGroup(m_path));
    list.Save();
    // Saving first gives Clear a stored group to delete.
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(Config()->HasGroup(m_path));
    list.Add("b");
    // ClearEntries empties memory only, which is why Load can bring "b" back.
    list.ClearEntries();
    EXPECT_EQ(list.GetCount(), 0);
    list.Load();
    EXPECT_EQ(Entries(list), (std::vector<wxString>{"b"}));
}

}  // namespace
