/*
 * Checks the helpers that store and restore window geometry and settings, place and size top-level
 * windows, pass on navigation keys, set the application icon, direct idle events and keep text
 * measures. Stored values go through the shared configuration under a path made from the window's
 * name, so two windows of one name share their entries, and the tests use this to save with one
 * and restore with another. Expected positions are computed from the first display's work area, so
 * the numbers hold for any screen size. Windows are held by pointers that call Destroy(), and
 * changes made by the window manager are awaited.
 */
#include "gui/windowhelpers.h"

#include "files/languagetexts.h"
#include "guifixture.h"
#include "support/guitest.h"
#include "support/measuring.h"
#include "support/testenv.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>

namespace {

class WindowHelpers : public GuiTest {
protected:
    // Top-level windows are destroyed through the toolkit, never deleted.
    template <typename T>
    struct Destroyer {
        // wxWidgets deletes a top-level window later, once its pending events are dealt with; a
        // plain delete could leave events pointing at a window that is gone.
        void operator()(T* w) const { w->Destroy(); }
    };
    using FramePtr = std::unique_ptr<wxFrame, Destroyer<wxFrame>>;
    using DialogPtr = std::unique_ptr<wxDialog, Destroyer<wxDialog>>;

    // The work area, without the parts taken by panels or task bars. Its GetRight() and
    // GetBottom() name the last pixel inside, which is why many expected values contain + 1.
    static wxRect Screen() { return wxDisplay(0u).GetClientArea(); }
};

TEST_F(WindowHelpers, ConfigPathUsesOwnNameElseClassName) {
    FramePtr named(new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                               "ParamFrame"));
    DialogPtr plain(new wxDialog(nullptr, wxID_ANY, "t"));
    // An empty name counts as no name, just like the toolkit's default one, and the path falls
    // back to the class.
    FramePtr unnamed(new wxFrame(nullptr, wxID_ANY, "t", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, ""));
    EXPECT_EQ(mvx::GetWindowConfigPath(named.get()), "/LastRun/WndParamFrame");
    EXPECT_EQ(mvx::GetWindowConfigPath(plain.get()), "/LastRun/WndwxDialog");
    EXPECT_EQ(mvx::GetWindowConfigPath(unnamed.get()), "/LastRun/WndwxFrame");

    auto* list = new wxListCtrl(named.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    auto* own = new wxListCtrl(named.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT,
                               wxDefaultValidator, "Errors");
    EXPECT_EQ(mvx::GetListConfigPath(list), "/LastRun/ListwxListCtrl");
    EXPECT_EQ(mvx::GetListConfigPath(own), "/LastRun/ListErrors");
}

TEST_F(WindowHelpers, GeometryIsStoredAndRestored) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "geometry", wxPoint(100, 120), wxSize(400, 300),
                               wxDEFAULT_FRAME_STYLE, "GeoFrame"));
    frame->Show();
    // The window manager may move the frame when it appears, so position and size are read after
    // that.
    guitest::WaitFor([&] { return frame->IsShownOnScreen(); });
    wxPoint pos = frame->GetPosition();
    wxSize size = frame->GetSize();
    mvx::SaveWindowGeometry(frame.get());
    Config()->SetPath("/LastRun/WndGeoFrame");
    EXPECT_EQ(Config()->ReadLong("XPosition", -1), pos.x);
    EXPECT_EQ(Config()->ReadLong("YPosition", -1), pos.y);
    EXPECT_EQ(Config()->ReadLong("Width", -1), size.x);
    EXPECT_EQ(Config()->ReadLong("Height", -1), size.y);
    EXPECT_EQ(Config()->Read("State", ""), "normal");
    EXPECT_EQ(Config()->GetPath(), "/LastRun/WndGeoFrame");

    // Has the name of the first frame and therefore its configuration path, which is how it gets
    // the stored values despite its own different place and size.
    FramePtr other(new wxFrame(nullptr, wxID_ANY, "other", wxPoint(10, 10), wxSize(200, 150),
                               wxDEFAULT_FRAME_STYLE, "GeoFrame"));
    mvx::RestoreWindowGeometry(other.get());
    EXPECT_EQ(other->GetPosition(), pos);
    EXPECT_EQ(other->GetSize(), size);
}

TEST_F(WindowHelpers, WindowOffScreenDoesNotOverwriteStoredGeometry) {
    // Stores values first that differ from the window's own, so that an overwrite could be seen.
    Config()->SetPath("/LastRun/WndOffFrame");
    Config()->Write("XPosition", 11L);
    Config()->Write("YPosition", 12L);
    Config()->Write("Width", 300L);
    Config()->Write("Height", 200L);
    wxRect screen = Screen();
    // More than a fifth of the width beyond the right edge.
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "off", wxPoint(screen.GetRight() - 200, 50), wxSize(300, 200),
                               wxDEFAULT_FRAME_STYLE, "OffFrame"));
    // A frame 300 wide that starts 200 pixels before the right edge hangs over by about 100, and a
    // fifth would be 60.
    frame->SetPosition(wxPoint(screen.GetRight() - 200, 50));
    mvx::SaveWindowGeometry(frame.get());
    EXPECT_EQ(Config()->ReadLong("XPosition", -1), 11);
    EXPECT_EQ(Config()->ReadLong("Width", -1), 300);
    // The state is still written, although position and size are not.
    EXPECT_EQ(Config()->Read("State", ""), "normal");
}

TEST_F(WindowHelpers, RestoreNeedsAllFourKeys) {
    // "Height" is left out on purpose: with three of the four keys nothing may be applied, not
    // even the position.
    Config()->SetPath("/LastRun/WndPartFrame");
    Config()->Write("XPosition", 60L);
    Config()->Write("YPosition", 70L);
    Config()->Write("Width", 333L);
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "part", wxPoint(30, 40), wxSize(250, 180), wxDEFAULT_FRAME_STYLE,
                               "PartFrame"));
    wxPoint pos = frame->GetPosition();
    wxSize size = frame->GetSize();
    mvx::RestoreWindowGeometry(frame.get());
    EXPECT_EQ(frame->GetPosition(), pos);
    EXPECT_EQ(frame->GetSize(), size);

    // The position alone is enough for RestoreWindowPosition.
    mvx::RestoreWindowPosition(frame.get());
    // The size stays, although a width of 333 is stored.
    EXPECT_EQ(frame->GetPosition(), wxPoint(60, 70));
    EXPECT_EQ(frame->GetSize(), size);
}

TEST_F(WindowHelpers, MaximizedStateIsRestored) {
    Config()->SetPath("/LastRun/WndMaxFrame");
    // The state stands alone here, without position and size, and must still be applied.
    Config()->Write("State", "maximized");
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "max", wxPoint(30, 40), wxSize(250, 180), wxDEFAULT_FRAME_STYLE,
                               "MaxFrame"));
    frame->Show();
    mvx::RestoreWindowGeometry(frame.get());
    EXPECT_TRUE(guitest::WaitFor([&] { return frame->IsMaximized(); }));
}

TEST_F(WindowHelpers, DialogProportion) {
    // The new width lies halfway between the old one and one and a half times the height, rounded
    // down: (300 + 600) / 2 = 450, (100 + 150) / 2 = 125 and (599 + 600) / 2 = 599. At 600 by 400
    // the proportion is already met.
    struct Case {
        wxSize before, after;
    } cases[] = {{{300, 400}, {450, 400}}, {{600, 400}, {600, 400}}, {{599, 400}, {599, 400}}, {{100, 100}, {125, 100}}};
    for (const Case& c : cases) {
        DialogPtr dialog(new wxDialog(nullptr, wxID_ANY, "p", wxDefaultPosition, c.before, wxRESIZE_BORDER));
        dialog->SetSize(c.before);
        mvx::AdjustDialogProportion(dialog.get());
        EXPECT_EQ(dialog->GetSize(), c.after) << c.before.x << "x" << c.before.y;
    }
    // A null dialog is accepted and does nothing.
    mvx::AdjustDialogProportion(nullptr);
}

TEST_F(WindowHelpers, PositionNearParent) {
    // Without a parent the result is wxDefaultPosition, which leaves the choice to the toolkit.
    EXPECT_EQ(mvx::GetPositionNearParent(nullptr), wxPoint(-1, -1));
    FramePtr parent(new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(100, 100), wxSize(600, 400)));
    parent->SetSize(100, 100, 600, 400);
    // The position lies 200 across and 100 down from the corner of the 600 by 400 parent.
    EXPECT_EQ(mvx::GetPositionNearParent(parent.get()), wxPoint(300, 200));
    // A small parent: at least 20 pixels inside its top-left corner.
    parent->SetSize(100, 100, 100, 100);
    EXPECT_EQ(mvx::GetPositionNearParent(parent.get()), wxPoint(120, 120));

    // The dialog is kept 50 pixels off the bottom-right of the display.
    wxRect screen = Screen();
    // The parent ends at the screen's corner and the dialog is wider than it, so a place near the
    // parent would run off the screen and the 50 pixel limit has to take over.
    parent->SetSize(screen.GetRight() - 300, screen.GetBottom() - 300, 300, 300);
    DialogPtr dialog(new wxDialog(parent.get(), wxID_ANY, "d", wxDefaultPosition, wxSize(400, 300)));
    dialog->SetSize(400, 300);
    mvx::PlaceNearParent(dialog.get());
    EXPECT_EQ(dialog->GetPosition(),
              wxPoint(screen.x + screen.width - 50 - 1 - 400, screen.y + screen.height - 50 - 1 - 300));
}

TEST_F(WindowHelpers, TopLevelWindowsArePlacedInsideTheWorkArea) {
    const wxRect a = Screen();
    FramePtr parent(new wxFrame(nullptr, wxID_ANY, "parent", wxDefaultPosition, wxSize(300, 300)));
    // The main window near the bottom-right corner of the screen.
    parent->SetSize(a.GetRight() - 250, a.GetBottom() - 200, 300, 300);
    // `child` gives the window the parent near the corner, and `placed` is passed on to
    // PlaceInWorkArea(). With an empty `after` only containment and an unchanged size are checked.
    struct Case {
        const char* name;
        bool child;
        bool placed;
        wxRect before;
        wxRect after;  // empty: anywhere inside, of the size before
    };
    const Case cases[] = {
        {"near a parent at the edge", true, false, wxRect(0, 0, 800, 600), wxRect()},
        {"beyond the right and bottom", true, true, wxRect(a.GetRight() - 100, a.GetBottom() - 100, 400, 300),
         wxRect(a.GetRight() + 1 - 400, a.GetBottom() + 1 - 300, 400, 300)},
        {"beyond the left and top", false, true, wxRect(a.x - 50, a.y - 70, 400, 300), wxRect(a.x, a.y, 400, 300)},
        {"larger than the area", true, true, wxRect(a.x + 10, a.y + 10, a.width + 200, a.height + 100), a},
        {"already inside", true, true, wxRect(a.x + 30, a.y + 40, 400, 300), wxRect(a.x + 30, a.y + 40, 400, 300)},
        {"no place and no parent", false, false, wxRect(a.x + 20, a.y + 30, 400, 300),
         wxRect(a.x + 20, a.y + 30, 400, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramePtr window(new wxFrame(c.child ? parent.get() : nullptr, wxID_ANY, "placed"));
        // Sets the size after creation, because the toolkit and the window manager may treat the
        // constructor's size as a mere wish.
        window->SetSize(c.before);
        mvx::PlaceInWorkArea(window.get(), c.placed);
        const wxRect r = window->GetRect();
        EXPECT_TRUE(a.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        if (!c.after.IsEmpty())
            EXPECT_EQ(r, c.after) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        else
            EXPECT_EQ(r.GetSize(), c.before.GetSize());
    }
    // Dialogs placed near their parent and restored windows go the same way.
    DialogPtr dialog(new wxDialog(parent.get(), wxID_ANY, "d", wxDefaultPosition, wxSize(a.width - 20, 300)));
    // Nearly as wide as the area, so it fits only if it is moved almost to the left edge.
    dialog->SetSize(a.width - 20, 300);
    mvx::PlaceNearParent(dialog.get());
    EXPECT_TRUE(a.Contains(dialog->GetRect()));
    Config()->SetPath("/LastRun/WndEdgeFrame");
    // A window 400 wide from 350 before the right edge reaches 49 pixels beyond it. Restoring
    // keeps its size and moves it left by those 49.
    Config()->Write("XPosition", long(a.GetRight() - 350));
    Config()->Write("YPosition", long(a.y + 10));
    Config()->Write("Width", 400L);
    Config()->Write("Height", 300L);
    FramePtr restored(new wxFrame(parent.get(), wxID_ANY, "edge", wxDefaultPosition, wxDefaultSize,
                                  wxDEFAULT_FRAME_STYLE, "EdgeFrame"));
    mvx::RestoreWindowGeometry(restored.get());
    EXPECT_EQ(restored->GetRect(), wxRect(a.GetRight() + 1 - 400, a.y + 10, 400, 300));
}

// Left smaller than its least size once shown, a window grows back to it.
TEST_F(WindowHelpers, AShownWindowLeftSmallerThanItsLeastSizeGrowsBack) {
    DialogPtr dialog(new wxDialog(nullptr, wxID_ANY, "least size", wxDefaultPosition, wxSize(320, 140)));
    mvx::KeepAtLeastLeastSize(dialog.get());
    dialog->Show();
    // The first size must have settled, or the late arrival of 320 could pass for the growth
    // tested below.
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->IsShownOnScreen() && dialog->GetSize() == wxSize(320, 140); }));
    // As the toolkit leaves it: one pixel wide while its content needs more.
    dialog->SetSize(3, 140);
    // The toolkit may not allow a width of 3 exactly, so anything below 50 counts as squeezed.
    ASSERT_TRUE(guitest::WaitFor([&] { return dialog->GetSize().x < 50; })) << dialog->GetSize().x;
    // The minimum is raised after the window has become narrow, and the size event then gives the
    // keeper its occasion to act.
    dialog->SetMinSize(wxSize(320, 140));
    dialog->SendSizeEvent();
    EXPECT_TRUE(guitest::WaitFor([&] { return dialog->GetSize().x >= 320; })) << dialog->GetSize().x;
}

// A dialog fitted to a short content still shows its long title, but never
// grows beyond the screen for it.
TEST_F(WindowHelpers, AFittedDialogWidensForItsTitle) {
    std::unique_ptr<wxDialog, Destroyer<wxDialog>> dialog(new wxDialog(nullptr, wxID_ANY, wxString('W', 40)));
    dialog->SetSize(120, 80);
    mvx::WidenForTitle(dialog.get());
    EXPECT_GE(dialog->GetSize().x, dialog->GetTextExtent(dialog->GetTitle()).x + mvx::kTitleBarExtra);
    // Far wider than any screen in this font, so that the limit to the work area takes effect.
    dialog->SetTitle(wxString('W', 2000));
    mvx::WidenForTitle(dialog.get());
    EXPECT_LE(dialog->GetSize().x, wxDisplay(0u).GetClientArea().width);
    dialog->SetTitle("short");
    // Taken while the window is still wide from the long title: the call widens but does not
    // narrow.
    const int wide = dialog->GetSize().x;
    mvx::WidenForTitle(dialog.get());
    EXPECT_EQ(dialog->GetSize().x, wide) << "a window already wide enough keeps its width";
}

TEST_F(WindowHelpers, RectVisibility) {
    wxRect s = Screen();
    EXPECT_TRUE(mvx::IsRectVisibleOnAnyDisplay(s.x, s.y, 200, 100));
    // A fifth of the width may hang over each side, and the lowest fifth.
    EXPECT_TRUE(mvx::IsRectVisibleOnAnyDisplay(s.x - 40, s.y, 200, 100));
    // A fifth of 200 is 40: hanging over by 40 is allowed, by 41 not.
    EXPECT_FALSE(mvx::IsRectVisibleOnAnyDisplay(s.x - 41, s.y, 200, 100));
    // With a height of 100 the last row is at GetBottom() + 20, so exactly a fifth lies below the
    // edge; one pixel further down is too much.
    EXPECT_TRUE(mvx::IsRectVisibleOnAnyDisplay(s.x, s.GetBottom() - 79, 200, 100));
    EXPECT_FALSE(mvx::IsRectVisibleOnAnyDisplay(s.x, s.GetBottom() - 78, 200, 100));
    // There is no allowance at the top: a single pixel above it fails.
    EXPECT_FALSE(mvx::IsRectVisibleOnAnyDisplay(s.x, s.y - 1, 200, 100));
}

TEST_F(WindowHelpers, PopupHangingOverTheEdgeIsMovedBack) {
    wxRect s = Screen();
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "ref", wxPoint(s.GetRight() - 300, s.GetBottom() - 300),
                               wxSize(200, 200)));
    frame->SetSize(s.GetRight() - 300, s.GetBottom() - 300, 200, 200);
    FramePtr popup(new wxFrame(nullptr, wxID_ANY, "popup", wxDefaultPosition, wxSize(100, 100),
                               wxFRAME_NO_TASKBAR | wxBORDER_NONE));
    // From GetRight() - 69 a width of 100 reaches 30 pixels over the edge, and likewise at the
    // bottom. Moved back to - 99, the last pixel is the last one inside.
    popup->SetSize(s.GetRight() - 69, s.GetBottom() - 69, 100, 100);
    mvx::KeepInsideDisplay(popup.get(), frame.get());
    EXPECT_EQ(popup->GetPosition(), wxPoint(s.GetRight() - 99, s.GetBottom() - 99));

    // Already inside: stays.
    popup->SetSize(s.x + 5, s.y + 5, 100, 100);
    // The reference window is optional; without it the popup's own place decides.
    mvx::KeepInsideDisplay(popup.get(), nullptr);
    EXPECT_EQ(popup->GetPosition(), wxPoint(s.x + 5, s.y + 5));

    // Touching no display at all: 10 pixels into the first one.
    popup->SetSize(s.GetRight() + 500, s.GetBottom() + 500, 100, 100);
    mvx::KeepInsideDisplay(popup.get(), nullptr);
    EXPECT_EQ(popup->GetPosition(), wxPoint(s.x + 10, s.y + 10));
}

TEST_F(WindowHelpers, NavigationKeys) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "nav"));
    auto* panel = new wxPanel(frame.get());
    auto* edit = new wxTextCtrl(panel, wxID_ANY);
    int events = 0;
    bool forward = false;
    // The navigation event goes to the window's parent, since it is the parent that knows the
    // order of its children; the edit field appears as the event's object.
    panel->Bind(wxEVT_NAVIGATION_KEY, [&](wxNavigationKeyEvent& e) {
        ++events;
        forward = e.GetDirection();
        EXPECT_TRUE(e.IsFromTab());
        EXPECT_EQ(e.GetEventObject(), edit);
    });
    // Tab goes by the Shift key, Up goes back, and Down and both Enter keys go forward. Other keys
    // must give false and send nothing, so that the caller can still use them.
    struct Case {
        int key;
        bool shift;
        bool handled;
        bool forward;
    } cases[] = {{WXK_TAB, true, true, false}, {WXK_TAB, false, true, true},   {WXK_UP, false, true, false},
                 {WXK_DOWN, false, true, true}, {WXK_RETURN, false, true, true}, {WXK_NUMPAD_ENTER, false, true, true},
                 {'A', false, false, false},     {WXK_LEFT, false, false, false}};
    for (const Case& c : cases) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        // The event is filled in by hand and passed straight to the function, so neither the focus
        // nor a shown window is needed.
        key.m_keyCode = c.key;
        key.SetShiftDown(c.shift);
        events = 0;
        EXPECT_EQ(mvx::NavigateOnKey(edit, key), c.handled) << c.key;
        EXPECT_EQ(events, c.handled ? 1 : 0) << c.key;
        // Without an event `forward` still has the value of the case before and says nothing.
        if (c.handled) {
            EXPECT_EQ(forward, c.forward) << c.key;
        }
    }
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_TAB;
    EXPECT_FALSE(mvx::NavigateOnKey(nullptr, key));
}

TEST_F(WindowHelpers, TopLevelAndRootWindows) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "root"));
    auto* panel = new wxPanel(frame.get());
    DialogPtr dialog(new wxDialog(frame.get(), wxID_ANY, "child"));
    auto* inner = new wxPanel(dialog.get());
    EXPECT_EQ(mvx::GetTopLevelParent(panel), frame.get());
    EXPECT_EQ(mvx::GetTopLevelParent(inner), dialog.get());
    // The top-level search stops at the dialog, while the root search goes on through the dialog's
    // parent to the frame.
    EXPECT_EQ(mvx::GetRootWindow(inner), frame.get());
    EXPECT_EQ(mvx::GetRootWindow(frame.get()), frame.get());
    // Both accept null and return it.
    EXPECT_EQ(mvx::GetTopLevelParent(nullptr), nullptr);
    EXPECT_EQ(mvx::GetRootWindow(nullptr), nullptr);
}

TEST_F(WindowHelpers, SettingsOfEveryType) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "s", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                               "SetFrame"));
    wxWindow* w = frame.get();
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "text", wxString("abc")));
    // In C++ a string literal converts to bool more readily than to wxString, so this makes sure
    // that it is stored as text and not as a flag.
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "literal", "xyz"));
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "i32", int32_t(-7)));
    // Greater than 2147483647, the limit of int32_t, so it can be read back into a 64-bit long but
    // not into an int32_t.
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "u32", uint32_t(4000000000u)));
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "long", 123456L));
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "double", 2.5));
    EXPECT_TRUE(mvx::WriteWindowSetting(w, "bool", true));
    EXPECT_EQ(Config()->GetPath(), "/LastRun/WndSetFrame");

    wxString text, literal;
    long l = 0, big = 0;
    // 99 is a mark: a failed read must leave it as it is, so a caller can put its default there
    // beforehand.
    int32_t i = 0, untouched = 99;
    double d = 0;
    bool b = false;
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "text", &text));
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "literal", &literal));
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "i32", &i));
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "u32", &big));
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "long", &l));
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "double", &d));
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "bool", &b));
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(literal, "xyz");
    EXPECT_EQ(i, -7);
    EXPECT_EQ(big, 4000000000L);
    EXPECT_EQ(l, 123456);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_TRUE(b);
    // Beyond 32 bits and missing keys leave the value alone.
    EXPECT_FALSE(mvx::ReadWindowSetting(w, "u32", &untouched));
    EXPECT_FALSE(mvx::ReadWindowSetting(w, "missing", &untouched));
    EXPECT_EQ(untouched, 99);

    // The lower layers' string services reach the same place.
    wxString viaService;
    // Takes the string by reference, where the calls above take a pointer; both must find the same
    // entry.
    EXPECT_TRUE(mvx::ReadWindowSetting(w, "text", viaService));
    EXPECT_EQ(viaService, "abc");
}

TEST_F(WindowHelpers, ListColumnWidths) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "list"));
    auto* list = new wxListCtrl(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(400, 200), wxLC_REPORT);
    list->InsertColumn(0, "a", wxLIST_FORMAT_LEFT, 50);
    list->InsertColumn(1, "b", wxLIST_FORMAT_LEFT, 70);
    mvx::SaveListColumnWidths(list);
    // The list has no name of its own, so the entry is under its class name, and the second list
    // below shares it.
    Config()->SetPath("/LastRun/ListwxListCtrl");
    EXPECT_EQ(Config()->ReadLong("Column0", -1), 50);
    EXPECT_EQ(Config()->ReadLong("Column1", -1), 70);
    // A stored width for a column that the second list lacks: it must be passed over and must not
    // add a column.
    Config()->Write("Column2", 99L);

    auto* again = new wxListCtrl(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(400, 200), wxLC_REPORT);
    again->InsertColumn(0, "a", wxLIST_FORMAT_LEFT, 10);
    again->InsertColumn(1, "b", wxLIST_FORMAT_LEFT, 10);
    mvx::RestoreListColumnWidths(again);
    // 50 replaces the 10 the column was created with.
    EXPECT_EQ(again->GetColumnWidth(0), 50);
    EXPECT_EQ(again->GetColumnWidth(1), 70);
    EXPECT_EQ(again->GetColumnCount(), 2);
}

}  // namespace

namespace {

// The resources folder is a setting of the whole program, so it has to be reset after each test,
// or later tests would look into a temporary folder.
class AppIcon : public GuiTest {
protected:
    void TearDown() override {
        mvx::SetResourcesDirOverride(wxString());
        GuiTest::TearDown();
    }
};

TEST_F(AppIcon, IconFromTheResourcesFolderElseUnchanged) {
    const wxString dir = testenv::MakeTempDir();
    mvx::SetResourcesDirOverride(dir);
    std::unique_ptr<wxFrame, void (*)(wxFrame*)> frame(new wxFrame(nullptr, wxID_ANY, "icon"),
                                                       [](wxFrame* f) { f->Destroy(); });
    mvx::SetAppIcon(frame.get());  // no app.ico: nothing happens
    EXPECT_FALSE(frame->GetIcon().IsOk());
    // The temporary wxFile closes at the end of the statement, so the 11 bytes are on the disk
    // before the icon is loaded.
    wxFile(dir + "/app.ico", wxFile::write).Write("not an icon", 11);
    mvx::SetAppIcon(frame.get());
    EXPECT_FALSE(frame->GetIcon().IsOk());
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), 200, 30, 30);
    ASSERT_TRUE(image.SaveFile(dir + "/app.ico", wxBITMAP_TYPE_ICO));
    // The folder is the same as in the two failed tries, so a failure must not be remembered as
    // the folder's result.
    mvx::SetAppIcon(frame.get());
    EXPECT_TRUE(frame->GetIcon().IsOk());
}

// Every window shows the icon decoded once; another resources folder has
// its own icon, and a folder without one gives none.
TEST_F(AppIcon, DecodedOnceForEveryWindowOfOneFolder) {
    // The red value makes the icons of the two folders differ.
    auto makeIcon = [](const wxString& dir, unsigned char red) {
        wxImage image(32, 32);
        image.SetRGB(wxRect(0, 0, 32, 32), red, 30, 30);
        return image.SaveFile(dir + "/app.ico", wxBITMAP_TYPE_ICO);
    };
    const wxString dir = testenv::MakeTempDir();
    const wxString first = dir + "/first", second = dir + "/second", none = dir + "/none";
    for (const wxString& folder : {first, second, none})
        ASSERT_TRUE(wxFileName::Mkdir(folder));
    ASSERT_TRUE(makeIcon(first, 200));
    ASSERT_TRUE(makeIcon(second, 90));
    using Frame = std::unique_ptr<wxFrame, void (*)(wxFrame*)>;
    auto frame = [] { return Frame(new wxFrame(nullptr, wxID_ANY, "icon"), [](wxFrame* f) { f->Destroy(); }); };
    mvx::SetResourcesDirOverride(first);
    Frame a = frame(), b = frame();
    mvx::SetAppIcon(a.get());
    mvx::SetAppIcon(b.get());
    ASSERT_TRUE(a->GetIcon().IsOk());
    // wxWidgets shares the data of copied icons, so equal data pointers mean that the second frame
    // got a copy of the first icon and not one decoded again.
    EXPECT_EQ(a->GetIcon().GetRefData(), b->GetIcon().GetRefData());

    mvx::SetResourcesDirOverride(second);
    Frame c = frame();
    mvx::SetAppIcon(c.get());
    ASSERT_TRUE(c->GetIcon().IsOk());
    // The icon kept for the first folder must not be handed out once the folder has changed.
    EXPECT_NE(c->GetIcon().GetRefData(), a->GetIcon().GetRefData());

    mvx::SetResourcesDirOverride(none);
    Frame d = frame();
    mvx::SetAppIcon(d.get());
    // A new frame is used, since one that already had an icon would not show whether this call had
    // set anything.
    EXPECT_FALSE(d->GetIcon().IsOk());
}

// As the program runs: an idle moment reaches only the windows that asked,
// and the application still gets its own.
TEST_F(WindowHelpers, IdleEventsReachOnlyTheWindowsThatAsk) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "idle"));
    wxWindow* asking = new wxWindow(frame.get(), wxID_ANY);
    wxWindow* plain = new wxWindow(frame.get(), wxID_ANY);
    int askingIdles = 0, plainIdles = 0, appIdles = 0;
    // Skip() lets the event go on to other handlers, so counting does not disturb the idle work.
    asking->Bind(wxEVT_IDLE, [&](wxIdleEvent& e) { ++askingIdles, e.Skip(); });
    plain->Bind(wxEVT_IDLE, [&](wxIdleEvent& e) { ++plainIdles, e.Skip(); });
    // Kept in a variable because Unbind() needs the same function object to find the handler
    // again.
    auto onApp = [&](wxIdleEvent& e) { ++appIdles, e.Skip(); };
    wxTheApp->Bind(wxEVT_IDLE, onApp);
    mvx::AskForIdleEvents(asking);
    mvx::SendIdleEventsOnlyWhereAsked();
    // Runs one round of idle processing directly, so the result does not depend on when the event
    // loop falls idle.
    wxTheApp->ProcessIdle();
    // The idle mode is shared by the whole program and would otherwise stay restricted for the
    // tests after this one. The handler has to go as well, since it refers to counters that end
    // with this function.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_ALL);
    wxTheApp->Unbind(wxEVT_IDLE, onApp);
    EXPECT_GT(askingIdles, 0) << "a window that asked got no idle event";
    EXPECT_EQ(plainIdles, 0) << "every window still gets the idle events";
    EXPECT_GT(appIdles, 0) << "the application got no idle event";
}

// A frame with a parent is a top-level window and its parent's child: one
// idle moment still does its idle work, and that of the windows inside it,
// once, as for a frame of its own.
TEST_F(WindowHelpers, AnIdleMomentReachesEachWindowOnce) {
    FramePtr main(new wxFrame(nullptr, wxID_ANY, "main"));
    // Held as a plain pointer, because the parent destroys its child frame; a second owner would
    // destroy it twice.
    auto* child = new wxFrame(main.get(), wxID_ANY, "child");
    auto* inside = new wxWindow(child, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "inside");
    FramePtr alone(new wxFrame(nullptr, wxID_ANY, "alone"));
    wxWindow* const windows[] = {main.get(), child, inside, alone.get()};
    std::map<wxWindow*, int> idles;
    // The map is captured by reference and the pointer by value, as each handler needs the window
    // of its own turn of the loop.
    for (wxWindow* window : windows)
        window->Bind(wxEVT_IDLE, [&idles, window](wxIdleEvent& e) { ++idles[window], e.Skip(); });
    wxTheApp->ProcessIdle();
    // A window that got no event reads as 0 from the map, so the check fails for a missed window
    // as well as for one reached twice.
    for (wxWindow* window : windows)
        EXPECT_EQ(idles[window], 1) << window->GetLabel() << window->GetName();
}

// Kept extents give what the window measures, measuring each text once
// while its font stays; another font, or a keeper full of texts that came
// and went, measures anew.
TEST_F(WindowHelpers, KeptTextExtentsMeasureEachTextOncePerFont) {
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "kept"));
    auto* window = new guitest::Measuring<wxWindow>(frame.get(), wxID_ANY);
    const wxFont normal = window->GetFont();
    const wxFont bigger = normal.Scaled(2.0f);
    mvx::KeptTextExtents kept;
    // The font change is what the later steps are about: "12:00:01" was measured in the normal
    // font, but after the bigger one has been used it is measured again. Extents are kept for one
    // font at a time.
    const struct {
        const wxFont* font;
        const wchar_t* text;
        bool measured;
    } steps[] = {
        {&normal, L"Motor current", true}, {&normal, L"Motor current", false}, {&normal, L"12:00:01", true},
        {&normal, L"Motor current", false}, {&bigger, L"Motor current", true}, {&bigger, L"12:00:01", true},
        {&bigger, L"12:00:01", false},       {&normal, L"12:00:01", true},
    };
    for (const auto& step : steps) {
        window->SetFont(*step.font);
        const int before = window->measures;
        const wxSize size = kept.Get(window, step.text);
        // Taken before the comparison below, whose own GetTextExtent() is counted by the window
        // too.
        const int measured = window->measures - before;
        window->measures = before;
        EXPECT_EQ(size, window->GetTextExtent(step.text)) << step.text;
        EXPECT_EQ(measured, step.measured ? 1 : 0) << step.text << " in " << step.font->GetPointSize() << " pt";
    }
    // Times and live values come and go: the keeper holds a bounded number.
    for (size_t i = 0; i < mvx::KeptTextExtents::kMostTexts; ++i)
        kept.Get(window, wxString::Format(L"%zu", i));
    // "12:00:01" was kept by the last step, and as many other texts as the keeper may hold have
    // come since, so it has been dropped.
    const int before = window->measures;
    kept.Get(window, L"12:00:01");
    EXPECT_EQ(window->measures - before, 1) << "a full keeper starts again";
    // After Forget() the text just measured is gone again, so the count since `before` rises from
    // 1 to 2.
    kept.Forget();
    kept.Get(window, L"12:00:01");
    EXPECT_EQ(window->measures - before, 2) << "a forgotten text is measured again";
}

}  // namespace
