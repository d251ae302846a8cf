// What the user is told when the second family's drive or library says no:
// a write or a restore the drive refused names the drive's reason, and a
// library that does not start or does not start its communication says so
// for the port, instead of a read that failed or a port that would not open.
#include "documents/propertynames.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendarotransferdialogs.h"
#include "pendaroguifixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <functional>
#include <memory>

namespace {

using pendarogui::PendaroTest;

constexpr int kWaitMs = 20000;
constexpr int kReplyTag = 6052;

// The one-shot answer to a write, as a control that wrote gets it.
class WriteReply : public wxEvtHandler {
public:
    // A waiting test looks at count, not at code: code starts at 0, so it could not tell a missing
    // answer from an answer of 0.
    WriteReply() {
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& e) {
            code = static_cast<int32_t>(e.GetExtraLong());
            ++count;
        });
    }
    int32_t code = 0;
    int count = 0;
};

class Messages : public PendaroTest {
protected:
    void SetUp() override {
        PendaroTest::SetUp();
        RegisterSecondFamily();
    }
    void TearDown() override {
        // Documents are destroyed first, while the language, resources and access level they were
        // opened under are still in force.
        documents.clear();
        PendaroTest::TearDown();
    }
    // Takes a document through the whole start: open, wait for StateReading, run the read dialog,
    // wait for StateReady. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value. The reference points to a heap object, so it survives growth of the vector
    // and ends with documents.clear().
    PendaroDeviceDocument& Ready(const wxString& port) {
        documents.push_back(std::make_unique<PendaroDeviceDocument>());
        PendaroDeviceDocument& d = *documents.back();
        EXPECT_TRUE(d.OnOpenDocument(port));
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReading; }, kWaitMs));
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReady; }, kWaitMs));
        return d;
    }
    std::vector<std::unique_ptr<PendaroDeviceDocument>> documents;
};

TEST_F(Messages, ARefusalOfTheDriveNamesItsReason) {
    struct Case {
        const char* name;
        const char* port;
        // Carries out the refused action and returns the text the user would get for it.
        std::function<wxString(PendaroDeviceDocument&)> refused;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"a written value", "serial.drivesupport:COM81[1]",
         [](PendaroDeviceDocument& d) {
             WriteReply reply;
             // The call returns 0 although the drive will refuse: the refusal arrives later as an
             // event, and its code is in reply.
             EXPECT_EQ(d.SetParameterProperty(0x20004, prop::kValue, mv::Value(4.4), true, &reply, kReplyTag), 0);
             EXPECT_TRUE(guitest::WaitFor([&] { return reply.count > 0; }, kWaitMs)) << "no answer to the write";
             EXPECT_TRUE(d.IsPropertyModified(0x20004, prop::kValue)) << "not written: still to be written";
             wxString text;
             d.FormatParameterError(text, reply.code, 0x20004);
             return text;
         },
         L"E924 Parameter is locked!"},
        {"the factory settings", "serial.drivesupport:COM82[2]",
         [](PendaroDeviceDocument& d) {
             // A refused restore ends the dialog with wxID_CANCEL and leaves its reason in a box.
             // With no box the empty text fails the comparison, where back() on an empty list
             // would be undefined.
             EXPECT_EQ(RunResetParameterSetDialogOnDrive(nullptr, &d), wxID_CANCEL);
             return Boxes().empty() ? wxString() : Boxes().back().message;
         },
         L"Reset parameter set failed!\nE924 Parameter is locked!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendaroDeviceDocument& d = Ready(c.port);
        Boxes().clear();
        // Set only now, because the document needs a willing drive to become ready. Both faults
        // are on in both cases, and each case meets the one that belongs to its action.
        SetFaults("refuse-write refuse-restore");
        const wxString text = c.refused(d);
        EXPECT_TRUE(text.Contains(c.text)) << text;
        EXPECT_FALSE(text.Contains("E904")) << text;
        // Lifted before the next case opens its own port and reads from it.
        SetFaults("");
        documents.clear();
    }
}

TEST_F(Messages, ALibraryThatDoesNotStartSaysSoForThePort) {
    struct Case {
        const char* faults;
        const char* port;
        const wchar_t* text;
    };
    // The two library messages name the port alone, 'COM83', since the failure concerns the port
    // as a whole; the message for a silent drive keeps the drive number, 'COM85[2]'.
    const Case cases[] = {
        {"init", "serial.drivesupport:COM83[2]",
         L"The drive-support library could not be started for port 'COM83' (error 2)!"},
        {"enable", "serial.drivesupport:COM84[1]",
         L"The drive-support library could not start the communication on port 'COM84' (error 2)!"},
        // A drive that does not answer is no failure of the library.
        {"drives=1", "serial.drivesupport:COM85[2]", L"E109 Unknown error 515 at serial port 'COM85[2]'!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Boxes().clear();
        // Here the fault comes before the document is opened, as the start of the connection
        // itself has to fail.
        SetFaults(c.faults);
        documents.push_back(std::make_unique<PendaroDeviceDocument>());
        PendaroDeviceDocument& d = *documents.back();
        // Opening still succeeds: the failure shows up afterwards, as a box, which is why the test
        // waits for one.
        ASSERT_TRUE(d.OnOpenDocument(c.port));
        ASSERT_TRUE(guitest::WaitFor([&] { return !Boxes().empty(); }, kWaitMs));
        EXPECT_EQ(Boxes().front().message, c.text);
        // One failure gives one box; a second message after the right one would fail here.
        EXPECT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(d.GetState(), InverterDocument::StateNotConnected);
        SetFaults("");
        documents.clear();
    }
}

}  // namespace
