/*
 * Checks the menu helpers on small menus built from id lists, comparing the outcome as a text of
 * ids and dashes. MenuOf builds a menu, a helper changes it and Layout reads it back, so a wrong
 * place, a doubled item or a stray separator shows up as a text difference. The tests go from a
 * bare menu to a menu bar with a submenu, then to whole menus of a bar, and end with a frame whose
 * menu bar and toolbar share a command. Menus that were never attached, or were detached again,
 * are deleted by the tests themselves.
 */
#include "gui/menuhelpers.h"

#include "guifixture.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <string>

namespace {

using namespace mvx;

// The expected texts spell these values out: IdA to IdD are 100 to 103, IdNew is 104 and IdOther
// is 105.
enum { IdA = 100, IdB, IdC, IdD, IdNew, IdOther, IdSub };

// The items of a menu as one text: ids, "-" for separators.
std::string Layout(wxMenu* menu) {
    std::string out;
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (!out.empty())
            out += ' ';
        out += item->IsSeparator() ? std::string("-") : std::to_string(item->GetId());
    }
    return out;
}

// Id 0 stands for a separator here, so it can't name an item. The caller owns the menu until it is
// appended to a bar or to another menu, which then deletes it.
wxMenu* MenuOf(std::initializer_list<int> ids) {
    auto* menu = new wxMenu;
    for (int id : ids) {
        if (id == 0)
            menu->AppendSeparator();
        else
            menu->Append(id, wxString::Format("Item %d", id), wxString::Format("help %d", id));
    }
    return menu;
}

class MenuHelpersTest : public GuiTest {};

TEST_F(MenuHelpersTest, RedundantSeparatorsGoAndAreCounted) {
    // In the first case two leading separators, two of the three in the middle and the trailing
    // one go, which makes 5 and leaves one between 100 and 101.
    struct Case {
        std::initializer_list<int> items;
        const char* left;
        int removed;
    } cases[] = {
        {{0, 0, IdA, 0, 0, 0, IdB, 0}, "100 - 101", 5},
        {{0, 0, 0}, "", 3},
        {{IdA, 0, IdB}, "100 - 101", 0},
        {{}, "", 0},
    };
    for (const Case& c : cases) {
        wxMenu* menu = MenuOf(c.items);
        EXPECT_EQ(RemoveRedundantSeparators(menu), c.removed);
        EXPECT_EQ(Layout(menu), c.left);
        delete menu;
    }
    EXPECT_EQ(RemoveRedundantSeparators(static_cast<wxMenu*>(nullptr)), 0);
}

TEST_F(MenuHelpersTest, InsertingTwiceAddsOneItem) {
    wxMenu* menu = MenuOf({IdA, IdB, IdC, IdD});
    // The final true asks for a separator in front of the new item. It takes position 3 after IdC,
    // so the new item is found at 4. The second call must return the same item and add no second
    // separator.
    wxMenuItem* item = InsertMenuItemAfter(menu, IdC, IdNew, "&New", "a new item", true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(Layout(menu), "100 101 102 - 104 103");
    EXPECT_EQ(GetMenuItemPosition(menu, IdC), 2);
    EXPECT_EQ(GetMenuItemPosition(menu, IdNew), 4);
    EXPECT_EQ(item->GetHelp(), "a new item");
    EXPECT_EQ(InsertMenuItemAfter(menu, IdC, IdNew, "&New", "a new item", true), item);
    EXPECT_EQ(Layout(menu), "100 101 102 - 104 103");

    // Hiding takes out the item but leaves its separator, which still divides 102 from 103 and
    // therefore survives the cleanup below.
    ShowMenuItem(false, menu, IdC, IdNew, "", "");
    EXPECT_EQ(Layout(menu), "100 101 102 - 103");
    EXPECT_EQ(ShowMenuItem(false, menu, IdC, IdNew, "", ""), nullptr);  // gone already
    RemoveRedundantSeparators(menu);

    EXPECT_NE(InsertMenuItemBefore(menu, IdB, IdNew, "New", "", true), nullptr);
    EXPECT_EQ(Layout(menu), "100 - 104 101 102 - 103");
    EXPECT_EQ(InsertMenuItemBefore(menu, IdOther, IdOther + 1, "x", ""), nullptr);  // no anchor
    EXPECT_EQ(GetMenuItemPosition(menu, IdOther), -1);
    EXPECT_EQ(GetMenuItemPosition(static_cast<wxMenu*>(nullptr), IdA), -1);
    delete menu;
}

TEST_F(MenuHelpersTest, BarFormsFindTheMenuAtAnyDepth) {
    auto* bar = new wxMenuBar;
    wxMenu* file = MenuOf({IdA, IdB});
    wxMenu* sub = MenuOf({IdC, IdD});
    file->AppendSubMenu(sub, "Sub");
    bar->Append(file, "&File");
    bar->Append(MenuOf({IdOther}), "&View");

    wxMenu* holder = nullptr;
    // The position counts within the menu that holds the item, here the submenu, and holder tells
    // which one that is. A failed search resets holder to null.
    EXPECT_EQ(GetMenuItemPosition(bar, IdD, &holder), 1);
    EXPECT_EQ(holder, sub);
    EXPECT_EQ(GetMenuItemPosition(bar, 999, &holder), -1);
    EXPECT_EQ(holder, nullptr);

    for (int pass = 0; pass < 2; ++pass)
        EXPECT_NE(ShowMenuItem(true, bar, IdC, IdNew, "New", ""), nullptr);
    EXPECT_EQ(Layout(sub), "102 104 103");
    EXPECT_NE(ShowMenuItemBefore(true, bar, IdA, IdNew + 10, "First", "", true), nullptr);
    // Just the start is compared, because the submenu's own entry has an id chosen by wxWidgets.
    EXPECT_EQ(Layout(file).substr(0, 9), "- 114 100");
    // Null is also the result of a successful removal; the layout tells that the item went.
    EXPECT_EQ(ShowMenuItem(false, bar, IdC, IdNew, "", ""), nullptr);
    EXPECT_EQ(Layout(sub), "102 103");
    EXPECT_EQ(InsertMenuItemAfter(bar, 999, IdNew, "x", ""), nullptr);
    EXPECT_EQ(InsertMenuItemAfter(static_cast<wxMenuBar*>(nullptr), IdA, IdNew, "x", ""), nullptr);
    // The separator put before item 114 now leads the menu, so it is the one removed.
    EXPECT_EQ(RemoveRedundantSeparators(bar, "File"), 1);
    EXPECT_EQ(RemoveRedundantSeparators(bar, "Missing"), 0);
    delete bar;
}

TEST_F(MenuHelpersTest, AMenuIsShownOnceAndHiddenOnce) {
    auto* bar = new wxMenuBar;
    bar->Append(MenuOf({IdA}), "&File");
    bar->Append(MenuOf({IdB}), "&Help");
    wxMenu* tools = MenuOf({IdC});

    EXPECT_EQ(ShowMenuAfter(true, bar, "File", tools, "&Tools"), tools);
    EXPECT_EQ(ShowMenuAfter(true, bar, "File", tools, "&Tools"), nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->FindMenu("Tools"), 1);
    // Hiding finds the menu by its title and hands it back detached, so it can be shown again or
    // must be deleted.
    EXPECT_EQ(ShowMenuAfter(false, bar, "File", nullptr, "Tools"), tools);
    EXPECT_EQ(ShowMenuAfter(false, bar, "File", nullptr, "Tools"), nullptr);
    EXPECT_EQ(bar->GetMenuCount(), 2u);

    EXPECT_EQ(ShowMenuBefore(true, bar, "File", tools, "&Tools"), tools);
    EXPECT_EQ(bar->FindMenu("Tools"), 0);
    EXPECT_EQ(ShowMenuBefore(false, bar, "", nullptr, "Tools"), tools);
    EXPECT_EQ(ShowMenuAfter(true, bar, "Missing", tools, "&Tools"), nullptr);
    EXPECT_EQ(ShowMenuAfter(true, static_cast<wxFrame*>(nullptr), "File", tools, "&Tools"), nullptr);
    // The last successful call detached this menu and the one with a missing anchor did not attach
    // it, so the bar won't delete it.
    delete tools;
    delete bar;
}

TEST_F(MenuHelpersTest, EnableCommandReachesMenuBarToolsAndToolBarControls) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
    auto* bar = new wxMenuBar;
    bar->Append(MenuOf({IdA, IdB}), "&File");
    frame->SetMenuBar(bar);
    wxToolBar* tools = frame->CreateToolBar();
    tools->AddTool(IdB, "B", wxBitmap(16, 16));
    auto* button = new wxButton(tools, IdC, "C");
    tools->AddControl(button);
    tools->Realize();

    DisableCommand(frame, IdB);
    EXPECT_FALSE(bar->IsEnabled(IdB));
    EXPECT_FALSE(tools->GetToolEnabled(IdB));
    EnableCommand(frame, IdB, true);
    EXPECT_TRUE(bar->IsEnabled(IdB));
    EXPECT_TRUE(tools->GetToolEnabled(IdB));
    DisableCommand(frame, IdC);
    EXPECT_FALSE(button->IsEnabled());
    EnableCommand(frame, IdC, true);
    EXPECT_TRUE(button->IsEnabled());
    DisableCommand(frame, 999);  // in neither bar: nothing happens
    DisableCommand(nullptr, IdA);
    EXPECT_TRUE(bar->IsEnabled(IdA));
    frame->Destroy();
}

}  // namespace
