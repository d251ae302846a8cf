// A main-family document against the drive peer over TCP, from the port
// text to a ready document: the connect, the identification, the initial
// read through the main window's read command and the MMI data; and the
// drives that make it go wrong.

#include "comm/comthread.h"
#include "comm/driveids.h"
#include "comm/spfdatatypes.h"
#include "documents/kestrofileformats.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/kestroparametertemplates.h"
#include "documents/propertynames.h"
#include "kestropeerfixture.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using doctest::KestroPeerTest;
using drivepeer::Bytes;
using drivepeer::DriveState;

float FloatOf(const Bytes& bytes) {
    float value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

// An MMI record of the drive's kind under another index.
Bytes MmiRecordAt(uint16_t index) {
    Bytes record = drivepeer::MmiRecords()[1];
    const uint16_t word = static_cast<uint16_t>(index | 14 << 10);
    record[0] = static_cast<uint8_t>(word);
    record[1] = static_cast<uint8_t>(word >> 8);
    return record;
}

// The drive holds MMI records 0 to last, but for the reserved 31 and 32.
void AddMmiRecords(drivepeer::Peer& peer, uint16_t last) {
    peer.WithState([last](DriveState& s) {
        for (uint16_t index = 3; index <= last; ++index)
            if (index != 31 && index != 32)
                s.mmiRecords[index] = MmiRecordAt(index);
    });
}

class KestroDocumentPeer : public KestroPeerTest {
protected:
    // Every parameter record, MMI record and actual value of the peer's
    // drive is in the document, with the drive's value.
    void ExpectHoldsTheDrive() {
        for (const auto& [index, record] : drivepeer::ParameterRecords()) {
            const uint32_t id = 0x20000 | index;
            ASSERT_TRUE(document->HasParameter(id)) << std::hex << id;
            if (std::strncmp(reinterpret_cast<const char*>(record.data() + 36), "ipv4", 4) != 0) {
                const float value = FloatOf(Bytes(record.begin() + 56, record.end()));
                EXPECT_NEAR(document->GetParameterDouble(id, prop::kValue, -999), value, 1e-4) << std::hex << id;
            }
        }
        for (const auto& [index, record] : drivepeer::MmiRecords())
            EXPECT_TRUE(document->HasParameter(0xE0000 | index)) << index;
        // The actual values that the templates offer for the drive's firmware.
        mvx::IdList offered;
        KestroParameterTemplates().GetActualValueIds(offered, document->GetDeviceVersion());
        size_t held = 0;
        for (const drivepeer::DriveValue& value : drivepeer::DriveValues()) {
            if (value.id >> 16 == 6 && std::find(offered.begin(), offered.end(), value.id) != offered.end()) {
                ++held;
                ASSERT_TRUE(document->HasParameter(value.id)) << std::hex << value.id;
                // The raw analog inputs keep the drive's number unscaled.
                const bool scaled = value.id == 0x60090 || value.id == 0x60091;
                EXPECT_NEAR(document->GetParameterDouble(value.id, scaled ? prop::kUnscaledValue : prop::kValue, -999),
                            FloatOf(value.bytes), 1e-4)
                    << std::hex << value.id;
            }
        }
        EXPECT_GE(held, 20u);
        // The drive state and the error words.
        EXPECT_EQ(document->GetParameterUInt(0x70058, prop::kValue, 99), 3u);
        EXPECT_EQ(document->GetParameterUInt(0x70075, prop::kValue, 99), 0x4u);
        EXPECT_EQ(document->GetParameterString(SPF::Id::kSerialNumber, prop::kValue, wxString()), "ABCDE12345678");
    }
};

TEST_F(KestroDocumentPeer, ReachesReadyWithEveryRecordAndValueOfTheDrive) {
    doctest::Subscriber mmiDone;
    OpenDocument();
    document->Subscribe(&mmiDone, 1, SPF::Id::kMmiDataRead);
    EXPECT_EQ(document->GetState(), InverterDocument::StatePortOpened);
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_EQ(frame->readCommands, 1);
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
    ExpectHoldsTheDrive();
    EXPECT_EQ(document->GetDeviceVersion(), 0x30004);
    EXPECT_EQ(document->GetProcessorName(), "MC/PC");
    EXPECT_TRUE(document->IsProcessorMCPC());
    EXPECT_TRUE(document->IsConnectionOpen());
    EXPECT_EQ(document->GetProgressRange(), 0);
    guitest::WaitFor([&] { return mmiDone.count > 0; });
    EXPECT_GE(mmiDone.count, 1);
    // Read from the drive, saved nowhere yet, changed by nobody: the
    // title has no mark and closing asks nothing.
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->GetDocumentSaved());
    // Old firmware of an MC/PC board: no new feature set.
    EXPECT_FALSE(document->HasParameter(0x700C1));
}

TEST_F(KestroDocumentPeer, TwoProcessorDriveIsIdentifiedWithBothProcessors) {
    InstallDrive(drivepeer::TwoProcessorDrive());
    OpenDocument();
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
    EXPECT_EQ(document->GetProcessorName(), "MP");
    EXPECT_TRUE(document->IsProcessorMP());
    EXPECT_EQ(document->GetApplBoardType(), 2u);
    EXPECT_EQ(document->GetDeviceVersion(), 0x3000A);  // 3.10
    // The capability sets of tables 199 and 200.
    uint8_t block[128] = {};
    document->GetIdentification(block);
    SPF::CapabilitySet sets[4];
    std::memcpy(sets, block, sizeof sets);
    EXPECT_TRUE(sets[0].Test(0));
    EXPECT_FALSE(sets[0].Test(1));
    EXPECT_TRUE(sets[0].Test(2));
    EXPECT_TRUE(sets[1].Test(0));
    EXPECT_TRUE(sets[2].Test(15));
    EXPECT_FALSE(sets[3].Test(0));
    // A board other than MC/PC reads its feature word from the drive.
    EXPECT_EQ(document->GetParameterUInt(0x700C1, prop::kValue, 0), 3u);
    ExpectHoldsTheDrive();
    // The values went to the main processor's bus address.
    size_t addressed = 0;
    for (const drivepeer::Request& r : peer->Requests())
        addressed += !r.address.empty() && r.address[0] == 1;
    EXPECT_GT(addressed, 400u);
}

TEST_F(KestroDocumentPeer, EveryBoardTypeIsIdentifiedByItsProcessor) {
    struct Case {
        uint8_t boardType;
        const char* processor;
        bool twoProcessors;  // reads the capability tables 199 and 200
    };
    const Case cases[] = {{1, "MC/PC", false}, {255, "MC/PC", false}, {2, "MP", true}, {3, "MPM", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.boardType));
        drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
        drive.boardType = c.boardType;
        if (c.twoProcessors)
            drive.busAddresses = {1, 2};
        InstallDrive(drive);
        peer->ClearRequests();
        OpenDocument();
        // The main window is not there to read: the document stays identified.
        frame->document = nullptr;
        ASSERT_TRUE(guitest::WaitFor([&] { return frame->readCommands > 0; }, 30000));
        EXPECT_EQ(document->GetState(), InverterDocument::StateReading);
        EXPECT_EQ(frame->readCommands, 1);
        EXPECT_EQ(document->GetProcessorName(), c.processor);
        EXPECT_EQ(document->IsProcessorMCPC(), !c.twoProcessors);
        // Firmware 3.04 of an MC/PC board has no table 179.
        EXPECT_EQ(document->GetApplBoardType(), c.twoProcessors ? 4u : 0u);
        EXPECT_EQ(document->GetDeviceVersion(), 0x30004);
        EXPECT_EQ(CountRequests(kReadTable, 199) > 0, c.twoProcessors);
        EXPECT_EQ(CountRequests(kReadTable, 200) > 0, c.twoProcessors);
        uint8_t block[128] = {};
        document->GetIdentification(block);
        SPF::CapabilitySet sets[4];
        std::memcpy(sets, block, sizeof sets);
        // A drive of one processor names no capability; the others those
        // their tables name.
        EXPECT_EQ(sets[0].Test(0), c.twoProcessors);
        EXPECT_FALSE(sets[0].Test(1));
        EXPECT_EQ(sets[0].Test(2), c.twoProcessors);
        EXPECT_EQ(sets[2].Test(15), c.twoProcessors);
        // An even firmware of an MC/PC board has no new feature set.
        EXPECT_EQ(document->GetParameterUInt(0x700C1, prop::kValue, 0), c.twoProcessors ? 4711u : 0u);
        CloseDocument();
        frame->readCommands = 0;
    }
}

TEST_F(KestroDocumentPeer, WrongPassPhraseFailsAndTheNextConnectSucceeds) {
    peer->WithState([](DriveState& s) { s.passPhrase = "OTHER"; });
    OpenDocument();
    ASSERT_TRUE(WaitForState(InverterDocument::StateNotConnected));
    EXPECT_FALSE(document->HasComThread());
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(frame->readCommands, 0);

    // The failed thread is gone, so a connect starts one of its own.
    Shown().clear();
    peer->WithState([](DriveState& s) { s.passPhrase = "QUINTA"; });
    ASSERT_TRUE(document->Connect(wxString()));
    EXPECT_EQ(document->GetState(), InverterDocument::StateReconnecting);
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_TRUE(Shown().empty());
    ExpectHoldsTheDrive();
}

TEST_F(KestroDocumentPeer, SilentDriveEndsNotConnectedWithoutAThread) {
    peer->Override(drivepeer::Silence());
    OpenDocument();
    ASSERT_TRUE(WaitForState(InverterDocument::StateNotConnected));
    EXPECT_FALSE(document->HasComThread());
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E10")) << Shown()[0].message;
    EXPECT_EQ(frame->readCommands, 0);
}

TEST_F(KestroDocumentPeer, LinkLostInTheMiddleOfTheReadIsRecovered) {
    // The 40th parameter record is never answered: the drive's line drops.
    peer->Wrap(kReadTable, {9}, [](drivepeer::Handler usual) {
        return drivepeer::OnceAt(40, drivepeer::DropLink(), usual);
    });
    OpenDocument();
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_TRUE(Shown().empty()) << Shown().front().message;
    ExpectHoldsTheDrive();
    // Logged in once for the connect and once more for the link's return.
    EXPECT_EQ(CountRequests(kWriteTable, 0), 2u);
}

TEST_F(KestroDocumentPeer, CancelledReadEndsNotConnected) {
    // A slow drive keeps the read dialog up long enough to be cancelled.
    peer->Wrap(kReadTable, {9}, [](drivepeer::Handler usual) { return drivepeer::Slow(usual, 20); });
    OpenDocument();
    bool clicked = false;
    wxTimer clicker;
    clicker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            wxWindow* cancel = dialog && dialog->IsModal() ? dialog->FindWindow(wxID_CANCEL) : nullptr;
            if (!cancel || clicked)
                continue;
            clicked = true;
            wxUIActionSimulator input;
            input.MouseMove(cancel->GetScreenRect().GetPosition() + wxPoint(8, 8));
            input.MouseClick();
        }
    });
    clicker.Start(50);
    ASSERT_TRUE(WaitForState(InverterDocument::StateNotConnected, 60000));
    clicker.Stop();
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(document->HasComThread());
    EXPECT_TRUE(Shown().empty());
    EXPECT_LT(CountRequests(kReadTable, 9), 200u);
}

TEST_F(KestroDocumentPeer, LinkLostForGoodEndsTheReadWithTheErrorShown) {
    // From the 40th parameter record on the drive answers nothing.
    peer->Wrap(kReadTable, {9}, [](drivepeer::Handler usual) {
        return drivepeer::FirstThen(39, usual, drivepeer::Silence());
    });
    OpenDocument();
    ASSERT_TRUE(WaitForState(InverterDocument::StateNotConnected, 60000));
    EXPECT_FALSE(document->HasComThread());
    ASSERT_FALSE(Shown().empty());
    EXPECT_TRUE(ShownStartsWith("Reading parameter failed!")) << Shown()[0].message;
}

TEST_F(KestroDocumentPeer, AnotherDriveAnsweringGetsADocumentOfItsOwn) {
    // The first drive's serial number carries what a file name must not.
    drivepeer::DriveDescription first = drivepeer::SmallestDrive();
    first.serial = "AB/..\x01" "CD\\EF";
    InstallDrive(first);
    OpenDocument();
    ASSERT_TRUE(WaitUntilRead());
    const wxString storedSerial = document->GetParameterString(SPF::Id::kSerialNumber, prop::kValue, wxString());
    // The drive's control character is left out already.
    ASSERT_EQ(storedSerial, "AB/..CD\\EF");
    const wxString label = document->GetParameterString(SPF::Id::kSerialNumber, prop::kLabel, wxString());

    // Another drive on the same line; the document reconnects.
    document->DestroyComThread();
    InstallDrive(drivepeer::SmallestDrive());
    ASSERT_TRUE(document->Connect(PortText()));
    ASSERT_TRUE(guitest::WaitFor([&] { return !document->HasDevicePort(); }, 30000))
        << document->GetState() << " " << (Shown().empty() ? wxString() : Shown()[0].message);
    EXPECT_FALSE(document->HasComThread());
    EXPECT_EQ(document->GetState(), InverterDocument::StateReconnecting);
    guitest::WaitFor([&] { return !frame->commands.empty(); });
    ASSERT_EQ(frame->commands.size(), 1u);
    EXPECT_EQ(frame->commands[0], "deviceconnect(" + PortText() + ")");
    // Named after the drive whose data it keeps, as one file name.
    const wxString name = document->GetFilename();
    EXPECT_EQ(name, label + " AB_..CD_EF");
    EXPECT_EQ(name.find('/'), wxString::npos);
    EXPECT_EQ(name.find('\x01'), wxString::npos);
    // The other drive's data did not reach this document.
    EXPECT_EQ(document->GetParameterString(SPF::Id::kSerialNumber, prop::kValue, wxString()), storedSerial);
}

TEST_F(KestroDocumentPeer, FailedMMIReadEndsTheReadingWithTheErrorShown) {
    AddMmiRecords(*peer, 7);
    // Record 5 gives the drive trouble.
    peer->On(kReadTable, {90, 5, 0}, drivepeer::ErrorAnswer(0x02));
    OpenDocument();
    ASSERT_TRUE(WaitUntilRead());
    EXPECT_EQ(document->GetProgressRange(), 0);
    EXPECT_TRUE(ShownStartsWith("E2")) << (Shown().empty() ? wxString("nothing shown") : Shown()[0].message);
    EXPECT_TRUE(document->HasParameter(0xE0004));
    EXPECT_FALSE(document->HasParameter(0xE0005));
    EXPECT_EQ(document->GetState(), InverterDocument::StateReady);
}

TEST_F(KestroDocumentPeer, MMIReadingSkipsTheReservedRecordsAndUpdatesViewsEveryTenth) {
    AddMmiRecords(*peer, 59);
    // A drive slow to give its MMI records keeps the reading on long enough
    // to be seen starting: a fast read can be over between two looks.
    peer->Wrap(kReadTable, {90}, [](drivepeer::Handler usual) { return drivepeer::Slow(usual, 10); });
    OpenDocument();
    ASSERT_TRUE(guitest::WaitFor([&] { return document->IsReadingMMIData(); }, 60000));
    const int updatesBefore = view->updates;
    ASSERT_TRUE(WaitUntilRead());
    for (uint32_t index = 0; index < 60; ++index)
        EXPECT_EQ(document->HasParameter(0xE0000 | index), index != 31 && index != 32) << index;
    // 58 records (and the end marker's restart) update the views a handful of times, not once each.
    EXPECT_LE(view->updates - updatesBefore, 12);
}

TEST_F(KestroDocumentPeer, EachMMIRecordIsAskedOnceAndNothingPastTheFirstEmptyOne) {
    constexpr uint16_t kLast = 39;
    AddMmiRecords(*peer, kLast);
    OpenDocument();
    ASSERT_TRUE(WaitUntilRead());
    // A read asked for now reaches the drive after every MMI request that
    // was still queued, so that a stray one is counted too.
    const size_t parameterReads = CountRequests(kReadTable, 9);
    const uint32_t probe = 0x20000u | drivepeer::ParameterRecords().begin()->first;
    ASSERT_TRUE(document->ReadParameter(probe));
    ASSERT_TRUE(guitest::WaitFor([&] { return CountRequests(kReadTable, 9) > parameterReads; }, 20000))
        << "the parameter read never reached the drive";

    std::map<uint16_t, int> asked;
    for (const drivepeer::Request& r : peer->Requests())
        if (r.command == kReadTable && r.data.size() >= 3 && r.data[0] == 90)
            ++asked[static_cast<uint16_t>(r.data[1] | r.data[2] << 8)];
    // Record 31 is the drive's name, read once at the connect; 32 is never
    // asked; the first empty record (kLast + 1) ends the reading.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.rbegin()->first, kLast + 1);
    for (uint16_t index = 0; index <= kLast + 5; ++index) {
        const int expected = index == 32 || index > kLast + 1 ? 0 : 1;
        EXPECT_EQ(asked[index], expected) << "MMI record " << index;
    }
    EXPECT_FALSE(document->IsReadingMMIData());
}

TEST_F(KestroDocumentPeer, ClosingWhileTheMMIDataAreReadEndsCleanly) {
    AddMmiRecords(*peer, 299);
    OpenDocument();
    const KestroComThread* thread = document->GetKestroComThread();
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return document->GetMMIReadIndex() > 20; }, 60000));
    CloseDocument();
    EXPECT_FALSE(document);
    if (doctest::kCanSeeFrees) {
        EXPECT_FALSE(doctest::IsLiveAllocation(thread));
    }
}

TEST_F(KestroDocumentPeer, ClosingWhileTheReadDialogRunsEndsCleanly) {
    OpenDocument();
    const KestroComThread* thread = document->GetKestroComThread();
    ASSERT_NE(thread, nullptr);
    // Closed from a timer while the dialog reads, as the program's end would.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (document && CountRequests(kReadTable, 9) > 30) {
            closer.Stop();
            CloseDocument();
        }
    });
    closer.Start(10);
    ASSERT_TRUE(guitest::WaitFor([&] { return !document; }, 60000));
    closer.Stop();
    guitest::Yield();
    if (doctest::kCanSeeFrees) {
        EXPECT_FALSE(doctest::IsLiveAllocation(thread));
    }
    // The drive is free again for the next connect.
    EXPECT_TRUE(IsSpfDriverAvailable());
}

// Writes the simulated drive's demonstration file anew: the peer's drive as
// the program reads it, saved through the program's own save. Run
// documents_tests with KESTRO_DEMO_OUT=<path>, --gtest_also_run_disabled_tests
// and --gtest_filter='*WriteDemoFile*'.
TEST_F(KestroDocumentPeer, DISABLED_WriteDemoFile) {
    const char* out = std::getenv("KESTRO_DEMO_OUT");
    ASSERT_TRUE(out);
    OpenDocument();
    ASSERT_TRUE(WaitUntilRead());
    // The drive's error history and other records of the moment are no
    // part of a parameter file: only what the templates know stays, with
    // the file's own information.
    InverterParameterObjectVector& v = *document->GetParameterVector();
    mvx::ParameterObjectVector& templates = document->GetParameterTemplates()->GetTemplateVector();
    for (size_t i = v.GetCount(); i-- > 0;) {
        const uint32_t id = v.GetAt(i)->GetId();
        if (!templates.Find(id) && id != 0xF0001 && id != 0x1F0001)
            v.Remove(id);
    }
    ASSERT_TRUE(document->SaveDocumentFile(wxString::FromUTF8(out), MakeKestroFileFormat()));
}

}  // namespace
