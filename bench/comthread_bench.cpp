// Value reads through a running communication thread against the drive
// peer over TCP loopback: how many reads a thread gets through per second
// when the queue is kept full (items_per_second), and the time from
// posting one read key to its value reply reaching the reply handler
// (median_us, p99_us). The peer listens on port 80, so this needs root.
// bench-libs: comm drivepeer

#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/comthreadposting.h"
#include "comm/replyevents.h"
#include "comm/replysink.h"
#include "comm/spf_qd.h"
#include "tools/drivepeer.h"
#include "tools/drivetables.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

wxInitializer g_wx;

constexpr uint16_t kFirstTable = 91;
constexpr uint16_t kTables = 80;  // between the identification tables

struct Rig {
    std::unique_ptr<drivepeer::Peer> peer;
    commtest::ReplySink sink;
    commtest::ReplySink connectReply;
    std::unique_ptr<KestroComThread> thread;
    std::string error;

    Rig() {
        auto exe = std::filesystem::read_symlink("/proc/self/exe");
        SPF::SetLibraryFile(wxFileName((exe.parent_path().parent_path() / "bin" / "Spf_QD.so").string()));
        std::string address;
        int failure = 0;
        peer = drivepeer::Peer::StartTcpOnPort80(address, &failure);
        if (!peer) {
            error = "the drive peer cannot listen on TCP port 80 (needs root)";
            return;
        }
        drivepeer::InstallDrive(*peer, drivepeer::SmallestDrive());
        peer->WithState([](drivepeer::DriveState& s) {
            for (uint16_t t = kFirstTable; t < kFirstTable + kTables; ++t)
                s.tables[t] = {uint8_t(t), 1, 2, 3};
        });
        thread = std::make_unique<KestroComThread>();
        thread->ExchangeDefaultReplyHandler(&sink);
        thread->Start();
        PostKestroConnect(thread.get(), wxString(L"tcp.spf:COM1?") + address, &connectReply);
        const auto* reply = connectReply.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 20000);
        if (!reply || reply->GetResult() != 0)
            error = "no connection to the drive peer";
        RequestKestroValue(thread.get(), 0x10001);  // the connect's reports are in before its reply
        sink.WaitForType<KestroValueWxEvent>(kestroEVT_VALUE, 20000);
    }
    ~Rig() {
        if (thread) {
            thread->RequestStop();
            thread->WaitUntilStopped(50, 100);
        }
    }
};

void BM_ReadsThroughTheThread(benchmark::State& state) {
    Rig rig;
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    size_t expected = rig.sink.Count();
    for (auto _ : state) {
        for (uint16_t t = kFirstTable; t < kFirstTable + kTables; ++t)
            RequestKestroValue(rig.thread.get(), 0x70000u + t);
        expected += kTables;
        if (!rig.sink.WaitForCount(expected, 30000)) {
            state.SkipWithError("replies missing");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kTables);
}
BENCHMARK(BM_ReadsThroughTheThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PostToReplyLatency(benchmark::State& state) {
    Rig rig;
    if (!rig.error.empty()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    std::vector<double> times;
    size_t expected = rig.sink.Count();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        RequestKestroValue(rig.thread.get(), 0x70000u + kFirstTable);
        if (!rig.sink.WaitForCount(++expected, 30000)) {
            state.SkipWithError("reply missing");
            return;
        }
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
}
BENCHMARK(BM_PostToReplyLatency)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
