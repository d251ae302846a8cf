// The language switch and the re-creation of the main frames: every main
// frame is replaced by one built in the new language, which takes over the
// document, the page shown and the window states.

#include "documents/commandids.h"
#include "documents/controlitemproperties.h"
#include "documents/testdocument.h"
#include "files/commandevent.h"
#include "files/languagetexts.h"
#include "gui/docmanager.h"
#include "gui/windowhelpers.h"
#include "shell/inverterview.h"
#include "shell/inverterviewmain.h"
#include "shell/kestropc.h"
#include "shell/mainframe.h"
#include "shell/mainpanel.h"
#include "shell/mainstatusbar.h"
#include "shell/sidebarpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/aui/aui.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using doctest::TestDocument;

// Picks a line of the language dialog (-1: cancels) without showing it.
class LanguageChoice : public wxModalDialogHook {
public:
    explicit LanguageChoice(int line) : m_line(line) { Register(); }
    ~LanguageChoice() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (!choice)
            return wxID_CANCEL;
        ++asked;
        if (m_line < 0)
            return wxID_CANCEL;
        choice->SetSelection(m_line);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    int asked = 0;

private:
    int m_line;
};

constexpr int kDeutsch = 0;  // the lines are sorted by name
constexpr int kEnglish = 1;

class MainFrameLanguage : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The shipped resources, with their German tables.
        UseShippedPictures();
        mvx::SaveLanguageId("en_US");
        mvx::InitLanguage(nullptr);
        manager = std::make_unique<mvx::DocManager>();
        document = std::make_unique<TestDocument>();
        document->SetDevicePort(DevicePort::FromString("tcp.spf:COM1?127.0.0.1"));
        doctest::AddCleanObject(*document->GetParameterVector(), 0x20001, {});
        doctest::AddCleanObject(*document->GetParameterVector(), 0x60001, {});
        document->EnterState(InverterDocument::StateReady);
    }
    void TearDown() override {
        shelltest::DestroyFrames();
        document.reset();
        manager.reset();
        wxConfigBase::Get()->DeleteEntry("/LanguageId");
        mvx::ClearTranslations();
        mvx::SetResourcesDirOverride(wxString());
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    MainFrame* NewFrame(wxDocument* shown) {
        MainFrame* frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        // A frame that drops a document closes while others are open.
        if (shown)
            frame->SetDocument(shown);
        return frame;
    }
    static void Menu(MainFrame* frame, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }
    static std::vector<wxString> MenuTitles(MainFrame* frame) {
        std::vector<wxString> titles;
        wxMenuBar* bar = frame->GetMenuBar();
        for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
            titles.push_back(bar->GetMenuLabel(i));
        return titles;
    }
    // The main frames that are not on their way out.
    static std::vector<MainFrame*> LiveFrames() {
        std::vector<MainFrame*> frames;
        for (mvx::DocFrame* frame : mvx::DocFrame::GetFrameList())
            if (auto* main = dynamic_cast<MainFrame*>(frame); main && !main->IsBeingDeleted() && !main->IsClosing())
                frames.push_back(main);
        return frames;
    }
    MainFrame* DocumentFrame() {
        for (MainFrame* frame : LiveFrames())
            if (frame->GetDocument() == document.get())
                return frame;
        return nullptr;
    }
    static wxString CentrePaneName(MainFrame* frame) {
        if (!frame->GetCentrePanel())
            return wxString();
        return frame->GetDockingManager().GetPane(frame->GetCentrePanel()->GetWindow()).name;
    }

    std::unique_ptr<mvx::DocManager> manager;
    std::unique_ptr<TestDocument> document;
};

TEST_F(MainFrameLanguage, SwitchingRebuildsEveryFrameInTheNewLanguageAndKeepsTheDocumentAndItsPage) {
    wxWeakRef<MainFrame> first = NewFrame(document.get());
    wxWeakRef<MainFrame> empty = NewFrame(nullptr);
    {
        mvxCommandEvent page("errorpanel()");
        first->GetEventHandler()->ProcessEvent(page);
    }
    ASSERT_EQ(CentrePaneName(first), "ErrorState");
    const std::vector<wxString> english{"&File", "&Device", "&Extra", "&Window", "&Help"};
    EXPECT_EQ(MenuTitles(first), english);

    {
        LanguageChoice choice(kDeutsch);
        Menu(first, MainFrame::ID_SELECT_LANGUAGE);
        EXPECT_EQ(choice.asked, 1);
    }
    EXPECT_EQ(mvx::ReadLanguageId(), "de_DE");
    ASSERT_TRUE(guitest::WaitFor([&] { return !first && !empty; }, 10000)) << "the old frames stayed";
    ASSERT_EQ(LiveFrames().size(), 2u);
    MainFrame* frame = DocumentFrame();
    ASSERT_NE(frame, nullptr) << "no frame holds the document";
    // The document's frame adds its document menus between them.
    for (MainFrame* shown : LiveFrames()) {
        std::vector<wxString> fixed = MenuTitles(shown);
        fixed.erase(std::remove(fixed.begin(), fixed.end(), L"&Auswahl"), fixed.end());
        EXPECT_EQ(fixed, (std::vector<wxString>{"&Datei", L"&Gerät", "E&xtras", "&Fenster", "&Hilfe"}));
    }
    // The shipped tables have every text the frames show: the loading
    // reported nothing (its errors are numbered from E10100).
    for (const doctest::ShownError& error : Shown()) {
        const wxString all = error.message + "\n" + wxJoin(error.details, '\n');
        EXPECT_FALSE(all.Contains("E101")) << all.utf8_string();
    }
    // The document is the same, in the same state, and its page comes back.
    EXPECT_EQ(document->GetState(), InverterDocument::StateReady);
    ASSERT_TRUE(guitest::WaitFor([&] { return CentrePaneName(frame) == "ErrorState"; }))
        << CentrePaneName(frame).utf8_string();
    EXPECT_EQ(frame->GetLastPageCommand(), "errorpanel()");
    // The frame without a document shows the welcome page again.
    for (MainFrame* shown : LiveFrames()) {
        if (shown != frame) {
            EXPECT_TRUE(guitest::WaitFor([shown] { return shown->GetCentrePanel() != nullptr; }));
        }
    }
}

// The status fields stand in one order, manual control, access level,
// drive state, however often the frame is built anew while manual control
// is on.
TEST_F(MainFrameLanguage, TheStatusFieldsKeepTheirOrderThroughTheSwitches) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    NewFrame(document.get());
    document->GetParameterVector()->Create(0xD0001);
    document->GetParameterVector()->SetProperty(0xD0001, ctrlprop::kManualOverride, mv::Value(true));
    DocumentFrame()->RefreshDocumentView();
    const auto order = [&]() {
        MainFrame* frame = DocumentFrame();
        mvx::StatusBar* bar = frame ? mainstatus::Get(frame) : nullptr;
        std::vector<int> ids;
        if (!bar)
            return ids;
        std::vector<std::pair<int, int>> placed;
        for (int id : {ID_STATUS_REMOTE_CONTROL, ID_STATUS_ACCESS_LEVEL, ID_STATUS_DRIVE_STATE})
            if (wxTextCtrl* field = bar->FindTextField(id))
                placed.push_back({field->GetPosition().x, id});
        std::sort(placed.begin(), placed.end());
        for (const auto& [x, id] : placed)
            ids.push_back(id);
        return ids;
    };
    const std::vector<int> wanted{ID_STATUS_REMOTE_CONTROL, ID_STATUS_ACCESS_LEVEL, ID_STATUS_DRIVE_STATE};
    EXPECT_TRUE(guitest::WaitFor([&] { return order() == wanted; })) << "before any switch";
    for (const int line : {kDeutsch, kEnglish, kDeutsch}) {
        SCOPED_TRACE(line == kDeutsch ? "German" : "English");
        wxWeakRef<MainFrame> old = DocumentFrame();
        {
            LanguageChoice choice(line);
            Menu(old, MainFrame::ID_SELECT_LANGUAGE);
        }
        ASSERT_TRUE(guitest::WaitFor([&] { return !old; }, 10000)) << "the old frame stayed";
        ASSERT_NE(DocumentFrame(), nullptr);
        DocumentFrame()->RefreshDocumentView();
        std::vector<int> shown;
        EXPECT_TRUE(guitest::WaitFor([&] { return (shown = order()) == wanted; }))
            << "fields, left to right: " << testing::PrintToString(shown);
    }
}

// A frame that shows the document's own menus takes them down in the words
// it was built in when it goes, after the switch.
TEST_F(MainFrameLanguage, AFrameWithTheDocumentsMenusGoesCleanlyAfterTheSwitch) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    wxWeakRef<MainFrame> old = NewFrame(document.get());
    old->RefreshDocumentView();
    const std::vector<wxString> titles = MenuTitles(old);
    ASSERT_NE(std::find(titles.begin(), titles.end(), "&Selection"), titles.end());
    ASSERT_NE(std::find(titles.begin(), titles.end(), "&Administration"), titles.end());
    {
        LanguageChoice choice(kDeutsch);
        Menu(old, MainFrame::ID_SELECT_LANGUAGE);
    }
    ASSERT_TRUE(guitest::WaitFor([&] { return !old; }, 10000)) << "the old frame stayed";
    ASSERT_NE(DocumentFrame(), nullptr);
    const std::vector<wxString> german = MenuTitles(DocumentFrame());
    EXPECT_NE(std::find(german.begin(), german.end(), L"&Auswahl"), german.end());
    EXPECT_NE(std::find(german.begin(), german.end(), L"&Verwaltung"), german.end());
}

// The switch changes the words only: the tool frames the user has open stay
// open with their views, and the window stays where the user put it, as
// large as it was, switch after switch and in the next run too.
TEST_F(MainFrameLanguage, SwitchingKeepsTheOpenToolFramesAndTheWindowWhereItWas) {
    wxWeakRef<MainFrame> old = NewFrame(document.get());
    // With its tools and menus, as the new frame will have them.
    old->RefreshDocumentView();
    old->SetSize(wxRect(170, 130, 840, 610));
    // Framed there, the window's inside is within its outside, and both
    // read the same twice in a row: the window manager's reports are in.
    wxRect placed;
    wxPoint lastInside;
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            const wxRect rect = old->GetRect();
            const wxPoint origin = old->ClientToScreen(wxPoint(0, 0));
            const bool settled = rect == placed && origin == lastInside && rect.Contains(origin) && rect.x == 170;
            placed = rect;
            lastInside = origin;
            return settled;
        },
        5000))
        << "the window manager did not place the window";
    // Where the window manager framed it: the toolkit reads a frame that
    // replaced another one at its inner corner.
    const wxRect before = old->GetFramedRect();
    // As in the program, the document's main view is in its frame, so that
    // the tool views are never its last ones.
    auto* mainView = new InverterViewMain;
    mainView->SetDocument(document.get());
    mainView->SetViewName(InverterViewMain::kViewName);
    mainView->SetFrame(old);
    old->SetAttachedWindow(mainView);
    std::vector<wxWeakRef<wxWindow>> tools;
    for (const int32_t type : {InverterView::FrameActualValues, InverterView::FrameOscilloscope}) {
        InverterView* view = InverterView::Create(document.get(), type);
        ASSERT_NE(view->GetFrame(), nullptr);
        tools.emplace_back(view->GetFrame());
    }
    for (const int round : {1, 2, 3, 4}) {
        SCOPED_TRACE(round);
        {
            LanguageChoice choice(round % 2 == 1 ? kDeutsch : kEnglish);
            Menu(old, MainFrame::ID_SELECT_LANGUAGE);
        }
        ASSERT_TRUE(guitest::WaitFor([&] { return !old; }, 10000)) << "the old frame stayed";
        MainFrame* renewed = DocumentFrame();
        ASSERT_NE(renewed, nullptr);
        for (const wxWeakRef<wxWindow>& tool : tools) {
            ASSERT_TRUE(tool) << "a tool frame was closed";
            EXPECT_TRUE(tool->IsShown());
            EXPECT_EQ(tool->GetParent(), renewed) << "the tool frame would go with the old frame";
        }
        EXPECT_EQ(document->GetViewsVector().size(), 3u) << "a view went";
        // The window itself: its tool bar may show its tools without labels
        // in the other language, which moves the inside but not the window.
        wxRect now;
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                now = renewed->GetFramedRect();
                return now == before;
            },
            5000))
            << "the window moved from " << before.x << "," << before.y << " " << before.width << "x" << before.height
            << " to " << now.x << "," << now.y << " " << now.width << "x" << now.height;
        old = renewed;
    }
    // The next run puts the window where it is now.
    old->SavePaneSettings();
    for (const auto& [key, value] : {std::pair{"XPosition", placed.x}, std::pair{"YPosition", placed.y},
                                     std::pair{"Width", placed.width}, std::pair{"Height", placed.height}}) {
        long stored = 0;
        EXPECT_TRUE(mvx::ReadWindowSetting(old, key, &stored)) << key;
        EXPECT_EQ(stored, value) << key;
    }
}

// The access level rebuilds the window without closing the user's work:
// the new window stands where the old one stood, as large, also against
// the work area's edge, and the keyboard focus is on the page again (or on
// the pane that had it), not on the side bar's first control.
TEST_F(MainFrameLanguage, ARebuiltFrameStaysWhereItWasAndKeepsTheFocusInItsPane) {
    const wxRect area = wxDisplay(0u).GetClientArea();
    auto corner = [&](const wxSize& size) {
        return wxRect(wxPoint(area.GetRight() + 1 - size.x, area.GetBottom() + 1 - size.y), size);
    };
    struct Case {
        const char* name;
        wxRect rect;
        bool sideBarFocused;
    };
    const Case cases[] = {
        {"inside the work area", wxRect(170, 130, 840, 610), false},
        {"in the bottom right corner", corner(wxSize(1000, 700)), false},
        {"small, in the bottom right corner", corner(wxSize(800, 600)), true},
    };
    wxWeakRef<MainFrame> old = NewFrame(document.get());
    old->RefreshDocumentView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            mvxCommandEvent page("errorpanel()");
            old->GetEventHandler()->ProcessEvent(page);
        }
        old->SetSize(c.rect);
        // The window manager's frame may push a window in the corner out of
        // the work area: it is moved back in as a user would.
        wxRect before;
        ASSERT_TRUE(guitest::WaitFor(
            [&] {
                const wxRect framed = old->GetFramedRect();
                const wxPoint over(std::max(0, framed.GetRight() - area.GetRight()),
                                   std::max(0, framed.GetBottom() - area.GetBottom()));
                if (over != wxPoint(0, 0)) {
                    old->Move(old->GetPosition() - over);
                    before = wxRect();
                    return false;
                }
                const bool settled = framed == before;
                before = framed;
                return settled;
            },
            5000))
            << "the window manager did not place the window";
        ASSERT_TRUE(old->GetSideBar() && old->GetCentrePanel());
        wxWindow* pane = c.sideBarFocused ? static_cast<wxWindow*>(old->GetSideBar()) : old->GetCentrePanel()->GetWindow();
        pane->SetFocus();
        guitest::WaitFor([&] { return pane->IsDescendant(wxWindow::FindFocus()) || pane == wxWindow::FindFocus(); },
                         2000);
        old->RecreateFrame(true);
        ASSERT_TRUE(guitest::WaitFor([&] { return !old; }, 10000)) << "the old frame stayed";
        MainFrame* renewed = DocumentFrame();
        ASSERT_NE(renewed, nullptr);
        wxRect now;
        EXPECT_TRUE(guitest::WaitFor(
            [&] {
                now = renewed->GetFramedRect();
                return now == before;
            },
            5000))
            << "the window moved from " << before.x << "," << before.y << " " << before.width << "x" << before.height
            << " to " << now.x << "," << now.y << " " << now.width << "x" << now.height;
        // Settled: nothing moves it later.
        guitest::WaitFor([] { return false; }, 500);
        now = renewed->GetFramedRect();
        EXPECT_EQ(now, before) << now.x << "," << now.y << " " << now.width << "x" << now.height;
        auto focusedPane = [&]() -> wxString {
            wxWindow* focus = wxWindow::FindFocus();
            auto holds = [focus](wxWindow* w) { return w && focus && (w == focus || w->IsDescendant(focus)); };
            if (holds(renewed->GetSideBar()))
                return "side bar";
            if (renewed->GetCentrePanel() && holds(renewed->GetCentrePanel()->GetWindow()))
                return "page";
            return focus ? wxString(focus->GetClassInfo()->GetClassName()) : wxString("nothing");
        };
        const wxString wanted = c.sideBarFocused ? "side bar" : "page";
        EXPECT_TRUE(guitest::WaitFor([&] { return focusedPane() == wanted; }, 5000))
            << "the focus is on " << focusedPane().utf8_string();
        old = renewed;
    }
}

// In German every entry of a menu, and every menu of the bar, has a key of
// its own: Alt and the key reach exactly one.
TEST_F(MainFrameLanguage, EveryGermanMenuEntryHasAKeyOfItsOwn) {
    mvx::SaveLanguageId("de_DE");
    mvx::InitLanguage(nullptr);
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    MainFrame* frame = NewFrame(document.get());
    frame->RefreshDocumentView();
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // The key of a label: the letter after its "&", lower case.
    const auto key = [](const wxString& label) {
        const size_t amp = label.find('&');
        return amp == wxString::npos || amp + 1 >= label.length() ? wxString() : wxString(label[amp + 1]).Lower();
    };
    wxString clashes;
    const auto check = [&](const wxString& where, const std::vector<wxString>& labels) {
        std::map<wxString, wxString> seen;
        for (const wxString& label : labels) {
            const wxString k = key(label);
            if (k.empty())
                continue;
            if (seen.count(k))
                clashes << where << ": '" << seen[k] << "' and '" << label << "'\n";
            seen[k] = label;
        }
    };
    std::function<void(const wxString&, wxMenu*)> walk = [&](const wxString& where, wxMenu* menu) {
        std::vector<wxString> labels;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            labels.push_back(item->GetItemLabel().BeforeFirst('\t'));
            if (wxMenu* sub = item->GetSubMenu())
                walk(where + " > " + item->GetItemLabel(), sub);
        }
        check(where, labels);
    };
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        titles.push_back(bar->GetMenuLabel(i));
        walk(bar->GetMenuLabel(i), bar->GetMenu(i));
    }
    EXPECT_EQ(titles, (std::vector<wxString>{"&Datei", L"&Gerät", L"&Auswahl", "&Verwaltung", "E&xtras", "&Fenster",
                                             "&Hilfe"}));
    check("menu bar", titles);
    EXPECT_TRUE(clashes.empty()) << clashes.utf8_string();
}

TEST_F(MainFrameLanguage, ACancelledChoiceChangesNothingAndTheSameLanguageStillRebuilds) {
    wxWeakRef<MainFrame> frame = NewFrame(document.get());
    {
        LanguageChoice choice(-1);
        Menu(frame, MainFrame::ID_SELECT_LANGUAGE);
        EXPECT_EQ(choice.asked, 1);
    }
    guitest::WaitFor([] { return false; }, 200);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->IsClosing());
    EXPECT_EQ(LiveFrames().size(), 1u);
    EXPECT_EQ(mvx::ReadLanguageId(), "en_US");

    {
        LanguageChoice choice(kEnglish);
        Menu(frame, MainFrame::ID_SELECT_LANGUAGE);
    }
    ASSERT_TRUE(guitest::WaitFor([&] { return !frame; }, 10000)) << "the frame was not re-created";
    ASSERT_NE(DocumentFrame(), nullptr);
    EXPECT_EQ(MenuTitles(DocumentFrame()).front(), "&File");
}

TEST_F(MainFrameLanguage, MaximisedAndIconisedFramesComeBackSo) {
    for (const bool maximise : {true, false}) {
        SCOPED_TRACE(maximise ? "maximised" : "iconised");
        MainFrame* frame = DocumentFrame() ? DocumentFrame() : NewFrame(document.get());
        // The window manager reports either state later.
        if (maximise)
            frame->Maximize(true);
        else
            frame->Iconize(true);
        ASSERT_TRUE(guitest::WaitFor([&] { return maximise ? frame->IsMaximized() : frame->IsIconized(); }, 5000))
            << "the window manager did not take the state";
        wxWeakRef<MainFrame> old = frame;
        frame->RecreateFrame(false);
        ASSERT_TRUE(guitest::WaitFor([&] { return !old; }, 10000)) << "the old frame stayed";
        MainFrame* renewed = DocumentFrame();
        ASSERT_NE(renewed, nullptr);
        EXPECT_TRUE(
            guitest::WaitFor([&] { return maximise ? renewed->IsMaximized() : renewed->IsIconized(); }, 5000));
        if (!maximise) {
            EXPECT_FALSE(renewed->IsMaximized());
        }
        renewed->Iconize(false);
        renewed->Maximize(false);
        ASSERT_TRUE(guitest::WaitFor([&] { return !renewed->IsMaximized() && !renewed->IsIconized(); }, 5000));
    }
}

TEST_F(MainFrameLanguage, SaveIsAllowedOnlyAtTheDocumentsLevelAfterARecreation) {
    document->documentLevel = KESTROpc::AccessOEM;
    for (const int32_t level : {KESTROpc::AccessUser, KESTROpc::AccessOEM, KESTROpc::AccessDeveloper}) {
        SCOPED_TRACE(level);
        KESTROpc::SetAccessLevel(level);
        MainFrame* frame = DocumentFrame() ? DocumentFrame() : NewFrame(document.get());
        frame->RecreateFrame(true);
        EXPECT_EQ(document->IsSaveAllowed(), level >= KESTROpc::AccessOEM);
        EXPECT_EQ(document->IsSaveAsAllowed(), level >= KESTROpc::AccessOEM);
        ASSERT_NE(DocumentFrame(), nullptr);
        EXPECT_NE(DocumentFrame(), frame);
    }
}

}  // namespace
