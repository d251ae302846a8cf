// bench-libs: scope comm drivepeer
// The oscilloscope while it records. "core_percent" is the whole process
// (goal at most 5 % of a core) while a communication thread records four
// channels every 20 ms, on the simulated drive (argument 0) or on the drive
// peer over TCP loopback (argument 1, port 80, so root), into a shown frame
// whose diagram redraws on its 100 ms timer and whose live control panel
// follows the model on its 200 ms timer; in between the GUI thread sleeps
// in its event loop. "thread_percent" is the communication thread's own
// share. Each run is one second of recording. "frame_ms" is one refresh
// (rows in, diagram and panel) of a recording that already holds 393,216
// samples (goal one frame, 16 ms). Needs an X display (scripts/with-x).
#include "benchtoolkit.h"
#include "comm/comthread.h"
#include "comm/connectcommand.h"
#include "comm/kestrosimulator.h"
#include "comm/oscilloscopecommand.h"
#include "comm/replyevents.h"
#include "comm/replysink.h"
#include "comm/spf_qd.h"
#include "core/scopedata.h"
#include "core/scoperawdata.h"
#include "scope/oscilloscopecontrolpanelonline.h"
#include "scope/oscilloscopediagrampanel.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include "tools/drivepeer.h"
#include "tools/drivetables.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCapacity = 393216;
constexpr uint32_t kChannels = 4;
constexpr uint64_t kStart = 134000000000000000ull;
constexpr uint64_t kStep = 200000;  // 20 ms in 100 ns units
constexpr int kRowsPerRefresh = 5;  // 100 ms of rows

struct Live {
    std::unique_ptr<mv::ScopeRawData> raw;
    std::unique_ptr<mvx::ScopeData> data;
    wxFrame* frame = nullptr;
    OscilloscopeDiagramPanel* diagram = nullptr;
    OscilloscopeControlPanelOnline* panel = nullptr;
    uint32_t rows = 0;

    void AddRows(int n) {
        std::vector<double> row(kChannels);
        for (int i = 0; i < n; ++i, ++rows) {
            for (uint32_t c = 0; c < kChannels; ++c)
                row[c] = 50 * std::sin(rows * 0.01 * (c + 1)) + (rows % 7) - 3;
            raw->AddSamplesWithStamp(row, kStart + uint64_t(rows) * kStep);
        }
    }
};

// A recording of `rows` samples running, a minute long, in a frame with
// the live panel beside the diagram as the oscilloscope frame has them.
std::unique_ptr<Live> MakeLive(uint32_t rows, bool rollMode) {
    auto live = std::make_unique<Live>();
    live->raw = std::make_unique<mv::ScopeRawData>(kCapacity, kChannels, true);
    live->raw->SetInvalidID(0);
    live->data = std::make_unique<mvx::ScopeData>(live->raw.get());
    mvx::ScopeData& m = *live->data;
    for (uint32_t c = 0; c < kChannels; ++c) {
        m.SetChannelID(c, int32_t(c + 1));
        m.SetChannelInfo(c, ScopeChannelInfo(wxString::Format("ch%u", c), "V", 2, *wxRED));
        m.SetScalePerDiv(20, c);
    }
    m.SetSampleInterval(0.02);
    m.SetDuration(rollMode ? 7864.32 : 60.0);
    m.SetRollMode(rollMode);
    m.SetState(mvx::ScopeData::Running);
    live->frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 800));
    live->panel = new OscilloscopeControlPanelOnline(&m, nullptr, live->frame, "OscilloscopeControlPanelOnline");
    live->diagram = new OscilloscopeDiagramPanel(&m, nullptr, live->frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(live->panel, 0, wxEXPAND);
    sizer->Add(live->diagram, 1, wxEXPAND);
    live->frame->SetSizer(sizer);
    live->panel->Show();
    live->frame->Layout();
    // The frame is never shown: the diagram gets its size by hand, as on
    // a screen beside the panel.
    live->diagram->SetSize(1000, 800);
    wxBitmap probe;
    live->diagram->CreateBitmap(probe);
    for (uint32_t done = 0; done < rows; done += 4096) {
        live->AddRows(int(std::min<uint32_t>(4096, rows - done)));
        m.Update();
    }
    m.SetTimePerDiv(rollMode ? 1000 : 6);
    return live;
}

// One diagram refresh: the rows of 100 ms in, the model updated and drawn,
// as the screen gets it (over the kept background) or as a copy does.
void Refresh(Live& live, wxDC& dc, bool kept) {
    live.AddRows(kRowsPerRefresh);
    if (kept)
        live.diagram->DrawRefresh(dc);
    else
        live.diagram->Draw(dc);
}

// Seconds of CPU time of a clock (the process's or a thread's).
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The CPU clock of another thread of this process, by its kernel id.
clockid_t ThreadCpuClock(uint32_t tid) { return clockid_t((~tid << 3) | 6); }

// The four channels the drive records, and what the drive peer answers for
// them (the leading state word, then a float and three words).
const int32_t kSimulatorChannels[kChannels] = {0x60049, 0x6004B, 0x6004D, 0x90001};
const int32_t kPeerChannels[kChannels] = {0x90001, 0x30002, 0x70098, 0x70099};

// A connected communication thread recording into the live store.
struct Recorder {
    std::unique_ptr<drivepeer::Peer> peer;
    bool simulator = false;
    commtest::ReplySink sink;
    commtest::ReplySink replies;
    std::unique_ptr<KestroComThread> thread;
    std::string error;

    Recorder(bool onPeer, mv::ScopeRawData& store) {
        wxString port = L"simulator.spf:";
        if (onPeer) {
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
                s.tables[88] = {2, 0, 0, 0};
                s.tables[135] = {0, 0, 0x20, 0x40};
                s.tables[79] = {2, 0, 0, 0};
                s.tables[0x98] = {0xF0, 0xFF, 0xFF, 0xFF};
                s.tables[0x99] = {7, 0, 0, 0};
            });
            port = wxString(L"tcp.spf:COM1?") + address;
        } else {
            KestroSimulator::Instance().AddUser();
            simulator = true;
        }
        for (uint32_t c = 0; c < kChannels; ++c)
            store.SetChannelID(c, onPeer ? kPeerChannels[c] : kSimulatorChannels[c]);
        thread = std::make_unique<KestroComThread>();
        thread->ExchangeDefaultReplyHandler(&sink);
        thread->SetScopeTargets(&store, nullptr);
        thread->Start();
        PostKestroConnect(thread.get(), port, &replies);
        const auto* reply = replies.WaitForType<KestroConnectInfoWxEvent>(kestroEVT_CONNECT_INFO, 20000);
        if (!reply || reply->GetResult() != 0) {
            error = "no connection to the drive";
            return;
        }
        const size_t from = sink.Count();
        PostKestroStartScope(thread.get(), 1, 20, true, false, false);
        const auto* started = sink.WaitForType<KestroOscilloscopeWxEvent>(kestroEVT_OSCILLOSCOPE, 20000, from);
        if (!started || started->GetResult() != 0 || !thread->IsScopePolling())
            error = "the recording did not start";
    }
    ~Recorder() {
        if (thread) {
            thread->SetScopeTargets(nullptr, nullptr);
            thread->RequestStop();
            thread->WaitUntilStopped(50, 100);
        }
        if (simulator)
            KestroSimulator::Instance().RemoveUser();
    }
};

// Runs the toolkit's event loop until the moment: the GUI thread sleeps
// there between its timers, as in the program.
void RunEventsUntil(wxGUIEventLoop& loop, std::chrono::steady_clock::time_point until) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        loop.DispatchTimeout(static_cast<unsigned long>(left.count()));
        wxTheApp->ProcessPendingEvents();
    }
}

void BM_LiveRecordingOneSecond(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    std::unique_ptr<Live> live = MakeLive(0, true);
    Recorder recorder(state.range(0) == 1, *live->raw);
    if (!recorder.error.empty()) {
        live->frame->Destroy();
        wxTheApp->ProcessIdle();
        state.SkipWithError(recorder.error.c_str());
        return;
    }
    // Shown, so that the diagram's and the panel's own timers redraw it as
    // in the program.
    live->diagram->Show();
    live->frame->Show();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const clockid_t threadClock = ThreadCpuClock(recorder.thread->GetThreadId());
    std::vector<double> process;
    std::vector<double> thread;
    // Settled first: the connection and the start are not the recording.
    RunEventsUntil(loop, std::chrono::steady_clock::now() + std::chrono::milliseconds(300));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = CpuSeconds(threadClock);
        RunEventsUntil(loop, start + std::chrono::seconds(1));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        process.push_back((CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / wall * 100.0);
        thread.push_back((CpuSeconds(threadClock) - threadStart) / wall * 100.0);
    }
    std::sort(process.begin(), process.end());
    std::sort(thread.begin(), thread.end());
    state.counters["core_percent"] = process.empty() ? 0 : process[process.size() / 2];
    state.counters["thread_percent"] = thread.empty() ? 0 : thread[thread.size() / 2];
    state.counters["samples_end"] = live->data->GetSampleCount();
    // Gone before the model: its timers run as long as it lives.
    live->frame->Destroy();
    wxTheApp->ProcessIdle();
}
BENCHMARK(BM_LiveRecordingOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LiveRefreshFullRecording(benchmark::State& state) {
    if (!StartBenchToolkit()) {
        state.SkipWithError("no display for the toolkit (run it with scripts/with-x)");
        return;
    }
    // Full: in roll mode the oldest rows give way to the new ones.
    std::unique_ptr<Live> live = MakeLive(kCapacity, true);
    wxBitmap bitmap(live->diagram->GetClientSize(), 24);
    wxMemoryDC dc(bitmap);
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Refresh(*live, dc, state.range(0) != 0);
        live->panel->Tick();
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["frame_ms_max"] = frames.empty() ? 0 : frames.back();
    state.counters["samples"] = live->data->GetSampleCount();
    live->frame->Destroy();
}
// Arg 0: the whole picture drawn anew each time; 1: as a refresh draws it.
BENCHMARK(BM_LiveRefreshFullRecording)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
