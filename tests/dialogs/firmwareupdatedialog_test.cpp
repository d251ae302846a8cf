// The firmware update against the drive peer's boot loader, over TCP and
// over a pseudo-terminal (where the firmware and the boot loader each
// answer only at their own speed): the whole sequence, and a fault at each
// step with what the user is told. The waits of the sequence are
// shortened; the benchmark runs them as they are.

#include "portfixture.h"

#include "dialogs/firmwareupdatedialog.h"
#include "tools/drivetables.h"
#include "tools/peerbootloader.h"
#include "files/guiservices.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <wx/timer.h>

#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using drivepeer::BootLoader;
using drivepeer::BootLoaderFaults;

constexpr FirmwareUpdateWaits kShortWaits{50, 50, 50, 20};
constexpr int kDialogLimitMs = 60000;

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

std::string S3(uint32_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(4 + data.size() + 1), static_cast<uint8_t>(address >> 24),
                               static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address)};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : bytes)
        sum += b;
    bytes.push_back(static_cast<uint8_t>(~sum));
    return "S3" + Hex(bytes);
}

// What the drive must hold after a full update: the records' bytes, each
// padded with 0xFF to its row of 16.
struct TestImage {
    std::string path;
    std::map<uint32_t, uint8_t> flash;
    std::map<uint32_t, int> pageWrites;  // each page of each record once
    std::vector<uint32_t> recordAddresses;
};

TestImage MakeImage(const std::string& folder) {
    TestImage image;
    image.path = folder + "/firmware.s37";
    std::ofstream file(image.path, std::ios::binary);
    file << "S00F000068656C6C6F202020202000003C\r\n";
    const size_t sizes[] = {32, 240, 3, 32, 17, 64, 65, 32};
    uint32_t address = 0x00010000;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        std::vector<uint8_t> data(sizes[i]);
        for (size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<uint8_t>(i * 31 + k);
        file << S3(address, data) << "\r\n";
        const size_t padded = (sizes[i] + 15) / 16 * 16;
        for (size_t k = 0; k < padded; ++k)
            image.flash[address + static_cast<uint32_t>(k)] = k < data.size() ? data[k] : 0xFF;
        for (size_t k = 0; k < padded; k += 64)
            image.pageWrites[address + static_cast<uint32_t>(k)] = 1;
        image.recordAddresses.push_back(address);
        address += 0x100;
    }
    file << "S70500000000FA\r\n";
    return image;
}

class FirmwareUpdate : public porttest::PortDialogTest {
protected:
    void SetUp() override {
        PortDialogTest::SetUp();
        image = MakeImage(testenv::MakeTempDir());
        Infos().clear();
        mvx::GuiServices services{};
        services.showMessage = [](const wxString& message, wxWindow*, const wxString& caption, long) {
            Infos().push_back(caption + L": " + message);
            return static_cast<int>(wxID_OK);
        };
        mvx::InstallGuiServices(services);
    }
    // The message boxes other than error boxes: "caption: text".
    static std::vector<wxString>& Infos() {
        static std::vector<wxString> infos;
        return infos;
    }

    void StartTcp(const BootLoaderFaults& faults = {}) {
        START_PEER_OR_SKIP(peer, address);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        loader = drivepeer::InstallBootLoader(*peer, faults);
        portText = L"tcp.spf:COM1?" + wxString(address);
    }

    void StartPty(const BootLoaderFaults& faults = {}) {
        peer = drivepeer::Peer::StartPty();
        ASSERT_TRUE(peer);
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        loader = drivepeer::InstallBootLoader(*peer, faults);
        mapped = std::make_unique<porttest::MappedPath>(41, peer->SlavePath());
        portText = L"serial.spf:COM41";
    }

    // Shows the dialog as the main window does; `during` runs inside its
    // modal loop once the dialog has started.
    int Run(const wxString& file, bool verify = true, std::function<void(FirmwareUpdateDialog&)> during = {}) {
        FirmwareUpdateDialog dialog(nullptr, portText, file, verify, kShortWaits);
        progress.clear();
        dialog.SetProgressListener([this](const wxString& status, int gauge) {
            if (progress.empty() || progress.back() != std::make_pair(status, gauge))
                progress.emplace_back(status, gauge);
        });
        int32_t lines = 0;
        CheckSRecordFile(file, &lines);
        dialog.SetTotalLines(lines);
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the update did not end within " << kDialogLimitMs << " ms, state " << dialog.GetState();
            if (dialog.IsModal())
                dialog.EndModal(-99);
        });
        guard.StartOnce(kDialogLimitMs);
        if (during)
            dialog.CallAfter([&] { during(dialog); });
        const int result = dialog.ShowModal();
        records = dialog.GetRecordsWritten();
        driveVersion = dialog.GetDriveVersion();
        return result;
    }

    wxString Messages() const {
        wxString all;
        for (const doctest::ShownError& e : Shown())
            all += e.message + L"\n";
        return all;
    }

    void ExpectFullyProgrammed() {
        EXPECT_EQ(loader->Writes(), image.pageWrites);
        EXPECT_EQ(loader->Flash(), image.flash);
        EXPECT_EQ(records, image.recordAddresses.size());
        EXPECT_EQ(loader->GetMode(), BootLoader::Mode::Normal);
    }

    TestImage image;
    std::unique_ptr<drivepeer::Peer> peer;
    std::string address;
    std::shared_ptr<BootLoader> loader;
    std::unique_ptr<porttest::MappedPath> mapped;
    wxString portText;
    size_t records = 0;
    int32_t driveVersion = 0;
    // What the dialog showed: each status text with the gauge under it.
    std::vector<std::pair<wxString, int>> progress;
};

using Commands = std::vector<uint8_t>;

TEST_F(FirmwareUpdate, WholeUpdateOverTcpFlashesEveryRecordOnceAndReturnsToNormal) {
    StartTcp();
    EXPECT_EQ(Run(image.path), wxID_OK) << Messages();
    ExpectFullyProgrammed();
    EXPECT_EQ(loader->Commands(), (Commands{0x80, 4, 0}));
    EXPECT_TRUE(Shown().empty()) << Messages();
}

// While the records go, the status says so and the gauge follows the
// records the drive has taken, up to 100 with the last one; the end says
// that the update succeeded and which firmware the drive now runs, read
// from the drive after its restart.
TEST_F(FirmwareUpdate, TheGaugeFollowsTheRecordsAndTheEndNamesTheVersionNowInTheDrive) {
    const wxString inProgress = L"Firmware update in progress";
    for (const bool pty : {false, true}) {
        SCOPED_TRACE(pty ? "pseudo-terminal" : "TCP");
        BootLoaderFaults behaviour;
        behaviour.newerAfterUpdate = true;
        Infos().clear();
        if (pty)
            StartPty(behaviour);
        else
            StartTcp(behaviour);
        if (!peer)
            return;
        ASSERT_EQ(Run(image.path), wxID_OK) << Messages();
        ExpectFullyProgrammed();
        // The drive peer's firmware is 03.04; the file brought 03.05.
        EXPECT_EQ(driveVersion, 0x30005);
        ASSERT_EQ(Infos().size(), 1u);
        EXPECT_EQ(Infos()[0], L"Firmware update: Firmware update completed.\nThe drive now runs firmware 03.05.");

        std::vector<int> gaugeWhileRecords;
        wxString statuses;
        for (const auto& [status, gauge] : progress) {
            if (statuses.empty() || !statuses.EndsWith(L"|" + status))
                statuses += L"|" + status;
            if (status == inProgress)
                gaugeWhileRecords.push_back(gauge);
        }
        EXPECT_TRUE(statuses.EndsWith(L"|Starting firmware update|Firmware update in progress|Resetting normal "
                                      L"mode|Disconnecting|Reading the firmware version"))
            << statuses;
        const size_t n = image.recordAddresses.size();
        ASSERT_EQ(gaugeWhileRecords.size(), n + 1) << "the gauge at the start and after each record";
        for (size_t k = 0; k <= n; ++k)
            EXPECT_EQ(gaugeWhileRecords[k], static_cast<int>(k * 100 / n)) << k;
        EXPECT_EQ(progress.back().second, 100) << "the gauge at the end";
        peer.reset();
        mapped.reset();
    }
}

TEST_F(FirmwareUpdate, WholeUpdateOverPseudoTerminalChangesTheLineSpeed) {
    StartPty();
    EXPECT_EQ(Run(image.path), wxID_OK) << Messages();
    ExpectFullyProgrammed();
    EXPECT_EQ(loader->Commands(), (Commands{0x80, 4, 0}));
    // The boot loader answers only at its own speed, so the flash it took
    // shows the switch; the version is read back at the firmware's speed.
    EXPECT_EQ(peer->LineSpeed(), FirmwareUpdateDialog::kNormalSpeed);
}

// A drive left in its boot loader does not answer at 38400 Bd; it is
// programmed without the restart.
TEST_F(FirmwareUpdate, DriveAlreadyInBootLoaderIsProgrammedWithoutRestart) {
    BootLoaderFaults faults;
    faults.startInBootLoader = true;
    StartPty(faults);
    EXPECT_EQ(Run(image.path), wxID_OK) << Messages();
    ExpectFullyProgrammed();
    EXPECT_EQ(loader->Commands(), (Commands{4, 0}));
}

struct FaultCase {
    const char* name;
    BootLoaderFaults faults;
    bool verify;
    Commands commands;       // what the drive was told, in order
    const wchar_t* message;  // what the user is told
    BootLoader::Mode mode;   // where the drive is left
    int pages;               // flash pages the drive took; -1: all of them
};

// Each ends as a failure with its message; nothing is flashed behind a
// record the drive refused; the drive is never told to leave a boot loader
// it was not shown to run, and a drive whose programming had begun is
// restarted into its boot loader again.
TEST_F(FirmwareUpdate, FaultAtEachStepEndsWithItsMessage) {
    BootLoaderFaults silentNormal;  // no answer at 38400 twice, a drive in normal operation after
    silentNormal.silentConnects = 2;
    BootLoaderFaults refusedStart;
    refusedStart.refuseStart = true;
    BootLoaderFaults failedRecord;
    failedRecord.failWriteAt = 3;  // the second page of the 240-byte record
    BootLoaderFaults wrongReadBack;
    wrongReadBack.corruptWriteAt = 1;
    BootLoaderFaults refusedNormal;
    refusedNormal.refuseNormal = true;
    const FaultCase cases[] = {
        {"no answer at 38400, then a drive in normal operation", silentNormal, true, {4}, L"Programming failed.",
         BootLoader::Mode::Normal, 0},
        {"start refused", refusedStart, true, {0x80, 4, 0x80}, L"Programming failed.", BootLoader::Mode::Normal, 0},
        {"record refused", failedRecord, true, {0x80, 4, 0x80}, L"Programming at #00010100 failed.",
         BootLoader::Mode::BootLoader, 2},
        {"record reads back wrong", wrongReadBack, true, {0x80, 4, 0x80}, L"Programming at #00010000 failed.",
         BootLoader::Mode::BootLoader, 1},
        {"return to normal refused", refusedNormal, true, {0x80, 4, 0}, L"Programming failed.",
         BootLoader::Mode::Programming, -1},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shown().clear();
        StartTcp(c.faults);
        if (!peer)
            return;
        EXPECT_EQ(Run(image.path, c.verify), wxID_CANCEL);
        EXPECT_EQ(loader->Commands(), c.commands);
        ASSERT_EQ(Shown().size(), 1u) << Messages();
        EXPECT_TRUE(Shown()[0].message.Contains(c.message)) << Messages();
        EXPECT_EQ(loader->GetMode(), c.mode);
        EXPECT_EQ(loader->Writes().size(), c.pages < 0 ? image.pageWrites.size() : size_t(c.pages));
        peer.reset();
    }
}

TEST_F(FirmwareUpdate, RefusedFilesNeverReachTheDrive) {
    StartTcp();
    const std::string folder = testenv::MakeTempDir();
    struct {
        const char* name;
        std::string text;
        const wchar_t* message;
    } cases[] = {
        {"empty", "", L"Syntax error in file."},
        {"no data records", "S00F000068656C6C6F202020202000003C\nS9030000FC\n", L"Syntax error in file."},
        {"checksum wrong in the last record", "S3090001000001020304EC\nS9030000FC\n", L"Syntax error in file."},
        {"record after the end", "S9030000FC\nS3090001000001020304EB\n", L"Syntax error in file."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown().clear();
        const std::string path = folder + "/bad" + std::to_string(n++) + ".s37";
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(Run(path), wxID_CANCEL);
        ASSERT_EQ(Shown().size(), 1u) << Messages();
        EXPECT_EQ(Shown()[0].message, c.message);
    }
    Shown().clear();
    EXPECT_EQ(Run(folder + "/absent.s37"), wxID_CANCEL);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(Shown()[0].message.StartsWith(L"E1003")) << Messages();
    EXPECT_TRUE(peer->Requests().empty());
}

// Abort while the first connect is under way: the update ends at its reply,
// without a message and without a word to the drive.
TEST_F(FirmwareUpdate, AbortWhileConnectingEndsQuietly) {
    BootLoaderFaults faults;
    faults.silentConnects = 1;
    StartPty(faults);
    const int result = Run(image.path, true, [](FirmwareUpdateDialog& dialog) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_ABORT);
        dialog.GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(Shown().empty()) << Messages();
    EXPECT_TRUE(loader->Commands().empty());
    EXPECT_TRUE(loader->Flash().empty());
}

}  // namespace
