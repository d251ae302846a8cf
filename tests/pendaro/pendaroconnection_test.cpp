/*
 * Checks how a connection to a drive takes, shares and gives back a copy of the drive-support
 * library, and how it reacts when a call fails. Tests open a connection, switch faults on through
 * the fixture's control file, and then compare the connection's results and flags with the log of
 * calls the library received. Free copies and open ports are counted for the whole process, so the
 * checks are relative to a count taken at the start and rely on connections closing when they are
 * destroyed. Faults take effect at the next library call, so a test can break and mend the link
 * under an open connection.
 */
#include "pendaro/pendaroconnection.h"

#include "comm/pendaronativeid.h"
#include "comm/spfdatatypes.h"
#include "dialogs/secondfamilyports.h"
#include "pendaro/pendaroregistration.h"
#include "pendarofixture.h"

#include <filesystem>
#include <memory>
#include <thread>

namespace {

using pendarotest::StandInTest;

class PendaroConnectionTest : public StandInTest {
protected:
    // Opened with Connection::Open, as the thread's connect does.
    std::unique_ptr<Pendaro::Connection> Open(const wxString& portText, int32_t* result = nullptr) {
        auto connection = std::make_unique<Pendaro::Connection>();
        // The result is handed out instead of checked, so that tests of a failed open can use the
        // same helper and still examine the connection.
        const int32_t r = connection->Open(DevicePort::FromString(portText));
        if (result)
            *result = r;
        return connection;
    }
    // A folder holding one copy of the library, as the program folder.
    std::string OneCopy() {
        // With a single file in a fresh folder, one open port uses up all there is, and a second
        // port has to be refused.
        const std::string dir = testenv::MakeTempDir();
        std::filesystem::copy_file(pendarotest::kProgramLibrary, dir + "/DriveSupportWrapper.so");
        return dir + "/DriveSupportWrapper.so";
    }
};

TEST_F(PendaroConnectionTest, IdentifiesTheDriveOnConnect) {
    int32_t result = -1;
    auto a = Open("serial.drivesupport:COM3[3]", &result);
    ASSERT_EQ(result, 0);
    EXPECT_TRUE(a->connected);
    EXPECT_TRUE(Pendaro::IsDriveTypeA(a->GetDriveId()));
    EXPECT_EQ(a->GetDriveKind(), Pendaro::kKindA);
    EXPECT_TRUE(a->GetSerialNumber().StartsWith("PD"));
    auto b = Open("serial.drivesupport:COM3[4]", &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(b->GetDriveKind(), Pendaro::kKindB);
    // Both drives are open on COM3 at this point, so each connection must keep its own identity
    // although the port is the same.
    EXPECT_NE(b->GetSerialNumber(), a->GetSerialNumber());
}

TEST_F(PendaroConnectionTest, DrivesOnOneAddressShareOneCopyUntilTheLastCloses) {
    const size_t free = Pendaro::GetFreeDriveSupportCopies();
    auto first = Open("serial.drivesupport:COM5[1]");
    auto second = Open("serial.drivesupport:COM5[2]");
    auto elsewhere = Open("serial.drivesupport:COM6");
    ASSERT_TRUE(first->connected && second->connected && elsewhere->connected);
    EXPECT_EQ(first->GetWrapper(), second->GetWrapper());
    EXPECT_NE(first->GetWrapper(), elsewhere->GetWrapper());
    // Three connections but two ports: COM5 and COM6 take one copy each, and the second drive on
    // COM5 takes none.
    EXPECT_EQ(Pendaro::GetFreeDriveSupportCopies(), free - 2);
    EXPECT_EQ(CountCalls("InitializeDriveSupport"), 2u) << "once per port";

    EXPECT_EQ(Pendaro::PortRegistry::ListDrivesOnPort("COM5"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Pendaro::PortRegistry::ListDrivesOnPort("COM7"), std::vector<int32_t>{});
    const wxArrayString ports = Pendaro::PortRegistry::ListOpenPorts();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0], "COM5");
    EXPECT_EQ(ports[1], "COM6");

    // The copy belongs to the port, not to the connection. Closing drive 1 only removes it from
    // the list; communication is disabled and the copy returned when drive 2 closes as well.
    first->Close();
    EXPECT_EQ(Pendaro::GetFreeDriveSupportCopies(), free - 2) << "the second drive still holds the copy";
    EXPECT_EQ(CountCalls("DisableCommunication"), 0u);
    EXPECT_EQ(Pendaro::PortRegistry::ListDrivesOnPort("COM5"), std::vector<int32_t>{2});
    second->Close();
    EXPECT_EQ(Pendaro::GetFreeDriveSupportCopies(), free - 1);
    EXPECT_EQ(CountCalls("DisableCommunication"), 1u);
    // Destroyed without Close, the connection must still give its copy back.
    elsewhere.reset();
    EXPECT_EQ(Pendaro::GetFreeDriveSupportCopies(), free);
    EXPECT_TRUE(Pendaro::PortRegistry::ListOpenPorts().empty());
}

TEST_F(PendaroConnectionTest, TheDialogsListsAreTheRegistrysOnceInstalled) {
    RegisterSecondFamily();
    auto connection = Open("serial.drivesupport:COM8[7]");
    ASSERT_TRUE(connection->connected);
    EXPECT_TRUE(IsDriveSupportAvailable());
    EXPECT_EQ(Pendaro::ListDrivesOnPort("COM8"), std::vector<int32_t>{7});
    ASSERT_EQ(Pendaro::ListOpenPorts().size(), 1u);
    EXPECT_EQ(Pendaro::ListOpenPorts()[0], "COM8");
}

TEST_F(PendaroConnectionTest, ASimulatorPortOrNoIdentificationConnectsWithoutAskingTheDrive) {
    // Each pass turns identification off in one way only: first by the simulator port type with
    // the flag at its default, then by the flag with an ordinary port.
    for (bool simulator : {true, false}) {
        SCOPED_TRACE(simulator);
        ClearCalls();
        auto connection = std::make_unique<Pendaro::Connection>();
        DevicePort port = DevicePort::FromString("serial.drivesupport:COM2[2]");
        if (simulator)
            port.SetType(DevicePort::TypeSimulator);
        else
            connection->identifyOnConnect = false;
        ASSERT_EQ(connection->Open(port), 0);
        EXPECT_EQ(CountCalls("ReadDriveID"), 0u);
        EXPECT_EQ(CountCalls("ReadDriveSerialNumber"), 0u);
        // With no id read, -1 stands for the id and 0 for the kind.
        EXPECT_EQ(connection->GetDriveId(), -1);
        EXPECT_EQ(connection->GetDriveKind(), 0);
    }
}

TEST_F(PendaroConnectionTest, AFailedEnablingIsNotConnectedAndIsTriedAgain) {
    SetFaults("enable");
    int32_t result = -1;
    auto connection = Open("serial.drivesupport:COM4", &result);
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(connection->connected);
    // The port is not listed as open, although the connection keeps its wrapper for the next
    // attempt.
    EXPECT_TRUE(Pendaro::PortRegistry::ListOpenPorts().empty());
    SetFaults("");
    // Connect takes no port and uses the one given to Open. Enabling runs a second time,
    // initialisation does not.
    EXPECT_EQ(connection->Connect(), 0);
    EXPECT_TRUE(connection->connected);
    EXPECT_EQ(CountCalls("EnableCommunication"), 2u);
    EXPECT_EQ(CountCalls("InitializeDriveSupport"), 1u) << "the wrapper stayed, its initialisation too";
}

TEST_F(PendaroConnectionTest, NoUsableCopyGives4208AndTheWrapperIsLetGo) {
    ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(OneCopy())));
    auto holder = Open("serial.drivesupport:COM1");
    ASSERT_TRUE(holder->connected);
    EXPECT_FALSE(Pendaro::IsDriveSupportLibraryFree());
    int32_t result = -1;
    // COM2 is a different port and needs a copy of its own; a second drive on COM1 would have
    // shared the holder's.
    auto refused = Open("serial.drivesupport:COM2", &result);
    EXPECT_EQ(result, SPF::ErrNoUsableLibrary);
    EXPECT_EQ(refused->GetWrapper(), nullptr);
    holder.reset();
    EXPECT_EQ(refused->Connect(), 0) << "a later open gets the copy that became free";

    refused.reset();
    ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(pendarotest::kIncompleteLibrary)));
    // The log still holds the calls made in the complete library, so it is emptied before the
    // incomplete one is tried.
    ClearCalls();
    auto incomplete = Open("serial.drivesupport:COM2", &result);
    EXPECT_EQ(result, SPF::ErrNoUsableLibrary);
    EXPECT_EQ(incomplete->GetWrapper(), nullptr);
    EXPECT_TRUE(Calls().empty()) << "nothing is called in an incomplete copy";

    // Setting a path succeeds even when no file is there; only the query for a free library tells.
    ASSERT_TRUE(Pendaro::SetDriveSupportFile(wxFileName(testenv::MakeTempDir() + "/DriveSupportWrapper.so")));
    EXPECT_FALSE(Pendaro::IsDriveSupportLibraryFree()) << "no library file";
}

TEST_F(PendaroConnectionTest, ProgressOfAConnectionThatNeverOpenedIsZeroAndLoadsNothing) {
    const size_t free = Pendaro::GetFreeDriveSupportCopies();
    Pendaro::Connection connection;
    EXPECT_EQ(connection.GetProgress(), 0);
    EXPECT_EQ(Pendaro::GetFreeDriveSupportCopies(), free);
}

TEST_F(PendaroConnectionTest, ARefusalKeepsTheLinkAndALinkErrorClosesIt) {
    auto connection = Open("serial.drivesupport:COM4[1]");
    ASSERT_TRUE(connection->connected);
    uint8_t buffer[Pendaro::kValueBufferSize];
    // Results such as 596 and 524 are the drive's answers over a working link and leave it open,
    // while 2 means that the link itself failed and closes it.
    SetFaults("refuse-write");
    EXPECT_EQ(connection->WriteSingleParameter(3, 0, 5), 596) << "the drive's own refusal, mapped";
    EXPECT_EQ(connection->ReadSingleParameter(77, 0, 0, buffer), 524) << "no such parameter";
    EXPECT_TRUE(connection->connected);
    EXPECT_FALSE(connection->stateChanged);

    SetFaults("link");
    EXPECT_EQ(connection->ReadDriveStatus(buffer), 2);
    EXPECT_FALSE(connection->connected);
    EXPECT_TRUE(connection->stateChanged);
    EXPECT_TRUE(Pendaro::PortRegistry::ListOpenPorts().empty());
    // The flag describes the latest call only: this one tried to reconnect, failed and changed
    // nothing, so it goes back to false.
    EXPECT_EQ(connection->ReadDriveStatus(buffer), 2) << "the reconnection fails too";
    EXPECT_FALSE(connection->stateChanged) << "a link that was not up is not lost again";

    SetFaults("");
    // No explicit connect is needed, because the read itself reopens the link before it asks the
    // drive.
    EXPECT_EQ(connection->ReadDriveStatus(buffer), 0);
    EXPECT_TRUE(connection->connected);
    EXPECT_TRUE(connection->stateChanged) << "back again";
}

// A link never opens to a port nobody named: without a port a connection
// touches no drive; with the port its document assigned it reaches that
// drive, also when no connect ever ran.
TEST_F(PendaroConnectionTest, OnDemandALinkGoesOnlyToTheAssignedDrive) {
    uint8_t buffer[Pendaro::kValueBufferSize];
    {
        Pendaro::Connection unnamed;
        EXPECT_EQ(unnamed.ReadDriveInfo(buffer), 2);
        EXPECT_FALSE(unnamed.connected);
        EXPECT_EQ(unnamed.GetWrapper(), nullptr);
        // The message is built only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(Calls().empty()) << Calls().front();
    }
    Pendaro::Connection assigned;
    assigned.SetAssignedPort(DevicePort::FromString("serial.drivesupport:COM13[2]"));
    ASSERT_EQ(assigned.ReadDriveInfo(buffer), 0);
    EXPECT_TRUE(assigned.connected);
    EXPECT_TRUE(assigned.stateChanged) << "the thread reports the link";
    EXPECT_EQ(assigned.GetPort().ToString(), "serial.drivesupport:COM13[2]");
    EXPECT_TRUE(Pendaro::IsDriveTypeB(assigned.GetDriveId())) << "drive 2 identified";
    const std::vector<std::string> calls = Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "InitializeDriveSupport 0 COM13");
    // Calls for the whole port carry 0 and all others must name drive 2. The blank in front of the
    // 2 keeps a drive 12 from passing.
    for (const std::string& call : calls)
        EXPECT_TRUE(call.ends_with(" 2") || call.rfind("InitializeDriveSupport 0 COM13", 0) == 0 ||
                    call == "EnableCommunication 0")
            << call;
    EXPECT_EQ(Pendaro::PortRegistry::ListDrivesOnPort("COM13"), std::vector<int32_t>{2});
}

TEST_F(PendaroConnectionTest, AFailedDriveIdReadClosesTheLink) {
    auto connection = Open("serial.drivesupport:COM4[9]");
    ASSERT_TRUE(connection->connected);
    // Drive 9 answered during the open and is gone now. Unlike the refusals above, a failed id
    // read takes the link down although its result is not 2.
    SetFaults("drives=8");
    EXPECT_EQ(connection->ReadDriveID(), 515);
    EXPECT_FALSE(connection->connected);
    EXPECT_TRUE(connection->stateChanged);
    const int32_t id = connection->GetDriveId();
    EXPECT_TRUE(Pendaro::IsDriveTypeA(id)) << "the last id is kept";
}

// Connections to one address opening and closing on their own threads:
// the wrapper is taken from the registry while another lets it go.
TEST_F(PendaroConnectionTest, ConnectionsOfOnePortOpenAndCloseSideBySide) {
    const size_t free = Pendaro::GetFreeDriveSupportCopies();
    // Results are ignored inside the threads; the test judges by what is left once all three have
    // been joined.
    auto run = [](int drive) {
        for (int i = 0; i < 60; ++i) {
            Pendaro::Connection connection;
            connection.Open(DevicePort::FromString(wxString::Format("serial.drivesupport:COM9[%d]", drive)));
            uint8_t buffer[Pendaro::kValueBufferSize];
            connection.ReadDriveStatus(buffer);
            connection.Close();
        }
    };
    std::thread one(run, 1), two(run, 2), three(run, 3);
    one.join();
    two.join();
    three.join();
    EXPECT_EQ(Pendaro::GetFreeDriveSupportCopies(), free);
    EXPECT_TRUE(Pendaro::PortRegistry::ListOpenPorts().empty());
    // How often the port is initialised depends on how the threads overlap, up to 3 x 60 = 180
    // times, so only the balance with the disabling calls can be checked.
    EXPECT_EQ(CountCalls("InitializeDriveSupport"), CountCalls("DisableCommunication"));
}

}  // namespace
