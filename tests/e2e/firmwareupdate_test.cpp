// The firmware update of the running program on a drive behind a serial
// line (a pseudo-terminal, where the firmware and the boot loader each
// answer only at their own speed): Device, Firmware Update, the file
// chosen, the records flashed, and the end says that the update succeeded
// and which firmware the drive now runs.

#include "e2e/programfixture.h"

#include "tools/drivetables.h"
#include "tools/peerbootloader.h"

#include <fstream>

namespace {

using e2etest::Window;

using e2etest::kReadMs;
using e2etest::kStepMs;

// The update's fixed waits (2 s after the restart, 4 s for the erase, 1.5 s
// after the disconnect) and the reads around them, on a loaded machine.
constexpr int kUpdateMs = 90000;

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

// Twelve records of 32 bytes at 0x10000, between a header and an end record.
void WriteFirmware(const std::string& path, size_t records) {
    std::ofstream file(path, std::ios::binary);
    file << "S00F000068656C6C6F202020202000003C\r\n";
    for (uint32_t i = 0; i < records; ++i) {
        const uint32_t address = 0x10000 + i * 0x100;
        std::vector<uint8_t> bytes{37, static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                                   static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
        for (uint8_t k = 0; k < 32; ++k)
            bytes.push_back(static_cast<uint8_t>(i * 32 + k));
        unsigned sum = 0;
        for (uint8_t b : bytes)
            sum += b;
        bytes.push_back(static_cast<uint8_t>(~sum));
        file << "S3" << Hex(bytes) << "\r\n";
    }
    file << "S70500000000FA\r\n";
}

class FirmwareUpdateRun : public e2etest::ProgramTest {
protected:
    void TearDown() override {
        ProgramTest::TearDown();
        unsetenv("KESTRO_COM41");
    }
};

TEST_F(FirmwareUpdateRun, TheEndSaysTheUpdateSucceededAndTheVersionNowInTheDrive) {
    peer = drivepeer::Peer::StartPty();
    ASSERT_TRUE(peer);
    const drivepeer::DriveDescription drive = drivepeer::SmallestDrive();
    drivepeer::InstallDrive(*peer, drive);
    drivepeer::InstallValueData(*peer, drive);
    drivepeer::BootLoaderFaults behaviour;
    behaviour.newerAfterUpdate = true;
    const std::shared_ptr<drivepeer::BootLoader> loader = drivepeer::InstallBootLoader(*peer, behaviour);
    setenv("KESTRO_COM41", peer->SlavePath().c_str(), 1);
    const std::string firmware = home + "/firmware.rec";
    constexpr size_t kRecords = 12;
    WriteFirmware(firmware, kRecords);

    programtest::Program& program = Start({"COM41"});
    const Window main = WaitForMainWindow(program);
    ASSERT_NE(main, 0u) << "no main window";
    ASSERT_TRUE(Focus(main));

    // Device, Firmware Update: the file dialog, offered once the drive is
    // read.
    std::vector<Window> known = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(MenuCommand(main, "d", "u", kReadMs)) << Describe(program);
    const Window files = WaitForNewWindow(program, known, [&](Window w) { return x.NameOf(w).StartsWith("Select"); });
    ASSERT_NE(files, 0u) << "no file dialog; " << Describe(program);
    ASSERT_TRUE(TypeTo(files, wxString::FromUTF8(firmware)));
    known = x.ShownClientsOf(program.Pid());
    ASSERT_TRUE(KeysTo(files, {"Return"}));

    // The update runs in its dialog; its end is a message box of its own.
    const Window update =
        WaitForNewWindow(program, known, [&](Window w) { return x.NameOf(w) == "Firmware update"; });
    ASSERT_NE(update, 0u) << "the update did not start; " << Describe(program);
    known.push_back(update);
    const Window end = WaitForNewWindow(
        program, known, [&](Window w) { return x.NameOf(w) == "Firmware update"; }, kUpdateMs);
    ASSERT_NE(end, 0u) << "no end message; " << Describe(program);
    EXPECT_TRUE(guitest::WaitFor([&] { return x.IsAbove(end, update) && x.IsAbove(end, main); }, kStepMs))
        << "the end message is not in front";
    Screenshot("end");
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return program.Output().Contains("Firmware update completed.\nThe drive now runs firmware 03.05."); },
        kStepMs))
        << program.Output();
    EXPECT_EQ(loader->GetMode(), drivepeer::BootLoader::Mode::Normal);
    EXPECT_EQ(loader->Commands(), (std::vector<uint8_t>{0x80, 4, 0}));
    EXPECT_EQ(loader->Writes().size(), kRecords);

    // Closed, the update's dialog goes with it and the main window is back.
    // (The box is gone with the key: no round trip through it after.)
    ASSERT_TRUE(HasKeyboard(end));
    ASSERT_TRUE(programtest::Keys({"Return"}));
    EXPECT_TRUE(guitest::WaitFor([&] { return !x.IsMapped(end) && !x.IsMapped(update); }, kStepMs))
        << Describe(program);
}

}  // namespace
