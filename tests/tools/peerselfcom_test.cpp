// The drive peer's motor identification as the wizard meets it: the drive
// it offers for a measurement, and the command's options for the run.

#include "tools/drivetables.h"
#include "tools/peerselfcom.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

float FloatOf(const drivepeer::Bytes& bytes) {
    float value = -1.0f;
    if (bytes.size() >= 4)
        std::memcpy(&value, bytes.data(), 4);
    return value;
}

// Released and at rest means that nothing turns: a motor without voltage
// carries no current either, and the drive's state display names the
// state by its current.
TEST(PeerSelfCommissioning, TheDriveReleasedAtRestHasNoFrequencyVoltageCurrentOrSpeed) {
    auto peer = drivepeer::Peer::StartTcp();
    ASSERT_TRUE(peer);
    const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drivepeer::InstallDrive(*peer, drive);
    drivepeer::InstallValueData(*peer, drive);
    peer->WithState([](drivepeer::DriveState& s) { s.tables[117] = {0, 0, 0, 1}; });
    drivepeer::ReleaseAtRest(*peer);
    peer->WithState([](drivepeer::DriveState& s) {
        EXPECT_EQ(s.tables[88], (drivepeer::Bytes{3, 0, 0, 0}));
        const struct {
            uint16_t table;
            const char* what;
        } atRest[] = {{73, "output frequency"}, {74, "motor voltage"}, {75, "motor current"},
                      {104, "rotor frequency"}, {158, "motor speed"}};
        for (const auto& v : atRest)
            EXPECT_EQ(FloatOf(s.tables[v.table]), 0.0f) << v.what;
        EXPECT_EQ(s.tables[117], (drivepeer::Bytes{0, 0, 0, 0}));
        EXPECT_EQ(s.tables[119], (drivepeer::Bytes{0, 0, 0, 0}));
        // What does not turn stays as the drive had it.
        EXPECT_NE(FloatOf(s.tables[77]), 0.0f) << "DC link voltage";
    });
}

// The command with its standard input at its end: its exit status and
// everything it wrote.
int RunCommand(const std::string& arguments, std::string& output) {
    const std::string command = KESTRO_BIN_DIR "/kestro-drivepeer " + arguments + " </dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The wizard asks only a drive with a second processor for a confirmation:
// a single-processor drive that waited for one would measure for ever, so
// the command refuses to make one and says why.
TEST(PeerSelfCommissioning, AConfirmationPauseNeedsADriveWithASecondProcessor) {
    const struct {
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"--tcp --address 127.0.0.1 --selfcom=pause", 2, "--selfcom=pause needs --two-processors"},
        {"--tcp --address 127.0.0.1 --two-processors --selfcom=pause", 0, "listening on 127.0.0.1:"},
        {"--tcp --address 127.0.0.1 --selfcom=pause --two-processors", 0, "listening on 127.0.0.1:"},
        {"--tcp --address 127.0.0.1 --selfcom", 0, "listening on 127.0.0.1:"},
        {"--tcp --address 127.0.0.1 --selfcom=fail", 0, "listening on 127.0.0.1:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string output;
        EXPECT_EQ(RunCommand(c.arguments, output), c.status) << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}

}  // namespace
