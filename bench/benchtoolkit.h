#pragma once

// What every benchmark program shares: its reporting, so that a figure
// quoted from any of them is one a later run can check (the median and the
// range of at least five runs, and the machine's load at start and end),
// and the toolkit started once for those that need windows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace benchkit {

// Runs of each benchmark unless the command line asks for more: a machine
// shared with builds strays far in single runs.
inline constexpr int kLeastRuns = 5;

// The first line of /proc/loadavg: the 1, 5 and 15 minute loads, the
// running and all tasks, the last process id.
inline std::string MachineLoad() {
    std::ifstream in("/proc/loadavg");
    std::string line;
    if (!std::getline(in, line))
        return "unknown";
    return line;
}

// The console report with each benchmark's mean, median, spread and, from
// the single runs, its least and greatest value of the time and of every
// counter, in place of the single runs.
class RangeReporter : public benchmark::ConsoleReporter {
public:
    using Run = benchmark::BenchmarkReporter::Run;
    using benchmark::ConsoleReporter::ConsoleReporter;

    bool ReportContext(const Context& context) override {
        PrintLoad("start");
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                shown.push_back(run);
                // The range goes beside the median the library computes.
                if (run.aggregate_name == "median")
                    AppendRange(run, shown);
            } else if (run.repetitions > 1 && !run.error_occurred) {
                m_single[run.run_name.str()].push_back(run);
            } else {
                shown.push_back(run);  // one run only, or failed: as it is
            }
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        PrintLoad("end");
    }

private:
    void PrintLoad(const char* when) {
        GetOutputStream() << "machine load (/proc/loadavg) at " << when << ": " << MachineLoad() << "\n";
        GetOutputStream().flush();
    }

    // Rows named "min" and "max" made from the median row, with the least
    // and greatest value of each figure over the single runs.
    void AppendRange(const Run& median, std::vector<Run>& shown) {
        const auto found = m_single.find(median.run_name.str());
        if (found == m_single.end() || found->second.empty())
            return;
        const std::vector<Run>& single = found->second;
        for (const bool least : {true, false}) {
            auto pick = [least](double a, double b) { return least ? std::min(a, b) : std::max(a, b); };
            Run row = median;
            row.aggregate_name = least ? "min" : "max";
            double real = single.front().GetAdjustedRealTime();
            double cpu = single.front().GetAdjustedCPUTime();
            for (const Run& run : single) {
                real = pick(real, run.GetAdjustedRealTime());
                cpu = pick(cpu, run.GetAdjustedCPUTime());
            }
            // The row's own iteration count and unit turn these back into
            // the figures shown.
            const double scale = (row.iterations != 0 ? double(row.iterations) : 1.0) /
                                 benchmark::GetTimeUnitMultiplier(row.time_unit);
            row.real_accumulated_time = real * scale;
            row.cpu_accumulated_time = cpu * scale;
            for (auto& [name, counter] : row.counters) {
                bool first = true;
                for (const Run& run : single) {
                    const auto c = run.counters.find(name);
                    if (c == run.counters.end())
                        continue;
                    counter.value = first ? c->second.value : pick(counter.value, c->second.value);
                    first = false;
                }
            }
            shown.push_back(row);
        }
        m_single.erase(found);
    }

    std::map<std::string, std::vector<Run>> m_single;
};

// The main of every benchmark program: at least kLeastRuns runs of each
// benchmark, reported by RangeReporter. Options given on the command line
// come after the defaults and so win over them.
inline int RunBenchmarks(int argc, char** argv) {
    std::string runs = "--benchmark_repetitions=" + std::to_string(kLeastRuns);
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), runs.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RangeReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchkit

// The toolkit start needs the GUI library; benchmarks of the lower layers
// include this header for the reporting alone.
#if __has_include("gui/guilibrary.h") && __has_include(<wx/app.h>)

#include "gui/guilibrary.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>

// The toolkit started once for a benchmark program that needs windows or
// the document layer's event handling, with the GUI library's services.
inline bool StartBenchToolkit() {
    static bool started = [] {
        static int argc = 1;
        static wxChar name[] = L"kestro_bench";
        static wxChar* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return false;
        mvx::InstallGuiServices(mvx::GuiLibraryServices());
        return true;
    }();
    return started;
}

// Shows the frame and lets the window manager frame it. The toolkit
// learns the size of the manager's borders only after the window is mapped
// and for a moment lays the frame out with almost no room (a client area of
// 2x1): a grid filled then gives its scroll bars negative room, which GTK
// reports as a critical, and the first figure measures a window of no size.
// Bounded, for a display without a window manager, which draws no borders.
inline void ShowFramed(wxTopLevelWindow* frame) {
    frame->Show();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto framed = [frame] {
        const wxSize outer = frame->GetSize();
        const wxSize client = frame->GetClientSize();
        return client != outer && client.x * 2 > outer.x && client.y * 2 > outer.y;
    };
    while (!framed() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

#endif
