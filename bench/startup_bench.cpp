// bench-libs: X11
// From process start to the main window on the screen, and the peak memory
// until then, of the program beside the least wxWidgets program that shows
// a frame (minimalframe, built here). The two start in turn, one pair after
// the other, so that both meet the same machine; each pair gives a time and
// a memory ratio, and the counters give the median and range of each over
// the pairs, and the machine's load before and after (the one-minute figure
// of /proc/loadavg). The goals: at most 1.2 times the time and 2 times the
// memory of that frame. Both run in the same environment, and both as the
// display's first client (the visuals GDK caches on the root window taken
// away before each start) and as a later one. At the moment the window
// shows, the resident memory is split into what the program allocated
// (anonymous) and the mapped files (libraries, fonts, caches). Needs an X
// display (scripts/with-x).
//
// The window is found by listening to the display's structure events, not
// by walking the window tree every millisecond: such a walk costs the
// server a request per window of every client on it, and the program
// under test waits for the same server.

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    long anonKiB = 0;  // resident, allocated by the program
    long fileKiB = 0;  // resident, of mapped files
};

// Windows come and go while they are looked at; a request on one that has
// just gone is no failure of the search.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

bool HasName(Display* display, Window window, const std::string& name) {
    XTextProperty prop;
    bool match = false;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetTextProperty(display, window, &prop, netName) && prop.value) {
        match = std::string(reinterpret_cast<const char*>(prop.value), prop.nitems) == name;
        XFree(prop.value);
    }
    return match;
}

bool IsOnScreen(Display* display, Window window) {
    XWindowAttributes a;
    return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
}

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The resident memory of a process, allocated and of mapped files.
void ResidentParts(pid_t pid, Sample& sample) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Anonymous:", 0) == 0)
            sample.anonKiB = std::strtol(line.c_str() + 10, nullptr, 10);
        else if (line.rfind("Rss:", 0) == 0)
            sample.fileKiB = std::strtol(line.c_str() + 4, nullptr, 10);
    }
    sample.fileKiB = std::max(0L, sample.fileKiB - sample.anonKiB);
}

// What GDK leaves on the root window for the clients after the first: the
// visuals it chose, found once by asking the GL driver.
void ForgetCachedVisuals(Display* display) {
    XDeleteProperty(display, DefaultRootWindow(display), XInternAtom(display, "GDK_VISUALS", False));
    XSync(display, False);
}

// The windows the program makes, as the display reports them: every new
// child of the root is watched for its name and its mapping (a window
// manager reparents the program's window into a frame, whose mapping then
// makes it viewable).
class WindowWatch {
public:
    WindowWatch(Display* display, std::string name) : m_display(display), m_name(std::move(name)) {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }

    // True once a window of the name is viewable, false at the deadline.
    bool WaitUntilShown(std::chrono::steady_clock::time_point deadline) {
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (Handle(event))
                    return true;
            }
            const auto left = deadline - std::chrono::steady_clock::now();
            const int fd = ConnectionNumber(m_display);
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval timeout{0, static_cast<suseconds_t>(std::min<long long>(
                                   std::chrono::duration_cast<std::chrono::microseconds>(left).count(), 100000))};
            select(fd + 1, &fds, nullptr, nullptr, &timeout);
        }
        return false;
    }

private:
    bool Handle(const XEvent& event) {
        switch (event.type) {
        case CreateNotify: {
            const Window window = event.xcreatewindow.window;
            XSelectInput(m_display, window, StructureNotifyMask | PropertyChangeMask | SubstructureNotifyMask);
            // Named or mapped before the selection took hold.
            return Consider(window);
        }
        case PropertyNotify: return Consider(event.xproperty.window);
        case MapNotify: return Consider(event.xmap.window) || AnyNamedShown();
        default: return false;
        }
    }

    bool Consider(Window window) {
        if (std::find(m_named.begin(), m_named.end(), window) == m_named.end()) {
            if (!HasName(m_display, window, m_name))
                return false;
            m_named.push_back(window);
        }
        return IsOnScreen(m_display, window);
    }

    // A frame mapped after the window it holds makes that one viewable.
    bool AnyNamedShown() {
        for (Window window : m_named)
            if (IsOnScreen(m_display, window))
                return true;
        return false;
    }

    Display* m_display;
    std::string m_name;
    std::vector<Window> m_named;
};

// Starts the program with a fresh home and waits until its window is
// viewable; the clock runs from just before the start.
bool StartAndMeasure(const std::string& program, const std::string& windowName, bool firstClient, Sample& sample) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XSetErrorHandler(IgnoreXErrors);
    if (firstClient)
        ForgetCachedVisuals(display);
    WindowWatch watch(display, windowName);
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
    const bool shown = watch.WaitUntilShown(start + std::chrono::seconds(60));
    sample.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sample.peakKiB = PeakKiB(pid);
    ResidentParts(pid, sample);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    std::filesystem::remove_all(home);
    return shown;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    state.counters[name] = Median(values);
    state.counters[name + "_min"] = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    state.counters[name + "_max"] = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Pairs in turn, the frame first; each iteration is one pair. The
// argument: 1 as the display's first client, 0 as a later one.
void BM_StartupAgainstMinimalFrame(benchmark::State& state) {
    const bool firstClient = state.range(0) != 0;
    const double loadBefore = LoadAverage();
    std::vector<double> programMs, minimalMs, programMiB, minimalMiB, timeRatios, memoryRatios;
    std::vector<double> programAnonMiB, programFileMiB, minimalAnonMiB, minimalFileMiB;
    for (auto _ : state) {
        Sample minimal, program;
        if (!StartAndMeasure(KESTRO_MINIMAL_FRAME, "kestro minimal frame", firstClient, minimal) ||
            !StartAndMeasure(KESTRO_PROGRAM, "Inverter 0.01", firstClient, program)) {
            state.SkipWithError("the window did not show (is DISPLAY set?)");
            return;
        }
        state.SetIterationTime(program.seconds);
        programMs.push_back(program.seconds * 1000);
        minimalMs.push_back(minimal.seconds * 1000);
        programMiB.push_back(program.peakKiB / 1024.0);
        minimalMiB.push_back(minimal.peakKiB / 1024.0);
        timeRatios.push_back(program.seconds / minimal.seconds);
        memoryRatios.push_back(minimal.peakKiB > 0 ? static_cast<double>(program.peakKiB) / minimal.peakKiB : 0);
        programAnonMiB.push_back(program.anonKiB / 1024.0);
        programFileMiB.push_back(program.fileKiB / 1024.0);
        minimalAnonMiB.push_back(minimal.anonKiB / 1024.0);
        minimalFileMiB.push_back(minimal.fileKiB / 1024.0);
    }
    Report(state, "time_ratio", timeRatios);
    Report(state, "memory_ratio", memoryRatios);
    Report(state, "program_ms", programMs);
    Report(state, "minimal_ms", minimalMs);
    Report(state, "program_MiB", programMiB);
    Report(state, "minimal_MiB", minimalMiB);
    state.counters["program_anon_MiB"] = Median(programAnonMiB);
    state.counters["program_file_MiB"] = Median(programFileMiB);
    state.counters["minimal_anon_MiB"] = Median(minimalAnonMiB);
    state.counters["minimal_file_MiB"] = Median(minimalFileMiB);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    // 1 within the goals (medians), 0 above them; the figures stay shown.
    state.counters["within_goal"] = Median(timeRatios) <= 1.2 && Median(memoryRatios) <= 2.0;
}

BENCHMARK(BM_StartupAgainstMinimalFrame)
    ->ArgName("first_client")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
