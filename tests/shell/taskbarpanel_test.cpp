/*
 * Checks which task groups the panel offers for a document, an access level and a brand, which
 * command strings its headers and items post, and how it hosts another panel below the groups. The
 * fixture owns the document and a frame that collects the command strings. A test fills the
 * document, connects it if needed and then calls Build, since the panel reads the document while
 * it is made. Clicks are sent as mouse input and the commands arrive later, so CommandsUpTo waits
 * for them and empties the list for the next step.
 */
#include "shell/taskbarpanel.h"

#include "comm/driveids.h"
#include "documents/commandids.h"
#include "documents/testdocument.h"
#include "files/commandevent.h"
#include "gui/gradientbutton.h"
#include "gui/mousetest.h"
#include "gui/taskbar.h"
#include "gui/taskbaritemgroup.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "texts/apptexts.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <memory>
#include <vector>

namespace {

using doctest::AddCleanObject;

class TaskDocument : public doctest::TestDocument {
public:
    bool IsPendaroFamily() const override { return pendaro; }
    bool pendaro = false;
};

class TaskBarPanelTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetProgramDirOverride(KESTRO_TEST_DATA_DIR "/with-cockpit");
        // The group pictures as shipped.
        mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR "/../../../resources");
        frame = new wxFrame(nullptr, wxID_ANY, "tasks", wxDefaultPosition, wxSize(300, 600));
        frame->Bind(mvxEVT_COMMAND_STRING, [this](mvxCommandEvent& e) { commands.push_back(e.GetString()); });
        document = std::make_unique<TaskDocument>();
    }
    void TearDown() override {
        // A top-level window is deleted only when events are processed. The Yield lets that happen
        // while the document, which the panel holds by pointer, is still there.
        frame->Destroy();
        guitest::Yield();
        document.reset();
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }

    void AddParameter(uint32_t id, uint32_t filterGroup) {
        AddCleanObject(*document->GetParameterVector(), id, {{"filter_group", mv::Value(filterGroup)}});
    }
    // Parameters in the groups 3 and 5, actual values, an error state and
    // the control parameters.
    void FillDocument() {
        AddParameter(0x20001, 3);
        AddParameter(0x20002, 5);
        AddCleanObject(*document->GetParameterVector(), 0x60001, {});
        AddCleanObject(*document->GetParameterVector(), SPF::Id::kErrorHistoryFirst, {});
        AddCleanObject(*document->GetParameterVector(), 0xD0001, {});
        document->GetParameterVector()->SetFilterGroupName(3, "Motor");
    }
    void Connect() { document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1")); }

    TaskBarPanel* Build() {
        panel = new TaskBarPanel(document.get(), frame, "TaskBar");
        frame->Show();
        frame->Layout();
        guitest::Yield();
        return panel;
    }
    // The titles of the groups, in the order they were added.
    std::vector<wxString> Groups() const {
        std::vector<wxString> titles;
        int cookie = 0;
        // Group number 0 means no group: it ends this walk, and GetLastGroup gives it when no
        // group is open.
        for (int n = panel->GetTaskBar()->GetFirstGroup(cookie); n; n = panel->GetTaskBar()->GetNextGroup(cookie))
            titles.push_back(panel->GetTaskBar()->FindGroup(n)->GetName());
        return titles;
    }
    // Gives null when the panel has no Parameter group, so callers check the result before using
    // it.
    mvx::TaskBarItemGroup* ParameterGroup() const {
        return dynamic_cast<mvx::TaskBarItemGroup*>(
            panel->GetTaskBar()->FindGroup(panel->GetGroupNumber(ID_TASK_PARAMETER)));
    }
    // Clicks that follow each other on one spot would make a double-click.
    bool ClickHeader(int windowId, int dx = 0) {
        auto* group = dynamic_cast<mvx::TaskBarItemGroup*>(
            panel->GetTaskBar()->FindGroup(panel->GetGroupNumber(windowId)));
        // A missing group or header makes the result false, so a test stops at its ASSERT instead
        // of following a null pointer.
        wxGradientButton* header = group ? group->GetHeaderButton() : nullptr;
        return header && mousetest::ClickAt(header, mousetest::Centre(header) + wxPoint(dx, 0));
    }
    // The commands posted by the time `count` have arrived.
    std::vector<wxString> CommandsUpTo(size_t count) {
        // Once enough commands are there, or the wait has run out, one more Yield lets late ones
        // in. Comparing the whole list then also catches a command too many.
        guitest::WaitFor([&] { return commands.size() >= count; });
        guitest::Yield();
        std::vector<wxString> seen = commands;
        // Emptied so that the next call returns only what was posted since this one.
        commands.clear();
        return seen;
    }

    wxFrame* frame = nullptr;
    // The frame is the parent and deletes the panel with itself, so this is a plain pointer. Tests
    // that build several panels destroy the earlier ones themselves.
    TaskBarPanel* panel = nullptr;
    std::unique_ptr<TaskDocument> document;
    std::vector<wxString> commands;
};

using Titles = std::vector<wxString>;

TEST_F(TaskBarPanelTest, GroupsFollowTheDocumentTheLevelAndTheBrand) {
    struct Case {
        const char* what;
        bool connection;
        // In the rows below, 2 is the user's level and 3 the OEM level; from 4 on the utilisation
        // and developer groups come in.
        int32_t level;
        // The name is compared whole and without regard to letter case: "QuOrIn" hides the Control
        // group at level 2, while "quorinx" does not match and keeps it even at level 1.
        const char* vendor;
        // When false, the utilisation and developer groups stay away even at level 5.
        bool kestro;
        Titles groups;
    };
    const Titles fileGroups{"Parameter", "Actual Values", "Error"};
    const Case cases[] = {
        // A file has neither a cockpit nor drive control.
        {"file", false, 2, "", true, fileGroups},
        {"connection", true, 2, "", true, {"Cockpit", "Parameter", "Actual Values", "Error", "Control", "Oscilloscope"}},
        {"quorin user", true, 2, "QuOrIn", true, {"Cockpit", "Parameter", "Actual Values", "Error", "Oscilloscope"}},
        {"quorin oem", true, 3, "quorin", true,
         {"Cockpit", "Parameter", "Actual Values", "Error", "Control", "Oscilloscope"}},
        {"other brand", true, 1, "quorinx", true,
         {"Cockpit", "Parameter", "Actual Values", "Error", "Control", "Oscilloscope"}},
        // Utilisation and the developer's tables from the Application level,
        // and only for the main family.
        {"file application", false, 4, "", true,
         {"Parameter", "Actual Values", "Error", "Device Utilization", "Developer"}},
        {"second family application", false, 5, "", false, fileGroups},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new document, as the connection, the family flag and the
        // parameters of the last one would otherwise carry over.
        document = std::make_unique<TaskDocument>();
        FillDocument();
        // These three are added in each case, so only the level and the family decide whether
        // their groups show up.
        AddCleanObject(*document->GetParameterVector(), 0x1E0001, {});  // utilisation
        AddCleanObject(*document->GetParameterVector(), 0x180001, {});  // table headers
        AddCleanObject(*document->GetParameterVector(), 0x190001, {});  // table data
        document->kestro = c.kestro;
        if (c.connection)
            Connect();
        KESTROpc::SetAccessLevel(c.level);
        // The brand must be in place before Build, because the panel chooses its groups while it
        // is made.
        shelltest::BrandText vendor(apptext::BrandVendor, c.vendor);
        Build();
        EXPECT_EQ(Groups(), c.groups);
        // The next pass replaces the document, so the panel that points to it has to go first.
        panel->Destroy();
        panel = nullptr;
    }
}

TEST_F(TaskBarPanelTest, MultipumpGroupNeedsParametersOfAMultipumpDrive) {
    document->processor = "MP";
    Build();
    // The processor alone gives no group at all. Once there is a parameter, Multipump appears
    // together with the Parameter group.
    EXPECT_EQ(Groups(), Titles{});
    panel->Destroy();
    AddParameter(0x20001, 3);
    Build();
    EXPECT_EQ(Groups(), (Titles{"Parameter", "Multipump"}));
    EXPECT_EQ(TaskBarPanel::GetPaneTitle(), "Tasks");
}

TEST_F(TaskBarPanelTest, OpeningGroupsPostsTheirPagesAndClosingKeepsThePage) {
    FillDocument();
    Connect();
    Build();
    // Opening the Parameter group shows its first item's page, that of
    // all parameters.
    ASSERT_TRUE(ClickHeader(ID_TASK_PARAMETER));
    EXPECT_EQ(CommandsUpTo(1), std::vector<wxString>{"parameterpanel(-1)"});

    ASSERT_TRUE(ClickHeader(ID_TASK_ACTUAL_VALUES));
    EXPECT_EQ(CommandsUpTo(1), std::vector<wxString>{"actualvaluespanel()"});
    ASSERT_TRUE(ClickHeader(ID_TASK_CONTROL));
    EXPECT_EQ(CommandsUpTo(1), std::vector<wxString>{"controlpanel()"});
    // Closing the open group leaves none open and the page as it is: the
    // next command is that of the next group.
    ASSERT_TRUE(ClickHeader(ID_TASK_CONTROL, 20));
    // Closing posts no command to wait for, so the group number is watched instead. Clicking on
    // before it is 0 could reach the panel while the old group still counts as open.
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetLastGroup() == 0; }));
    ASSERT_TRUE(ClickHeader(ID_TASK_ERROR));
    // A command posted by the closing would stand in front of this one and break the comparison.
    EXPECT_EQ(CommandsUpTo(1), std::vector<wxString>{"errorpanel()"});

    // Opened by the frame, the scope group is the last group: the event of
    // its opening posts nothing, nor does its closing by the user.
    panel->ExpandScopeGroup(true);
    ASSERT_TRUE(ClickHeader(ID_TASK_OSCILLOSCOPE));
    ASSERT_TRUE(guitest::WaitFor([&] { return panel->GetLastGroup() == 0; }));
    ASSERT_TRUE(ClickHeader(ID_TASK_COCKPIT));
    EXPECT_EQ(CommandsUpTo(1), std::vector<wxString>{"cockpit()"});
}

TEST_F(TaskBarPanelTest, ParameterItemsPostTheirGroupAndFollowTheCaptions) {
    FillDocument();
    Build();
    mvx::TaskBarItemGroup* group = ParameterGroup();
    ASSERT_NE(group, nullptr);
    // -1 stands for all parameters and comes first; 3 and 5 are the filter groups that
    // FillDocument uses.
    EXPECT_EQ(panel->GetParameterItemValues(), (std::vector<int32_t>{-1, 3, 5}));
    panel->ExpandParameterGroup();
    EXPECT_EQ(panel->GetLastGroup(), panel->GetGroupNumber(ID_TASK_PARAMETER));
    // Lets the opening finish before the item positions are asked for. It posts no command, or the
    // first comparison below would find two.
    guitest::Yield();

    // A click on an item's text asks for the parameter page of its group.
    for (const auto& [index, expected] : {std::pair<unsigned, const char*>{0, "parameterpanel(-1)"},
                                          std::pair<unsigned, const char*>{2, "parameterpanel(5)"}}) {
        const wxRect hit = group->GetItemHitRect(index);
        ASSERT_FALSE(hit.IsEmpty());
        // The point is 8 pixels in from the left edge and halfway down the item.
        ASSERT_TRUE(mousetest::ClickAt(group, hit.GetLeftTop() + wxPoint(8, hit.height / 2)));
        EXPECT_EQ(CommandsUpTo(1), std::vector<wxString>{expected});
    }

    // Another notification changes nothing; one of new captions rebuilds
    // the items.
    document->GetParameterVector()->Remove(0x20002);
    // The only parameter of group 5 is gone, so the items are out of date at this point. The count
    // must still stay at 3, as this notification names a plain parameter and not the captions.
    wxCommandEvent other(wxEVT_COMMAND_ENTER, ID_TASK_DOCUMENT_NOTIFY);
    other.SetInt(0x20001);
    panel->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(group->GetItemCount(), 3u);
    document->GetParameterVector()->SetFilterGroupName(3, "Drive");
    document->NotifyParameterChanged(SPF::Id::kCaptionsChanged);
    // This notification reaches the panel later, unlike the one handed to its handler directly
    // above, so the new count has to be waited for.
    ASSERT_TRUE(guitest::WaitFor([&] { return group->GetItemCount() == 2; }));
    EXPECT_EQ(panel->GetParameterItemValues(), (std::vector<int32_t>{-1, 3}));
    wxStaticText* text = nullptr;
    // An item's windows carry the first item id plus the item's index, and index 1 is group 3. The
    // cast picks the text, as another window of the item may have the same id.
    for (wxWindow* child : group->GetChildren())
        if (child->GetId() == ID_TASK_FIRST_PARAMETER_ITEM + 1 && dynamic_cast<wxStaticText*>(child))
            text = static_cast<wxStaticText*>(child);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "Drive");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(TaskBarPanelTest, MoreGroupsThanItemIdsAreCutAndReported) {
    // With -1 at index 0, group g sits at index g. The 101 groups would need 102 items, one more
    // than there are ids for.
    for (uint32_t g = 1; g <= 101; ++g)
        AddParameter(0x20000 + g, g);
    // Without the default picture the items go without one.
    mvx::SetResourcesDirOverride(KESTRO_TEST_DATA_DIR);
    Build();
    // -1 and the groups 1 to 100 fit; group 101 would take the id 7159.
    ASSERT_NE(ParameterGroup(), nullptr);
    EXPECT_EQ(ParameterGroup()->GetItemCount(), 101u);
    // Exactly two messages: the missing picture is reported once and not again for each of the 101
    // items, then comes the group that was cut.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0].message, "E1101 Tool 'parameter' ('') can not open bitmap file '" +
                                      GetResourceFilePath("parameter.png") + "'!");
    EXPECT_EQ(Shown()[1].message, "E1201 Parameter group 101 too high!");
}

TEST_F(TaskBarPanelTest, AHostedPanelSitsBelowTheGroupsUntilDetached) {
    FillDocument();
    Build();
    // Measured before anything is hosted, as the base for the height check below.
    const wxSize alone = panel->GetBestSize();
    auto* hosted = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 120));
    hosted->SetMinSize(wxSize(400, 120));
    // A weak reference turns null when its window is destroyed, which shows later that detaching
    // the document deletes the hosted panel.
    wxWeakRef<wxWindow> watch(hosted);
    EXPECT_TRUE(panel->AttachControlPanel(hosted));
    // Only one panel can be hosted at a time. The refused one remains a child of the task panel
    // and is deleted with it.
    EXPECT_FALSE(panel->AttachControlPanel(new wxPanel(panel)));
    // The groups are item 0 of the sizer and the hosted panel is item 1, below them.
    EXPECT_EQ(panel->GetSizer()->GetItem(1)->GetWindow(), hosted);
    const wxSize both = panel->GetBestSize();
    // The height grows by exactly the 120 of the hosted panel, so there is no vertical border. The
    // width exceeds 400 because of the border at the sides.
    EXPECT_EQ(both.y, alone.y + 120);
    EXPECT_GT(both.x, 400);

    panel->DetachDocument();
    EXPECT_EQ(panel->GetDocument(), nullptr);
    EXPECT_EQ(watch.get(), nullptr);
    // The hosted panel went together with the document, so there is nothing left to detach.
    EXPECT_FALSE(panel->DetachControlPanel(true));
    // Detached, the panel is off the document's lists.
    for (const InverterDocument::Listener& l : document->GetSubscriptions())
        EXPECT_NE(l.handler.get(), panel);
}

// A hosted panel taller than the pane: the wheel over its boxes and labels
// scrolls the pane, the wheel over a spin button is the button's.
TEST_F(TaskBarPanelTest, TheWheelOverTheHostedPanelScrollsThePane) {
    FillDocument();
    Build();
    auto* hosted = new wxPanel(panel, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, hosted, "Channel 1");
    auto* label = new wxStaticText(box->GetStaticBox(), wxID_ANY, "Output frequency");
    auto* spin = new wxSpinButton(box->GetStaticBox(), wxID_ANY);
    box->Add(label);
    box->Add(spin);
    column->Add(box);
    // Makes the hosted panel far taller than the 200 pixels the pane gets below, so that there is
    // something to scroll.
    column->AddSpacer(1500);
    hosted->SetSizer(column);
    ASSERT_TRUE(panel->AttachControlPanel(hosted));
    panel->SetSize(wxSize(300, 200));
    guitest::Yield();
    // Without this a pane that cannot scroll would pass the spin button check for the wrong
    // reason.
    ASSERT_GT(panel->GetVirtualSize().y, panel->GetClientSize().y);
    const auto top = [&] {
        // GetViewStart counts in scroll units, not pixels, so one turn of the wheel shows as a
        // step of 3.
        int x = 0, y = 0;
        panel->GetViewStart(&x, &y);
        return y;
    };
    // The label lies in the box and the box in the hosted panel, so the wheel is tried at each
    // depth of nesting.
    for (wxWindow* over : std::initializer_list<wxWindow*>{label, box->GetStaticBox(), hosted}) {
        const int before = top();
        mousetest::WheelDown(over);
        EXPECT_EQ(top(), before + 3) << over->GetClassInfo()->GetClassName();
    }
    // Read again, since the three turns above have already moved the pane.
    const int before = top();
    mousetest::WheelDown(spin);
    EXPECT_EQ(top(), before) << "the spin button's wheel scrolled the pane";
}

TEST_F(TaskBarPanelTest, ADockedPaneGrowsToTheHostedPanelAndMayShrinkAgain) {
    FillDocument();
    wxAuiManager docking(frame);
    Build();
    docking.AddPane(panel, wxAuiPaneInfo().Name("TaskBar").Left());
    docking.Update();
    auto* hosted = new wxPanel(panel, wxID_ANY);
    hosted->SetMinSize(wxSize(260, 150));
    ASSERT_TRUE(panel->AttachControlPanel(hosted));
    // A reference into the manager's own list, so it shows the sizes that attaching the panel has
    // set.
    const wxAuiPaneInfo& pane = docking.GetPane(panel);
    // The minimum width of 260 and the border of 10 make 270. A scroll bar may add to that, so
    // only a lower bound is checked.
    EXPECT_GE(pane.best_size.x, 270);  // the panel, its border of 10 and maybe a scroll bar
    EXPECT_EQ(pane.best_size.y, panel->GetSizer()->GetMinSize().y);
    // The minimum stays small although the best size has grown; this is what lets the user make
    // the pane narrower again.
    EXPECT_EQ(pane.min_size, wxSize(100, 100));
    // The manager must let go of the frame before the frame is destroyed in TearDown.
    docking.UnInit();
}

}  // namespace
