// The records the test drives answer, decoded as the program decodes them,
// give values a 750 W drive can show: the energy agrees with the mean power
// and the running hours, the inputs lie within their ranges, the mains
// voltages are a mains' voltages.
#include "comm/kestrodriverecords.h"
#include "documents/kestroparameterobjectvector.h"
#include "documentfixture.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using drivepeer::Bytes;
using Span = KestroParameterObjectVector::RecordBytes;

struct DriveRecordsOf {
    std::string drive;
    Bytes operating;
    uint32_t board;
    std::optional<Bytes> analog;  // the simulator's inputs move: its own tests check them
    std::optional<Bytes> mains;
};

DriveRecordsOf Peer(const char* name, const drivepeer::DriveDescription& drive) {
    DriveRecordsOf records{name, {}, drive.boardType, Bytes(), Bytes()};
    std::unique_ptr<drivepeer::Peer> peer = drivepeer::Peer::StartTcp();
    EXPECT_NE(peer, nullptr);
    if (!peer)
        return records;
    drivepeer::InstallDrive(*peer, drive);
    drivepeer::InstallValueData(*peer, drive);
    peer->WithState([&](drivepeer::DriveState& s) {
        records.operating = s.tables[85];
        records.analog = s.tables[115];
        records.mains = s.tables[84];
    });
    return records;
}

DriveRecordsOf Simulator() {
    const auto operating = KestroDriveRecords().GetOperatingData();
    return {"simulator", Bytes(operating.begin(), operating.end()), 0, std::nullopt, std::nullopt};
}

class DriveValueRecords : public doctest::DocumentTest {};

TEST_F(DriveValueRecords, EveryTestDriveAnswersValuesADriveCanHave) {
    constexpr double kRatedPower = 750.0;  // W
    const DriveRecordsOf drives[] = {
        Simulator(),
        Peer("peer", drivepeer::SmallestDrive()),
        Peer("two-processor peer", drivepeer::TwoProcessorDrive()),
    };
    for (const DriveRecordsOf& d : drives) {
        SCOPED_TRACE(d.drive);
        KestroParameterObjectVector vector;
        ASSERT_EQ(vector.SetOperatingDataRecord(Span(d.operating), 2, nullptr), SPF::Success);
        uint32_t running = 0;
        std::memcpy(&running, d.operating.data() + 4, 4);
        const double hours = running / 3600.0;
        const double energyMwh = vector.GetDouble(0x40006, "value");
        const double meanPower = vector.GetDouble(0x40007, "value");
        EXPECT_GT(meanPower, 0.0);
        EXPECT_LE(meanPower, kRatedPower);
        EXPECT_NEAR(energyMwh * 1e6 / hours, meanPower, meanPower * 0.01) << "energy " << energyMwh << " MWh";
        if (d.analog) {
            ASSERT_EQ(vector.SetAnalogInputRecord(Span(*d.analog), 2, d.board, nullptr), SPF::Success);
            // The raw inputs read 0 to 10 (V, or a current's half).
            for (uint32_t id : {0x90001u, 0x90002u}) {
                if (!vector.Contains(id))
                    continue;
                const double raw = vector.GetDouble(id, "unscaled_value");
                EXPECT_GE(raw, 0.0) << std::hex << id;
                EXPECT_LE(raw, 10.0) << std::hex << id;
            }
        }
        if (d.mains) {
            ASSERT_EQ(vector.SetGroup10Record(Span(*d.mains), nullptr), SPF::Success);
            for (uint32_t id : {0xA0001u, 0xA0002u, 0xA0003u}) {
                EXPECT_GE(vector.GetDouble(id, "value"), 100.0) << std::hex << id;
                EXPECT_LE(vector.GetDouble(id, "value"), 700.0) << std::hex << id;
            }
        }
    }
}

}  // namespace
