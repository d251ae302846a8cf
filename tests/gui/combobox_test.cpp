/*
 * Checks a read-only combo box whose items come from one string of "number:text" entries joined by
 * a separator character. Table builds such strings, the fixture creates the box with three entries
 * and "Two" selected, and Listed reads texts and numbers back for comparison. The tests cover the
 * lookup by number and the replacement of the table.
 */
#include "gui/combobox.h"

#include "guifixture.h"

#include <wx/frame.h>

namespace {

using mvx::ComboBox;

const wxString kSep(wxChar(0x1F));

using Items = std::vector<std::pair<wxString, int32_t>>;

wxString Table(std::initializer_list<const char*> entries) {
    wxString text;
    for (const char* entry : entries) {
        if (!text.empty())
            text += kSep;
        text += entry;
    }
    return text;
}

class ComboBoxTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "combo");
        combo = new ComboBox;
        ASSERT_TRUE(combo->Create(frame, 123, Table({"1:One", "2:Two", "3:Three"}), "Two"));
    }
    void TearDown() override {
        frame->Destroy();
        GuiTest::TearDown();
    }

    std::vector<std::pair<wxString, int32_t>> Listed() const {
        std::vector<std::pair<wxString, int32_t>> items;
        for (unsigned i = 0; i < combo->GetCount(); ++i) {
            auto* data = dynamic_cast<mvx::LongValueData*>(combo->GetClientObject(i));
            // -99 marks an item that carries no number; no table here uses that value.
            items.emplace_back(combo->GetString(i), data ? data->GetValue() : -99);
        }
        return items;
    }

    wxFrame* frame = nullptr;
    ComboBox* combo = nullptr;
};

TEST_F(ComboBoxTest, ItemsAreTheTableTextsCarryingTheNumbers) {
    // Create was given 123, yet the box ends up with its own fixed id.
    EXPECT_EQ(combo->GetId(), mvx::ComboBoxId);
    EXPECT_EQ(combo->GetName(), "mvxComboBox");
    EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
    EXPECT_EQ(Listed(), (Items{{"One", 1}, {"Two", 2}, {"Three", 3}}));
    EXPECT_TRUE(combo->HasSelection());
    EXPECT_EQ(combo->GetSelectedValue(), 2);
}

TEST_F(ComboBoxTest, SelectingByNumber) {
    EXPECT_TRUE(combo->SelectValue(3));
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(combo->GetSelectedValue(), 3);
    // An unknown number is refused and leaves the selection where it was.
    EXPECT_FALSE(combo->SelectValue(9));
    EXPECT_EQ(combo->GetSelection(), 2);
    combo->SetSelection(wxNOT_FOUND);
    EXPECT_FALSE(combo->HasSelection());
    EXPECT_EQ(combo->GetSelectedValue(), -1);
}

TEST_F(ComboBoxTest, ANewTableKeepsTheItemsStillWanted) {
    struct Case {
        wxString table;
        Items items;
    } cases[] = {
        {Table({"1:One", "2:Two", "3:Three"}), {{"One", 1}, {"Two", 2}, {"Three", 3}}},
        {Table({"5:One", "6:Two", "7:Three"}), {{"One", 5}, {"Two", 6}, {"Three", 7}}},  // numbers renewed
        {Table({"6:Two", "7:Three"}), {{"Two", 6}, {"Three", 7}}},                        // the first dropped
        {Table({"6:Two", "7:Middle", "8:Three"}), {{"Two", 6}, {"Middle", 7}, {"Three", 8}}},
        {Table({"8:THREE"}), {{"Three", 8}}},  // found without case, keeps its own
        {wxString(), {}},
    };
    // Each table is applied to the items the previous one left, so the order of the cases matters:
    // "Three" keeps its spelling under "8:THREE" because it is still listed from the case before.
    for (const Case& c : cases) {
        combo->SetValueTable(c.table);
        EXPECT_EQ(Listed(), c.items) << c.table;
    }
    EXPECT_FALSE(combo->SelectValue(8));
}

}  // namespace
