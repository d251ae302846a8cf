// The second-family document against the stand-in library: connect,
// identify, the initial read into the ready state, control, writes, the
// access codes, files and the serial-number check.
#include "comm/deviceport.h"
#include "controls/controlitemwithedit.h"
#include "controls/registercontrolitems.h"
#include "documents/propertynames.h"
#include "documents/shellservices.h"
#include "files/encodedfile.h"
#include "gui/lookatdialog.h"
#include "gui/messagedialog.h"
#include "gui/textwithunitctrl.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendaroreplyevents.h"
#include "pendaro/pendarotemplates.h"
#include "pendaro/pendarotransferdialogs.h"
#include "pendaro/pendarovector.h"
#include "shell/schematicmainpanel.h"
#include "pendaroguifixture.h"
#include "support/guitest.h"
#include "texts/apptexts.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/regex.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>

namespace {

using pendarogui::PendaroTest;

// The longest a wait may take before the check fails; waits end earlier once their condition
// holds.
constexpr int kWaitMs = 20000;
constexpr const wchar_t* kManualOverride = L"manual override";

// Keeps the documents a test opens and brings them to the ready state. Ready follows the states in
// order: the port is opened, the drive is identified, the read dialog fetches the parameters, and
// the end marker of that read makes the document ready. Tests that need an unusual start take
// NewDocument and do the steps themselves.
class Document : public PendaroTest {
protected:
    void TearDown() override {
        // Closes the documents before the base fixture is taken down. Left to the member's
        // destructor, they would live on until after TearDown.
        documents.clear();
        PendaroTest::TearDown();
    }
    // The reference stays valid while more documents are added, because the vector holds pointers,
    // but not after documents.clear().
    PendaroDeviceDocument& NewDocument() {
        documents.push_back(std::make_unique<PendaroDeviceDocument>());
        return *documents.back();
    }
    // Opens the port and runs the initial read as the main window would.
    PendaroDeviceDocument& Ready(const wxString& port) {
        PendaroDeviceDocument& d = NewDocument();
        EXPECT_TRUE(d.OnOpenDocument(port));
        EXPECT_EQ(d.GetState(), InverterDocument::StatePortOpened);
        // Opening the port returns before the drive has answered; the state changes to reading
        // only when the connect reply has been handled.
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReading; }, kWaitMs))
            << "not identified, state " << d.GetState();
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
        // The dialog can end before the last reply has been handled, so readiness is waited for
        // separately.
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReady; }, kWaitMs))
            << "the end marker did not make it ready";
        return d;
    }
    // A missing value gives -9999, so it cannot pass for a real 0.
    static double Value(InverterDocument& d, uint32_t id) { return d.GetParameterDouble(id, prop::kValue, -9999); }
    // Reads the id again and waits until its value is the expected one.
    static bool ReadsBack(InverterDocument& d, uint32_t id, double expected) {
        return guitest::WaitFor(
            [&] {
                // Compares first and queues an urgent read only when the value differs; the yield
                // lets the reply event reach the document before the next round. The tolerance
                // absorbs rounding from scaling.
                if (std::abs(Value(d, id) - expected) < 1e-9)
                    return true;
                d.ReadParameterUrgent(id);
                guitest::Yield();
                return false;
            },
            kWaitMs);
    }
    // Marks the parameter as controlled from the PC. The control functions send a setpoint or an
    // on/off command only for parameters marked this way.
    static void TakeManualControl(InverterDocument& d, uint32_t id) {
        d.GetParameterVector()->SetProperty(id, kManualOverride, mv::Value(true));
    }

    std::vector<std::unique_ptr<PendaroDeviceDocument>> documents;
};

TEST_F(Document, EachVariantIsIdentifiedAndReadIntoTheReadyState) {
    struct Case {
        const char* port;
        bool variantB;
        const char* typeText;
        uint32_t frequencyId;
    };
    // Both drives sit on COM11, and the first document stays open while the second is read, so the
    // two variants also share a port here.
    for (const Case& c : {Case{"serial.drivesupport:COM11[1]", false, "0x0302", 0x20009},
                          Case{"serial.drivesupport:COM11[2]", true, "0x11", 0x2006D}}) {
        SCOPED_TRACE(c.port);
        PendaroDeviceDocument& d = Ready(c.port);
        EXPECT_EQ(d.IsPendaroVariantB(), c.variantB);
        EXPECT_EQ(d.IsPendaroVariantA(), !c.variantB);
        EXPECT_EQ(d.GetParameterString(0x50032, prop::kValue, ""), c.typeText);
        EXPECT_TRUE(d.GetParameterString(0x50006, prop::kValue, "").StartsWith("PD")) << "the drive's serial number";
        EXPECT_DOUBLE_EQ(Value(d, c.frequencyId), 50);
        EXPECT_TRUE(d.IsConnectionOpen());
        EXPECT_FALSE(d.IsModified()) << "read, not changed: the title has no mark";
        // The catalogue of the variant knows every parameter the drive has.
        mvx::IdList ids;
        d.GetParameterVector()->CollectGroupIds(2, ids);
        EXPECT_EQ(ids.size(), c.variantB ? 247u : 67u) << "parameters (and fields of the packed ones)";
        for (uint32_t id : ids)
            EXPECT_TRUE(d.HasProperty(id, prop::kLabel)) << std::hex << id;
        EXPECT_TRUE(d.HasParameter(0x70058)) << "the drive state";
        // What the actual-value views show is named by the catalogue.
        mvx::IdList shown;
        d.GetDisplayActualValueIds(shown);
        EXPECT_FALSE(shown.empty());
        for (uint32_t id : shown)
            EXPECT_FALSE(d.GetParameterString(id, prop::kLabel, "").empty()) << "actual value " << std::hex << id;
        // A message box that came up on the way is a failure, even when every value is right.
        for (const pendarogui::Shown& box : Boxes())
            ADD_FAILURE() << box.message;
    }
}

TEST_F(Document, TheSpeedRangeOfVariantASetsTheSetpointsLimits) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM12[1]");
    // 50 Hz and 1450 min-1: 2 pole pairs; 3000 drive units are 1500 min-1.
    EXPECT_DOUBLE_EQ(d.GetPendaroVector()->GetSpeedFactor(), 0.5);
    EXPECT_DOUBLE_EQ(Value(d, 0x20001), 1500);
    EXPECT_DOUBLE_EQ(d.GetParameterDouble(0xD005D, prop::kLimitHi, 0), 1500);
    EXPECT_DOUBLE_EQ(d.GetParameterDouble(0xD005D, prop::kLimitLo, 0), -1500);
    // Read before the motor's speed, the range was still in Hz; read again
    // it sets the scale and the limits in min-1.
    ASSERT_TRUE(d.ReadParameterUrgent(0x20001));
    EXPECT_TRUE(guitest::WaitFor([&] { return d.GetParameterDouble(0x70101, L"scale_hi", 0) == 1500; }, kWaitMs))
        << d.GetParameterDouble(0x70101, L"scale_hi", 0);
    EXPECT_DOUBLE_EQ(d.GetParameterDouble(0x70101, L"scale_lo", 0), -1500);
    EXPECT_DOUBLE_EQ(d.GetParameterDouble(0x20002, prop::kLimitHi, 0), 1500);
}

TEST_F(Document, TheSetpointIsHeldToItsRangeAndScaledBeforeItIsSent) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM13[1]");
    // Has to come before manual control is taken. The result is 0 all the same: having nothing to
    // send is not an error.
    EXPECT_EQ(d.SendSetpoint2(nullptr), 0) << "without manual control nothing is sent";
    TakeManualControl(d, 0xD005D);
    TakeManualControl(d, 0xD005E);
    // The on/off value is set once and stays on for all cases, so each call below sends the on
    // command again together with the new setpoint.
    d.GetParameterVector()->SetProperty(0xD005E, prop::kValue, mv::Value(true));
    struct Case {
        double setpoint;
        double shown;  // the drive's speed, shown with the speed factor 0.5
    };
    // The drive takes whole units. 750 becomes 750 / 0.5 = 1500 units and reads back as 750;
    // -12.75 would be -25.5 units, goes out as -25 and reads back as -12.5. Setpoints beyond the
    // range are held at 1500 or -1500 before scaling.
    for (const Case& c : {Case{750.0, 750.0}, Case{12.5, 12.5}, Case{-12.75, -12.5}, Case{99999.0, 1500.0},
                          Case{-99999.0, -1500.0}}) {
        SCOPED_TRACE(c.setpoint);
        d.GetParameterVector()->SetProperty(0xD005D, prop::kValue, mv::Value(c.setpoint));
        ASSERT_EQ(d.SendRemoteOnOff(nullptr), 0) << "on, then the setpoint";
        // The check goes through the drive's reported speed, so it covers the scaling in both
        // directions and not only the value stored in the document.
        EXPECT_TRUE(ReadsBack(d, 0x70101, c.shown)) << "the drive runs at " << Value(d, 0x70101);
    }
    EXPECT_EQ(d.GetParameterUInt(0x70058, prop::kValue, 99), 3u) << "running";
}

// The side bar's output speed (the status), the page's output frequency
// (an actual value) and the variables block's speed tell the same motor:
// all 0 at a standstill, all the speed the drive was sent while it runs.
TEST_F(Document, TheOutputFrequencyAndTheOutputSpeedTellTheSameMotor) {
    struct Case {
        const char* port;
        uint32_t frequencyId;
        double setpoint;  // in the unit of the output speed
        double speed;     // the output speed it gives
        double hertz;     // and the output frequency
    };
    // Variant A shows speeds in min-1 (speed factor 0.5, 2 pole pairs),
    // variant B in Hz (its motor speed parameter is 0).
    const Case cases[] = {
        {"serial.drivesupport:COM21[1]", 0x60001, 750.0, 750.0, 25.0},
        {"serial.drivesupport:COM21[2]", 0x60004, 25.0, 25.0, 25.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        PendaroDeviceDocument& d = Ready(c.port);
        // A missing value counts as -9999, so reaching 0 proves that the drive reported a
        // standstill.
        EXPECT_TRUE(ReadsBack(d, 0x70101, 0.0)) << "the output speed at a standstill: " << Value(d, 0x70101);
        EXPECT_TRUE(ReadsBack(d, c.frequencyId, 0.0)) << "the output frequency at a standstill: "
                                                      << Value(d, c.frequencyId);
        TakeManualControl(d, 0xD005D);
        TakeManualControl(d, 0xD005E);
        d.GetParameterVector()->SetProperty(0xD005E, prop::kValue, mv::Value(true));
        d.GetParameterVector()->SetProperty(0xD005D, prop::kValue, mv::Value(c.setpoint));
        ASSERT_EQ(d.SendRemoteOnOff(nullptr), 0) << "on, then the setpoint";
        EXPECT_TRUE(ReadsBack(d, 0x70101, c.speed)) << "the output speed: " << Value(d, 0x70101);
        // For variant A, 750 min-1 x 2 pole pairs / 60 gives 25 Hz. Variant B already takes its
        // setpoint in Hz, so all three figures are 25.
        EXPECT_TRUE(ReadsBack(d, c.frequencyId, c.hertz)) << "the output frequency: " << Value(d, c.frequencyId);
        EXPECT_EQ(d.GetParameterString(c.frequencyId, prop::kUnit, ""), "Hz");
        EXPECT_TRUE(ReadsBack(d, 0x70102, c.hertz)) << "the variables block's speed: " << Value(d, 0x70102);
        EXPECT_EQ(d.GetParameterString(0x70102, prop::kUnit, ""), "Hz");
        // Switching off goes through the same call as switching on. The frequency was 25 before,
        // so the 0 below can only come from a new reading.
        d.GetParameterVector()->SetProperty(0xD005E, prop::kValue, mv::Value(false));
        ASSERT_EQ(d.SendRemoteOnOff(nullptr), 0) << "off";
        EXPECT_TRUE(ReadsBack(d, c.frequencyId, 0.0)) << "stopped: " << Value(d, c.frequencyId);
    }
}

// Every actual value a stopped drive of each variant reports is one a
// drive in service could give: nothing turns, no current flows, the DC
// link and the temperatures are those of a drive at rest, times are hours,
// minutes and seconds, inputs are on or off, the words are 16 bits, and
// the values that come in pairs or packed are taken apart whole. So is the
// power factor the control page shows beside them.
TEST_F(Document, AStoppedDriveReportsValuesADriveCouldGive) {
    // A row with a pattern is judged by its text alone and its limits are not looked at; that is
    // why such rows carry 0 and 0.
    struct Row {
        uint32_t id;
        double least;
        double most;
        const char* unit;
        const char* pattern = nullptr;  // a text the value must match
    };
    const char* const kTime = "^[0-9]+:[0-5][0-9]:[0-5][0-9]$";
    const char* const kSerial = "^[0-9]{11}$";
    // Builds the ids of the four instances of a variable, which lie 1000 apart in decimal although
    // ids are written in hex. Variable 15 gives 0x60000 + 1015 = 0x603F7 for the first instance
    // and 0x60000 + 4015 = 0x60FAF for the fourth.
    const auto instances = [](uint32_t variable, double least, double most) {
        std::vector<Row> rows;
        for (uint32_t k = 1; k <= 4; ++k)
            rows.push_back({0x60000 + 1000 * k + variable, least, most, ""});
        return rows;
    };
    struct Case {
        const char* port;
        std::vector<Row> rows;
    };
    std::vector<Row> a = {
        {0x60004, 0, 0, "A"},       {0x60005, 0, 0, "V"},         {0x60006, 250, 800, "V"},
        {0x60007, 0, 0, "A"},       {0x60008, 0, 100, "\u00B0C"}, {0x6000A, 0, 0, "", kTime},
        {0x6000B, 0, 0, "", kTime}, {0x6000C, 0, 0, "", kTime},   {0x6000E, 0, 0, "", kTime},
        {0x60017, 0, 0, "", kTime}, {0x60018, 0, 0, "", kTime},   {0x60402, 0, 999.9, "kWh"},
        {0x607EA, 0, 1000, "MWh"},  {0x6001E, 0, 0, "", kSerial}, {0x60407, 0, 0, "%"},
        {0x607EF, 0, 0, "%"},       {0x2000C, 0.5, 1, ""},
    };
    // These variables are the on/off inputs, so each instance may only be 0 or 1; the next pair
    // are words and may take the full 16 bits.
    for (uint32_t variable : {15u, 16u})
        for (const Row& row : instances(variable, 0, 1))
            a.push_back(row);
    for (uint32_t variable : {21u, 22u})
        for (const Row& row : instances(variable, 0, 0xFFFF))
            a.push_back(row);
    std::vector<Row> b = {
        {0x60005, 0, 0, "A"},         {0x60008, 250, 800, "V"},     {0x60009, 0, 100, "\u00B0C"},
        {0x6000A, 0, 0, "kW"},        {0x6000B, 0, 0, "%"},         {0x60011, 1, 200000, "h"},
        {0x60012, 1, 200000, "h"},    {0x60031, 1, 200000, "h"},    {0x60402, 0, 999.9, "kWh"},
        {0x607EA, 0, 1000, "MWh"},    {0x6001E, 0, 0, "", kSerial}, {0x60437, 0, 100, "\u00B0C"},
        {0x6081F, 0, 100, "\u00B0C"},
    };
    for (uint32_t variable : {51u, 52u})
        for (const Row& row : instances(variable, 0, 0xFFFF))
            b.push_back(row);
    const Case cases[] = {{"serial.drivesupport:COM24[1]", a}, {"serial.drivesupport:COM24[2]", b}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        PendaroDeviceDocument& d = Ready(c.port);
        for (const Row& row : c.rows) {
            SCOPED_TRACE(wxString::Format("0x%X", row.id).utf8_string());
            // A parameter can be known before it has a value, so both are asked for, and the read
            // is repeated until a reply has filled it in.
            const bool read = guitest::WaitFor(
                [&] {
                    if (d.HasParameter(row.id) && d.GetParameterVector()->HasProperty(row.id, prop::kValue))
                        return true;
                    d.ReadParameterUrgent(row.id);
                    guitest::Yield();
                    return false;
                },
                kWaitMs);
            // Reports the missing value once and goes on to the next row, instead of adding
            // failures about an empty text.
            if (!read) {
                ADD_FAILURE() << "no value came";
                continue;
            }
            const wxString text = d.GetParameterString(row.id, prop::kValue, wxString());
            if (row.pattern) {
                EXPECT_TRUE(wxRegEx(row.pattern).Matches(text)) << text;
            } else {
                double value = 0;
                // Reads the number with a decimal point whatever the locale, and fails when other
                // characters follow, so a unit or a time that slipped into the value is noticed.
                EXPECT_TRUE(text.ToCDouble(&value)) << text;
                EXPECT_GE(value, row.least) << text;
                EXPECT_LE(value, row.most) << text;
            }
            // Also checked for rows with an empty unit, which must not show one. The conversion
            // from UTF-8 is needed for the degree sign.
            EXPECT_EQ(d.GetParameterString(row.id, prop::kUnit, wxString()), wxString::FromUTF8(row.unit));
        }
    }
}

TEST_F(Document, WritesReachTheDriveAndStayThere) {
    const wxString port = "serial.drivesupport:COM14[1]";
    {
        PendaroDeviceDocument& d = Ready(port);
        // The fourth argument, true, sends the value to the drive at once. The changed mark stays
        // until the drive has confirmed, which is what the wait looks for.
        ASSERT_EQ(d.SetParameterProperty(0x20004, prop::kValue, mv::Value(4.2), true, nullptr, 0), 0);
        EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsPropertyModified(0x20004, prop::kValue); }, kWaitMs))
            << "the drive confirmed the write";
        // A packed field writes its whole parameter.
        ASSERT_EQ(d.SetParameterProperty(0x20406, prop::kValue, mv::Value(int32_t{0x11}), true, nullptr, 0), 0);
        EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsPropertyModified(0x20406, prop::kValue); }, kWaitMs));
        // Closes the connection, so that the second document has to fetch its values from the
        // drive. The reference d must not be used after this.
        documents.clear();
    }
    PendaroDeviceDocument& again = Ready(port);
    EXPECT_DOUBLE_EQ(Value(again, 0x20004), 4.2);
    EXPECT_DOUBLE_EQ(Value(again, 0x20406), 0x11);
    // 0x20406 is 0x20000 + 1000 + 30 and 0x207EE is 0x20000 + 2000 + 30: two fields of the same
    // parameter. Writing one sends the whole parameter, so the other has to be put back in
    // unchanged.
    EXPECT_DOUBLE_EQ(Value(again, 0x207EE), 0xA) << "the other fields kept";
}

TEST_F(Document, TheAccessCodesOpenTheParameterGroups) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM15[1]");
    // The drive's own code is 1134; the user's code starts at 0.
    EXPECT_EQ(d.GetParameterInt(0x2000F, prop::kPwlWr, 0), 3);
    EXPECT_EQ(d.GetParameterInt(0x20033, prop::kPwlWr, 0), 3);
    struct Case {
        int32_t code;
        int32_t group1;
        int32_t group2;
    };
    // The three codes are written one after the other to the same drive, so levels have to fall as
    // well as rise: 1234 gives level 2 for both groups, 1134 raises only the second to 3, and 1000
    // raises both.
    for (const Case& c : {Case{1234, 2, 2}, Case{1134, 2, 3}, Case{1000, 3, 3}}) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(d.SetParameterProperty(0x2000E, prop::kValue, mv::Value(c.code), true, nullptr, 0), 0);
        // The levels are read right after the mark clears, so the rule that sets them must have
        // run by the time the write counts as confirmed.
        EXPECT_TRUE(guitest::WaitFor([&] { return !d.IsPropertyModified(0x2000E, prop::kValue); }, kWaitMs));
        EXPECT_EQ(d.GetParameterInt(0x2000F, prop::kPwlWr, 0), c.group1);
        EXPECT_EQ(d.GetParameterInt(0x20033, prop::kPwlRd, 0), c.group2);
        // Compared with each other and not with a number, since only a group whose levels the code
        // moves could end up with different ones.
        EXPECT_EQ(d.GetParameterInt(0x20007, prop::kPwlWr, 0), d.GetParameterInt(0x20007, prop::kPwlRd, 0))
            << "group 0 keeps its levels";
    }
}

TEST_F(Document, AFileOfTheFamilyIsSavedAndOpenedAgain) {
    const std::string dir = testenv::MakeTempDir();
    const wxString path = dir + "/drive.ktp";
    {
        PendaroDeviceDocument& d = Ready("serial.drivesupport:COM16[1]");
        // With false as the fourth argument the value stays in the document and is not sent, so
        // the file gets a value the drive does not hold.
        ASSERT_EQ(d.SetParameterProperty(0x20004, prop::kValue, mv::Value(7.7), false, nullptr, 0), 0);
        ASSERT_TRUE(d.OnSaveDocument(path));
        EXPECT_TRUE(d.IsPropertyModified(0x20004, prop::kValue)) << "a connected document keeps its marks";
    }
    const std::string bytes = testenv::ReadFileBytes(path.ToStdString());
    EXPECT_NE(bytes.find("*TP*"), std::string::npos);
    EXPECT_LT(bytes.find("*TP*"), 16u) << "right after the magic";
    documents.clear();
    PendaroDeviceDocument& file = NewDocument();
    ASSERT_TRUE(file.OnOpenDocument(path));
    EXPECT_EQ(file.GetState(), InverterDocument::StateReady);
    EXPECT_TRUE(file.IsPendaroVariantA());
    EXPECT_FALSE(file.HasDevicePort());
    EXPECT_DOUBLE_EQ(Value(file, 0x20004), 7.7);
    // No drive is connected here, so this limit has to be derived from the speed range stored in
    // the file.
    EXPECT_DOUBLE_EQ(file.GetParameterDouble(0xD005D, prop::kLimitHi, 0), 1500) << "the rules ran";
    ASSERT_EQ(file.SetParameterProperty(0x20004, prop::kValue, mv::Value(8.8), false, nullptr, 0), 0);
    EXPECT_TRUE(file.IsPropertyModified(0x20004, prop::kValue));
    ASSERT_TRUE(file.OnSaveDocument(path));
    EXPECT_FALSE(file.IsPropertyModified(0x20004, prop::kValue)) << "a file document is clean once saved";
}

// Fails every dialog shown while it lives, and answers it at once.
class NoQuestion : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so a test limits it to a few statements by
    // giving it a block of its own.
    NoQuestion() { Register(); }
    ~NoQuestion() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        ADD_FAILURE() << "asked: " << dialog->GetTitle();
        // Any result other than wxID_NONE keeps wxWidgets from showing the dialog and becomes the
        // result of its ShowModal, so the test goes on without waiting for input.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(Document, TheFilesExtensionChoosesTheVariant) {
    const std::string dir = testenv::MakeTempDir();
    const wxString saved = dir + "/drive.ktp";
    {
        PendaroDeviceDocument& d = Ready("serial.drivesupport:COM19[2]");
        ASSERT_TRUE(d.IsPendaroVariantB());
        ASSERT_TRUE(d.OnSaveDocument(saved));
        documents.clear();
    }
    // Makes ktpe the extension of variant B. The text is global to the program, so it is reset at
    // the end for the tests that follow.
    apptext::BrandFileExtension3.SetTranslation("ktpe");
    const wxString variantB = dir + "/drive.ktpe";
    // The two files have the same bytes, saved from a variant B drive. Opened as .ktp they still
    // give variant A, which shows that the name decides and not the content.
    ASSERT_TRUE(wxCopyFile(saved, variantB));
    struct Case {
        wxString path;
        bool variantB;
    };
    for (const Case& c : {Case{variantB, true}, Case{saved, false}}) {
        SCOPED_TRACE(c.path);
        PendaroDeviceDocument& file = NewDocument();
        ASSERT_TRUE(file.OnOpenDocument(c.path));
        EXPECT_EQ(file.IsPendaroVariantB(), c.variantB);
        // The document, its parameter vector and its templates each carry the variant; all three
        // have to agree, or values would be read with the wrong catalogue.
        EXPECT_EQ(file.GetPendaroVector()->IsPendaroVariantB(), c.variantB);
        InverterParameterTemplates* templates = file.GetParameterTemplates();
        EXPECT_EQ(dynamic_cast<PendaroEParameterTemplates*>(templates) != nullptr, c.variantB);
        EXPECT_EQ(dynamic_cast<PendaroParameterTemplates*>(templates) != nullptr, !c.variantB);
        documents.clear();
    }
    apptext::BrandFileExtension3.ClearTranslation();
}

TEST_F(Document, ClosingAskedForTheChangedValuesOfAConnectedDrive) {
    using AnswerPrompt = LookAtDialog<mvx::MessageDialog>;
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM20[1]");
    // Taken only so that the check after closing can see it being given up.
    TakeManualControl(d, 0xD005D);
    // Read and not changed since: nothing to ask, neither to write nor to
    // save. A question would fail here instead of waiting for an answer.
    EXPECT_FALSE(d.IsModified()) << "a read is no change of the user's";
    {
        NoQuestion none;
        EXPECT_TRUE(d.OnSaveModified());
    }
    // The default is true, so a property that is missing altogether would fail here as well.
    EXPECT_FALSE(d.GetParameterBool(0xD005D, kManualOverride, true)) << "the PC's control ends with the document";
    TakeManualControl(d, 0xD005D);
    ASSERT_EQ(d.SetParameterProperty(0x20004, prop::kValue, mv::Value(3.3), false, nullptr, 0), 0);
    // Abort makes OnSaveModified return false, which tells the caller to leave the document open;
    // its thread and its changed marks must survive.
    wxTEST_DIALOG(EXPECT_FALSE(d.OnSaveModified()), AnswerPrompt([](mvx::MessageDialog& box) {
                      EXPECT_EQ(box.GetMessage(), "There are changed parameters. Write changed parameters to device?");
                      return wxID_ABORT;
                  }));
    EXPECT_TRUE(d.HasComThread()) << "aborted: the document stays as it was";
    EXPECT_TRUE(d.IsPropertyModified(0x20004, prop::kValue));
    TakeManualControl(d, 0xD005D);
    // Clears the mark for saving the file, which leaves only the question about writing to the
    // drive. Answering that one with close lets the closing go on.
    d.Modify(false);
    wxTEST_DIALOG(EXPECT_TRUE(d.OnSaveModified()), AnswerPrompt([](mvx::MessageDialog&) { return wxID_CLOSE; }));
    EXPECT_FALSE(d.GetParameterBool(0xD005D, kManualOverride, true)) << "the PC's control ends with the document";
}

// Closing asks to write only what the user changed and the drive does not
// hold yet: not for a value written at once, nor for the limits the rules
// derive from it, nor after the factory settings were read back; but an
// unwritten value still asks after rules of other values ran.
TEST_F(Document, TheQuestionAtClosingFollowsOnlyChangesNotYetWritten) {
    using AnswerPrompt = LookAtDialog<mvx::MessageDialog>;
    RegisterSecondFamily();
    const auto written = [](uint32_t id, double value) {
        // Captures by copy, because the step runs long after the function that made it has
        // returned. A failed ASSERT in it leaves only the step, not the test.
        return [=](PendaroDeviceDocument& d) {
            ASSERT_EQ(d.SetParameterProperty(id, prop::kValue, mv::Value(value), true, nullptr, 0), 0);
            ASSERT_TRUE(guitest::WaitFor([&] { return !d.IsPropertyModified(id, prop::kValue); }, kWaitMs))
                << "not written";
        };
    };
    // Leaves one value unwritten and then runs the rules of another parameter. Those rules may set
    // properties of the unwritten one, but must not clear its changed mark.
    const auto unwrittenThenRule = [](uint32_t id, double value, uint32_t confirmed) {
        return [=](PendaroDeviceDocument& d) {
            ASSERT_EQ(d.SetParameterProperty(id, prop::kValue, mv::Value(value), false, nullptr, 0), 0);
            ASSERT_TRUE(d.IsPropertyModified(id, prop::kValue));
            // As when the drive confirms the other value.
            d.ApplyDependencyRules(confirmed);
        };
    };
    struct Case {
        const char* name;
        const char* port;
        std::function<void(PendaroDeviceDocument&)> step;
        bool asks;
    };
    // Every case has a port of its own, because a drive keeps what was written to it after its
    // document is closed and would carry it into the next case.
    const Case cases[] = {
        {"variant A, a value written at once", "serial.drivesupport:COM86[1]", written(0x20001, 40), false},
        {"variant B, a value written at once", "serial.drivesupport:COM87[2]", written(0x20065, 40), false},
        {"factory settings without an edit", "serial.drivesupport:COM88[2]",
         [](PendaroDeviceDocument& d) {
             // The reset changes the values in the drive, and the read after it brings them into
             // the document. Values that arrive this way must not count as the user's changes.
             ASSERT_EQ(RunResetParameterSetDialogOnDrive(nullptr, &d), wxID_OK);
             ASSERT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
         },
         false},
        {"an unwritten value, then the access codes", "serial.drivesupport:COM89[1]",
         unwrittenThenRule(0x2000F, 77, 0x2000E), true},
        {"an unwritten speed, then its scale", "serial.drivesupport:COM90[1]", unwrittenThenRule(0x20014, 7, 0x2000A),
         true},
        {"an unwritten value, then its frequency limits", "serial.drivesupport:COM91[2]",
         unwrittenThenRule(0x200C9, 7, 0x20065), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendaroDeviceDocument& d = Ready(c.port);
        c.step(d);
        // The question of saving the file is another one.
        d.Modify(false);
        if (c.asks) {
            wxTEST_DIALOG(EXPECT_FALSE(d.OnSaveModified()), AnswerPrompt([](mvx::MessageDialog& box) {
                              EXPECT_EQ(box.GetMessage(),
                                        "There are changed parameters. Write changed parameters to device?");
                              return wxID_ABORT;
                          }));
        } else {
            // A question that should not come fails the test at once and is answered, instead of
            // blocking it.
            NoQuestion none;
            EXPECT_TRUE(d.OnSaveModified());
        }
        documents.clear();
    }
}

TEST_F(Document, ADriveWhoseIdWasNeverReadIsRefused) {
    PendaroDeviceDocument& d = NewDocument();
    d.SetDevicePort(DevicePort::FromString("serial.drivesupport:COM17[1]"));
    ASSERT_TRUE(d.CreateComThread());
    // Identification can only be switched off between creating the thread and starting it. That is
    // why the test does by hand the steps that opening a document would do in one go.
    d.GetPendaroComThread()->SetIdentifyOnConnect(false);
    ASSERT_TRUE(d.StartComThread());
    ASSERT_TRUE(d.PostConnect());
    EXPECT_TRUE(guitest::WaitFor([&] { return !Boxes().empty(); }, kWaitMs));
    // One message only: the refusal must not be followed by a second one about the lost
    // connection.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].message, apptext::ErrorE414.GetText());
    EXPECT_EQ(d.GetState(), InverterDocument::StateNotConnected);
    EXPECT_FALSE(d.HasComThread());
}

TEST_F(Document, AnotherDrivesSerialNumberHandsThePortOn) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM18[1]");
    // As stored by a file of another drive: a serial text that looks like a
    // path must not make one.
    d.GetParameterVector()->SetProperty(0x50006, prop::kValue, mv::Value(wxString("../../etc/PD1")));
    d.GetParameterVector()->SetProperty(0x50006, prop::kLabel, mv::Value(wxString("Serial number")));
    // Without a file name the document has to make one up from the label and the serial text.
    d.SetFilename(wxString());
    PendaroConnectInfoWxEvent reconnected(0);
    // Hands a successful connect reply straight to the document, as after a reconnection. The
    // stored serial number now differs from the drive's, so the document gives up the port and its
    // thread but keeps the data.
    d.OnConnectInfo(reconnected);
    EXPECT_FALSE(d.HasComThread());
    EXPECT_FALSE(d.HasDevicePort());
    EXPECT_EQ(d.GetState(), InverterDocument::StateReady) << "the data stays";
    EXPECT_FALSE(d.GetFilename().Contains("/")) << d.GetFilename();
    EXPECT_TRUE(d.GetFilename().Contains("Serial number")) << d.GetFilename();
}

TEST_F(Document, ControlAnswersWithoutAThread) {
    PendaroDeviceDocument& d = NewDocument();
    // A new document has neither parameters nor a thread; each control call has to notice this
    // itself and answer with its own code.
    EXPECT_EQ(d.SendSetpoint2(nullptr), 3) << "no control parameter";
    EXPECT_EQ(d.RunScopeCommand(InverterDocument::ScopeStart, 1000, 10, 0, 0, 0), 4);
    EXPECT_EQ(d.RunInternalScopeCommand(0, 0, 0, 0, 0), 1);
    EXPECT_EQ(d.SendSetpoint(nullptr), 1);
    // Zeroed first, so the 0xFF bytes below can only have been written by the call.
    uint8_t block[128] = {};
    d.GetIdentification(block);
    EXPECT_EQ(block[24], 0xFF);
    EXPECT_EQ(block[25], 0);
    EXPECT_EQ(block[96], 0xFF);
}

// The drive page shows the family's own actual values, named and with
// units by its catalogue, not the first family's ids that the drive
// answers with other values.
TEST_F(Document, TheDrivePageShowsTheFamilysValuesWithTheirUnits) {
    RegisterControlItems();
    // The page's path is relative, so the program folder is pointed at the build's for the test
    // and reset at the end.
    SetProgramDirOverride(KESTRO_BIN_DIR);
    struct Row {
        uint32_t id;
        const char* caption;
        const char* unit;
    };
    struct Case {
        const char* port;
        const char* page;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"serial.drivesupport:COM13[1]",
         "schematics/cockpit2.xml",
         {{0x60001, "Output frequency", "Hz"},
          {0x60004, "Motor current", "A"},
          {0x60006, "DC link voltage", "V"},
          {0x70077, "Error number", ""}}},
        {"serial.drivesupport:COM13[2]",
         "schematics/cockpit3.xml",
         {{0x60004, "Output frequency", "Hz"},
          {0x60005, "Motor current", "A"},
          {0x60008, "DC link voltage", "V"},
          {0x70077, "Error number", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        PendaroDeviceDocument& d = Ready(c.port);
        EXPECT_EQ(d.GetSchematicFile().GetFullPath(wxPATH_UNIX).utf8_string(), c.page);
        // The weak reference becomes null when the window is really gone, which the loop waits for
        // before it builds the next page.
        wxWeakRef<wxFrame> frame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(20, 20), wxSize(1000, 700));
        frame->Show();
        auto* panel = new SchematicMainPanel(d.GetSchematicFile().GetFullPath(wxPATH_UNIX), &d, frame);
        panel->GetWindow()->SetSize(frame->GetClientSize());
        std::map<uint32_t, ControlItemWithEdit*> items;
        for (ControlItem* item : panel->GetItems())
            if (auto* edit = dynamic_cast<ControlItemWithEdit*>(item))
                items[item->GetParameterId()] = edit;
        // Together with the lookups below, this also catches items on the page that the table does
        // not list.
        EXPECT_EQ(items.size(), c.rows.size());
        for (const Row& row : c.rows) {
            SCOPED_TRACE(wxString::Format("0x%X", row.id).utf8_string());
            // Asks count first, because indexing the map with an unknown id would add an empty
            // entry.
            ControlItemWithEdit* item = items.count(row.id) ? items[row.id] : nullptr;
            if (!item) {
                ADD_FAILURE() << "not on the page";
                continue;
            }
            EXPECT_TRUE(guitest::WaitFor(
                [&] {
                    // The request is repeated in each round, and the wait ends once the field
                    // shows text and the document knows the parameter.
                    panel->RequestValues();
                    return !item->GetField()->GetLabel().empty() && d.HasParameter(row.id);
                },
                kWaitMs))
                << "no value came";
            EXPECT_EQ(item->GetCaptionControl()->GetLabel(), row.caption);
            // Blanks around the unit are only spacing on the page and are removed; the error
            // number must show no unit at all.
            EXPECT_EQ(item->GetField()->GetUnitDisplayText().Strip(wxString::both), row.unit);
        }
        // Destroying a frame is deferred until pending events are handled, so the wait that
        // follows keeps this page from living on into the next case.
        frame->Destroy();
        guitest::WaitFor([&] { return !frame; });
        for (const pendarogui::Shown& box : Boxes())
            ADD_FAILURE() << box.message;
    }
    SetProgramDirOverride(wxString());
}

}  // namespace
