#include "paramedit/parameterdialog.h"

#include "documents/propertynames.h"
#include "gridfixture.h"
#include "paramedit/parametervalueitem.h"
#include "shell/makerregistry.h"

#include <wx/app.h>
#include <wx/panel.h>

using gridtest::GridTest;

namespace {

class ParameterDialogTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        MakerRegistry::RegisterParameterItems(&MakeParameterValueItem);
    }
    void TearDown() override {
        MakerRegistry::RegisterParameterItems(nullptr);
        GridTest::TearDown();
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
    auto* first = dynamic_cast<ParameterValueItem*>(dialog->GetItems()[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetValueId(), ids[0]);
    EXPECT_EQ(first->GetAttributes().GetString(L"layout"), "sidebar");
    EXPECT_EQ(first->GetValueText(), "50 Hz");
    // The item follows the document.
    ASSERT_EQ(doc->SetParameterProperty(ids[0], prop::kValue, mv::Value(60.0), false, nullptr, 0), 0);
    EXPECT_TRUE(guitest::WaitFor([&] { return first->GetValueText() == "60 Hz"; }));
    dialog->Destroy();
}

TEST_F(ParameterDialogTest, AGroupWithoutParametersGivesAnEmptyDialog) {
    KestroDeviceDocument* doc = OpenFile();
    auto* dialog = new ParameterDialog(doc, 1, frame, L"given title");
    EXPECT_EQ(dialog->GetTitle(), "given title");
    EXPECT_FALSE(dialog->GetItems().empty());
    for (uint32_t id : dialog->GetParameterIds())
        EXPECT_EQ(doc->GetParameterInt(id, prop::kFilterGroup, -1), 1) << id;
    dialog->Destroy();
    // Without the items' maker no item is made, and no gap is left.
    MakerRegistry::RegisterParameterItems(nullptr);
    dialog = new ParameterDialog(doc, -1, frame, wxString());
    EXPECT_TRUE(dialog->GetItems().empty());
    EXPECT_FALSE(dialog->GetParameterIds().empty());
    dialog->Destroy();
}

TEST_F(ParameterDialogTest, TheUpperEdgeOfTheSecondItemHitsTheSecondItem) {
    KestroDeviceDocument* doc = OpenFile();
    auto* dialog = new ParameterDialog(doc, -1, frame, wxString());
    dialog->Show();
    ASSERT_GE(dialog->GetItems().size(), 2u);
    const ControlItem* second = dialog->GetItems()[1];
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
