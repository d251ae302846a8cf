// The side bar's item sets: what it shows for which document and window
// name, what it keeps across program starts, and the move and remove
// commands with placeholder items in between.

#include "sidebarfixture.h"

#include "controls/controlitemerror.h"
#include "files/commandevent.h"
#include "gui/docmanager.h"
#include "shell/mainframe.h"
#include "texts/appcommandtext.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/menu.h>

namespace {

using sidebartest::SideBarTest;

// SetUp puts these three into the document, so the side bar counts them as known items in the move
// and log button tests.
constexpr uint32_t kA = 0x20001, kB = 0x20002, kC = 0x20003;
// Ids the test document does not hold: the factory gives placeholders.
constexpr uint32_t kD1 = 0x2FF01, kD2 = 0x2FF02, kD3 = 0x2FF03;

class SideBarSets : public SideBarTest {
protected:
    void SetUp() override {
        SideBarTest::SetUp();
        for (uint32_t id : {kA, kB, kC})
            AddNumber(id);
    }
    // Clears the family flag and stores the product text in 0x50020. The side bar puts that text
    // in front of its key names, so it has to be in the document before Build.
    void UseSecondFamily(const wxString& product) {
        document->kestro = false;
        Add(0x50020, {{"value", product}});
    }
};

TEST_F(SideBarSets, TheDefaultSetComesOnlyWhileNothingWasEverStored) {
    Build();
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{0x30005, 0x30001, 0x60049, 0x6004A, 0x6004B}));
    // Takes the items out one by one from the front, as a user would, so that the set saved at the
    // end is a truly empty one.
    while (!sideBar->GetItems().empty())
        sideBar->RemoveItemAt(0);
    CloseAndRestart();
    Build();
    EXPECT_TRUE(Ids().empty());
    // The fallback of -1 tells a missing entry from a stored 0. The stored 0 is what keeps the
    // five defaults from coming back at the next start.
    EXPECT_EQ(Config()->ReadLong("/LastRun/WndSideBar/NumberOfParameterControls", -1), 0);
}

TEST_F(SideBarSets, AddedAndMovedItemsAreThereAfterTheNextStart) {
    Build();
    EXPECT_TRUE(sideBar->AddItem(kA));
    EXPECT_TRUE(sideBar->AddItem(kB));
    EXPECT_FALSE(sideBar->AddItem(kA)) << "an id already shown";
    // Id 0 is refused just like a duplicate, and neither changes the list, which the indices of
    // the two calls below rely on.
    EXPECT_FALSE(sideBar->AddItem(0));
    // The list is now the five defaults, then kA at 5 and kB at 6. This puts kB in front and
    // pushes 0x30005 to index 1, where the next call removes it.
    sideBar->MoveItem(6, 0);
    sideBar->RemoveItemAt(1);
    const std::vector<uint32_t> expected = {kB, 0x30001, 0x60049, 0x6004A, 0x6004B, kA};
    EXPECT_EQ(Ids(), expected);
    CloseAndRestart();
    Build();
    EXPECT_EQ(Ids(), expected);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SideBarSets, EachProductOfTheSecondFamilyKeepsItsOwnSet) {
    // Product texts come from the drive: a slash or a control character
    // must not make a group or a broken line of the file.
    const struct {
        const char* product;
        uint32_t id;
        // The slash and the backslash each become an underscore and the control character is
        // dropped, so "PX 4/400\x01" gives the prefix "PX 4_400".
        const char* key;
    } products[] = {{"PX 4/400\x01", kA, "PX 4_400NumberOfParameterControls"},
                    {"PY\\2", kB, "PY_2NumberOfParameterControls"}};
    for (const auto& p : products) {
        // Clearing drops the previous product's text together with the numbers, which is why the
        // numbers are added again for each product.
        document->GetParameterVector()->Clear();
        for (uint32_t id : {kA, kB, kC})
            AddNumber(id);
        UseSecondFamily(p.product);
        Build();
        EXPECT_TRUE(Ids().empty()) << "no default set for a document of neither variant";
        EXPECT_TRUE(sideBar->AddItem(p.id));
        CloseAndRestart();
    }
    // The keys of the table are relative, so the path stays here for the reads below and is set
    // back to the root before the last check.
    Config()->SetPath("/LastRun/WndSideBar");
    // A slash left in the product text would have been taken as a path separator and made the
    // group "PX 4".
    EXPECT_FALSE(Config()->HasGroup("PX 4"));
    for (const auto& p : products) {
        SCOPED_TRACE(p.product);
        EXPECT_EQ(Config()->ReadLong(p.key, -1), 1);
        UseSecondFamily(p.product);
        Build();
        EXPECT_EQ(Ids(), std::vector<uint32_t>{p.id});
    }
    Config()->SetPath("/");
    // The key without a product prefix must not appear, or the sets of the second family would get
    // mixed with that of the main family.
    EXPECT_FALSE(Config()->HasEntry("/LastRun/WndSideBar/NumberOfParameterControls"));
}

TEST_F(SideBarSets, AnotherNameShowsItsOwnSetAndTheDefaultsBelongToTheSideBarName) {
    Build("AmortisationSidebar");
    // Nothing is stored for this name either, yet it starts empty: the default set comes only
    // under the name "SideBar".
    EXPECT_TRUE(Ids().empty());
    EXPECT_TRUE(sideBar->AddItem(kC));
    // Switching keeps what the user set up under the old name.
    sideBar->SetName("SideBar");
    // Nothing was stored under "SideBar" so far, so the five defaults come. kC is not among them,
    // as it went into the set of the old name.
    EXPECT_EQ(Ids().size(), 5u);
    sideBar->SetName("AmortisationSidebar");
    EXPECT_EQ(Ids(), std::vector<uint32_t>{kC});
    CloseAndRestart();
    Build("AmortisationSidebar");
    EXPECT_EQ(Ids(), std::vector<uint32_t>{kC});
}

TEST_F(SideBarSets, AMissingIndexIsSkipped) {
    // The count of 3 covers the indices 0 to 2, and index 1 is left out on purpose. Reading must
    // go on past the gap, or kC would be lost.
    Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 3L);
    Config()->Write("/LastRun/WndSideBar/ParameterId 0", static_cast<long>(kA));
    Config()->Write("/LastRun/WndSideBar/ParameterId 2", static_cast<long>(kC));
    Build();
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kA, kC}));
}

TEST_F(SideBarSets, NoDocumentNoItemsAndNothingStored) {
    sideBar = new SideBarPanel(nullptr, frame);
    EXPECT_FALSE(sideBar->AddItem(kA));
    EXPECT_EQ(sideBar->GetLogButton(), nullptr);
    EXPECT_EQ(sideBar->GetErrorItem(), nullptr);
    // A side bar saves its set when it is destroyed. Without a document it must not write even a
    // count of 0, because that would suppress the default set at the next start.
    sideBar->Destroy();
    guitest::Yield();
    EXPECT_FALSE(Config()->HasEntry("/LastRun/WndSideBar/NumberOfParameterControls"));
}

TEST_F(SideBarSets, TheMoveCommandsPassOverPlaceholders) {
    // Known items sit at 1, 3 and 4, placeholders at 0, 2 and 5, so there is a placeholder at each
    // end and one in a gap between known items.
    const std::vector<uint32_t> start = {kD1, kA, kD2, kB, kC, kD3};
    enum Op { Up, Down, Top, Bottom };
    const struct {
        const char* name;
        Op op;
        int index;
        std::vector<uint32_t> after;
    } cases[] = {
        {"up over a run of placeholders lands above the known item", Up, 3, {kD1, kB, kA, kD2, kC, kD3}},
        {"up with only placeholders above goes to the top", Up, 1, {kA, kD1, kD2, kB, kC, kD3}},
        {"down to the next known item", Down, 1, {kD1, kD2, kB, kA, kC, kD3}},
        {"down past the last known item goes to the end", Down, 4, {kD1, kA, kD2, kB, kD3, kC}},
        {"top", Top, 4, {kC, kD1, kA, kD2, kB, kD3}},
        {"bottom", Bottom, 0, {kA, kD2, kB, kC, kD3, kD1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's side bar saves its set as it goes.
        if (sideBar)
            sideBar->Destroy();
        // This has to follow the Destroy above, which writes the old set once more; the other way
        // round the next side bar would start with those items.
        Config()->DeleteGroup("/LastRun/WndSideBar");
        // A stored count of 0 keeps the defaults out, so the indices in the table count from the
        // start list alone.
        Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
        Build();
        for (uint32_t id : start)
            ASSERT_TRUE(sideBar->AddItem(id));
        switch (c.op) {
        // From index 3 the nearest known item above is kA at 1, so kB lands there, passing kD2 as
        // well. From index 1 only kD1 is above, so kA goes to 0.
        case Up: sideBar->MoveUpAt(c.index); break;
        // From index 1 the move skips kD2 and ends right behind kB. From index 4 only kD3 follows,
        // so kC goes to the very end.
        case Down: sideBar->MoveDownAt(c.index); break;
        case Top: sideBar->MoveTopAt(c.index); break;
        // The case moves kD1 from index 0: a placeholder can be moved itself, although the steps
        // of other items pass over it.
        case Bottom: sideBar->MoveBottomAt(c.index); break;
        }
        EXPECT_EQ(Ids(), c.after);
    }
    // The menu's entries: none above the first known item, none below the
    // last one.
    sideBar->Destroy();
    Config()->DeleteGroup("/LastRun/WndSideBar");
    Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
    Build();
    for (uint32_t id : start)
        sideBar->AddItem(id);
    // Index 1 is kA with only kD1 above it, and index 4 is kC with only kD3 below it. Index 3 is
    // kB, with kA above and kC below.
    EXPECT_FALSE(sideBar->HasKnownItemBefore(1));
    EXPECT_TRUE(sideBar->HasKnownItemBefore(3));
    EXPECT_TRUE(sideBar->HasKnownItemAfter(3));
    EXPECT_FALSE(sideBar->HasKnownItemAfter(4));
}

TEST_F(SideBarSets, TheLogButtonWantsAKnownItemAndTheOemLevel) {
    document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
    // With a connection the error item is there although this value is 0; the document without a
    // connection further down gets its error item with a value of 4.
    Add(0x70077, {{"value", mv::Value(uint32_t{0})}});
    Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
    Build();
    EXPECT_EQ(sideBar->GetLogButton(), nullptr) << "at the user's level";
    EXPECT_NE(sideBar->GetErrorItem(), nullptr) << "a drive connection shows its errors";
    EXPECT_NE(dynamic_cast<ControlItemError*>(sideBar->GetErrorItem()), nullptr);
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    // The level is looked at when the side bar is built, so it is built anew and the button is
    // fetched from the new one.
    Build();
    wxButton* button = sideBar->GetLogButton();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    sideBar->AddItem(kD1);
    EXPECT_FALSE(button->IsEnabled()) << "placeholders are not logged";
    sideBar->AddItem(kA);
    EXPECT_TRUE(button->IsEnabled());
    // kD1 is at index 0 and kA at 1. Removing kA leaves only the placeholder, and the button must
    // go back to disabled.
    sideBar->RemoveItemAt(1);
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(SideBarSets, ADoubleClickOnTheErrorListAsksForTheErrorWindow) {
    document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
    Add(0x70077, {{"value", mv::Value(uint32_t{0})}});
    Build();
    ASSERT_NE(sideBar->GetErrorItem(), nullptr);
    std::vector<wxString> commands;
    frame->Bind(mvxEVT_COMMAND_STRING, [&](wxCommandEvent& event) { commands.push_back(event.GetString()); });
    const wxRect list = sideBar->GetErrorItem()->GetRect();
    // The first point lies 2 pixels inside the list, the second 3 pixels above its top edge and so
    // outside it.
    for (const wxPoint& at : {list.GetTopLeft() + wxPoint(2, 2), wxPoint(list.GetLeft() + 2, list.GetTop() - 3)}) {
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetPosition(at);
        sideBar->GetEventHandler()->ProcessEvent(click);
    }
    guitest::WaitFor([&] { return !commands.empty(); }, 1000);
    // Both clicks were handled before the wait began. The exact comparison therefore fails when no
    // command came and also when the second click made one too.
    EXPECT_EQ(commands, std::vector<wxString>{"errorwindow()"}) << "only on the error list";
}

TEST_F(SideBarSets, AFileWithoutErrorsHasNoErrorList) {
    Build();
    EXPECT_EQ(sideBar->GetErrorItem(), nullptr);
    Add(0x70077, {{"value", mv::Value(uint32_t{4})}});
    Build();
    EXPECT_NE(sideBar->GetErrorItem(), nullptr);
}

TEST_F(SideBarSets, ADataSetChangeRebuildsTheParameterItems) {
    Add(0x20004, {{"value", 1.0}, {"no_data_set", true}});
    Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
    Build();
    for (uint32_t id : {kA, 0x20004u, 0x60049u})
        sideBar->AddItem(id);
    // A copy of the pointers, since the live list changes during the rebuild. They serve for
    // comparison only and are not followed, as a replaced item may be gone.
    const std::vector<ControlItem*> before = sideBar->GetItems();
    document->Subscribe(frame, 1, 0x10009);
    document->NotifyParameterChanged(0x10009);
    ASSERT_TRUE(guitest::WaitFor([&] { return sideBar->GetItems()[0] != before[0]; })) << "not rebuilt";
    // The same pointer proves that the item itself was kept; an equal id would also fit a rebuilt
    // one.
    EXPECT_EQ(sideBar->GetItems()[1], before[1]) << "a parameter without data sets stays";
    EXPECT_EQ(sideBar->GetItems()[2], before[2]) << "an actual value stays";
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{kA, 0x20004, 0x60049}));
}

// The main frame's command words that reach the side bar.
class SideBarCommands : public SideBarTest {
protected:
    void SetUp() override {
        SideBarTest::SetUp();
        manager = std::make_unique<mvx::DocManager>();
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        AddNumber(0x20001);
        AddNumber(0x70058);
        doctest::AddCleanObject(*document->GetParameterVector(), 0x60001, {});
        document->EnterState(InverterDocument::StateReady);
    }
    // The frames were made with this manager, so they go first, then the manager, and the base
    // class comes last.
    void TearDown() override {
        shelltest::DestroyFrames();
        manager.reset();
        SideBarTest::TearDown();
    }
    // ProcessEvent runs the handlers before it returns, so the caller can check the result of a
    // command without waiting.
    static void Send(MainFrame* main, const wxString& text) {
        mvxCommandEvent event(text);
        main->GetEventHandler()->ProcessEvent(event);
    }
    std::unique_ptr<mvx::DocManager> manager;
};

TEST_F(SideBarCommands, AddToSidebarAndANameBuildTheSideBarEvenWhenSwitchedOff) {
    Config()->Write("/LastRun/WndSideBar/NumberOfParameterControls", 0L);
    MainFrame* main = MainFrame::GetUnusedFrame(manager.get());
    main->Show();
    main->SetDocument(document.get());
    // Both the side bar and its menu tick are taken away, so the checks further down show that the
    // command brings back both.
    main->HideSideBar();
    main->GetMenuBar()->Check(MainFrame::ID_TOGGLE_SIDE_BAR, false);
    ASSERT_EQ(main->GetSideBar(), nullptr);
    Send(main, "add2sidebar(0x70058)");
    // 458840 is 0x70058 in decimal. Both notations are accepted, and as the second names an id
    // already shown, the list stays at one item.
    Send(main, "add2sidebar(458840)");
    ASSERT_NE(main->GetSideBar(), nullptr);
    EXPECT_TRUE(main->GetMenuBar()->IsChecked(MainFrame::ID_TOGGLE_SIDE_BAR));
    ASSERT_EQ(main->GetSideBar()->GetItems().size(), 1u);
    EXPECT_EQ(main->GetSideBar()->GetItems()[0]->GetAttributes().GetULong("valueid", 0), 0x70058u);

    Send(main, "setsidebarname(AmortisationSidebar)");
    EXPECT_EQ(main->GetSideBar()->GetName(), "AmortisationSidebar");
    EXPECT_TRUE(main->GetSideBar()->GetItems().empty());
    // The next side bar of the frame keeps the name.
    main->ShowSideBar();
    EXPECT_EQ(main->GetSideBar()->GetName(), "AmortisationSidebar");
    // The document belongs to the fixture and the frame lives until TearDown, so the two are
    // parted here while both still exist.
    main->SetDocument(nullptr);
}

}  // namespace
