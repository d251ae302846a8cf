/*
 * Builds a main frame and a document of chosen kind, content, port and access level, then compares
 * the menus, tool bar and enabled states that result with expected text. The fixture takes the
 * frame first, then makes the document, then hands it over through ShowReady, which needs both to
 * exist. Menus and tools are flattened to strings such as "Open|Save|-|Connect", so one comparison
 * covers presence, order and separators. Frame, document and manager are shared fixture state and
 * have to go in that order, because a frame still refers to the other two.
 */
#include "shell/mainframe.h"

#include "documents/kestrodocumentkinds.h"
#include "documents/testdocument.h"
#include "files/libtexts.h"
#include "gui/docmanager.h"
#include "gui/menuhelpers.h"
#include "gui/refreshtimerctrl.h"
#include "shell/kestropc.h"
#include "shell/makerregistry.h"
#include "shellfixture.h"
#include "support/guitest.h"
#include "texts/apptexts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <functional>
#include <memory>

#include <dlfcn.h>

#include <algorithm>
#include <string>

namespace {

using doctest::AddCleanObject;

// The main family's documents with a connection state and a processor
// that the test decides.
template <class Base>
class Probe : public Base {
public:
    bool IsConnectionOpen() override { return open; }
    bool IsProcessorMCPC() const override { return mcpc; }
    bool IsProcessorMP() const override { return mp; }
    bool open = false;
    // True by default, so that in the tests of the Extra menu the drive's version decides unless a
    // test changes the processor.
    bool mcpc = true;
    bool mp = false;
};

// A document of the other family. It derives from the test document directly rather than through
// Probe, so it has no processor switches.
class SecondFamilyDocument : public doctest::TestDocument {
public:
    bool IsPendaroFamily() const override { return true; }
    bool IsConnectionOpen() override { return open; }
    bool open = false;
};

// Selects the document class that Make creates. Device and SecondFamily also take the open state
// from Make's last argument; the others keep it false.
enum class Kind { Device, Motor, Download, Recording, SecondFamily };

// What a document holds: one object of each named kind of content.
enum Content : unsigned {
    // Distinct bits, so contents combine with |: Parameters | ErrorState is 1 + 4 = 5, and Make
    // adds the objects of those two bits.
    Parameters = 1,
    ActualValues = 2,
    ErrorState = 4,
    DeviceInfo = 8,
    ControlGroup = 16,
    BluetoothName = 32,
    Utilization = 64,
    // The one bit that stands for two objects, 0x180001 and 0x190001.
    LookupTables = 128,
};

// Joined by the compiler to one literal, so the macro must itself be a string literal. The path
// leads three levels up from the test data.
const char* const kSourceDir = KESTRO_TEST_DATA_DIR "/../../..";
const char* const kTcpPort = "tcp.spf:COM1?127.0.0.1";

// "-" for a separator, the labels without mnemonics otherwise.
wxString Layout(wxMenu* menu) {
    wxString text;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        // The bar goes in front of an entry when something stands before it, so the text neither
        // starts nor ends with "|". An empty menu gives an empty text, which differs from the
        // "(none)" of a missing menu.
        if (!text.empty())
            text << "|";
        text << (item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
    }
    return text;
}

class MainFrameStates : public shelltest::ShellTest {
protected:
    // The directory overrides are in place before the manager and, later, the frames are made, so
    // whatever these look up finds the overridden places.
    void SetUp() override {
        ShellTest::SetUp();
        SetProgramDirOverride(kSourceDir);
        SetManualsDirOverride(KESTRO_TEST_DATA_DIR "/no-manuals");
        manager = std::make_unique<mvx::DocManager>();
    }
    // Frames first, because they point to the document and the manager; then the document, then
    // the manager. Another order would leave a living frame with a dangling pointer.
    void TearDown() override {
        CloseFrames();
        document.reset();
        manager.reset();
        SetProgramDirOverride(wxString());
        ShellTest::TearDown();
    }
    // Used by TearDown and by the tests that loop over cases. Each frame is detached from the
    // manager before it is destroyed. wxWidgets deletes top-level windows later, from the event
    // loop, hence the wait for the frame list to empty before the caller frees the document.
    void CloseFrames() {
        for (mvx::DocFrame* f : mvx::DocFrame::GetFrameList()) {
            f->DetachDocManager();
            f->Destroy();
        }
        guitest::WaitFor([] { return mvx::DocFrame::GetFrameList().empty(); });
        frame = nullptr;
    }
    // The fixture keeps a plain pointer; the frame is destroyed by CloseFrames and not by the
    // fixture's destructor.
    MainFrame* NewFrame() {
        frame = MainFrame::GetUnusedFrame(manager.get());
        frame->Show();
        return frame;
    }

    // Replaces the fixture's document, so a frame that shows the former one must be closed first.
    // The two flags are independent: connection gives the document a port, open sets what
    // IsConnectionOpen answers. With connection true and open false the drive's commands can be
    // tested without an open line.
    InverterDocument* Make(Kind kind, unsigned content, bool connection = false, bool open = false) {
        switch (kind) {
        case Kind::Device: {
            auto* d = new Probe<KestroDeviceDocument>;
            d->open = open;
            // Keeps the probe's own type, so that a test can switch mcpc and mp after Make. The
            // unique_ptr below owns the object.
            device = d;
            document.reset(d);
            break;
        }
        case Kind::Motor: document.reset(new Probe<KestroMotorDocument>); break;
        case Kind::Download: document.reset(new Probe<kestroDownloadDocument>); break;
        case Kind::Recording: document.reset(new Probe<KestroOscilloscopeDocument>); break;
        case Kind::SecondFamily: {
            auto* d = new SecondFamilyDocument;
            d->open = open;
            document.reset(d);
            break;
        }
        }
        // Taken after the switch, since it must refer to the parameter objects of the document
        // just made.
        mvx::ParameterObjectVector& v = *document->GetParameterVector();
        const std::pair<unsigned, std::vector<uint32_t>> objects[] = {
            {Parameters, {0x20001}},     {ActualValues, {0x60001}},   {ErrorState, {0xB0000}},
            {DeviceInfo, {0x50001}},     {ControlGroup, {0xD0001}},   {BluetoothName, {0x200BD}},
            {Utilization, {0x1E0001}},   {LookupTables, {0x180001, 0x190001}},
        };
        // Content 5, for example, matches the rows Parameters and ErrorState and adds 0x20001 and
        // 0xB0000. A bit that is not set leaves its objects out, which is how a test describes a
        // document that lacks something.
        for (const auto& [bit, ids] : objects)
            if (content & bit)
                for (uint32_t id : ids)
                    AddCleanObject(v, id, {});
        if (connection)
            document->SetDevicePort(DevicePort::FromString(kTcpPort));
        return document.get();
    }
    // The frame as the document's becoming ready leaves it.
    void ShowReady() {
        // The document is ready before the frame receives it, and the frame is told last.
        // SetDocument alone leaves the Selection menu and the tool bar away, as the case "drive
        // not yet ready" shows.
        document->SetReady();
        frame->SetDocument(document.get());
        frame->OnDocumentReady();
    }

    // FindMenu ignores the mnemonic, so "&Selection" and "Selection" find the same menu. The index
    // is compared with wxNOT_FOUND before the cast, because -1 as a size_t would be a huge
    // position.
    wxString Menu(const wxString& title) const {
        wxMenuBar* bar = frame->GetMenuBar();
        const int index = bar->FindMenu(title);
        return index == wxNOT_FOUND ? wxString("(none)") : Layout(bar->GetMenu(static_cast<size_t>(index)));
    }
    wxString DeviceMenu() const { return Menu(apptext::MenuDevice.GetText()); }
    wxString ExtraMenu() const { return Menu(mvx::libtext::MenuExtra.GetText()); }
    // Both changing menus in one text, so a test can keep a state and compare with it later.
    wxString Menus() const { return wxString::Format("%s / %s", DeviceMenu(), ExtraMenu()); }
    // Tools by label, "-" for separators, "refresh" and "autowrite" for the
    // two controls.
    wxString Tools() const {
        wxToolBar* bar = frame->GetToolBar();
        if (!bar)
            return "(none)";
        wxString text;
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
            if (!text.empty())
                text << "|";
            // Separators are sorted out first and the two controls are told by their ids; what
            // remains is an ordinary tool with a label.
            if (tool->IsSeparator())
                text << "-";
            else if (tool->GetId() == MainFrame::ID_REFRESH_TIMER)
                text << "refresh";
            else if (tool->GetId() == MainFrame::ID_AUTO_WRITE_CHECK_BOX)
                text << "autowrite";
            else
                text << tool->GetLabel();
        }
        return text;
    }
    // Enabled as its rule says.
    void ExpectEnabled(int id, bool rule) const {
        wxMenuBar* bar = frame->GetMenuBar();
        // IsEnabled answers false for an id the bar does not have, so without this check a missing
        // entry would pass as a disabled one. ASSERT leaves this helper but not the calling test.
        ASSERT_NE(bar->FindItem(id), nullptr) << id;
        EXPECT_EQ(bar->IsEnabled(id), rule) << id;
    }

    std::unique_ptr<mvx::DocManager> manager;
    std::unique_ptr<InverterDocument> document;
    // Set by Make for Kind::Device and owned by document; it is valid until the document is
    // replaced or reset.
    Probe<KestroDeviceDocument>* device = nullptr;
    MainFrame* frame = nullptr;
};

const char* const kDeviceTail = "File Download|Firmware Update|Language text download|Factory Settings|Reset";
const char* const kExtraBase = "Language|Access Level";

// The whole Device menu around its variable part. The head brings its own trailing bar:
// Device("-|") gives "Connect|Close|-|File Download|..." and ends with "Reset". Disconnect is
// expected in the cases from level 3 upwards.
wxString Device(const wxString& head, bool disconnect = false) {
    return "Connect|Close|" + head + kDeviceTail + (disconnect ? "|Disconnect" : "");
}

// Each case gets a fresh frame and a fresh document, so nothing carries over from the case before
// except what level and vendor replace.
TEST_F(MainFrameStates, MenusAndToolsFollowTheDocumentAndTheLevel) {
    const unsigned drive = Parameters | ActualValues | ErrorState | DeviceInfo | ControlGroup;
    // What a drive with a port has between Close and File Download. Without a port just "Write
    // values" and its separator remain for a device.
    const wxString online = "-|Read everything|Write values|Auto write values|-|Commissioning|-|";
    const wxString driveTools =
        "Open|Save|-|Connect|Write|Read|-|Parameter|Actual Values|Error / Warning|Control|Oscilloscope|-|refresh|-|"
        "autowrite";
    struct Case {
        const char* what;
        Kind kind;
        unsigned content;
        bool connection;
        int32_t level;
        const char* vendor;
        const char* selection;
        const char* administration;
        wxString device;
        wxString extra;
        wxString tools;
        // Last and with a default, so that the rows leave it out unless the document is to stay
        // unready.
        bool ready = true;
    };
    // Levels 2 to 5 are User, OEM, Application and Developer. Neighbouring rows differ in what
    // they test: the vendor name takes Control out of menu and tool bar at level 2 but not at
    // level 3, and the rows without a port lose Read, the refresh control and the auto-write box.
    // At level 4 the utilization object and the lookup tables bring the tools Device Utilization
    // and Developer.
    const Case cases[] = {
        {"drive at User", Kind::Device, drive, true, 2, "", "Actual Values|Parameter|Device Info|Error|-|Control|Oscilloscope",
         "(none)", Device(online), kExtraBase, driveTools},
        {"quorin drive at User", Kind::Device, drive, true, 2, "Quorin",
         "Actual Values|Parameter|Device Info|Error|-|Oscilloscope", "(none)", Device(online), kExtraBase,
         "Open|Save|-|Connect|Write|Read|-|Parameter|Actual Values|Error / Warning|Oscilloscope|-|refresh|-|"
         "autowrite"},
        {"quorin drive at OEM", Kind::Device, drive, true, 3, "QUORIN",
         "Actual Values|Parameter|Device Info|Error|-|Control|Oscilloscope",
         "Parameter Administration|MMI Administration|-|Save motor parameter|Save download file",
         Device(online, true), kExtraBase, driveTools + "|-|Disconnect"},
        {"device file at Application", Kind::Device, Parameters | ErrorState | Utilization | LookupTables, false, 4, "",
         "Parameter|Error", "Parameter Administration|MMI Administration|-|Save motor parameter|Save download file",
         Device("Write values|-|", true), kExtraBase,
         "Open|Save|-|Connect|Write|-|Parameter|Error / Warning|Device Utilization|Developer"},
        {"motor file at OEM", Kind::Motor, Parameters, false, 3, "", "Parameter", "Parameter Administration",
         Device("-|Download data|-|", true), kExtraBase, "Open|Save|-|Connect|Download|-|Parameter"},
        {"download file at OEM", Kind::Download, Parameters, false, 3, "", "Parameter",
         "Parameter Administration|MMI Administration|-|Save motor parameter", Device("-|Download data|-|", true),
         kExtraBase, "Open|Save|-|Connect|Download|-|Parameter"},
        {"second-family file", Kind::SecondFamily, Parameters | ActualValues, false, 2, "", "Actual Values|Parameter",
         "(none)", Device("Write values|-|"), kExtraBase, "Open|Save|-|Connect|Write|-|Parameter|Actual Values"},
        // A recording gets neither menu nor tool bar.
        {"recording at Developer", Kind::Recording, Parameters, false, 5, "", "(none)", "(none)",
         Device("-|", true), kExtraBase + wxString("|-|Tools"), "(none)"},
        // Until the drive is read, nothing depends on it.
        {"drive not yet ready", Kind::Device, drive, true, 3, "", "(none)", "(none)", Device("-|", true), kExtraBase,
         "(none)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level and vendor are set before the frame exists, so that its first menus are already
        // built from them.
        KESTROpc::SetAccessLevel(c.level);
        shelltest::BrandText vendor(apptext::BrandVendor, c.vendor);
        NewFrame();
        Make(c.kind, c.content, c.connection);
        // The unready document still reaches the frame, but without SetReady and without the call
        // that tells the frame about it.
        if (c.ready)
            ShowReady();
        else
            frame->SetDocument(document.get());
        EXPECT_EQ(Menu("&Selection"), c.selection);
        EXPECT_EQ(Menu("&Administration"), c.administration);
        EXPECT_EQ(DeviceMenu(), c.device);
        EXPECT_EQ(ExtraMenu(), c.extra);
        EXPECT_EQ(Tools(), c.tools);
        const bool recording = c.kind == Kind::Recording;
        // Closing needs a ready document with a port, so it is disabled for the device file and
        // for the drive not yet ready.
        ExpectEnabled(MainFrame::ID_CLOSE_DOCUMENT, c.ready && c.connection);
        // Does not wait for the document to be ready: the unready drive has it enabled, unlike the
        // two toggles below.
        ExpectEnabled(MainFrame::ID_CLOSE_ALL_WINDOWS, !recording);
        ExpectEnabled(MainFrame::ID_TOGGLE_TASK_BAR, c.ready && !recording);
        // The side bar depends on the actual values: the device file, with content 1 + 4 + 64 +
        // 128 = 197, lacks bit 2 and gets the command disabled.
        ExpectEnabled(MainFrame::ID_TOGGLE_SIDE_BAR, c.ready && (c.content & ActualValues) != 0);

        // Updated again and again, the menus stay as they are.
        const wxString menus = Menus();
        frame->UpdateCommands();
        frame->UpdateCommands();
        EXPECT_EQ(Menus(), menus);
        // The next pass replaces the document, so this frame has to be gone by then.
        CloseFrames();
    }
}

TEST_F(MainFrameStates, AFrameWithoutDocumentOffersTheConnectionCommandsWhenALibraryIs) {
    NewFrame();
    frame->UpdateCommands();
    // Whether a connection library is present depends on the machine, so the expectation is asked
    // for rather than fixed.
    const bool library = HasConnectionLibrary();
    for (int id : {MainFrame::ID_CONNECT, MainFrame::ID_FIRMWARE_UPDATE, MainFrame::ID_FILE_DOWNLOAD,
                   MainFrame::ID_LANGUAGE_TEXT_DOWNLOAD})
        ExpectEnabled(id, library);
    ExpectEnabled(MainFrame::ID_CLOSE_DOCUMENT, false);
    ExpectEnabled(MainFrame::ID_CLOSE_ALL_WINDOWS, false);
    // The update-UI rules take Reset and Factory Settings away without a
    // drive.
    wxUpdateUIEvent reset(MainFrame::ID_RESET_DEVICE);
    // Sent by hand, the event runs the frame's update handlers at once and the answer can be read
    // from it, with no wait for an idle moment.
    frame->GetEventHandler()->ProcessEvent(reset);
    EXPECT_FALSE(reset.GetEnabled());
    wxUpdateUIEvent factory(MainFrame::ID_FACTORY_SETTINGS);
    frame->GetEventHandler()->ProcessEvent(factory);
    EXPECT_FALSE(factory.GetEnabled());
    EXPECT_EQ(Menu("&Selection"), "(none)");
    EXPECT_EQ(Tools(), "(none)");
}

TEST_F(MainFrameStates, EveryExtraEntryInsertedShowsInItsOrder) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    NewFrame();
    Make(Kind::Device, Parameters | BluetoothName, true, true);
    // Version and features are set before ShowReady, so the first build of the Extra menu already
    // has them.
    document->SetDeviceVersion(0x1001E);
    document->SetFeature("FeatureEthercatFile", true);
    document->SetFeature("FeatureProfiNetName", true);
    ShowReady();
    EXPECT_EQ(ExtraMenu(),
              "Language|Access Level|Bluetooth Name|PROFINET Name|Delete error history (Developer)|-|"
              "Reset EtherNet/IP parameter|-|Save EtherCAT file");
    ExpectEnabled(MainFrame::ID_DELETE_ERROR_HISTORY, true);
    ExpectEnabled(MainFrame::ID_READ_FROM_DEVICE, true);

    // The drive's version decides as an unsigned number: a text that was no
    // version (-1) passes, and the processor decides alone; a drive not yet
    // identified (0) fails.
    struct Case {
        int32_t version;
        bool mcpc;
        bool shown;
    };
    // The bound is 0x1001E: 0x1001D, one less, fails and 0x1001E passes. As an unsigned number -1
    // is 4294967295 and lies far above it, so there the processor makes the difference.
    for (const Case c : {Case{-1, true, true}, Case{-1, false, false}, Case{0, true, false},
                         Case{0x1001D, true, false}, Case{0x1001E, true, true}}) {
        document->SetDeviceVersion(c.version);
        device->mcpc = c.mcpc;
        // The document stays the same and is not announced again; this call alone has to insert or
        // remove the entry.
        frame->UpdateCommands();
        // A null item means the entry is gone from the menu, not merely greyed.
        EXPECT_EQ(frame->GetMenuBar()->FindItem(MainFrame::ID_RESET_ETHERNETIP) != nullptr, c.shown)
            << c.version << " " << c.mcpc;
    }
}

TEST_F(MainFrameStates, EntriesThatComeAndGoLeaveNoSeparatorsBehind) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessApplication);
    NewFrame();
    Make(Kind::Device, Parameters | BluetoothName, true, true);
    document->SetDeviceVersion(0x1001E);
    document->SetFeature("FeatureEthercatFile", true);
    ShowReady();
    const wxString full = Menus();
    // Makes sure the starting state does hold the drive's entries; otherwise their removal below
    // would prove nothing.
    ASSERT_TRUE(full.Contains("Read everything")) << full;

    // The drive goes: the drive's entries go with their separators.
    document->SetDevicePort(DevicePort());
    // The probe still reports an open connection. The empty port alone takes out reading,
    // commissioning, the error history and the EtherNet/IP reset, while the Bluetooth and EtherCAT
    // entries stay.
    frame->UpdateCommands();
    EXPECT_EQ(Menus(), Device("Write values|-|", true) + " / Language|Access Level|Bluetooth Name|-|Save EtherCAT file");
    document->SetFeature("FeatureEthercatFile", false);
    // The last entry of its group goes, and the separator before it must go as well.
    frame->UpdateCommands();
    EXPECT_EQ(ExtraMenu(), "Language|Access Level|Bluetooth Name");
    // And back: the same menus as the first time.
    document->SetFeature("FeatureEthercatFile", true);
    document->SetDevicePort(DevicePort::FromString(kTcpPort));
    frame->UpdateCommands();
    // Equal text also means that the reinserted entries found their old places and did not land at
    // the end.
    EXPECT_EQ(Menus(), full);
}

// Stands in for the page layer's menu maker. It returns a new menu per call, because a menu bar
// owns the menus it holds.
wxMenu* OneEntryMenu(InverterDocument*) {
    auto* menu = new wxMenu;
    menu->Append(wxID_ANY, "Entry");
    return menu;
}

TEST_F(MainFrameStates, PageMenusStandBeforeExtraWhileTheirPageIsShown) {
    NewFrame();
    Make(Kind::Device, Parameters, true);
    ShowReady();
    // Without the layer that makes it there is no menu to show.
    frame->ShowParameterMenu();
    EXPECT_EQ(Menu("&Parameter"), "(none)");
    MakerRegistry::RegisterMenu(MakerRegistry::DocumentMenu::Parameter, OneEntryMenu);
    MakerRegistry::RegisterMenu(MakerRegistry::DocumentMenu::Oscilloscope, OneEntryMenu);
    frame->ShowParameterMenu();
    // The second call must not add a second menu; the count of 8 below would then be 9.
    frame->ShowParameterMenu();
    frame->ShowOscilloscopeMenu();
    // The registry outlives the test, so the makers are taken out before the first ASSERT that
    // could end it early.
    MakerRegistry::RegisterMenu(MakerRegistry::DocumentMenu::Parameter, nullptr);
    MakerRegistry::RegisterMenu(MakerRegistry::DocumentMenu::Oscilloscope, nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    // File, Device, Selection, the two, Extra, Window, Help.
    ASSERT_EQ(bar->GetMenuCount(), 8u);
    EXPECT_EQ(bar->GetMenuLabelText(3), "Parameter");
    EXPECT_EQ(bar->GetMenuLabelText(4), "Oscilloscope");
    EXPECT_EQ(bar->GetMenuLabelText(5), "Extra");
    // A new centre page takes them away.
    frame->ShowEmptyPage();
    // The 8 menus less the two of the page: File, Device, Selection, Extra, Window and Help
    // remain.
    EXPECT_EQ(bar->GetMenuCount(), 6u);
    EXPECT_EQ(Menu("&Parameter"), "(none)");
}

TEST_F(MainFrameStates, LosingTheDocumentTakesMenusAndToolsAway) {
    NewFrame();
    Make(Kind::Device, Parameters | ActualValues, true);
    ShowReady();
    // The menu and the tool bar must be there first, or their absence afterwards would say
    // nothing.
    ASSERT_NE(Menu("&Selection"), "(none)");
    ASSERT_NE(frame->GetToolBar(), nullptr);
    frame->SetDocument(nullptr);
    EXPECT_EQ(Menu("&Selection"), "(none)");
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    // With no document just the separator is left between the fixed entries, and the read and
    // write commands are gone.
    EXPECT_EQ(DeviceMenu(), Device("-|"));
}

// The program sends update-UI events only to the windows that ask for
// them: the frame and its tool bar still get theirs, so the states their
// handlers keep stay current, while a plain window gets none.
TEST_F(MainFrameStates, InTheProgramsUpdateUiModeTheFrameAndItsToolsStillUpdate) {
    mvx::SendUpdateUiOnlyWhereAsked();
    // The mode is global to wxWidgets. A destructor puts it back even when an ASSERT leaves the
    // test early.
    struct Restore {
        ~Restore() { wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_ALL); }
    } restore;
    NewFrame();
    Make(Kind::Device, Parameters | ActualValues, true);
    ShowReady();
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->GetToolsCount(), 0u);
    const int tool = bar->GetToolByPos(0)->GetId();
    auto* plain = new wxWindow(frame, wxID_ANY);
    int frameUpdates = 0, toolUpdates = 0, plainUpdates = 0;
    // Makes a handler that counts into the given variable. Skip passes the event on; without it
    // the handler, which is tried first, would keep the event from the program's own handlers and
    // change what is tested.
    auto count = [](int& n) {
        return [&n](wxUpdateUIEvent& event) {
            ++n;
            event.Skip();
        };
    };
    // Bound to the frame's own id, because update events travel up to the parent and those of the
    // tools would be counted here too.
    frame->Bind(wxEVT_UPDATE_UI, count(frameUpdates), frame->GetId());
    bar->Bind(wxEVT_UPDATE_UI, count(toolUpdates), tool);
    plain->Bind(wxEVT_UPDATE_UI, count(plainUpdates), plain->GetId());
    // More than one of each, so that a single update at the start is not taken for continuing
    // ones.
    EXPECT_TRUE(guitest::WaitFor([&] { return frameUpdates > 1 && toolUpdates > 1; }))
        << frameUpdates << " frame, " << toolUpdates << " tool updates";
    EXPECT_EQ(plainUpdates, 0);
    // One idle moment updates each tool once: the frame updates its tool
    // bar's tools itself, and every reply of a device thread is one.
    frameUpdates = toolUpdates = 0;
    // Runs one idle pass directly rather than through the event loop, which could make several and
    // spoil the exact counts.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(frameUpdates, 1);
    EXPECT_EQ(toolUpdates, 1);
    plain->Destroy();
}

TEST_F(MainFrameStates, TheAutoWriteBoxKeepsItsStateAcrossToolBars) {
    NewFrame();
    Make(Kind::Device, Parameters, true);
    ShowReady();
    wxCheckBox* box = frame->GetAutoWriteCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(box->GetLabel(), "AutoWrite ");
    EXPECT_EQ(box->GetToolTipText(), "Automatically write changed parameter values to device");
    EXPECT_TRUE(document->GetAutoWrite());
    // SetValue sends no event, so the document does not learn of the change here; it has to come
    // from the rebuild.
    box->SetValue(false);
    frame->RebuildToolBar();
    // The rebuild replaced the control, so the former pointer must not be used any more.
    box = frame->GetAutoWriteCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetValue());
    EXPECT_FALSE(document->GetAutoWrite());
    frame->DestroyToolBar();
    EXPECT_EQ(frame->GetAutoWriteCheckBox(), nullptr);
    // Starts with the opposite of the expected value, so a read that leaves it untouched is
    // noticed.
    bool stored = true;
    EXPECT_TRUE(Config()->Read("/LastRun/WndMainFrame/CheckboxAutoWriteSelected", &stored));
    EXPECT_FALSE(stored);
}

// Whether GTK shows each item of the frame's tool bar rather than keeping
// it in the bar's overflow menu; empty without a GTK tool bar.
std::vector<bool> ToolsShownInTheBar(wxToolBar* bar) {
    // Looks among the libraries already loaded, so the test needs neither GTK headers nor linking
    // to GTK. A missing function gives null and, further down, the empty result.
    auto gtk = [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
    using Widget = void*;
    auto binChild = reinterpret_cast<Widget (*)(Widget)>(gtk("gtk_bin_get_child"));
    auto count = reinterpret_cast<int (*)(Widget)>(gtk("gtk_toolbar_get_n_items"));
    auto item = reinterpret_cast<Widget (*)(Widget, int)>(gtk("gtk_toolbar_get_nth_item"));
    auto childVisible = reinterpret_cast<int (*)(Widget)>(gtk("gtk_widget_get_child_visible"));
    auto typeName = reinterpret_cast<const char* (*)(Widget)>(gtk("g_type_name_from_instance"));
    std::vector<bool> shown;
    if (!bar || !binChild || !count || !item || !childVisible || !typeName)
        return shown;
    Widget toolbar = bar->GetHandle();
    // The handle may be a container around the tool bar. One level is unwrapped and the type
    // checked again, since the toolbar functions must not be called on another widget.
    if (toolbar && std::string(typeName(toolbar)) != "GtkToolbar")
        toolbar = binChild(toolbar);
    if (!toolbar || std::string(typeName(toolbar)) != "GtkToolbar")
        return shown;
    for (int i = 0; i < count(toolbar); ++i)
        shown.push_back(childVisible(item(toolbar, i)) != 0);
    return shown;
}

TEST_F(MainFrameStates, EveryToolFitsTheBarAtTheDefaultWindowSize) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    NewFrame();
    // The window as it opens: 1000 pixels inside its frame.
    ASSERT_LE(frame->GetClientSize().x, 1000);
    Make(Kind::Device, Parameters | ActualValues | ErrorState | ControlGroup, true);
    ShowReady();
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // The Disconnect tool and the refresh control must be there, so that the bar is measured at
    // its full length for this level.
    ASSERT_NE(bar->FindById(MainFrame::ID_DISCONNECT_TOOL), nullptr);
    ASSERT_NE(bar->FindControl(MainFrame::ID_REFRESH_TIMER), nullptr);
    std::vector<bool> shown;
    // GTK decides what fits when it lays the bar out.
    guitest::WaitFor([&] {
        shown = ToolsShownInTheBar(bar);
        return !shown.empty() && std::find(shown.begin(), shown.end(), false) == shown.end();
    });
    // An empty sample, as without a GTK tool bar, fails here instead of passing through a loop
    // over nothing.
    ASSERT_EQ(shown.size(), bar->GetToolsCount());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i]) << "tool " << i << " (id " << bar->GetToolByPos(int(i))->GetId() << ") is not in the bar";
}

// The longest bar, a developer's on a multi-pump drive, in the smallest
// window the program is made for: the labels give way and every tool and
// control stays in the bar, in its order.
TEST_F(MainFrameStates, EveryToolOfTheLongestBarFitsANarrowWindow) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessDeveloper);
    NewFrame();
    frame->SetSize(wxSize(800, 600));
    Make(Kind::Device, Parameters | ActualValues | ErrorState | ControlGroup | Utilization | LookupTables, true);
    // Set before ShowReady, because the tools are chosen when the frame learns that the document
    // is ready.
    device->mp = true;
    ShowReady();
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // Without these four the bar would not be the longest one. The casts give ids from different
    // enumerations the one type that the list needs.
    for (int id : {int(ID_SHOW_DEVELOPER), int(ID_SHOW_DEVICE_UTILIZATION), int(ID_SHOW_MULTI_PUMP),
                   int(MainFrame::ID_DISCONNECT_TOOL)})
        ASSERT_NE(bar->FindById(id), nullptr) << id;
    // The labels give way when the clear of wxTB_TEXT arrives, which happens after the layout and
    // not within ShowReady, so it is waited for.
    ASSERT_TRUE(guitest::WaitFor([&] { return !bar->HasFlag(wxTB_TEXT); })) << "the labels stayed";
    EXPECT_TRUE(guitest::WaitFor([&] { return bar->GetBestSize().x <= bar->GetSize().x; }))
        << "the tools need " << bar->GetBestSize().x << " pixels, the bar is " << bar->GetSize().x << " wide";
    std::vector<bool> shown;
    guitest::WaitFor([&] {
        shown = ToolsShownInTheBar(bar);
        if (shown.size() != bar->GetToolsCount())
            return false;
        // A separator may be hidden, since nothing is lost with it; a hidden tool or control keeps
        // the wait going.
        for (size_t i = 0; i < shown.size(); ++i)
            if (!shown[i] && !bar->GetToolByPos(int(i))->IsSeparator())
                return false;
        return true;
    });
    ASSERT_EQ(shown.size(), bar->GetToolsCount());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i] || bar->GetToolByPos(int(i))->IsSeparator())
            << "tool " << i << " (id " << bar->GetToolByPos(int(i))->GetId() << ") is not in the bar";
    for (int id : {int(MainFrame::ID_REFRESH_TIMER), int(MainFrame::ID_AUTO_WRITE_CHECK_BOX)}) {
        wxControl* control = bar->FindControl(id);
        ASSERT_NE(control, nullptr) << id;
        // A control can count as shown and still be cut off, so its right edge is checked too: at
        // position 700 and 90 wide it would end at 790, which the bar's client width must reach.
        EXPECT_LE(control->GetPosition().x + control->GetSize().x, bar->GetClientSize().x) << id;
    }
}

TEST_F(MainFrameStates, TheRefreshControlsShortestPeriodFollowsLevelAndFamily) {
    struct Case {
        Kind kind;
        int32_t level;
        double minimum;
    };
    // A higher level allows a shorter period, 0.02 instead of 0.2, but the second family keeps 1.0
    // even at level 5: the family outranks the level.
    for (const Case c : {Case{Kind::Device, 2, 0.2}, Case{Kind::Device, 4, 0.02}, Case{Kind::SecondFamily, 5, 1.0}}) {
        KESTROpc::SetAccessLevel(c.level);
        NewFrame();
        Make(c.kind, Parameters, true);
        ShowReady();
        auto* refresh = dynamic_cast<mvx::RefreshTimerCtrl*>(frame->GetToolBar()->FindControl(MainFrame::ID_REFRESH_TIMER));
        ASSERT_NE(refresh, nullptr) << c.level;
        EXPECT_DOUBLE_EQ(refresh->GetMinimumPeriod(), c.minimum) << c.level;
        CloseFrames();
    }
}

TEST_F(MainFrameStates, ToolsCarryTheCommandsOfTheirMenuEntries) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessOEM);
    NewFrame();
    Make(Kind::Device, Parameters | ActualValues, true);
    ShowReady();
    wxToolBar* bar = frame->GetToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetName(), "toolbar");
    // Masked to the three flags in question, so other style bits may be set without failing the
    // test.
    EXPECT_EQ(bar->GetWindowStyleFlag() & (wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT),
              long(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT));
    // A tool with the same id as a menu entry raises the same command, so one handler serves both.
    for (int id : {int(wxID_OPEN), int(wxID_SAVE), int(MainFrame::ID_CONNECT), int(MainFrame::ID_WRITE_TO_DEVICE),
                   int(MainFrame::ID_READ_FROM_DEVICE), int(MainFrame::ID_SHOW_PARAMETERS),
                   int(MainFrame::ID_SHOW_ACTUAL_VALUES), int(MainFrame::ID_SHOW_OSCILLOSCOPE)})
        EXPECT_NE(bar->FindById(id), nullptr) << id;
    // A check tool, which can show a pressed state, unlike a plain button.
    EXPECT_EQ(bar->FindById(MainFrame::ID_DISCONNECT_TOOL)->GetKind(), wxITEM_CHECK);
    EXPECT_TRUE(bar->GetToolEnabled(MainFrame::ID_SHOW_PARAMETERS));
}

}  // namespace
