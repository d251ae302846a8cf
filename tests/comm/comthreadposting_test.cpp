/*
 * Checks that the posting functions and the thread factory choose the right family of
 * communication thread, by the thread's run-time class or by the port text. The first two tests
 * start no thread: they install a set of callbacks for a fake second family, whose commands only
 * count how often they are made, and take it out again afterwards. The last test runs the whole
 * path on a started thread: create it from a port text, connect, request a value, disconnect,
 * stop, with the replies picked up from an event sink.
 */
#include "comm/comthreadposting.h"

#include "comm/connectcommand.h"
#include "comm/secondfamily.h"
#include "comm/spf_qd.h"
#include "threadfixture.h"

#include <gtest/gtest.h>

namespace {

// A thread of another family, as the second family's layer would bring.
class OtherFamilyThread : public InverterComThread {
public:
    int32_t Connect(const wxString&) override { return 0; }
    Connection& GetConnection() override { return m_connection; }
    const Connection& GetConnection() const override { return m_connection; }
    bool GetSerialNumber(wxString&) const override { return false; }
    int32_t StartScope(uint32_t, uint32_t, bool, bool, bool) { return 0; }
    int32_t StopScope() { return 0; }
    void Run() override {}

private:
    SPF::Connection m_connection;
    // The class info is what lets a thread's family be recognised at run time. The abstract form
    // only leaves out creation by class name; plain new still works, as the factory callback below
    // shows.
    wxDECLARE_ABSTRACT_CLASS(OtherFamilyThread);
};
wxIMPLEMENT_ABSTRACT_CLASS(OtherFamilyThread, InverterComThread);

// A thread of neither family.
class StrangerThread : public OtherFamilyThread {
    wxDECLARE_ABSTRACT_CLASS(StrangerThread);
};
wxIMPLEMENT_ABSTRACT_CLASS(StrangerThread, OtherFamilyThread);

// The static counter goes up on construction and never down, so it still counts a command that its
// thread has already deleted.
class TaggedCommand : public mvx::ThreadCommandProcessor {
public:
    explicit TaggedCommand(wxString tag) : tag(std::move(tag)) { ++made; }
    int32_t Execute(mvx::DeviceComThread*) override { return 0; }
    wxString tag;
    static inline int made = 0;
};

// Read by the availability callback at the time of the call, so a test can flip it after
// installing the family. The fixture does not reset it.
bool g_driveSupportLoaded = false;

class SecondFamilyTest : public ::testing::Test {
protected:
    void SetUp() override { TaggedCommand::made = 0; }
    // The installed services outlive a test object. Without this reset a later test that expects
    // an uninstalled family would find this one.
    void TearDown() override { InstallSecondFamily({}); }
    static void InstallOther() {
        SecondFamilyServices s;
        s.threadClass = wxCLASSINFO(OtherFamilyThread);
        s.isDriveSupportAvailable = [] { return g_driveSupportLoaded; };
        s.newThread = []() -> InverterComThread* { return new OtherFamilyThread; };
        s.newConnectCommand = [](const wxString& port) -> mvx::ThreadCommandProcessor* {
            return new TaggedCommand(L"connect " + port);
        };
        s.newDisconnectCommand = []() -> mvx::ThreadCommandProcessor* { return new TaggedCommand(L"disconnect"); };
        InstallSecondFamily(s);
    }
};

TEST_F(SecondFamilyTest, NeutralPostingPicksTheThreadsFamily) {
    EXPECT_FALSE(PostConnectCommand(nullptr, L"serial.spf:COM1"));
    EXPECT_FALSE(PostDisconnectCommand(nullptr));

    KestroComThread kestro;
    // The test never starts this thread, so true means that the command was accepted, not that it
    // ran.
    EXPECT_TRUE(PostConnectCommand(&kestro, L"serial.spf:COM1"));
    EXPECT_TRUE(PostDisconnectCommand(&kestro));

    // Without the second family installed its threads are strangers.
    OtherFamilyThread other;
    EXPECT_FALSE(PostConnectCommand(&other, L"serial.drivesupport:COM1"));
    EXPECT_EQ(TaggedCommand::made, 0);

    InstallOther();
    EXPECT_TRUE(PostConnectCommand(&other, L"serial.drivesupport:COM1"));
    EXPECT_TRUE(PostDisconnectCommand(&other));
    // One connect and one disconnect for the second family; the posts to kestro made no
    // TaggedCommand.
    EXPECT_EQ(TaggedCommand::made, 2);
    StrangerThread stranger;
    EXPECT_TRUE(IsSecondFamilyThread(&stranger));  // a kind of the family's class still is one
    EXPECT_FALSE(IsSecondFamilyThread(&kestro));
}

TEST_F(SecondFamilyTest, ADriveSupportPortNeverFallsBackToTheMainFamily) {
    commtest::UseProgramFolderLibrary();
    const wchar_t* port = L"serial.drivesupport:COM3";
    EXPECT_EQ(CreateComThread(port), nullptr);  // family not installed
    InstallOther();
    g_driveSupportLoaded = false;
    EXPECT_EQ(CreateComThread(port), nullptr);  // its library is missing
    // No new installation is needed, because availability is asked again when a thread is created.
    g_driveSupportLoaded = true;
    std::unique_ptr<InverterComThread> thread(CreateComThread(port));
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(IsSecondFamilyThread(thread.get()));

    std::unique_ptr<InverterComThread> kestro(CreateComThread(L"serial.spf:COM3"));
    ASSERT_NE(kestro, nullptr);
    EXPECT_TRUE(kestro->IsKindOf(wxCLASSINFO(KestroComThread)));
}

// A port text becomes a running thread whose value replies carry the
// drive's data, through the family-neutral functions alone.
class PortTextToThreadTest : public commtest::ThreadPeerTest {};

TEST_F(PortTextToThreadTest, APortTextBecomesARunningThreadWithTheDrivesData) {
    std::unique_ptr<InverterComThread> created(CreateComThread(PortText()));
    ASSERT_NE(created, nullptr);
    // Set before Start, so that no reply of the running thread can miss the sink.
    created->ExchangeDefaultReplyHandler(&sink);
    ASSERT_EQ(created->Start(), 0);
    SetTable(84, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2});
    ASSERT_TRUE(PostConnectCommand(created.get(), PortText()));
    const auto* connected = sink.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 20000);
    ASSERT_NE(connected, nullptr);
    EXPECT_EQ(connected->GetResult(), 0);
    ASSERT_TRUE(RequestValue(created.get(), 0xA0003));
    const auto* value = sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, 20000);
    ASSERT_NE(value, nullptr);
    // The request named 0xA0003, but the reply is identified as 0xA0000 and its data begins with
    // the twelve bytes put into table 84.
    EXPECT_EQ(value->GetNativeId(), 0xA0000u);
    EXPECT_EQ(value->GetResult(), 0);
    EXPECT_EQ(drivepeer::Bytes(value->GetData(), value->GetData() + 12),
              (drivepeer::Bytes{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}));
    ASSERT_TRUE(PostDisconnectCommand(created.get()));
    EXPECT_NE(sink.WaitForType<KestroDisconnectInfoWxEvent>(KestroDisconnectInfoWxEventType, 20000), nullptr);
    created->RequestStop();
    // The thread has to be over before the unique_ptr deletes its object.
    EXPECT_TRUE(created->WaitUntilStopped(50, 100));
}

}  // namespace
