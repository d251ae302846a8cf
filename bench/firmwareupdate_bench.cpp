// The firmware update of a 256 KiB image (8192 S3 records of 32 bytes)
// over TCP loopback against the drive peer's boot loader, through the
// update dialog with its real waits (update_ms). The bare side writes and
// reads back the same records on a connection of its own, without thread,
// queues or GUI, and adds the dialog's fixed waits (2000 ms after the
// restart, 4000 ms after the start, 1500 ms after the disconnect):
// bare_ms. Goal: update_ms at most 1.5 times bare_ms. Each iteration gives
// one ratio; the counters give their median and range and the machine's
// one-minute load before and after. The records alone (records_ms against
// bare_records_ms) show the dialog's own cost per record. The peer listens
// on port 80, so this needs root, and the dialog an X display (run it with
// scripts/with-x).
// bench-libs: dialogs drivepeer

#include "benchtoolkit.h"
#include "comm/spf_qd.h"
#include "comm/spfconnection.h"
#include "dialogs/firmwareupdatedialog.h"
#include "texts/reporterror.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"
#include "tools/peerbootloader.h"

#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kImageBytes = 256 * 1024;
constexpr uint32_t kRecordBytes = 32;
constexpr double kFixedWaitsMs = 2000 + 4000 + 1500;
constexpr int kGiveUpMs = 120000;

double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string WriteImage(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << "S00F000068656C6C6F202020202000003C\n";
    char hex[3];
    for (uint32_t address = 0x00100000; address < 0x00100000 + kImageBytes; address += kRecordBytes) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(4 + kRecordBytes + 1), static_cast<uint8_t>(address >> 24),
                                   static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
                                   static_cast<uint8_t>(address)};
        for (uint32_t i = 0; i < kRecordBytes; ++i)
            bytes.push_back(static_cast<uint8_t>(address / kRecordBytes * 7 + i));
        unsigned sum = 0;
        for (uint8_t b : bytes)
            sum += b;
        bytes.push_back(static_cast<uint8_t>(~sum));
        file << "S3";
        for (uint8_t b : bytes) {
            std::snprintf(hex, sizeof hex, "%02X", b);
            file << hex;
        }
        file << "\n";
    }
    file << "S70500000000FA\n";
    return path;
}

void QuietReporter(wxWindow*, const wxString& text) { std::fprintf(stderr, "%s\n", text.utf8_str().data()); }

void BM_FirmwareUpdateAgainstBareRoundTrips(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    const auto bin = exe.parent_path().parent_path() / "bin";
    SPF::SetLibraryFile(wxFileName((bin / "Spf_QD.so").string()));
    InstallErrorReporter(&QuietReporter);
    const std::string image = WriteImage((std::filesystem::temp_directory_path() / "kestro_bench_image.s37").string());
    const srec::Image records = srec::LoadFile(image);
    int32_t lines = 0;
    CheckSRecordFile(image, &lines);

    std::vector<double> updateMs, bareMs, ratios, recordsMs, bareRecordsMs;
    const double loadBefore = LoadAverage();
    for (auto _ : state) {
        std::string address;
        int failure = 0;
        auto peer = drivepeer::Peer::StartTcpOnPort80(address, &failure);
        if (!peer) {
            state.SkipWithError("the drive peer cannot listen on TCP port 80 (needs root)");
            return;
        }
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        auto loader = drivepeer::InstallBootLoader(*peer);
        const wxString port = wxString(L"tcp.spf:COM1?") + address;

        int result;
        double programmingMs = 0;
        const auto t0 = std::chrono::steady_clock::now();
        {
            FirmwareUpdateDialog dialog(nullptr, port, image, true);
            dialog.SetTotalLines(lines);
            wxTimer guard;
            guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { dialog.EndModal(-99); });
            guard.StartOnce(kGiveUpMs);
            // The records' own time: from the first flash write to the
            // command back to normal operation, as the peer saw them.
            result = dialog.ShowModal();
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (result != wxID_OK || loader->Writes().size() != records.records.size()) {
            state.SkipWithError("the update did not finish");
            return;
        }
        programmingMs = loader->ProgrammingMs();

        // Bare: the same records with read-back, one after the other.
        SPF::Connection connection;
        connection.identifyOnConnect = false;
        DevicePort boot = DevicePort::FromString(port);
        boot.SetSpeed(FirmwareUpdateDialog::kBootLoaderSpeed);
        const auto t2 = std::chrono::steady_clock::now();
        if (connection.Open(boot) != 0 || connection.SendDeviceCommand(0x80) != 0 ||
            connection.Open(boot) != 0 || connection.SendDeviceCommand(4) != 0) {
            state.SkipWithError("no bare connection to the boot loader");
            return;
        }
        const auto t3 = std::chrono::steady_clock::now();
        for (const srec::FlashRecord& record : records.records)
            if (connection.WriteAndVerifyPage(record.address, record.data, true) != 0) {
                state.SkipWithError("a bare record failed");
                return;
            }
        const auto t4 = std::chrono::steady_clock::now();
        connection.SendDeviceCommand(0);
        connection.Close();
        const auto t5 = std::chrono::steady_clock::now();
        const double bareRecords = std::chrono::duration<double, std::milli>(t4 - t3).count();
        const double bare = std::chrono::duration<double, std::milli>(t5 - t2).count() + kFixedWaitsMs;
        const double update = std::chrono::duration<double, std::milli>(t1 - t0).count();
        updateMs.push_back(update);
        bareMs.push_back(bare);
        ratios.push_back(update / bare);
        recordsMs.push_back(programmingMs);
        bareRecordsMs.push_back(bareRecords);
    }
    state.counters["update_ms"] = Median(updateMs);
    state.counters["bare_ms"] = Median(bareMs);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["records_ms"] = Median(recordsMs);
    state.counters["bare_records_ms"] = Median(bareRecordsMs);
    state.counters["records"] = static_cast<double>(records.records.size());
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    InstallErrorReporter(nullptr);
}
BENCHMARK(BM_FirmwareUpdateAgainstBareRoundTrips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
