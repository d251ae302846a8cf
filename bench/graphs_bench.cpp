// bench-libs: controls shell
// A control page of live curves: four time graphs of four series with 600
// points each (30 s at 20 samples a second, the window full and sliding)
// and an XY graph of four formula curves of 1,000 samples each. One
// iteration is one second of display: 20 sampling steps of every time
// graph, each repainted by the toolkit, and one recomputation and repaint
// of the XY graph, as a change of its variables brings. The goal: at most
// 5 % of one core; the counter "core_pct" is the processor time of this
// process per second of display, in percent of one core (the X server's
// share runs in its own process and is not counted). Needs an X display
// (scripts/with-x).
#include "controls/controlitemtimegraph.h"
#include "controls/controlitemxygraph.h"
#include "controls/registercontrolitems.h"
#include "documents/inverterparameterobjectvector.h"
#include "documents/kestrodocumentkinds.h"
#include "files/guiservices.h"
#include "files/languagetexts.h"
#include "shell/controlitemfactory.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stdpaths.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kGraphs = 4;
constexpr int kSamplesPerSecond = 20;
constexpr uint32_t kFirstId = 0x1F101;  // the series' parameters, 16 of them
constexpr uint32_t kSlope = 0x1F181;

struct Page {
    wxFrame* frame = nullptr;
    KestroDeviceDocument* document = nullptr;
    std::vector<ControlItemTimeGraph*> graphs;
    ControlItemXYGraph* xy = nullptr;
    int paints = 0;
    wxLongLong now = 0;
    bool ok = false;
};

void RunPending() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

Page& GetPage() {
    static Page page = [] {
        setenv("GDK_BACKEND", "x11", 0);
        static int argc = 1;
        static char name[] = "graphs_bench";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        wxEntryStart(argc, argv);
        wxTheApp->CallOnInit();
        static wxGUIEventLoop loop;
        wxEventLoopBase::SetActive(&loop);
        RegisterControlItems();

        Page p;
        // The program folder lies beside this one: bench/ and bin/ of one
        // build.
        const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
        const wxString bin = exe.GetPath() + "/../bin";
        mvx::SetResourcesDirOverride(bin + "/resources");
        const wxString copy = wxFileName::CreateTempFileName("graphs_bench") + ".kst";
        if (!wxCopyFile(bin + "/resources/@SIMULATOR@demo.kst", copy))
            return p;
        p.document = new KestroDeviceDocument;
        if (!p.document->OnOpenDocument(copy))
            return p;
        InverterParameterObjectVector& vector = *p.document->GetParameterVector();
        for (uint32_t i = 0; i < 16; ++i) {
            vector.Create(kFirstId + i);
            vector.SetProperty(kFirstId + i, "value", mv::Value(0.0));
            vector.SetProperty(kFirstId + i, "scale_lo", mv::Value(-1.5));
            vector.SetProperty(kFirstId + i, "scale_hi", mv::Value(1.5));
        }
        vector.Create(kSlope);
        vector.SetProperty(kSlope, "value", mv::Value(1.0));

        p.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 700));
        wxPanel* back = new wxPanel(p.frame);
        for (int g = 0; g < kGraphs; ++g) {
            PropertyMap a;
            for (int s = 0; s < 4; ++s)
                a.Set(wxString::Format("id%d", s + 1), kFirstId + uint32_t(g * 4 + s));
            a.Set("width", int32_t{480});
            a.Set("height", int32_t{200});
            a.Set("x", int32_t{10 + (g % 2) * 490});
            a.Set("y", int32_t{10 + (g / 2) * 210});
            auto* graph = dynamic_cast<ControlItemTimeGraph*>(
                ControlItemFactory::CreateByType(L"TimeGraph", a, p.document, back, wxID_ANY));
            if (!graph || !graph->IsValid())
                return p;
            graph->SetClock([] { return GetPage().now; });
            graph->TogglePause();
            graph->GetGraph()->Bind(wxEVT_PAINT, [](wxPaintEvent& e) {
                ++GetPage().paints;
                e.Skip();
            });
            p.graphs.push_back(graph);
        }
        PropertyMap a;
        a.Set("formula1", L"pushreg 0|sin|pushvar 0x1F181|*");
        a.Set("formula2", L"pushreg 0|cos|pushvar 0x1F181|*");
        a.Set("formula3", L"pushreg 0|push 0.5|*|sin|pushvar 0x1F181|*");
        a.Set("formula4", L"pushreg 0|sqr|push 0.02|*|pushvar 0x1F181|*");
        a.Set("samples", L"1000");
        a.Set("xmin", L"0");
        a.Set("xmax", L"10");
        a.Set("ymin", L"-2");
        a.Set("ymax", L"2");
        a.Set("width", int32_t{480});
        a.Set("height", int32_t{220});
        a.Set("y", int32_t{440});
        p.xy = dynamic_cast<ControlItemXYGraph*>(
            ControlItemFactory::CreateByType(L"XYGraph", a, p.document, back, wxID_ANY));
        if (!p.xy || !p.xy->IsValid())
            return p;
        p.xy->GetGraph()->Bind(wxEVT_PAINT, [](wxPaintEvent& e) {
            ++GetPage().paints;
            e.Skip();
        });
        p.frame->Show();
        for (int i = 0; i < 300 && !p.xy->GetGraph()->IsShownOnScreen(); ++i) {
            RunPending();
            wxMilliSleep(10);
        }
        // Placed as a page places them, once the frame is on the screen.
        const wxPoint origin = back->GetScreenPosition();
        for (ControlItemTimeGraph* graph : p.graphs)
            graph->SetZoom(1.0, origin.x, origin.y);
        p.xy->SetZoom(1.0, origin.x, origin.y);
        RunPending();
        p.ok = p.xy->GetGraph()->IsShownOnScreen();
        return p;
    }();
    return page;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Blocks until `count` more paints are done, as the main loop waits: GTK
// paints on its frame clock, and spinning meanwhile would count as work.
void WaitForPaints(Page& p, int count) {
    const int target = p.paints + count;
    while (p.paints < target)
        wxTheApp->Dispatch();
}

// One sampling step of every time graph: new values in the document, the
// end of the request cycle, the repaints.
void SampleAll(Page& p, int step) {
    p.now += 1000 / kSamplesPerSecond;
    InverterParameterObjectVector& vector = *p.document->GetParameterVector();
    for (uint32_t i = 0; i < 16; ++i)
        vector.SetProperty(kFirstId + i, "value", mv::Value(std::sin(step * 0.05 * (1 + i % 4)) + 0.1 * (i / 4)));
    for (ControlItemTimeGraph* graph : p.graphs)
        graph->Sample();
    WaitForPaints(p, kGraphs);
}

// Fills the windows before measuring: the buffers hold 600 points and
// slide from then on.
void Fill(Page& p) {
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    for (int step = 0; step < 620; ++step)
        SampleAll(p, step);
}

void BM_GraphsPageSecondOfDisplay(benchmark::State& state) {
    Page& p = GetPage();
    if (!p.ok) {
        state.SkipWithError("the page could not be built or shown: no X display?");
        return;
    }
    Fill(p);
    int step = 1000;
    double slope = 1.0;
    const double start = ProcessSeconds();
    for (auto _ : state) {
        for (int i = 0; i < kSamplesPerSecond; ++i)
            SampleAll(p, ++step);
        slope = slope > 1.5 ? 0.5 : slope + 0.1;
        p.document->GetParameterVector()->SetProperty(kSlope, "value", mv::Value(slope));
        p.document->NotifyParameterChanged(kSlope);
        const int before = p.xy->GetRecomputeCount();
        while (p.xy->GetRecomputeCount() == before)
            wxTheApp->Dispatch();
        WaitForPaints(p, 1);
    }
    const double seconds = ProcessSeconds() - start;
    state.counters["core_pct"] = state.iterations() > 0 ? seconds / state.iterations() * 100.0 : 0.0;
    state.counters["points_per_graph"] = p.graphs[0]->GetGraph()->GetSeries(0)->points.GetCount();
}
BENCHMARK(BM_GraphsPageSecondOfDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
