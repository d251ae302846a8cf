// bench-libs: X11
// From process start to the main window on the screen, and the peak memory
// until then, of the program beside the least wxWidgets program that shows
// a frame (minimalframe, built here), in one run. The goals: at most 1.5
// times the time and 2 times the memory of that frame. Needs an X display
// (scripts/with-x).

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double seconds = 0;
    long peakKiB = 0;
};

struct Totals {
    double seconds = 0;
    double peakKiB = 0;
    int runs = 0;
};

Totals g_program, g_minimal;

// Windows come and go while the tree is walked; a request on one that has
// just gone is no failure of the walk.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

bool IsShownWithName(Display* display, Window window, const std::string& name) {
    XTextProperty prop;
    bool match = false;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetTextProperty(display, window, &prop, netName) && prop.value) {
        match = std::string(reinterpret_cast<const char*>(prop.value), prop.nitems) == name;
        XFree(prop.value);
    }
    if (match) {
        XWindowAttributes a;
        return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    for (unsigned i = 0; i < count && !match; ++i)
        match = IsShownWithName(display, children[i], name);
    if (children)
        XFree(children);
    return match;
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Starts the program with a fresh home and waits until its window is
// viewable; the clock runs from just before the start.
bool StartAndMeasure(const std::string& program, const std::string& windowName, Sample& sample) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XSetErrorHandler(IgnoreXErrors);
    const std::string home = std::filesystem::temp_directory_path() / ("kestro-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/.config");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            env.emplace_back(*e);
    env.push_back("HOME=" + home);
    env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        XCloseDisplay(display);
        return false;
    }
    bool shown = false;
    const auto deadline = start + std::chrono::seconds(60);
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        shown = IsShownWithName(display, DefaultRootWindow(display), windowName);
        if (!shown)
            usleep(1000);
    }
    sample.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.peakKiB = PeakKiB(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(home);
    return shown;
}

void Measure(benchmark::State& state, const std::string& program, const std::string& windowName, Totals& totals) {
    for (auto _ : state) {
        Sample sample;
        if (!StartAndMeasure(program, windowName, sample)) {
            state.SkipWithError("the window did not show (is DISPLAY set?)");
            return;
        }
        state.SetIterationTime(sample.seconds);
        totals.seconds += sample.seconds;
        totals.peakKiB += static_cast<double>(sample.peakKiB);
        ++totals.runs;
    }
    if (totals.runs > 0)
        state.counters["peak_KiB"] = totals.peakKiB / totals.runs;
}

void BM_StartMinimalFrame(benchmark::State& state) {
    Measure(state, KESTRO_MINIMAL_FRAME, "kestro minimal frame", g_minimal);
}

void BM_StartProgram(benchmark::State& state) {
    Measure(state, KESTRO_PROGRAM, "Inverter 0.01", g_program);
}

// The two figures against their goals, from the runs above.
void BM_StartupRatios(benchmark::State& state) {
    for (auto _ : state) {
    }
    if (g_program.runs == 0 || g_minimal.runs == 0) {
        state.SkipWithError("no runs to compare");
        return;
    }
    const double time = (g_program.seconds / g_program.runs) / (g_minimal.seconds / g_minimal.runs);
    const double memory = (g_program.peakKiB / g_program.runs) / (g_minimal.peakKiB / g_minimal.runs);
    state.counters["time_ratio"] = time;
    state.counters["memory_ratio"] = memory;
    if (time > 1.5 || memory > 2.0)
        state.SkipWithError("above the goal: time at most 1.5, memory at most 2 times the minimal frame");
}

// In one run, one after the other, so that both meet the same machine.
BENCHMARK(BM_StartMinimalFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupRatios)->Iterations(1);

}  // namespace
