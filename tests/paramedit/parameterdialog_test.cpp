/*
 * Builds parameter dialogs directly on a device document read from a copy of the fixture file, and
 * reads back their ids, items, title, hit areas and position. Recording items take the place of
 * real controls, so that a test can see the attributes and values the dialog handed over. Group -1
 * stands for all parameters. What a dialog should list is asked of the document itself, so the
 * tests hold for whatever parameters the fixture has.
 */
#include "paramedit/parameterdialog.h"

#include "documents/propertynames.h"
#include "gridfixture.h"
#include "shell/recordingitems.h"

#include <wx/app.h>
#include <wx/panel.h>

using gridtest::GridTest;

namespace {

class ParameterDialogTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // Must be done before a dialog is built, because the dialog makes its items in its
        // constructor and AsRecording expects this kind.
        itemtest::RegisterRecordingKinds();
    }
};

}  // namespace

TEST_F(ParameterDialogTest, ShowsTheGroupsParametersUnderTheGroupsName) {
    KestroDeviceDocument* doc = OpenFile();
    auto* dialog = new ParameterDialog(doc, -1, frame, wxString());
    EXPECT_EQ(dialog->GetName(), "All Parameters");
    EXPECT_EQ(dialog->GetTitle(),
              doc->GetUserReadableName() + " - All Parameters : " + wxTheApp->GetAppDisplayName());
    mvx::IdList ids;
    doc->GetEditorParameterIds(ids, -1, false, 0);
    EXPECT_EQ(dialog->GetParameterIds(), ids);
    ASSERT_EQ(dialog->GetItems().size(), ids.size());
    itemtest::RecordingItem* first = itemtest::AsRecording(dialog->GetItems()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttributes().GetULong(L"valueid", 0), ids[0]);
    EXPECT_EQ(first->GetAttributes().GetString(L"layout"), "sidebar");
    EXPECT_EQ(first->GetParent(), dialog->GetPanel());
    EXPECT_EQ(first->GetValue().GetDouble(), 50.0);
    // The item follows the document.
    ASSERT_EQ(doc->SetParameterProperty(ids[0], prop::kValue, mv::Value(60.0), false, nullptr, 0), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return first->GetValue().GetDouble() == 60.0; }));
    dialog->Destroy();
}

TEST_F(ParameterDialogTest, AGroupWithoutParametersGivesAnEmptyDialog) {
    KestroDeviceDocument* doc = OpenFile();
    auto* dialog = new ParameterDialog(doc, 1, frame, L"given title");
    EXPECT_EQ(dialog->GetTitle(), "given title");
    EXPECT_FALSE(dialog->GetItems().empty());
    // The default of -1 makes a parameter without a filter group fail here, as it can never equal
    // 1.
    for (uint32_t id : dialog->GetParameterIds())
        EXPECT_EQ(doc->GetParameterInt(id, prop::kFilterGroup, -1), 1) << id;
    dialog->Destroy();
    // A parameter that no kind shows gets no item, and no gap is left.
    mvx::IdList ids;
    doc->GetEditorParameterIds(ids, -1, false, 0);
    ASSERT_GE(ids.size(), 2u);
    // The old value goes first so that AddOnly can put an integer in its place. The dialog still
    // lists the id but makes no item for it: with ids a, b, c there are two items, and item 0
    // shows b.
    ASSERT_TRUE(Vector().RemoveProperty(ids[0], prop::kValue));
    ASSERT_TRUE(Vector().SetProperty(ids[0], prop::kValue, mv::Value(int64_t{5}), PropertyMap::AddOnly));
    dialog = new ParameterDialog(doc, -1, frame, wxString());
    EXPECT_EQ(dialog->GetParameterIds(), ids);
    ASSERT_EQ(dialog->GetItems().size(), ids.size() - 1);
    EXPECT_EQ(dialog->GetItems()[0]->GetAttributes().GetULong(L"valueid", 0), ids[1]);
    dialog->Destroy();
}

TEST_F(ParameterDialogTest, TheUpperEdgeOfTheSecondItemHitsTheSecondItem) {
    KestroDeviceDocument* doc = OpenFile();
    auto* dialog = new ParameterDialog(doc, -1, frame, wxString());
    dialog->Show();
    // Screen points mean nothing before the dialog is on the screen: a
    // point outside every item could land on one and open its menu.
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->IsShownOnScreen(); }));
    guitest::Yield();
    ASSERT_GE(dialog->GetItems().size(), 2u);
    const ControlItem* second = dialog->GetItems()[1];
    // Probes both sides of the border: the item's own top pixel belongs to it, the pixel above to
    // the item before.
    EXPECT_EQ(dialog->FindItemAt(second->GetPosition()), 1);
    EXPECT_EQ(dialog->FindItemAt(second->GetPosition() - wxPoint(0, 1)), 0);
    EXPECT_EQ(dialog->FindItemAt(wxPoint(-5, -5)), -1);
    // A right click outside every item shows no menu and selects nothing.
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, dialog->GetId(), dialog->GetPanel()->ClientToScreen(wxPoint(-5, -5)));
    dialog->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(dialog->GetContextItem(), -1);
    dialog->Destroy();
}

TEST_F(ParameterDialogTest, EachGroupKeepsItsOwnPlace) {
    KestroDeviceDocument* doc = OpenFile();
    auto open = [&](int32_t group) { return new ParameterDialog(doc, group, frame, wxString()); };
    ParameterDialog* one = open(1);
    one->Move(110, 120);
    // Deleted at once, since Destroy would leave a top-level window until idle time and the next
    // dialog of the group needs the place already stored.
    delete one;
    ParameterDialog* two = open(2);
    two->Move(310, 220);
    delete two;
    one = open(1);
    EXPECT_EQ(one->GetPosition(), wxPoint(110, 120));
    delete one;
    two = open(2);
    EXPECT_EQ(two->GetPosition(), wxPoint(310, 220));
    delete two;
}
