// Value reads through a running communication thread against the drive
// peer over TCP loopback: how many reads a thread gets through per second
// when the queue is kept full (items_per_second), and the time from
// posting one read key to its value reply reaching the reply handler
// (median_us, p99_us), with the thread idle (argument 0) or recording
// four channels every 20 ms meanwhile (argument 1). The peer listens on
// port 80, so this needs root.
// bench-libs: comm drivepeer

#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/oscilloscopecommand.h"
#include "comm/comthreadposting.h"
#include "comm/replyevents.h"
#include "comm/replysink.h"
#include "comm/spf_qd.h"
#include "core/scoperawdata.h"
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
    mv::ScopeRawData store{4096, 4, true};
    std::string error;

    explicit Rig(bool recording = false) {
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
        if (recording && error.empty())
            StartRecording();
    }
    // Four channels every 20 ms, in roll mode: it runs until the end.
    void StartRecording() {
        peer->WithState([](drivepeer::DriveState& s) {
            s.tables[88] = {2, 0, 0, 0};
            s.tables[135] = {0, 0, 0x20, 0x40};
            s.tables[79] = {2, 0, 0, 0};
            s.tables[0x98] = {0xF0, 0xFF, 0xFF, 0xFF};
            s.tables[0x99] = {7, 0, 0, 0};
        });
        const int32_t channels[] = {0x90001, 0x30002, 0x70098, 0x70099};
        for (uint32_t c = 0; c < 4; ++c)
            store.SetChannelID(c, channels[c]);
        thread->SetScopeTargets(&store, nullptr);
        const size_t from = sink.Count();
        PostKestroStartScope(thread.get(), 1, 20, true, false, false);
        const auto* started = sink.WaitForType<KestroOscilloscopeWxEvent>(kestroEVT_OSCILLOSCOPE, 20000, from);
        if (!started || started->GetResult() != 0 || !thread->IsScopePolling())
            error = "the recording did not start";
    }
    ~Rig() {
        if (thread) {
            thread->SetScopeTargets(nullptr, nullptr);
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
    Rig rig(state.range(0) == 1);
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
BENCHMARK(BM_PostToReplyLatency)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
