// Editing and writing against the drive peer: a value edited, written and
// read back, a write above the user's access level, the second data set,
// rules that follow a written parameter, the write of a selection, and
// the setpoint under manual control.

#include "comm/spfdatatypes.h"
#include "documents/commandids.h"
#include "documents/documentdialogs.h"
#include "documents/kestroparameterobjectvector.h"
#include "documents/propertynames.h"
#include "kestropeerfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using doctest::KestroPeerTest;
using doctest::Subscriber;
using drivepeer::Bytes;
using drivepeer::DriveState;

constexpr uint8_t kParameterTable = 9;
constexpr uint16_t kSetpointTable = 108;

float FloatAt(const Bytes& bytes, size_t offset) {
    float value = 0;
    if (bytes.size() >= offset + 4)
        std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

int g_warnings = 0;
int32_t g_warningAnswer = wxID_NO;
int32_t AnswerWarning(wxWindow*) {
    ++g_warnings;
    return g_warningAnswer;
}

class KestroWritePeer : public KestroPeerTest {
protected:
    void SetUp() override {
        KestroPeerTest::SetUp();
        if (IsSkipped())
            return;
        g_warnings = 0;
        InstallDocumentDialogs({.controlWarning = AnswerWarning});
        OpenDocument();
        ASSERT_TRUE(WaitUntilRead());
        ASSERT_TRUE(Shown().empty()) << Shown().front().message;
    }
    void TearDown() override {
        InstallDocumentDialogs({});
        KestroPeerTest::TearDown();
    }
    // The drive's stored record of a parameter index.
    Bytes DriveRecord(uint16_t index) {
        Bytes record;
        peer->WithState([&](DriveState& s) { record = s.parameterRecords[index]; });
        return record;
    }
    Bytes DriveTable(uint16_t table) {
        Bytes content;
        peer->WithState([&](DriveState& s) { content = s.tables[table]; });
        return content;
    }
    size_t ParameterWrites() const { return CountRequests(kWriteTable, kParameterTable); }
    // Writes through the setter and waits for the drive's answer.
    bool WriteAndWait(uint32_t id, const wchar_t* name, const mv::Value& value) {
        Subscriber reply;
        if (document->SetParameterProperty(id, name, value, true, &reply, 1) != 0)
            return false;
        return guitest::WaitFor([&] { return reply.count > 0; }, 10000);
    }
};

TEST_F(KestroWritePeer, EditedValueIsWrittenAndReadBack) {
    ASSERT_TRUE(WriteAndWait(0x20009, prop::kValue, mv::Value(5.0)));
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x009), 56), 5.0f);
    EXPECT_FALSE(document->GetParameterVector()->IsModified(0x20009));
    // What the drive holds comes back on a read.
    peer->WithState([](DriveState& s) {
        const float changed = 6.5f;
        std::memcpy(s.parameterRecords[0x009].data() + 56, &changed, 4);
    });
    ASSERT_TRUE(document->ReadParameter(0x20009));
    EXPECT_TRUE(guitest::WaitFor([&] { return document->GetParameterDouble(0x20009, prop::kValue, 0) == 6.5; }));
}

TEST_F(KestroWritePeer, WriteAboveTheAccessLevelIsRefusedAndNothingIsSent) {
    KESTROpc::SetAccessLevel(KESTROpc::AccessUser);
    const Bytes before = DriveRecord(0x040);
    const size_t writes = ParameterWrites();
    EXPECT_EQ(document->SetParameterProperty(0x20040, prop::kValue, mv::Value(7.0), true, nullptr, 0), 4);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith("E200 ")) << Shown()[0].message;
    // A write the user may make goes out after it; the refused one never.
    ASSERT_TRUE(WriteAndWait(0x20009, prop::kValue, mv::Value(4.0)));
    EXPECT_EQ(ParameterWrites(), writes + 1);
    EXPECT_EQ(DriveRecord(0x040), before);
}

TEST_F(KestroWritePeer, SecondDataSetIsWrittenApart) {
    ASSERT_TRUE(document->IsDataSetSelectEnabled());
    ASSERT_TRUE(WriteAndWait(0x2001A, prop::kValue2, mv::Value(30.0)));
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x01A), 52), 30.0f);
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x01A), 56), 0.0f);
    // The first data set leaves the second alone while the drive selects.
    ASSERT_TRUE(WriteAndWait(0x2001A, prop::kValue, mv::Value(10.0)));
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(0x2001A, prop::kValue2, 0), 30.0);
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x01A), 56), 10.0f);
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x01A), 52), 30.0f);
}

TEST_F(KestroWritePeer, WrittenMaximumFrequencyMovesTheSetpointRange) {
    const uint32_t setpoint = document->GetSetpointParameterId();
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(setpoint, prop::kLimitHi, 0), 50.0);
    ASSERT_TRUE(WriteAndWait(0x20001, prop::kValue, mv::Value(60.0)));
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(setpoint, prop::kLimitHi, 0), 60.0);
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(setpoint, prop::kLimitLo, 0), -60.0);
}

// The start current follows the motor type the user writes, on the drive
// too; a motor type read is what the drive holds beside the start current
// it holds, which stays as the drive has it, unchanged by the read.
TEST_F(KestroWritePeer, TheStartCurrentFollowsAWrittenMotorTypeNotOneRead) {
    constexpr uint32_t kStartCurrent = 0x2016F;
    constexpr uint32_t kMotorType = 0x20170;
    ASSERT_TRUE(document->HasParameter(kStartCurrent) && document->HasParameter(kMotorType));
    ASSERT_DOUBLE_EQ(document->GetParameterDouble(kMotorType, prop::kValue, 0), 1.0);
    // The drive's start current set apart from its motor type's, then both
    // read in the order of a full read; the marker's read answers last.
    peer->WithState([](DriveState& s) {
        const float current = 120.0f;
        const float marker = 6.5f;
        std::memcpy(s.parameterRecords[0x16F].data() + 56, &current, 4);
        std::memcpy(s.parameterRecords[0x009].data() + 56, &marker, 4);
    });
    const size_t writes = ParameterWrites();
    for (uint32_t id : {kStartCurrent, kMotorType, 0x20009u})
        ASSERT_TRUE(document->ReadParameter(id)) << std::hex << id;
    ASSERT_TRUE(guitest::WaitFor([&] { return document->GetParameterDouble(0x20009, prop::kValue, 0) == 6.5; }));
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(kStartCurrent, prop::kValue, 0), 120.0);
    EXPECT_FALSE(document->GetParameterVector()->IsPropertyModified(kStartCurrent, prop::kValue));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ParameterWrites(), writes) << "the read wrote to the drive";
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x16F), 56), 120.0f);

    ASSERT_TRUE(WriteAndWait(kMotorType, prop::kValue, mv::Value(2.0)));
    EXPECT_TRUE(guitest::WaitFor([&] { return FloatAt(DriveRecord(0x16F), 56) == 200.0f; }))
        << "the drive's start current is " << FloatAt(DriveRecord(0x16F), 56);
    EXPECT_DOUBLE_EQ(document->GetParameterDouble(kStartCurrent, prop::kValue, 0), 200.0);
}

TEST_F(KestroWritePeer, ModifiedSelectionIsWrittenByTheDialog) {
    document->SetAutoWrite(false);
    EXPECT_EQ(document->SetParameterProperty(0x20009, prop::kValue, mv::Value(8.0), true, nullptr, 0), 0);
    EXPECT_EQ(document->SetParameterProperty(0x2000A, prop::kValue, mv::Value(9.0), true, nullptr, 0), 0);
    const size_t writes = ParameterWrites();
    EXPECT_EQ(document->WriteToDevice(frame, InverterDocument::WriteModifiedValues, nullptr), wxID_OK);
    EXPECT_EQ(ParameterWrites(), writes + 2);
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x009), 56), 8.0f);
    EXPECT_FLOAT_EQ(FloatAt(DriveRecord(0x00A), 56), 9.0f);
    EXPECT_TRUE(guitest::WaitFor([&] { return !document->HasModifiedValues(); }));
}

TEST_F(KestroWritePeer, SetpointGoesOutOnlyUnderConfirmedManualControl) {
    const uint32_t setpoint = document->GetSetpointParameterId();
    ASSERT_EQ(setpoint, 0xD005Bu);
    ASSERT_EQ(document->SetParameterProperty(setpoint, prop::kValue, mv::Value(25.0), true, nullptr, 0), 0);
    ASSERT_EQ(document->SetParameterProperty(setpoint, L"spc is started", mv::Value(true), true, nullptr, 0), 0);
    g_warningAnswer = wxID_NO;
    EXPECT_EQ(document->SetParameterProperty(setpoint, L"manual override", mv::Value(true), true, nullptr, 0), 0);
    EXPECT_EQ(g_warnings, 1);
    EXPECT_EQ(CountRequests(kWriteTable, static_cast<uint8_t>(kSetpointTable)), 0u);

    g_warningAnswer = ID_MANUAL_CONTROL_CONFIRMED;
    Subscriber reply;
    EXPECT_EQ(document->SetParameterProperty(setpoint, L"manual override", mv::Value(true), true, &reply, 1), 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return reply.count > 0; }, 10000));
    // 25 of the limit 50: half the full setpoint.
    EXPECT_FLOAT_EQ(FloatAt(DriveTable(kSetpointTable), 0), 50.0f);
    EXPECT_FALSE(document->GetParameterVector()->IsModified(setpoint));

    ASSERT_EQ(document->ResetManualControl(nullptr, 0), 0);
    EXPECT_TRUE(
        guitest::WaitFor([&] { return CountRequests(kWriteTable, static_cast<uint8_t>(kSetpointTable)) == 2; }, 10000));
    EXPECT_TRUE(guitest::WaitFor([&] { return FloatAt(DriveTable(kSetpointTable), 0) == 0.0f; }, 10000));
}

// Records the parameter error of each write reply.
class ReplyErrors : public wxEvtHandler {
public:
    ReplyErrors() {
        Bind(wxEVT_COMMAND_ENTER, [this](wxCommandEvent& e) { errors.push_back(e.GetExtraLong()); });
    }
    std::vector<long> errors;
};

// A write to a drive that has gone, however it went (fallen silent, its
// line dropped after the write went out, or no drive listening any more),
// is told as the link being lost: not as the drive's silence, nor as a
// port that does not open, nor as anything the drive would have answered.
// The parameter stays modified, to be written again.
TEST_F(KestroWritePeer, WriteToADriveThatIsGoneSaysTheLinkIsLost) {
    struct Case {
        const char* how;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"silent", [this] { peer->Override(drivepeer::Silence()); }},
        {"line dropped", [this] { peer->Override(drivepeer::DropLink()); }},
        {"gone", [this] { peer.reset(); }},
    };
    double value = 5.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.lose();
        // The first write finds the drive gone, the second cannot reach it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            ReplyErrors reply;
            value += 1.0;
            ASSERT_EQ(document->SetParameterProperty(0x20009, prop::kValue, mv::Value(value), true, &reply, 1), 0);
            ASSERT_TRUE(guitest::WaitFor([&] { return !reply.errors.empty(); }, 20000));
            EXPECT_EQ(reply.errors[0], InverterDocument::ParamOffline);
            wxString text;
            document->FormatParameterError(text, static_cast<int32_t>(reply.errors[0]), 0x20009);
            EXPECT_TRUE(text.EndsWith(L"Communication offline!")) << text;
            EXPECT_TRUE(document->GetParameterVector()->IsModified(0x20009));
        }
        if (peer)
            peer->Override(nullptr);
    }
}

}  // namespace
