// The drive state shown as text and colour, and the features that follow
// from the drive's version, processor and state.

#include "documents/drivestatedisplay.h"

#include "documentfixture.h"
#include "documents/commandids.h"
#include "gui/statusbar.h"
#include "testdocument.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

using doctest::TestCatalogue;
using doctest::TestDocument;

// Turns the drive's processor and the kind of document into plain fields, so that a test can
// change either between two calls of UpdateDriveFeatures on the same document. As built, it stands
// for an MC/PC drive and not for a device file.
class FeatureDocument : public TestDocument {
public:
    explicit FeatureDocument(TestCatalogue& catalogue) : TestDocument(catalogue) {}
    bool IsProcessorMCPC() const override { return mcpc; }
    bool IsDeviceFileDocument() const override { return deviceFile; }
    bool mcpc = true;
    bool deviceFile = false;
};

class DriveState : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // A text's position is the state number it belongs to: 4 is "Self-commissioning".
        // "Running" at 7 is reached from state 3 while a current flows.
        for (const char* text : {"Initialisation", "Not ready", "Ready", "Enabled", "Self-commissioning", "Error",
                                 "Starting", "Running"})
            catalogue.stateTexts.Add(text);
        frame = new wxFrame(nullptr, wxID_ANY, "state", wxPoint(50, 50), wxSize(200, 80));
        display = new wxTextCtrl(frame, wxID_ANY);
        frame->Show();
        document.threadOpen = true;
    }
    void TearDown() override {
        // The text control is a child of the frame and goes with it, so it is not deleted on its
        // own.
        frame->Destroy();
        DocumentTest::TearDown();
    }
    // Tests call this again with the same id to change a value that is already there.
    void Set(uint32_t id, const mv::Value& value) {
        document.GetParameterVector()->CreateWithProperty(id, "value", value);
    }
    // The function under test gets only the document and the control, so state and current must be
    // in the vector before it runs. Each call writes the current too: without the second argument
    // it is back at 0, and state 3 reads "Enabled".
    void Show(uint32_t state, double current = 0.0) {
        Set(0x70058, mv::Value(state));
        Set(0x6004B, mv::Value(current));
        UpdateDriveStateDisplay(document, display);
    }
    bool Feature(const char* name) const { return document.HasFeature(name); }

    TestCatalogue catalogue;
    // Declared after the catalogue it is built with, so it is also destroyed before it.
    FeatureDocument document{catalogue};
    wxFrame* frame = nullptr;
    wxTextCtrl* display = nullptr;
};

struct StateCase {
    uint32_t state;
    double current;
    const char* text;
    unsigned char red, green, blue;
};

TEST_F(DriveState, EachStateHasItsTextAndColour) {
    // State 3 stands here twice: with a current of 0.0 it is "Enabled" in bright green, with 1.5
    // it is "Running" in a darker green.
    const StateCase cases[] = {
        {0, 0.0, "Initialisation", 255, 128, 0},  {1, 0.0, "Not ready", 255, 128, 0},
        {2, 0.0, "Ready", 152, 255, 152},         {3, 0.0, "Enabled", 0, 255, 0},
        {3, 1.5, "Running", 0, 176, 80},          {4, 0.0, "Self-commissioning", 0, 255, 255},
        {5, 0.0, "Error", 255, 64, 64},           {6, 0.0, "Starting", 255, 128, 0},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " current " << c.current);
        Show(c.state, c.current);
        EXPECT_EQ(display->GetValue(), c.text);
        EXPECT_EQ(display->GetBackgroundColour(), wxColour(c.red, c.green, c.blue));
        EXPECT_EQ(display->GetForegroundColour(), *wxBLACK);
    }
    EXPECT_TRUE(Shown().empty());
}

// In a status bar's field, made as wide as an empty text field, every
// state name is shown whole: the field grows to the longest it has shown.
TEST_F(DriveState, AStatusBarFieldShowsTheWholeStateName) {
    auto* bar = new mvx::StatusBar(frame);
    frame->SetStatusBar(bar);
    frame->SetSize(wxSize(700, 120));
    wxTextCtrl* field = bar->GetTextField(ID_STATUS_DRIVE_STATE);
    ASSERT_NE(field, nullptr);
    catalogue.stateTexts[4] = "Self-commissioning of the motor";
    // Compares the control's outer width with the width it needs for the text including its own
    // borders, not with the bare text extent.
    auto fits = [field](const wxString& text) {
        return field->GetSize().x >= field->GetSizeFromTextSize(field->GetTextExtent(text)).x;
    };
    ASSERT_FALSE(fits(catalogue.stateTexts[4])) << "the field is made wide enough already";
    // Show writes to the fixture's own control; it is used here for storing the state, which the
    // next line then shows in the status bar's field.
    Show(4);
    UpdateDriveStateDisplay(document, field);
    EXPECT_EQ(field->GetValue(), catalogue.stateTexts[4]);
    EXPECT_TRUE(fits(catalogue.stateTexts[4]));
    const int widest = field->GetSize().x;
    Show(2);
    UpdateDriveStateDisplay(document, field);
    EXPECT_EQ(field->GetValue(), "Ready");
    EXPECT_EQ(field->GetSize().x, widest) << "the field jumps with the state";
}

TEST_F(DriveState, AClosedConnectionGreysTheTextUntilItOpensAgain) {
    // The open connection first gives the control a coloured background, which the closed one then
    // has to take away.
    Show(2);
    document.threadOpen = false;
    // The text still follows the new state while the connection is closed; the red of state 5
    // gives way to white.
    Show(5);
    EXPECT_EQ(display->GetValue(), "Error");
    EXPECT_EQ(display->GetForegroundColour(), *wxLIGHT_GREY);
    EXPECT_EQ(display->GetBackgroundColour(), *wxWHITE);
    ASSERT_NE(display->GetToolTip(), nullptr);
    EXPECT_EQ(display->GetToolTipText(), mvx::GetDeviceDisconnectedText());

    document.threadOpen = true;
    Show(5);
    EXPECT_EQ(display->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(display->GetBackgroundColour(), wxColour(255, 64, 64));
    EXPECT_EQ(display->GetToolTip(), nullptr);
}

TEST_F(DriveState, AnUnknownStateEmptiesTheDisplayAndIsReported) {
    // Fills the control first, so that the empty text after state 9 is a change and not the
    // starting condition.
    Show(4);
    Show(9);
    EXPECT_EQ(display->GetValue(), "");
    EXPECT_EQ(display->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(display->GetForegroundColour(), *wxBLACK);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E99998 Software: Unexpected default case encountered, \nvalue=9 in file"));
    // State 9 is still stored, yet without a control to write to nothing more is reported: the
    // count stays at one.
    UpdateDriveStateDisplay(document, nullptr);
    EXPECT_EQ(Shown().size(), 1u);
}

// The version holds the major number in the upper 16 bits and the minor in the lower: 0x30055 is
// 3.85, 0x30058 is 3.88 and 0x3005A is 3.90.
struct FeatureCase {
    bool mcpc;
    uint32_t version;
    uint32_t mark;
    bool profiNetName, writeName, extendedName;
};

TEST_F(DriveState, TheProfiNetFeaturesFollowVersionProcessorAndMark) {
    // On MC/PC, 3.85 has the plain name feature with mark 0 or 21 but not with 4711; at 3.88 it
    // needs mark 21, and writing is there. The extended name is still off at 3.88 and on at 3.90.
    // The other processor has the last two already at 3.16, and an unknown version counts like a
    // new one.
    const FeatureCase cases[] = {
        {true, 0x30055, 0, true, false, false},     {true, 0x30055, 4711, false, false, false},
        {true, 0x30055, 21, true, false, false},    {true, 0x30058, 0, false, true, false},
        {true, 0x30058, 21, true, true, false},     {true, 0x3005A, 0, false, true, true},
        {false, 0x30010, 0, false, true, true},     {false, 0x30010, 21, true, true, true},
        {true, 0xFFFFFFFF, 0, false, true, true},  // unknown version
    };
    document.EnterState(InverterDocument::StateReady);
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "version " << c.version << " mark " << std::dec << c.mark
                                        << (c.mcpc ? " MC/PC" : " MP"));
        document.mcpc = c.mcpc;
        // The unknown version 0xFFFFFFFF arrives as -1.
        document.SetDeviceVersion(static_cast<int32_t>(c.version));
        Set(0x700C1, mv::Value(c.mark));
        // All rows share one document, so a feature must be switched off again as well as on: the
        // first row sets FeatureProfiNetName, the second has to clear it.
        UpdateDriveFeatures(document);
        EXPECT_EQ(Feature("FeatureProfiNetName"), c.profiNetName);
        EXPECT_EQ(Feature("FeatureWriteProfiNetName"), c.writeName);
        EXPECT_EQ(Feature("FeatureProfiNetNameExtended"), c.extendedName);
    }
}

TEST_F(DriveState, FeaturesThatNeedAReadyDocument) {
    // The version is one for which the table above expects FeatureProfiNetName with mark 0. First
    // the ready state is missing, then the open connection.
    document.SetDeviceVersion(0x30055);
    document.EnterState(InverterDocument::StateReading);
    UpdateDriveFeatures(document);
    EXPECT_FALSE(Feature("FeatureProfiNetName"));

    document.EnterState(InverterDocument::StateReady);
    document.threadOpen = false;
    UpdateDriveFeatures(document);
    EXPECT_FALSE(Feature("FeatureProfiNetName"));

    // The connection stays closed from here on: FeatureEthercatFile comes on without it, but needs
    // a device file and the ready state.
    Set(0x20077, mv::Value(uint32_t(0)));
    UpdateDriveFeatures(document);
    EXPECT_FALSE(Feature("FeatureEthercatFile"));  // not a device file
    document.deviceFile = true;
    UpdateDriveFeatures(document);
    EXPECT_TRUE(Feature("FeatureEthercatFile"));
    document.EnterState(InverterDocument::StateReading);
    UpdateDriveFeatures(document);
    EXPECT_FALSE(Feature("FeatureEthercatFile"));
}

}  // namespace
