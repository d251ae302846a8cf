// The shipped schematic pages read with the program's item kinds: every
// control of every page (and of its German texts) becomes an item on the
// demonstration file, and the cockpit shows the simulated drive's values
// live.
#include "controls/controlitemstatus.h"
#include "controls/controlitemwithedit.h"
#include "controls/registercontrolitems.h"

#include "comm/driveids.h"

#include "documents/kestrodocumentkinds.h"
#include "documents/kestrofixture.h"
#include "platform/xmlnode.h"
#include "shell/controlitem.h"
#include "shell/schematicmainpanel.h"
#include "support/guitest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the pages at two levels. The plain tests parse the page XML through ControlCount and
// LabelsOf and need no window. The SchematicPages tests open pages as real panels on a frame, with
// a KestroDeviceDocument behind the pages that show values. The XML count is the yardstick for the
// panels: a page is complete when it has as many items as its file has control nodes. The panel
// tests share the fixture's frame and document, and the document has to outlive the frame.
const wxString kDemoFile = KESTRO_BIN_DIR "/resources/@SIMULATOR@demo.kst";
// The shipped pages lie in the source tree's resources/schematics.
const wxString kProgramFolder = KESTRO_TEST_DATA_DIR "/../../../resources";

// Gives -1 for a page that cannot be parsed, so a broken or missing file can be told from a page
// with 0 controls. Callers that want a usable page check for more than 0, which rules out both.
int ControlCount(const wxString& page) {
    xmlkit::XmlResults results;
    const xmlkit::XmlNode schematic =
        xmlkit::XmlNode::ParseFile(kProgramFolder + "/" + page, L"schematic", &results);
    return schematic ? schematic.ChildCount("control") : -1;
}

// The label of every control that shows the id, on the page.
std::vector<wxString> LabelsOf(const wxString& page, uint32_t id) {
    // An unreadable page also ends as an empty list, because the loop condition tests the node
    // first. A caller that must know the difference checks ControlCount before it.
    std::vector<wxString> labels;
    xmlkit::XmlResults results;
    const xmlkit::XmlNode schematic = xmlkit::XmlNode::ParseFile(kProgramFolder + "/" + page, L"schematic", &results);
    for (int n = 0; schematic && n < schematic.ChildCount("control"); ++n) {
        const xmlkit::XmlNode control = schematic.GetChild(wxString("control"), n);
        // The comparison is between texts, with the id written in decimal. A page that gave the
        // same id in hexadecimal would not be found here.
        if (control.GetAttribute("paramobjid") == wxString::Format("%u", id))
            labels.push_back(control.GetAttribute("label"));
    }
    return labels;
}

// The ramp's output is the output frequency and the filtered mechanical
// frequency the rotor's: each page shows the output frequency, and calls
// either by its name.
TEST(SchematicPageTexts, TheFrequencyRowsNameTheFrequencyTheyShow) {
    struct Case {
        const char* page;
        const char* output;
        const char* rotor;
    } cases[] = {
        {"schematics/cockpit.xml", "Output frequency", "Rotor frequency"},
        {"schematics/cockpit.de_DE.xml", "Ausgangsfrequenz", "Rotorfrequenz"},
        {"schematics/standard.xml", "Output frequency", "Rotor frequency"},
        {"schematics/standard.de_DE.xml", "Ausgangsfrequenz", "Rotorfrequenz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_GT(ControlCount(c.page), 0);
        const std::vector<wxString> output = LabelsOf(c.page, SPF::Id::kRampFrequency);
        // The output frequency must be on the page, but the rotor frequency may be missing: its
        // loop below then runs zero times and passes. A page with several controls for one id
        // needs the right label on each.
        EXPECT_FALSE(output.empty());
        for (const wxString& label : output)
            EXPECT_EQ(std::string(label.utf8_str()), c.output);
        for (const wxString& label : LabelsOf(c.page, SPF::Id::kMechanicalFrequency))
            EXPECT_EQ(std::string(label.utf8_str()), c.rotor);
    }
}

// Every control of a page lies on the page's picture: the page is as large
// as its picture, so a control beyond it is never seen. Controls that size
// themselves are looked at by their corner.
TEST(SchematicPageFiles, EveryControlLiesOnThePicture) {
    const char* pages[] = {"schematics/amortisation.xml", "schematics/graphs.xml", "schematics/standard.xml",
                           "schematics/standard.de_DE.xml", "schematics/cockpit.xml", "schematics/cockpit.de_DE.xml"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        xmlkit::XmlResults results;
        const xmlkit::XmlNode schematic =
            xmlkit::XmlNode::ParseFile(kProgramFolder + "/" + page, L"schematic", &results);
        ASSERT_TRUE(schematic);
        wxFileName picture(kProgramFolder + "/" + page);
        const wxFileName src(schematic.GetChild("background").GetAttribute("src"), wxPATH_UNIX);
        // Only the file name of src is used, and the folder stays that of the page. A src of
        // "pics/a" on schematics/cockpit.xml is looked for as schematics/a.png, the extension
        // being added because the name has none.
        picture.SetFullName(src.GetFullName());
        if (!picture.HasExt())
            picture.SetExt("png");
        wxImage image;
        {
            // Keeps wxWidgets from logging a failed load, which the assertion reports with the
            // path. The inner block ends the silence right after the load, so later log messages
            // come through again.
            wxLogNull quiet;
            ASSERT_TRUE(image.LoadFile(picture.GetFullPath(), wxBITMAP_TYPE_ANY)) << picture.GetFullPath();
        }
        const wxRect area(wxPoint(0, 0), image.GetSize());
        ASSERT_GT(schematic.ChildCount("control"), 0);
        for (int n = 0; n < schematic.ChildCount("control"); ++n) {
            const xmlkit::XmlNode control = schematic.GetChild(wxString("control"), n);
            // A size of 1 x 1 stands in for a missing width or height, which reduces the check to
            // the control's corner. On a picture 800 wide, such a control passes at x 799 and
            // fails at x 800, while one 100 wide must start at 700 or less.
            long x = 0, y = 0, width = 1, height = 1;
            control.GetAttribute("x").ToLong(&x);
            control.GetAttribute("y").ToLong(&y);
            control.GetAttribute("width", "1").ToLong(&width);
            control.GetAttribute("height", "1").ToLong(&height);
            EXPECT_TRUE(area.Contains(wxRect(x, y, width, height)))
                << control.GetAttribute("type") << " " << control.GetAttribute("label") << " at " << x << "," << y
                << " " << width << "x" << height << " on a picture of " << image.GetWidth() << "x"
                << image.GetHeight();
        }
    }
}

// Fixture for tests that open pages in a window. It points the program folder at the source tree's
// resources, so page names such as "schematics/cockpit.xml" are relative to that folder. A test
// fills in the document itself, since some pages open without one.
class SchematicPages : public doctest::KestroTest {
protected:
    void SetUp() override {
        KestroTest::SetUp();
        UseShippedResources();
        SetProgramDirOverride(kProgramFolder);
        RegisterControlItems();
        frame = new wxFrame(nullptr, wxID_ANY, "pages", wxPoint(20, 20), wxSize(1000, 700));
        frame->Show();
    }
    void TearDown() override {
        if (frame)
            frame->Destroy();
        // Destroy only schedules the deletion of a top-level window, so the wait lasts until the
        // weak reference turns null. Only then may the document go, because panels on the frame
        // were given a raw pointer to it.
        guitest::WaitFor([this] { return !frame; });
        file.reset();
        SetProgramDirOverride(wxString());
        KestroTest::TearDown();
    }
    // The document may be null, as for the welcome pages. The yield lets events queued by sizing
    // and showing the panel run before the caller looks at its items.
    SchematicMainPanel* Open(const wxString& page, InverterDocument* document) {
        auto* panel = new SchematicMainPanel(page, document, frame);
        panel->GetWindow()->SetSize(frame->GetClientSize());
        panel->Show();
        guitest::Yield();
        return panel;
    }
    static wxString FirstMessage() { return Shown().empty() ? wxString() : Shown()[0].message; }

    std::unique_ptr<KestroDeviceDocument> file;
    // Turns null by itself when the frame is deleted, which is what TearDown waits for.
    wxWeakRef<wxFrame> frame;
};

TEST_F(SchematicPages, EveryControlOfTheShippedPagesBecomesAnItem) {
    // Works on a copy in a temporary folder, so that the shipped demonstration file itself is not
    // the one opened here.
    const wxString copy = wxString::FromUTF8(testenv::MakeTempDir() + "/demo.kst");
    ASSERT_TRUE(wxCopyFile(kDemoFile, copy));
    file = std::make_unique<KestroDeviceDocument>();
    ASSERT_TRUE(file->OnOpenDocument(copy)) << FirstMessage();
    struct Case {
        const char* page;
        bool needsDocument;
    } cases[] = {
        {"schematics/welcome.xml", false},   {"schematics/welcome.de_DE.xml", false},
        {"schematics/cockpit.xml", true},    {"schematics/cockpit.de_DE.xml", true},
        {"schematics/standard.xml", true},   {"schematics/standard.de_DE.xml", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Messages pile up in a shared list. Clearing it for each page keeps an error on one page
        // from being counted against the next.
        Shown().clear();
        SchematicMainPanel* panel = Open(c.page, c.needsDocument ? file.get() : nullptr);
        EXPECT_TRUE(Shown().empty()) << FirstMessage();
        // Without this, a page with no controls would pass the next check as 0 items against 0
        // controls.
        EXPECT_GT(ControlCount(c.page), 0);
        EXPECT_EQ(static_cast<int>(panel->GetItems().size()), ControlCount(c.page));
        EXPECT_EQ(panel->HasValueItems(), c.needsDocument);
        EXPECT_TRUE(panel->GetPicture().IsOk());
        // Every item lies on the picture.
        const wxRect page(wxPoint(0, 0), panel->GetSize());
        for (ControlItem* item : panel->GetItems())
            EXPECT_TRUE(page.Contains(wxRect(item->GetPosition(), item->GetSize())))
                << item->GetAttributes().GetString("type") << " " << item->GetAttributes().GetString("label");
        panel->Destroy();
        guitest::Yield();
    }
}

TEST_F(SchematicPages, CockpitShowsTheSimulatedDriveLive) {
    file = std::make_unique<KestroDeviceDocument>();
    ASSERT_TRUE(file->OnOpenDocument(kDemoFile)) << FirstMessage();
    ASSERT_TRUE(file->IsSimulator());
    ASSERT_TRUE(guitest::WaitFor([&] { return file->IsConnectionOpen(); }, 10000)) << "the simulator never answered";
    EXPECT_EQ(file->GetSchematicFile().GetFullPath(wxPATH_UNIX), "schematics/cockpit.xml");

    SchematicMainPanel* panel = Open(file->GetSchematicFile().GetFullPath(wxPATH_UNIX), file.get());
    ASSERT_TRUE(Shown().empty()) << FirstMessage();
    ControlItemStatus* status = nullptr;
    std::map<uint32_t, ControlItem*> values;
    // Sorts the items by class: the status item is kept apart, items with an edit field are filed
    // by parameter id, and other kinds are passed over. If two fields show the same id, the later
    // one stays in the map.
    for (ControlItem* item : panel->GetItems()) {
        if (auto* s = dynamic_cast<ControlItemStatus*>(item))
            status = s;
        else if (dynamic_cast<ControlItemWithEdit*>(item))
            values[item->GetParameterId()] = item;
    }
    ASSERT_NE(status, nullptr);
    const uint32_t shown[] = {0x6004E, 0x60068, 0x6004B, 0x6004D, 0x70075};
    // Must come before the lambdas below: they use values[id], which would insert a null pointer
    // for a missing id and then call through it.
    for (uint32_t id : shown)
        ASSERT_TRUE(values.count(id)) << wxString::Format("0x%X", id);

    // The page asks for fresh values as the main window's refresh does; each
    // field follows what the document read.
    auto shownValue = [&](uint32_t id) { return values[id]->GetValue().GetDouble(std::nan("")); };
    // Asks for values anew at each poll, then compares what the fields and the document hold at
    // that moment. One field out of step fails the whole poll, and the status text must be filled
    // as well.
    auto inStep = [&] {
        panel->RequestValues();
        for (uint32_t id : shown)
            if (shownValue(id) != file->GetParameterDouble(id, "value", std::nan("")))
                return false;
        return !status->GetStatusControl()->GetValue().empty();
    };
    ASSERT_TRUE(guitest::WaitFor(inStep, 10000)) << "the page never showed the drive's values";
    // The DC link voltage carries a little noise: a later read shows another value.
    const double first = shownValue(0x6004D);
    // Also fails for NaN, so the wait below starts from a real reading.
    EXPECT_GT(first, 0.0);
    EXPECT_TRUE(guitest::WaitFor(
        [&] {
            panel->RequestValues();
            return shownValue(0x6004D) != first;
        },
        10000))
        << "the DC link voltage stayed at " << first;
    EXPECT_TRUE(Shown().empty()) << FirstMessage();
}

}  // namespace
