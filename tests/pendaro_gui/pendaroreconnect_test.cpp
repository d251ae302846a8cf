// A second-family document on drive 2 of a port stays on drive 2 whenever
// its link comes back: after the drive's factory settings were restored,
// after a reset that restarts the drive, after a lost link, and when its
// thread is handed to a dialog before the thread ran its connect. The
// stand-in's log shows which port and drive every call was for.
#include "comm/deviceport.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/propertynames.h"
#include "pendaro/pendarocommands.h"
#include "pendaro/pendarocomthread.h"
#include "pendaro/pendarodevicedocument.h"
#include "pendaro/pendaroreaddialog.h"
#include "pendaro/pendaroregistration.h"
#include "pendaro/pendarotransferdialogs.h"
#include "pendaroguifixture.h"
#include "support/guitest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pendarogui::PendaroTest;

constexpr int kWaitMs = 20000;
// The first word of the drive information: 1000 plus the drive's number.
constexpr uint32_t kDriveInfoNumber = 0x50033;

class Reconnect : public PendaroTest {
public:
    // The faults of the stand-in changed while the log goes on.
    void Fault(const std::string& faults) { SetFaults("log=" + m_log + " " + faults); }

protected:
    void SetUp() override {
        PendaroTest::SetUp();
        // The reset dialog's own connection is the family's.
        RegisterSecondFamily();
        m_log = m_control + ".log";
    }
    void TearDown() override {
        documents.clear();
        PendaroTest::TearDown();
    }
    PendaroDeviceDocument& NewDocument() {
        documents.push_back(std::make_unique<PendaroDeviceDocument>());
        return *documents.back();
    }
    // Opens the port and runs the initial read as the main window would.
    PendaroDeviceDocument& Ready(const wxString& port) {
        PendaroDeviceDocument& d = NewDocument();
        EXPECT_TRUE(d.OnOpenDocument(port));
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReading; }, kWaitMs));
        EXPECT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
        EXPECT_TRUE(guitest::WaitFor([&] { return d.GetState() == InverterDocument::StateReady; }, kWaitMs));
        return d;
    }
    // The stand-in's log of calls from now on, with the faults given.
    void Watch(const std::string& faults) {
        std::ofstream(m_log, std::ios::trunc);
        SetFaults("log=" + m_log + " " + faults);
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool Called(const std::string& name) const {
        for (const std::string& call : Calls())
            if (call.rfind(name + " ", 0) == 0)
                return true;
        return false;
    }
    // Every call of the log went to the port's address or to the drive:
    // a start of the library names the port, every drive call the drive
    // (after the call's name, before what else the line names).
    void ExpectOnlyPortAndDrive(const std::string& address, int32_t drive) const {
        const std::vector<std::string> calls = Calls();
        EXPECT_FALSE(calls.empty());
        for (const std::string& call : calls) {
            const bool portCall = call == "InitializeDriveSupport 0 " + address ||
                                  call == "EnableCommunication 0" || call == "DisableCommunication 0";
            std::istringstream words(call);
            std::string name;
            int32_t number = -1;
            words >> name >> number;
            EXPECT_TRUE(portCall || number == drive) << call;
        }
    }
    // Asks the drive information again until the link is up, as the views'
    // polling does.
    static bool LinkBack(PendaroDocument& d) {
        return guitest::WaitFor(
            [&] {
                if (d.IsConnectionOpen())
                    return true;
                d.ReadParameterUrgent(kDriveInfoNumber);
                guitest::Yield();
                return false;
            },
            kWaitMs);
    }
    static bool LinkLost(PendaroDocument& d) {
        return guitest::WaitFor(
            [&] {
                if (!d.IsConnectionOpen())
                    return true;
                d.ReadParameterUrgent(kDriveInfoNumber);
                guitest::Yield();
                return false;
            },
            kWaitMs);
    }

    std::vector<std::unique_ptr<PendaroDeviceDocument>> documents;
    std::string m_log;
};

TEST_F(Reconnect, EveryRoadBackLeadsToTheDocumentsDrive) {
    struct Case {
        const char* name;
        const char* faults;
        std::function<void(Reconnect&, PendaroDeviceDocument&)> road;
    };
    const Case cases[] = {
        {"factory settings, read at once as the main window does", "",
         [](Reconnect&, PendaroDeviceDocument& d) {
             ASSERT_EQ(RunResetParameterSetDialogOnDrive(nullptr, &d), wxID_OK);
             ASSERT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
         }},
        {"factory settings of a drive that restarts", "restart=300",
         [](Reconnect&, PendaroDeviceDocument& d) {
             ASSERT_EQ(RunResetParameterSetDialogOnDrive(nullptr, &d), wxID_OK);
             ASSERT_TRUE(LinkBack(d));
         }},
        {"a reset that restarts the drive", "restart=300",
         [](Reconnect&, PendaroDeviceDocument& d) {
             ASSERT_TRUE(d.AcknowledgeError(nullptr));
             ASSERT_TRUE(LinkLost(d)) << "the restart breaks the link";
             ASSERT_TRUE(LinkBack(d));
         }},
        {"a lost link", "",
         [](Reconnect& test, PendaroDeviceDocument& d) {
             test.Fault("link");
             ASSERT_TRUE(LinkLost(d));
             test.Fault("");
             ASSERT_TRUE(LinkBack(d));
         }},
    };
    int port = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string address = "COM" + std::to_string(port++);
        const wxString portText = wxString::Format("serial.drivesupport:%s[2]", address);
        PendaroDeviceDocument& d = Ready(portText);
        ASSERT_DOUBLE_EQ(d.GetParameterDouble(kDriveInfoNumber, prop::kValue, 0), 1002);
        Boxes().clear();
        Watch(c.faults);
        c.road(*this, d);
        // The values the document shows afterwards are the drive's again.
        d.GetParameterVector()->SetProperty(kDriveInfoNumber, prop::kValue, mv::Value(0.0));
        ASSERT_EQ(RunPendaroReadDialog(nullptr, &d), wxID_OK);
        EXPECT_DOUBLE_EQ(d.GetParameterDouble(kDriveInfoNumber, prop::kValue, 0), 1002) << "drive 2's information";
        EXPECT_TRUE(Called("ReadDriveID")) << "the link came back";
        ExpectOnlyPortAndDrive(address, 2);
        EXPECT_EQ(d.GetDevicePort().ToString(), portText);
        EXPECT_TRUE(d.IsConnectionOpen());
        for (const pendarogui::Shown& box : Boxes())
            ADD_FAILURE() << box.message;
        SetFaults("");
        documents.clear();
    }
}

// The hand-over of a thread to a dialog clears its queue: a connect the
// thread had not run yet is gone, as when a dialog borrows the thread the
// moment the document has made it. The link it then opens on demand is the
// document's drive all the same.
TEST_F(Reconnect, AThreadThatLostItsConnectStillReachesTheDocumentsDrive) {
    PendaroDeviceDocument& d = NewDocument();
    d.SetDevicePort(DevicePort::FromString("serial.drivesupport:COM78[2]"));
    Watch("");
    ASSERT_TRUE(d.CreateComThread());
    ASSERT_TRUE(d.PostConnect());
    d.GetPendaroComThread()->ClearQueues();
    ASSERT_TRUE(d.StartComThread());
    ASSERT_TRUE(RequestPendaroValueUrgent(d.GetPendaroComThread(), kDriveInfoNumber));
    ASSERT_TRUE(guitest::WaitFor([&] { return Called("ReadDriveInfo"); }, kWaitMs));
    ExpectOnlyPortAndDrive("COM78", 2);
    EXPECT_TRUE(guitest::WaitFor([&] { return d.GetParameterDouble(kDriveInfoNumber, prop::kValue, 0) == 1002; },
                                 kWaitMs));
}

// A drive that answers on the document's address after a lost link but is
// not the drive the document holds: the document says so by giving the
// port to a document of its own and keeping its data without a port.
TEST_F(Reconnect, AnotherDriveOnTheAddressIsNotTakenForTheDocumentsDrive) {
    PendaroDeviceDocument& d = Ready("serial.drivesupport:COM79[2]");
    SetFaults("link");
    ASSERT_TRUE(LinkLost(d));
    // As if the drive had been swapped meanwhile.
    d.GetParameterVector()->SetProperty(0x50006, prop::kValue, mv::Value(wxString("PD00000001")));
    SetFaults("");
    EXPECT_TRUE(guitest::WaitFor(
        [&] {
            if (!d.HasDevicePort())
                return true;
            d.ReadParameterUrgent(kDriveInfoNumber);
            guitest::Yield();
            return false;
        },
        kWaitMs));
    EXPECT_FALSE(d.HasComThread());
    EXPECT_EQ(d.GetState(), InverterDocument::StateReady) << "the data stays";
}

}  // namespace
