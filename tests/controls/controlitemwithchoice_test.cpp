// The choice row: the value table's entry of the parameter's value, the
// chosen entry written back, the data-set picture of the side bar.
#include "controls/controlitemwithchoice.h"

#include "gui/choicectrl.h"
#include "kindsfixture.h"
#include "shell/valuestyles.h"

#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

using kindstest::Hex;

constexpr uint32_t kMode = 0x20005;
// Entries are separated by the character 0x1F and have the form number:text. The field shows them
// with a space after the colon, so the value 2 appears as "2: Auto".
const wxString kTable = wxString("0:Off") + wxChar(0x1F) + "1:On" + wxChar(0x1F) + "2:Auto";

class ChoiceItem : public kindstest::KindsTest {
protected:
    // A paramobjid among the attributes wins over kMode. The cast yields null when the factory
    // makes nothing or another class, so the tests check the pointer before IsValid.
    ControlItemWithChoice* MakeChoice(kindstest::Attributes attributes = {}) {
        PropertyMap map = FileAttributes(attributes);
        if (!map.Has("paramobjid"))
            map.Set("paramobjid", Hex(kMode));
        return dynamic_cast<ControlItemWithChoice*>(Make(L"ChoiceWithLabel", map, &document));
    }
    void AddMode(int32_t value) {
        AddClean(kMode, {{"label", mv::Value("Mode")},
                         {"value", mv::Value(value)},
                         {"value_table", mv::Value(kTable)},
                         {"kestro_id", mv::Value("2.5")}});
    }
};

TEST_F(ChoiceItem, ShowsTheTableEntryAndFollowsTheDocument) {
    AddMode(2);
    ControlItemWithChoice* item = MakeChoice({{"label", "From the file"}});
    ASSERT_TRUE(item && item->IsValid());
    // The parameter's label replaces the file's caption at the first refresh.
    EXPECT_EQ(item->GetCaptionControl()->GetLabel(), "Mode");
    EXPECT_EQ(item->GetNumberControl()->GetLabel(), "2.5");
    EXPECT_EQ(item->GetField()->GetShownText(), "2: Auto");
    // The fallback -1 lies outside the table, so an item without a value cannot pass for one that
    // holds an entry's number.
    EXPECT_DOUBLE_EQ(item->GetValue().GetDouble(-1), 2.0);
    EXPECT_EQ(item->GetField()->GetForegroundColour(), GetValueColour());

    // The write goes through the document and not through the item, so the new text can only come
    // from the document's notification, which arrives later and is waited for.
    ASSERT_EQ(document.SetParameterProperty(kMode, "value", mv::Value(1), false, nullptr, 0), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return item->GetField()->GetShownText() == "1: On"; }))
        << item->GetField()->GetShownText();
    // A modified value of a file document: bold italic, black.
    EXPECT_EQ(item->GetField()->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(item->GetField()->GetForegroundColour(), GetModifiedFileValueColour());
}

TEST_F(ChoiceItem, ChosenEntryIsWrittenAndARefusalReloads) {
    AddMode(0);
    ControlItemWithChoice* item = MakeChoice();
    ASSERT_TRUE(item && item->IsValid());
    // The selection is an index into the table, here equal to the value 2. The test sends the
    // control's event itself, as that is what makes the row write.
    item->GetField()->SetSelection(2);
    item->GetField()->SendCommandEvent(mvxEVT_CHOICECTRL_CHANGED);
    EXPECT_TRUE(guitest::WaitFor([&] { return document.GetParameterInt(kMode, "value", -1) == 2; }));
    EXPECT_TRUE(document.IsPropertyModified(kMode, "value"));
    EXPECT_TRUE(Shown().empty());

    // A property the parameter does not have: refused, reported, reloaded.
    ControlItemWithChoice* second = MakeChoice({{"displayed property", "value_2"}});
    // AddMode sets no value_2, so the write has to fail with result 1. The expected text is
    // formatted by the document, which keeps the test independent of its wording.
    ASSERT_TRUE(second && second->IsValid());
    second->GetField()->SetSelection(1);
    second->GetField()->SendCommandEvent(mvxEVT_CHOICECTRL_ENTER);
    wxString expected;
    document.FormatParameterError(expected, 1, kMode);
    EXPECT_TRUE(guitest::WaitFor([&] { return !Shown().empty(); })) << "no error box";
    EXPECT_EQ(LastError(), expected);
    // Entry 1 was selected just before, so index 0 shows that the refused choice was taken back.
    EXPECT_EQ(second->GetField()->GetSelection(), 0) << "the field was not reloaded";
}

TEST_F(ChoiceItem, WithoutDocumentItIsAnEmptyValidRow) {
    ControlItem* item = Make(L"ChoiceWithLabel", FileAttributes({{"label", "Alone"}}), nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsValid());
    // The value is a real 0 and not the fallback -1, although no document supplies one.
    EXPECT_DOUBLE_EQ(item->GetValue().GetDouble(-1), 0.0);
}

TEST_F(ChoiceItem, SecondDataSetPictureFollowsTheActiveSet) {
    AddClean(0x2008A, {{"value", mv::Value(1)}});
    AddClean(0x700C2, {{"value", mv::Value(0)}});
    // The two data sets differ on purpose: the row has to show value_2 as "1: On", where reading
    // value would give "0: Off".
    AddClean(kMode, {{"value", mv::Value(0)}, {"value_2", mv::Value(1)}, {"value_table", mv::Value(kTable)}});
    ControlItemWithChoice* item = MakeChoice({{"layout", "sidebar"}, {"displayed property", "value_2"}});
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_NE(item->GetDataSetMarker().GetControl(), nullptr);
    EXPECT_FALSE(item->GetDataSetMarker().ShowsActive());
    EXPECT_EQ(item->GetDataSetMarker().GetControl()->GetToolTipText(), "Dataset 2");
    EXPECT_EQ(item->GetField()->GetShownText(), "1: On");
    struct Step {
        int32_t active;
        bool shown;
    } steps[] = {{2, true}, {1, false}};
    // The steps switch the active set to 2 and back to 1, so the picture has to change in both
    // directions. The vector is written directly, past the document, and the notification is
    // therefore sent by hand.
    for (const Step& step : steps) {
        Vector().SetProperty(0x700C2, "value", mv::Value(step.active));
        document.NotifyParameterChanged(0x700C2);
        EXPECT_TRUE(guitest::WaitFor([&] { return item->GetDataSetMarker().ShowsActive() == step.shown; }))
            << "active set " << step.active;
    }
}


// A side-bar row's fixed value width gives way to a long entry, and the row
// grows with it instead of cutting its caption.
TEST_F(ChoiceItem, ALongEntryWidensTheSideBarRow) {
    const wxString entry = "1: Asynchronous motor with encoder feedback";
    // Mid(3) cuts "1: " from the shown text, so the table holds the entry without the space that
    // the field adds.
    AddClean(kMode, {{"label", mv::Value("Motor type")},
                     {"value", mv::Value(1)},
                     {"value_table", mv::Value(wxString("0:Off") + wxChar(0x1F) + "1:" + entry.Mid(3))}});
    ControlItemWithChoice* item = MakeChoice({{"layout", "sidebar"}});
    ASSERT_TRUE(item && item->IsValid());
    ASSERT_EQ(item->GetField()->GetShownText(), entry);
    // The field must be wider than the bare text, and the row must hold the whole caption beside
    // it. A row that kept its fixed width would fail one of the two.
    const int text = item->GetField()->GetTextExtent(entry).x;
    EXPECT_GT(item->GetField()->GetMinSize().x, text);
    EXPECT_GT(item->GetBestSize().x, item->GetCaptionControl()->GetBestSize().x + text);
}

}  // namespace
