/*
 * Opens schematic pages from XML in a real frame and checks what SchematicMainPanel and
 * SchematicDialog make of them: scale, items, picture, messages, grid, title and window lifetime.
 * A typical test writes a page and its picture into a temporary program folder, opens the page
 * through the fixture, sends it menu commands or new sizes, and reads the result back from the
 * panel and from the errors gathered in Shown(). The program folder override is process-wide
 * state, so it has to be set before a page is opened. Windows may go away later than the call that
 * destroys them, so some checks run the event loop first.
 */
#include "documents/testdocument.h"
#include "files/commandevent.h"
#include "files/languagetexts.h"
#include "gui/drawingtest.h"
#include "shell/controlitem.h"
#include "shell/controlitemfactory.h"
#include "shell/schematicdialog.h"
#include "gui/windowhelpers.h"
#include "shell/schematicmainpanel.h"
#include "shellfixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

using doctest::TestDocument;

// A page item for these tests: sized by "width" and "height", invalid with
// the text of "fail", static (no value) when "static" is "yes".
class TestBoxItem : public ControlItem {
public:
    TestBoxItem(const PropertyMap& attributes, InverterDocument* document, wxWindow* parent, wxWindowID id,
                const wxPoint& pos, const wxSize& size, long style, const wxString& name)
        : ControlItem(attributes, document, parent, id, pos, size, style, name) {
        // The size comes from the page's attributes and replaces the one handed to the base; a
        // control without width and height becomes 10 by 10. Tests that leave the size out rely on
        // this being small, so that neighbouring controls do not nest.
        SetSize(attributes.GetSize(wxSize(10, 10)));
        const wxString fail = attributes.GetString("fail");
        // An item is either marked valid or given an error text here in its constructor, so the
        // page can decide right after creation whether to keep it.
        if (fail.empty())
            SetValid();
        else
            SetErrorText(fail);
    }
    // Only the exact text "yes" makes the item static; with the attribute absent it counts as an
    // item with a value.
    bool HasValue() const override { return GetAttributes().GetString("static") != "yes"; }
};

// A program folder of the test's own in a fresh temporary folder.
class ProgramFolder {
public:
    ProgramFolder() {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kestro-schematic-XXXXXX";
        m_root = mkdtemp(pattern);
        std::filesystem::create_directories(std::string(m_root) + "/program/schematics");
        // From here on relative page names such as "schematics/auto.xml" resolve below this
        // folder, which is why the object has to exist before a page is opened.
        SetProgramDirOverride(Program());
    }
    ~ProgramFolder() {
        // The override is process-wide, so it is taken back before the folder it points to is
        // deleted; otherwise later tests would look into a folder that is gone.
        SetProgramDirOverride(wxString());
        std::error_code error;
        // The overload with an error code does not throw for a file it fails to delete, which
        // matters because an exception leaving a destructor ends the process.
        std::filesystem::remove_all(std::string(m_root), error);
    }
    wxString Root() const { return m_root; }
    wxString Program() const { return m_root + "/program"; }
    wxString Schematics() const { return Program() + "/schematics"; }
    // A file below the root (folders are made as needed).
    wxString Write(const wxString& relative, const wxString& text) const {
        const wxString path = m_root + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path.ToStdString()).parent_path());
        // Mode "w" empties an existing file, so a second Write to the same name replaces the page;
        // the reload test depends on that. The local file object closes on return, so the text is
        // on disk before the caller opens the page.
        wxFFile file(path, "w");
        file.Write(text, wxConvUTF8);
        return path;
    }
    wxString Picture(const wxString& relative, int width, int height, wxBitmapType type = wxBITMAP_TYPE_PNG) const {
        const wxString path = m_root + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path.ToStdString()).parent_path());
        // A new wxImage starts out black. It is filled with white because the grid test tells grid
        // pixels from the picture by their being darker than 200.
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
        image.SaveFile(path, type);
        return path;
    }

private:
    wxString m_root;
};

// Builds a whole page around the given parts. The parts are inserted as they are, without
// escaping, so attributes and body must already be valid XML. The default source "picture" has no
// extension and so also exercises the search for picture.png.
wxString Page(const wxString& schematicAttributes, const wxString& body, const wxString& name = "Test page",
              const wxString& src = "picture") {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<schematic " + schematicAttributes +
           ">\n <description name=\"" + name + "\"/>\n <background src=\"" + src + "\"/>\n" + body +
           "</schematic>\n";
}

// Gives each test a placed frame and a program folder of its own. The folder is a member, so it is
// set up before SetUp runs and removed only after TearDown has destroyed the frame with its pages.
class SchematicPage : public shelltest::ShellTest {
protected:
    // The base is set up first, then the "TestBox" kind is registered so that pages can name it. A
    // failed ASSERT in here keeps the test body from running, so no page is opened on a frame that
    // was never placed.
    void SetUp() override {
        ShellTest::SetUp();
        ControlItemFactory::Register(new ControlItemFactoryOf<TestBoxItem>(L"TestBox"));
        frame = new wxFrame(nullptr, wxID_ANY, "schematic", wxDefaultPosition, wxSize(1100, 850));
        // Items are placed through screen coordinates: a frame the window
        // manager moves while a page converts them lands its items off the
        // page, so the pages wait until it has placed the window.
        ASSERT_TRUE(drawingtest::ShowAndPlace(frame));
    }
    // Destroying a top-level window can be deferred, so the event loop runs once before the base
    // is torn down. The order is the reverse of SetUp.
    void TearDown() override {
        frame->Destroy();
        guitest::Yield();
        ShellTest::TearDown();
    }
    // The page on the frame, its container filling the frame's client area.
    SchematicMainPanel* Open(const wxString& pageFile, InverterDocument* document = nullptr) {
        // The panel creates its own scrolled container in the frame, and GetWindow() returns that
        // container. Sizing therefore goes to the container, while the panel itself takes the size
        // of the scaled picture. The panel belongs to the window tree: tests destroy it themselves
        // or leave it to the frame.
        auto* panel = new SchematicMainPanel(pageFile, document, frame);
        panel->GetWindow()->SetSize(frame->GetClientSize());
        panel->Show();
        guitest::Yield();
        return panel;
    }
    // Sends the menu command straight to the panel. The event is processed before the call
    // returns, so its direct effects can be checked at once; windows destroyed by it may still
    // need the event loop.
    static void Command(SchematicMainPanel* panel, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        panel->ProcessWindowEvent(event);
    }
    // Copies only the texts, in the order they were shown, so that a test can compare the whole
    // list and notice missing, extra or reordered messages in one check.
    static std::vector<wxString> Messages() {
        std::vector<wxString> messages;
        for (const doctest::ShownError& shown : Shown())
            messages.push_back(shown.message);
        return messages;
    }
    ProgramFolder folder;
    wxFrame* frame = nullptr;
};

TEST_F(SchematicPage, FittedScaleIsCutToOneDecimalAndKeptInItsBounds) {
    struct Case {
        wxSize client;
        double expected;
    } cases[] = {
        {{1020, 770}, 1.0},  // sx 1.0, sy 1.5
        {{520, 770}, 0.5},   // sx 0.5
        {{420, 770}, 0.5},   // sx 0.4, raised to the minimum
        {{890, 770}, 0.8},   // 0.87: the second decimal is dropped
        {{2500, 2500}, 2.0}, // lowered to the maximum
        {{20, 770}, 0.0},    // no room: nothing is fitted
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SchematicMainPanel::ComputeFitScale(c.client, wxSize(1000, 500), 0.5, 2.0), c.expected)
            << c.client.x << "x" << c.client.y;
}

TEST_F(SchematicPage, AutoPageFollowsTheContainerAndTheFixedScaleCommand) {
    folder.Picture("program/schematics/picture.png", 1000, 500);
    // The box has round numbers at every scale in use: at 0.5 its place 100,50 becomes 50,25 and
    // its size 200 by 100 becomes 100 by 50.
    folder.Write("program/schematics/auto.xml",
                 Page("scaling=\"auto\"", " <control type=\"TestBox\" x=\"100\" y=\"50\" width=\"200\" height=\"100\"/>\n"));
    SchematicMainPanel* panel = Open("schematics/auto.xml");
    ASSERT_EQ(panel->GetItems().size(), 1u);
    ControlItem* item = panel->GetItems()[0];
    wxWindow* container = panel->GetWindow();

    // The first three sizes shrink, grow and shrink the page again. The last two keep the size and
    // send the toggle twice, so the scale goes to a fixed 1.0 and then back to the fitted one.
    struct Step {
        wxSize size;
        bool toggleFixed;
    } steps[] = {{{620, 700}, false}, {{1100, 800}, false}, {{450, 700}, false}, {{450, 700}, true}, {{450, 700}, true}};
    for (const Step& step : steps) {
        container->SetSize(step.size);
        guitest::Yield();
        if (step.toggleFixed)
            Command(panel, ID_SCHEMATIC_TOGGLE_FIXED_SCALE);
        // Fits explicitly, so that the checks do not depend on whether the size event has already
        // led to a new scale.
        panel->FitZoom();
        // The expected scale is computed from the client area as it really is, since borders or
        // scroll bars may leave less than the size that was set. At 450 wide at most 430/1000 =
        // 0.43 fits, which is raised to 0.5.
        const double fitted = SchematicMainPanel::ComputeFitScale(container->GetClientSize(), wxSize(1000, 500), 0.5, 2.0);
        const double expected = panel->IsFixedScale() ? 1.0 : fitted;
        SCOPED_TRACE(testing::Message() << step.size.x << (step.toggleFixed ? " toggled" : ""));
        EXPECT_DOUBLE_EQ(panel->GetScale(), expected);
        EXPECT_EQ(panel->GetScaledPicture().GetWidth(), static_cast<int>(1000 * expected));
        // The panel, its picture, and the item's size and position must all follow the same scale;
        // one that lagged behind would put controls beside their place in the picture.
        EXPECT_EQ(panel->GetSize(), wxSize(static_cast<int>(1000 * expected), static_cast<int>(500 * expected)));
        EXPECT_EQ(item->GetSize(), wxSize(static_cast<int>(200 * expected), static_cast<int>(100 * expected)));
        EXPECT_EQ(item->GetPosition(), wxPoint(static_cast<int>(100 * expected), static_cast<int>(50 * expected)));
    }
}

TEST_F(SchematicPage, PageWithoutAutoScalingStaysAtScaleOne) {
    folder.Picture("program/schematics/picture.png", 1000, 500);
    // The value is compared with its case, so "Auto" counts as no auto scaling, just like an
    // absent attribute or another word.
    for (const wxString attributes : {"", "scaling=\"fixed\"", "scaling=\"Auto\""}) {
        folder.Write("program/schematics/fixed.xml", Page(attributes, ""));
        SchematicMainPanel* panel = Open("schematics/fixed.xml");
        EXPECT_FALSE(panel->IsAutoScale());
        for (const wxSize size : {wxSize(450, 600), wxSize(1100, 800)}) {
            panel->GetWindow()->SetSize(size);
            guitest::Yield();
            // Sent once for each of the two sizes, so the toggle is tried in both directions.
            // Neither direction may change the scale, although 450 pixels would be too narrow for
            // the picture at scale one.
            Command(panel, ID_SCHEMATIC_TOGGLE_FIXED_SCALE);
            panel->FitZoom();
            EXPECT_DOUBLE_EQ(panel->GetScale(), 1.0) << attributes;
            EXPECT_EQ(panel->GetSize(), wxSize(1000, 500));
        }
        panel->Destroy();
    }
}

TEST_F(SchematicPage, ScaleBoundsComeFromThePageWithPointDecimals) {
    folder.Picture("program/schematics/picture.png", 100, 100);
    // A bound that is absent or not a number falls back to its default, 0.5 for the least and 2.0
    // for the greatest scale, and leaves the other bound alone.
    struct Case {
        wxString attributes;
        double min, max;
    } cases[] = {
        {"minscale=\"0.25\" maxscale=\"3.5\"", 0.25, 3.5},
        {"minscale=\"abc\"", 0.5, 2.0},
        {"maxscale=\"1.25\"", 0.5, 1.25},
    };
    for (const Case& c : cases) {
        folder.Write("program/schematics/bounds.xml", Page(c.attributes, ""));
        SchematicMainPanel* panel = Open("schematics/bounds.xml");
        EXPECT_DOUBLE_EQ(panel->GetMinScale(), c.min) << c.attributes;
        EXPECT_DOUBLE_EQ(panel->GetMaxScale(), c.max) << c.attributes;
        panel->Destroy();
    }
}

// A page tells the main window the width its picture has at its least
// scale (a fitted page) or at scale one, however narrow or wide its
// container is now: the side panes give way to it, since a page shown
// smaller cuts its items' texts.
TEST_F(SchematicPage, AsksForThePicturesWidthAtItsOwnScaleWhateverItsRoom) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    // The picture is 400 wide, so the expected widths are 400 times the least scale: 200 at the
    // default 0.5, 320 at 0.8 and 600 at 1.5. Without auto scaling the width stays 400.
    struct Case {
        wxString attributes;
        int picture;
    } cases[] = {
        {"scaling=\"auto\"", 200},
        {"scaling=\"auto\" minscale=\"0.8\"", 320},
        {"scaling=\"auto\" minscale=\"1.5\"", 600},
        {"", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        folder.Write("program/schematics/wide.xml", Page(c.attributes, ""));
        SchematicMainPanel* panel = Open("schematics/wide.xml");
        // The content width adds the same 20 pixels that fitting takes off and the width of a
        // vertical scroll bar, so a page given exactly this width still has room for its picture
        // when the bar shows.
        const int bar = mvx::GetVerticalScrollBarWidth(panel->GetWindow());
        for (const wxSize size : {wxSize(250, 300), wxSize(1000, 800)}) {
            panel->GetWindow()->SetSize(size);
            guitest::Yield();
            panel->FitZoom();
            EXPECT_EQ(panel->GetContentWidth(), c.picture + 20 + bar) << size.x;
        }
        panel->Destroy();
    }
}

TEST_F(SchematicPage, ItemInsideAnEarlierItemBecomesItsChild) {
    folder.Picture("program/schematics/picture.png", 800, 600);
    // The first box covers x 100 to 400 and y 100 to 300. The second lies inside it, the third
    // outside both, and the fourth at 160,125 lies inside the first as well as the second.
    folder.Write("program/schematics/nested.xml",
                 Page("", " <control type=\"TestBox\" x=\"100\" y=\"100\" width=\"300\" height=\"200\"/>\n"
                          " <control type=\"TestBox\" x=\"150\" y=\"120\" width=\"50\" height=\"20\"/>\n"
                          " <control type=\"TestBox\" x=\"500\" y=\"400\" width=\"50\" height=\"20\"/>\n"
                          " <control type=\"TestBox\" x=\"160\" y=\"125\" width=\"10\" height=\"10\"/>\n"));
    SchematicMainPanel* panel = Open("schematics/nested.xml");
    // The list is flat and in file order, nested items included, so the indexes here match the
    // order of the controls in the page.
    const std::vector<ControlItem*>& items = panel->GetItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->GetParent(), panel);
    EXPECT_EQ(items[1]->GetParent(), items[0]);
    // The position is relative to the parent item: 150,120 on the page less the parent's 100,100
    // gives 50,20.
    EXPECT_EQ(items[1]->GetPosition(), wxPoint(50, 20));
    EXPECT_EQ(items[2]->GetParent(), panel);
    // The newest item that holds the point wins.
    EXPECT_EQ(items[3]->GetParent(), items[1]);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SchematicPage, ItemsThatCannotBeMadeAreReportedAndTheOthersStay) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    // Seven controls, of which the first and the last survive. Four of the other five give a
    // message; the one with quietfail is dropped without a word. A missing type is reported with
    // an empty name, and "testbox" is unknown because type names are compared with their case.
    const wxString path = folder.Write(
        "program/schematics/bad.xml",
        Page("", " <control type=\"TestBox\" x=\"10\" y=\"10\" static=\"yes\"/>\n"
                 " <control type=\"NoSuchKind\" x=\"10\" y=\"50\"/>\n"
                 " <control x=\"10\" y=\"90\"/>\n"
                 " <control type=\"TestBox\" x=\"10\" y=\"130\" fail=\"E1006 bad width\"/>\n"
                 " <control type=\"TestBox\" x=\"10\" y=\"170\" fail=\"E1006 bad height\" quietfail=\"true\"/>\n"
                 " <control type=\"testbox\" x=\"10\" y=\"210\"/>\n"
                 " <control type=\"TestBox\" x=\"200\" y=\"10\"/>\n"));
    SchematicMainPanel* panel = Open("schematics/bad.xml");
    ASSERT_EQ(panel->GetItems().size(), 2u);
    EXPECT_EQ(panel->GetItems()[0]->GetAttributes().GetLong("y"), 10);
    EXPECT_EQ(panel->GetItems()[1]->GetAttributes().GetLong("x"), 200);
    // The first item is static, so this holds only because of the last one: a single item with a
    // value is enough.
    EXPECT_TRUE(panel->HasValueItems());
    const wxString file = wxFileName(path).GetFullPath();
    EXPECT_EQ(Messages(), (std::vector<wxString>{
                              "E1002 Invalid control 'NoSuchKind'\nin XML-File '" + file + "':\n  unknown type",
                              "E1002 Invalid control ''\nin XML-File '" + file + "':\n  unknown type",
                              "E1002 Invalid control 'TestBox'\nin XML-File '" + file + "':\n  E1006 bad width",
                              "E1002 Invalid control 'testbox'\nin XML-File '" + file + "':\n  unknown type",
                          }));
    // The rejected items are gone from the window tree too.
    guitest::Yield();
    int children = 0;
    // GetChildren() lists direct children only. Both surviving boxes are 10 by 10 and lie apart,
    // so neither is nested and both are counted here.
    for (wxWindow* child : panel->GetChildren())
        children += dynamic_cast<ControlItem*>(child) ? 1 : 0;
    EXPECT_EQ(children, 2);
}

TEST_F(SchematicPage, StaticItemsAloneNeedNoValueRequests) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    folder.Write("program/schematics/static.xml", Page("", " <control type=\"TestBox\" static=\"yes\"/>\n"));
    EXPECT_FALSE(Open("schematics/static.xml")->HasValueItems());
}

TEST_F(SchematicPage, PictureWithoutExtensionPrefersPngOverJpg) {
    // The two pictures differ in width, 400 for the png and 300 for the jpg, so the width alone
    // tells which file was read.
    struct Case {
        bool png, jpg;
        int expectedWidth;  // 0: no picture
    } cases[] = {{false, true, 300}, {true, true, 400}, {true, false, 400}, {false, false, 0}};
    for (const Case& c : cases) {
        // Removes the folder with the files of the previous round; a png left behind would win
        // over the jpg. Picture and Write create the folder again.
        std::filesystem::remove_all(std::string(folder.Schematics().ToStdString()));
        if (c.png)
            folder.Picture("program/schematics/picture.png", 400, 100);
        if (c.jpg)
            folder.Picture("program/schematics/picture.jpg", 300, 200, wxBITMAP_TYPE_JPEG);
        folder.Write("program/schematics/pictures.xml", Page("", " <control type=\"TestBox\"/>\n", "Pictures"));
        SchematicMainPanel* panel = Open("schematics/pictures.xml");
        // The width is asked for only when the picture is valid, and 0 stands for no picture.
        EXPECT_EQ(panel->GetPicture().IsOk() ? panel->GetPicture().GetWidth() : 0, c.expectedWidth);
        // Without a picture the page keeps its name but has no items.
        EXPECT_EQ(panel->GetName(), "Pictures");
        // Without a picture the control in the page is not created, and the missing picture itself
        // gives no message.
        EXPECT_EQ(panel->GetItems().size(), c.expectedWidth ? 1u : 0u);
        EXPECT_TRUE(Shown().empty());
        panel->Destroy();
    }
}

TEST_F(SchematicPage, LanguageVariantIsReadAndNamedInMessagesAndBasePath) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    folder.Write("program/schematics/lang.xml", Page("", "", "Plain"));
    // The variant carries the language code between name and extension and is preferred although
    // the plain file exists too. The page name shows which of the two was read.
    const wxString variant = folder.Write(
        "program/schematics/lang." + mvx::GetLanguageCode() + ".xml",
        Page("", " <control type=\"TestBox\" basepath=\"/etc\"/>\n <control type=\"Unknown\"/>\n", "Variant"));
    SchematicMainPanel* panel = Open("schematics/lang.xml");
    const wxString full = wxFileName(variant).GetFullPath();
    EXPECT_EQ(panel->GetResolvedPageFile(), full);
    EXPECT_EQ(panel->GetName(), "Variant");
    ASSERT_EQ(panel->GetItems().size(), 1u);
    // The page sets basepath itself on each item, so the "/etc" written in the control is replaced
    // by the full path of the file that was really read.
    EXPECT_EQ(panel->GetItems()[0]->GetAttributes().GetString("basepath"), full);
    EXPECT_EQ(panel->GetItems()[0]->GetAttributes().GetString("background"), "transparent");
    EXPECT_EQ(Messages(),
              (std::vector<wxString>{"E1002 Invalid control 'Unknown'\nin XML-File '" + full + "':\n  unknown type"}));
}

TEST_F(SchematicPage, MalformedPageReportsLineAndColumn) {
    const wxString path =
        folder.Write("program/schematics/broken.xml",
                     wxString::FromUTF8("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<schematic>\n <description "
                                        "name=\"x\"/>\n <background src=\"pictüre\" <control/>\n</schematic>\n"));
    SchematicMainPanel* panel = Open("schematics/broken.xml");
    EXPECT_TRUE(panel->GetItems().empty());
    ASSERT_EQ(Shown().size(), 1u);
    // Only the start is compared, up to the quote that opens the remaining text.
    EXPECT_TRUE(Shown()[0].message.StartsWith("E1001 Error in line 4, column 28 in XML-File '" +
                                              wxFileName(path).GetFullPath() + "':\n'"))
        << Shown()[0].message.utf8_string();
}

TEST_F(SchematicPage, MissingPageAndMissingParts) {
    struct Case {
        wxString text;  // empty: no file
        bool error;
        wxString name;
    } cases[] = {
        {"", true, "panel"},
        {"<other/>", true, "panel"},
        {"<schematic><background src=\"picture\"/><control type=\"TestBox\"/></schematic>", false, "panel"},
        {"<schematic><description name=\"Only\"/><control type=\"TestBox\"/></schematic>", false, "Only"},
    };
    folder.Picture("program/schematics/picture.png", 400, 300);
    for (const Case& c : cases) {
        Shown().clear();
        // The file of the previous round must go, or the case without a file would read it.
        // Removing a file that does not exist is no error here.
        std::filesystem::remove((folder.Schematics() + "/part.xml").ToStdString());
        if (!c.text.empty())
            folder.Write("program/schematics/part.xml", c.text);
        SchematicMainPanel* panel = Open("schematics/part.xml");
        EXPECT_TRUE(panel->GetItems().empty()) << c.text;
        EXPECT_EQ(panel->GetName(), c.name) << c.text;
        EXPECT_EQ(Shown().size(), c.error ? 1u : 0u) << c.text;
        // A failed EXPECT does not stop the test, so the list is checked again before its first
        // entry is read.
        if (c.error && !Shown().empty()) {
            EXPECT_TRUE(Shown()[0].message.StartsWith("E1001 Error in line 0, column 0")) << c.text;
        }
        panel->Destroy();
    }
}

TEST_F(SchematicPage, PathsLeavingTheProgramFolderAreRefusedUnread) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    // The files outside the program folder really exist, so a refusal cannot be mistaken for a
    // file that was not found.
    folder.Picture("outside.png", 400, 300);
    const wxString outsidePage = folder.Write("outside.xml", Page("", " <control type=\"TestBox\"/>\n", "Outside"));
    // The link itself lies in the allowed folder and only its target is outside, so the check has
    // to look at the resolved path and not just at the name.
    std::filesystem::create_symlink(outsidePage.ToStdString(), (folder.Schematics() + "/link.xml").ToStdString());
    folder.Write("program/schematics/srcup.xml",
                 Page("", " <control type=\"TestBox\"/>\n", "Escaping picture", "../../outside"));
    folder.Write("program/schematics/srcabs.xml",
                 Page("", " <control type=\"TestBox\"/>\n", "Absolute picture", folder.Root() + "/outside.png"));
    // The two controls with sources outside are rejected one by one, while the third names a file
    // beside the page and stays. The page as a whole is still shown, hence one item.
    folder.Write("program/schematics/itemsrc.xml",
                 Page("", " <control type=\"TestBox\" src=\"../../outside.png\"/>\n"
                          " <control type=\"TestBox\" src=\"" + folder.Root() + "/outside.png\"/>\n"
                          " <control type=\"TestBox\" src=\"picture.png\"/>\n"));

    struct Case {
        wxString page;
        wxString messageStart;
        size_t items;
    } cases[] = {
        {"../outside.xml", "E1003 Can not open '../outside.xml'!", 0},
        {"schematics/../../outside.xml", "E1003 Can not open 'schematics/../../outside.xml'!", 0},
        {folder.Root() + "/outside.xml", "E1003 Can not open '" + folder.Root() + "/outside.xml'!", 0},
        {"schematics/link.xml", "E1003 Can not open 'schematics/link.xml'!", 0},
        {"schematics/srcup.xml", "E1003 Can not open", 0},
        {"schematics/srcabs.xml", "E1003 Can not open", 0},
        {"schematics/itemsrc.xml", "E1002 Invalid control 'TestBox'", 1},
    };
    for (const Case& c : cases) {
        Shown().clear();
        SchematicMainPanel* panel = Open(c.page);
        EXPECT_EQ(panel->GetItems().size(), c.items) << c.page;
        // The name "Outside" appears only in the outer page, so finding it on the panel would show
        // that the file had been read.
        EXPECT_NE(panel->GetName(), "Outside") << c.page;
        ASSERT_FALSE(Shown().empty()) << c.page;
        EXPECT_TRUE(Shown()[0].message.StartsWith(c.messageStart)) << Shown()[0].message.utf8_string();
        panel->Destroy();
    }
    // The dialog's page argument is checked the same way.
    Shown().clear();
    // The dialog puts "schematics/" in front of its argument, so two steps up lead from there to
    // the folder above the program folder, and the message shows the joined path.
    SchematicDialog dialog(nullptr, "../../outside.xml", frame);
    EXPECT_TRUE(dialog.GetPagePanel()->GetItems().empty());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].message, "E1003 Can not open 'schematics/../../outside.xml'!");
}

TEST_F(SchematicPage, GridLinesAreSolidDashedOrDotted) {
    folder.Picture("program/schematics/picture.png", 250, 120);
    folder.Write("program/schematics/grid.xml", Page("", ""));
    SchematicMainPanel* panel = Open("schematics/grid.xml");
    // At scale one the client area must equal the picture, since the pixel positions below are
    // picture coordinates.
    ASSERT_EQ(panel->GetClientSize(), wxSize(250, 120));
    Command(panel, ID_SCHEMATIC_TOGGLE_GRID);
    ASSERT_TRUE(panel->HasGrid());

    wxBitmap bitmap(250, 120, 24);
    {
        // The block ends the life of the memory DC, which must let go of the bitmap before it is
        // converted to an image. The black clearing makes gaps visible: a place the panel left
        // unpainted would count as a grid pixel and fail the checks.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        panel->DrawBackground(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    // The ends of dots and dashes are smoothed into the white picture: a
    // grid pixel is a grey one.
    auto isGrid = [&](int x, int y) {
        const int r = image.GetRed(x, y);
        return r < 200 && r == image.GetGreen(x, y) && r == image.GetBlue(x, y);
    };
    // Longest run of grid pixels and number of grid pixels along a line,
    // away from the crossings.
    auto measure = [&](bool vertical, int at, int& longest, int& count) {
        longest = count = 0;
        int run = 0;
        const int length = vertical ? 120 : 250;
        for (int i = 0; i < length; ++i) {
            // Every tenth pixel may belong to a crossing line and is not counted. A dark crossing
            // leaves the run as it is, so a dash that passes through it is still measured as one;
            // a light pixel ends the run.
            const bool crossing = i % 10 == 0;
            const bool grid = vertical ? isGrid(at, i) : isGrid(i, at);
            if (grid && !crossing) {
                ++count;
                longest = std::max(longest, ++run);
            } else if (!grid) {
                run = 0;
            }
        }
    };
    enum Kind { None, Dotted, Dashed, Solid };
    auto kindOf = [&](bool vertical, int at) {
        int longest = 0, count = 0;
        measure(vertical, at, longest, count);
        const int length = vertical ? 120 : 250;
        // A column has 120 - 12 = 108 such pixels and a row 250 - 25 = 225. Only a solid line
        // fills them all; of the rest, a run of at least 4 makes a line dashed and shorter runs
        // make it dotted.
        const int open = length - length / 10;  // pixels away from crossings
        if (count == 0)
            return None;
        if (count == open)
            return Solid;
        return longest >= 4 ? Dashed : Dotted;
    };
    for (int x = 0; x < 250; ++x) {
        // The order of the tests matters, as a multiple of 100 is one of 50 and of 10 too. Columns
        // 100 and 200 are solid, 50 and 150 dashed, the other tens dotted, and column 0 has no
        // line.
        const Kind expected = x == 0 || x % 10 ? None : x % 100 == 0 ? Solid : x % 50 == 0 ? Dashed : Dotted;
        EXPECT_EQ(kindOf(true, x), expected) << "column " << x;
    }
    for (int y = 0; y < 120; ++y) {
        const Kind expected = y == 0 || y % 10 ? None : y % 100 == 0 ? Solid : y % 50 == 0 ? Dashed : Dotted;
        EXPECT_EQ(kindOf(false, y), expected) << "row " << y;
    }
    // Solid lines in the grid colour itself; the picture between the lines.
    EXPECT_EQ(wxColour(image.GetRed(100, 5), image.GetGreen(100, 5), image.GetBlue(100, 5)), wxColour(96, 96, 96));
    EXPECT_EQ(wxColour(image.GetRed(5, 100), image.GetGreen(5, 100), image.GetBlue(5, 100)), wxColour(96, 96, 96));
    EXPECT_EQ(image.GetRed(5, 5), 255);
    Command(panel, ID_SCHEMATIC_TOGGLE_GRID);
    EXPECT_FALSE(panel->HasGrid());
}

TEST_F(SchematicPage, ReloadReadsTheFileAgainAtScaleOne) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    folder.Write("program/schematics/reload.xml", Page("", " <control type=\"TestBox\"/>\n", "First"));
    SchematicMainPanel* panel = Open("schematics/reload.xml");
    ASSERT_EQ(panel->GetItems().size(), 1u);
    // A weak reference turns null when its window is destroyed, so the test can watch the old item
    // go without holding a dangling pointer.
    wxWeakRef<ControlItem> old = panel->GetItems()[0];
    folder.Write("program/schematics/reload.xml",
                 Page("", " <control type=\"TestBox\"/>\n <control type=\"TestBox\" x=\"200\"/>\n", "Second"));
    Command(panel, ID_SCHEMATIC_RELOAD);
    // The old item may be destroyed after the command has returned, so the event loop runs until
    // it is gone. The count of 2 below then shows that the new items replaced the old one and were
    // not added to it.
    guitest::WaitFor([&] { return !old; });
    EXPECT_FALSE(old) << "the old item is destroyed";
    EXPECT_EQ(panel->GetItems().size(), 2u);
    EXPECT_EQ(panel->GetName(), "Second");
    EXPECT_DOUBLE_EQ(panel->GetScale(), 1.0);
}

TEST_F(SchematicPage, EmptyPageReadsNothing) {
    SchematicMainPanel* panel = Open(wxString());
    EXPECT_TRUE(panel->GetItems().empty());
    EXPECT_FALSE(panel->GetPicture().IsOk());
    EXPECT_TRUE(panel->GetResolvedPageFile().empty());
    EXPECT_TRUE(Shown().empty());
    // Even without a page the panel sits in its scrolled container, so callers can use GetWindow()
    // in either case.
    EXPECT_EQ(panel->GetWindow(), panel->GetParent());
    EXPECT_NE(dynamic_cast<wxScrolledWindow*>(panel->GetWindow()), nullptr);
}

TEST_F(SchematicPage, DestroyingThePanelTakesItsContainer) {
    SchematicMainPanel* panel = Open(wxString());
    // The container is the panel's parent, and destroying a child does not normally take its
    // parent along. The panel has to see to that itself, and it may happen only once events are
    // processed.
    wxWeakRef<wxWindow> container = panel->GetWindow();
    panel->Destroy();
    EXPECT_TRUE(guitest::WaitFor([&] { return !container; })) << "the container is gone";
}

TEST_F(SchematicPage, DialogTitleNamesDocumentPageAndProgram) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    folder.Write("program/schematics/named.xml", Page("", "", "Motor data"));
    folder.Write("program/schematics/nameless.xml",
                 "<schematic><description/><background src=\"picture\"/></schematic>");
    // Declared before the dialogs, so it is destroyed after them and their document pointer stays
    // valid throughout.
    TestDocument document;
    const wxString program = wxTheApp->GetAppDisplayName();
    struct Case {
        wxString page, middle;
    } cases[] = {{"named.xml", "Motor data"}, {"nameless.xml", ""}};
    for (const Case& c : cases) {
        SchematicDialog dialog(&document, c.page, frame);
        // An empty page name leaves its place in the title empty but keeps both separators.
        EXPECT_EQ(dialog.GetTitle(), document.GetUserReadableName() + " - " + c.middle + " : " + program);
        EXPECT_EQ(dialog.GetName(), "Schematic");
        EXPECT_EQ(dialog.GetSize(), wxSize(850, 600));
        EXPECT_EQ(dialog.GetPagePanel()->GetDocument(), &document);
        EXPECT_EQ(dialog.GetPagePanel()->GetPageFile(), "schematics/" + c.page);
    }
    // A title passed by the caller is kept and not built from document and page, and the window
    // name given replaces the default "Schematic".
    SchematicDialog titled(&document, "named.xml", frame, wxID_ANY, "Given", wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_DIALOG_STYLE, "frame");
    EXPECT_EQ(titled.GetTitle(), "Given");
    EXPECT_EQ(titled.GetName(), "frame");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(SchematicPage, DialogKeepsOtherCommandStringsFromTheMainWindow) {
    folder.Picture("program/schematics/picture.png", 400, 300);
    folder.Write("program/schematics/named.xml", Page("", "", "Motor data"));
    // The frame would see every command string that the dialog let through.
    std::vector<wxString> reached;
    frame->Bind(mvxEVT_COMMAND_STRING, [&](wxCommandEvent& event) { reached.push_back(event.GetString()); });
    SchematicDialog dialog(nullptr, "named.xml", frame);
    // The texts mix other commands with "schematic" given no argument or two and "parameter" given
    // none; none of them may reach the frame.
    for (const wxString text : {"cockpit()", "parameterpanel(3)", "schematic()", "schematic(a,b)", "parameter()"}) {
        mvxCommandEvent event(text);
        // The event starts at the page panel, as one from an item would on its way up, so it has
        // to pass the container and the dialog before it could reach the frame.
        dialog.GetPagePanel()->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_TRUE(reached.empty());
}

}  // namespace
