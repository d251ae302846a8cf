// bench-libs: gui
// Repainting the drawn instruments of a control panel: an XY graph of four
// series with 10,000 points each and a dial gauge with scale and pointer.
// The goal: at 20 frames per second the repaints take at most 5 % of one
// core, that is at most 2.5 ms of processor time per frame. The counter
// "core_pct_at_20fps" gives the share, for unchanged curves and for curves
// that get a point every frame (a recorder's). Needs an X display
// (scripts/with-x).
#include "gui/circularmeter.h"
#include "gui/docviewframe.h"
#include "gui/xygraph.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kPointsPerSeries = 10000;
constexpr double kFramesPerSecond = 20.0;

struct Panel {
    wxFrame* frame = nullptr;
    mvx::XYGraphControl* graph = nullptr;
    mvx::CircularGaugeControl* gauge = nullptr;
    int graphPaints = 0;
    int gaugePaints = 0;
};

// Lets the toolkit handle what is pending, as its main loop would.
void RunPending() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

Panel& GetPanel() {
    static Panel panel = [] {
        setenv("GDK_BACKEND", "x11", 0);
        static int argc = 1;
        static char name[] = "instruments_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        wxEntryStart(argc, argv);
        wxTheApp->CallOnInit();
        static wxGUIEventLoop loop;
        wxEventLoopBase::SetActive(&loop);

        Panel p;
        // A frame of the program's own kind, as the panels sit in.
        p.frame = new mvx::DocViewFrame(nullptr, nullptr, nullptr, wxID_ANY, "bench");
        p.frame->SetSize(0, 0, 1000, 500);
        wxPanel* back = new wxPanel(p.frame);
        p.graph = new mvx::XYGraphControl(back, wxID_ANY, "graph", wxPoint(10, 10), wxSize(600, 400));
        p.graph->SetBackgroundColour(*wxWHITE);
        p.graph->ReserveSeries(kPointsPerSeries);
        const wxColour colours[4] = {*wxRED, *wxBLUE, wxColour(0, 160, 0), *wxBLACK};
        for (unsigned s = 0; s < 4; ++s) {
            p.graph->SetSeriesRange(s, 0, -1.2, kPointsPerSeries, 1.2);
            p.graph->SetSeriesColour(s, colours[s]);
            for (int i = 0; i < kPointsPerSeries; ++i)
                p.graph->AddPoint(s, i, std::sin(i * 0.01 * (s + 1)) * (0.5 + 0.1 * s) + 0.05 * std::sin(i * 1.3));
        }
        PropertyMap list;
        list.Set("limit_lo", 0.0);
        list.Set("limit_hi", 3000.0);
        list.Set("label", "Motor speed");
        list.Set("unit", "rpm");
        p.gauge = new mvx::CircularMeter(list, back, wxID_ANY, wxPoint(650, 10), wxSize(300, 300));
        p.graph->Bind(wxEVT_PAINT, [](wxPaintEvent& e) {
            ++GetPanel().graphPaints;
            e.Skip();
        });
        p.gauge->Bind(wxEVT_PAINT, [](wxPaintEvent& e) {
            ++GetPanel().gaugePaints;
            e.Skip();
        });
        p.frame->Show();
        for (int i = 0; i < 300 && !p.graph->IsShownOnScreen(); ++i) {
            RunPending();
            wxMilliSleep(10);
        }
        return p;
    }();
    return panel;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Processor seconds of this process per frame x 20 frames x 100 %: the
// share of one core that 20 repaints a second take (the X server's part
// of the work runs in its own process and is not counted).
void Report(benchmark::State& state, double processSeconds) {
    state.counters["core_pct_at_20fps"] = state.iterations() > 0
                                              ? processSeconds / state.iterations() * kFramesPerSecond * 100.0
                                              : 0.0;
}

// What a refresh timer does: the gauge gets a new value, both windows are
// invalidated and repainted by the toolkit into their buffers and onto the
// screen.
void BM_RepaintGraphAndGauge(benchmark::State& state) {
    Panel& p = GetPanel();
    if (!p.graph->IsShownOnScreen()) {
        state.SkipWithError("the frame is not shown: no X display or window manager?");
        return;
    }
    double value = 0;
    const double start = ProcessSeconds();
    for (auto _ : state) {
        value = std::fmod(value + 37.0, 3000.0);
        const int graphBefore = p.graphPaints, gaugeBefore = p.gaugePaints;
        p.gauge->CircularGaugeControl::SetValue(value);
        p.graph->Refresh(false);
        // Blocks until the next event, as the main loop does: GTK paints on
        // its frame clock, and spinning meanwhile would count as work.
        while (p.graphPaints == graphBefore || p.gaugePaints == gaugeBefore)
            wxTheApp->Dispatch();
    }
    Report(state, ProcessSeconds() - start);
}
// A hundred frames a run, five seconds of a display at 20 frames a second.
BENCHMARK(BM_RepaintGraphAndGauge)->Unit(benchmark::kMillisecond)->Iterations(100);

// The same while the graph runs as a recorder: every frame each series
// gets a point and drops its oldest, so every curve is drawn anew.
void BM_RepaintWithNewPoints(benchmark::State& state) {
    Panel& p = GetPanel();
    if (!p.graph->IsShownOnScreen()) {
        state.SkipWithError("the frame is not shown: no X display or window manager?");
        return;
    }
    double value = 0;
    static int next = kPointsPerSeries;
    const double start = ProcessSeconds();
    for (auto _ : state) {
        value = std::fmod(value + 37.0, 3000.0);
        const int graphBefore = p.graphPaints, gaugeBefore = p.gaugePaints;
        for (unsigned s = 0; s < 4; ++s) {
            const double x = next % kPointsPerSeries;
            p.graph->AddPoint(s, x, std::sin(next * 0.01 * (s + 1)) * (0.5 + 0.1 * s));
        }
        ++next;
        p.gauge->CircularGaugeControl::SetValue(value);
        p.graph->Refresh(false);
        while (p.graphPaints == graphBefore || p.gaugePaints == gaugeBefore)
            wxTheApp->Dispatch();
    }
    Report(state, ProcessSeconds() - start);
}
BENCHMARK(BM_RepaintWithNewPoints)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_RepaintOne(benchmark::State& state) {
    Panel& p = GetPanel();
    wxWindow* w = state.range(0) == 0 ? static_cast<wxWindow*>(p.graph) : p.gauge;
    int& counter = state.range(0) == 0 ? p.graphPaints : p.gaugePaints;
    for (auto _ : state) {
        const int before = counter;
        w->Refresh(false);
        while (counter == before)
            wxTheApp->Dispatch();
    }
}
BENCHMARK(BM_RepaintOne)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The drawing alone, into memory bitmaps of the windows' sizes.
void BM_DrawGraphAndGauge(benchmark::State& state) {
    Panel& p = GetPanel();
    wxBitmap graphBitmap(p.graph->GetClientSize(), 24), gaugeBitmap(p.gauge->GetClientSize(), 24);
    double value = 0;
    const double start = ProcessSeconds();
    for (auto _ : state) {
        value = std::fmod(value + 37.0, 3000.0);
        p.gauge->CircularGaugeControl::SetValue(value);
        {
            wxMemoryDC dc(graphBitmap);
            p.graph->OnPaint(dc);
        }
        {
            wxMemoryDC dc(gaugeBitmap);
            p.gauge->Render(dc);
        }
    }
    Report(state, ProcessSeconds() - start);
}
BENCHMARK(BM_DrawGraphAndGauge)->Unit(benchmark::kMillisecond);

void BM_DrawGraph(benchmark::State& state) {
    Panel& p = GetPanel();
    wxBitmap graphBitmap(p.graph->GetClientSize(), 24);
    for (auto _ : state) {
        wxMemoryDC dc(graphBitmap);
        p.graph->OnPaint(dc);
    }
}
BENCHMARK(BM_DrawGraph)->Unit(benchmark::kMillisecond);

void BM_DrawGauge(benchmark::State& state) {
    Panel& p = GetPanel();
    wxBitmap gaugeBitmap(p.gauge->GetClientSize(), 24);
    for (auto _ : state) {
        wxMemoryDC dc(gaugeBitmap);
        p.gauge->Render(dc);
    }
}
BENCHMARK(BM_DrawGauge)->Unit(benchmark::kMillisecond);

}  // namespace
